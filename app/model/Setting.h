#pragma once

// The persisted settings: a typed layer over the application's QSettings store.
//
// Every operation opens the store with the default QSettings constructor, so it follows
// QCoreApplication's organisation and application names and QSettings::defaultFormat(). Tests redirect it
// to a temporary folder with QSettings::setDefaultFormat(QSettings::IniFormat) and
// QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder).
//
// Values are read and written through settings_store (model/SettingsStore.h): read on every call, and a
// value set in this run is the one read for the rest of it even when the disk refused the file (the refused
// write is logged). Only the light-theme flag is also kept in memory. A stored value that cannot be read as
// its type is logged as a warning and treated as absent.

#include <QCoro/QCoroTask>
#include <QString>
#include <array>
#include <optional>

// The twelve postflop bet and raise sizes, one per side (in position, out of position), street and kind;
// values are fractions of the pot.
inline constexpr char kIpFlopBetSizeKey[] = "kIpFlopBetSizeKey";
inline constexpr char kOOPFlopBetSizeKey[] = "kOOPFlopBetSizeKey";
inline constexpr char kIpFlopRaiseSizeKey[] = "kIpFlopRaiseSizeKey";
inline constexpr char kOOPFlopRaiseSizeKey[] = "kOOPFlopRaiseSizeKey";
inline constexpr char kIpTurnBetSizeKey[] = "kIpTurnBetSizeKey";
inline constexpr char kOOPTurnBetSizeKey[] = "kOOPTurnBetSizeKey";
inline constexpr char kIpTurnRaiseSizeKey[] = "kIpTurnRaiseSizeKey";
inline constexpr char kOOPTurnRaiseSizeKey[] = "kOOPTurnRaiseSizeKey";
inline constexpr char kIpRiverBetSizeKey[] = "kIpRiverBetSizeKey";
inline constexpr char kOOPRiverBetSizeKey[] = "kOOPRiverBetSizeKey";
inline constexpr char kIpRiverRaiseSizeKey[] = "kIpRiverRaiseSizeKey";
inline constexpr char kOOPRiverRaiseSizeKey[] = "kOOPRiverRaiseSizeKey";

inline constexpr std::array<const char*, 12> kBetSizeKeys = {
    kIpFlopBetSizeKey,  kOOPFlopBetSizeKey,  kIpFlopRaiseSizeKey,  kOOPFlopRaiseSizeKey,
    kIpTurnBetSizeKey,  kOOPTurnBetSizeKey,  kIpTurnRaiseSizeKey,  kOOPTurnRaiseSizeKey,
    kIpRiverBetSizeKey, kOOPRiverBetSizeKey, kIpRiverRaiseSizeKey, kOOPRiverRaiseSizeKey};

// The size the settings screen and the solver configuration use while a bet-size key is absent.
// Throws std::invalid_argument("unknown bet size key:" + key) for any other key.
double defaultBetSizeFor(const QString& key);

class Setting {
  public:
    static constexpr char kRakeRateKey[] = "setting_rakerate";
    static constexpr char kRakeCapKey[] = "setting_rakecap";
    static constexpr char kStartPotSizeKey[] = "setting_startpotsize";
    static constexpr char kEffectStackSizeKey[] = "setting_EffectStackSize";
    static constexpr char kTargetExploitabilityKey[] = "setting_TargetExploitability";
    static constexpr char kMaxSolveThreadNumberKey[] = "setting_MaxSolveThreadNumber";
    static constexpr char kMaxCacheCountOfSolvedFlopKey[] = "setting_MaxCacheCountOfSolvedFlop";
    static constexpr char kRemoveFullRaiseCardOnCallingPositionKey[] =
        "setting_RemoveFullRaiseCardOnCallingPosition";
    static constexpr char kLightThemeKey[] = "setting_light_theme";
    static constexpr char kPotFromActionLineKey[] = "setting_PotFromActionLine";

    // The program's one settings object, created on first use. Tests may create objects of their own.
    static Setting& instance();
    // Counts the changes of stored values that shape a solve's game (everything but the theme, the cache
    // size and the thread count) since the program started, so that a solved spot can tell it was solved
    // under other settings.
    static int gameRevision();

    Setting() = default;
    Setting(const Setting&) = delete;
    Setting& operator=(const Setting&) = delete;

    QCoro::Task<double> getRakeRate();
    QCoro::Task<double> getRakeCap();
    QCoro::Task<int> getStartPotSize();
    QCoro::Task<int> getEffectStackSize();
    QCoro::Task<double> getTargetExploitability();
    QCoro::Task<int> getMaxSolveThreadNumber();
    QCoro::Task<int> getMaxCacheCountOfSolvedFlop();
    QCoro::Task<bool> isRemoveFullRaiseCardOnCallingPosition();
    // Whether a solve takes its pot and stack from the preflop line (the default) rather than the start pot
    // and the table depth.
    QCoro::Task<bool> isPotFromActionLine();
    // Also copies the stored flag into the in-memory one.
    QCoro::Task<bool> isLightTheme();
    QCoro::Task<std::optional<double>> getBetSize(QString key);

    QCoro::Task<> setRakeRate(double value);
    QCoro::Task<> setRakeCap(double value);
    QCoro::Task<> setStartPotSize(int value);
    QCoro::Task<> setEffectStackSize(int value);
    QCoro::Task<> setTargetExploitability(double value);
    QCoro::Task<> setMaxSolveThreadNumber(int value);
    QCoro::Task<> setMaxCacheCountOfSolvedFlop(int value);
    QCoro::Task<> setRemoveFullRaiseCardOnCallingPosition(bool value);
    QCoro::Task<> setPotFromActionLine(bool value);
    // Also sets the in-memory flag.
    QCoro::Task<> enableLight(bool value);
    QCoro::Task<> setBetSize(QString key, double value);

    // The in-memory light-theme flag the shell builds its theme from: true until the first
    // isLightTheme() or enableLight().
    bool lightTheme() const { return lightTheme_; }

    // Start-up work: trims the solved-flop cache.
    QCoro::Task<> callOnInit();

    // Looks at the stored settings file before anything writes it: when it is not a settings file the store
    // can read in full (bytes that are no text, lines that are neither a section, a comment nor key=value, or
    // a setting whose value is not of its type), a copy of it is kept beside it as
    // "<file>.unreadable-<yyyyMMdd-HHmmss>" and the copy's path is given back; the readers go on giving the
    // defaults for what they cannot read, and the next write stores a sound file. None for a sound or absent
    // file. A copy that cannot be made is logged; the path is then empty.
    static std::optional<QString> keepUnreadableStoreAside();

    // Deletes the least recently accessed files below <current working directory>/flopcache/ until no
    // more than getMaxCacheCountOfSolvedFlop() remain. Failures are logged, never thrown.
    QCoro::Task<> checkAndDeleteIfCacheOOM();

  private:
    bool lightTheme_ = true;
};
