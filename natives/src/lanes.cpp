/*
 * Converts between eight separate float vectors and the row layout in which one LaneRow holds the
 * same element of all eight. With AVX, both directions move blocks of eight rows through the same
 * in-place transpose, and a plain loop finishes the remainder. Without AVX that loop does all the
 * work with the same result.
 */
#include "lanes.h"

#if defined(__AVX__)
#include <immintrin.h>
#endif

namespace natives {
namespace {

#if defined(__AVX__)
// r[i][j] <- r[j][i] for an 8 x 8 block.
inline void transpose(__m256 r[8]) {
    // Interleaves neighbouring rows within each 128-bit half: t0 becomes r0[0] r1[0] r0[1] r1[1],
    // then the same for elements 4 and 5.
    const __m256 t0 = _mm256_unpacklo_ps(r[0], r[1]);
    const __m256 t1 = _mm256_unpackhi_ps(r[0], r[1]);
    const __m256 t2 = _mm256_unpacklo_ps(r[2], r[3]);
    const __m256 t3 = _mm256_unpackhi_ps(r[2], r[3]);
    const __m256 t4 = _mm256_unpacklo_ps(r[4], r[5]);
    const __m256 t5 = _mm256_unpackhi_ps(r[4], r[5]);
    const __m256 t6 = _mm256_unpacklo_ps(r[6], r[7]);
    const __m256 t7 = _mm256_unpackhi_ps(r[6], r[7]);
    // Joins pairs into groups of four: s0 holds element 0 of rows 0 to 3 in its low half and
    // element 4 in its high half.
    const __m256 s0 = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(1, 0, 1, 0));
    const __m256 s1 = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(3, 2, 3, 2));
    const __m256 s2 = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(1, 0, 1, 0));
    const __m256 s3 = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(3, 2, 3, 2));
    const __m256 s4 = _mm256_shuffle_ps(t4, t6, _MM_SHUFFLE(1, 0, 1, 0));
    const __m256 s5 = _mm256_shuffle_ps(t4, t6, _MM_SHUFFLE(3, 2, 3, 2));
    const __m256 s6 = _mm256_shuffle_ps(t5, t7, _MM_SHUFFLE(1, 0, 1, 0));
    const __m256 s7 = _mm256_shuffle_ps(t5, t7, _MM_SHUFFLE(3, 2, 3, 2));
    // 0x20 joins the two low halves, giving columns 0 to 3, and 0x31 the high halves, giving
    // columns 4 to 7. The inputs are already held in s0 to s7, so r can be overwritten.
    r[0] = _mm256_permute2f128_ps(s0, s4, 0x20);
    r[1] = _mm256_permute2f128_ps(s1, s5, 0x20);
    r[2] = _mm256_permute2f128_ps(s2, s6, 0x20);
    r[3] = _mm256_permute2f128_ps(s3, s7, 0x20);
    r[4] = _mm256_permute2f128_ps(s0, s4, 0x31);
    r[5] = _mm256_permute2f128_ps(s1, s5, 0x31);
    r[6] = _mm256_permute2f128_ps(s2, s6, 0x31);
    r[7] = _mm256_permute2f128_ps(s3, s7, 0x31);
}
#endif

}  // namespace

void toRows(const float* const lanes[kLanes], int count, LaneRow* rows) {
    int i = 0;
#if defined(__AVX__)
    // For a count of 20 this covers rows 0 to 15 and the loop below does 16 to 19.
    for (; i + kLanes <= count; i += kLanes) {
        __m256 block[kLanes];
        for (int t = 0; t < kLanes; ++t) block[t] = _mm256_loadu_ps(lanes[t] + i);
        transpose(block);
        // The aligned store requires rows on a 32-byte boundary, while the lanes may start at any
        // float.
        for (int k = 0; k < kLanes; ++k) _mm256_store_ps(reinterpret_cast<float*>(rows + i + k), block[k]);
    }
#endif
    for (; i < count; ++i) {
        LaneRow row;
        for (int t = 0; t < kLanes; ++t) row[t] = lanes[t][i];
        rows[i] = row;
    }
}

void fromRows(const LaneRow* rows, int count, float* const outs[kLanes], int used) {
    int i = 0;
#if defined(__AVX__)
    for (; i + kLanes <= count; i += kLanes) {
        __m256 block[kLanes];
        for (int k = 0; k < kLanes; ++k)
            block[k] = _mm256_load_ps(reinterpret_cast<const float*>(rows + i + k));
        transpose(block);
        // The block is transposed whole, but entries of outs from `used` onwards are not even
        // read.
        for (int t = 0; t < used; ++t) {
            if (outs[t] != nullptr) _mm256_storeu_ps(outs[t] + i, block[t]);
        }
    }
#endif
    for (; i < count; ++i) {
        const LaneRow row = rows[i];
        for (int t = 0; t < used; ++t) {
            if (outs[t] != nullptr) outs[t][i] = row[t];
        }
    }
}

}  // namespace natives
