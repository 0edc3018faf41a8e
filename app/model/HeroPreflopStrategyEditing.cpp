// Editing the current range, loading the shipped default, saving user range files and copying them.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>

#include "model/HeroPreflopStrategy.h"
#include "model/PreflopRangeLibraryState.h"
#include "model/RangeLibraryError.h"
#include "model/RangePaths.h"
#include "utils/io.h"
#include "utils/log.h"
#include "utils/tr.h"

namespace {

// Changes the range under the current key and moves ranges between memory, the user's folder and
// the shipped defaults. Edits touch only the object's stage map, while copying from another seat
// also writes the library's raise sizes. A save writes the file first and then gives the stage map
// to the library; clearing goes through the same save, which deletes the file of a range without
// action. Copying to another stack depth works on the files and then forces a library reload.
// Failed saves and folder copies are logged and thrown on to the caller.
const char* const kInvalidRangeString = QT_TRANSLATE_NOOP("Quintor", "invalid range string");
// The macro only marks the text for translation; trText looks it up when the error is raised. The
// names in braces must match those passed to fillPlaceholders.
const char* const kEmptySourceRange =
    QT_TRANSLATE_NOOP("Quintor", "The range of {src_pos} in stage {stage} is empty");

QString optionalSeatName(const std::optional<TablePosition>& seat) {
    return seat ? name(*seat) : QStringLiteral("null");
}

QString optionalSeatText(const std::optional<TablePosition>& seat) {
    return seat ? toString(*seat) : QStringLiteral("null");
}

// Whether any class of the range is played: raised, called or shoved (folds alone do not count).
// A save or copy that fails is logged once, with its cause, before the caller shows it.
void logFailedWrite(const char* what) {
    // std::current_exception() is set only while an exception is being handled, so call this from
    // inside a catch block.
    logError(QString::fromLatin1(what) + QStringLiteral(": ") +
             QString::fromStdString(exceptionText(std::current_exception())));
}

// Decides in a save between writing the file and deleting it. An empty range, or one whose classes
// all have raise, call and all-in at 0, gives false; one class with raise 5 is enough for true.
bool hasAction(const RangeClassMap& classes) {
    for (const auto& [pair, record] : classes) {
        if (record.raise > 0 || record.call > 0 || record.allin > 0) {
            return true;
        }
    }
    return false;
}

// Makes the folder and its parents; a folder that cannot be made is refused with the system's words for
// the cause ("Not a directory", "Permission denied").
void makeFolder(const QString& path) {
    // The overload with an error code reports failure without throwing, so the error can be
    // reworded below. A folder that already exists is no error.
    std::error_code error;
    std::filesystem::create_directories(toFsPath(path), error);
    // Lack of an error is not taken as proof: the path must also be a folder now, and not, say, a
    // plain file of that name.
    if (!error && !QFileInfo(path).isDir()) {
        error = std::make_error_code(std::errc::not_a_directory);
    }
    if (error) {
        throw RangeLibraryError(QStringLiteral("failed to create folder:") + path + QStringLiteral(", ") +
                                QString::fromLocal8Bit(std::strerror(error.value())));
    }
}

}  // namespace

void HeroPreflopStrategy::setRangeStr(const QString& text) {
    const QList<RangeCardFrequency> records = RangeCardFrequency::createCardPairsFromStr(text);
    if (records.isEmpty()) {
        throw RangeLibraryError(trText(kInvalidRangeString));
    }
    // Parsing and the empty check come first, so a rejected text has not touched the map.
    setCurrentRanges(records);
}

void HeroPreflopStrategy::setCurrentRanges(const QList<RangeCardFrequency>& records) {
    const HeroPosAndStageAndVillainPos key = getCurrentKey();
    logInfo(QStringLiteral("set current range key:") + key.toString());
    // The new range is built aside and swapped in whole, so classes missing from the records are
    // gone afterwards. An empty list leaves the key present with no classes, which getRanges
    // reports as an empty list, not as none.
    RangeClassMap classes;
    for (const RangeCardFrequency& record : records) {
        classes.insertOrAssign(record.cardPair, record);
    }
    _stage2actions->insertOrAssign(key, std::move(classes));
}

void HeroPreflopStrategy::updatCardFreq(const QList<RangeCardFrequency>& records) {
    // Without this return, the [] lookup below would create an empty range for a key that had
    // none.
    if (records.isEmpty()) {
        return;
    }
    RangeClassMap& classes = (*_stage2actions)[getCurrentKey()];
    for (const RangeCardFrequency& record : records) {
        classes.insertOrAssign(record.cardPair, record);
    }
}

void HeroPreflopStrategy::copyCurrentStageRangeFromPosition(TablePosition sourceSeat) {
    logInfo(QStringLiteral("copy range from ") + toString(sourceSeat) + QStringLiteral(" ,current stage:") +
            toString(stage_) + QStringLiteral(", vallian:") + optionalSeatName(vallian_));
    // The source key has no tag even when this object has one. With tag "x", copying from UTG
    // reads (UTG, stage, villain, no tag) and writes (hero, stage, villain, "x").
    const HeroPosAndStageAndVillainPos sourceKey = getPreflopKey(sourceSeat, stage_, vallian_, std::nullopt);
    const RangeClassMap* source = _stage2actions->find(sourceKey);
    if (source == nullptr || source->empty()) {
        throw RangeLibraryError(fillPlaceholders(trText(kEmptySourceRange), {},
                                                 {{"src_pos", name(sourceSeat)}, {"stage", name(stage_)}}));
    }
    const HeroPosAndStageAndVillainPos currentKey = getCurrentKey();
    // Copy before inserting: inserting may move the map's storage under `source`.
    RangeClassMap copy = *source;
    _stage2actions->insertOrAssign(currentKey, std::move(copy));
    // Only a size stored for the source key is copied, not a default one. If there is none, the
    // size of the current key stays as it was.
    if (const double* sourceSize = _storedBetSize(sourceKey)) {
        // The value is taken out first, because inserting into the same size map may move the
        // storage the pointer leads to.
        const double size = *sourceSize;
        _library().allBetSize[tableSetting()].insertOrAssign(currentKey, size);
    }
}

// The parameters are taken by value so that they live in the coroutine's own frame. A missing or
// unparsable asset is logged and ends as none, so callers need to handle just that one outcome.
QCoro::Task<std::optional<RangeClassMap>> HeroPreflopStrategy::loadPreflopStrategyFromDefaultAsset(
    MatchType matchType, qint64 maxBB, qint64 maxPlayer, std::optional<QString> tag, TablePosition hero,
    PreflopStage stage, std::optional<TablePosition> vallian) {
    const QString assetPath = RangePaths::kAssetRangePrefix + getRangeDir(matchType, maxBB, maxPlayer) +
                              u'/' + formatRangeFileName(hero, stage, vallian, tag);
    try {
        QFile asset(RangePaths::assetFilePath(assetPath));
        if (!asset.open(QIODevice::ReadOnly)) {
            // Thrown here so that the handler below logs it in the same way as a parse error.
            throw RangeLibraryError(QStringLiteral("asset not found:") + assetPath);
        }
        const QString text = QString::fromUtf8(asset.readAll());
        if (text.isEmpty()) {
            logInfo(QStringLiteral("failed to load default range for hero:") + toString(hero) +
                    QStringLiteral(",stage:") + toString(stage) + QStringLiteral(",villian:") +
                    optionalSeatText(vallian));
            co_return std::nullopt;
        }
        RangeClassMap classes;
        for (const RangeCardFrequency& record : parseRangeFileText(text)) {
            classes.insertOrAssign(record.cardPair, record);
        }
        co_return classes;
    } catch (const std::exception& error) {
        logError("loadFromAsset", error.what());
        co_return std::nullopt;
    }
}

QCoro::Task<> HeroPreflopStrategy::useDefaultRangesForCurrent(std::function<void()> onDone) {
    // The key is fixed before the load, so the result goes to the decision point that was current
    // at the call.
    const HeroPosAndStageAndVillainPos key = getCurrentKey();
    std::optional<RangeClassMap> defaults = co_await loadPreflopStrategyFromDefaultAsset(
        matchType_, maxBB_, maxPlayer_, tag_, hero_, stage_, vallian_);
    if (!defaults) {
        // Removing the key, instead of storing an empty range, makes getRanges answer none. The
        // user's file is not touched here.
        _stage2actions->remove(key);
        logInfo(QStringLiteral("failed to load default range for key:") + key.toString());
    } else {
        _stage2actions->insertOrAssign(key, std::move(*defaults));
    }
    // Runs after both outcomes; calling an empty std::function would throw.
    if (onDone) {
        onDone();
    }
}

QCoro::Task<bool> HeroPreflopStrategy::clearCurrentRange() {
    // The key stays in the map with no classes. Without action, the save below takes its delete
    // branch.
    if (RangeClassMap* classes = _stage2actions->find(getCurrentKey())) {
        classes->clear();
    }
    co_return co_await saveCurrentPreflopStrategyToDocumentDir(std::nullopt);
}

QCoro::Task<bool> HeroPreflopStrategy::saveCurrentPreflopStrategyToDocumentDir(
    std::optional<QString> fileTag) {
    try {
        // An empty tag counts as no tag, so it neither shapes the file name nor enters the tag
        // list.
        if (fileTag && fileTag->isEmpty()) {
            fileTag.reset();
        }
        const MatchTypeAndMaxBBAndMaxPlayer setting = tableSetting();
        const QString folder = getCustomRangeRootDir(matchType_, maxBB_, maxPlayer_);
        makeFolder(folder);
        const QString fileName = formatRangeFileName(hero_, stage_, vallian_, fileTag);
        const QString path = QDir(folder).filePath(fileName);

        // The range comes from the current key with this object's own tag; fileTag affects the
        // file name and the tagged copy made at the end.
        const HeroPosAndStageAndVillainPos key = getCurrentKey();
        const RangeClassMap* classes = _stage2actions->find(key);
        if (classes == nullptr || !hasAction(*classes)) {
            logInfo(QStringLiteral("empty actions for preflop range ,stage:") + toString(stage_) +
                    QStringLiteral(",villain pos:") + optionalSeatText(vallian_) +
                    QStringLiteral(",so we delete the custom file path:") + path);
            // A file that was never there is fine; only a failed removal raises.
            if (QFileInfo::exists(path) && !QFile::remove(path)) {
                throw RangeLibraryError(QStringLiteral("failed to delete file:") + path);
            }
            co_return false;
        }

        logInfo(QStringLiteral("save stage:") + toString(stage_) + QStringLiteral(" from villain :") +
                optionalSeatText(vallian_) + QStringLiteral(" prelop ranges to path:") + path);
        // Written before the library is changed, so a failed write leaves the library without this
        // range map.
        writeTextFileAtomically(path, formatRangeFileText(classes->values()));

        LibraryState& library = _library();
        // From here the library and this object hold the same map, even if the object began with a
        // private copy. Its later edits are then visible through the library without another save.
        library.allstage2actions[setting] = _stage2actions;

        // With no remembered list there is nothing to update, since the next query lists the
        // folder afresh.
        if (library.rangeList) {
            const RangeListEntry entry = rangeListEntry(path, true);
            // Removing first avoids a double entry: saving b in [a, b, c] gives [b, a, c].
            library.rangeList->removeAll(entry);
            library.rangeList->prepend(entry);
        }

        const auto betSizes = library.allBetSize.find(setting);
        if (betSizes != library.allBetSize.end() && !betSizes->second.empty()) {
            QList<std::pair<HeroPosAndStageAndVillainPos, double>> sizes;
            // All sizes of the table setting are written, not just that of the current key,
            // because the file holds the whole setting.
            for (const auto& [sizeKey, size] : betSizes->second) {
                sizes.append({sizeKey, size});
            }
            writeTextFileAtomically(QDir(folder).filePath(QLatin1String(kBetSizeFileName)),
                                    formatBetSizeFileText(sizes));
        }

        _addTableSetting(setting);

        if (fileTag) {
            addTags(key.decisionPoint(), *fileTag);
            // `classes` points into the map that is about to grow, so the copy must exist before
            // the insertion. The tagged key then answers lookups without a reload.
            RangeClassMap copy = *classes;
            _stage2actions->insertOrAssign(getPreflopKey(hero_, stage_, vallian_, fileTag), std::move(copy));
        }
        co_return true;
    } catch (...) {
        logFailedWrite("cannot save the ranges");
        throw;
    }
}

QCoro::Task<> HeroPreflopStrategy::copyCurrentMaxBBRangesToDestBB(qint64 destBB) const {
    try {
        const QString source = getCustomRangeRootDir(matchType_, maxBB_, maxPlayer_);
        if (!QFileInfo(source).isDir()) {
            throw RangeLibraryError(QStringLiteral("Empty src directory:") + source);
        }
        // Only the stack depth differs: from 100 to 200, Cash_100BB_6Max is copied to
        // Cash_200BB_6Max.
        const QString destination = getCustomRangeRootDir(matchType_, destBB, maxPlayer_);
        makeFolder(destination);
        const QDir sourceDir(source);
        const QDir destinationDir(destination);
        // Takes the files directly in the folder, "betsize.yaml" included, but no subfolders.
        for (const QString& fileName : sourceDir.entryList(QDir::Files, QDir::Name)) {
            copyFileAtomically(sourceDir.filePath(fileName), destinationDir.filePath(fileName));
        }
        // Forced, because an unforced call returns at once when the library is already loaded and
        // would miss the new files.
        co_await initPreflopRanges(true);
    } catch (...) {
        logFailedWrite("cannot copy the ranges");
        throw;
    }
}
