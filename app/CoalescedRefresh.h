#pragma once

// Turns any number of change notifications within one turn of the event loop into a single refresh on the
// next turn. Watchers pass requester() as their Watch callback and redraw in the refresh function, so
// several changes in a row redraw once, from the latest state.

#include <QObject>
#include <functional>

class CoalescedRefresh : public QObject {
    Q_OBJECT

  public:
    explicit CoalescedRefresh(std::function<void()> refresh, QObject* parent = nullptr);

    // Schedules the refresh unless one is already scheduled. Destroying this object cancels it.
    void request();

    // A callback that calls request(), for use as a Watch callback.
    std::function<void()> requester();

    bool isPending() const { return pending_; }

  private:
    std::function<void()> refresh_;
    bool pending_ = false;
};
