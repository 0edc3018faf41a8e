/*
 * Builds a row of buttons, a mode list and two table menus, and reports the user's choices through
 * stored callbacks. It changes no tab data itself: refresh reads the tab and sets texts, checks
 * and enabled states, and until its first run the controls have no text. While it runs,
 * refreshing_ is true and the seat, mode and edit handlers stay silent, which keeps a refresh from
 * being taken for a user's choice.
 */
#include "node_view_bar.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "PostflopActionNode.h"
#include "model/TabData.h"
#include "model/enum_text.h"
#include "utils/tr.h"

NodeViewBar::NodeViewBar(QWidget* parent)
    : QWidget(parent),
      toAct_(new QPushButton(this)),
      other_(new QPushButton(this)),
      modeBox_(new QComboBox(this)),
      copy_(new QToolButton(this)),
      save_(new QToolButton(this)),
      edit_(new QPushButton(this)) {
    edit_->setObjectName(QStringLiteral("editStrategy"));
    edit_->setCheckable(true);
    // The click has already toggled the button; the next refresh sets it back to
    // tab.editingStrategy if the handler did not change that.
    connect(edit_, &QPushButton::clicked, this, [this](bool checked) {
        if (!refreshing_ && onEdit_) {
            onEdit_(checked);
        }
    });

    toAct_->setObjectName(QStringLiteral("seatToAct"));
    other_->setObjectName(QStringLiteral("otherSeat"));
    modeBox_->setObjectName(QStringLiteral("gridMode"));
    copy_->setObjectName(QStringLiteral("copyTable"));
    save_->setObjectName(QStringLiteral("saveTable"));
    // The group is exclusive by default, so one seat at a time stays checked.
    auto* seats = new QButtonGroup(this);
    for (QPushButton* button : {toAct_, other_}) {
        button->setCheckable(true);
        seats->addButton(button);
    }
    connect(toAct_, &QPushButton::clicked, this, [this] {
        if (!refreshing_ && onSeat_) {
            onSeat_(false);
        }
    });
    connect(other_, &QPushButton::clicked, this, [this] {
        if (!refreshing_ && onSeat_) {
            onSeat_(true);
        }
    });
    modeBox_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (GridDisplayMode mode : kGridDisplayModes) {
        // The text stays empty until refresh fills it; the enum value travels as item data.
        modeBox_->addItem(QString(), static_cast<int>(mode));
    }
    // Connected after the items are added, because adding the first one moves the index from -1 to
    // 0. Setting the index from code also emits this signal, so the refreshing_ test is what stops
    // refresh from calling onMode_.
    connect(modeBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!refreshing_ && onMode_ && index >= 0) {
            onMode_(static_cast<GridDisplayMode>(modeBox_->itemData(index).toInt()));
        }
    });
    for (QToolButton* button : {copy_, save_}) {
        button->setPopupMode(QToolButton::InstantPopup);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    copy_->setMenu(tableMenu(&onCopy_));
    save_->setMenu(tableMenu(&onSave_));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toAct_);
    layout->addWidget(other_);
    layout->addSpacing(12);
    layout->addWidget(modeBox_);
    layout->addSpacing(12);
    layout->addWidget(edit_);
    layout->addStretch(1);
    layout->addWidget(copy_);
    layout->addWidget(save_);
}

// Takes the address of the handler member, not its value: setOnCopy and setOnSave can only run
// after the constructor, and the menu looks the handler up when an entry is chosen.
QMenu* NodeViewBar::tableMenu(const std::function<void(Table)>* handler) {
    auto* menu = new QMenu(this);
    for (Table table : {Table::Summary, Table::Hands}) {
        QAction* action = menu->addAction(QString());
        action->setData(static_cast<int>(table));
        connect(action, &QAction::triggered, this, [handler, table] {
            if (*handler) {
                (*handler)(table);
            }
        });
    }
    return menu;
}

void NodeViewBar::refresh(const TabData& tab) {
    refreshing_ = true;
    const std::shared_ptr<PostFlopActionNode>& node = tab.activePostflopNode();
    const std::optional<TablePosition> shown = tab.shownSeat();
    const std::optional<TablePosition> other = tab.otherSeat();
    toAct_->setText(trFormat(QT_TRANSLATE_NOOP("Quintor", "{seat} to act"), {},
                             {{QStringLiteral("seat"), node ? name(node->pos) : QString()}}));
    other_->setText(trFormat(QT_TRANSLATE_NOOP("Quintor", "{seat} range"), {},
                             {{QStringLiteral("seat"), other ? name(*other) : QString()}}));
    other_->setEnabled(other.has_value());
    // Without a node or a shown seat, the first button is the checked one.
    const bool showingOther = node && shown && *shown != node->pos;
    // An exclusive group ignores unchecking its checked button; in that case checking the other
    // one is what clears it.
    toAct_->setChecked(!showingOther);
    other_->setChecked(showingOther);
    for (int i = 0; i < modeBox_->count(); ++i) {
        modeBox_->setItemText(
            i, trText(gridDisplayModeKey(static_cast<GridDisplayMode>(modeBox_->itemData(i).toInt()))));
    }
    modeBox_->setCurrentIndex(modeBox_->findData(static_cast<int>(tab.gridMode)));
    edit_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Edit strategy")));
    const std::optional<QString> block = tab.strategyEditBlock();
    edit_->setChecked(tab.editingStrategy);
    // While editing, the button stays enabled even if there is a block, so that edit mode can be
    // left.
    edit_->setEnabled(tab.editingStrategy || !block);
    edit_->setToolTip(block && !tab.editingStrategy ? *block : QString());
    copy_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Copy")));
    save_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Save CSV")));
    for (QToolButton* button : {copy_, save_}) {
        for (QAction* action : button->menu()->actions()) {
            action->setText(static_cast<Table>(action->data().toInt()) == Table::Summary
                                ? trText(QT_TRANSLATE_NOOP("Quintor", "Range summary"))
                                : trText(QT_TRANSLATE_NOOP("Quintor", "Hands")));
        }
    }
    refreshing_ = false;
}
