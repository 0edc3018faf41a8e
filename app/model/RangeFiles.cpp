#include "model/RangeFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryFile>
#include <array>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "model/RangeLibraryError.h"
#include "model/insertion_ordered_map.h"
#include "utils/log.h"
#include "utils/tr.h"

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

const QString kFromPart = QStringLiteral("from");
const char* const kUserDefineWord = QT_TRANSLATE_NOOP("Quintor", "User Define");
const char* const kDefaultWord = QT_TRANSLATE_NOOP("Quintor", "Default");

// A decimal integer with an optional sign, nothing else.
std::optional<qint64> parseDecimalInteger(const QString& text) {
    if (text.isEmpty()) {
        return std::nullopt;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool sign = i == 0 && (text[i] == u'+' || text[i] == u'-') && text.size() > 1;
        if (!sign && !text[i].isDigit()) {
            return std::nullopt;
        }
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// The number in a folder name part once its fixed-length suffix ("BB", "Max") is dropped; the suffix
// itself is not compared.
qint64 numberBeforeSuffix(const QString& part, qsizetype suffixLength, const char* what) {
    if (part.size() < suffixLength) {
        throw std::invalid_argument(std::string(what) + " part is too short:" + part.toStdString());
    }
    const QString digits = part.left(part.size() - suffixLength);
    const std::optional<qint64> value = parseDecimalInteger(digits);
    if (!value) {
        throw std::invalid_argument(std::string(what) + " is not a decimal integer:" + digits.toStdString());
    }
    return *value;
}

// Drops the extension of a name: the part from its last ".", unless that "." starts the name.
QString withoutExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.left(dot) : name;
}

QString singleQuoted(const QString& text) {
    QString escaped = text;
    escaped.replace(u'\'', QStringLiteral("''"));
    return u'\'' + escaped + u'\'';
}

std::filesystem::path toFilesystemPath(const QString& path) {
    return std::filesystem::path(reinterpret_cast<const char16_t*>(path.cbegin()),
                                 reinterpret_cast<const char16_t*>(path.cend()));
}

[[noreturn]] void writeFailure(const QString& path, const QString& reason) {
    throw RangeLibraryError(QStringLiteral("failed to write file:") + path + QStringLiteral(", ") + reason);
}

// Removes the temporary files of writers that died in the folder (killed between creating their file and
// renaming it). A range file is a few kilobytes written in milliseconds, so a temporary file untouched for
// kDeadTemporaryFileAge is certainly no longer being written, whichever process made it; younger ones may
// be in use by another instance of the program and stay.
void removeDeadTemporaryFiles(const QDir& folder) {
    const QDateTime deadBefore = QDateTime::currentDateTimeUtc().addSecs(-kDeadTemporaryFileAge.count());
    const QFileInfoList leftovers =
        folder.entryInfoList({QStringLiteral(".quintor-??????.tmp")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& leftover : leftovers) {
        if (leftover.lastModified().toUTC() < deadBefore && !QFile::remove(leftover.filePath())) {
            logWarning(QStringLiteral("cannot remove a dead temporary file:") + leftover.filePath());
        }
    }
}

// Makes a rename in the folder durable (POSIX: the folder's entries are flushed with it).
void syncFolder(const QDir& folder) {
#ifndef Q_OS_WIN
    const int descriptor = ::open(QFile::encodeName(folder.path()).constData(), O_RDONLY | O_DIRECTORY);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
#else
    Q_UNUSED(folder);
#endif
}

// Writes into a hidden temporary file next to the target (its name is no range file name, so a crash
// never leaves something the loader reads as a range), forces it to disk, renames it over the target and
// flushes the folder. Dead temporary files of earlier writers in the folder go first.
void writeBytesAtomically(const QString& path, const QByteArray& bytes) {
    const QFileInfo target(path);
    removeDeadTemporaryFiles(target.dir());
    QTemporaryFile temp(target.dir().filePath(QStringLiteral(".quintor-XXXXXX.tmp")));
    if (!temp.open()) {
        writeFailure(path, temp.errorString());
    }
    errno = 0;
    if (temp.write(bytes) != bytes.size() || !temp.flush()) {
        // The system's words for the cause ("No space left on device", "File too large"): Qt's buffered
        // write may report only "Unknown error".
        const int cause = errno;
        writeFailure(path, cause != 0 ? QString::fromLocal8Bit(std::strerror(cause)) : temp.errorString());
    }
#ifdef Q_OS_WIN
    const bool synced = _commit(temp.handle()) == 0;
#else
    const bool synced = ::fsync(temp.handle()) == 0;
#endif
    if (!synced) {
        writeFailure(path, QStringLiteral("cannot flush to disk"));
    }
    temp.close();
    std::error_code error;
    std::filesystem::rename(toFilesystemPath(temp.fileName()), toFilesystemPath(path), error);
    if (error) {
        writeFailure(path, QString::fromStdString(error.message()));
    }
    syncFolder(target.dir());
    // The temporary name is gone now; the object's clean-up finds nothing to remove.
}

// A node as one line of YAML, for log messages.
QString compactYamlText(const YAML::Node& node) {
    YAML::Emitter emitter;
    emitter << YAML::Flow << node;
    return QString::fromUtf8(emitter.c_str());
}

// A raise size: a floating-point scalar as it is, anything else through its text as a decimal number.
double betSizeValue(const YAML::Node& node) {
    if (!node.IsScalar()) {
        throw std::invalid_argument("raise size is not a number");
    }
    double value = 0.0;
    if (YAML::convert<double>::decode(node, value)) {
        return value;
    }
    bool ok = false;
    value = QString::fromStdString(node.Scalar()).trimmed().toDouble(&ok);
    if (!ok) {
        throw std::invalid_argument("raise size is not a number:" + node.Scalar());
    }
    return value;
}

}  // namespace

RangeListEntry rangeListEntry(const QString& path, bool userFile) {
    const QString word = trText(userFile ? kUserDefineWord : kDefaultWord);
    return {word + u' ' + path.section(u'/', -2, -2) + u'/' + fileNameWithoutExtension(path), path};
}

QString getRangeDir(MatchType matchType, qint64 maxBB, qint64 maxPlayer) {
    return name(matchType) + u'_' + QString::number(maxBB) + QStringLiteral("BB_") +
           QString::number(maxPlayer) + QStringLiteral("Max");
}

std::optional<MatchTypeAndMaxBBAndMaxPlayer> parseRangeDir(const QString& dirName) {
    const QStringList parts = dirName.split(u'_');
    if (parts.size() != 3) {
        logError(QStringLiteral("invalid range dir:") + dirName);
        return std::nullopt;
    }
    const std::optional<MatchType> matchType = enumFromName<MatchType>(parts[0]);
    if (!matchType) {
        logError(QStringLiteral("invalid range dir:") + dirName,
                 "unknown match type:" + parts[0].toStdString());
        return std::nullopt;
    }
    try {
        const qint64 maxBB = numberBeforeSuffix(parts[1], 2, "stack depth");
        const qint64 maxPlayer = numberBeforeSuffix(parts[2], 3, "seat count");
        return MatchTypeAndMaxBBAndMaxPlayer{*matchType, maxBB, maxPlayer};
    } catch (const std::invalid_argument& error) {
        logError(QStringLiteral("invalid range dir:") + dirName, error.what());
        return std::nullopt;
    }
}

QString formatRangeFileName(TablePosition hero, PreflopStage stage, std::optional<TablePosition> vallian,
                            const std::optional<QString>& tag) {
    QString fileName = name(hero) + u'_' + name(stage);
    if (vallian) {
        fileName += u'_' + kFromPart + u'_' + name(*vallian);
    }
    if (tag && !tag->isEmpty()) {
        fileName += u'_' + *tag;
    }
    return fileName + QStringLiteral(".yaml");
}

std::optional<HeroPosAndStageAndVillainPos> parseFilename(const QString& fileName) {
    const QStringList parts = withoutExtension(withoutExtension(fileName)).split(u'_');
    if (parts.size() < 2 || parts.size() > 5) {
        return std::nullopt;
    }
    const std::optional<TablePosition> hero = enumFromName<TablePosition>(parts[0]);
    const std::optional<PreflopStage> stage = enumFromName<PreflopStage>(parts[1]);
    if (!hero || !stage) {
        return std::nullopt;
    }
    HeroPosAndStageAndVillainPos key{*hero, *stage, std::nullopt, std::nullopt};
    if (parts.size() == 3) {
        key.tag = parts[2];
    } else if (parts.size() >= 4) {
        if (parts[2] != kFromPart) {
            return std::nullopt;
        }
        key.vallian = enumFromName<TablePosition>(parts[3]);
        if (!key.vallian) {
            return std::nullopt;
        }
        if (parts.size() == 5) {
            key.tag = parts[4];
        }
    }
    return key;
}

QString fileNameWithoutExtension(const QString& path) {
    const QString fileName = path.mid(path.lastIndexOf(u'/') + 1);
    return withoutExtension(fileName);
}

QList<RangeCardFrequency> parseRangeFileText(const QString& text) {
    const YAML::Node root = YAML::Load(text.toStdString());
    if (!root.IsMap()) {
        throw RangeLibraryError(QStringLiteral("range file is not a mapping"));
    }
    InsertionOrderedMap<RangeCardPair, RangeCardFrequency> byClass;
    for (const auto& entry : root) {
        const RangeCardFrequency record = RangeCardFrequency::fromYaml(entry.second);
        byClass.insertOrAssign(record.cardPair, record);
    }
    return byClass.values();
}

QList<std::pair<HeroPosAndStageAndVillainPos, double>> parseBetSizeFileText(const QString& text) {
    const YAML::Node root = YAML::Load(text.toStdString());
    if (!root.IsMap()) {
        throw RangeLibraryError(QStringLiteral("betsize file is not a mapping"));
    }
    QList<std::pair<HeroPosAndStageAndVillainPos, double>> sizes;
    for (const auto& entry : root) {
        const QString keyText = compactYamlText(entry.first);
        const QString valueText = compactYamlText(entry.second);
        logInfo(QStringLiteral("betsize key:") + keyText + QStringLiteral(",value:") + valueText);
        try {
            const HeroPosAndStageAndVillainPos key = HeroPosAndStageAndVillainPos::fromJson(entry.first);
            sizes.append({key, betSizeValue(entry.second)});
        } catch (const std::exception& error) {
            logError(
                QStringLiteral("invalid betsize entry:") + keyText + QStringLiteral(",value:") + valueText,
                error.what());
        }
    }
    return sizes;
}

QString formatDecimal(double value) {
    if (std::isnan(value)) {
        return QStringLiteral(".nan");
    }
    if (std::isinf(value)) {
        return value > 0 ? QStringLiteral(".inf") : QStringLiteral("-.inf");
    }
    // Fixed notation keeps a decimal point in every value, which the range file reader requires; the
    // shortest such text still reads back to the same double.
    std::array<char, 400> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
    if (!text.contains(u'.')) {
        text += QStringLiteral(".0");
    }
    return text;
}

QString formatRangeFileText(const QList<RangeCardFrequency>& records) {
    QString text;
    for (const RangeCardFrequency& record : records) {
        text += record.cardPair.toString() + QStringLiteral(": \n");
        text += QStringLiteral("  cardPair: \n");
        text += QStringLiteral("    strong: ") + singleQuoted(name(record.cardPair.strong())) + u'\n';
        text += QStringLiteral("    weak: ") + singleQuoted(name(record.cardPair.weak())) + u'\n';
        text += QStringLiteral("    suit: ") +
                (record.cardPair.suit() ? QStringLiteral("true") : QStringLiteral("false")) + u'\n';
        text += QStringLiteral("  raise: ") + formatDecimal(record.raise) + u'\n';
        text += QStringLiteral("  call: ") + formatDecimal(record.call) + u'\n';
        text += QStringLiteral("  fold: ") + formatDecimal(record.fold) + u'\n';
        text += QStringLiteral("  allin: ") + formatDecimal(record.allin) + u'\n';
    }
    return text;
}

QString formatBetSizeFileText(const QList<std::pair<HeroPosAndStageAndVillainPos, double>>& sizes) {
    // YAML reads a key of the "key: value" form only up to 1024 characters; a longer one (a long tag) is
    // written as an explicit key, "? key" on one line and ": value" on the next. Counted in UTF-8 bytes,
    // which is what the reader counts, with room for the separator.
    constexpr qsizetype kLongestImplicitKey = 1000;
    QString text;
    for (const auto& [key, size] : sizes) {
        const QString keyText = key.toYamlKeyText();
        const bool explicitKey = keyText.toUtf8().size() > kLongestImplicitKey;
        text += (explicitKey ? QStringLiteral("? ") + keyText + u'\n' : keyText) + QStringLiteral(": ") +
                formatDecimal(size) + u'\n';
    }
    return text;
}

void writeTextFileAtomically(const QString& path, const QString& text) {
    writeBytesAtomically(path, text.toUtf8());
}

void copyFileAtomically(const QString& source, const QString& destination) {
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly)) {
        throw RangeLibraryError(QStringLiteral("failed to read file:") + source + QStringLiteral(", ") +
                                input.errorString());
    }
    const QByteArray bytes = input.readAll();
    if (input.error() != QFileDevice::NoError) {
        throw RangeLibraryError(QStringLiteral("failed to read file:") + source + QStringLiteral(", ") +
                                input.errorString());
    }
    input.close();
    writeBytesAtomically(destination, bytes);
}
