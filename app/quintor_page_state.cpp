/*
 * Carries out the operations that the page's views share. Switching range building changes the tab
 * first and then fires the notifier stored under the tab's id, so listeners read the finished
 * state. Callbacks for the page's end are kept in a keyed list until they are run.
 */
#include "quintor_page_state.h"

#include "PreflopActionNode.h"
#include "PreflopRangeActionNotify.h"
#include "StateNotifys.h"
#include "model/TabData.h"
#include "model/enum_text.h"
#include "utils/log.h"

void QuintorPageState::_notifyPostChange(const TabData& tab) {
    postflopNotifier().read(tab.id)->onChange();
}

void QuintorPageState::_addRunOnDismiss(const QString& key, std::function<void()> callback) {
    for (const auto& entry : dismissCallbacks_) {
        if (entry.first == key) {
            return;
        }
    }
    dismissCallbacks_.append({key, std::move(callback)});
}

void QuintorPageState::runDismissCallbacks() {
    // The list is emptied before the first call, so a callback that registers another one adds it
    // to the new list and does not disturb this loop.
    const auto callbacks = std::exchange(dismissCallbacks_, {});
    for (const auto& [key, callback] : callbacks) {
        if (callback) {
            callback();
        }
    }
}

void QuintorPageState::_clickAtActiveNode(TabData& tab, const PrelopActionNode& node) {
    logInfo(QStringLiteral("click at node:") + name(node.pos));
    tab.setCompareRanges(node.pos, node.getCurrentStage(), node.getCurrentVallian());
}

void QuintorPageState::setRangeBuilding(TabData& tab, bool on) {
    tab.resetPreflopStage();
    tab.setDuringBuildRange(on);
    clearRangeBuilderFields(false);
    _notifyPostChange(tab);
    PreflopRangeActionNotify::prelfopRangePercentage().read(tab.id)->enableGenerate(on);
}

void QuintorPageState::clearRangeBuilderFields(bool chooser) {
    for (QLineEdit* field : {betSizeField.data(), rangeTextField.data(), tagField.data()}) {
        // A QPointer turns null once its field is destroyed, so fields of a builder that is gone
        // are skipped.
        if (field != nullptr) {
            field->clear();
        }
    }
    if (chooser && rangeListField) {
        rangeListField->clear();
    }
}
