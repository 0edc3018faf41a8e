#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

#include "model/PreflopKeys.h"
#include "model/RangeCardFrequency.h"
#include "model/RangeFiles.h"
#include "model/insertion_ordered_map.h"

// The mix of every hand class of one range, in the order the classes were added.
using RangeClassMap = InsertionOrderedMap<RangeCardPair, RangeCardFrequency>;
// The ranges of one table setting, one class map per decision-point key.
using StageRangeMap = InsertionOrderedMap<HeroPosAndStageAndVillainPos, RangeClassMap>;
// Raise sizes in big blinds of one table setting, per decision-point key.
using BetSizeMap = InsertionOrderedMap<HeroPosAndStageAndVillainPos, double>;

// One analysis tab's view of the preflop range library for one table setting, with the tab's current
// decision point (hero, stage, villain, tag) that the range builder edits.
//
// The static part is the process-wide library: the ranges of every table setting, the raise sizes, the
// tags and the lists of match types, stack depths and seat counts met while loading. It is filled once
// at start-up from the user's range folder and the shipped defaults (user files first; the first file
// for a key wins) and lives for the whole run. Everything here runs on the application's event loop.
class HeroPreflopStrategy {
  public:
    // ---- the process-wide library --------------------------------------------------------------------

    // Loads every range file and "betsize.yaml" of both sources; does nothing once loaded unless forced.
    // A forced load lists the files again and adds the keys that are not in memory yet; keys already in
    // memory keep their ranges. No single bad file stops the loading; each is logged and skipped.
    static QCoro::Task<> initPreflopRanges(bool forceUpdate = false);

    // Every range file of both sources, user files first (a remembered list unless forced). With
    // excludeBetSize the "betsize." entries are left out of the returned list.
    static QCoro::Task<QList<RangeListEntry>> queryCurrentRangeList(bool excludeBetSize,
                                                                    bool forceUpdate = false);

    // The UTF-8 text of a range or betsize file ("assets/ranges/..." paths are read from the assets), or
    // none when it is missing or empty.
    static QCoro::Task<std::optional<QString>> loadTextFromPath(QString path);

    // The records of a range file, or none when it is missing, empty or unreadable (logged at error
    // level as "failed to load ranges from path:" with the reason).
    static QCoro::Task<std::optional<QList<RangeCardFrequency>>> loadRangesFromPath(QString path);

    // Merges a "betsize.yaml" into the raise sizes of a table setting; its entries replace stored ones.
    static QCoro::Task<> initBetSizeFromPath(QString path, MatchType matchType, qint64 maxBB,
                                             qint64 maxPlayer);

    // <documents>/Brivane/preflopranges/<range folder of the table setting>.
    static QString getCustomRangeRootDir(MatchType matchType, qint64 maxBB, qint64 maxPlayer);

    // Records a tag of a decision point: a new tag goes to the front, a known one stays where it is.
    static void addTags(const PreflopDecisionPoint& point, const QString& tag);

    // All tags of all decision points, each once, in the order first met.
    static QStringList queryAllTags();

    // Match types, stack depths and seat counts that have at least one range, in the order first met.
    static const QList<MatchType>& allMatchTypes();
    static const QList<qint64>& allBBSets();
    static const QList<qint64>& allPlayerSets();

    // Whether initPreflopRanges has run.
    static bool isLoaded();

    // Forgets everything loaded, saved and tagged, so that the next initPreflopRanges starts from
    // nothing (tests start each case from an empty library this way).
    static void resetLibrary();

    // The default raise sizes per decision point, independent of the table setting (70 entries).
    static const std::unordered_map<PreflopDecisionPoint, double>& posAndStage2RaiseSize();

    // The default table's raise size of a decision point, or 0 when it has none.
    static double getDefaultRaiseSize(TablePosition position, PreflopStage stage,
                                      std::optional<TablePosition> vallian);

    // ---- one tab's view ------------------------------------------------------------------------------

    // With copy true the object works on a private copy of the table setting's ranges (edits reach the
    // library when saved); with copy false it shares the library's map of the table setting (a new
    // empty map, not entered into the library, when there is none).
    HeroPreflopStrategy(bool copy, MatchType matchType, qint64 maxBB, qint64 maxPlayer, TablePosition hero,
                        std::optional<QString> tag = std::nullopt);

    TablePosition hero() const { return hero_; }
    PreflopStage stage() const { return stage_; }
    std::optional<TablePosition> vallian() const { return vallian_; }
    MatchType matchType() const { return matchType_; }
    qint64 maxBB() const { return maxBB_; }
    qint64 maxPlayer() const { return maxPlayer_; }
    const std::optional<QString>& tag() const { return tag_; }
    MatchTypeAndMaxBBAndMaxPlayer tableSetting() const { return {matchType_, maxBB_, maxPlayer_}; }

    HeroPosAndStageAndVillainPos getPreflopKey(TablePosition hero, PreflopStage stage,
                                               std::optional<TablePosition> vallian,
                                               std::optional<QString> tag) const;
    HeroPosAndStageAndVillainPos getCurrentKey() const;

    // The classes of (position, stage, vallian, this object's tag) in stored order; none when the key has
    // no range (an empty list when its range holds no class).
    std::optional<QList<RangeCardFrequency>> getRanges(PreflopStage stage, TablePosition position,
                                                       std::optional<TablePosition> vallian) const;

    // The record of one class under (position, stage, vallian, tag); none when key or class is missing.
    std::optional<RangeCardFrequency> getCardFreq(const RangeCardPair& pair, TablePosition position,
                                                  PreflopStage stage,
                                                  std::optional<TablePosition> vallian) const;

    // The raise size in big blinds: the stored size of the key, else of the key without tag when this
    // object has a tag, else the default table's size, else 0.
    double getRaiseSize(TablePosition position, PreflopStage stage,
                        std::optional<TablePosition> vallian) const;

    // The raise size of the current key, with the same fallbacks.
    double getCurrentPreflopBetSize() const;

    // The tags of this object's (hero, stage, vallian), newest first.
    QStringList queryCurrentTags() const;

    // Moves to another stage; the villain is dropped for RFI whatever was passed.
    void setPrelopStage(PreflopStage stage, std::optional<TablePosition> vallian);

    // Stores a raise size under the current key in the process-wide raise sizes of the table setting
    // (also for an object with a private copy of the ranges).
    void updateBetSize(double size);

    // ---- editing, saving and copying -----------------------------------------------------------------

    // Replaces the current range by the classes of a range text, all at raise 100 unless weighted.
    // Raises RangeLibraryError("invalid range string", translated) when the text names no class, and
    // passes RangeTextError on when the text is rejected; the range is unchanged on any error.
    void setRangeStr(const QString& text);

    // Replaces the current range by the records; a later record for a class replaces an earlier one.
    void setCurrentRanges(const QList<RangeCardFrequency>& records);

    // Writes single classes into the current range, keeping all other classes.
    void updatCardFreq(const QList<RangeCardFrequency>& records);

    // Copies the untagged range of another seat at the current stage and villain to the current key,
    // with its stored raise size. Raises RangeLibraryError("The range of {src_pos} in stage {stage} is
    // empty", translated and filled) when that range is missing or empty; nothing changes then.
    void copyCurrentStageRangeFromPosition(TablePosition sourceSeat);

    // Replaces the current range by the shipped default of the current key, or removes it when there is
    // no default; then calls onDone.
    QCoro::Task<> useDefaultRangesForCurrent(std::function<void()> onDone = {});

    // The shipped default range of a decision point, or none (logged) when it is missing or unreadable.
    static QCoro::Task<std::optional<RangeClassMap>> loadPreflopStrategyFromDefaultAsset(
        MatchType matchType, qint64 maxBB, qint64 maxPlayer, std::optional<QString> tag, TablePosition hero,
        PreflopStage stage, std::optional<TablePosition> vallian);

    // Empties the current range and saves it untagged, which deletes its user file. Yields false.
    QCoro::Task<bool> clearCurrentRange();

    // Saves the current range as a user range file named with fileTag (independent of this object's
    // tag), together with the table setting's "betsize.yaml", and hands this object's ranges to the
    // library. Yields false, after deleting the file, when the range has no raise, call or all-in.
    // File-system failures raise RangeLibraryError; nothing is half-written.
    QCoro::Task<bool> saveCurrentPreflopStrategyToDocumentDir(std::optional<QString> fileTag);

    // Copies the user range folder of this table setting to the same match type and seat count at stack
    // depth destBB, then reloads the library. Raises RangeLibraryError("Empty src directory:" + path)
    // when there is no user folder to copy.
    QCoro::Task<> copyCurrentMaxBBRangesToDestBB(qint64 destBB) const;

  private:
    struct LibraryState;
    static LibraryState& _library();

    static void _addTableSetting(const MatchTypeAndMaxBBAndMaxPlayer& setting);
    static QList<RangeListEntry> _listRangeFiles();
    static std::optional<QString> _loadText(const QString& path);
    static std::optional<QList<RangeCardFrequency>> _readRanges(const QString& path, QString& failure);
    static void _mergeBetSizes(const QString& path, const MatchTypeAndMaxBBAndMaxPlayer& setting);
    // A range file read and parsed ahead of merging (none for "betsize.yaml").
    struct ParsedRangeFile {
        std::optional<QList<RangeCardFrequency>> records;
        QString failure;
    };
    static ParsedRangeFile _parseListedFile(const RangeListEntry& entry);
    static void _loadListedFile(const RangeListEntry& entry, const ParsedRangeFile& parsed);
    const double* _storedBetSize(const HeroPosAndStageAndVillainPos& key) const;

    TablePosition hero_;
    PreflopStage stage_ = PreflopStage::RFI;
    std::optional<TablePosition> vallian_;
    MatchType matchType_;
    qint64 maxBB_;
    qint64 maxPlayer_;
    std::optional<QString> tag_;
    std::shared_ptr<StageRangeMap> _stage2actions;
};
