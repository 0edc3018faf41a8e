#include "model/SettingsStore.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QStringList>
#include <algorithm>
#include <iterator>

#include "model/RangeFiles.h"
#include "model/RangeLibraryError.h"
#include "utils/log.h"

namespace settings_store {

namespace {

// The values this run set that did not reach their file, by settings file and key.
struct RefusedValues {
    QMutex mutex;
    QHash<QString, QHash<QString, QVariant>> byFile;
};

RefusedValues& refusedValues() {
    static RefusedValues values;
    return values;
}

// Undoes QSettings' escaping of a key: "%XX" and "%UXXXX" for characters, "\" for "/".
QString unescapedKey(const QString& text) {
    QString key;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar ch = text.at(at);
        if (ch == u'\\') {
            key += u'/';
            continue;
        }
        if (ch == u'%') {
            const bool wide = at + 1 < text.size() && text.at(at + 1) == u'U';
            const qsizetype digits = wide ? 4 : 2;
            const qsizetype from = at + (wide ? 2 : 1);
            bool ok = false;
            const uint code = text.mid(from, digits).toUInt(&ok, 16);
            if (ok && from + digits <= text.size()) {
                key += QChar(static_cast<char16_t>(code));
                at = from + digits - 1;
                continue;
            }
        }
        key += ch;
    }
    return key;
}

// The value of a hex digit; 16 for any other character.
int digitValue(QChar ch) {
    const char16_t code = ch.unicode();
    if (code >= u'0' && code <= u'9') {
        return code - u'0';
    }
    if (code >= u'a' && code <= u'f') {
        return code - u'a' + 10;
    }
    if (code >= u'A' && code <= u'F') {
        return code - u'A' + 10;
    }
    return 16;
}

// Undoes QSettings' quoting and escaping of a single value, and its "@@" for a leading "@".
QString unescapedValue(const QString& text) {
    QString value;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar ch = text.at(at);
        if (ch == u'"') {
            continue;
        }
        if (ch != u'\\' || at + 1 == text.size()) {
            value += ch;
            continue;
        }
        const QChar escaped = text.at(++at);
        static const QHash<QChar, QChar> kSimple = {{u'a', u'\a'}, {u'b', u'\b'}, {u'f', u'\f'}, {u'n', u'\n'},
                                                    {u'r', u'\r'}, {u't', u'\t'}, {u'v', u'\v'}, {u'"', u'"'},
                                                    {u'\'', u'\''}, {u'?', u'?'}, {u'\\', u'\\'}};
        if (kSimple.contains(escaped)) {
            value += kSimple.value(escaped);
            continue;
        }
        // "\x" and hex digits, or octal digits: one character of that code.
        const bool hex = escaped == u'x';
        const int base = hex ? 16 : 8;
        if (!hex && digitValue(escaped) >= base) {
            value += escaped;
            continue;
        }
        const qsizetype from = hex ? at + 1 : at;
        qsizetype end = from;
        while (end < text.size() && digitValue(text.at(end)) < base) {
            ++end;
        }
        if (end > from) {
            value += QChar(static_cast<char16_t>(text.mid(from, end - from).toUInt(nullptr, base)));
        }
        at = end - 1;
    }
    if (value.startsWith(QLatin1String("@@"))) {
        value.remove(0, 1);
    }
    return value;
}

// Whether QSettings writes the value as its text, so that the file's text can be compared with it.
bool writtenAsText(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::QString:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Bool:
            return true;
        default:
            return false;
    }
}

// Whether the file's text holds the value under the key. A value QSettings does not write as its text
// (a list, bytes) counts as held when its key is in the file.
bool fileHolds(const QByteArray& fileText, const QString& key, const QVariant& value) {
    const std::optional<QString> stored = iniValueText(fileText, key);
    return stored && (!writtenAsText(value) || *stored == value.toString());
}

// The file's bytes; none when it cannot be read (or does not exist).
std::optional<QByteArray> fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

// Whether the text is a settings file as QSettings writes it in full: every line ended and every top-level
// key of the store in it (keys are never removed, so another program's later file holds them too).
bool wholeStoreFile(const QByteArray& fileText, const QStringList& storeKeys) {
    if (!fileText.isEmpty() && !fileText.endsWith('\n')) {
        return false;
    }
    return std::all_of(storeKeys.begin(), storeKeys.end(), [&fileText](const QString& key) {
        return key.contains(u'/') || iniValueText(fileText, key).has_value();
    });
}

// Puts the earlier file back over a partly written one (removes it when there was none).
void putBack(const QString& path, const std::optional<QByteArray>& earlier) {
    try {
        if (!earlier) {
            if (!QFile::remove(path)) {
                throw RangeLibraryError(QStringLiteral("failed to remove file:") + path);
            }
            return;
        }
        writeTextFileAtomically(path, QString::fromUtf8(*earlier));
    } catch (const RangeLibraryError& error) {
        logError("the settings file was written only in part and cannot be put back: " + path, error.message());
    }
}

}  // namespace

std::optional<QString> iniValueText(const QByteArray& fileText, const QString& key) {
    bool topLevel = true;
    for (const QByteArray& raw : fileText.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            topLevel = line.mid(1, line.size() - 2).trimmed().compare(QLatin1String("general"),
                                                                       Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!topLevel || equals <= 0 || line.startsWith(u';') || line.startsWith(u'#')) {
            continue;
        }
        if (unescapedKey(line.left(equals).trimmed()) == key) {
            return unescapedValue(line.mid(equals + 1).trimmed());
        }
    }
    return std::nullopt;
}

QVariant value(const QString& key) {
    const QSettings store;
    {
        RefusedValues& refused = refusedValues();
        const QMutexLocker lock(&refused.mutex);
        const auto file = refused.byFile.constFind(store.fileName());
        if (file != refused.byFile.constEnd() && file->contains(key)) {
            return file->value(key);
        }
    }
    return store.value(key);
}

bool setValues(const std::vector<std::pair<QString, QVariant>>& values) {
    QSettings store;
    const QString path = store.fileName();
    const std::optional<QByteArray> before = fileBytes(path);
    for (const auto& [key, value] : values) {
        store.setValue(key, value);
    }
    store.sync();
    // QSettings puts its new file in place even when the disk took only a part of it, and reports no error:
    // such a file is replaced by the one it replaced.
    std::optional<QByteArray> after = fileBytes(path);
    if (after && after != before && !wholeStoreFile(*after, store.allKeys())) {
        putBack(path, before);
        after = fileBytes(path);
    }
    // The store's status also reports a file that was missing when it was opened, and its cache holds the
    // unwritten values, so the file itself is read to see what reached it.
    const QByteArray fileText = after.value_or(QByteArray());
    QStringList refusedKeys;
    {
        RefusedValues& refused = refusedValues();
        const QMutexLocker lock(&refused.mutex);
        QHash<QString, QVariant>& kept = refused.byFile[path];
        for (const auto& [key, value] : values) {
            if (fileHolds(fileText, key, value)) {
                kept.remove(key);
            } else {
                kept.insert(key, value);
                refusedKeys.append(key);
            }
        }
        // A write that reached the file carries the values refused before into it too.
        for (auto entry = kept.begin(); entry != kept.end();) {
            entry = fileHolds(fileText, entry.key(), entry.value()) ? kept.erase(entry) : std::next(entry);
        }
    }
    if (refusedKeys.isEmpty()) {
        return true;
    }
    // The disk refused the file (full, read-only, too large): the old file stays as it was.
    logError("cannot store the setting " + refusedKeys.join(QStringLiteral(", ")) + " in " + path,
             QStringLiteral("the value did not reach the file"));
    return false;
}

bool setValue(const QString& key, const QVariant& value) {
    return setValues({{key, value}});
}

}  // namespace settings_store
