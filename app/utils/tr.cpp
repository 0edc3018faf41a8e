/*
 * Looks up texts in one translation context and fills their placeholders in a single pass from
 * left to right.
 */
#include "utils/tr.h"

#include <QCoreApplication>

QString trText(const char* key) {
    return QCoreApplication::translate(kTranslationContext, key);
}

QString trText(const char* key, const char* disambiguation) {
    return QCoreApplication::translate(kTranslationContext, key, disambiguation);
}

namespace {

bool isPlaceholderNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

}  // namespace

QString fillPlaceholders(const QString& text, const QStringList& positional,
                         const QHash<QString, QString>& named) {
    QString result;
    result.reserve(text.size());
    qsizetype nextPositional = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] != u'{') {
            result += text[i++];
            continue;
        }
        qsizetype close = i + 1;
        while (close < text.size() && isPlaceholderNameChar(text[close])) {
            ++close;
        }
        // No closing brace right after the name characters: only the "{" is copied and the scan
        // resumes behind it, so in "{a {b}" the "{b}" is still found.
        if (close >= text.size() || text[close] != u'}') {
            result += text[i++];
            continue;
        }
        const QString placeholderName = text.mid(i + 1, close - i - 1);
        // Only a filled "{}" advances nextPositional: with the one argument x, "{} {}" becomes "x
        // {}". Digits count as a name, so "{0}" is looked up in named, not by position.
        if (placeholderName.isEmpty() && nextPositional < positional.size()) {
            result += positional[nextPositional++];
        } else if (!placeholderName.isEmpty() && named.contains(placeholderName)) {
            result += named.value(placeholderName);
        } else {
            result += text.mid(i, close - i + 1);
        }
        i = close + 1;
    }
    return result;
}
