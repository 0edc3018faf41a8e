/*
 * Turns a situation report into CSV text, as one table per flop and one per flop group. Each table
 * takes its header and its figures from the same report columns, in the same order, and passes
 * every line through appendLine(), which does the quoting. Cells are therefore handed over raw;
 * quoting them earlier would double the quotes twice.
 */
#include "model/ReportCsv.h"

#include <QLocale>
#include <QStringList>

#include "model/FlopStudyGroups.h"
#include "model/RangeFiles.h"

namespace {

// Text without a special character passes unchanged; a,"b" becomes "a,""b""" with the quotes
// around it.
QString field(const QString& text) {
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r')) {
        return text;
    }
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// QString::number() formats in the C locale, so the decimal sign is a point on any system and
// cannot clash with the comma separator. A missing value still yields a field, which keeps later
// cells under their headings.
QString number(const std::optional<double>& value) {
    return value ? QString::number(*value, 'g', QLocale::FloatingPointShortest) : QString();
}

void appendLine(QString& text, const QStringList& fields) {
    QStringList quoted;
    for (const QString& f : fields) {
        quoted.append(field(f));
    }
    text += quoted.join(u',') + QStringLiteral("\r\n");
}

QStringList columnNames(const QList<ReportColumn>& columns) {
    QStringList names;
    for (const ReportColumn& column : columns) {
        names.append(column.name);
    }
    return names;
}

}  // namespace

QString flopTableCsv(const SituationReport& report) {
    const QList<ReportColumn> columns = reportColumns(report);
    QString text;
    // mid(1) drops the leading "All" dimension here and again for each row's groups below; the two
    // must skip alike, or the group cells shift against their headings.
    appendLine(text, QStringList{QStringLiteral("Flop"), QStringLiteral("Weight")} +
                         flopGroupDimensions().mid(1) + columnNames(columns));
    for (const FlopReportRow& row : report.flops) {
        QStringList fields = {row.flop, QString::number(row.weight)};
        for (const FlopGroup& group : flopGroups(row.board).mid(1)) {
            fields.append(group.group);
        }
        for (const ReportColumn& column : columns) {
            fields.append(number(column.value(row)));
        }
        appendLine(text, fields);
    }
    return text;
}

QString groupTableCsv(const SituationReport& report) {
    QString text;
    appendLine(text, QStringList{QStringLiteral("Dimension"), QStringLiteral("Group"),
                                 QStringLiteral("Flops"), QStringLiteral("Weight")} +
                         columnNames(reportColumns(report)));
    for (const ReportGroupRow& row : reportGroupRows(report)) {
        QStringList fields = {row.dimension, row.group, QString::number(row.flops),
                              QString::number(row.weight)};
        // The averages were built in the order of reportColumns(), which is the order of the
        // header above.
        for (const std::optional<double>& average : row.averages) {
            fields.append(number(average));
        }
        appendLine(text, fields);
    }
    return text;
}

void writeCsvFile(const QString& path, const QString& text) {
    writeTextFileAtomically(path, text);
}
