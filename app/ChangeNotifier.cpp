/*
 * Sends the change signal, also for holders no shared_ptr owns.
 */
#include "ChangeNotifier.h"

void ChangeNotifier::notifyChanged() {
    const std::shared_ptr<ChangeNotifier> keepAlive = weak_from_this().lock();
    emit changed();
}
