/*
 * Builds the settings page and keeps its widgets, the values in fields_ and the Setting store in
 * step. The constructor creates the fields and sections, then starts load, which reads the stored
 * values and fills the widgets. Typed text passes through the field's rule to its store function,
 * while the check boxes write to Setting directly; both then emit changed. The coroutines hold a
 * copy of alive_ and test it after waiting, before they touch the page again. The order of fields_
 * is fixed, because load and the section builders address it by index.
 */
#include "SettingUI.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoro/QCoroFuture>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QThread>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "CoalescedRefresh.h"
#include "home_page.h"
#include "model/PresolvedFlop.h"
#include "model/Setting.h"
#include "uis/ScreenBuilders.h"
#include "utils/io.h"
#include "utils/log.h"
#include "utils/tr.h"

namespace {

constexpr int kFieldWidth = 80;
constexpr int kUnitGap = 5;
constexpr int kResetGap = 10;

// The titles stay untranslated: they serve as lookup keys for field() and are translated by
// retranslate() when shown.
const char* const kCacheLimitTitle = QT_TRANSLATE_NOOP("Quintor", "Set maximum cached files of flop solved");
const char* const kThreadCountTitle = QT_TRANSLATE_NOOP("Quintor", "Set maximum thread number used by solver");
const char* const kStartPotTitle = QT_TRANSLATE_NOOP("Quintor", "Start Pot Size");
const char* const kEffectiveStackTitle = QT_TRANSLATE_NOOP("Quintor", "Effective Stack Size");
const char* const kRakeRateTitle = QT_TRANSLATE_NOOP("Quintor", "Rake Rate");
const char* const kRakeCapTitle = QT_TRANSLATE_NOOP("Quintor", "Rake Cap");
const char* const kTargetTitle = QT_TRANSLATE_NOOP("Quintor", "Target exploitability");

// The twelve sizes in the order they are listed, with their titles.
const std::array<std::pair<const char*, const char*>, 12> kSizeFields = {{
    {kIpFlopBetSizeKey, QT_TRANSLATE_NOOP("Quintor", "IP Flop Bet Size")},
    {kOOPFlopBetSizeKey, QT_TRANSLATE_NOOP("Quintor", "OOP Flop Bet Size")},
    {kIpFlopRaiseSizeKey, QT_TRANSLATE_NOOP("Quintor", "IP Flop Raise Size")},
    {kOOPFlopRaiseSizeKey, QT_TRANSLATE_NOOP("Quintor", "OOP Flop Raise Size")},
    {kIpTurnBetSizeKey, QT_TRANSLATE_NOOP("Quintor", "IP Turn Bet Size")},
    {kOOPTurnBetSizeKey, QT_TRANSLATE_NOOP("Quintor", "OOP Turn Bet Size")},
    {kIpTurnRaiseSizeKey, QT_TRANSLATE_NOOP("Quintor", "IP Turn Raise Size")},
    {kOOPTurnRaiseSizeKey, QT_TRANSLATE_NOOP("Quintor", "OOP Turn Raise Size")},
    {kIpRiverBetSizeKey, QT_TRANSLATE_NOOP("Quintor", "IP River Bet Size")},
    {kOOPRiverBetSizeKey, QT_TRANSLATE_NOOP("Quintor", "OOP River Bet Size")},
    {kIpRiverRaiseSizeKey, QT_TRANSLATE_NOOP("Quintor", "IP River Raise Size")},
    {kOOPRiverRaiseSizeKey, QT_TRANSLATE_NOOP("Quintor", "OOP River Raise Size")},
}};

// At least 1, whatever Qt reports. It is a double because the field rules hold their defaults as
// double.
double logicalProcessors() {
    return std::max(1, QThread::idealThreadCount());
}


// The colour is given as a palette role, not a fixed value, so the header follows a change of
// theme.
QLabel* sectionHeader(QWidget* parent) {
    auto* header = new QLabel(parent);
    QFont font = header->font();
    font.setPixelSize(15);
    font.setBold(true);
    header->setFont(font);
    header->setForegroundRole(QPalette::Highlight);
    return header;
}

// Takes over title and trailing by making them children of the tile. The title gets the spare
// width, which pushes the trailing widget to the right edge. trailing may be null, parent too if
// the caller then adds the tile to a layout.
QWidget* tileRow(QWidget* parent, QLabel* title, QWidget* trailing) {
    auto* tile = new QWidget(parent);
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(16, 6, 16, 6);
    title->setParent(tile);
    title->setWordWrap(true);
    row->addWidget(title, 1);
    if (trailing != nullptr) {
        trailing->setParent(tile);
        row->addWidget(trailing);
    }
    return tile;
}

}  // namespace

// The order of the steps matters: fields_ first, then the edits and labels, then the sections that
// place them, then the texts, and load last. QCoro runs a task at once up to its first suspension,
// so load may touch the widgets before the constructor returns.
SettingUI::SettingUI(QWidget* parent) : QWidget(parent) {
    Setting& setting = Setting::instance();
    const auto count = [](double fallback) { return SettingFieldRule{SettingFieldKind::count, fallback}; };
    const auto percentage = [](double fallback, int decimals = 0) {
        return SettingFieldRule{SettingFieldKind::percentage, fallback, decimals};
    };

    // The two count fields (only the thread count is reset), then the value fields in reset order.
    fields_.append({kCacheLimitTitle, count(4),
                    [&setting](double value) -> QCoro::Task<> {
                        qInfo().noquote() << "set maxCacheNumber to " << static_cast<int>(value);
                        co_await setting.setMaxCacheCountOfSolvedFlop(static_cast<int>(value));
                    },
                    4, nullptr, nullptr, false});
    fields_.append({kThreadCountTitle, count(logicalProcessors()),
                    [&setting](double value) -> QCoro::Task<> {
                        qInfo().noquote() << "set max thread num:" << static_cast<int>(value);
                        co_await setting.setMaxSolveThreadNumber(static_cast<int>(value));
                    },
                    logicalProcessors()});
    // The twelve sizes take the indices 2 to 13, in the order of kSizeFields; load fills them by
    // the same order.
    for (const auto& [key, title] : kSizeFields) {
        const double fallback = defaultBetSizeFor(QString::fromLatin1(key));
        fields_.append({title, percentage(fallback),
                        [&setting, key = QString::fromLatin1(key)](double value) -> QCoro::Task<> {
                            co_await setting.setBetSize(key, value);
                        },
                        fallback});
    }
    // The five remaining fields follow at 14 to 18: start pot, stack, rake rate, rake cap, target.
    // A new field among them must also be entered in load.
    fields_.append({kStartPotTitle, SettingFieldRule{SettingFieldKind::wholeNumber, 20},
                    [&setting](double value) { return setting.setStartPotSize(static_cast<int>(value)); }, 20});
    fields_.append({kEffectiveStackTitle, SettingFieldRule{SettingFieldKind::wholeNumber, 100},
                    [&setting](double value) { return setting.setEffectStackSize(static_cast<int>(value)); },
                    100});
    fields_.append({kRakeRateTitle, percentage(0.05),
                    [&setting](double value) { return setting.setRakeRate(value); }, 0.05});
    fields_.append({kRakeCapTitle, SettingFieldRule{SettingFieldKind::decimal, 20.0},
                    [&setting](double value) { return setting.setRakeCap(value); }, 20.0});
    // One decimal is needed here: 0.003 shows as 0.3, while without decimals it would show as 0,
    // which parse does not take.
    fields_.append({kTargetTitle, percentage(0.003, 1),
                    [&setting](double value) { return setting.setTargetExploitability(value); }, 0.003});

    for (qsizetype index = 0; index < fields_.size(); ++index) {
        ValueField& field = fields_[index];
        field.edit = new QLineEdit(this);
        field.edit->setFixedWidth(kFieldWidth);
        field.edit->setAlignment(Qt::AlignCenter);
        // The hints only choose the layout of an on-screen keyboard. They do not restrict typing,
        // so parse still has to deal with any text.
        field.edit->setInputMethodHints(field.rule.kind == SettingFieldKind::decimal ? Qt::ImhFormattedNumbersOnly
                                                                                     : Qt::ImhDigitsOnly);
        if (field.rule.kind == SettingFieldKind::decimal) {
            // mid(1) drops the leading caret of the pattern; the validator matches against the
            // whole input by itself.
            field.edit->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QString::fromLatin1(kDecimalFieldPattern).mid(1)), field.edit));
        }
        field.title = new QLabel(this);
        // The handler captures the index and looks the field up on each call, so it holds no
        // reference into the list's storage. This relies on fields_ keeping its order.
        connect(field.edit, &QLineEdit::textChanged, this,
                [this, index](const QString& text) { onTextChanged(fields_[index], text); });
    }

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(24, 12, 24, 24);
    list->setSpacing(2);
    list->addWidget(buildCommonSection());
    list->addSpacing(16);
    list->addWidget(buildSolverSection());
    list->addStretch(1);
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    // The filter sits on the application object, because that is where Qt reports a change of the
    // application palette.
    qApp->installEventFilter(this);
    cacheRefresh_ = new CoalescedRefresh([this] { followCacheChange(); }, this);
    // Needs cacheRefresh_ to exist, as its requester is what the watch calls.
    buildWatch_ = commonChangeNotifier().watch(cacheRefresh_->requester());

    // Gives the labels their first texts, so it has to follow the creation of the widgets it
    // names.
    retranslate();
    load();
}

// Running coroutines hold their own share of the flag, so it outlives the page. One that resumes
// later reads false and returns without touching members.
SettingUI::~SettingUI() {
    *alive_ = false;
}

QWidget* SettingUI::buildCommonSection() {
    auto* section = new QWidget(this);
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    commonHeader_ = sectionHeader(section);
    layout->addWidget(commonHeader_);

    lightThemeTitle_ = new QLabel(section);
    lightTheme_ = new QCheckBox(section);
    connect(lightTheme_, &QCheckBox::toggled, this, [this](bool light) {
        // Set while the code itself changes the box, so that showing a stored value does not store
        // it again or switch the theme.
        if (filling_) {
            return;
        }
        Setting::instance().enableLight(light);
        // The page may stand outside a MyApp, or the app may have no home page yet; the setting is
        // stored in either case.
        if (MyApp* root = MyApp::of(this)) {
            root->changeTheme();
            if (root->homePage() != nullptr) {
                root->homePage()->reloadThemeFlag();
            }
        }
        emit changed();
    });
    layout->addWidget(tileRow(section, lightThemeTitle_, lightTheme_));
    layout->addWidget(editTile(fields_[0]));

    cacheSize_ = new QLabel(section);
    cacheSize_->setWordWrap(true);
    // Created without text; retranslate() supplies it.
    clearCache_ = createActionChip(section, QString(), false, [this](const QString&) { clearCache(); });
    layout->addWidget(tileRow(section, cacheSize_, clearCache_));
    return section;
}

QWidget* SettingUI::buildSolverSection() {
    auto* section = new QWidget(this);
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* header = new QHBoxLayout();
    solverHeader_ = sectionHeader(section);
    header->addWidget(solverHeader_);
    header->addSpacing(kResetGap);
    reset_ = createActionChip(section, trText(QT_TRANSLATE_NOOP("Quintor", "Reset to Default")), false,
                              [this](const QString&) { resetToDefault(); });
    header->addWidget(reset_);
    header->addStretch(1);
    layout->addLayout(header);

    layout->addWidget(editTile(fields_[1]));
    callingRangeTitle_ = new QLabel(section);
    callingRange_ = new QCheckBox(section);
    connect(callingRange_, &QCheckBox::toggled, this, [this](bool remove) {
        if (filling_) {
            return;
        }
        Setting::instance().setRemoveFullRaiseCardOnCallingPosition(remove);
        emit changed();
    });
    layout->addWidget(tileRow(section, callingRangeTitle_, callingRange_));
    lineChipsTitle_ = new QLabel(section);
    lineChips_ = new QCheckBox(section);
    // Checked before the connection is made, so this provisional state runs no handler and stores
    // nothing. load puts the stored value in its place.
    lineChips_->setChecked(true);
    connect(lineChips_, &QCheckBox::toggled, this, [this](bool fromLine) {
        // Runs ahead of the filling_ test, since the start pot field must follow the box even when
        // the code sets it.
        enableStartPot();
        if (filling_) {
            return;
        }
        Setting::instance().setPotFromActionLine(fromLine);
        emit changed();
    });
    layout->addWidget(tileRow(section, lineChipsTitle_, lineChips_));
    // Count fields are placed by hand: the cache limit in the common section, the thread count
    // above. titleKey is compared as a pointer, which works because the field was built from that
    // same constant.
    for (ValueField& field : fields_) {
        // The effective stack has a field and a reset but no place on the page.
        if (field.rule.kind == SettingFieldKind::count || field.titleKey == kEffectiveStackTitle) {
            continue;
        }
        layout->addWidget(editTile(field));
    }
    return section;
}

// While pot and stack come from the action line, the start pot cannot be edited.
void SettingUI::enableStartPot() {
    if (QLineEdit* startPot = field(QString::fromLatin1(kStartPotTitle))) {
        startPot->setEnabled(!lineChips_->isChecked());
    }
}

// Must run after the constructor has created the field's edit and title, which move into the tile
// here.
QWidget* SettingUI::editTile(ValueField& field) {
    auto* trailing = new QWidget();
    auto* row = new QHBoxLayout(trailing);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kUnitGap);
    row->addWidget(field.edit);
    auto* unit = new QLabel(field.rule.unit(), trailing);
    // Reserving the width of "BB" for each unit, even "%" or none, keeps the edits in one column.
    unit->setMinimumWidth(QFontMetrics(unit->font()).horizontalAdvance(QStringLiteral("BB")));
    row->addWidget(unit);
    // The null parent is temporary: the layout that receives the tile adopts it.
    return tileRow(nullptr, field.title, trailing);
}

// Runs at construction and again on a language change. The cache line is rebuilt from the last
// measured size, without a new measurement.
void SettingUI::retranslate() {
    commonHeader_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Common")));
    solverHeader_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Solver")));
    lightThemeTitle_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Enable Light Theme")));
    callingRangeTitle_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Remove full raise card on calling position range")));
    lineChipsTitle_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Pot and stack from the action line")));
    clearCache_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Clear All")));
    reset_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Reset to Default")));
    for (ValueField& field : fields_) {
        field.title->setText(trText(field.titleKey));
    }
    cacheSize_->setText(cacheSizeText());
}

void SettingUI::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

// The event is only observed: the base implementation decides the result, so the application still
// handles it.
bool SettingUI::eventFilter(QObject* watched, QEvent* event) {
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) {
        showThemeInForce();
    }
    return QWidget::eventFilter(watched, event);
}

// Brings the box in line when the theme was changed elsewhere. Before load has finished, the box
// does not show the stored value yet, so nothing is done. filling_ stops the toggled handler,
// which would otherwise store the value and change the theme once more.
void SettingUI::showThemeInForce() {
    if (!loaded_ || lightTheme_->isChecked() == Setting::instance().lightTheme()) {
        return;
    }
    filling_ = true;
    lightTheme_->setChecked(Setting::instance().lightTheme());
    filling_ = false;
}

// Compares the text of the untranslated key, so the result does not depend on the language.
// Returns null for an unknown title, which callers must check.
QLineEdit* SettingUI::field(const QString& titleKey) const {
    for (const ValueField& field : fields_) {
        if (QLatin1String(field.titleKey) == titleKey) {
            return field.edit;
        }
    }
    return nullptr;
}

// With no size known, as before the first measurement, only the plain label is returned. The
// second line names the folder when it is not the default one.
QString SettingUI::cacheSizeText() const {
    if (!cacheBytes_) {
        return trText(QT_TRANSLATE_NOOP("Quintor", "Cache Size"));
    }
    QString text = trFormat(QT_TRANSLATE_NOOP("Quintor", "Cache Size: {}"), {formatFileSize(*cacheBytes_)});
    if (!PresolvedFlop::isDefaultRootDir(cacheRoot_)) {
        text += QStringLiteral("\n") + trFormat(QT_TRANSLATE_NOOP("Quintor", "Presolved flops in {}"), {cacheRoot_});
    }
    return text;
}

// Reads everything into locals first and tests alive once after the last read. That one test is
// enough because no member is used between the waits; a new co_await further down would need its
// own test before members are used.
QCoro::Task<> SettingUI::load() {
    const std::shared_ptr<bool> alive = alive_;
    Setting& setting = Setting::instance();
    const bool light = co_await setting.isLightTheme();
    const int cacheLimit = co_await setting.getMaxCacheCountOfSolvedFlop();
    const int threads = co_await setting.getMaxSolveThreadNumber();
    const bool removeFullRaises = co_await setting.isRemoveFullRaiseCardOnCallingPosition();
    const bool potFromLine = co_await setting.isPotFromActionLine();
    std::vector<double> sizes;
    for (const auto& [key, title] : kSizeFields) {
        const std::optional<double> stored = co_await setting.getBetSize(QString::fromLatin1(key));
        // A size that was never stored falls back to the default for its key, and sizes keeps one
        // entry per key, as the index arithmetic below requires.
        sizes.push_back(stored.value_or(defaultBetSizeFor(QString::fromLatin1(key))));
    }
    const int startPot = co_await setting.getStartPotSize();
    const int stack = co_await setting.getEffectStackSize();
    const double rakeRate = co_await setting.getRakeRate();
    const double rakeCap = co_await setting.getRakeCap();
    const double target = co_await setting.getTargetExploitability();
    if (!*alive) {
        co_return;
    }
    fields_[0].value = cacheLimit;
    fields_[1].value = threads;
    for (std::size_t index = 0; index < sizes.size(); ++index) {
        // The offset of 2 skips the cache limit and the thread count.
        fields_[static_cast<qsizetype>(index) + 2].value = sizes[index];
    }
    // With twelve sizes this is 14, the start pot's index.
    const qsizetype afterSizes = 2 + static_cast<qsizetype>(sizes.size());
    fields_[afterSizes].value = startPot;
    fields_[afterSizes + 1].value = stack;
    fields_[afterSizes + 2].value = rakeRate;
    fields_[afterSizes + 3].value = rakeCap;
    fields_[afterSizes + 4].value = target;

    // filling_ must cover the three boxes together, otherwise showing them would write their
    // values back and emit changed.
    filling_ = true;
    lightTheme_->setChecked(light);
    callingRange_->setChecked(removeFullRaises);
    lineChips_->setChecked(potFromLine);
    filling_ = false;
    // Called explicitly because toggled fires only on a change: when the stored value is true, the
    // box is already checked and its handler does not run.
    enableStartPot();
    fillFields();
    // Set only once the widgets hold the stored values; until then theme and cache notifications
    // are ignored. The measurement below covers cache changes from before.
    loaded_ = true;
    co_await refreshCacheSize();
}

void SettingUI::fillFields() {
    // Filling runs each field's listener, which writes the shown value back: a stored value finer than the
    // field shows is stored again as shown.
    for (ValueField& field : fields_) {
        // A stored 0.333 shows as 33, and its listener then stores 0.33. Count fields show their
        // value exactly, so parse finds no change and stores nothing. Setting a text the edit
        // already has raises no signal.
        field.edit->setText(field.rule.display(field.value));
    }
    emit changed();
}

// Runs on each keystroke: typing 12 into an empty start pot stores 1 and then 12. The text itself
// is not rewritten, so an emptied value field stays empty on screen while its default is stored.
// The value is kept in the field as well, because parse compares count fields with it.
void SettingUI::onTextChanged(ValueField& field, const QString& text) {
    const std::optional<double> taken = field.rule.parse(text, field.value);
    if (!taken) {
        return;
    }
    field.value = *taken;
    field.store(*taken);
    emit changed();
}

// Changes that arrive while this loop measures only set measureAgain_. The loop then makes one
// more pass, however many there were, so measurements started here do not overlap.
QCoro::Task<> SettingUI::followCacheChange() {
    if (!loaded_ || measuring_) {
        measureAgain_ = measuring_;
        co_return;
    }
    const std::shared_ptr<bool> alive = alive_;
    do {
        // Cleared before the measurement, so that a change during it is still noticed afterwards.
        measureAgain_ = false;
        // Passing false leaves the old size on screen until the new one is known. In the loop
        // condition alive comes first, because measureAgain_ belongs to the page.
        co_await refreshCacheSize(false);
    } while (*alive && measureAgain_);
}

QCoro::Task<> SettingUI::refreshCacheSize(bool showMeasuring) {
    const std::shared_ptr<bool> alive = alive_;
    measuring_ = true;
    if (showMeasuring) {
        // Without a size, cacheSizeText() returns the plain label, which shows that a measurement
        // is under way.
        cacheBytes_.reset();
        cacheSize_->setText(cacheSizeText());
    }
    // The cache is the configured root: the program's own folder, measured whole, or a folder the user
    // chose, of which only the program's situation trees count.
    const QString root = co_await PresolvedFlop::getFlopCacheRootDir();
    const qint64 bytes = PresolvedFlop::isDefaultRootDir(root) ? co_await getFolderSizeByBytes(root)
                                                               : co_await PresolvedFlop::situationTreesSize(root);
    if (!*alive) {
        co_return;
    }
    measuring_ = false;
    // Root and size are assigned together after both waits, so the text does not pair one folder
    // with the size of another.
    cacheRoot_ = root;
    cacheBytes_ = bytes;
    cacheSize_->setText(cacheSizeText());
    cacheSize_->setToolTip(root);
}

QCoro::Task<> SettingUI::clearCache() {
    const std::shared_ptr<bool> alive = alive_;
    const QString root = co_await PresolvedFlop::getFlopCacheRootDir();
    // The default folder belongs to the program, so it is deleted as a whole and created again
    // empty.
    if (PresolvedFlop::isDefaultRootDir(root)) {
        if (QFileInfo::exists(root)) {
            co_await deleteFolder(root);
        }
        QDir().mkpath(root);
    } else {
        // Never the chosen folder itself, nor anything in it the program did not write.
        co_await PresolvedFlop::deleteSituationTrees(root);
    }
    // Uses no member of the page, so it runs before the alive test and takes place even if the
    // page was closed during the deletion.
    PresolvedFlop::clearCachePresovledFlops();
    if (!*alive) {
        co_return;
    }
    co_await refreshCacheSize();
}

// Resets the fields marked resettable; the cache limit and the check boxes keep their state. A
// second press while a reset is running returns at once.
QCoro::Task<> SettingUI::resetToDefault() {
    if (resetting_) {
        co_return;
    }
    resetting_ = true;
    const std::shared_ptr<bool> alive = alive_;
    std::function<QCoro::Task<>()> reset = [this]() -> QCoro::Task<> {
        // Pairs of store function and value are copied out here, so the pool thread works on its
        // own list and does not read fields_.
        std::vector<std::pair<std::function<QCoro::Task<>(double)>, double>> writes;
        for (ValueField& field : fields_) {
            if (field.resettable) {
                field.value = field.rule.defaultValue;
                writes.emplace_back(field.store, field.value);
            }
        }
        // The store's writes go to the preferences file; they run together on the thread pool, and the
        // page stays responsive (and ignores further presses) until all are done.
        QFuture<void> writing = QtConcurrent::run([writes = std::move(writes)] {
            for (const auto& [store, value] : writes) {
                QCoro::Task<> written = store(value);
            }
        });
        // Nothing in this lambda touches the page after the wait, so it needs no alive test of its
        // own.
        co_await writing;
    };
    QCoro::Task<GuardResult<void>> guarded =
        runOnAutoLogExceptionAsync<void>(std::move(reset), {.name = QStringLiteral("resetToDefault")});
    co_await guarded;
    if (!*alive) {
        co_return;
    }
    resetting_ = false;
    // Only now do the edits show the defaults. The stores were called directly above because an
    // edit whose text already matches its default would raise no signal.
    fillFields();
    emit resetDone();
}
