/*
 * Turns an item model into text for the clipboard or a CSV file. Both formats share tableText,
 * which walks the header and rows and passes each text through a function that makes it fit the
 * format's separator.
 */
#include "model/TableExport.h"

#include <QAbstractItemModel>
#include <QStringList>
#include <functional>

#include "model/RangeFiles.h"

namespace {

QString cellText(const QAbstractItemModel& model, int row, int column) {
    const QModelIndex index = model.index(row, column);
    const QString shown = model.data(index, Qt::DisplayRole).toString();
    return shown.isEmpty() ? model.data(index, Qt::AccessibleTextRole).toString() : shown;
}

QString tableText(const QAbstractItemModel& model, QChar separator,
                  const std::function<QString(QString)>& field) {
    QStringList lines;
    QStringList header;
    for (int column = 0; column < model.columnCount(); ++column) {
        header.append(field(model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()));
    }
    lines.append(header.join(separator));
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column) {
            cells.append(field(cellText(model, row, column)));
        }
        lines.append(cells.join(separator));
    }
    // The last line ends with a line break too, so a model without rows gives just the header
    // line.
    return lines.join(u'\n') + u'\n';
}

}  // namespace

QString tableAsTabText(const QAbstractItemModel& model) {
    // Tab-separated text has no quoting here, so a tab or line break inside a cell would split it;
    // each becomes one blank.
    return tableText(model, u'\t',
                     [](QString text) { return text.replace(u'\t', u' ').replace(u'\n', u' '); });
}

QString tableAsCsv(const QAbstractItemModel& model) {
    return tableText(model, u',', [](QString text) {
        if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n')) {
            return text;
        }
        // Inner quotes are doubled before the outer pair is added: a"b becomes "a""b".
        return u'"' + text.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
    });
}

void saveTableAsCsv(const QAbstractItemModel& model, const QString& path) {
    writeTextFileAtomically(path, tableAsCsv(model));
}
