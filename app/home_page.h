#pragma once

// The application's frame. MyApp is the root: window title, themes, and the main page. MyHomePage is the
// main window's page: a title bar (drawer button, the current page's title, the theme toggle and the
// language indicator with its menu), a navigation drawer that slides over the page, and the body with
// one of the pages.

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "LanguageChoice.h"

class QLabel;
class QMainWindow;
class QMenu;
class QToolButton;
class QVBoxLayout;
class MyHomePage;
class NavigationDrawer;
class DrawerEntry;

// One entry of the page list: the page's title key and how to make the page.
struct PageEntry {
    const char* titleKey;
    std::function<QWidget*(QWidget* parent)> make;
};

// The pages in drawer order: the analysis page, the presolved flops, the settings, the reports. Made at first use
// and kept for the run.
const QList<PageEntry>& pageList();

class MyApp : public QObject {
    Q_OBJECT

  public:
    // Sets up window (title, theme, scrolling) and puts a new MyHomePage into it.
    explicit MyApp(QMainWindow* window);
    ~MyApp() override;

    // The root above context (there is one for the application).
    static MyApp* of(const QWidget* context);

    // Puts the theme of the in-memory light-theme flag in force.
    void changeTheme();

    QMainWindow* window() const { return window_; }
    MyHomePage* homePage() const { return homePage_; }

  private:
    QMainWindow* window_;
    MyHomePage* homePage_;
};

class MyHomePage : public QWidget {
    Q_OBJECT

  public:
    explicit MyHomePage(QWidget* parent = nullptr);

    int selectedIndex() const { return selectedIndex_; }
    QWidget* currentPage() const { return currentPage_; }

    // Selects the page of that index: the page shown leaves (disposed unless it asks to be kept) and the
    // new one is made (or shown again when it was kept).
    void _onItemTapped(int index);

    // Shows the analysis page and opens a presolved flop's solution file on its tab (from the reports page).
    QCoro::Task<> openPresolvedFlop(QString path);

    // The drawer.
    void openDrawer();
    void closeDrawer();
    bool isDrawerOpen() const;
    NavigationDrawer* drawer() const { return drawer_; }

    // The theme toggle and what it shows: "light_mode" or "dark_mode".
    QToolButton* themeToggle() const { return themeToggle_; }
    QString themeIconKind() const;
    // Stores the other theme, puts it in force and shows the other icon.
    QCoro::Task<> toggleTheme();
    // Reads the stored theme flag again (after another screen changed it) and shows it.
    void reloadThemeFlag() { _isLightMode(); }

    // The language indicator: its text (empty while the choice is being read), its menu button and menu.
    QString languageText() const;
    QToolButton* languageMenuButton() const { return languageButton_; }
    QMenu* languageMenu() const { return languageMenu_; }
    const std::optional<LanguagePair>& languagePair() const { return languagePair_; }
    // Stores a choice and puts its locale in force.
    QCoro::Task<> _setLang(QString choice);

    QString title() const;

  private:
    QCoro::Task<> _isLightMode();

  signals:
    // The stored theme flag has been read (after start or a toggle).
    void themeFlagRead();
    // The language indicator shows its pair (after start or a choice).
    void languageShown();

  protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QCoro::Task<> showCurrentLang();
    void showLanguagePair(const LanguagePair& pair);
    void refreshThemeToggle();
    void retranslate();
    QWidget* makePage(int index);

    int selectedIndex_ = 0;
    QPointer<QWidget> currentPage_;
    QList<QPointer<QWidget>> keptPages_;
    std::optional<bool> lightFlag_;

    QLabel* titleLabel_;
    QToolButton* drawerButton_;
    QToolButton* themeToggle_;
    QWidget* languageGap_;
    QLabel* languageLabel_;
    QToolButton* languageButton_;
    QMenu* languageMenu_;
    std::optional<LanguagePair> languagePair_;
    QVBoxLayout* body_;
    NavigationDrawer* drawer_;
};

// The drawer: a header and one entry per page over a dimmed page; a tap beside it closes it.
class NavigationDrawer : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kPanelWidth = 304;

    explicit NavigationDrawer(MyHomePage* home);

    void open();
    void close();
    bool isOpen() const { return open_; }

    // The entry of a page, for tests and screenshots.
    QWidget* entry(int index) const;
    void refresh();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void retranslate();

    MyHomePage* home_;
    QWidget* panel_;
    QLabel* header_;
    QList<DrawerEntry*> entries_;
    bool open_ = false;
};

