/*
 * Reads the process's command line as UTF-16 and hands it on as UTF-8 strings.
 */
#include "command_line.h"

#include <windows.h>

#include <shellapi.h>

namespace win32 {

std::string utf16ToUtf8(std::wstring_view text) {
    // WideCharToMultiByte fails on a length of 0, so empty text returns early.
    if (text.empty()) {
        return {};
    }
    const int length = static_cast<int>(text.size());
    // This first call only measures; as the length is explicit, size counts no terminating null.
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) {
        return {};
    }
    std::string result(static_cast<size_t>(size), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), length, result.data(), size, nullptr,
                            nullptr) != size) {
        return {};
    }
    return result;
}

std::vector<std::string> commandLineArguments() {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> result;
    if (arguments == nullptr) {
        return result;
    }
    result.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // An invalid argument keeps its place as an empty string, so later ones do not shift.
        result.push_back(utf16ToUtf8(arguments[i]));
    }
    // One block holds the pointers and the strings, so one call frees both.
    LocalFree(arguments);
    return result;
}

}  // namespace win32
