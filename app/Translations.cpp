#include "Translations.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTranslator>

#include "utils/log.h"

Translations& Translations::instance() {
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
        if (locale.territory() == QLocale::Taiwan && locale.script() == QLocale::TraditionalHanScript) {
            return AppLocale::zhHantTW;
        }
    }
    return std::nullopt;
}

void Translations::init() {
    const QString remembered = QSettings().value(kRememberedLocaleKey).toString();
    AppLocale start = fromLocaleName(remembered).value_or(matchSupported(QLocale::system()).value_or(AppLocale::enUS));
    install(start);
}

void Translations::setLocale(AppLocale locale) {
    if (installed_ && locale == current_) {
        return;
    }
    install(locale);
    QSettings().setValue(kRememberedLocaleKey, localeName(locale));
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
    current_ = locale;
    installed_ = true;
    QLocale::setDefault(QLocale(localeName(locale)));
    emit localeChanged(locale);
}
