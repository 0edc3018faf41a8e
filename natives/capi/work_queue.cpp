/*
 * Runs posted jobs one at a time, in posting order, on a detached thread. The queue and the thread
 * share ownership of the state, so it stays valid for the thread after the queue is destroyed. The
 * destructor does not wait: it only sets the closing flag.
 */
#include "work_queue.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace natives::capi {

struct WorkQueue::State {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    bool closing = false;

    static void serve(const std::shared_ptr<State>& self) {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(self->mutex);
                self->wake.wait(lock, [&] { return self->closing || !self->jobs.empty(); });
                // Empty after the wait means closing, so jobs still queued at destruction are run
                // before the thread ends.
                if (self->jobs.empty()) return;
                job = std::move(self->jobs.front());
                self->jobs.pop_front();
            }
            try {
                // Runs without the lock, so other threads can post meanwhile.
                job();
            } catch (...) {
                // Jobs post their own error replies; nothing may escape into the thread.
            }
        }
    }
};

WorkQueue::WorkQueue() : state_(std::make_shared<State>()) {
    std::thread([state = state_] { State::serve(state); }).detach();
}

WorkQueue::~WorkQueue() {
    {
        std::lock_guard lock(state_->mutex);
        state_->closing = true;
    }
    state_->wake.notify_one();
}

void WorkQueue::post(Job job) {
    {
        std::lock_guard lock(state_->mutex);
        state_->jobs.push_back(std::move(job));
    }
    state_->wake.notify_one();
}

}  // namespace natives::capi
