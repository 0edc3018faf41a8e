// Memory bandwidth of the read-modify-write pattern the solver's updates follow: r[i] = r[i] * d + v[i]
// over arrays far larger than the caches, on 1 and 2 threads. Bytes counted: r read and written, v read.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kElements = std::size_t{1} << 27;  // 512 MiB per float array
constexpr int kRepeats = 5;

void update(float* r, const float* v, std::size_t count, float d) {
    for (std::size_t i = 0; i < count; ++i) r[i] = r[i] * d + v[i];
}

double bestSeconds(std::vector<float>& r, const std::vector<float>& v, int threads) {
    double best = 1e30;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> workers;
        const std::size_t part = kElements / threads;
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back(update, r.data() + t * part, v.data() + t * part, part, 0.999f);
        }
        for (std::thread& worker : workers) worker.join();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

}  // namespace

int main() {
    // Varied contents, so that no page is like another.
    std::vector<float> r(kElements);
    std::vector<float> v(kElements);
    for (std::size_t i = 0; i < kElements; ++i) {
        r[i] = static_cast<float>(i % 1009) * 0.25f;
        v[i] = static_cast<float>(i % 997) * 0.125f - 60.0f;
    }
    const double bytes = 12.0 * static_cast<double>(kElements);
    for (int threads : {1, 2}) {
        const double seconds = bestSeconds(r, v, threads);
        std::printf("%d thread%s: %.2f GB/s (best of %d passes over %.0f MB)\n", threads, threads > 1 ? "s" : "",
                    bytes / seconds / 1e9, kRepeats, bytes / 1e6);
    }
    return r[kElements / 3] != 12345.0f ? 0 : 1;
}
