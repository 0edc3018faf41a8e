/*
 * Formats a report figure with the unit and precision of its kind; a frequency of 0.3333 reads
 * "33.3%".
 */
#include "model/ReportFigureText.h"

QString reportFigureText(const std::optional<double>& value, ReportFigure figure) {
    if (!value) {
        return QStringLiteral("-");
    }
    switch (figure) {
        case ReportFigure::Frequency:
        case ReportFigure::Equity:
            return QString::number(*value * 100.0, 'f', 1) + u'%';
        case ReportFigure::Value:
            return QString::number(*value, 'f', 2);
        // Leaves the switch for the three-decimal return at the end.
        case ReportFigure::Realization:
            break;
    }
    return QString::number(*value, 'f', 3);
}
