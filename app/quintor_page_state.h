#pragma once

// What the analysis page shares with the views of its tabs: the tabs, the random number, the copy-from
// seat of the range builder, the range builder's text fields, the callbacks run when the page goes away,
// and the operations every view calls (redraw a tab, press an active player's chip, switch range building).

#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <utility>

#include "model/table_position.h"

class TabData;
class PrelopActionNode;

class QuintorPageState {
  public:
    QList<std::shared_ptr<TabData>> tabs;
    int selectedTabIndex = 0;
    // The number beside the tab bar, 0 to 99.
    int randomNumber = 50;
    // The seat chosen in the seat drop list.
    TablePosition copyFromSeat = TablePosition::UTG;

    // The range builder's text fields: range text, bet size, tag, and the range chooser's text.
    QPointer<QLineEdit> rangeTextField;
    QPointer<QLineEdit> betSizeField;
    QPointer<QLineEdit> tagField;
    QPointer<QLineEdit> rangeListField;

    // Fires the tab's change notification, which redraws the tab.
    static void _notifyPostChange(const TabData& tab);

    // Registers a callback under key unless the key is registered already.
    void _addRunOnDismiss(const QString& key, std::function<void()> callback);
    // Runs every callback once, in registration order, and forgets them.
    void runDismissCallbacks();
    qsizetype dismissCallbackCount() const { return dismissCallbacks_.size(); }

    // A press on an active player's chip: the player's seat, stage and villain go to the tab.
    static void _clickAtActiveNode(TabData& tab, const PrelopActionNode& node);

    // The range builder's switch: the tab's stage is reset, building is switched, the builder's fields are
    // emptied, the tab redrawn and the builder told.
    void setRangeBuilding(TabData& tab, bool on);

    // Empties the bet size, range text and tag fields (and with chooser also the range chooser's).
    void clearRangeBuilderFields(bool chooser);

  private:
    QList<std::pair<QString, std::function<void()>>> dismissCallbacks_;
};
