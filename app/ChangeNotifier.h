#pragma once

// The common shape of the small state holders that screens watch: a QObject that keeps one value and emits
// `changed` every time the value is replaced.

#include <QObject>
#include <memory>

class ChangeNotifier : public QObject, public std::enable_shared_from_this<ChangeNotifier> {
    Q_OBJECT

  public:
    using QObject::QObject;

  signals:
    // Emitted synchronously inside every change operation, after the new value is in place.
    void changed();

  protected:
    // Emits `changed`. A watcher that lets go of the last reference while it is being told must not pull
    // the holder away under the running emission, so the holder keeps itself alive until it returns.
    void notifyChanged();
};
