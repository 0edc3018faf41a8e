#pragma once

// The four change notifiers between state holders and the screens that show them:
//
//   randomNotifier        application-wide  RandomNotify           the analysis page's random number ticks
//   postflopNotifier      per tab id        PostFlopNotify         the tab's state changed
//   areaStateListener     per tab id        ActionAreaStateNotify  the tab's action-line bar changed
//   commonChangeNotifier  application-wide  CommonChangeNotify     the presolve batch screen changed
//
// Screens watch them (Watch, ideally through a CoalescedRefresh) and redraw; operations read them to fire a
// change. Every change operation produces a new value, so every call notifies.

#include <QString>

#include "ChangeNotifier.h"
#include "NotifierScope.h"

// An integer counter that starts at 0; onChange() adds one.
class CounterNotify : public ChangeNotifier {
    Q_OBJECT

  public:
    using ChangeNotifier::ChangeNotifier;

    int value() const { return value_; }
    void onChange();

  private:
    int value_ = 0;
};

class RandomNotify : public CounterNotify {
    Q_OBJECT

  public:
    using CounterNotify::CounterNotify;
};

class PostFlopNotify : public CounterNotify {
    Q_OBJECT

  public:
    using CounterNotify::CounterNotify;
};

class CommonChangeNotify : public CounterNotify {
    Q_OBJECT

  public:
    using CounterNotify::CounterNotify;
};

// The value of a tab's action-line bar notifier.
struct ActionAreaState {
    int changeCount = 0;

    bool operator==(const ActionAreaState&) const = default;
};

class ActionAreaStateNotify : public ChangeNotifier {
    Q_OBJECT

  public:
    using ChangeNotifier::ChangeNotifier;

    const ActionAreaState& value() const { return value_; }

    // Replaces the value with one whose changeCount is one higher.
    void increaseChange();

  private:
    ActionAreaState value_;
};

GlobalNotifier<RandomNotify>& randomNotifier();
NotifierFamily<PostFlopNotify>& postflopNotifier();
// Logs "dispose areaStateListener, tab id:" with the tab id whenever a tab's member goes away.
NotifierFamily<ActionAreaStateNotify>& areaStateListener();
GlobalNotifier<CommonChangeNotify>& commonChangeNotifier();
