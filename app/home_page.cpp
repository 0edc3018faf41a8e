/*
 * Builds the main window's content: a title bar, one page at a time below it, and a menu that
 * slides in on top. The fixed page list drives both the menu entries and page creation, with its
 * index as the key between them. A tap on an entry leads to _onItemTapped(), which puts away or
 * deletes the old page and makes or brings back the new one. Theme and language are read by
 * coroutines that the constructor starts; after waiting, they check that the home page still
 * exists before touching it.
 */
#include "home_page.h"
#include "quintor_page.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScroller>
#include <QToolButton>
#include <QVBoxLayout>

#include "KeepAlivePage.h"
#include "SettingUI.h"
#include "presolve_flop.h"
#include "report_page.h"
#include "Theme.h"
#include "model/Setting.h"
#include "utils/tr.h"

namespace {

constexpr int kTitleBarHeight = 56;
constexpr int kTitlePixelSize = 22;
constexpr int kLanguageGapWidth = 10;
constexpr int kDrawerSlideMilliseconds = 250;
const char* const kRootProperty = "quintorRoot";

MyApp*& rootInstance() {
    static MyApp* root = nullptr;
    return root;
}

// Lets lists and tables be dragged with the mouse as well as scrolled.
class DragScrolling : public QObject {
  public:
    using QObject::QObject;

  protected:
    // Polish reaches a widget before it is first shown, which is when the drag gesture is attached
    // to its viewport. The event is passed on, not swallowed, so styling proceeds as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish) {
            if (auto* area = qobject_cast<QAbstractScrollArea*>(watched);
                area != nullptr && area->inherits("QAbstractItemView")) {
                QScroller::grabGesture(area->viewport(), QScroller::LeftMouseButtonGesture);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

QIcon themeIcon(bool lightIcon) {
    return QIcon(lightIcon ? QStringLiteral(":/assets/icons/light_mode.svg")
                           : QStringLiteral(":/assets/icons/dark_mode.svg"));
}

}  // namespace

// A page's position here is its identity: drawer entries, kept pages and selectedIndex_ use it,
// and openPresolvedFlop() relies on index 0 being the QuintorPage. Titles are only marked for
// translation here and go through trText() when shown.
const QList<PageEntry>& pageList() {
    static const QList<PageEntry> pages = {
        {QT_TRANSLATE_NOOP("Quintor", "Quintor"),
         [](QWidget* parent) -> QWidget* { return new QuintorPage(parent); }},
        {QT_TRANSLATE_NOOP("Quintor", "Pre-solved flops"),
         [](QWidget* parent) -> QWidget* { return new PresolvedFlopPage(parent); }},
        {QT_TRANSLATE_NOOP("Quintor", "Setting"), [](QWidget* parent) -> QWidget* { return new SettingUI(parent); }},
        {QT_TRANSLATE_NOOP("Quintor", "Reports"),
         [](QWidget* parent) -> QWidget* { return new ReportPage(parent); }},
    };
    return pages;
}

// Both ways of finding this object, the static and the window property, are set before MyHomePage
// is built, because that constructor starts _isLightMode(), which calls MyApp::of(). The theme is
// applied first as well, so the page is created under it.
MyApp::MyApp(QMainWindow* window) : QObject(window), window_(window) {
    rootInstance() = this;
    window->setProperty(kRootProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    window->setWindowTitle(QStringLiteral("Quintor"));
    qApp->installEventFilter(new DragScrolling(this));
    changeTheme();
    homePage_ = new MyHomePage(window);
    window->setCentralWidget(homePage_);
}

MyApp::~MyApp() {
    if (rootInstance() == this) {
        rootInstance() = nullptr;
    }
}

// Climbs from the widget through its parents until one carries the property, so a widget finds the
// MyApp of its own window. With a null context or no match the result is rootInstance(), which may
// be null.
MyApp* MyApp::of(const QWidget* context) {
    for (const QWidget* widget = context; widget != nullptr; widget = widget->parentWidget()) {
        if (auto* root = qobject_cast<MyApp*>(widget->property(kRootProperty).value<QObject*>())) {
            return root;
        }
    }
    return rootInstance();
}

void MyApp::changeTheme() {
    applyTheme(Setting::instance().lightTheme(), window_);
}

// One entry of the drawer: its title, marked when its page is on screen.
class DrawerEntry : public QWidget {
  public:
    DrawerEntry(int index, MyHomePage* home, QWidget* parent) : QWidget(parent), index_(index), home_(home) {
        setFixedHeight(48);
        setCursor(Qt::PointingHandCursor);
    }

    bool isSelected() const { return home_->selectedIndex() == index_; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isSelected()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(palette().color(QPalette::AlternateBase));
            painter.drawRoundedRect(QRectF(rect()).adjusted(8, 2, -8, -2), 24, 24);
        }
        QFont font = this->font();
        font.setPixelSize(15);
        font.setBold(isSelected());
        painter.setFont(font);
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(rect().adjusted(28, 0, -16, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         trText(pageList()[index_].titleKey));
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Dragging off the entry before release cancels the tap. A tap on the selected entry does
        // nothing, so the drawer stays open.
        if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()) || isSelected()) {
            return;
        }
        home_->_onItemTapped(index_);
        home_->closeDrawer();
    }

  private:
    int index_;
    MyHomePage* home_;
};

NavigationDrawer::NavigationDrawer(MyHomePage* home) : QWidget(home), home_(home) {
    panel_ = new QWidget(this);
    panel_->setAutoFillBackground(true);
    panel_->setBackgroundRole(QPalette::Base);
    auto* layout = new QVBoxLayout(panel_);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(0);
    header_ = new QLabel(panel_);
    QFont headerFont = header_->font();
    headerFont.setPixelSize(20);
    header_->setFont(headerFont);
    auto* headerBox = new QVBoxLayout();
    headerBox->setContentsMargins(28, 28, 16, 20);
    headerBox->addWidget(header_);
    layout->addLayout(headerBox);
    for (int index = 0; index < pageList().size(); ++index) {
        auto* entry = new DrawerEntry(index, home, panel_);
        entries_.append(entry);
        layout->addWidget(entry);
    }
    layout->addStretch(1);
    retranslate();
    hide();
}

QWidget* NavigationDrawer::entry(int index) const {
    return index >= 0 && index < entries_.size() ? entries_[index] : nullptr;
}

// A repaint is enough, because entries read title and selection while painting. That also serves
// language changes.
void NavigationDrawer::refresh() {
    for (DrawerEntry* entry : std::as_const(entries_)) {
        entry->update();
    }
}

void NavigationDrawer::retranslate() {
    header_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Main Menu")));
    refresh();
}

void NavigationDrawer::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

// The drawer covers the whole home page so that presses beside the panel land on it. Its geometry
// is set before height() is read for the panel, and raise() lifts it over its siblings.
void NavigationDrawer::open() {
    open_ = true;
    setGeometry(home_->rect());
    panel_->setGeometry(-kPanelWidth, 0, kPanelWidth, height());
    refresh();
    show();
    raise();
    auto* slide = new QPropertyAnimation(panel_, "pos", this);
    slide->setDuration(kDrawerSlideMilliseconds);
    slide->setStartValue(QPoint(-kPanelWidth, 0));
    slide->setEndValue(QPoint(0, 0));
    slide->setEasingCurve(QEasingCurve::OutCubic);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void NavigationDrawer::close() {
    if (!open_) {
        return;
    }
    open_ = false;
    auto* slide = new QPropertyAnimation(panel_, "pos", this);
    slide->setDuration(kDrawerSlideMilliseconds);
    // Starts from where the panel is, so closing during the opening slide does not make it jump.
    slide->setStartValue(panel_->pos());
    slide->setEndValue(QPoint(-kPanelWidth, 0));
    slide->setEasingCurve(QEasingCurve::InCubic);
    // Hiding waits until the panel is out of view. open_ is checked again because open() may have
    // run during the slide.
    connect(slide, &QPropertyAnimation::finished, this, [this] {
        if (!open_) {
            hide();
        }
    });
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void NavigationDrawer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 0x52));
}

void NavigationDrawer::mousePressEvent(QMouseEvent* event) {
    // Entries do not handle presses, so a press on the panel also travels up to here; only one
    // beside the panel closes the drawer.
    if (!panel_->geometry().contains(event->position().toPoint())) {
        close();
    }
}

MyHomePage::MyHomePage(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* titleBar = new QWidget(this);
    titleBar->setObjectName(QStringLiteral("titleBar"));
    titleBar->setFixedHeight(kTitleBarHeight);
    titleBar->setAutoFillBackground(true);
    titleBar->setBackgroundRole(QPalette::Window);
    auto* bar = new QHBoxLayout(titleBar);
    bar->setContentsMargins(8, 0, 12, 0);
    bar->setSpacing(8);
    drawerButton_ = new QToolButton(titleBar);
    drawerButton_->setText(QStringLiteral("☰"));
    drawerButton_->setAutoRaise(true);
    drawerButton_->setFocusPolicy(Qt::NoFocus);
    drawerButton_->setFixedSize(40, 40);
    QFont drawerFont = drawerButton_->font();
    drawerFont.setPixelSize(22);
    drawerButton_->setFont(drawerFont);
    connect(drawerButton_, &QToolButton::clicked, this, &MyHomePage::openDrawer);
    titleLabel_ = new QLabel(titleBar);
    QFont titleFont = titleLabel_->font();
    titleFont.setPixelSize(kTitlePixelSize);
    titleLabel_->setFont(titleFont);
    themeToggle_ = new QToolButton(titleBar);
    themeToggle_->setAutoRaise(true);
    themeToggle_->setFocusPolicy(Qt::NoFocus);
    themeToggle_->setIconSize(QSize(24, 24));
    themeToggle_->setFixedSize(40, 40);
    connect(themeToggle_, &QToolButton::clicked, this, [this] { toggleTheme(); });
    languageGap_ = new QWidget(titleBar);
    languageGap_->setFixedWidth(kLanguageGapWidth);
    languageLabel_ = new QLabel(titleBar);
    languageLabel_->hide();
    languageButton_ = new QToolButton(titleBar);
    languageButton_->setArrowType(Qt::DownArrow);
    languageButton_->setAutoRaise(true);
    languageButton_->setPopupMode(QToolButton::InstantPopup);
    languageButton_->setFocusPolicy(Qt::NoFocus);
    languageButton_->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    languageButton_->hide();
    languageMenu_ = new QMenu(languageButton_);
    // First the text shown, then the value handed to _setLang(). The system entry has to stay
    // first, since retranslate() writes its translated caption into the first action.
    const QList<std::pair<QString, QString>> choices = {
        {QString(), QString::fromLatin1(kAutoLanguageChoice)},
        {QStringLiteral("English"), QStringLiteral("English")},
        {QStringLiteral("中文简体"), QStringLiteral("中文简体")},
        {QStringLiteral("中文繁體"), QStringLiteral("中文繁體")},
    };
    for (const auto& [shown, choice] : choices) {
        QAction* action = languageMenu_->addAction(shown);
        action->setData(choice);
        connect(action, &QAction::triggered, this, [this, choice] { _setLang(choice); });
    }
    languageButton_->setMenu(languageMenu_);
    bar->addWidget(drawerButton_);
    bar->addWidget(titleLabel_);
    bar->addStretch(1);
    bar->addWidget(themeToggle_);
    bar->addWidget(languageGap_);
    bar->addWidget(languageLabel_);
    bar->addWidget(languageButton_);
    layout->addWidget(titleBar);

    auto* body = new QWidget(this);
    body_ = new QVBoxLayout(body);
    body_->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(body, 1);

    // _onItemTapped() refreshes the drawer, so the drawer has to exist before the first page is
    // opened.
    drawer_ = new NavigationDrawer(this);
    retranslate();
    refreshThemeToggle();
    _onItemTapped(0);

    // Neither task is awaited: each starts running here and, if it has to wait, finishes later
    // from the event loop. One that need not wait ends inside this constructor, so the widgets
    // must be built by now.
    _isLightMode();
    showCurrentLang();
}

QString MyHomePage::title() const {
    return trText(pageList()[selectedIndex_].titleKey);
}

// Can be called repeatedly. The language label is filled only once a pair is known, which
// showLanguagePair() sees to before calling this.
void MyHomePage::retranslate() {
    titleLabel_->setText(title());
    drawerButton_->setToolTip(trText(QT_TRANSLATE_NOOP("Quintor", "Open navigation menu")));
    themeToggle_->setToolTip(trText(QT_TRANSLATE_NOOP("Quintor", "Switch between light and dark theme")));
    languageButton_->setToolTip(trText(QT_TRANSLATE_NOOP("Quintor", "Show language menu")));
    languageMenu_->actions().front()->setText(trText(QT_TRANSLATE_NOOP("Quintor", "System Language")));
    if (languagePair_) {
        languageLabel_->setText(trFormat(QT_TRANSLATE_NOOP("Quintor", "Language:  {}"), {languagePair_->displayName}));
    }
}

void MyHomePage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void MyHomePage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (drawer_->isVisible()) {
        drawer_->setGeometry(rect());
    }
}

// Returns the kept page for this index, or builds one. A kept page leaves keptPages_ when it is
// handed out; entries whose page has been destroyed are null and passed over.
QWidget* MyHomePage::makePage(int index) {
    for (const QPointer<QWidget>& kept : std::as_const(keptPages_)) {
        if (kept && kept->property("pageIndex").toInt() == index) {
            QWidget* page = kept;
            keptPages_.removeAll(kept);
            return page;
        }
    }
    QWidget* page = pageList()[index].make(this);
    page->setProperty("pageIndex", index);
    // Connected at creation only, so a report page that comes back from keptPages_ does not fire
    // twice.
    if (auto* reports = qobject_cast<ReportPage*>(page)) {
        connect(reports, &ReportPage::flopOpenRequested, this,
                [this](const QString& path) { openPresolvedFlop(path); });
    }
    return page;
}

void MyHomePage::_onItemTapped(int index) {
    // Tapping the current page is a no-op, but only if there is one: the constructor's call with
    // index 0 must get through whatever selectedIndex_ holds.
    if (index < 0 || index >= pageList().size() || (currentPage_ && index == selectedIndex_)) {
        return;
    }
    if (currentPage_) {
        QWidget* leaving = currentPage_;
        body_->removeWidget(leaving);
        const auto* keep = dynamic_cast<const KeepAlivePage*>(leaving);
        // Pages that want to live on are hidden and keep their state; the others are deleted and
        // built anew next time.
        if (keep != nullptr && keep->wantKeepAlive()) {
            leaving->hide();
            keptPages_.append(leaving);
        } else {
            delete leaving;
        }
    }
    selectedIndex_ = index;
    currentPage_ = makePage(index);
    body_->addWidget(currentPage_);
    currentPage_->show();
    titleLabel_->setText(title());
    drawer_->refresh();
}

// The path is taken by value so that the coroutine holds its own copy while it waits. If page 0 is
// already showing, that page is reused.
QCoro::Task<> MyHomePage::openPresolvedFlop(QString path) {
    _onItemTapped(0);
    if (auto* analysis = qobject_cast<QuintorPage*>(currentPage_)) {
        co_await analysis->openPresolvedFlop(path);
    }
}

void MyHomePage::openDrawer() {
    drawer_->open();
}

void MyHomePage::closeDrawer() {
    drawer_->close();
}

bool MyHomePage::isDrawerOpen() const {
    return drawer_->isOpen();
}

QString MyHomePage::themeIconKind() const {
    return themeToggle_->property("iconKind").toString();
}

void MyHomePage::refreshThemeToggle() {
    // Not read yet and light both show the light-mode icon.
    const bool lightIcon = lightFlag_.value_or(true);
    themeToggle_->setIcon(themeIcon(lightIcon));
    themeToggle_->setProperty("iconKind", lightIcon ? QStringLiteral("light_mode") : QStringLiteral("dark_mode"));
}

// The home page may be destroyed during the wait; the QPointer then turns null, so members are
// touched only after the check. The signal comes last, when theme and icon are in place.
QCoro::Task<> MyHomePage::_isLightMode() {
    QPointer<MyHomePage> self(this);
    const bool light = co_await Setting::instance().isLightTheme();
    if (!self) {
        co_return;
    }
    lightFlag_ = light;
    if (MyApp* root = MyApp::of(this)) {
        root->changeTheme();
    }
    refreshThemeToggle();
    emit themeFlagRead();
}

QCoro::Task<> MyHomePage::toggleTheme() {
    QPointer<MyHomePage> self(this);
    // An unread flag counts as light, matching the icon shown, so a click before the first read
    // switches to dark.
    const bool newValue = !lightFlag_.value_or(true);
    co_await Setting::instance().enableLight(newValue);
    if (!self) {
        co_return;
    }
    if (MyApp* root = MyApp::of(this)) {
        root->changeTheme();
    }
    co_await _isLightMode();
}

QString MyHomePage::languageText() const {
    // isVisible() is false while the window itself is not shown, so a known pair counts as well.
    return languageLabel_->isVisible() || languagePair_ ? languageLabel_->text() : QString();
}

// The pair and the locale are set before retranslate(), which reads the pair and has to look texts
// up in the new language. languageShown comes last, with the title bar finished.
void MyHomePage::showLanguagePair(const LanguagePair& pair) {
    languagePair_ = pair;
    Translations::instance().setLocale(pair.locale);
    languageGap_->hide();
    languageLabel_->show();
    languageButton_->show();
    retranslate();
    emit languageShown();
}

QCoro::Task<> MyHomePage::showCurrentLang() {
    QPointer<MyHomePage> self(this);
    const LanguagePair pair = co_await queryCurrentLang();
    if (!self) {
        co_return;
    }
    showLanguagePair(pair);
}

QCoro::Task<> MyHomePage::_setLang(QString choice) {
    QPointer<MyHomePage> self(this);
    // Stored before the query, so that the language read back reflects the new choice; the pair
    // shown is the one queryCurrentLang() gives, not the choice itself.
    co_await storeLanguageChoice(choice);
    const LanguagePair pair = co_await queryCurrentLang();
    if (!self) {
        co_return;
    }
    showLanguagePair(pair);
}
