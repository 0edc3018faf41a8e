#pragma once

// The presolved-flop cache: one situation folder per heads-up preflop spot, holding per flop the solution
// file the native solver wrote and the two preflop ranges it was solved with, and the search for the
// cached situation and flop most like a tab's.
//
// Layout below the cache root R (the preference "FlopCacheRootDir", else <working directory>/flopcache):
//   R/subsets/<situation>/   situations built from the 184-flop subset
//   R/all/<situation>/       situations built from all 1755 flops
// A situation folder is named as dirName() gives it, e.g. max6_100bb_cash_ip_bu or
// max9_40bb_mtt_ip_utg_3bet, and holds per flop "<flop>.bin" (the solution) and "<flop>.bin.range" (the
// in-position seat's range as JSON, "\n\r", the big blind's range as JSON).
//
// Everything runs on the application's event loop. Operations that touch the disk or the preferences are
// tasks; their failures are logged and turn into no result, except where a comment says otherwise.

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "model/FlopBoard.h"
#include "model/RangeCardFrequency.h"
#include "model/poker_card.h"
#include "model/table_position.h"
#include "model/tables.h"

// A cached flop: its board and the full path of its solution file.
struct PresolvedBoard {
    FlopBoard board;
    QString path;
};

// The two ranges a cached flop was solved with.
struct PresolvedRanges {
    QList<RangeCardFrequency> bbRange;
    QList<RangeCardFrequency> ipRange;
};

// The answer of a similar-flop search: the cached flop's solution file and its two ranges.
struct SimilarFlopResult {
    QString path;
    QList<RangeCardFrequency> bbRange;
    QList<RangeCardFrequency> ipRange;
};

// Raised by loadPresolvedRange for a range file that cannot be read as two ranges.
class PresolvedFlopError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One cached situation (one folder), and the static search over all of them. Situations found by the
// search live in process-wide lists (use them through std::shared_ptr) and keep their board index once
// loaded, until clearCachePresovledFlops().
class PresolvedFlop : public std::enable_shared_from_this<PresolvedFlop> {
  public:
    static constexpr char kFlopCacheRootDirKey[] = "FlopCacheRootDir";
    static constexpr char kDefaultRootDirName[] = "flopcache";
    static constexpr char kSubsetsDirName[] = "subsets";
    static constexpr char kAllDirName[] = "all";
    // "<flop>.bin" is a solution file, "<flop>.bin.range" its range file.
    static constexpr char kSolutionFileSuffix[] = ".bin";
    static constexpr char kRangeFileSuffix[] = ".range";
    // Between the two ranges of a range file: line feed, carriage return.
    static constexpr char kRangeSeparator[] = "\n\r";

    PresolvedFlop(bool isSubset, int maxPlayer, MatchType matchType, int maxBB, TablePosition ipPos,
                  int is3bet);

    bool isSubset;
    int maxPlayer;
    MatchType matchType;
    int maxBB;
    TablePosition ipPos;
    TablePosition oopPos = TablePosition::BB;
    int is3bet;
    // The game the folder's flops were solved in ("g" and eight hex digits, see situationTag); empty for a
    // folder of an older build, whose game is unknown and which the similar-flop search never offers.
    QString gameTag;

    // The situation with the tag of the game its line makes now (empty when the range library lacks one
    // of its ranges).
    static QCoro::Task<PresolvedFlop> withCurrentGame(PresolvedFlop situation);

    // The cached flops, filled on first use (_initAllCards), in the folder's listing order.
    QList<PresolvedBoard> boards;
    std::unordered_map<FlopBoard, PresolvedBoard> boardIndex;
    std::unordered_map<FlopRank, QList<PresolvedBoard>> boardsByRank;
    std::unordered_map<FlopFamilies, QList<PresolvedBoard>> boardsByFamily;

    // Equal when the situation is: isSubset, maxPlayer, matchType, maxBB, ipPos, is3bet and gameTag.
    bool operator==(const PresolvedFlop& other) const;

    // The situation folder's name: "max6_100bb_cash_ip_bu", "max9_40bb_mtt_ip_utg_3bet", with "_" and the
    // game tag when there is one ("max6_100bb_cash_ip_bu_g0123abcd").
    QString dirName() const;

    // Whether filePath lies in a situation folder below cacheRoot (cacheRoot/subsets/<situation>/ or
    // cacheRoot/all/<situation>/).
    static bool isInSituationFolder(const QString& cacheRoot, const QString& filePath);

    // ---- the cache root -------------------------------------------------------------------------------

    // R itself: the preference, else <working directory>/flopcache.
    static QCoro::Task<QString> getFlopCacheRootDir();
    // Whether R is the program's own folder <working directory>/flopcache rather than one the user chose.
    static bool isDefaultRootDir(const QString& root);
    // Deletes what the program wrote below R: the solution and range files of every situation folder of
    // both trees, then the folders left empty. Nothing else, so a root the user chose (a home folder)
    // keeps the user's own files and folders. Returns the number of files deleted; failures are logged.
    static QCoro::Task<int> deleteSituationTrees(QString root);
    // The bytes of those files.
    static QCoro::Task<qint64> situationTreesSize(QString root);
    // Deletes the solution and range files of one situation folder, then the folder when nothing else is
    // left in it. Returns the number of files deleted; failures are logged.
    static int deleteSituationFiles(const QString& folder);

    // R joined with "subsets" or "all"; the preference is read on every call.
    static QCoro::Task<QString> getPresolvedFlopRootDir(bool isSubset);
    // Stores the cache root under "FlopCacheRootDir".
    static QCoro::Task<> setFlopCacheRootDir(QString path);
    // The situation's folder in the given tree, created with its parents when missing.
    static QCoro::Task<QString> getPresolvedFlopCacheDir(PresolvedFlop flop, bool isSubset);
    // getPresolvedFlopCacheDir(this situation, isSubset).
    QCoro::Task<QString> getCacheDir() const;

    // ---- situations -----------------------------------------------------------------------------------

    // Reads a folder name back (exact, lower case); none, with an error logged, for any other name.
    static std::optional<PresolvedFlop> fromDirName(const QString& name, bool isSubset);
    // The situations of the non-empty folders directly below the tree's root, in name order.
    static QCoro::Task<QList<std::shared_ptr<PresolvedFlop>>> enumAllAvailablePresolvedFlops(bool isSubset);
    // The cached situation that fits best: full-flop situations whenever there is one, else subset ones;
    // the pot type and the pairing must match, and the folder's game must be the one its situation's line
    // makes now (ranges, pot, stack, sizes: see withCurrentGame); then match type, stack depth and seat count
    // are preferred in that order. Null when nothing fits.
    static QCoro::Task<std::shared_ptr<PresolvedFlop>> findSimilarFlop(int maxPlayer, MatchType matchType,
                                                                       int maxBB, bool is3bet,
                                                                       HeadUpMatch whoVsWho);
    // Empties the process-wide lists, so that the next search lists the folders again.
    static void clearCachePresovledFlops();

    // ---- flops of one situation -----------------------------------------------------------------------

    // The cached flop most like the given one (the same flop when cached, else the best-scoring flop of
    // the same rank and family) with its ranges, or none. Raises PresolvedFlopError when the winner's
    // range file is unreadable (see loadPresolvedRange).
    QCoro::Task<std::optional<SimilarFlopResult>> findSimilaryCard(QList<CardItem> flopCards);

    // The ranges stored beside a solution file (path + ".range"); none when that file is missing or
    // empty. Raises PresolvedFlopError when it has no separator or a part is not a JSON range.
    static QCoro::Task<std::optional<PresolvedRanges>> loadPresolvedRange(QString path);

    // The ranges of a range file's text (read from rangePath, which error messages name). Raises
    // PresolvedFlopError when it has no separator or a part is not a JSON range.
    static PresolvedRanges parsePresolvedRangeText(const QString& text, const QString& rangePath);

    // The text of a range file: the in-position range as JSON, "\n\r", the big blind's range as JSON.
    static QString formatPresolvedRangeText(const QList<RangeCardFrequency>& ipRange,
                                            const QList<RangeCardFrequency>& bbRange);

    // Lists the situation folder once (while `boards` is empty); false when the folder does not exist.
    QCoro::Task<bool> _initAllCards();
};

size_t qHash(const PresolvedFlop& flop, size_t seed = 0) noexcept;

template <>
struct std::hash<PresolvedFlop> {
    size_t operator()(const PresolvedFlop& value) const noexcept { return qHash(value); }
};
