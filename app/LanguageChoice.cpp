/*
 * Turns the stored language choice into a display name and an app locale. An automatic or empty
 * choice is settled by the system's locale name, which an override can replace; a named choice
 * does not look at the system. queryCurrentLang reads the setting and leaves the decision to
 * languagePairFor, which depends on its arguments alone.
 */
#include "LanguageChoice.h"

#include <QLocale>

#include "model/SettingsStore.h"
#include "utils/log.h"

namespace {

std::optional<QString>& systemLocaleNameOverride() {
    static std::optional<QString> name;
    return name;
}

const QString kEnglish = QStringLiteral("English");
const QString kSimplifiedChinese = QStringLiteral("中文简体");
const QString kTraditionalChinese = QStringLiteral("中文繁體");

}  // namespace

LanguagePair languagePairFor(const QString& storedChoice, const QString& systemName) {
    const QString choice = storedChoice.isEmpty() ? QString::fromLatin1(kAutoLanguageChoice) : storedChoice;
    if (choice == QLatin1String(kAutoLanguageChoice)) {
        // "zh_Hant_TW" gives Traditional Chinese, "zh_Hans_CN" or a plain "zh_CN" Simplified, and
        // "de_DE" English.
        if (systemName.contains(QLatin1String("zh"), Qt::CaseSensitive)) {
            return systemName.contains(QLatin1String("Hant"), Qt::CaseSensitive)
                       ? LanguagePair{kTraditionalChinese, AppLocale::zhHantTW}
                       : LanguagePair{kSimplifiedChinese, AppLocale::zhCN};
        }
        return {kEnglish, AppLocale::enUS};
    }
    if (choice == kSimplifiedChinese) {
        return {kSimplifiedChinese, AppLocale::zhCN};
    }
    if (choice == kTraditionalChinese) {
        return {kTraditionalChinese, AppLocale::zhHantTW};
    }
    // English also catches a stored value that matches no known name.
    return {kEnglish, AppLocale::enUS};
}

QString systemLocaleName() {
    if (systemLocaleNameOverride()) {
        return *systemLocaleNameOverride();
    }
    const QLocale system = QLocale::system();
    // Language, script and territory are joined in turn, as in "zh_Hant_TW"; other scripts add
    // nothing, as in "en_US".
    QString name = QLocale::languageToCode(system.language());
    if (system.script() == QLocale::TraditionalHanScript) {
        name += QStringLiteral("_Hant");
    } else if (system.script() == QLocale::SimplifiedHanScript) {
        name += QStringLiteral("_Hans");
    }
    return name + u'_' + QLocale::territoryToCode(system.territory());
}

void overrideSystemLocaleName(std::optional<QString> name) {
    systemLocaleNameOverride() = std::move(name);
}

QCoro::Task<LanguagePair> queryCurrentLang() {
    const QString stored = settings_store::value(kCurrentLangKey).toString();
    if (stored.isEmpty() || stored == QLatin1String(kAutoLanguageChoice)) {
        const QString name = systemLocaleName();
        logInfo("defaultLocale:" + name);
        co_return languagePairFor(stored, name);
    }
    // The empty system name is not read for a named choice.
    co_return languagePairFor(stored, QString());
}

QCoro::Task<> storeLanguageChoice(QString choice) {
    settings_store::setValue(kCurrentLangKey, choice);
    co_return;
}
