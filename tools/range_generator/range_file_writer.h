#pragma once

// Writes range files and betsize.yaml in the layout the application's range builder writes: the class
// text as key, two blanks of indentation per level, strings in single quotes, numbers as decimals, and
// the first two lines of every entry ending in a blank.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "range_allocator.h"

namespace range_generator {

// The classes that do not always fold, in grid order, as range-file text.
std::string rangeFileText(const Strategy& strategy);

// One line per entry: "{hero: TablePosition.BU, stage: PreflopStage.RFI, vallian: null, tag: null}: 2.5".
std::string betSizeFileText(const std::vector<std::pair<std::string, double>>& entries);

// The shortest decimal text of the value, with ".0" for whole numbers ("100.0", "2.5", "33.7").
std::string decimalText(double value);

// Writes the text to the file, replacing it; throws std::runtime_error when it cannot.
void writeTextFile(const std::filesystem::path& path, const std::string& text);

}  // namespace range_generator
