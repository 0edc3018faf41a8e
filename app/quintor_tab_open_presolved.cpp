// An analysis tab opening a presolved flop picked elsewhere (a row of the reports page).
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <exception>

#include "BaseActionNodeCollectionLogic.h"
#include "PreflopRangeActionNotify.h"
#include "model/PresolvedFlop.h"
#include "model/TabData.h"
#include "quintor_page.h"
#include "uis/SnackMessages.h"
#include "utils/log.h"
#include "utils/tr.h"

// Finishes only when the view's own task has finished; without a current tab view it does nothing.
QCoro::Task<> QuintorPage::openPresolvedFlop(QString path) {
    if (QuintorTabView* view = currentTabView()) {
        co_await view->openPresolvedFlop(path);
    }
}

// The checks come first: folder name, file name, range building in progress, then the ranges read
// from disk. Up to that point the tab is only read. After them the order matters: the table is
// set, the preflop line is played on it, and the flop is opened at the end of that line.
QCoro::Task<> QuintorTabView::openPresolvedFlop(QString path) {
    // The view can be destroyed while a co_await is pending. Since tell captures this, it may run
    // after a wait only when alive still holds.
    const QPointer<QuintorTabView> alive(this);
    const auto tell = [this](const QString& text) { showSnackMessages(text, this); };
    const QFileInfo file(path);
    const QString folderName = file.absoluteDir().dirName();
    const std::optional<PresolvedFlop> situation = PresolvedFlop::fromDirName(folderName, false);
    if (!situation) {
        tell(trFormat(
            QT_TRANSLATE_NOOP("Quintor",
                              "Cannot open the flop: the folder {} is not named as a situation of the flop cache, so "
                              "its table and preflop line are unknown"),
            {folderName}));
        co_return;
    }
    const QLatin1String suffix(PresolvedFlop::kSolutionFileSuffix);
    QList<CardItem> cards;
    if (file.fileName().endsWith(suffix)) {
        try {
            // The file name without its suffix has to spell the board's cards.
            cards = CardItem::parseCardItems(file.fileName().chopped(suffix.size()));
        } catch (const std::exception& failure) {
            // A parse failure is only logged here. The list stays empty, so the size check below
            // reports it together with a wrong suffix or a wrong number of cards.
            logError("not a flop file:" + path, std::string(failure.what()));
        }
    }
    if (cards.size() != 3) {
        tell(
            trFormat(QT_TRANSLATE_NOOP("Quintor", "Cannot open the flop: {} is not a flop's solution file"), {path}));
        co_return;
    }
    if (makerWatch_->value().duringMaking()) {
        tell(
            trText(QT_TRANSLATE_NOOP("Quintor", "Cannot open the flop while ranges are being built on this tab")));
        co_return;
    }
    std::optional<PresolvedRanges> ranges;
    try {
        QCoro::Task<std::optional<PresolvedRanges>> read = PresolvedFlop::loadPresolvedRange(path);
        ranges = co_await read;
    } catch (const std::exception& failure) {
        logError("open presolved flop", std::string(failure.what()));
        if (alive) {
            tell(trFormat(QT_TRANSLATE_NOOP("Quintor", "Cannot open the flop: {}"),
                                          {QString::fromUtf8(failure.what())}));
        }
        co_return;
    }
    // This comes before the first use of a member after the wait, because tab_ belongs to the
    // view.
    if (!alive) {
        co_return;
    }
    // A result without ranges is a different case from an exception: the message names the range
    // file, which is the solution path plus its own suffix.
    if (!ranges) {
        tell(trFormat(
            QT_TRANSLATE_NOOP("Quintor", "Cannot open the flop: the ranges it was solved with ({}) are missing"),
            {path + QLatin1String(PresolvedFlop::kRangeFileSuffix)}));
        co_return;
    }

    // The table of the situation; the hero stays when the hero plays the situation, else takes the big blind.
    if (tab_->maxPlayerCount() != situation->maxPlayer) {
        tab_->setMaxPlayerCount(situation->maxPlayer);
        PreflopRangeActionNotify::prelfopRangePercentage().read(tab_->id)->resetAll();
    }
    tab_->setMatchType(situation->matchType);
    tab_->setMaxBB(situation->maxBB);
    if (tab_->heroPos() != TablePosition::BB && tab_->heroPos() != situation->ipPos) {
        tab_->setHero(TablePosition::BB);
        PreflopRangeActionNotify::prelfopRangePercentage().read(tab_->id)->resetAll();
    }
    ensureBarLogic(false);
    // The copied shared pointer keeps the logic alive through the wait below, even if the view
    // goes away meanwhile.
    const std::shared_ptr<BaseActionNodeCollectionLogic> logic = logic_;
    const bool is3bet = situation->is3bet != 0;
    if (!logic->playSituationLine(situation->ipPos, is3bet)) {
        tell(trFormat(
            QT_TRANSLATE_NOOP("Quintor", "Cannot open the flop: the preflop line of {} cannot be played at this table"),
            {folderName}));
        refresh();
        co_return;
    }
    const SimilarFlopboard presolved{path, ranges->bbRange, ranges->ipRange};
    try {
        QCoro::Task<void> open = logic->openPresolvedFlop(cards, presolved, situation->ipPos, is3bet);
        co_await open;
    } catch (const std::exception& failure) {
        logError("open presolved flop", std::string(failure.what()));
        if (alive) {
            // Nothing half-opened stays: the tab waits for a flop on the situation's line.
            logic->returnToPreflopLine();
            tell(trFormat(QT_TRANSLATE_NOOP("Quintor", "Cannot open the flop: {}"),
                                          {QString::fromUtf8(failure.what())}));
        }
    }
    // Reached after success and after a caught failure alike, so the display follows the tab in
    // both cases.
    if (alive) {
        refresh();
    }
}
