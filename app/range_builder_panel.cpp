/*
 * Lets the user build a tab's preflop ranges by hand, with a grid of hands beside a scrolling
 * column of controls. Two stores lie behind it: the selection, held by the notifier under the
 * tab's id, and the ranges, held by the tab's HeroPreflopStrategy. Handlers change one or both and
 * fire the tab's notifier; refresh() then sets the controls from that state, with refreshing_ on
 * so that sliders it moves do not count as input. Slow work runs in coroutines, which hold the tab
 * by shared pointer and check that the panel still exists before they use it after a wait.
 */
#include "range_builder_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStringListModel>
#include <QToolButton>
#include <QVBoxLayout>

#include "model/HeroPreflopStrategy.h"
#include "model/RangeLibraryError.h"
#include "model/RangeSuggestions.h"
#include "model/TabData.h"
#include "model/enum_text.h"
#include "poker_hand.h"
#include "quintor_page_state.h"
#include "strategy_cells.h"
#include "table_setup_row.h"
#include "uis/CircularProgress.h"
#include "uis/SnackMessages.h"
#include "utils/log.h"
#include "utils/tr.h"

namespace {

// A slider moves in steps of 5 percentage points.
constexpr int kSliderStep = 5;

// The sliders each action mode shows, in order.
QList<RangeSlider> slidersOfMode(int mode) {
    // The order of each returned list is also the order in which refresh() stacks the slider rows.
    // A mode index that matches no case gets no slider.
    switch (static_cast<RangeActionMode>(mode)) {
        case RangeActionMode::RaiseFold:
        case RangeActionMode::RaiseCall:
            return {RangeSlider::Raise};
        case RangeActionMode::RaiseCallFold:
            return {RangeSlider::Raise, RangeSlider::Call};
        case RangeActionMode::RaiseAllinCallFold:
            return {RangeSlider::Allin, RangeSlider::Raise, RangeSlider::Call};
        case RangeActionMode::CallFold:
            return {RangeSlider::Call};
    }
    return {};
}

// Returns the untranslated word. refresh() translates it for the label, while the constructor uses
// it as it is in the slider's object name, which therefore stays the same in every language.
const char* sliderWord(RangeSlider slider) {
    switch (slider) {
        case RangeSlider::Raise:
            return QT_TRANSLATE_NOOP("Quintor", "Raise");
        case RangeSlider::Call:
            return QT_TRANSLATE_NOOP("Quintor", "Call");
        case RangeSlider::Allin:
            break;
    }
    return QT_TRANSLATE_NOOP("Quintor", "Allin");
}

// Allin leaves the switch and is answered by the last line, so the function returns a value on
// every path.
double sliderValue(const PreflopRangeMakerData& data, RangeSlider slider) {
    switch (slider) {
        case RangeSlider::Raise:
            return data.raisePercentage();
        case RangeSlider::Call:
            return data.callPercentage();
        case RangeSlider::Allin:
            break;
    }
    return data.allinPercentage();
}

// Has to match the modes that slidersOfMode() knows: refresh() fills the mode box with the names
// of indexes 0 to 4, and the chosen position is handed on as the mode itself.
constexpr int kModeCount = 5;

QString errorText(const std::exception_ptr& error) {
    return QString::fromStdString(exceptionText(error));
}

QPushButton* button(QWidget* parent, const char* objectName) {
    auto* made = new QPushButton(parent);
    made->setObjectName(QString::fromLatin1(objectName));
    return made;
}

// Puts the items side by side in a new holder widget. The items are reparented to the holder, so
// hiding the holder hides them all, which is how refresh() shows and hides the mode, slider and
// seat rows. With stretch on, spare width collects at the right end instead of widening the items.
QWidget* row(QWidget* parent, const QList<QWidget*>& items, bool stretch = true) {
    auto* holder = new QWidget(parent);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* item : items) {
        item->setParent(holder);
        layout->addWidget(item);
    }
    if (stretch) {
        layout->addStretch(1);
    }
    return holder;
}

}  // namespace

// Creates the controls, arranges them and connects their signals. Captions are mostly left to
// refresh(), which sets them anew on each run, so they can follow a change of language. The panel
// needs a refresh() before it shows anything useful.
RangeBuilderPanel::RangeBuilderPanel(QuintorPageState& page, std::shared_ptr<TabData> tab, QWidget* parent)
    : QWidget(parent),
      page_(page),
      tab_(std::move(tab)),
      title_(new QLabel(this)),
      grid_(new PokerHandGrid(13, this)),
      builderBox_(new QCheckBox(this)),
      multipleBox_(new QCheckBox(this)),
      setupRow_(new TableSetupRow(tab_, [this] { rangeListField_->clear(); }, true, this)),
      copyDepthButton_(button(this, "copyDepthButton")),
      copyDepthBox_(new QComboBox(this)),
      modeBox_(new QComboBox(this)),
      clearButton_(button(this, "clearButton")),
      defaultButton_(button(this, "defaultButton")),
      resetButton_(button(this, "resetButton")),
      copyRangeButton_(button(this, "copyRangeButton")),
      rangeListField_(new QLineEdit(this)),
      completer_(new QCompleter(this)),
      suggestions_(new QStringListModel(this)),
      rangeMenuButton_(new QToolButton(this)),
      rangeListProgress_(new CircularProgress(14, this)),
      setRangeButton_(button(this, "setRangeButton")),
      rangeTextField_(new QLineEdit(this)),
      copySeatButton_(button(this, "copySeatButton")),
      seatDropList_(new SeatDropList(page.copyFromSeat, [this] { QuintorPageState::_notifyPostChange(*tab_); }, this)),
      betSizeLabel_(new QLabel(this)),
      betSizeField_(new QLineEdit(this)),
      tagLabel_(new QLabel(this)),
      tagField_(new QLineEdit(this)),
      tagMenuButton_(new QToolButton(this)),
      saveButton_(button(this, "saveButton")) {
    setObjectName(QStringLiteral("rangeBuilderPanel"));
    title_->setObjectName(QStringLiteral("builderTitle"));
    QFont titleFont = title_->font();
    titleFont.setBold(true);
    title_->setFont(titleFont);
    grid_->setObjectName(QStringLiteral("builderGrid"));
    grid_->setFillArea(true);
    grid_->setMinimumWidth(300);
    builderBox_->setObjectName(QStringLiteral("builderBox"));
    multipleBox_->setObjectName(QStringLiteral("multipleBox"));
    copyDepthBox_->setObjectName(QStringLiteral("copyDepthBox"));
    modeBox_->setObjectName(QStringLiteral("modeBox"));
    rangeListField_->setObjectName(QStringLiteral("rangeListField"));
    rangeTextField_->setObjectName(QStringLiteral("rangeTextField"));
    seatDropList_->setObjectName(QStringLiteral("seatDropList"));
    betSizeField_->setObjectName(QStringLiteral("betSizeField"));
    tagField_->setObjectName(QStringLiteral("tagField"));
    rangeMenuButton_->setObjectName(QStringLiteral("rangeMenuButton"));
    tagMenuButton_->setObjectName(QStringLiteral("tagMenuButton"));

    // The page keeps these as QPointers, so it can empty the fields when range building is
    // switched and finds null once the panel is destroyed.
    page_.rangeTextField = rangeTextField_;
    page_.betSizeField = betSizeField_;
    page_.tagField = tagField_;
    page_.rangeListField = rangeListField_;

    // Grid side.
    auto* gridSide = new QVBoxLayout;
    gridSide->addWidget(title_);
    gridSide->addWidget(grid_, 1);

    // Control side, top to bottom.
    auto* controls = new QWidget;
    auto* column = new QVBoxLayout(controls);
    column->setSpacing(8);
    column->addWidget(builderBox_);
    column->addWidget(multipleBox_);
    column->addWidget(setupRow_);
    column->addWidget(row(controls, {copyDepthButton_, copyDepthBox_}));

    modeRow_ = row(controls, {modeBox_});
    column->addWidget(modeRow_);
    // The four lists filled in this loop are later indexed with the enumerator's integer value, so
    // the order Raise, Call, Allin has to agree with the enum. A new slider needs an entry at the
    // matching place.
    for (RangeSlider which : {RangeSlider::Raise, RangeSlider::Call, RangeSlider::Allin}) {
        auto* label = new QLabel;
        auto* slider = new QSlider(Qt::Horizontal);
        slider->setRange(0, 100);
        slider->setSingleStep(kSliderStep);
        slider->setPageStep(2 * kSliderStep);
        slider->setTickInterval(kSliderStep);
        slider->setObjectName(QStringLiteral("slider_") + QString::fromLatin1(sliderWord(which)));
        slider->setMinimumWidth(200);
        auto* value = new QLabel;
        // Reserves room for the longest value, so the slider keeps its width when the text grows
        // from 5% to 100%.
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("100%")) + 4);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // valueChanged also fires when code sets the value, so moveSlider() has to tell refresh()
        // and its own corrections apart from a drag.
        connect(slider, &QSlider::valueChanged, this, [this, which](int value) { moveSlider(which, value); });
        QWidget* sliderRow = row(controls, {label, slider, value});
        sliderRows_.append(sliderRow);
        sliderLabels_.append(label);
        sliderValues_.append(value);
        sliders_.append(slider);
        column->addWidget(sliderRow);
    }
    column->addWidget(row(controls, {clearButton_, defaultButton_, resetButton_}));

    completer_->setModel(suggestions_);
    // The completer lists its whole model without filtering. The choice of names is made by
    // updateSuggestions(), which replaces the model's content as the user types.
    completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    rangeListField_->setCompleter(completer_);
    rangeListField_->setMinimumWidth(220);
    rangeMenuButton_->setPopupMode(QToolButton::InstantPopup);
    rangeMenuButton_->setArrowType(Qt::DownArrow);
    // The menu starts empty and is filled by loadRangeList() when the list of ranges has arrived.
    rangeMenuButton_->setMenu(new QMenu(rangeMenuButton_));
    column->addWidget(row(controls, {copyRangeButton_, rangeListField_, rangeMenuButton_, rangeListProgress_}));

    // Wide enough for its hint, which is also its tooltip.
    rangeTextField_->setMinimumWidth(
        rangeTextField_->fontMetrics().horizontalAdvance(
            trText(QT_TRANSLATE_NOOP("Quintor", "Range like A2+,KTo+,K5s+,55-AA,22,43s:0.2"))) +
        24);
    column->addWidget(row(controls, {setRangeButton_, rangeTextField_}));

    copySeatRow_ = row(controls, {copySeatButton_, seatDropList_});
    column->addWidget(copySeatRow_);

    betSizeField_->setAlignment(Qt::AlignCenter);
    betSizeField_->setMaximumWidth(80);
    // Allows optional digits, an optional point and at most two decimals: 3, 2.25 and .5 pass,
    // 2.255 does not. An empty field and 0 pass too, so save() tests the number again.
    betSizeField_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^(\\d+)?\\.?\\d{0,2}")), betSizeField_));
    column->addWidget(row(controls, {betSizeLabel_, betSizeField_}));

    tagField_->setAlignment(Qt::AlignCenter);
    tagField_->setMaximumWidth(140);
    tagMenuButton_->setPopupMode(QToolButton::InstantPopup);
    tagMenuButton_->setArrowType(Qt::DownArrow);
    tagMenuButton_->setMenu(new QMenu(tagMenuButton_));
    column->addWidget(row(controls, {tagLabel_, tagField_, tagMenuButton_}));
    column->addWidget(row(controls, {saveButton_}));
    column->addStretch(1);

    scroll_ = new QScrollArea(this);
    // controls was created without a parent; from here the scroll area owns it. Its layout is
    // already set and filled, as QScrollArea expects.
    scroll_->setWidget(controls);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* scroll = scroll_;

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(gridSide, 1);
    layout->addWidget(scroll);

    // Reactions.
    connect(builderBox_, &QCheckBox::clicked, this, [this](bool on) { page_.setRangeBuilding(*tab_, on); });
    // clicked comes from the user and not from setChecked(), so refresh() can set the check boxes
    // without starting these handlers.
    connect(multipleBox_, &QCheckBox::clicked, this, [this](bool on) { maker()->setSelectMode(on); });
    // The depth is read from the item's data, because the visible text also carries the unit.
    connect(copyDepthBox_, &QComboBox::activated, this,
            [this](int index) { destinationDepth_ = copyDepthBox_->itemData(index).toInt(); });
    connect(copyDepthButton_, &QPushButton::clicked, this, [this] { copyStackDepth(); });
    connect(modeBox_, &QComboBox::activated, this, [this](int index) {
        if (!refreshing_) {
            maker()->setCardActionsDropDownIndex(index);
        }
    });
    connect(clearButton_, &QPushButton::clicked, this, [this] { clearCurrentRanges(); });
    connect(defaultButton_, &QPushButton::clicked, this, [this] { useDefaultRanges(); });
    connect(resetButton_, &QPushButton::clicked, this, [this] { resetSelection(); });
    connect(copyRangeButton_, &QPushButton::clicked, this, [this] { copyRangeFrom(); });
    connect(rangeListField_, &QLineEdit::textEdited, this, [this](const QString& text) { updateSuggestions(text); });
    connect(completer_, qOverload<const QString&>(&QCompleter::activated), this,
            [this](const QString& text) { chooseRange(text); });
    // Setting the text in code does not emit textEdited, so no suggestion popup opens here; the
    // choice has to be recorded by calling chooseRange() directly.
    connect(rangeMenuButton_->menu(), &QMenu::triggered, this, [this](QAction* action) {
        rangeListField_->setText(action->text());
        chooseRange(action->text());
    });
    connect(setRangeButton_, &QPushButton::clicked, this, [this] { setRange(); });
    connect(copySeatButton_, &QPushButton::clicked, this, [this] { copyFromSeat(); });
    connect(tagMenuButton_->menu(), &QMenu::triggered, this, [this](QAction* action) { tagField_->setText(action->text()); });
    connect(saveButton_, &QPushButton::clicked, this, [this] { save(); });

    // The choice lives in the tab, so a panel made later for the same tab starts with the name
    // chosen before.
    if (tab_->rangeToCopy) {
        rangeListField_->setText(tab_->rangeToCopy->displayName);
    }
}

RangeBuilderPanel::~RangeBuilderPanel() = default;

// Looks the notifier up by the tab's id on each call. The coroutines do the same lookup through
// their own copy of the tab, because they may outlive the panel.
std::shared_ptr<PreflopRangeActionNotify> RangeBuilderPanel::maker() const {
    return PreflopRangeActionNotify::prelfopRangePercentage().read(tab_->id);
}

// Does not paint by itself: it fires the tab's change notification, and the views listening to it
// read the tab again.
void RangeBuilderPanel::redraw() {
    QuintorPageState::_notifyPostChange(*tab_);
}

void RangeBuilderPanel::message(const QString& text) {
    showSnackMessages(text, this);
}

QString RangeBuilderPanel::sliderValueText(RangeSlider which) const {
    return sliderValues_[static_cast<int>(which)]->text();
}

// Follows the same rule as refresh(): the mode decides which sliders and in what order, but with
// no hand selected none is shown.
QList<QSlider*> RangeBuilderPanel::visibleSliders() const {
    QList<QSlider*> shown;
    for (RangeSlider which : slidersOfMode(maker()->value().dropDownCardActionValueIndex())) {
        shown.append(slider(which));
    }
    return maker()->value().selectedCards().isEmpty() ? QList<QSlider*>{} : shown;
}

QSlider* RangeBuilderPanel::slider(RangeSlider which) const {
    return sliders_[static_cast<int>(which)];
}

// Brings the controls in line with the tab, the strategy and the selection. It works on one copy
// of the selection data for most controls, so mode, sliders and visibility agree with each other.
// It can run at any time between user actions and therefore must not overwrite unsaved input or
// trigger handlers that write to the strategy.
void RangeBuilderPanel::refresh() {
    refreshing_ = true;
    const PreflopRangeMakerData data = maker()->value();
    title_->setText(preflopStageTitle(*tab_));
    const std::weak_ptr<TabData> weak = tab_;
    // The cells carry callbacks into the panel: a press goes to pressCell(), while the second one
    // adds the hand to the selection.
    grid_->setCells(rangeBuilderCells(
        *tab_, data, [this](const RangeCardPair& pair, bool) { pressCell(pair); },
        [this](const RangeCardPair& pair) { maker()->selectCard({pair}, true); }));

    builderBox_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Build Preflop Range")));
    builderBox_->setChecked(tab_->duringBuildRange());
    multipleBox_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Multiple Selection Mode")));
    multipleBox_->setChecked(data.duringSelectMode());
    setupRow_->refresh(true);

    copyDepthButton_->setText(trFormat(QT_TRANSLATE_NOOP("Quintor", "Copy The Whole Range of {src_max}BB To"), {},
                                       {{QStringLiteral("src_max"), QString::number(tab_->maxBB())}}));
    QList<qint64> depths = makingStackDepths();
    // Copying a depth onto itself makes no sense, so the tab's own depth is not offered.
    depths.removeAll(tab_->maxBB());
    // Keeps the user's choice while it is still on offer. Otherwise the first depth is taken,
    // which requires that at least one depth other than the tab's own exists.
    if (!depths.contains(destinationDepth_)) {
        destinationDepth_ = static_cast<int>(depths.first());
    }
    // Rebuilds only when the offer changed. After a switch from one listed depth to another the
    // count is the same, but the box still contains the depth the tab now has, and the second test
    // catches that.
    if (copyDepthBox_->count() != depths.size() || copyDepthBox_->findData(tab_->maxBB()) >= 0) {
        copyDepthBox_->clear();
        for (qint64 depth : depths) {
            copyDepthBox_->addItem(QString::number(depth) + QStringLiteral(" BB"), static_cast<int>(depth));
        }
    }
    copyDepthBox_->setCurrentIndex(copyDepthBox_->findData(destinationDepth_));
    // Stays disabled while a copy runs, so a second one cannot be started from this button.
    copyDepthButton_->setEnabled(!copyRunning_);
    copyDepthBox_->setEnabled(!copyRunning_);

    const bool anySelected = !data.selectedCards().isEmpty();
    modeRow_->setVisible(anySelected);
    // Comparing the first entry with its current translation detects a change of language, which
    // leaves the count unchanged.
    if (modeBox_->count() != kModeCount || modeBox_->itemText(0) != trText(rangeActionModeName(0).toLatin1().constData())) {
        modeBox_->clear();
        for (int mode = 0; mode < kModeCount; ++mode) {
            modeBox_->addItem(trText(rangeActionModeName(mode).toLatin1().constData()));
        }
    }
    modeBox_->setCurrentIndex(data.dropDownCardActionValueIndex());
    const QList<RangeSlider> shownSliders = slidersOfMode(data.dropDownCardActionValueIndex());
    for (RangeSlider which : {RangeSlider::Raise, RangeSlider::Call, RangeSlider::Allin}) {
        const int at = static_cast<int>(which);
        sliderRows_[at]->setVisible(anySelected && shownSliders.contains(which));
        sliderLabels_[at]->setText(trText(sliderWord(which)) + u':');
        // The sliders take whole numbers, so a stored 33.4 is shown as 33. This rounds the display
        // only; the strategy keeps its value.
        const int shown = static_cast<int>(std::lround(sliderValue(data, which)));
        // Emits valueChanged, which moveSlider() ignores while refreshing_ is set. Without that
        // guard a stored 33 would be snapped to 35 and written back just by being displayed.
        sliders_[at]->setValue(shown);
        sliderValues_[at]->setText(QString::number(shown) + u'%');
    }
    // The rows keep the mode's order.
    if (auto* box = qobject_cast<QVBoxLayout*>(modeRow_->parentWidget()->layout())) {
        // The slider rows lie behind the mode row, so taking one out does not shift this start
        // position. With the mode row at 4 and the mode RaiseAllinCallFold, Allin goes to 5, Raise
        // to 6 and Call to 7, although they were created as Raise, Call, Allin.
        int position = box->indexOf(modeRow_) + 1;
        for (RangeSlider which : shownSliders) {
            box->removeWidget(sliderRows_[static_cast<int>(which)]);
            box->insertWidget(position++, sliderRows_[static_cast<int>(which)]);
        }
    }

    clearButton_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Clear Current Ranges")));
    defaultButton_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Use Default Ranges")));
    resetButton_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Reset Selection")));
    copyRangeButton_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Copy Range From")));
    rangeListProgress_->setVisible(rangeListLoading_);
    setRangeButton_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Set Range")));
    rangeTextField_->setPlaceholderText(trText(QT_TRANSLATE_NOOP("Quintor", "Range like A2+,KTo+,K5s+,55-AA,22,43s:0.2")));

    // Copying from a seat works on the current hero stage, so the row is hidden while the tab has
    // none.
    copySeatRow_->setVisible(tab_->preflopStage().has_value());
    if (tab_->preflopStage()) {
        copySeatButton_->setText(trFormat(QT_TRANSLATE_NOOP("Quintor", "Copy Current Hero Stage '{}' From"),
                                          {name(*tab_->preflopStage())}));
        // The hero's own seat is the target of the copy and is left out of the sources.
        QList<TablePosition> excluded{tab_->heroPos()};
        seatDropList_->refresh(excluded);
    }

    betSizeLabel_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Bet Size")));
    // What the user typed and has not saved yet stays.
    if (!betSizeField_->isModified()) {
        // Setting the text this way resets the field's modified flag, so a value placed here is
        // replaced by the next refresh() while typed input is kept.
        betSizeField_->setText(QString::number(tab_->heroStrategy()->getCurrentPreflopBetSize(), 'f', 1));
    }
    tagLabel_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Set tag: ")));
    QStringList tags = HeroPreflopStrategy::queryAllTags();
    // With no stored tags, two translated suggestions fill the menu.
    if (tags.isEmpty()) {
        tags = {trText(QT_TRANSLATE_NOOP("Quintor", "Tight")), trText(QT_TRANSLATE_NOOP("Quintor", "Loose"))};
    }
    // The menu is rebuilt only when the tags differ from those it was filled with, so an ordinary
    // redraw leaves it alone.
    if (tags != menuTags_) {
        menuTags_ = tags;
        QMenu* tagMenu = tagMenuButton_->menu();
        tagMenu->clear();
        // The blank entry lets the user empty the tag field from the menu, since a chosen entry's
        // text is copied into the field.
        tagMenu->addAction(QString());
        for (const QString& tag : tags) {
            tagMenu->addAction(tag);
        }
    }
    saveButton_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Save")));
    // The column is as wide as its widest control in the current language; the grid takes the rest.
    scroll_->setMinimumWidth(scroll_->widget()->sizeHint().width() + scroll_->verticalScrollBar()->sizeHint().width() + 4);
    // From here on a slider change counts as the user's again, so this has to stay behind the last
    // setValue().
    refreshing_ = false;
}

// In multiple selection mode the press only goes to the selection. Otherwise the hand's stored
// record is looked up for the hero's seat at the strategy's current stage, with a default record
// for a hand that has none. The strategy is read but not written, so no redraw() follows.
void RangeBuilderPanel::pressCell(const RangeCardPair& pair) {
    const std::shared_ptr<PreflopRangeActionNotify> state = maker();
    if (state->value().duringSelectMode()) {
        state->selectCard({pair}, true, true);
        return;
    }
    state->selectCard({pair}, false);
    const HeroPreflopStrategy& strategy = *tab_->heroStrategy();
    const RangeCardFrequency record =
        strategy.getCardFreq(pair, tab_->heroPos(), strategy.stage(), strategy.vallian())
            .value_or(RangeCardFrequency(pair, 0, 0, 100, 0));
    state->setAllinRaiseCallFold(record.allin, record.call, record.raise);
}

void RangeBuilderPanel::moveSlider(RangeSlider which, int value) {
    if (refreshing_) {
        return;
    }
    // A drag lands on the nearest step; the slider reports the stepped value again.
    const int stepped = (value + kSliderStep / 2) / kSliderStep * kSliderStep;
    // A drag to 37 gives (37 + 2) / 5 * 5 = 35 and one to 38 gives 40, by integer division.
    // setValue() then calls this method again with the stepped value, which passes the test and is
    // applied once; the early return keeps the raw value out of the strategy.
    if (stepped != value) {
        sliders_[static_cast<int>(which)]->setValue(stepped);
        return;
    }
    sliderValues_[static_cast<int>(which)]->setText(QString::number(value) + u'%');
    try {
        // The selection works out the new records for the moved slider, and these are then stored
        // in the strategy. An exception from either step skips the redraw and is shown as a
        // message.
        const QList<RangeCardFrequency> records = maker()->changeSlider(which, value);
        tab_->heroStrategy()->updatCardFreq(records);
        redraw();
    } catch (...) {
        message(errorText(std::current_exception()));
    }
}

void RangeBuilderPanel::resetSelection() {
    const std::shared_ptr<PreflopRangeActionNotify> state = maker();
    // The selection has to be changed before it is read on the next line, because the records
    // written to the strategy are the ones it holds then.
    state->setRaiseFold(0);
    tab_->heroStrategy()->updatCardFreq(state->value().selectedCards());
    redraw();
}

// The wait may outlast the panel, so the tab is held by a local shared pointer and the panel by a
// QPointer. The selection is cleared and the tab redrawn even when the panel is gone; only the
// error message needs it.
QCoro::Task<> RangeBuilderPanel::clearCurrentRanges() {
    const QPointer<RangeBuilderPanel> self(this);
    const std::shared_ptr<TabData> tab = tab_;
    try {
        QCoro::Task<bool> clearing = tab->heroStrategy()->clearCurrentRange();
        co_await clearing;
        PreflopRangeActionNotify::prelfopRangePercentage().read(tab->id)->clearSelectCards();
        QuintorPageState::_notifyPostChange(*tab);
    } catch (...) {
        if (self) {
            self->message(errorText(std::current_exception()));
        }
    }
}

QCoro::Task<> RangeBuilderPanel::useDefaultRanges() {
    const QPointer<RangeBuilderPanel> self(this);
    const std::shared_ptr<TabData> tab = tab_;
    const QString id = tab->id;
    try {
        // The callback captures just the id by value, so it stays valid whatever happens to the
        // panel. It drops the selection at the moment the strategy chooses to call it, and the
        // redraw waits until the loading is done.
        QCoro::Task<> loading = tab->heroStrategy()->useDefaultRangesForCurrent(
            [id] { PreflopRangeActionNotify::prelfopRangePercentage().read(id)->clearSelectCards(); });
        co_await loading;
        QuintorPageState::_notifyPostChange(*tab);
    } catch (...) {
        if (self) {
            self->message(errorText(std::current_exception()));
        }
    }
}

// Blank input is refused before the strategy is asked. Text that makes setRangeStr() throw ends in
// a message, without a redraw.
void RangeBuilderPanel::setRange() {
    const QString text = rangeTextField_->text().trimmed();
    if (text.isEmpty()) {
        message(trText(QT_TRANSLATE_NOOP("Quintor", "Please input range first")));
        return;
    }
    try {
        tab_->heroStrategy()->setRangeStr(text);
        redraw();
    } catch (...) {
        message(errorText(std::current_exception()));
    }
}

// The source seat is stored in the page and not in the panel; the seat drop list works on that
// same value.
void RangeBuilderPanel::copyFromSeat() {
    try {
        tab_->heroStrategy()->copyCurrentStageRangeFromPosition(page_.copyFromSeat);
        redraw();
        message(trText(QT_TRANSLATE_NOOP("Quintor", "Copy successfully")));
    } catch (...) {
        message(errorText(std::current_exception()));
    }
}

// Stores the whole entry, since copyRangeFrom() needs its path as well as its name. Of several
// entries with the same name the first wins. A name that is not in the list leaves the earlier
// choice in place, which copyRangeFrom() notices by comparing it with the field.
void RangeBuilderPanel::chooseRange(const QString& displayName) {
    for (const RangeListEntry& entry : rangeList_) {
        if (entry.displayName == displayName) {
            tab_->rangeToCopy = entry;
            return;
        }
    }
}

void RangeBuilderPanel::updateSuggestions(const QString& text) {
    QStringList names;
    for (const RangeListEntry& entry : rangeList_) {
        names.append(entry.displayName);
    }
    suggestions_->setStringList(findSimilaryRange(text, names));
    // Deleting the text updates the model but does not open the popup.
    if (!text.trimmed().isEmpty()) {
        completer_->complete();
    }
}

QCoro::Task<> RangeBuilderPanel::copyRangeFrom() {
    const std::optional<RangeListEntry> chosen = tab_->rangeToCopy;
    // The field can be edited after a choice was made. If A was chosen and the text now reads AB,
    // the stored entry no longer matches what the user sees, so nothing is copied until a listed
    // range is picked.
    if (!chosen || chosen->displayName != rangeListField_->text().trimmed()) {
        message(trText(QT_TRANSLATE_NOOP("Quintor", "Please select a range to copy")));
        co_return;
    }
    const QPointer<RangeBuilderPanel> self(this);
    const std::shared_ptr<TabData> tab = tab_;
    QCoro::Task<std::optional<QList<RangeCardFrequency>>> loading = HeroPreflopStrategy::loadRangesFromPath(chosen->path);
    const std::optional<QList<RangeCardFrequency>> records = co_await loading;
    if (!records) {
        if (self) {
            self->message(trFormat(QT_TRANSLATE_NOOP("Quintor", "failed to load ranges from path:{}"), {chosen->path}));
        }
        co_return;
    }
    // The selection holds frequency records of its own, which belong to the range being replaced.
    // It is dropped before the new ranges are set, so the old records are not applied to them.
    PreflopRangeActionNotify::prelfopRangePercentage().read(tab->id)->clearSelectCards();
    tab->heroStrategy()->setCurrentRanges(*records);
    QuintorPageState::_notifyPostChange(*tab);
}

// Tag and bet size are read before the wait, so later typing does not affect the save in progress.
// An exception leaves the fields as they are, and the user can try again.
QCoro::Task<> RangeBuilderPanel::save() {
    const QPointer<RangeBuilderPanel> self(this);
    const std::shared_ptr<TabData> tab = tab_;
    const QString tag = tagField_->text().trimmed();
    const QString betSize = betSizeField_->text().trimmed();
    try {
        bool isNumber = false;
        const double size = betSize.toDouble(&isNumber);
        // An empty field, or 0, leaves the strategy's bet size as it is, while 2.5 replaces it
        // before the strategy is saved.
        if (isNumber && size > 0) {
            tab->heroStrategy()->updateBetSize(size);
        }
        QCoro::Task<bool> saving =
            tab->heroStrategy()->saveCurrentPreflopStrategyToDocumentDir(tag.isEmpty() ? std::nullopt : std::optional<QString>(tag));
        const bool saved = co_await saving;
        if (!self) {
            co_return;
        }
        // After the wait the members are reached through self, which has just been checked.
        self->tagField_->clear();
        self->betSizeField_->clear();
        self->rangeListField_->clear();
        self->rangeTextField_->clear();
        self->message(saved ? trText(QT_TRANSLATE_NOOP("Quintor", "Save successfully"))
                            : trText(QT_TRANSLATE_NOOP("Quintor", "Failed to save")));
        // The save may have added a range, so the list offered for copying is read again.
        self->reloadRangeList();
        QuintorPageState::_notifyPostChange(*tab);
    } catch (...) {
        if (self) {
            self->message(errorText(std::current_exception()));
        }
    }
}

QCoro::Task<> RangeBuilderPanel::copyStackDepth() {
    // Taken as a local copy because the refresh() below may assign destinationDepth_ anew.
    const int destination = destinationDepth_;
    if (destination == 0 || destination == tab_->maxBB()) {
        message(trText(QT_TRANSLATE_NOOP("Quintor", "Please select one next destination maxbb first")));
        co_return;
    }
    const QPointer<RangeBuilderPanel> self(this);
    const std::shared_ptr<TabData> tab = tab_;
    copyRunning_ = true;
    // Shows the disabled button and box before the copy starts.
    refresh();
    std::optional<QString> failure;
    try {
        QCoro::Task<> copying = tab->heroStrategy()->copyCurrentMaxBBRangesToDestBB(destination);
        co_await copying;
    } catch (const std::exception& error) {
        // The text is only kept here; it is shown after the check that the panel still exists.
        failure = trText(QT_TRANSLATE_NOOP("Quintor", "Exception: ")) + QString::fromStdString(error.what());
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    if (!self) {
        co_return;
    }
    // Reset after success and failure alike, and before refresh(), which enables the button and
    // the box from this flag.
    self->copyRunning_ = false;
    self->refresh();
    self->message(failure.value_or(trText(QT_TRANSLATE_NOOP("Quintor", "Copy successfully"))));
    self->reloadRangeList();
    QuintorPageState::_notifyPostChange(*tab);
}

void RangeBuilderPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Files may have come or gone since the panel was last shown.
    reloadRangeList();
}

void RangeBuilderPanel::reloadRangeList() {
    // The task is not awaited: it runs up to its first wait and goes on by itself from the event
    // loop, so callers continue with the old list until the new one arrives.
    loadRangeList();
}

QCoro::Task<> RangeBuilderPanel::loadRangeList() {
    const QPointer<RangeBuilderPanel> self(this);
    // refresh() sets the progress circle's visibility from this flag, so a redraw during the
    // loading does not hide it. The flag and the widget have to change together.
    rangeListLoading_ = true;
    rangeListProgress_->show();
    QCoro::Task<QList<RangeListEntry>> listing = HeroPreflopStrategy::queryCurrentRangeList(true, true);
    QList<RangeListEntry> entries = co_await listing;
    if (!self) {
        co_return;
    }
    // The list is replaced before the menu is filled. chooseRange() looks names up in rangeList_,
    // so both must come from the same result.
    self->rangeList_ = std::move(entries);
    self->rangeListLoading_ = false;
    self->rangeListProgress_->hide();
    QMenu* menu = self->rangeMenuButton_->menu();
    menu->clear();
    // Choosing the blank entry empties the field, after which copyRangeFrom() asks for a range
    // instead of copying the earlier choice.
    menu->addAction(QString());
    for (const RangeListEntry& entry : self->rangeList_) {
        menu->addAction(entry.displayName);
    }
}
