#pragma once

#include <QString>
#include <optional>

#include "model/ReportTable.h"

// A report figure as people read it: frequencies and EQ in percent with one decimal, EV in big blinds with
// two, EQR with three; "-" when the flop has no such position.
QString reportFigureText(const std::optional<double>& value, ReportFigure figure);
