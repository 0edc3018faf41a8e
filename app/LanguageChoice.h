#pragma once

// The user's language choice, kept in the preferences under "current_lang": "auto" (follow the system),
// "English", "中文简体" or "中文繁體". An absent or empty value reads as "auto".

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

#include "Translations.h"

inline constexpr char kCurrentLangKey[] = "current_lang";
inline constexpr char kAutoLanguageChoice[] = "auto";

// What a choice gives: the name shown in the title bar and the locale put in force.
struct LanguagePair {
    QString displayName;
    AppLocale locale;

    bool operator==(const LanguagePair&) const = default;
};

// The pair for a stored choice. "auto" follows the system's locale name: a name containing "zh" gives
// traditional Chinese when it also contains "Hant", else simplified Chinese; any other name gives English.
// Any other choice than the two Chinese ones gives English.
LanguagePair languagePairFor(const QString& storedChoice, const QString& systemLocaleName);

// The system's locale name with its script, as zh_Hant_TW, zh_Hans_CN or en_US.
QString systemLocaleName();

// Tests pretend another system locale with this; nullopt goes back to the real one.
void overrideSystemLocaleName(std::optional<QString> name);

// Reads the stored choice and gives its pair (logging the system locale for "auto").
QCoro::Task<LanguagePair> queryCurrentLang();

// Stores a choice.
QCoro::Task<> storeLanguageChoice(QString choice);
