/*
 * Maps presolved heads-up spots to folders on disk and finds the cached solution closest to a
 * requested one. A search lists the situation folders into process-wide lists, narrows them by pot
 * type, pairing and game tag, and picks one by a fixed order of preferences. The chosen situation
 * then indexes its own solution files on first use, scores the cached boards against the requested
 * flop and loads the two ranges stored beside the winner. Folder names are written by dirName()
 * and read back by fromDirName(), so the two must change together, as must the range text's
 * formatter and parser. Both the lists and the board indexes are kept until
 * clearCachePresovledFlops() is called, so files added later are not seen before that.
 */
#include "model/PresolvedFlop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHashFunctions>
#include <QRegularExpression>
#include <QStringList>
#include <cstdlib>
#include <exception>
#include <nlohmann/json.hpp>

#include "model/SettingsStore.h"
#include "model/SituationGame.h"
#include "model/enum_text.h"
#include "utils/build_lock.h"
#include "utils/log.h"

namespace {

// A failed folder-name parse, logged together with the name.
class DirNameError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// Situations of the "all" tree, filled by findSimilarFlop while empty. The function-local static
// is constructed on first call, so it does not depend on the initialisation order of other
// globals.
QList<std::shared_ptr<PresolvedFlop>>& allFlops() {
    static QList<std::shared_ptr<PresolvedFlop>> flops;
    return flops;
}

// Situations of the "subsets" tree, loaded only when the "all" tree has given none.
QList<std::shared_ptr<PresolvedFlop>>& subsetFlops() {
    static QList<std::shared_ptr<PresolvedFlop>> flops;
    return flops;
}

QString flagText(bool flag) {
    return flag ? QStringLiteral("true") : QStringLiteral("false");
}

QString cardsText(const QList<CardItem>& cards) {
    QStringList texts;
    for (const CardItem& card : cards) {
        texts.append(card.toString());
    }
    return texts.join(u',');
}

// Reads the stack depth: "100bb" loses its last two characters and gives 100. A bare "bb" leaves
// an empty text, which toInt rejects, so it throws like any other malformed number.
int parseMaxBBSegment(const QString& part) {
    if (!part.endsWith(QLatin1String("bb"))) {
        throw DirNameError(("invalid bb segment:" + part).toStdString());
    }
    bool ok = false;
    const int maxBB = part.chopped(2).toInt(&ok, 10);
    if (!ok) {
        throw DirNameError(("invalid bb segment:" + part).toStdString());
    }
    return maxBB;
}

// The comparison is case-sensitive and matches the lower case that dirName() writes.
MatchType parseMatchTypeSegment(const QString& part) {
    if (part == QLatin1String("cash")) {
        return MatchType::Cash;
    }
    if (part == QLatin1String("mtt")) {
        return MatchType::MTT;
    }
    throw DirNameError(("invalid match type segment:" + part + " ").toStdString());
}

// Only the two in-position seats that findSimilarFlop can ask for are accepted; a new pairing
// needs its seat added both here and there.
TablePosition parseIpPosSegment(const QString& part) {
    if (part == QLatin1String("bu")) {
        return TablePosition::BU;
    }
    if (part == QLatin1String("utg")) {
        return TablePosition::UTG;
    }
    throw DirNameError(("invalid ip pos:" + part).toStdString());
}

// A file of a situation folder that is no solution: a range file, or the temporary file of a solution
// still being written ("<flop>.bin.tmp-<suffix>", renamed into place when complete).
bool isNoSolutionFile(const QFileInfo& file) {
    // suffix() is the text after the last dot, so "<flop>.bin.range" gives "range" and
    // "<flop>.bin.tmp-x" gives "tmp-x", while a finished solution gives "bin".
    const QString suffix = file.suffix();
    return suffix == QLatin1String("range") || suffix.startsWith(QLatin1String("tmp-"));
}

// Turns one half of a range file into its entries. Whatever the JSON library or an entry's
// fromJson throws as a std::exception leaves here as a PresolvedFlopError naming the file, so
// callers have one error type to handle.
QList<RangeCardFrequency> parseRangeJson(const QString& text, const QString& path) {
    try {
        const nlohmann::ordered_json json = nlohmann::ordered_json::parse(text.toStdString());
        if (!json.is_array()) {
            throw PresolvedFlopError(("invalid range file, not a JSON array:" + path).toStdString());
        }
        QList<RangeCardFrequency> range;
        for (const nlohmann::ordered_json& element : json) {
            range.append(RangeCardFrequency::fromJson(element));
        }
        // PresolvedFlopError is itself a std::exception; without its own handler the message
        // thrown above would be caught below and wrapped a second time.
        return range;
    } catch (const PresolvedFlopError&) {
        throw;
    } catch (const std::exception& error) {
        throw PresolvedFlopError(("invalid range file:" + path + "," + error.what()).toStdString());
    }
}

QString rangeJsonText(const QList<RangeCardFrequency>& range) {
    nlohmann::ordered_json json = nlohmann::ordered_json::array();
    for (const RangeCardFrequency& frequency : range) {
        json.push_back(frequency.toJson());
    }
    // dump() without an indent writes no line breaks and escapes control characters inside
    // strings, so the "\n\r" separator cannot occur within a range's text.
    return QString::fromStdString(json.dump());
}

// One rule of the situation search, with the entry logged when it picks a situation.
struct SituationPreference {
    // Must not suspend or keep the reference: it is called synchronously on an element of the
    // candidate list.
    std::function<bool(const PresolvedFlop&)> matches;
    spdlog::level::level_enum level;
    const char* message;
};

// The first situation of the list the rule accepts, logging the rule's entry when there is one.
std::shared_ptr<PresolvedFlop> firstMatching(const QList<std::shared_ptr<PresolvedFlop>>& situations,
                                             const SituationPreference& preference) {
    // List order decides between several matches, and nothing is logged when the rule matches
    // none, so the log shows just the rule that made the choice.
    for (const auto& situation : situations) {
        if (preference.matches(*situation)) {
            logAt(preference.level, preference.message);
            return situation;
        }
    }
    return nullptr;
}

}  // namespace

// Leaves gameTag empty; fromDirName and withCurrentGame fill it in afterwards.
PresolvedFlop::PresolvedFlop(bool isSubset, int maxPlayer, MatchType matchType, int maxBB,
                             TablePosition ipPos, int is3bet)
    : isSubset(isSubset),
      maxPlayer(maxPlayer),
      matchType(matchType),
      maxBB(maxBB),
      ipPos(ipPos),
      is3bet(is3bet) {}

// The tag takes part, so the same spot solved in two different games counts as two situations. The
// loaded boards do not, so a situation equals its copy whether or not its folder has been listed.
bool PresolvedFlop::operator==(const PresolvedFlop& other) const {
    return isSubset == other.isSubset && maxPlayer == other.maxPlayer && matchType == other.matchType &&
           maxBB == other.maxBB && ipPos == other.ipPos && is3bet == other.is3bet && gameTag == other.gameTag;
}

// Takes the situation by value because the coroutine may suspend: its own copy stays valid, and
// the caller's object keeps the tag it had.
QCoro::Task<PresolvedFlop> PresolvedFlop::withCurrentGame(PresolvedFlop situation) {
    QCoro::Task<std::optional<QString>> tagging = situationTag(situation.maxPlayer, situation.matchType,
                                                              situation.maxBB, situation.ipPos, situation.is3bet == 1);
    // A missing tag becomes an empty string, which replaces any tag the situation brought along.
    situation.gameTag = (co_await tagging).value_or(QString());
    co_return situation;
}

// Works on the path text alone. For R/subsets/max6_100bb_cash_ip_bu/x.bin the relative path has
// three parts and the first is a tree name, so the answer is true; a file directly in R/subsets
// has two parts, and a file outside R starts with "..", so both give false. The situation folder's
// own name is not checked.
bool PresolvedFlop::isInSituationFolder(const QString& cacheRoot, const QString& filePath) {
    const QString relative = QDir(cacheRoot).relativeFilePath(filePath);
    const QStringList parts = QDir::cleanPath(relative).split(u'/', Qt::SkipEmptyParts);
    return parts.size() == 3 && (parts[0] == QLatin1String(kSubsetsDirName) || parts[0] == QLatin1String(kAllDirName));
}

QString PresolvedFlop::dirName() const {
    QString text = QStringLiteral("max") + QString::number(maxPlayer) + u'_' + QString::number(maxBB) +
                   QStringLiteral("bb_") + name(matchType) + QStringLiteral("_ip_") + name(ipPos);
    // Compares with exactly 1, as withCurrentGame does, so any other value is named as a pot that
    // is not 3-bet.
    if (is3bet == 1) {
        text += QStringLiteral("_3bet");
    }
    if (!gameTag.isEmpty()) {
        text += u'_' + gameTag;
    }
    // Lowering the whole name is what lets fromDirName compare its segments exactly.
    return text.toLower();
}

QCoro::Task<QString> PresolvedFlop::getFlopCacheRootDir() {
    // A preference that was never stored and one stored as empty text both lead to the default
    // folder, which follows the process's working directory.
    const QString stored = settings_store::value(QLatin1String(kFlopCacheRootDirKey)).toString();
    co_return stored.isEmpty() ? QDir::current().filePath(QLatin1String(kDefaultRootDirName)) : stored;
}

bool PresolvedFlop::isDefaultRootDir(const QString& root) {
    // Both sides are made absolute and cleaned, so "flopcache", "./flopcache" and "flopcache/" all
    // count as the default. Symbolic links are not resolved.
    return QDir::cleanPath(QFileInfo(root).absoluteFilePath()) ==
           QDir::cleanPath(QDir::current().absoluteFilePath(QLatin1String(kDefaultRootDirName)));
}

namespace {

// The solution and range files in one situation folder.
QFileInfoList filesOfSituation(const QString& folder) {
    // The patterns are "*.bin" and "*.bin.range". A temporary "<flop>.bin.tmp-x" matches neither,
    // so it is not deleted or counted, and it keeps its folder from being removed.
    const QStringList patterns = {QStringLiteral("*") + PresolvedFlop::kSolutionFileSuffix,
                                  QStringLiteral("*") + PresolvedFlop::kSolutionFileSuffix +
                                      PresolvedFlop::kRangeFileSuffix};
    return QDir(folder).entryInfoList(patterns, QDir::Files);
}

// The solution and range files of the situation folders below root, by situation folder.
std::vector<std::pair<QString, QFileInfoList>> situationFiles(const QString& root) {
    // Collected completely before returning, so deleteSituationTrees does not remove folders while
    // a listing is still being walked.
    std::vector<std::pair<QString, QFileInfoList>> found;
    for (const bool isSubset : {true, false}) {
        const QDir tree(QDir(root).filePath(QLatin1String(isSubset ? PresolvedFlop::kSubsetsDirName
                                                                   : PresolvedFlop::kAllDirName)));
        for (const QFileInfo& folder : tree.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            // This check protects foreign folders: one whose name does not parse as a situation is
            // neither deleted from nor counted in the size.
            if (!PresolvedFlop::fromDirName(folder.fileName(), isSubset)) {
                continue;
            }
            found.emplace_back(folder.absoluteFilePath(), filesOfSituation(folder.absoluteFilePath()));
        }
    }
    return found;
}

}  // namespace

int PresolvedFlop::deleteSituationFiles(const QString& folder) {
    int deleted = 0;
    for (const QFileInfo& file : filesOfSituation(folder)) {
        // A file that cannot be removed is logged and left out of the count, and the loop goes on
        // with the others.
        if (QFile::remove(file.absoluteFilePath())) {
            ++deleted;
        } else {
            logError("failed to delete cached file:" + file.absoluteFilePath());
        }
    }
    QDir().rmdir(folder);  // only when nothing else is left in it
    return deleted;
}

QCoro::Task<int> PresolvedFlop::deleteSituationTrees(QString root) {
    int deleted = 0;
    for (const auto& [folder, files] : situationFiles(root)) {
        deleted += deleteSituationFiles(folder);
    }
    // The trees come last because rmdir removes only empty directories: each situation folder must
    // be gone first. A tree that still holds something stays, and so does the root itself.
    for (const char* tree : {kSubsetsDirName, kAllDirName}) {
        QDir().rmdir(QDir(root).filePath(QLatin1String(tree)));
    }
    co_return deleted;
}

QCoro::Task<qint64> PresolvedFlop::situationTreesSize(QString root) {
    qint64 bytes = 0;
    for (const auto& [folder, files] : situationFiles(root)) {
        for (const QFileInfo& file : files) {
            bytes += file.size();
        }
    }
    co_return bytes;
}

QCoro::Task<QString> PresolvedFlop::getPresolvedFlopRootDir(bool isSubset) {
    const QString root = co_await getFlopCacheRootDir();
    co_return QDir(root).filePath(QLatin1String(isSubset ? kSubsetsDirName : kAllDirName));
}

// An empty path brings the default folder back, see getFlopCacheRootDir. Situations already listed
// under the former root stay in the process-wide lists until clearCachePresovledFlops() is called.
QCoro::Task<> PresolvedFlop::setFlopCacheRootDir(QString path) {
    settings_store::setValue(QLatin1String(kFlopCacheRootDirKey), path);
    co_return;
}

QCoro::Task<QString> PresolvedFlop::getPresolvedFlopCacheDir(PresolvedFlop flop, bool isSubset) {
    const QString root = co_await getPresolvedFlopRootDir(isSubset);
    const QString dir = QDir(root).filePath(flop.dirName());
    if (!QFileInfo::exists(dir)) {
        // mkpath also creates the tree and the root when they are missing. Its result is not
        // reported, so a caller that needs the folder has to check for it, as _initAllCards does.
        QDir().mkpath(dir);
    }
    co_return dir;
}

// The situation is passed on as a copy, so the called task does not refer to this object.
QCoro::Task<QString> PresolvedFlop::getCacheDir() const {
    co_return co_await getPresolvedFlopCacheDir(*this, isSubset);
}

std::optional<PresolvedFlop> PresolvedFlop::fromDirName(const QString& name, bool isSubset) {
    logInfo("parse dir name:" + name);
    QStringList parts = name.trimmed().split(u'_');
    static const QRegularExpression kGameTag(QStringLiteral("^g[0-9a-f]{8}$"));
    QString gameTag;
    // The tag is taken off first so that the rest has five segments, or six with "3bet".
    // "max6_100bb_cash_ip_bu_g0123abcd" splits into six, loses its tag and leaves five. The size
    // test keeps a tag from being taken out of a name that would then be too short.
    if (parts.size() > 5 && kGameTag.match(parts.last()).hasMatch()) {
        gameTag = parts.takeLast();
    }
    if (parts.size() != 5 && parts.size() != 6) {
        logError("invalid dir name:" + name);
        return std::nullopt;
    }
    int maxPlayer = 0;
    if (parts[0] == QLatin1String("max6")) {
        maxPlayer = 6;
    } else if (parts[0] == QLatin1String("max9")) {
        maxPlayer = 9;
    } else {
        logError("invalid max players:" + parts[0]);
        return std::nullopt;
    }
    // The segment readers throw so that one handler can log the failure together with the whole
    // folder name; no DirNameError leaves this function.
    try {
        const int maxBB = parseMaxBBSegment(parts[1]);
        const MatchType matchType = parseMatchTypeSegment(parts[2]);
        if (parts[3] != QLatin1String("ip")) {
            throw DirNameError(("invalid ip segment:" + parts[3]).toStdString());
        }
        const TablePosition ipPos = parseIpPosSegment(parts[4]);
        int is3bet = 0;
        if (parts.size() == 6) {
            // A sixth segment that is neither a tag nor "3bet" makes the whole name invalid
            // instead of being ignored.
            if (parts[5] != QLatin1String("3bet")) {
                throw DirNameError(("invalid preflop stage segment:" + parts[5]).toStdString());
            }
            is3bet = 1;
        }
        PresolvedFlop situation(isSubset, maxPlayer, matchType, maxBB, ipPos, is3bet);
        situation.gameTag = gameTag;
        return situation;
    } catch (const DirNameError& error) {
        logError("parse presolveflop:" + name, error.what());
        return std::nullopt;
    }
}

QCoro::Task<QList<std::shared_ptr<PresolvedFlop>>> PresolvedFlop::enumAllAvailablePresolvedFlops(
    bool isSubset) {
    const QString root = co_await getPresolvedFlopRootDir(isSubset);
    QList<std::shared_ptr<PresolvedFlop>> situations;
    if (!QFileInfo(root).isDir()) {
        logInfo("root dir is empty," + root);
        co_return situations;
    }
    try {
        const QFileInfoList folders =
            QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        for (const QFileInfo& folder : folders) {
            // The lock file of a build is no flop of the situation.
            QStringList entries = QDir(folder.absoluteFilePath())
                                      .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
            // Without this, a folder holding just a build's lock would count as non-empty and be
            // offered as a situation with no flops.
            entries.removeAll(QLatin1String(BuildLock::kLockFileName));
            const qsizetype entryCount = entries.size();
            if (entryCount == 0) {
                continue;
            }
            logInfo("dir files :" + QString::number(entryCount));
            std::optional<PresolvedFlop> situation = fromDirName(folder.fileName(), isSubset);
            if (situation) {
                situations.append(std::make_shared<PresolvedFlop>(std::move(*situation)));
            } else {
                logError("failed to parse dir " + folder.absoluteFilePath() +
                         ",dirname:" + folder.absolutePath());
            }
        }
    } catch (...) {
        // A failure ends the listing but keeps the situations gathered so far, which are still
        // returned.
        logError("enumAllAvailablePresolvedFlops", exceptionText(std::current_exception()));
    }
    co_return situations;
}

// Narrows the cached situations in steps: first the conditions that must hold (pot type,
// in-position seat, same game), then the preferences. The game check comes after the cheap filters
// because it computes a current tag for each remaining situation.
QCoro::Task<std::shared_ptr<PresolvedFlop>> PresolvedFlop::findSimilarFlop(int maxPlayer, MatchType matchType,
                                                                           int maxBB, bool is3bet,
                                                                           HeadUpMatch whoVsWho) {
    // An empty list is not remembered as a result: while no situation is found, every search lists
    // the folder again.
    if (allFlops().isEmpty()) {
        allFlops().append(co_await enumAllAvailablePresolvedFlops(false));
    }
    // A copy of the list, so the removals below do not touch the process-wide one. The elements
    // are shared pointers, so a board index loaded through the result is kept for later searches.
    QList<std::shared_ptr<PresolvedFlop>> candidates = allFlops();
    // The subset tree is consulted only when the full tree holds no situation at all, not when the
    // filters below reject those it holds.
    if (candidates.isEmpty()) {
        if (subsetFlops().isEmpty()) {
            subsetFlops().append(co_await enumAllAvailablePresolvedFlops(true));
        }
        candidates = subsetFlops();
        if (candidates.isEmpty()) {
            co_return std::shared_ptr<PresolvedFlop>();
        }
    }

    const int wanted3bet = is3bet ? 1 : 0;
    candidates.removeIf([&](const auto& situation) { return situation->is3bet != wanted3bet; });
    if (candidates.isEmpty()) {
        logInfo("failed to find presolved flops of is3bet:" + flagText(is3bet));
        co_return std::shared_ptr<PresolvedFlop>();
    }
    // Every pairing other than BBvsUtg is looked up with the button in position.
    const TablePosition wantedIp = whoVsWho == HeadUpMatch::BBvsUtg ? TablePosition::UTG : TablePosition::BU;
    candidates.removeIf([&](const auto& situation) { return situation->ipPos != wantedIp; });
    // Only folders solved in the game their situation's line makes now: another pot, stack, range or size is
    // another game, whatever the folder's name says.
    QList<std::shared_ptr<PresolvedFlop>> sameGame;
    for (const std::shared_ptr<PresolvedFlop>& situation : candidates) {
        QCoro::Task<PresolvedFlop> current = withCurrentGame(*situation);
        const PresolvedFlop now = co_await current;
        // The test for an empty tag matters when the current tag is empty too: the two would
        // compare equal and offer a folder whose game is unknown. An empty current tag thus
        // rejects every folder.
        if (!situation->gameTag.isEmpty() && situation->gameTag == now.gameTag) {
            sameGame.append(situation);
        } else {
            logInfo("presolved flops of another game:" + situation->dirName() + ", now " + now.gameTag);
        }
    }
    candidates = sameGame;
    if (candidates.isEmpty()) {
        co_return std::shared_ptr<PresolvedFlop>();
    }

    // Tried from the strictest rule to the loosest. For 6 seats, cash, 100bb with
    // max6_40bb_cash_ip_bu and max9_100bb_cash_ip_bu cached, the first rule fails and the second
    // picks the 9-seat folder, as stack depth outranks seat count. Against a 100bb mtt folder, a
    // 40bb cash folder wins by the third rule. The order of the entries is the policy, so moving
    // one changes the results.
    const SituationPreference preferences[] = {
        {[&](const PresolvedFlop& s) {
             return s.matchType == matchType && s.maxBB == maxBB && s.maxPlayer == maxPlayer;
         },
         spdlog::level::info, "find the exact flop type"},
        {[&](const PresolvedFlop& s) { return s.matchType == matchType && s.maxBB == maxBB; },
         spdlog::level::info, "find the matchtype and maxbb matched flop type"},
        {[&](const PresolvedFlop& s) { return s.matchType == matchType; }, spdlog::level::info,
         "find the matchtype  matched flop type"},
        {[&](const PresolvedFlop& s) { return s.maxBB == maxBB; }, spdlog::level::info,
         "find the maxBB  matched flop type"},
        {[&](const PresolvedFlop& s) { return s.maxPlayer == maxPlayer; }, spdlog::level::info,
         "find the maxPlayer  matched flop type"},
    };
    for (const SituationPreference& preference : preferences) {
        if (auto found = firstMatching(candidates, preference)) {
            co_return found;
        }
    }
    // No preference matched, yet the hard conditions hold for every candidate left, so the first
    // in folder name order is used.
    co_return candidates.first();
}

// Drops only the lists' own references. A situation that a caller still holds lives on with its
// loaded boards, while the next search creates new objects.
void PresolvedFlop::clearCachePresovledFlops() {
    allFlops().clear();
    subsetFlops().clear();
}

QCoro::Task<bool> PresolvedFlop::_initAllCards() {
    // Holds the object across the suspension below, during which clearCachePresovledFlops() may
    // drop the lists' reference. For an object not owned by a shared_ptr the lock gives null
    // instead of throwing, and the caller must then keep it alive.
    const auto self = weak_from_this().lock();
    // A filled list marks the folder as loaded. A folder that gave no boards is listed again on
    // the next call.
    if (!boards.isEmpty()) {
        co_return true;
    }
    const QString dir = co_await getCacheDir();
    // getCacheDir has just tried to create a missing folder, so this catches one that could not be
    // created.
    if (!QFileInfo(dir).isDir()) {
        co_return false;
    }
    const QFileInfoList files = QDir(dir).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& file : files) {
        if (isNoSolutionFile(file)) {
            continue;
        }
        const QString path = file.absoluteFilePath();
        // Handled file by file, so one with an unreadable name is logged and skipped without
        // losing the rest of the folder.
        try {
            // Drops only the last extension: "<flop>.bin" gives "<flop>", the text of the three
            // cards.
            const QString name = file.completeBaseName();
            const QList<CardItem> cards = CardItem::parseCardItems(name);
            if (cards.size() != 3) {
                throw FlopBoardError(("invalid flop cards count," + name).toStdString());
            }
            const PresolvedBoard entry{FlopBoard(cards), path};
            boards.append(entry);
            // If two files give equal boards, the index keeps the later one, while the lists hold
            // both.
            boardIndex.insert_or_assign(entry.board, entry);
            boardsByRank[entry.board.rank()].append(entry);
            boardsByFamily[entry.board.family()].append(entry);
        } catch (...) {
            logError("exception filepath:" + path, exceptionText(std::current_exception()));
        }
    }
    co_return true;
}

QCoro::Task<std::optional<SimilarFlopResult>> PresolvedFlop::findSimilaryCard(QList<CardItem> flopCards) {
    const auto self = weak_from_this().lock();
    if (!co_await _initAllCards()) {
        co_return std::nullopt;
    }
    const FlopBoard board(flopCards);

    // Holds a copy of the entry rather than an iterator or reference, so it does not depend on the
    // containers during the suspension below.
    std::optional<PresolvedBoard> winner;
    if (const auto exact = boardIndex.find(board); exact != boardIndex.end()) {
        winner = exact->second;
    } else {
        QList<PresolvedBoard> candidates;
        const auto byRank = boardsByRank.find(board.rank());
        const auto byFamily = boardsByFamily.find(board.family());
        // When the rank is cached, only its boards of the same family compete, and if there are
        // none the search ends without a winner. The family's whole list is used only for a rank
        // that is not cached.
        if (byRank != boardsByRank.end() && !byRank->second.isEmpty()) {
            for (const PresolvedBoard& entry : byRank->second) {
                if (entry.board.family() == board.family()) {
                    candidates.append(entry);
                }
            }
        } else if (byFamily != boardsByFamily.end()) {
            candidates = byFamily->second;
        } else {
            logInfo("failed to get similary flop for cards:" + cardsText(flopCards));
            co_return std::nullopt;
        }

        // With this start value a candidate needs a score of at least 0. Sharing neither structure
        // nor texture, a straight count differing by 3 gives 15 - 15 = 0 and is accepted, while a
        // difference of 4 gives -5 and is not.
        int bestScore = -1;
        for (const PresolvedBoard& candidate : candidates) {
            int score = 0;
            if (candidate.board.structure() == board.structure()) {
                score += 50;
            }
            if (candidate.board.texture() == board.texture()) {
                score += 40;
            }
            // Closeness in open-ended straights adds at most 15. A board with the same structure,
            // another texture and a count off by one scores 50 + 10 = 60 and beats one with the
            // same texture, another structure and an equal count, 40 + 15 = 55.
            score += 15 - 5 * std::abs(board.openEndStraightCount() - candidate.board.openEndStraightCount());
            // The strict comparison keeps the earlier candidate on a tie, so folder listing order
            // decides.
            if (score > bestScore) {
                bestScore = score;
                winner = candidate;
            }
        }
        if (!winner) {
            co_return std::nullopt;
        }
    }

    const std::optional<PresolvedRanges> ranges = co_await loadPresolvedRange(winner->path);
    // Without its ranges a solution is not offered, and the next best candidate is not tried.
    if (!ranges) {
        logError("failed to find range for " + winner->path);
        co_return std::nullopt;
    }
    co_return SimilarFlopResult{winner->path, ranges->bbRange, ranges->ipRange};
}

QCoro::Task<std::optional<PresolvedRanges>> PresolvedFlop::loadPresolvedRange(QString path) {
    const QString rangePath = path + QLatin1String(kRangeFileSuffix);
    QFile file(rangePath);
    // A missing, empty or unopenable file means no ranges; only a file with content can raise the
    // parse error below.
    if (!file.exists() || file.size() == 0 || !file.open(QIODevice::ReadOnly)) {
        co_return std::nullopt;
    }
    co_return parsePresolvedRangeText(QString::fromUtf8(file.readAll()), rangePath);
}

PresolvedRanges PresolvedFlop::parsePresolvedRangeText(const QString& text, const QString& rangePath) {
    // The first separator splits the text. In "[]\n\r[]" it is found at 2, so the left part is
    // "[]" and the right part starts at 2 + 2 = 4, giving two empty ranges.
    const qsizetype separator = text.indexOf(QLatin1String(kRangeSeparator));
    if (separator < 0) {
        throw PresolvedFlopError(("invalid range file, no separator:" + rangePath).toStdString());
    }
    PresolvedRanges ranges;
    ranges.ipRange = parseRangeJson(text.left(separator), rangePath);
    // The 2 is the length of kRangeSeparator and has to change with it.
    ranges.bbRange = parseRangeJson(text.mid(separator + 2), rangePath);
    return ranges;
}

// The in-position range comes first, the order parsePresolvedRangeText relies on. Nothing in the
// file labels the halves, so swapping them would go unnoticed and exchange the players' ranges.
QString PresolvedFlop::formatPresolvedRangeText(const QList<RangeCardFrequency>& ipRange,
                                                const QList<RangeCardFrequency>& bbRange) {
    return rangeJsonText(ipRange) + QLatin1String(kRangeSeparator) + rangeJsonText(bbRange);
}

size_t qHash(const PresolvedFlop& flop, size_t seed) noexcept {
    // gameTag is left out although operator== compares it. Equal situations still hash equally, as
    // required; those differing only in their tag share a hash and are told apart by the
    // comparison.
    return qHashMulti(seed, flop.isSubset, flop.maxPlayer, static_cast<int>(flop.matchType), flop.maxBB,
                      static_cast<int>(flop.ipPos), flop.is3bet);
}
