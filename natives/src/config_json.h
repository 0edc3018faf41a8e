// SolveConfig as JSON: the spot file format of quintor-solve and the
// configuration stored in solution files (docs/spot-format.md).
#pragma once

#include <string>
#include <string_view>

#include "natives/solver.h"

namespace natives {

// The value of "compressed" for StorageMode::Automatic and StorageMode::Compact; true and false name
// Compressed and Float32.
inline constexpr const char* kAutomaticStorageText = "auto";
inline constexpr const char* kCompactStorageText = "compact";

// The storage's name for people: "float32", "16-bit", "12-bit regrets" or "auto".
const char* storageName(StorageMode mode);

// Every field, keys in a fixed order; `indent` < 0 gives one compact line.
std::string configToJson(const SolveConfig& config, int indent = 2);

// Applies the keys present in `json` on top of `config`; keys left out keep
// their values. Throws SolverError("invalid spot: ...") for text that is not
// a JSON object, an unknown key or a value of the wrong type.
void applyConfigJson(std::string_view json, SolveConfig& config);

// A configuration from JSON, starting from the defaults of SolveConfig.
SolveConfig configFromJson(std::string_view json);

}  // namespace natives
