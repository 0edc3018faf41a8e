#pragma once

// The engine's parallel loops and its thread limit.
//
// Release builds run the loops on oneTBB inside a task_arena of the configured size. ThreadSanitizer builds
// (NATIVES_PLAIN_THREADS) run the same loops on std::thread instead: the distribution's oneTBB is not built
// with TSan, so TSan cannot see the synchronisation inside its scheduler and would report the hand-over of
// every task as a race. With plain threads every hand-over is a thread start or join, which TSan understands,
// and what it still reports are races in the engine's own code.

#ifdef NATIVES_PLAIN_THREADS
#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>
#else
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>
#endif

namespace natives {

#ifdef NATIVES_PLAIN_THREADS

namespace detail {
// Threads a loop started on this thread may use; set by ThreadLimit::execute, 1 on worker threads so
// that nested loops run serially on them.
inline thread_local int loopThreads = 1;
}  // namespace detail

class ThreadLimit {
  public:
    explicit ThreadLimit(int threads) : threads_(threads) {}

    template <class Fn>
    void execute(Fn&& fn) {
        const int saved = detail::loopThreads;
        detail::loopThreads = threads_;
        try {
            fn();
        } catch (...) {
            detail::loopThreads = saved;
            throw;
        }
        detail::loopThreads = saved;
    }

  private:
    int threads_;
};

// Runs fn(i) for every i in [begin, end); the calling thread and up to threads - 1 started threads take
// indices from a shared counter. The first exception is rethrown after all threads have joined.
template <class Index, class Fn>
void parallelFor(Index begin, Index end, const Fn& fn) {
    if (end <= begin) return;
    const auto count = static_cast<long long>(end - begin);
    const int workers = static_cast<int>(std::min<long long>(detail::loopThreads, count));
    if (workers <= 1) {
        for (Index i = begin; i < end; ++i) fn(i);
        return;
    }
    std::atomic<long long> next{0};
    std::exception_ptr failure;
    std::mutex failureMutex;
    auto work = [&] {
        try {
            for (long long k = next.fetch_add(1); k < count; k = next.fetch_add(1))
                fn(static_cast<Index>(begin + static_cast<Index>(k)));
        } catch (...) {
            const std::lock_guard lock(failureMutex);
            if (!failure) failure = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(workers - 1);
    for (int w = 1; w < workers; ++w) threads.emplace_back(work);
    work();
    for (std::thread& thread : threads) thread.join();
    if (failure) std::rethrow_exception(failure);
}

#else

class ThreadLimit {
  public:
    explicit ThreadLimit(int threads) : arena_(threads) {}

    template <class Fn>
    void execute(Fn&& fn) {
        arena_.execute(std::forward<Fn>(fn));
    }

  private:
    tbb::task_arena arena_;
};

template <class Index, class Fn>
void parallelFor(Index begin, Index end, const Fn& fn) {
    tbb::parallel_for(begin, end, fn);
}

#endif

}  // namespace natives
