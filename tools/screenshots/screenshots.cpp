// Renders the main window in its main states to PNG files (1280x720, offscreen): every page in both themes
// and the three languages, the drawer open, the card picker with masked cards and a message bar.
//   quintor-screenshots <output folder>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QMainWindow>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "LanguageChoice.h"
#include "home_page.h"
#include "model/HeroPreflopStrategy.h"
#include "model/PresolveQueue.h"
#include "model/RangeFiles.h"
#include "model/RangePaths.h"
#include "presolve_flop.h"
#include "model/Setting.h"
#include "select_pokers_dialog.h"
#include "uis/SnackMessages.h"
#include "utils/tr.h"

namespace {

struct Look {
    const char* name;      // file name part
    const char* language;  // the stored language choice
};

constexpr Look kLanguages[] = {{"en", "English"}, {"zh_CN", "中文简体"}, {"zh_TW", "中文繁體"}};
constexpr const char* kPageNames[] = {"analysis", "presolve", "settings"};

// A main window with the shell, in the given theme and language, settled (no animation running).
class Screen {
  public:
    Screen(bool light, const char* language) {
        QSettings().setValue(Setting::kLightThemeKey, light);
        QSettings().setValue(kCurrentLangKey, QString::fromUtf8(language));
        window_.resize(1280, 720);
        root_ = new MyApp(&window_);
        window_.show();
        // The pointer rests away from every control, so nothing is drawn hovered.
        QCursor::setPos(window_.mapToGlobal(QPoint(1200, 600)));
        QTest::qWaitFor([this] { return home()->languagePair().has_value(); }, 5000);
        settle();
    }

    MyHomePage* home() const { return root_->homePage(); }
    QMainWindow& window() { return window_; }

    static void settle() { QTest::qWait(450); }

    void save(const QString& path, QWidget* overlay = nullptr) {
        QImage image(window_.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        window_.render(&image);
        if (overlay != nullptr) {
            QPainter painter(&image);
            const QPoint at((image.width() - overlay->width()) / 2, (image.height() - overlay->height()) / 2);
            overlay->render(&painter, at, QRegion(), QWidget::DrawChildren);
        }
        if (!image.save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            std::exit(1);
        }
        std::printf("%s\n", qPrintable(path));
    }

  private:
    QMainWindow window_;
    MyApp* root_;
};

// The presolve page with one build finished, one running and one waiting: real solves of narrow ranges
// from a range library of its own, a flop or two each, the running one held at an unreachable target.
void renderPresolveBuilds(const QDir& out, const QString& profile) {
    if (!qEnvironmentVariableIsSet("QUINTOR_NATIVES_LIBRARY")) {
        std::fprintf(stderr, "QUINTOR_NATIVES_LIBRARY not set: no presolve build screenshots\n");
        return;
    }
    RangePaths::setDocumentsDir(QDir(profile).filePath("documents"));
    RangePaths::setAssetRoot(QDir(profile).filePath("assets"));
    HeroPreflopStrategy::resetLibrary();
    const auto write = [](const QString& relative, const char* range) {
        const QString path = QDir(RangePaths::userRangeRootDir()).filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        writeTextFileAtomically(path, formatRangeFileText(RangeCardFrequency::createCardPairsFromStr(range)));
    };
    for (const char* folder : {"Cash_10BB_6Max", "Cash_100BB_9Max"}) {
        write(QString::fromLatin1(folder) + "/BB_FaceRFI_from_UTG.yaml", "AA,KK,AKs");
        write(QString::fromLatin1(folder) + "/UTG_RFI.yaml", "QQ,JJ,AQs");
    }
    QCoro::Task<> ranges = HeroPreflopStrategy::initPreflopRanges(true);
    QTest::qWaitFor([&ranges] { return ranges.isReady(); }, 60000);
    PresolvedFlopPage::flopLists() = [](FlopSet set) {
        return set == FlopSet::Subset184 ? QStringList{"AsKd2c", "7c6c5d"} : QStringList{"Kh7d2c", "9s8s3d", "QhJc4c"};
    };

    for (const auto& [light, look] : {std::pair{true, kLanguages[0]}, std::pair{false, kLanguages[1]}}) {
        Screen screen(light, look.language);
        screen.home()->_onItemTapped(1);
        auto* page = qobject_cast<PresolvedFlopPage*>(screen.home()->currentPage());
        QCoro::waitFor(Setting::instance().setMaxSolveThreadNumber(1));
        QCoro::waitFor(Setting::instance().setTargetExploitability(10.0));
        // Finished: 6-max 10 BB, the short subset list.
        page->maxBBBox()->setCurrentIndex(page->maxBBBox()->findData(10));
        emit page->maxBBBox()->activated(page->maxBBBox()->currentIndex());
        page->subsetBox()->click();
        QCoro::waitFor(page->buildPresolvedFlops());
        if (!page->queue()) {
            std::fprintf(stderr, "the solver library could not be opened: no presolve build screenshots\n");
            return;
        }
        QTest::qWaitFor([page] { return page->queue()->buildList[0]->isSuccess.has_value(); }, 120000);
        // Running: 9-max 100 BB, held at an unreachable target; waiting: behind it.
        QCoro::waitFor(Setting::instance().setTargetExploitability(1e-9));
        page->seatCountBox()->setCurrentIndex(page->seatCountBox()->findData(9));
        emit page->seatCountBox()->activated(page->seatCountBox()->currentIndex());
        page->maxBBBox()->setCurrentIndex(page->maxBBBox()->findData(100));
        emit page->maxBBBox()->activated(page->maxBBBox()->currentIndex());
        page->fullSetBox()->click();
        QCoro::waitFor(page->buildPresolvedFlops());
        page->subsetBox()->click();
        QCoro::waitFor(page->buildPresolvedFlops());
        QTest::qWaitFor([page] { return page->queue()->currentSolver != nullptr; }, 60000);
        Screen::settle();
        screen.save(out.filePath(QStringLiteral("presolve_builds_%1_%2.png").arg(light ? "light" : "dark", look.name)));
        const auto rows = page->queue()->buildList;
        for (qsizetype row = rows.size() - 1; row >= 0; --row) {
            QCoro::waitFor(page->removeRow(static_cast<int>(row)));
        }
        QTest::qWaitFor([page] { return page->queue()->currentSolver == nullptr; }, 60000);
        // The two solved flops stay for the next language; the cache lives in the temporary profile.
        QDir(QDir(profile).filePath("flopcache")).removeRecursively();
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: quintor-screenshots <output folder>\n");
        return 2;
    }
    const QDir out(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
    QDir().mkpath(out.path());

    // A profile of its own: the renders never touch the user's settings or files.
    QTemporaryDir profile;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, profile.filePath("settings"));
    QDir::setCurrent(profile.path());
    QCoro::Task<> ranges = HeroPreflopStrategy::initPreflopRanges();
    QTest::qWaitFor([&ranges] { return ranges.isReady(); }, 60000);

    for (const bool light : {true, false}) {
        const QString theme = light ? QStringLiteral("light") : QStringLiteral("dark");
        for (const Look& look : kLanguages) {
            Screen screen(light, look.language);
            for (int page = 0; page < 3; ++page) {
                screen.home()->_onItemTapped(page);
                Screen::settle();
                screen.save(out.filePath(QStringLiteral("%1_%2_%3.png").arg(kPageNames[page], theme, look.name)));
            }
            screen.home()->_onItemTapped(0);
            screen.home()->openDrawer();
            Screen::settle();
            screen.save(out.filePath(QStringLiteral("drawer_%1_%2.png").arg(theme, look.name)));
            screen.home()->closeDrawer();
            Screen::settle();

            CardPickRequest request;
            request.cardCount = 1;
            request.excludedCards = CardItem::parseCardItems("Qs Jh 2h");
            SelectPokersDialog picker(request, &screen.window());
            picker.show();
            picker._clickAtPokerCard(CardItem::fromStr("Kd"));
            picker._removeSelectedCardByIndex(0);
            picker._onTextChange(QStringLiteral("Jh"));  // refused: shows why in the message bar
            Screen::settle();
            screen.save(out.filePath(QStringLiteral("card_picker_%1_%2.png").arg(theme, look.name)), &picker);
            picker.close();
        }
    }
    renderPresolveBuilds(out, profile.path());
    return 0;
}
