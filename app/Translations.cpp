/*
 * Picks the interface language and puts it in force: translation table, default QLocale, font and
 * a signal to the screens. Both init() and setLocale() go through install(), but only setLocale()
 * writes the choice to the settings, so a language taken from the system is worked out again at
 * the next start.
 */
#include "Translations.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QTranslator>

#include "model/SettingsStore.h"
#include "utils/log.h"

namespace {

// Han characters are drawn differently in simplified and traditional Chinese (and in Japanese, which the
// system's fallback may pick). The application font names the right CJK faces after its Latin one.
void useHanFontsOf(AppLocale locale) {
    // Fonts need a QGuiApplication; under a plain QCoreApplication the language still changes,
    // without them.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return;
    }
    const QStringList han = locale == AppLocale::zhHantTW
                                ? QStringList{QStringLiteral("Noto Sans CJK TC"), QStringLiteral("Microsoft JhengHei")}
                                : QStringList{QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Microsoft YaHei")};
    QFont font = QGuiApplication::font();
    // The Latin family comes from the system font, not the current application font, so repeated
    // switches replace the Han faces rather than pile them up.
    const QString latin = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    font.setFamilies(QStringList{latin} + han);
    QGuiApplication::setFont(font);
}

}  // namespace

Translations& Translations::instance() {
    // Never deleted, so its destructor cannot run after the application object is gone.
    static auto* translations = new Translations();
    return *translations;
}

QString Translations::localeName(AppLocale locale) {
    switch (locale) {
        case AppLocale::enUS:
            return QStringLiteral("en_US");
        case AppLocale::zhCN:
            return QStringLiteral("zh_CN");
        case AppLocale::zhHantTW:
            return QStringLiteral("zh_Hant_TW");
    }
    return QStringLiteral("en_US");
}

std::optional<AppLocale> Translations::fromLocaleName(const QString& name) {
    for (const AppLocale locale : {AppLocale::enUS, AppLocale::zhCN, AppLocale::zhHantTW}) {
        if (localeName(locale) == name) {
            return locale;
        }
    }
    return std::nullopt;
}

std::optional<AppLocale> Translations::matchSupported(const QLocale& locale) {
    if (locale.language() == QLocale::English && locale.territory() == QLocale::UnitedStates) {
        return AppLocale::enUS;
    }
    if (locale.language() == QLocale::Chinese) {
        if (locale.territory() == QLocale::China) {
            return AppLocale::zhCN;
        }
        // Taiwan counts only with the traditional script; zh_Hant_HK matches nothing here and
        // init() falls back to English.
        if (locale.territory() == QLocale::Taiwan && locale.script() == QLocale::TraditionalHanScript) {
            return AppLocale::zhHantTW;
        }
    }
    return std::nullopt;
}

void Translations::init() {
    const QString remembered = settings_store::value(kRememberedLocaleKey).toString();
    // A remembered "zh_CN" wins over the system; with an empty or unknown name the system's locale
    // decides, and de_DE, being unsupported, ends at enUS.
    AppLocale start = fromLocaleName(remembered).value_or(matchSupported(QLocale::system()).value_or(AppLocale::enUS));
    install(start);
}

void Translations::setLocale(AppLocale locale) {
    // The installed_ check lets the first call through even when current_ already equals the
    // locale asked for.
    if (installed_ && locale == current_) {
        return;
    }
    install(locale);
    settings_store::setValue(kRememberedLocaleKey, localeName(locale));
}

void Translations::install(AppLocale locale) {
    if (translator_ != nullptr) {
        QCoreApplication::removeTranslator(translator_);
        delete translator_;
        translator_ = nullptr;
    }
    auto* translator = new QTranslator(this);
    const QString table = QStringLiteral(":/i18n/quintor_%1.qm").arg(localeName(locale));
    if (translator->load(table)) {
        QCoreApplication::installTranslator(translator);
        translator_ = translator;
    } else {
        delete translator;
        logWarning("cannot load translation table:" + table);
    }
    // The locale counts as current even when its table failed to load; translator_ is then null
    // and the untranslated source texts show.
    current_ = locale;
    installed_ = true;
    QLocale::setDefault(QLocale(localeName(locale)));
    useHanFontsOf(locale);
    // Comes last, so listeners that fetch their texts again find the new table, default locale and
    // font in place.
    emit localeChanged(locale);
}
