/*
 * Reads and writes the program's settings as typed values through settings_store, and trims the
 * folder of solved flops to the stored limit. Getters go through a reader that gives nothing for
 * an absent or unreadable value, so that a default can step in. Setters go through writeValue,
 * which also advances the process-wide game revision when a value that shapes the game changes.
 * keepUnreadableStoreAside has to run before the first write, because it judges the file as the
 * last run left it. The cache trim runs from callOnInit and takes its limit from the same
 * settings.
 */
#include "model/Setting.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QThread>
#include <QUtf8StringView>
#include <QVariant>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

#include "model/PresolvedFlop.h"
#include "model/SettingsStore.h"
#include "utils/io.h"
#include "utils/log.h"

namespace {

void warnInvalidValue(const QString& key, const QVariant& value) {
    logWarning("invalid stored setting value, using the default:" + key, value.toString());
}

// Absent and unreadable values both come back as none, so callers need a single fallback; only the
// unreadable one is logged.
std::optional<double> readDouble(const QString& key) {
    const QVariant value = settings_store::value(key);
    if (!value.isValid()) {
        return std::nullopt;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok) {
        warnInvalidValue(key, value);
        return std::nullopt;
    }
    return number;
}

// The whole text has to be an integer: a stored "2.5" is not cut to 2 but logged and treated as
// absent.
std::optional<int> readInt(const QString& key) {
    const QVariant value = settings_store::value(key);
    if (!value.isValid()) {
        return std::nullopt;
    }
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok) {
        warnInvalidValue(key, value);
        return std::nullopt;
    }
    return number;
}

// INI files give booleans back as text; only the texts QSettings itself writes (and 0/1) count.
std::optional<bool> readBool(const QString& key) {
    const QVariant value = settings_store::value(key);
    if (!value.isValid()) {
        return std::nullopt;
    }
    // A value whose write the disk refused is handed back from memory with its own type, so a real
    // bool can arrive here as well as text.
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool();
    }
    // Blanks and case are ignored, so " TRUE " reads as true, while a word such as "yes" falls
    // through to the warning and the default.
    const QString text = value.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1")) {
        return true;
    }
    if (text == QLatin1String("false") || text == QLatin1String("0")) {
        return false;
    }
    warnInvalidValue(key, value);
    return std::nullopt;
}

// Names the reader that applies to a key, so that the stored file can be checked without calling
// the getters.
enum class StoredKind { Double, Int, Bool };

// Whether a stored value reads as its kind, by the readers' own rules.
bool readableAs(const QVariant& value, StoredKind kind) {
    bool ok = false;
    switch (kind) {
        case StoredKind::Double:
            value.toDouble(&ok);
            return ok;
        case StoredKind::Int:
            value.toInt(&ok);
            return ok;
        case StoredKind::Bool:
            break;
    }
    // The bool rule is repeated from readBool and has to stay in step with it; otherwise a value
    // could be set aside as unreadable that the getter accepts, or the reverse.
    if (value.typeId() == QMetaType::Bool) {
        return true;
    }
    const QString text = value.toString().trimmed().toLower();
    return text == QLatin1String("true") || text == QLatin1String("1") || text == QLatin1String("false") ||
           text == QLatin1String("0");
}

// Lists the keys whose values keepUnreadableStoreAside checks, each with the type its getter
// reads. A new setting needs an entry here, or a bad value of it goes unnoticed at that check.
std::vector<std::pair<QString, StoredKind>> storedKeys() {
    std::vector<std::pair<QString, StoredKind>> keys = {
        {Setting::kRakeRateKey, StoredKind::Double},
        {Setting::kRakeCapKey, StoredKind::Double},
        {Setting::kStartPotSizeKey, StoredKind::Int},
        {Setting::kEffectStackSizeKey, StoredKind::Int},
        {Setting::kTargetExploitabilityKey, StoredKind::Double},
        {Setting::kMaxSolveThreadNumberKey, StoredKind::Int},
        {Setting::kMaxCacheCountOfSolvedFlopKey, StoredKind::Int},
        {Setting::kRemoveFullRaiseCardOnCallingPositionKey, StoredKind::Bool},
        {Setting::kLightThemeKey, StoredKind::Bool},
        {Setting::kPotFromActionLineKey, StoredKind::Bool}};
    for (const char* key : kBetSizeKeys) {
        keys.emplace_back(key, StoredKind::Double);
    }
    return keys;
}

// Whether the file's bytes are lines of text the store reads as sections, comments or key=value pairs.
bool wellFormedSettingsText(const QByteArray& bytes) {
    // A zero byte is valid UTF-8, so it needs a test of its own.
    if (bytes.contains('\0') || !QUtf8StringView(bytes).isValidUtf8()) {
        return false;
    }
    for (const QByteArray& raw : bytes.split('\n')) {
        // Trimming also drops the carriage return of files with Windows line ends.
        const QByteArray line = raw.trimmed();
        const bool section = line.startsWith('[') && line.endsWith(']');
        // The key before the equals sign may not be empty: "a=5" has the sign at index 1 and
        // passes, "=5" has it at 0 and a line without one gives -1, so both fail.
        if (!line.isEmpty() && !line.startsWith(';') && !line.startsWith('#') && !section &&
            line.indexOf('=') <= 0) {
            return false;
        }
    }
    return true;
}

// One counter for the process, shared by every Setting object and starting at 0; writeValue
// advances it through the reference.
int& gameRevisionCounter() {
    static int revision = 0;
    return revision;
}

void writeValue(const QString& key, const QVariant& value) {
    // Compared before the write, since afterwards the store would already answer with the new
    // value. The comparison is by text because an INI file gives numbers back as text. An absent
    // key reads as empty text, so storing 0.05 for the first time counts as a change even where
    // 0.05 was already the default in use.
    const bool changed = settings_store::value(key).toString() != value.toString();
    settings_store::setValue(key, value);
    // The theme, the cache size and the thread count leave the game a solve plays unchanged.
    static const QStringList outsideTheGame = {QString::fromLatin1(Setting::kLightThemeKey),
                                               QString::fromLatin1(Setting::kMaxCacheCountOfSolvedFlopKey),
                                               QString::fromLatin1(Setting::kMaxSolveThreadNumberKey)};
    // The counter moves even when the disk refused the write, because the new value is still the
    // one read for the rest of the run.
    if (changed && !outsideTheGame.contains(key)) {
        ++gameRevisionCounter();
    }
}

// Holds the access time read once per file, so that the sort compares fixed numbers instead of
// asking the disk again at each comparison.
struct CachedFile {
    QString path;
    qint64 lastAccessMSecs;
};

// Oldest access first; a file that vanished since the listing sorts first and is skipped later.
std::vector<CachedFile> sortByLastAccess(const QStringList& files) {
    std::vector<CachedFile> sorted;
    sorted.reserve(static_cast<std::size_t>(files.size()));
    for (const QString& path : files) {
        const QFileInfo info(path);
        sorted.push_back(
            {path, info.exists() ? info.lastRead().toMSecsSinceEpoch() : std::numeric_limits<qint64>::min()});
    }
    // Stable, so files with equal access times keep the order of the listing.
    std::stable_sort(sorted.begin(), sorted.end(), [](const CachedFile& left, const CachedFile& right) {
        return left.lastAccessMSecs < right.lastAccessMSecs;
    });
    return sorted;
}

}  // namespace

// Looks the key up in a fixed table that has to cover the same twelve keys as kBetSizeKeys. The
// sizes are fractions of the pot: 0.33 into a pot of 20 is a bet of 6.6.
double defaultBetSizeFor(const QString& key) {
    static const std::array<std::pair<const char*, double>, 12> kDefaults = {{
        {kIpFlopBetSizeKey, 0.33},
        {kOOPFlopBetSizeKey, 0.33},
        {kIpFlopRaiseSizeKey, 0.5},
        {kOOPFlopRaiseSizeKey, 0.5},
        {kIpTurnBetSizeKey, 0.66},
        {kOOPTurnBetSizeKey, 0.66},
        {kIpTurnRaiseSizeKey, 1.0},
        {kOOPTurnRaiseSizeKey, 1.0},
        {kIpRiverBetSizeKey, 1.0},
        {kOOPRiverBetSizeKey, 1.0},
        {kIpRiverRaiseSizeKey, 2.0},
        {kOOPRiverRaiseSizeKey, 2.0},
    }};
    for (const auto& [name, size] : kDefaults) {
        if (key == QLatin1String(name)) {
            return size;
        }
    }
    throw std::invalid_argument("unknown bet size key:" + key.toStdString());
}

std::optional<QString> Setting::keepUnreadableStoreAside() {
    QSettings store;
    const QString path = store.fileName();
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    QStringList unreadable;
    for (const auto& [key, kind] : storedKeys()) {
        // Read from QSettings directly rather than through settings_store, because the contents of
        // the file are in question here, not values kept in memory.
        const QVariant value = store.value(key);
        if (value.isValid() && !readableAs(value, kind)) {
            unreadable.append(key);
        }
    }
    // Both tests are needed: the text check looks at the raw bytes, and the status reports what
    // QSettings itself could not parse.
    const bool wellFormed = wellFormedSettingsText(bytes) && store.status() != QSettings::FormatError;
    if (wellFormed && unreadable.isEmpty()) {
        return std::nullopt;
    }
    // The time in the name goes down to the second. QFile::copy does not overwrite, so an existing
    // file of that name makes the copy fail and stays untouched.
    const QString backup = path + QStringLiteral(".unreadable-") +
                           QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    logWarning("the settings file could not be read in full, the defaults stand in:" + path,
               wellFormed ? "unreadable values of " + unreadable.join(QStringLiteral(", "))
                          : QStringLiteral("not a settings file"));
    // The copy comes before anything is removed; if it fails, the original stays in place and the
    // empty path tells the caller that no copy was kept.
    if (!QFile::copy(path, backup)) {
        logError("cannot keep the unreadable settings file:" + backup);
        return QString();
    }
    // A sound file anew with what could be read, so that the next start finds nothing to say.
    std::vector<std::pair<QString, QVariant>> readable;
    for (const QString& key : store.allKeys()) {
        if (!unreadable.contains(key)) {
            readable.emplace_back(key, store.value(key));
        }
    }
    // The copy already exists at this point, so its path is returned even when the original cannot
    // be replaced.
    if (!QFile::remove(path)) {
        logError("cannot replace the unreadable settings file:" + path);
        return backup;
    }
    QSettings fresh;
    for (const auto& [key, value] : readable) {
        fresh.setValue(key, value);
    }
    // Writes the file now instead of leaving it to a later flush by QSettings.
    fresh.sync();
    return backup;
}

int Setting::gameRevision() {
    return gameRevisionCounter();
}

// Created on the first call and kept until the program ends. Other Setting objects share the store
// and the revision with it, but each has its own light-theme flag.
Setting& Setting::instance() {
    static Setting setting;
    return setting;
}

// The getters return a task but wait for nothing: the store is read within the coroutine, and the
// default covers both a missing and an unreadable value.
QCoro::Task<double> Setting::getRakeRate() {
    co_return readDouble(kRakeRateKey).value_or(0.05);
}

QCoro::Task<double> Setting::getRakeCap() {
    co_return readDouble(kRakeCapKey).value_or(20.0);
}

QCoro::Task<int> Setting::getStartPotSize() {
    co_return readInt(kStartPotSizeKey).value_or(20);
}

QCoro::Task<int> Setting::getEffectStackSize() {
    co_return readInt(kEffectStackSizeKey).value_or(100);
}

QCoro::Task<double> Setting::getTargetExploitability() {
    co_return readDouble(kTargetExploitabilityKey).value_or(0.003);
}

// The fallback follows the machine the program runs on and is not stored, so it can differ from
// one computer to another.
QCoro::Task<int> Setting::getMaxSolveThreadNumber() {
    co_return readInt(kMaxSolveThreadNumberKey).value_or(QThread::idealThreadCount());
}

QCoro::Task<int> Setting::getMaxCacheCountOfSolvedFlop() {
    co_return readInt(kMaxCacheCountOfSolvedFlopKey).value_or(4);
}

QCoro::Task<bool> Setting::isRemoveFullRaiseCardOnCallingPosition() {
    co_return readBool(kRemoveFullRaiseCardOnCallingPositionKey).value_or(true);
}

QCoro::Task<bool> Setting::isPotFromActionLine() {
    co_return readBool(kPotFromActionLineKey).value_or(true);
}

// Refreshes the flag that lightTheme() gives out without a task; until this or enableLight() has
// run, that flag does not reflect the store.
QCoro::Task<bool> Setting::isLightTheme() {
    lightTheme_ = readBool(kLightThemeKey).value_or(false);
    co_return lightTheme_;
}

// Gives none instead of a default, so a caller can tell an unset size from a stored one and turn
// to defaultBetSizeFor. The key is taken by value so that the coroutine owns it.
QCoro::Task<std::optional<double>> Setting::getBetSize(QString key) {
    co_return readDouble(key);
}

QCoro::Task<> Setting::setRakeRate(double value) {
    writeValue(kRakeRateKey, value);
    co_return;
}

QCoro::Task<> Setting::setRakeCap(double value) {
    writeValue(kRakeCapKey, value);
    co_return;
}

QCoro::Task<> Setting::setStartPotSize(int value) {
    writeValue(kStartPotSizeKey, value);
    co_return;
}

QCoro::Task<> Setting::setEffectStackSize(int value) {
    writeValue(kEffectStackSizeKey, value);
    co_return;
}

QCoro::Task<> Setting::setTargetExploitability(double value) {
    writeValue(kTargetExploitabilityKey, value);
    co_return;
}

QCoro::Task<> Setting::setMaxSolveThreadNumber(int value) {
    writeValue(kMaxSolveThreadNumberKey, value);
    co_return;
}

QCoro::Task<> Setting::setMaxCacheCountOfSolvedFlop(int value) {
    writeValue(kMaxCacheCountOfSolvedFlopKey, value);
    co_return;
}

QCoro::Task<> Setting::setRemoveFullRaiseCardOnCallingPosition(bool value) {
    writeValue(kRemoveFullRaiseCardOnCallingPositionKey, value);
    co_return;
}

QCoro::Task<> Setting::setPotFromActionLine(bool value) {
    writeValue(kPotFromActionLineKey, value);
    co_return;
}

QCoro::Task<> Setting::enableLight(bool value) {
    writeValue(kLightThemeKey, value);
    lightTheme_ = value;
    co_return;
}

// The key is written as given, without a check against kBetSizeKeys; a changed size advances the
// game revision.
QCoro::Task<> Setting::setBetSize(QString key, double value) {
    writeValue(key, value);
    co_return;
}

QCoro::Task<> Setting::callOnInit() {
    co_await checkAndDeleteIfCacheOOM();
}

QCoro::Task<> Setting::checkAndDeleteIfCacheOOM() {
    const QString cachePath = QDir::current().filePath(QStringLiteral("flopcache/"));
    if (!QFileInfo::exists(cachePath)) {
        logInfo("no cache dir,so return directly,cachepath:" + cachePath);
        co_return;
    }

    // The guarded task is created in a statement of its own: g++ 12 destroys some temporaries of a
    // co_await expression twice (a copied capture of the lambda here), so none may live in that expression.
    std::function<QCoro::Task<>()> trim = [this, cachePath]() -> QCoro::Task<> {
        QCoro::Task<QStringList> listing = getFilesInFolder(cachePath);
        // Presolved situations share this folder; they are hours of solving and only the user's explicit
        // deletion removes them, so the trim neither counts nor deletes their files.
        QStringList files = co_await listing;
        // Filtered before the count, so presolved files do not use up the limit: with 6 files, 3
        // of them presolved, and a limit of 4, the count is 3 and nothing is deleted.
        files.removeIf([&cachePath](const QString& file) {
            return PresolvedFlop::isInSituationFolder(cachePath, file);
        });
        const int limit = co_await getMaxCacheCountOfSolvedFlop();
        if (files.size() <= limit) {
            logInfo(
                QStringLiteral("cached file size:%1 <= max count allowed:%2").arg(files.size()).arg(limit));
            co_return;
        }
        const std::vector<CachedFile> oldestFirst = sortByLastAccess(files);
        // With 7 files and a limit of 4, the 3 oldest go. A negative limit counts as 0 and removes
        // all 7; without the clamp, -1 would give 8 and run past the end of the list.
        const qsizetype deleteCount = files.size() - std::max(limit, 0);
        for (qsizetype index = 0; index < deleteCount; ++index) {
            const QString& path = oldestFirst[static_cast<std::size_t>(index)].path;
            if (!QFileInfo::exists(path)) {
                continue;
            }
            // This overload throws when the deletion fails, which ends the loop and leaves the
            // remaining files in place; the guard around the task takes the exception.
            std::filesystem::remove(toFsPath(path));
            logInfo("delete cached file:" + path);
        }
    };
    QCoro::Task<GuardResult<void>> guarded = runOnAutoLogExceptionAsync<void>(
        std::move(trim), {.name = QStringLiteral("checkAndDeleteIfCacheOOM")});
    // The guard's result is dropped, so a failed trim does not stop callOnInit.
    co_await guarded;
}
