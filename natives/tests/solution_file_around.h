// A solution file in the documented layout (solution_file.cpp) around a hand-made payload, with valid
// checksums and no figures section, so that the checks of the payload itself are reached.
#pragma once

#include <zstd.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "solution_file.h"

namespace natives::test {

inline std::string solutionFileAround(std::string_view payload) {
    const auto crc32 = [](std::string_view bytes) {
        std::uint32_t c = 0xFFFFFFFFu;
        for (char b : bytes) {
            c ^= static_cast<std::uint8_t>(b);
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        return c ^ 0xFFFFFFFFu;
    };
    const auto put = [](std::string& out, std::uint64_t v, int size) {
        for (int i = 0; i < size; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
    };
    std::string frame(ZSTD_compressBound(payload.size()), '\0');
    frame.resize(ZSTD_compress(frame.data(), frame.size(), payload.data(), payload.size(), 1));
    const std::string config = "{}";
    std::string out("QNTRSOL\x1a", 8);
    put(out, kSolutionFormatVersion, 4);
    put(out, kSolutionLevels, 4);
    put(out, config.size(), 8);
    put(out, payload.size(), 8);
    put(out, frame.size(), 8);
    put(out, 0, 8);  // exploitability
    put(out, 0, 8);  // iterations
    put(out, crc32(config), 4);
    put(out, crc32(frame), 4);
    put(out, crc32(out), 4);
    put(out, 0, 4);
    // No figures section: sizes 0, the checksum of nothing, zero.
    std::string figures;
    put(figures, 0, 8);
    put(figures, 0, 8);
    put(figures, 0, 4);
    put(figures, 0, 4);
    return out + config + figures + frame;
}

}  // namespace natives::test
