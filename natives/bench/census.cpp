// Evaluates every one of the 133,784,560 seven-card hands, counts the hands of
// each category and checks the counts against the known exact figures. Exits
// with status 1 on any mismatch.
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>

#include "natives/hand_eval.h"

using natives::CardMask;
using natives::kCardCount;
using natives::kHandCategoryCount;

int main() {
    // The index is the value of strength >> 26, so the order must follow the category numbers,
    // weakest first: 23,294,460 high-card hands up to 41,584 straight flushes. The nine entries
    // add up to 133,784,560.
    constexpr std::array<std::uint64_t, kHandCategoryCount> kExpected = {
        23294460, 58627800, 31433400, 6461620, 6180020, 4047644, 3473184, 224848, 41584};

    const auto start = std::chrono::steady_clock::now();
    std::array<std::uint64_t, kHandCategoryCount> counts{};
    std::uint64_t checksum = 0;  // keeps the evaluation from being optimised away
    // Each loop starts one past the card of the loop around it, so a < b < ... < g and every set
    // of seven cards comes up exactly once. The partial masks ma to mf are kept per level, which
    // leaves the innermost loop one card to add.
    for (int a = 0; a < kCardCount; ++a) {
        const CardMask ma = CardMask{1} << a;
        for (int b = a + 1; b < kCardCount; ++b) {
            const CardMask mb = ma | CardMask{1} << b;
            for (int c = b + 1; c < kCardCount; ++c) {
                const CardMask mc = mb | CardMask{1} << c;
                for (int d = c + 1; d < kCardCount; ++d) {
                    const CardMask md = mc | CardMask{1} << d;
                    for (int e = d + 1; e < kCardCount; ++e) {
                        const CardMask me = md | CardMask{1} << e;
                        for (int f = e + 1; f < kCardCount; ++f) {
                            const CardMask mf = me | CardMask{1} << f;
                            for (int g = f + 1; g < kCardCount; ++g) {
                                const std::uint32_t strength = natives::evaluate(mf | CardMask{1} << g);
                                // The category sits in the bits from 26 up. It must stay below
                                // kHandCategoryCount, because operator[] checks no bounds.
                                ++counts[strength >> 26];
                                checksum += strength;
                            }
                        }
                    }
                }
            }
        }
    }
    // Taken before the report, so printing does not count towards the time per hand.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    bool ok = true;
    std::uint64_t total = 0;
    for (int c = kHandCategoryCount - 1; c >= 0; --c) {
        const auto name = natives::categoryName(static_cast<natives::HandCategory>(c));
        const bool match = counts[c] == kExpected[c];
        // A mismatch does not end the loop, so the report still covers the remaining categories.
        ok = ok && match;
        total += counts[c];
        // The precision argument limits the print to name.size() characters, so the text needs no
        // terminating zero.
        std::printf("%-16.*s %12llu%s\n", static_cast<int>(name.size()), name.data(),
                    static_cast<unsigned long long>(counts[c]),
                    match ? "" : "  MISMATCH, expected different count");
        if (!match) std::printf("%16s expected %llu\n", "", static_cast<unsigned long long>(kExpected[c]));
    }
    std::printf("%-16s %12llu\n", "total", static_cast<unsigned long long>(total));
    std::printf("%.2f s, %.1f ns per hand (checksum %llx)\n", seconds, seconds * 1e9 / double(total),
                static_cast<unsigned long long>(checksum));
    std::printf("%s\n", ok ? "census OK" : "census FAILED");
    return ok ? 0 : 1;
}
