#include "console.h"

#include <windows.h>

#include <cstdio>
#include <iostream>

namespace win32 {

namespace {

// A GUI program's standard handles are empty unless its parent handed it some.
bool leadsSomewhere(DWORD standardHandle) {
    const HANDLE handle = GetStdHandle(standardHandle);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

void bindToConsole(FILE* stream, DWORD standardHandle, const bool hadHandle) {
    if (hadHandle) {
        return;
    }
    FILE* reopened = nullptr;
    if (freopen_s(&reopened, "CONOUT$", "w", stream) == 0) {
        setvbuf(stream, nullptr, _IONBF, 0);
        SetStdHandle(standardHandle, CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE,
                                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    }
}

}  // namespace

bool attachConsole() {
    const bool hadOutput = leadsSomewhere(STD_OUTPUT_HANDLE);
    const bool hadError = leadsSomewhere(STD_ERROR_HANDLE);
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!IsDebuggerPresent() || !AllocConsole()) {
            return false;
        }
    }
    bindToConsole(stdout, STD_OUTPUT_HANDLE, hadOutput);
    bindToConsole(stderr, STD_ERROR_HANDLE, hadError);
    // The C++ streams follow the C streams they were just bound to.
    std::ios::sync_with_stdio();
    std::cout.clear();
    std::cerr.clear();
    return true;
}

}  // namespace win32
