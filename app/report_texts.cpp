/*
 * Turns the report's English names into titles for display. Each lookup goes through a table from
 * the English text to its translation key, and a text that is not in the table comes back
 * unchanged. The tables are built once and hold only English keys; the translation itself is asked
 * for on every call, so they stay valid when the language changes. Column titles build on action
 * titles and wrap the result in a phrase for the place in the tree.
 */
#include "report_texts.h"

#include <QHash>

#include "model/ReportTable.h"
#include "utils/tr.h"

namespace {

// The text in the user's language when it is one of the keys, else the text as it is.
QString translatedOr(const QString& text, const QHash<QString, const char*>& keys) {
    const char* key = keys.value(text, nullptr);
    return key != nullptr ? trText(key) : text;
}

// The map keeps the pointers it is given, so the keys must outlive it. String literals do, and
// QT_TRANSLATE_NOOP leaves them as literals while marking them for translation.
QHash<QString, const char*> keysOf(std::initializer_list<const char*> keys) {
    QHash<QString, const char*> byText;
    for (const char* key : keys) {
        byText.insert(QString::fromUtf8(key), key);
    }
    return byText;
}

}  // namespace

QString reportActionTitle(const QString& label) {
    static const QHash<QString, const char*> kinds =
        keysOf({QT_TRANSLATE_NOOP("Quintor", "Check"), QT_TRANSLATE_NOOP("Quintor", "Call"),
                QT_TRANSLATE_NOOP("Quintor", "Fold"), QT_TRANSLATE_NOOP("Quintor", "Allin"),
                QT_TRANSLATE_NOOP("Quintor", "Bet"), QT_TRANSLATE_NOOP("Quintor", "Raise")});
    // Only the word before the first space is looked up. "Bet 33%" splits into "Bet" and " 33%",
    // and the rest is appended untouched with its space; "Check" leaves an empty rest.
    const QString kind = label.section(u' ', 0, 0);
    return translatedOr(kind, kinds) + label.mid(kind.size());
}

QString reportColumnTitle(const ReportColumn& column) {
    QString figure;
    if (column.figure == ReportFigure::Frequency) {
        figure = reportActionTitle(column.action);
    } else {
        static const char* const kOop[] = {QT_TRANSLATE_NOOP("Quintor", "OOP EQ"),
                                           QT_TRANSLATE_NOOP("Quintor", "OOP EV"),
                                           QT_TRANSLATE_NOOP("Quintor", "OOP EQR")};
        static const char* const kIp[] = {QT_TRANSLATE_NOOP("Quintor", "IP EQ"), QT_TRANSLATE_NOOP("Quintor", "IP EV"),
                                          QT_TRANSLATE_NOOP("Quintor", "IP EQR")};
        // The index must match the order of both arrays above: equity 0, value 1, and any other
        // figure 2. A new kind of figure would take the EQR title unless it gets a case here.
        const int at = column.figure == ReportFigure::Equity ? 0 : column.figure == ReportFigure::Value ? 1 : 2;
        figure = trText(column.inPosition ? kIp[at] : kOop[at]);
    }
    // The figure is translated first and then put into a translated phrase, so a language can
    // place it where its grammar wants. The out of position value at the root becomes "Root OOP
    // EV".
    return column.afterCheck ? trFormat(QT_TRANSLATE_NOOP("Quintor", "After check {}"), {figure})
                             : trFormat(QT_TRANSLATE_NOOP("Quintor", "Root {}"), {figure});
}

QString reportDimensionTitle(const QString& dimension) {
    static const QHash<QString, const char*> dimensions = keysOf(
        {QT_TRANSLATE_NOOP("Quintor", "All"), QT_TRANSLATE_NOOP("Quintor", "High card"),
         QT_TRANSLATE_NOOP("Quintor", "Pairing"), QT_TRANSLATE_NOOP("Quintor", "Suits"),
         QT_TRANSLATE_NOOP("Quintor", "Connectedness"), QT_TRANSLATE_NOOP("Quintor", "Rank"),
         QT_TRANSLATE_NOOP("Quintor", "Family"), QT_TRANSLATE_NOOP("Quintor", "Straight"),
         QT_TRANSLATE_NOOP("Quintor", "Open-ended draws")});
    return translatedOr(dimension, dimensions);
}

// A new group name needs an entry here to be translated; until then it is shown in English, just
// as notation is.
QString reportGroupTitle(const QString& group) {
    static const QHash<QString, const char*> groups = keysOf(
        {QT_TRANSLATE_NOOP("Quintor", "All flops"), QT_TRANSLATE_NOOP("Quintor", "9 and lower"),
         QT_TRANSLATE_NOOP("Quintor", "Unpaired"), QT_TRANSLATE_NOOP("Quintor", "Paired"),
         QT_TRANSLATE_NOOP("Quintor", "Trips"), QT_TRANSLATE_NOOP("Quintor", "Rainbow"),
         QT_TRANSLATE_NOOP("Quintor", "Two-tone"), QT_TRANSLATE_NOOP("Quintor", "Monotone"),
         QT_TRANSLATE_NOOP("Quintor", "Straight possible"), QT_TRANSLATE_NOOP("Quintor", "Open-ended"),
         QT_TRANSLATE_NOOP("Quintor", "Disconnected"), QT_TRANSLATE_NOOP("Quintor", "ZeroStraight"),
         QT_TRANSLATE_NOOP("Quintor", "OneStraight"), QT_TRANSLATE_NOOP("Quintor", "TwoStraight"),
         QT_TRANSLATE_NOOP("Quintor", "ThreeStraight")});
    return translatedOr(group, groups);
}
