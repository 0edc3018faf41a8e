// A queue of jobs served by one thread of its own, in the order they were posted.
#pragma once

#include <functional>
#include <memory>

namespace natives::capi {

class WorkQueue {
  public:
    using Job = std::function<void()>;

    WorkQueue();
    // Lets the thread finish the jobs already posted and end; never waits for it, so the last owner may
    // go away on any thread, the queue's own thread included.
    ~WorkQueue();
    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;

    void post(Job job);

  private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace natives::capi
