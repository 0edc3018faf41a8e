/*
 * Scans the process status text for the VmHWM line and converts its kilobyte count to bytes.
 */
#include "peak_memory.h"

#include <fstream>
#include <sstream>
#include <string>

namespace natives {

std::optional<std::size_t> peakResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) != 0) continue;
        std::istringstream fields(line.substr(6));
        std::size_t kilobytes = 0;
        if (fields >> kilobytes) return kilobytes * 1024;
    }
    // Also reached when the file cannot be opened, since getline then fails at once.
    return std::nullopt;
}

}  // namespace natives
