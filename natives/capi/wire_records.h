// Taking over the argument records that the host passes to an operation: each function copies the
// content and frees the record (also a record it cannot read), so no record outlives the call.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "natives/natives_api.h"

namespace natives::capi {

// The UTF-8 text of a byte list; absent for a null record.
std::optional<std::string> takeText(wire_uint_8_list* list);
std::optional<std::vector<std::int32_t>> takeInts(wire_int_32_list* list);
std::optional<std::vector<double>> takeDoubles(wire_float_64_list* list);
// Absent for a null list or a null element.
std::optional<std::vector<std::string>> takeTexts(wire_StringList* list);

}  // namespace natives::capi
