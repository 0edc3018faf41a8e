#include "CoalescedRefresh.h"

#include <QMetaObject>
#include <QPointer>
#include <utility>

CoalescedRefresh::CoalescedRefresh(std::function<void()> refresh, QObject* parent)
    : QObject(parent), refresh_(std::move(refresh)) {}

void CoalescedRefresh::request() {
    if (pending_) {
        return;
    }
    pending_ = true;
    // Queued on this object: the call is dropped if the object is destroyed before the loop gets to it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            pending_ = false;
            if (refresh_) {
                refresh_();
            }
        },
        Qt::QueuedConnection);
}

std::function<void()> CoalescedRefresh::requester() {
    return [self = QPointer<CoalescedRefresh>(this)] {
        if (self) {
            self->request();
        }
    };
}
