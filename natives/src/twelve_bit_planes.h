// Signed 12-bit values in two planes: the low byte of value j at low[j], its high four bits in the
// nibble j % 2 of high[j / 2]. The values of one node instance start at a byte of the high plane of their
// own (twelveBitHighBase), so that node instances written by different threads never share a byte.
#pragma once

#include <cstddef>
#include <cstdint>

namespace natives {

inline constexpr std::int32_t kTwelveBitTop = 2047;  // values lie in [-2047, 2047]

// First byte of the high plane of the values at `offset` (first element) of node instance number
// `instance`. Instances numbered in the order of their offsets, each ending where the next starts, get
// disjoint ranges of ceil(size / 2) bytes: with x = offset + instance + 1 the next instance's base is
// floor((x + size + 1) / 2) >= floor(x / 2) + ceil(size / 2).
inline std::int64_t twelveBitHighBase(std::int64_t offset, std::int64_t instance) {
    return (offset + instance + 1) / 2;
}

// Bytes of the high plane for `elements` values in `instances` node instances.
inline std::size_t twelveBitHighBytes(std::size_t elements, std::size_t instances) {
    return (elements + instances + 1) / 2 + 1;
}

// Stores `count` values of an instance (its elements 0 .. count - 1); q[count] must be readable and 0 when
// count is odd, which keeps the unused nibble of the last byte at 0.
inline void packTwelveBit(const std::int16_t* q, std::size_t count, std::uint8_t* low, std::uint8_t* high) {
    for (std::size_t i = 0; i < count; ++i) low[i] = static_cast<std::uint8_t>(q[i]);
    for (std::size_t j = 0; j < (count + 1) / 2; ++j) {
        high[j] = static_cast<std::uint8_t>(((q[2 * j] >> 8) & 15) | (((q[2 * j + 1] >> 8) & 15) << 4));
    }
}

inline std::int32_t twelveBitAt(const std::uint8_t* low, const std::uint8_t* high, std::size_t j) {
    const std::int32_t nibble = (high[j / 2] >> ((j & 1) * 4)) & 15;
    const std::int32_t v = low[j] | (nibble << 8);
    return (v ^ 0x800) - 0x800;
}

inline void setTwelveBit(std::uint8_t* low, std::uint8_t* high, std::size_t j, std::int32_t value) {
    low[j] = static_cast<std::uint8_t>(value);
    const int shift = static_cast<int>(j & 1) * 4;
    std::uint8_t& byte = high[j / 2];
    byte = static_cast<std::uint8_t>((byte & ~(15 << shift)) | (((value >> 8) & 15) << shift));
}

// Values first .. first + count - 1 of an instance, times `scale`. The pairs in between are decoded two at
// a time, which the compiler vectorizes.
inline void unpackTwelveBit(const std::uint8_t* low, const std::uint8_t* high, std::size_t first,
                            std::size_t count, float scale, float* out) {
    std::size_t i = 0;
    if (count > 0 && (first & 1)) {
        out[0] = static_cast<float>(twelveBitAt(low, high, first)) * scale;
        i = 1;
    }
    const std::size_t pairs = (count - i) / 2;
    const std::uint8_t* l = low + first + i;
    const std::uint8_t* h = high + (first + i) / 2;
    float* o = out + i;
    for (std::size_t p = 0; p < pairs; ++p) {
        const std::int32_t bits = h[p];
        const std::int32_t a = l[2 * p] | ((bits & 15) << 8);
        const std::int32_t b = l[2 * p + 1] | ((bits >> 4) << 8);
        o[2 * p] = static_cast<float>((a ^ 0x800) - 0x800) * scale;
        o[2 * p + 1] = static_cast<float>((b ^ 0x800) - 0x800) * scale;
    }
    if ((count - i) & 1) out[count - 1] = static_cast<float>(twelveBitAt(low, high, first + count - 1)) * scale;
}

}  // namespace natives
