// The process-wide range library: listing and loading range files and "betsize.yaml".

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <exception>

#include "model/HeroPreflopStrategy.h"
#include "model/PreflopRangeLibraryState.h"
#include "model/RangePaths.h"
#include "utils/log.h"

namespace {

// The name of the folder a file lies in: "Cash_100BB_6Max" for ".../Cash_100BB_6Max/UTG_RFI.yaml".
QString parentFolderName(const QString& path) {
    // Negative positions count from the right: -1 is the file name and -2 the folder holding it.
    return path.section(u'/', -2, -2);
}

QString fileNameOf(const QString& path) {
    return path.section(u'/', -1);
}

// Works on its own copy of the list, so the remembered list keeps its betsize entries for loading.
QList<RangeListEntry> withoutBetSizeEntries(QList<RangeListEntry> entries) {
    entries.removeIf(
        [](const RangeListEntry& entry) { return entry.path.contains(QStringLiteral("betsize.")); });
    return entries;
}

// Keeps the order in which values were first met; a repeated value does not move.
template <typename T>
void appendIfMissing(QList<T>& list, const T& value) {
    if (!list.contains(value)) {
        list.append(value);
    }
}

}  // namespace

HeroPreflopStrategy::LibraryState& HeroPreflopStrategy::_library() {
    // Built on the first call and shared by all objects. It is returned by reference, so callers
    // change the one state directly.
    static LibraryState state;
    return state;
}

void HeroPreflopStrategy::resetLibrary() {
    // Objects that share a stage map keep it alive through their pointer, but it is no longer the
    // library's map. References handed out by allMatchTypes and its siblings now show the fresh
    // lists.
    _library() = LibraryState{};
}

bool HeroPreflopStrategy::isLoaded() {
    return _library().loaded;
}

const QList<MatchType>& HeroPreflopStrategy::allMatchTypes() {
    return _library().allMatchTypes;
}
const QList<qint64>& HeroPreflopStrategy::allBBSets() {
    return _library().allBBSets;
}
const QList<qint64>& HeroPreflopStrategy::allPlayerSets() {
    return _library().allPlayerSets;
}

// The three lists are filled independently. Settings of 100 BB with 6 seats and 200 BB with 9
// seats give depths 100, 200 and seats 6, 9, although 100 BB with 9 seats may have no range.
void HeroPreflopStrategy::_addTableSetting(const MatchTypeAndMaxBBAndMaxPlayer& setting) {
    LibraryState& library = _library();
    appendIfMissing(library.allMatchTypes, setting.matchType);
    appendIfMissing(library.allBBSets, setting.maxBB);
    appendIfMissing(library.allPlayerSets, setting.maxPlayer);
}

QString HeroPreflopStrategy::getCustomRangeRootDir(MatchType matchType, qint64 maxBB, qint64 maxPlayer) {
    return QDir(RangePaths::userRangeRootDir()).filePath(getRangeDir(matchType, maxBB, maxPlayer));
}

void HeroPreflopStrategy::addTags(const PreflopDecisionPoint& point, const QString& tag) {
    // The [] lookup creates the list for a point's first tag. Adding c to [b, a] gives [c, b, a];
    // adding a again changes nothing.
    QStringList& tags = _library().allTags[point];
    if (!tags.contains(tag)) {
        tags.prepend(tag);
    }
}

// Points are visited in map order and each list from its front: [b, a] followed by [c, b] yields
// b, a, c.
QStringList HeroPreflopStrategy::queryAllTags() {
    QStringList all;
    for (const auto& [point, tags] : _library().allTags) {
        for (const QString& tag : tags) {
            if (!all.contains(tag)) {
                all.append(tag);
            }
        }
    }
    return all;
}

// The order of this list decides which range file wins, since _loadListedFile skips a key that is
// already present. User files therefore have to come before the assets.
QList<RangeListEntry> HeroPreflopStrategy::_listRangeFiles() {
    QList<RangeListEntry> entries;
    const QString userRoot = RangePaths::userRangeRootDir();
    if (QFileInfo(userRoot).isDir()) {
        QStringList userFiles;
        QDirIterator it(userRoot, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            userFiles.append(it.next());
        }
        // The directory iterator promises no order, so sorting makes the winner among user files
        // the same on each run.
        std::sort(userFiles.begin(), userFiles.end());
        for (const QString& path : userFiles) {
            entries.append(rangeListEntry(path, true));
        }
    }
    for (const QString& assetPath : RangePaths::listRangeAssets()) {
        entries.append(rangeListEntry(assetPath, false));
    }
    return entries;
}

QCoro::Task<QList<RangeListEntry>> HeroPreflopStrategy::queryCurrentRangeList(bool excludeBetSize,
                                                                              bool forceUpdate) {
    LibraryState& library = _library();
    if (forceUpdate) {
        // Dropping the remembered list makes the next step read the folders again. Without force,
        // files added from outside stay unnoticed.
        library.rangeList.reset();
    }
    if (!library.rangeList) {
        library.rangeList = _listRangeFiles();
    }
    co_return excludeBetSize ? withoutBetSizeEntries(*library.rangeList) : *library.rangeList;
}

// Empty text counts as missing in both branches, so a returned text has at least one character.
std::optional<QString> HeroPreflopStrategy::_loadText(const QString& path) {
    if (RangePaths::isAssetPath(path)) {
        QFile asset(RangePaths::assetFilePath(path));
        // An asset that cannot be opened becomes empty text, so the single check below covers both
        // cases.
        const QString text = asset.open(QIODevice::ReadOnly) ? QString::fromUtf8(asset.readAll()) : QString();
        if (text.isEmpty()) {
            logError(QStringLiteral("failed to load text from path:") + path);
            return std::nullopt;
        }
        return text;
    }
    QFile file(path);
    // Checked apart from opening, so that an absent user file is logged as information and an
    // unreadable one as an error.
    if (!file.exists()) {
        logInfo(QStringLiteral("file not exits,") + path);
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        logError(QStringLiteral("failed to load content:") + path, file.errorString());
        return std::nullopt;
    }
    const QString text = QString::fromUtf8(file.readAll());
    if (text.isEmpty()) {
        logInfo(QStringLiteral("failed to load content:") + path);
        return std::nullopt;
    }
    return text;
}

QCoro::Task<std::optional<QString>> HeroPreflopStrategy::loadTextFromPath(QString path) {
    co_return _loadText(path);
}

// Sets `failure` only when it returns none. It leaves logging the reason to the caller and does
// not touch the library, which lets it run on pool threads.
std::optional<QList<RangeCardFrequency>> HeroPreflopStrategy::_readRanges(const QString& path,
                                                                          QString& failure) {
    const std::optional<QString> text = _loadText(path);
    if (!text) {
        failure = QStringLiteral("no content");
        return std::nullopt;
    }
    try {
        return parseRangeFileText(*text);
    } catch (const std::exception& error) {
        failure = QString::fromStdString(error.what());
        return std::nullopt;
    }
}

QCoro::Task<std::optional<QList<RangeCardFrequency>>> HeroPreflopStrategy::loadRangesFromPath(QString path) {
    QString failure;
    std::optional<QList<RangeCardFrequency>> records = _readRanges(path, failure);
    if (!records) {
        logError(QStringLiteral("failed to load ranges from path:") + path, failure);
    }
    co_return records;
}

void HeroPreflopStrategy::_mergeBetSizes(const QString& path, const MatchTypeAndMaxBBAndMaxPlayer& setting) {
    const std::optional<QString> text = _loadText(path);
    if (!text) {
        logError(QStringLiteral("failed to load betsize from path:") + path);
        return;
    }
    // The whole file is parsed into a separate list first, so a rejected text changes no stored
    // size and creates no entry for the setting.
    QList<std::pair<HeroPosAndStageAndVillainPos, double>> sizes;
    try {
        sizes = parseBetSizeFileText(*text);
    } catch (const std::exception& error) {
        logError(QStringLiteral("failed to load betsize from path:") + path, error.what());
        return;
    }
    BetSizeMap& stored = _library().allBetSize[setting];
    // Stored sizes whose keys the file does not name are kept.
    for (const auto& [key, size] : sizes) {
        stored.insertOrAssign(key, size);
    }
}

QCoro::Task<> HeroPreflopStrategy::initBetSizeFromPath(QString path, MatchType matchType, qint64 maxBB,
                                                       qint64 maxPlayer) {
    _mergeBetSizes(path, {matchType, maxBB, maxPlayer});
    co_return;
}

// Runs on a pool thread, so it hands its result back and leaves the library alone. For
// "betsize.yaml" both fields stay empty, as that file is read during the merge.
HeroPreflopStrategy::ParsedRangeFile HeroPreflopStrategy::_parseListedFile(const RangeListEntry& entry) {
    ParsedRangeFile parsed;
    if (fileNameOf(entry.path) != QLatin1String(kBetSizeFileName)) {
        parsed.records = _readRanges(entry.path, parsed.failure);
    }
    return parsed;
}

// Merges one file into the library, on the calling thread. The folder name gives the table setting
// and the file name gives the key; if either cannot be parsed, the file is skipped.
void HeroPreflopStrategy::_loadListedFile(const RangeListEntry& entry, const ParsedRangeFile& parsed) {
    LibraryState& library = _library();
    const QString folderName = parentFolderName(entry.path);
    const std::optional<MatchTypeAndMaxBBAndMaxPlayer> setting = parseRangeDir(folderName);
    if (!setting) {
        logInfo(QStringLiteral("invalid range dirname:") + folderName);
        return;
    }
    if (fileNameOf(entry.path) == QLatin1String(kBetSizeFileName)) {
        _mergeBetSizes(entry.path, *setting);
        return;
    }
    std::shared_ptr<StageRangeMap>& stageMap = library.allstage2actions[*setting];
    // The [] lookup leaves a null pointer for a new setting, so the map has to be made before its
    // first use.
    if (!stageMap) {
        stageMap = std::make_shared<StageRangeMap>();
    }
    const QString name = fileNameWithoutExtension(entry.path);
    const std::optional<HeroPosAndStageAndVillainPos> key = parseFilename(name);
    if (!key) {
        logError(QStringLiteral("invalid range file name:") + name);
        return;
    }
    // The first file for a key wins. On a forced reload this check also protects ranges already in
    // memory, including edited ones.
    if (stageMap->contains(*key)) {
        logInfo(QStringLiteral("already add ranges to key:") + key->toString());
        return;
    }
    const std::optional<QList<RangeCardFrequency>>& records = parsed.records;
    // Checked before the key is created, so a broken user file leaves the key free for a shipped
    // file later in the list.
    if (!records) {
        logError(QStringLiteral("failed to load ranges from path:") + entry.path, parsed.failure);
        return;
    }
    RangeClassMap& classes = (*stageMap)[*key];
    // Done only now, so that a setting or tag is not offered because of a file that gave no range.
    _addTableSetting(*setting);
    if (key->tag) {
        addTags(key->decisionPoint(), *key->tag);
    }
    for (const RangeCardFrequency& record : *records) {
        classes.insertOrAssign(record.cardPair, record);
    }
    logInfo(QStringLiteral("succeed loading range:") + entry.displayName);
}

// Lists the files, parses them in parallel and merges them one by one.
QCoro::Task<> HeroPreflopStrategy::initPreflopRanges(bool forceUpdate) {
    LibraryState& library = _library();
    if (library.loaded && !forceUpdate) {
        co_return;
    }
    library.loaded = true;
    // The betsize files are kept in this list, because the merge below has to load them too.
    const QList<RangeListEntry> entries = co_await queryCurrentRangeList(false, forceUpdate);
    // Reading and parsing the files is nearly all the time a start takes: it runs on the thread pool, a file
    // per task, and the results are merged here in list order, so that which file wins stays exactly as
    // listed (user files before the shipped ones). The loading does not suspend, so no caller ever sees a
    // library that is marked loaded but only half filled.
    const QList<ParsedRangeFile> parsed =
        QtConcurrent::blockingMapped<QList<ParsedRangeFile>>(entries, &HeroPreflopStrategy::_parseListedFile);
    // The mapped results keep the order of the input, so parsed[index] belongs to entries[index].
    for (qsizetype index = 0; index < entries.size(); ++index) {
        const RangeListEntry& entry = entries[index];
        try {
            _loadListedFile(entry, parsed[index]);
        } catch (const std::exception& error) {
            // Nothing in one file may stop the others from loading.
            logError(QStringLiteral("failed to load ranges from path:") + entry.path, error.what());
        }
    }
}
