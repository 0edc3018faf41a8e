/*
 * Turns range text into weighted hand classes and converts those classes to and from display text,
 * JSON and YAML. Text is split at commas, each item is expanded into classes by the plus, dash or
 * single-token route, and the results gather in an insertion-ordered set that drops identical
 * records. That set relies on the hash functions at the end agreeing with the equality operators
 * of the types. Record reading goes through small helpers that turn a missing key or a wrong type
 * into RangeRecordError, while malformed range text is either logged and skipped or raised as
 * RangeTextError. The writers must produce exactly the number and name forms that the strict
 * readers accept.
 */
#include "model/RangeCardFrequency.h"

#include <QHashFunctions>
#include <QStringList>
#include <cmath>

#include "model/double_text.h"
#include "utils/log.h"
#include "utils/tr.h"

namespace {

// Range text may separate a class from its weight with this colon as well as with the ASCII one.
constexpr QChar kFullWidthColon(0xFF1A);

// Hash of a double consistent with ==: 0.0 and -0.0 compare equal and must hash alike.
size_t hashDouble(double value, size_t seed) noexcept {
    return qHash(value == 0.0 ? 0.0 : value, seed);
}

// Each result seeds the next call, so the same four numbers in different fields normally hash
// differently. The fields must stay the ones that frequenciesEqual compares.
size_t hashFrequencies(const CardBaseFrequency& f, size_t seed) noexcept {
    seed = hashDouble(f.raise, seed);
    seed = hashDouble(f.call, seed);
    seed = hashDouble(f.fold, seed);
    return hashDouble(f.allin, seed);
}

// Every rank strictly between two ranks, ascending, whichever of the two is higher.
QList<CardValue> ranksStrictlyBetween(CardValue a, CardValue b) {
    // The bounds themselves are left out because callers insert them separately: 2 and 5 give 3
    // and 4, while equal or neighbouring ranks give an empty list.
    const int low = std::min(cardValueIndex(a), cardValueIndex(b));
    const int high = std::max(cardValueIndex(a), cardValueIndex(b));
    QList<CardValue> ranks;
    for (int index = low + 1; index < high; ++index) {
        ranks.append(cardValueFromIndex(index));
    }
    return ranks;
}

// The mix given to a class that is named without a weight: raise 100, everything else 0.
RangeCardFrequency fullRaise(const RangeCardPair& cardPair) {
    return {cardPair, 100.0, 0.0, 0.0, 0.0};
}

// ---- record form helpers -------------------------------------------------------------------------------

[[noreturn]] void recordError(const std::string& what) {
    // Being noreturn lets callers go on without a fallback: rankFromName dereferences its optional
    // after the check, and yamlBool ends without a return.
    throw RangeRecordError("invalid range record, " + what);
}

CardValue rankFromName(const std::string& rankName) {
    const std::optional<CardValue> value = enumFromName<CardValue>(QString::fromStdString(rankName));
    if (!value) {
        recordError("unknown rank name:" + rankName);
    }
    return *value;
}

// The result refers into the given json, so it must not outlive it. The object check comes first
// so that a list or a number is reported as the wrong type and not as a missing key.
const nlohmann::ordered_json& jsonMember(const nlohmann::ordered_json& json, const char* key) {
    if (!json.is_object()) {
        recordError(std::string("not a map where key is expected:") + key);
    }
    const auto it = json.find(key);
    if (it == json.end()) {
        recordError(std::string("missing key:") + key);
    }
    return *it;
}

// An integer such as 100 is refused; 100.0 is required. toJson meets this because it stores
// doubles.
double jsonFloat(const nlohmann::ordered_json& json, const char* key) {
    const nlohmann::ordered_json& value = jsonMember(json, key);
    if (!value.is_number_float()) {
        recordError(std::string("not a floating-point number:") + key);
    }
    return value.get<double>();
}

// The lookup goes through a const node, so a missing key is not added to the map but yields an
// undefined node, which IsDefined then detects.
YAML::Node yamlMember(const YAML::Node& node, const char* key) {
    if (!node.IsMap()) {
        recordError(std::string("not a map where key is expected:") + key);
    }
    const YAML::Node value = node[key];
    if (!value.IsDefined()) {
        recordError(std::string("missing key:") + key);
    }
    return value;
}

// A number as a YAML float scalar that always carries a decimal point, since reading requires one:
// "100.0", "1.0e-09", ".inf", ".nan".
std::string yamlFloatText(double value) {
    if (std::isnan(value)) {
        return ".nan";
    }
    if (std::isinf(value)) {
        return value > 0 ? ".inf" : "-.inf";
    }
    std::string text = doubleToShortestText(value).toStdString();
    // Text without a point gets ".0" before its exponent, or at the end if it has none: "1e-09"
    // becomes "1.0e-09" and "100" becomes "100.0".
    if (text.find('.') == std::string::npos) {
        const auto exponent = text.find('e');
        text.insert(exponent == std::string::npos ? text.size() : exponent, ".0");
    }
    return text;
}

// A plain (unquoted) scalar; quoted scalars are strings in YAML.
bool isPlainScalar(const YAML::Node& node) {
    // The YAML parser tags an untagged plain scalar "?" and a quoted one "!". The test therefore
    // suits nodes parsed from text; a scalar assigned in memory has an empty tag and does not
    // pass.
    return node.IsScalar() && node.Tag() == "?";
}

// The accepted spellings are compared by hand because the library's own bool conversion also takes
// words such as "yes" and "on", which are errors here.
bool yamlBool(const YAML::Node& node, const char* key) {
    const YAML::Node value = yamlMember(node, key);
    if (isPlainScalar(value)) {
        const std::string& text = value.Scalar();
        if (text == "true" || text == "True" || text == "TRUE") {
            return true;
        }
        if (text == "false" || text == "False" || text == "FALSE") {
            return false;
        }
    }
    recordError(std::string("not a boolean:") + key);
}

// Three conditions must hold: an unquoted scalar, a point in its text, and a successful decode. So
// "100.0" and ".nan" pass, while "100" and a quoted '100.0' are refused.
double yamlFloat(const YAML::Node& node, const char* key) {
    const YAML::Node value = yamlMember(node, key);
    double number = 0.0;
    if (!isPlainScalar(value) || value.Scalar().find('.') == std::string::npos ||
        !YAML::convert<double>::decode(value, number)) {
        recordError(std::string("not a floating-point number:") + key);
    }
    return number;
}

// Quoted and unquoted names are both accepted, unlike booleans and numbers. Whether the text is a
// known rank is left to rankFromName.
std::string yamlRankName(const YAML::Node& node, const char* key) {
    const YAML::Node value = yamlMember(node, key);
    if (!value.IsScalar()) {
        recordError(std::string("unknown rank name at key:") + key);
    }
    return value.Scalar();
}

// A value of the wrong type is reported by its key, since there is no name to show; rankFromName
// reports an unknown name by its text.
std::string jsonRankName(const nlohmann::ordered_json& json, const char* key) {
    const nlohmann::ordered_json& value = jsonMember(json, key);
    if (!value.is_string()) {
        recordError(std::string("unknown rank name at key:") + key);
    }
    return value.get<std::string>();
}

}  // namespace

// ---- RangeCardPair --------------------------------------------------------------------------------------

RangeCardPair::RangeCardPair(CardValue strong, CardValue weak, bool suit)
    : strong_(std::max(strong, weak)), weak_(std::min(strong, weak)), suit_(suit) {}

// The suit letter is left out for pairs, so the flag of a pair does not show in the text.
QString RangeCardPair::toString() const {
    QString text = QString(cardValueLetter(strong_)) + cardValueLetter(weak_);
    if (!isPair()) {
        text += suit_ ? u's' : u'o';
    }
    return text;
}

// Ranks are compared position by position, so a king listed before an ace does not match an AK
// class. For a pair the flag is ignored; otherwise AhKh belongs to AKs and AhKd to AKo.
bool RangeCardPair::containCardPair(const CardPair& cardPair) const {
    if (cardPair.first.value() != strong_ || cardPair.second.value() != weak_) {
        return false;
    }
    const bool sameSuit = cardPair.first.suit() == cardPair.second.suit();
    return isPair() || (suit_ && sameSuit) || (!suit_ && !sameSuit);
}

QList<RangeCardPair> RangeCardPair::listfromStr(const QString& text) {
    const QString token = text.trimmed();
    // A wrong length gives an empty list, so a caller can drop the item and carry on. A bad rank
    // below throws instead, and createCardPairsFromStr does not catch it, so the whole text is
    // then rejected.
    if (token.size() != 2 && token.size() != 3) {
        logError(QStringLiteral("invalid range card pair:") + token);
        return {};
    }
    const std::optional<CardValue> first = str2CardValue(QString(token[0]));
    const std::optional<CardValue> second = str2CardValue(QString(token[1]));
    if (!first || !second) {
        throw RangeTextError("invalid rank in range token:" + token.toStdString());
    }
    if (token.size() == 3) {
        return {RangeCardPair(*first, *second, token[2].toLower() == u's')};
    }
    // The flag takes part in equality, so a pair must carry true here to match the pairs that the
    // plus and dash expansions build; otherwise a set would hold the same pair twice.
    if (*first == *second) {
        return {RangeCardPair(*first, *second, true)};
    }
    // Suited comes first, and callers depend on it: createCardPairsFromStr takes the front
    // element, and parseMinusRange matches the two sides by index.
    return {RangeCardPair(*first, *second, true), RangeCardPair(*first, *second, false)};
}

nlohmann::ordered_json RangeCardPair::toJson() const {
    nlohmann::ordered_json json;
    json["strong"] = name(strong_).toStdString();
    json["weak"] = name(weak_).toStdString();
    json["suit"] = suit_;
    return json;
}

// The constructor orders the ranks again, so a record whose "strong" is the lower rank is still
// read into a valid object.
RangeCardPair RangeCardPair::fromJson(const nlohmann::ordered_json& json) {
    const CardValue strong = rankFromName(jsonRankName(json, "strong"));
    const CardValue weak = rankFromName(jsonRankName(json, "weak"));
    const nlohmann::ordered_json& suit = jsonMember(json, "suit");
    if (!suit.is_boolean()) {
        recordError("not a boolean:suit");
    }
    return RangeCardPair(strong, weak, suit.get<bool>());
}

YAML::Node RangeCardPair::toYaml() const {
    YAML::Node node(YAML::NodeType::Map);
    node["strong"] = name(strong_).toStdString();
    node["weak"] = name(weak_).toStdString();
    node["suit"] = suit_;
    return node;
}

// Follows the same steps as fromJson, but the flag must be an unquoted YAML boolean.
RangeCardPair RangeCardPair::fromYaml(const YAML::Node& node) {
    const CardValue strong = rankFromName(yamlRankName(node, "strong"));
    const CardValue weak = rankFromName(yamlRankName(node, "weak"));
    return RangeCardPair(strong, weak, yamlBool(node, "suit"));
}

// ---- CardBaseFrequency ----------------------------------------------------------------------------------

QString CardBaseFrequency::frequenciesText() const {
    return QStringLiteral("raise: ") + doubleToShortestText(raise) + QStringLiteral(", call: ") +
           doubleToShortestText(call) + QStringLiteral(", fold: ") + doubleToShortestText(fold) +
           QStringLiteral(", allin: ") + doubleToShortestText(allin);
}

QString CardBaseFrequency::toString() const {
    return QStringLiteral("CardBaseFrequency{") + frequenciesText() + u'}';
}

// ---- RangeCardFrequency ---------------------------------------------------------------------------------

QString RangeCardFrequency::toString() const {
    return QStringLiteral("CardFrequency{cardPair: ") + cardPair.toString() + QStringLiteral(", ") +
           frequenciesText() + u'}';
}

// Parts are chosen by their unrounded value and rounded only for display, so 33.3 shows as 33%. A
// mix without a positive part gives an empty text. The words are marked for translation here and
// looked up by trText on each call.
QString RangeCardFrequency::tooltip() const {
    const std::pair<const char*, double> parts[] = {
        {QT_TRANSLATE_NOOP("Quintor", "Allin"), allin},
        {QT_TRANSLATE_NOOP("Quintor", "Raise"), raise},
        {QT_TRANSLATE_NOOP("Quintor", "Call"), call},
        {QT_TRANSLATE_NOOP("Quintor", "Fold"), fold},
    };
    QStringList texts;
    for (const auto& [word, value] : parts) {
        if (value > 0) {
            texts.append(trText(word) + u' ' + QString::number(std::round(value), 'f', 0) + u'%');
        }
    }
    return texts.join(QStringLiteral(", "));
}

nlohmann::ordered_json RangeCardFrequency::toJson() const {
    nlohmann::ordered_json json;
    json["cardPair"] = cardPair.toJson();
    json["raise"] = raise;
    json["call"] = call;
    json["fold"] = fold;
    json["allin"] = allin;
    return json;
}

RangeCardFrequency RangeCardFrequency::fromJson(const nlohmann::ordered_json& json) {
    const RangeCardPair cardPair = RangeCardPair::fromJson(jsonMember(json, "cardPair"));
    // The constructor takes four doubles in the order raise, call, fold, allin, so the compiler
    // would not notice two swapped keys. A braced list is evaluated left to right, so the first
    // bad key in this order is the one reported.
    return {cardPair, jsonFloat(json, "raise"), jsonFloat(json, "call"), jsonFloat(json, "fold"),
            jsonFloat(json, "allin")};
}

YAML::Node RangeCardFrequency::toYaml() const {
    YAML::Node node(YAML::NodeType::Map);
    node["cardPair"] = cardPair.toYaml();
    // Frequencies are stored as prepared text because the library would write 100.0 as "100",
    // which yamlFloat refuses for want of a point.
    node["raise"] = yamlFloatText(raise);
    node["call"] = yamlFloatText(call);
    node["fold"] = yamlFloatText(fold);
    node["allin"] = yamlFloatText(allin);
    return node;
}

RangeCardFrequency RangeCardFrequency::fromYaml(const YAML::Node& node) {
    const RangeCardPair cardPair = RangeCardPair::fromYaml(yamlMember(node, "cardPair"));
    return {cardPair, yamlFloat(node, "raise"), yamlFloat(node, "call"), yamlFloat(node, "fold"),
            yamlFloat(node, "allin")};
}

// Duplicates are judged by class and mix together, so "AKs,AKs" gives one record but "AKs,AKs:0.5"
// gives two, one at raise 100 and one at raise 50.
QList<RangeCardFrequency> RangeCardFrequency::createCardPairsFromStr(const QString& text) {
    InsertionOrderedSet<RangeCardFrequency> records;
    const auto addFullRaise = [&records](const InsertionOrderedSet<RangeCardPair>& classes) {
        for (const RangeCardPair& cardPair : classes.values()) {
            records.insert(fullRaise(cardPair));
        }
    };

    for (const QString& rawItem : text.split(u',')) {
        const QString item = rawItem.trimmed();
        // The order of these tests matters: a plus or dash token can be as short as three
        // characters, such as "QQ+", and would otherwise be taken for a single class.
        if (item.endsWith(u'+')) {
            InsertionOrderedSet<RangeCardPair> classes;
            parsePlusRange(item, classes);
            addFullRaise(classes);
        } else if (item.contains(u'-')) {
            InsertionOrderedSet<RangeCardPair> classes;
            parseMinusRange(item, classes);
            addFullRaise(classes);
        } else if (item.size() == 2 || item.size() == 3) {
            // A two-character token of two different ranks names AKs first, so "AK" enters as AKs only.
            records.insert(fullRaise(RangeCardPair::listfromStr(item).front()));
        } else {
            const qsizetype asciiColon = item.indexOf(u':');
            const qsizetype wideColon = item.indexOf(kFullWidthColon);
            // Text of another length without a colon is skipped silently, which covers the empty
            // item left by a trailing comma.
            if (asciiColon < 0 && wideColon < 0) {
                continue;
            }
            // The earlier colon wins when both kinds occur, and -1 from a failed search must not
            // enter the minimum.
            const qsizetype colon =
                asciiColon < 0 ? wideColon : (wideColon < 0 ? asciiColon : std::min(asciiColon, wideColon));
            const QList<RangeCardPair> classes = RangeCardPair::listfromStr(item.left(colon));
            // listfromStr has already logged the wrong length, so only this item is lost.
            if (classes.isEmpty()) {
                continue;
            }
            const QString weightText = item.mid(colon + 1);
            bool isNumber = false;
            double weight = weightText.trimmed().toDouble(&isNumber);
            if (!isNumber || !std::isfinite(weight)) {
                logError(QStringLiteral("invalid freq str:") + weightText + QStringLiteral(",card:") + item);
                weight = 100.0;
            }
            // Only values below 1 are scaled; 1 itself is read as 1 percent.
            if (weight < 1.0) {
                weight *= 100.0;  // a fraction: 0.5 means 50 %
            }
            // Whatever is not raised is folded: "AKs:0.5" gives raise 50 and fold 50, "AKs:75"
            // gives raise 75 and fold 25. A class token without a suit letter, as in "AK:0.5",
            // enters as its first class, AKs.
            records.insert(RangeCardFrequency(classes.front(), weight, 0.0, 100.0 - weight, 0.0));
        }
    }
    return records.values();
}

void RangeCardFrequency::parsePlusRange(const QString& token, InsertionOrderedSet<RangeCardPair>& set) {
    const QString classToken = token.endsWith(u'+') ? token.chopped(1) : token;
    const QList<RangeCardPair> classes = RangeCardPair::listfromStr(classToken);
    // The named classes go in before the expansion so that they lead the insertion order: "AT+"
    // starts with ATs and ATo, then come AJs, AQs, AKs, and after them the offsuit ones.
    for (const RangeCardPair& cardPair : classes) {
        set.insert(cardPair);
    }
    for (const RangeCardPair& cardPair : classes) {
        if (cardPair.isPair()) {
            // Pairs climb to the highest rank: "QQ+" adds KK and AA.
            for (int index = cardValueIndex(cardPair.strong()) + 1; index < kCardValueCount; ++index) {
                const CardValue rank = cardValueFromIndex(index);
                set.insert(RangeCardPair(rank, rank, true));
            }
        } else {
            // The strong card stays fixed and the weak one climbs to just below it, so "A9s+" adds
            // ATs, AJs, AQs and AKs but never reaches a pair. "AK+" adds nothing.
            for (const CardValue weak : ranksStrictlyBetween(cardPair.weak(), cardPair.strong())) {
                set.insert(RangeCardPair(cardPair.strong(), weak, cardPair.suit()));
            }
        }
    }
}

void RangeCardFrequency::parseMinusRange(const QString& token, InsertionOrderedSet<RangeCardPair>& set) {
    const qsizetype dash = token.indexOf(u'-');
    const QString leftToken = dash < 0 ? token : token.left(dash);
    const QString rightToken = dash < 0 ? QString() : token.mid(dash + 1);
    const QList<RangeCardPair> left = RangeCardPair::listfromStr(leftToken);
    const QList<RangeCardPair> right = RangeCardPair::listfromStr(rightToken);
    // The loop below reads right[i] for each index of left, so a shorter right side would run out
    // of bounds. "A2-A5s" fails here, with two classes against one. A token without a dash has an
    // empty right side and fails too if its left side names a class.
    if (right.size() < left.size()) {
        throw RangeTextError("right side of range token names fewer classes than its left side:" +
                             token.toStdString());
    }
    // Both ends are inserted first because the fill-in below yields only the ranks between them.
    // "22-55" therefore comes out as 22, 55, 33, 44.
    for (const RangeCardPair& cardPair : left) {
        set.insert(cardPair);
    }
    for (const RangeCardPair& cardPair : right) {
        set.insert(cardPair);
    }
    // Classes are matched by position: in "A2-A5" the suited ends form one span and the offsuit
    // ends another.
    for (qsizetype i = 0; i < left.size(); ++i) {
        const RangeCardPair& from = left[i];
        const RangeCardPair& to = right[i];
        if (from == to) {
            continue;
        }
        if (from.isPair()) {
            for (const CardValue rank : ranksStrictlyBetween(from.strong(), to.strong())) {
                set.insert(RangeCardPair(rank, rank, true));
            }
        } else {
            // The strong rank and the suit flag come from the left class, and only the weak rank
            // moves: "A2s-A5s" adds A3s and A4s, as does "A5s-A2s".
            for (const CardValue weak : ranksStrictlyBetween(from.weak(), to.weak())) {
                set.insert(RangeCardPair(from.strong(), weak, from.suit()));
            }
        }
    }
}

// ---- CardPair and CardPairFreq --------------------------------------------------------------------------

QString CardPair::toString() const {
    return first.toString() + second.toString();
}

QString CardPairFreq::toString() const {
    return QStringLiteral("CardPairFreq{cardPair: ") + cardPair.toString() + QStringLiteral(", ") +
           frequenciesText() + u'}';
}

// ---- hashing --------------------------------------------------------------------------------------------

size_t qHash(const RangeCardPair& cardPair, size_t seed) noexcept {
    // Hashes the same three fields that equality compares; a field added to the class must be
    // considered in both places.
    return qHashMulti(seed, cardValueIndex(cardPair.strong()), cardValueIndex(cardPair.weak()),
                      cardPair.suit());
}

size_t qHash(const CardBaseFrequency& frequency, size_t seed) noexcept {
    return hashFrequencies(frequency, seed);
}

size_t qHash(const RangeCardFrequency& frequency, size_t seed) noexcept {
    // The class hash seeds the mix hash, so both halves of the equality test count and one class
    // with two mixes can be stored as separate records.
    return hashFrequencies(frequency, qHash(frequency.cardPair, seed));
}

size_t qHash(const CardPair& cardPair, size_t seed) noexcept {
    // The order of the cards counts, as it does in equality: AhKd and KdAh are different values.
    return qHashMulti(seed, cardPair.first, cardPair.second);
}

size_t qHash(const CardPairFreq& frequency, size_t seed) noexcept {
    // Frequencies must stay out of this hash: two equal hands with different mixes compare equal,
    // and equal values need equal hashes for set and map lookups to find them.
    return qHash(frequency.cardPair, seed);
}
