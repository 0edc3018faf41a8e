#pragma once

#include <string>

namespace win32 {

// The full path of the running executable.
std::wstring programPath();

}  // namespace win32
