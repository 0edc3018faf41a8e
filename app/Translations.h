#pragma once

// The translation tables and the locale in force. Three locales are supported: en-US (the keys are the
// English texts), zh-CN and zh-Hant-TW, each with a table compiled from assets/lang into the resources.
// Switching the locale installs the new table, which makes Qt send every widget a LanguageChange event;
// screens retranslate their texts on it. The locale last applied is remembered across runs.

#include <QLocale>
#include <QObject>
#include <QString>
#include <optional>

class QTranslator;

enum class AppLocale { enUS, zhCN, zhHantTW };

class Translations : public QObject {
    Q_OBJECT

  public:
    static constexpr char kRememberedLocaleKey[] = "remembered_locale";

    static Translations& instance();

    // Puts the start locale in force: the remembered one, else the system's when a supported locale
    // matches it (same language, and same country and script where the supported locale names them),
    // else en-US.
    void init();

    AppLocale current() const { return current_; }

    // Switches tables and remembers the choice; does nothing when the locale is already in force.
    void setLocale(AppLocale locale);

    // "en_US", "zh_CN", "zh_Hant_TW".
    static QString localeName(AppLocale locale);
    static std::optional<AppLocale> fromLocaleName(const QString& name);
    // The supported locale a system locale selects at start, if any.
    static std::optional<AppLocale> matchSupported(const QLocale& locale);

  signals:
    void localeChanged(AppLocale locale);

  private:
    Translations() = default;
    void install(AppLocale locale);

    AppLocale current_ = AppLocale::enUS;
    bool installed_ = false;
    QTranslator* translator_ = nullptr;
};
