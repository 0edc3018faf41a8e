/*
 * Estimates how much memory a solve may use and refuses one that needs more. The estimate is the
 * smallest of the figures that can be read: what the operating system reports, the room left in
 * the cgroup outside Windows, and a limit from the environment. An empty optional means unknown or
 * unlimited, not zero, and passes through each step, so with no figure at all the check lets the
 * solve run.
 */
#include "memory_budget.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "natives/errors.h"

#if defined(_WIN32)
#define NOMINMAX
#include <windows.h>
#endif

namespace natives {

namespace {

// from_chars does not skip blanks, so leading spaces are dropped here. It stops at the first
// non-digit and the rest is ignored: "  16384 kB" gives 16384. Text without a leading number, or a
// number too large for 64 bits, gives nullopt.
std::optional<std::uint64_t> parseNumber(const std::string& text) {
    std::uint64_t value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end && *begin == ' ') ++begin;
    const auto [ptr, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || ptr == begin) return std::nullopt;
    return value;
}

std::optional<std::uint64_t> smaller(std::optional<std::uint64_t> a, std::optional<std::uint64_t> b) {
    if (!a) return b;
    if (!b) return a;
    return std::min(*a, *b);
}

std::optional<std::uint64_t> limitFromEnvironment() {
    const char* text = std::getenv("QUINTOR_SOLVER_MEMORY_LIMIT_MB");
    if (text == nullptr) return std::nullopt;
    const std::optional<std::uint64_t> mib = parseNumber(text);
    if (!mib) return std::nullopt;
    // The limit is in units of 2^20 bytes, so 512 becomes 536870912.
    return *mib << 20;
}

#if defined(_WIN32)

std::optional<std::uint64_t> systemAvailable() {
    MEMORYSTATUSEX status{};
    // The call fails unless the structure's size is filled in beforehand.
    status.dwLength = sizeof(status);
    if (!GlobalMemoryStatusEx(&status)) return std::nullopt;
    return static_cast<std::uint64_t>(status.ullAvailPhys);
}

#else

std::optional<std::uint64_t> firstLineNumber(const char* path) {
    std::ifstream in(path);
    std::string line;
    // A file that does not exist or cannot be opened also ends here, as no figure.
    if (!std::getline(in, line)) return std::nullopt;
    return parseNumber(line);  // "max" (no limit) does not parse
}

std::optional<std::uint64_t> memAvailable() {
    std::ifstream in("/proc/meminfo");
    std::string line;
    constexpr std::string_view kKey = "MemAvailable:";
    while (std::getline(in, line)) {
        if (line.compare(0, kKey.size(), kKey) != 0) continue;
        const std::optional<std::uint64_t> kib = parseNumber(line.substr(kKey.size()));
        // The kB of /proc/meminfo are units of 1024 bytes.
        if (kib) return *kib * 1024;
    }
    return std::nullopt;
}

// What the process's cgroup (v2) still allows, when it sets a limit.
std::optional<std::uint64_t> cgroupRoom() {
    const std::optional<std::uint64_t> max = firstLineNumber("/sys/fs/cgroup/memory.max");
    const std::optional<std::uint64_t> current = firstLineNumber("/sys/fs/cgroup/memory.current");
    if (!max || !current) return std::nullopt;
    // Usage can reach or exceed the limit, and the unsigned difference would then wrap round to a
    // huge value.
    return *max > *current ? *max - *current : 0;
}

std::optional<std::uint64_t> systemAvailable() {
    return smaller(memAvailable(), cgroupRoom());
}

#endif

std::string megabytes(std::uint64_t bytes) {
    // Messages use decimal megabytes, so an environment limit of 512 is shown as 537 MB.
    const double mb = static_cast<double>(bytes) / 1e6;
    char text[32];
    std::snprintf(text, sizeof text, mb < 100 ? "%.1f MB" : "%.0f MB", mb);
    return text;
}

}  // namespace

// The environment can lower the system's figure but not raise it.
std::optional<std::uint64_t> availableMemoryBytes() {
    return smaller(systemAvailable(), limitFromEnvironment());
}

void checkMemoryFits(std::uint64_t neededBytes, std::uint64_t compressedBytes, bool compressed,
                     std::optional<std::uint64_t> availableBytes) {
    // A need exactly equal to the available memory still fits.
    if (!availableBytes || neededBytes <= *availableBytes) return;
    std::string message = "not enough memory for this solve: it needs " + megabytes(neededBytes) +
                          ", the machine has " + megabytes(*availableBytes) + " available";
    // Only the advice depends on `compressed`; the comparison above uses neededBytes in both
    // cases, so the caller must pass the size for the storage it will use.
    if (compressed) {
        message += "; use fewer bet sizes or narrower ranges";
    } else {
        message += "; compressed storage would need about " + megabytes(compressedBytes);
    }
    throw SolverError(message);
}

}  // namespace natives
