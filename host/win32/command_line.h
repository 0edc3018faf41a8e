#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace win32 {

// text in UTF-8; empty when text is not valid UTF-16 (a lone surrogate).
std::string utf16ToUtf8(std::wstring_view text);

// The process's command line, split as Windows splits it, each argument in UTF-8 (an argument that is not
// valid UTF-16 becomes empty); the program name first.
std::vector<std::string> commandLineArguments();

}  // namespace win32
