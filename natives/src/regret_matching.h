// Regret matching (and the average strategy from cumulative sums) per hand,
// W hands at a time.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace natives {

// A node's per-hand arithmetic, W hands at a time: W = 8 fills an AVX vector, W = 1 does the last few
// hands. The two run the same operations in the same order, so a hand's result does not depend on
// whether it falls in a block or in the tail. A caller does all it needs of a hand's shares in the same
// pass over the node's rows (dcfr.cpp), so the rows are read from memory once and the per-hand factor
// never goes through a buffer.
template <int W>
struct Hands {
    typedef float Floats __attribute__((vector_size(4 * W)));
    typedef std::int32_t Ints __attribute__((vector_size(4 * W)));

    static Floats load(const float* p) {
        Floats v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    static void store(float* p, Floats v) { std::memcpy(p, &v, sizeof v); }
    static Floats broadcast(float x) { return Floats{} + x; }
    static Floats positivePart(Floats x) { return x < 0.0f ? Floats{} : x; }

    // Regret matching at hands [h, h + W): share_a = max(R_a, 0) * factor + uniform, where factor is
    // 1 / (sum of the positive values) and uniform 0, or, when no value is positive, factor 0 and
    // uniform 1 / actions. Written with bit masks: the sum is never negative, so "no positive value" is
    // its bits as an integer being 0, and the divisor is then the sum plus exactly 1.
    struct Shares {
        Floats factor;
        Floats uniform;
        Floats of(const float* regretRow, int h) const {
            return positivePart(load(regretRow + h)) * factor + uniform;
        }
    };
    static Shares shares(const float* regrets, int actions, std::size_t rowStride, int h) {
        Floats sum = positivePart(load(regrets + h));
        for (int a = 1; a < actions; ++a) sum += positivePart(load(regrets + a * rowStride + h));
        const Ints none = reinterpret_cast<Ints>(sum) <= 0;  // no positive regret: play uniformly
        const auto uniformBits = std::bit_cast<std::int32_t>(1.0f / static_cast<float>(actions));
        constexpr std::int32_t kOneBits = 0x3f800000;  // 1.0f
        const Floats inverse = 1.0f / (sum + reinterpret_cast<Floats>(none & kOneBits));
        return {reinterpret_cast<Floats>(~none & reinterpret_cast<Ints>(inverse)),
                reinterpret_cast<Floats>(none & uniformBits)};
    }
};

}  // namespace natives
