#include "model/PreflopKeys.h"

#include <QHashFunctions>
#include <stdexcept>
#include <string>

namespace {

QString optionalSeatText(const std::optional<TablePosition>& seat) {
    return seat ? toString(*seat) : QStringLiteral("null");
}

QString keyText(const HeroPosAndStageAndVillainPos& key, const QString& tagText) {
    return QStringLiteral("{hero: ") + toString(key.hero) + QStringLiteral(", stage: ") +
           toString(key.stage) + QStringLiteral(", vallian: ") + optionalSeatText(key.vallian) +
           QStringLiteral(", tag: ") + tagText + u'}';
}

// Whether a tag reads back from a YAML flow mapping as exactly itself when written without quotes.
bool isPlainYamlTag(const QString& tag) {
    if (tag.isEmpty() || !tag.front().isLetterOrNumber()) {
        return false;
    }
    if (tag == QLatin1String("null") || tag == QLatin1String("Null") || tag == QLatin1String("NULL")) {
        return false;
    }
    for (const QChar c : tag) {
        if (!c.isLetterOrNumber() && c != u'.' && c != u'+' && c != u'-') {
            return false;
        }
    }
    return true;
}

// Characters that a quoted YAML scalar would not give back as they are: control characters (some of them
// line breaks, which quoted scalars fold into blanks) and the Unicode line and paragraph separators.
bool needsEscape(char16_t c) {
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029;
}

// A double-quoted YAML scalar, the one style that reads back as exactly the text for every text.
QString doubleQuoted(const QString& text) {
    QString quoted(u'"');
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\') {
            quoted += u'\\';
            quoted += c;
        } else if (needsEscape(c.unicode())) {
            quoted += QStringLiteral("\\u%1").arg(static_cast<int>(c.unicode()), 4, 16, QLatin1Char('0'));
        } else {
            quoted += c;
        }
    }
    return quoted + u'"';
}

// The scalar text of a map entry, or none when the entry is missing or null.
std::optional<QString> optionalScalar(const YAML::Node& map, const char* entry) {
    const YAML::Node value = map[entry];
    if (!value.IsDefined() || value.IsNull()) {
        return std::nullopt;
    }
    if (!value.IsScalar()) {
        throw std::invalid_argument(std::string("not a text at key:") + entry);
    }
    return QString::fromStdString(value.Scalar());
}

QString requiredScalar(const YAML::Node& map, const char* entry) {
    std::optional<QString> text = optionalScalar(map, entry);
    if (!text || text->isEmpty()) {
        throw std::invalid_argument(std::string("missing key:") + entry);
    }
    return *text;
}

size_t hashOptionalSeat(const std::optional<TablePosition>& seat, size_t seed) noexcept {
    return qHash(seat ? static_cast<int>(*seat) : -1, seed);
}

}  // namespace

QString MatchTypeAndMaxBBAndMaxPlayer::toString() const {
    return QStringLiteral("{matchType: ") + ::toString(matchType) + QStringLiteral(", maxBB: ") +
           QString::number(maxBB) + QStringLiteral(", maxPlayer: ") + QString::number(maxPlayer) + u'}';
}

QString HeroPosAndStageAndVillainPos::toString() const {
    return keyText(*this, tag ? *tag : QStringLiteral("null"));
}

QString HeroPosAndStageAndVillainPos::toYamlKeyText() const {
    if (!tag) {
        return keyText(*this, QStringLiteral("null"));
    }
    return keyText(*this, isPlainYamlTag(*tag) ? *tag : doubleQuoted(*tag));
}

HeroPosAndStageAndVillainPos HeroPosAndStageAndVillainPos::fromJson(const YAML::Node& map) {
    if (!map.IsMap()) {
        throw std::invalid_argument("decision point key is not a map");
    }
    HeroPosAndStageAndVillainPos key;
    key.hero = *parseTablePosition(requiredScalar(map, "hero"));
    key.stage = PreflowStageExtension::toPreflowStage(requiredScalar(map, "stage"));
    if (const std::optional<QString> vallian = optionalScalar(map, "vallian")) {
        key.vallian = parseTablePosition(*vallian);
    }
    key.tag = optionalScalar(map, "tag");
    return key;
}

size_t qHash(const MatchTypeAndMaxBBAndMaxPlayer& key, size_t seed) noexcept {
    return qHashMulti(seed, static_cast<int>(key.matchType), key.maxBB, key.maxPlayer);
}

size_t qHash(const PreflopDecisionPoint& key, size_t seed) noexcept {
    seed = qHashMulti(seed, static_cast<int>(key.hero), static_cast<int>(key.stage));
    return hashOptionalSeat(key.vallian, seed);
}

size_t qHash(const HeroPosAndStageAndVillainPos& key, size_t seed) noexcept {
    seed = qHash(key.decisionPoint(), seed);
    return key.tag ? qHash(*key.tag, seed) : qHash(-1, seed);
}
