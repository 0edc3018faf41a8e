#pragma once

#include <QList>
#include <QString>
#include <chrono>
#include <optional>
#include <utility>

#include "model/PreflopKeys.h"
#include "model/RangeCardFrequency.h"

// Names and contents of range folders, range files and "betsize.yaml".

inline constexpr const char* kBetSizeFileName = "betsize.yaml";

// One entry of the range list: the display name ("User Define Cash_100BB_6Max/UTG_RFI",
// "Default Cash_100BB_6Max/UTG_RFI") and the path (a full file path, or an "assets/ranges/..." path).
struct RangeListEntry {
    QString displayName;
    QString path;

    bool operator==(const RangeListEntry&) const = default;
};

// The range list entry of a file: "User Define" (user file) or "Default" (asset), translated, a blank, the
// name of the folder the file lies in, "/" and the file name without its extension.
RangeListEntry rangeListEntry(const QString& path, bool userFile);

// The range folder name of a table setting: "Cash_100BB_6Max".
QString getRangeDir(MatchType matchType, qint64 maxBB, qint64 maxPlayer);

// Reads a range folder name: three parts split at "_", the match type name exactly, then the stack depth
// and the seat count as decimal integers followed by two and three characters that are not compared.
// Logs "invalid range dir:" at error level and gives none for any other name.
std::optional<MatchTypeAndMaxBBAndMaxPlayer> parseRangeDir(const QString& name);

// "UTG_RFI.yaml", "UTG_RFI_3x.yaml", "BB_FaceRFI_from_BU.yaml", "BB_FaceRFI_from_BU_wide.yaml"; an empty
// tag counts as none.
QString formatRangeFileName(TablePosition hero, PreflopStage stage, std::optional<TablePosition> vallian,
                            const std::optional<QString>& tag);

// Reads a range file name (up to two extensions are dropped): hero_stage, hero_stage_tag,
// hero_stage_from_villain or hero_stage_from_villain_tag with exact seat and stage names. None for any
// other name.
std::optional<HeroPosAndStageAndVillainPos> parseFilename(const QString& name);

// The file name without its last extension: "UTG_RFI" for "UTG_RFI.yaml".
QString fileNameWithoutExtension(const QString& path);

// The records of a range file's YAML text, in file order; a later entry for a class replaces the earlier
// one's mix and keeps its place. Raises RangeRecordError for a bad record, RangeLibraryError when the top
// level is not a mapping, and YAML::Exception for text that is not YAML.
QList<RangeCardFrequency> parseRangeFileText(const QString& text);

// The range file text of records: class text as key, record below it, two blanks of indentation per
// level, strings in single quotes, numbers as decimals.
QString formatRangeFileText(const QList<RangeCardFrequency>& records);

// One "betsize.yaml" line per key: "{hero: TablePosition.BU, stage: PreflopStage.RFI, vallian: null,
// tag: null}: 2.5"; a key too long for that form (a tag of about a thousand characters) is written as an
// explicit key, "? {...}" and ": 2.5" on two lines.
QString formatBetSizeFileText(const QList<std::pair<HeroPosAndStageAndVillainPos, double>>& sizes);

// The entries of a "betsize.yaml" text, in file order. Every entry is logged ("betsize key:" key
// ",value:" value); an entry whose key or value cannot be read is logged at error level and skipped. A
// value that is not a floating-point number is read through its text. Raises RangeLibraryError when the
// top level is not a mapping and YAML::Exception for text that is not YAML.
QList<std::pair<HeroPosAndStageAndVillainPos, double>> parseBetSizeFileText(const QString& text);

// A raise size as written to files: the shortest decimal that reads back to the same value, always with
// a decimal point ("2.5", "3.0", "0.0000001").
QString formatDecimal(double value);

// Writes the text as UTF-8 to a temporary file in the target's folder, flushes it to disk and renames it
// into place, so the target holds either its old or its new content. Raises RangeLibraryError when that
// fails (the target is then unchanged). Temporary files that killed writers left in the folder
// (".quintor-XXXXXX.tmp", untouched for kDeadTemporaryFileAge) are removed first.
void writeTextFileAtomically(const QString& path, const QString& text);
inline constexpr std::chrono::seconds kDeadTemporaryFileAge{600};

// Copies a file the same way, replacing the destination. Raises RangeLibraryError when that fails.
void copyFileAtomically(const QString& source, const QString& destination);
