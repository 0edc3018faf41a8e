#pragma once

// A solution file's smallest content and a folder's file names: what the tests of interrupted and refused
// solution writes look at.

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "solution_file.h"

namespace natives {

// One block of three hands by four values; `iterations` tells two writes apart.
inline SolutionData solutionOf(std::uint64_t iterations) {
    SolutionData data;
    data.configJson = R"({"board":"QsJh2h"})";
    data.iterations = iterations;
    data.blocks.push_back({3, 4, {1, 0, 0.5f, 0, 0, 1, 0.25f, 0, 0, 0, 0.25f, 0}});
    return data;
}

inline std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

}  // namespace natives
