#pragma once

// The tables of a situation report as CSV (RFC 4180: a header row, fields separated by commas, a field with a
// comma, a quote or a line break quoted with its quotes doubled, lines ended by CR LF), UTF-8. Numbers are
// written in the shortest form that reads back to the same double; a figure a flop does not have is empty.

#include <QList>
#include <QString>

#include "model/ReportTable.h"
#include "model/SituationReport.h"

// One row per flop: "Flop", "Weight", its group in every dimension but "All" (flopGroupDimensions), then
// the report's columns (reportColumns).
QString flopTableCsv(const SituationReport& report);

// One row per group (reportGroupRows): "Dimension", "Group", "Flops", "Weight", then the report's columns.
QString groupTableCsv(const SituationReport& report);

// Writes the text through a temporary file in the target's folder, renamed into place, so that the target
// holds either its old content or the whole new one. Raises RangeLibraryError when that fails.
void writeCsvFile(const QString& path, const QString& text);
