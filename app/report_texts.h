#pragma once

// The reports page's texts in the user's language: the names of the report's columns, actions, group
// dimensions and groups, which the report itself (and its CSV and the command line) keeps in English.

#include <QString>

struct ReportColumn;

// "Bet 33%" → the translated "Bet" and the size; "Check" → the translated "Check".
QString reportActionTitle(const QString& label);
// "Root Bet 33%", "After check IP EQR", ... in the user's language.
QString reportColumnTitle(const ReportColumn& column);
// A dimension of flopGroupDimensions ("High card") in the user's language.
QString reportDimensionTitle(const QString& dimension);
// A group's name ("Two-tone", "9 and lower", "TwoStraight") in the user's language; names that are
// notation ("Axx", "AHL", "2") stay as they are.
QString reportGroupTitle(const QString& group);
