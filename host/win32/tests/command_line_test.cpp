// UTF-16 to UTF-8: valid text of every width converts; an invalid argument (a lone surrogate) becomes empty,
// also when it comes through a real process's command line.

#include <windows.h>

#include <string>
#include <vector>

#include "../command_line.h"
#include "check.h"

namespace {

struct ConversionCase {
    const char* name;
    std::wstring utf16;
    std::string utf8;
};

void conversions() {
    const ConversionCase cases[] = {
        {"empty", L"", ""},
        {"ascii", L"--flag=value", "--flag=value"},
        {"two-byte", L"Gr\u00FC\u00DFe", "Gr\xC3\xBC\xC3\x9F" "e"},
        {"three-byte", L"\u4E2D\u6587", "\xE4\xB8\xAD\xE6\x96\x87"},
        {"surrogate pair", L"\xD83C\xDCA1", "\xF0\x9F\x82\xA1"},
        {"lone high surrogate", L"a\xD800" L"b", ""},
        {"lone low surrogate", L"\xDC00", ""},
        {"swapped pair", L"\xDCA1\xD83C", ""},
    };
    for (const ConversionCase& c : cases) {
        CHECK_CASE(win32::utf16ToUtf8(c.utf16) == c.utf8, c.name);
    }
}

std::string hexOf(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : bytes) {
        hex += digits[byte >> 4];
        hex += digits[byte & 0xF];
    }
    return hex;
}

// In the child: each argument after the marker, as hex of its UTF-8, one per line.
int printArguments() {
    const std::vector<std::string> arguments = win32::commandLineArguments();
    for (size_t i = 2; i < arguments.size(); ++i) {
        std::printf("%s\n", hexOf(arguments[i]).c_str());
    }
    return 0;
}

// Starts this program again with a command line that holds an invalid argument and reads what the child's
// conversion made of it.
void throughARealCommandLine() {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring commandLine = L"\"" + std::wstring(self) + L"\" --print-arguments plain \"with blank\" \xD800 \u00E9\xD83C\xDCA1";

    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CHECK(CreatePipe(&readEnd, &writeEnd, &inherit, 0))) {
        return;
    }
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    const BOOL started =
        CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    CloseHandle(writeEnd);
    if (!CHECK(started)) {
        CloseHandle(readEnd);
        return;
    }
    std::string output;
    char buffer[256];
    DWORD read = 0;
    while (ReadFile(readEnd, buffer, sizeof(buffer), &read, nullptr) && read > 0) {
        output.append(buffer, read);
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    CloseHandle(readEnd);

    std::string normalised;
    for (char c : output) {
        if (c != '\r') {
            normalised += c;
        }
    }
    const std::string expected = hexOf("plain") + "\n" + hexOf("with blank") + "\n" + "\n" +
                                 hexOf("\xC3\xA9\xF0\x9F\x82\xA1") + "\n";
    CHECK_CASE(normalised == expected, normalised.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--print-arguments") {
        return printArguments();
    }
    conversions();
    throughARealCommandLine();
    return check::result("command_line_test");
}
