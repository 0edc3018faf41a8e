#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Every user-visible text is a translation key equal to its English text, looked up in one context.
inline constexpr const char* kTranslationContext = "Quintor";

// The translation of a key in the current language (the key itself when there is none). Mark keys for
// the translation tables with QT_TRANSLATE_NOOP("Quintor", "...") where they are defined.
QString trText(const char* key);

// The translation of a key that means different things in different places, told apart by disambiguation
// (mark it with QT_TRANSLATE_NOOP3("Quintor", "...", "disambiguation")).
QString trText(const char* key, const char* disambiguation);

// Fills the placeholders of a text: each "{}" takes the next positional argument, "{name}" the named
// argument of that name. A placeholder without a matching argument stays as it is; inserted values are
// not scanned again.
QString fillPlaceholders(const QString& text, const QStringList& positional,
                         const QHash<QString, QString>& named = {});

// trText followed by fillPlaceholders.
inline QString trFormat(const char* key, const QStringList& positional,
                        const QHash<QString, QString>& named = {}) {
    return fillPlaceholders(trText(key), positional, named);
}
