/*
 * Bumps the change counters and hands out the application's notifiers, each built on the first
 * call of its accessor and then shared by every caller.
 */
#include "StateNotifys.h"

#include "utils/log.h"

void CounterNotify::onChange() {
    // The value moves before the notification, so a listener that reads it sees the new count.
    ++value_;
    notifyChanged();
}

void ActionAreaStateNotify::increaseChange() {
    value_ = ActionAreaState{value_.changeCount + 1};
    notifyChanged();
}

GlobalNotifier<RandomNotify>& randomNotifier() {
    static GlobalNotifier<RandomNotify> notifier;
    return notifier;
}

NotifierFamily<PostFlopNotify>& postflopNotifier() {
    static NotifierFamily<PostFlopNotify> family;
    return family;
}

NotifierFamily<ActionAreaStateNotify>& areaStateListener() {
    static NotifierFamily<ActionAreaStateNotify> family(
        [](const QString& tabId) { logInfo("dispose areaStateListener, tab id:" + tabId); });
    return family;
}

GlobalNotifier<CommonChangeNotify>& commonChangeNotifier() {
    static GlobalNotifier<CommonChangeNotify> notifier;
    return notifier;
}
