#pragma once

// A table on screen as text for a spreadsheet: its header row, then one line per row, each cell as the
// table shows it (a cell drawn as a picture gives its accessible text). Tab-separated for the clipboard;
// CSV (quoted where a cell needs it) for a file.

#include <QString>

class QAbstractItemModel;

QString tableAsTabText(const QAbstractItemModel& model);
QString tableAsCsv(const QAbstractItemModel& model);

// Writes the table as a UTF-8 CSV file, atomically: the old file stays whole when the write fails. Throws
// RangeLibraryError("failed to write file:<path>, <reason>").
void saveTableAsCsv(const QAbstractItemModel& model, const QString& path);
