/*
 * Checks that range records survive being written to JSON and YAML text and read back, and that
 * the readers refuse malformed ones. Two fixture texts describe the same hand as the fixture
 * record: the writing test compares output with them exactly, and the failure tests derive most of
 * their broken inputs from them by one small replacement each. Changing a fixture text therefore
 * affects both the expected output and the search strings of the failure cases. The readers are
 * strict about number notation because the writers put a decimal point even into whole values.
 */
#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <limits>
#include <string>
#include <vector>

#include "model/RangeCardFrequency.h"
#include "model_test_support.h"

namespace {

const std::string kJsonRecord =
    R"({"cardPair":{"strong":"A","weak":"king","suit":true},"raise":100.0,"call":0.0,"fold":0.0,"allin":0.0})";

const std::string kYamlRecord =
    "cardPair:\n"
    "  strong: A\n"
    "  weak: king\n"
    "  suit: true\n"
    "raise: 100.0\n"
    "call: 0.0\n"
    "fold: 0.0\n"
    "allin: 0.0";

// The four numbers stand in the order raise, call, fold, all-in, the same order as the keys in the
// two texts above.
const RangeCardFrequency kRecord(handClass("AKs"), 100, 0, 0, 0);

// Swaps the first occurrence only, so a search text should include its key, as 0.0 alone occurs
// three times in each fixture text. A search text that is not found throws: otherwise the record
// would stay valid and a failure case would blame the reader for accepting it.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto position = text.find(from);
    if (position == std::string::npos) {
        throw std::invalid_argument("fixture text lacks " + from);
    }
    return text.replace(position, from.size(), to);
}

// The comparison is on text, so key order and number format both count. The value 100 has to come
// out as 100.0, since the readers reject 100. An ace is written as A, while the other ranks seen
// here are written as lower-case words.
TEST(RangeRecordTest, WritesKeysInOrderWithDecimalPoints) {
    EXPECT_EQ(kRecord.toJson().dump(), kJsonRecord);
    EXPECT_EQ(YAML::Dump(kRecord.toYaml()), kYamlRecord);
    EXPECT_EQ(handClass("72o").toJson().dump(), R"({"strong":"seven","weak":"two","suit":false})");
}

TEST(RangeRecordTest, RoundTripsThroughJsonAndYaml) {
    // The values are picked to strain the number text: 1.0 / 3.0 needs up to 17 significant digits
    // to come back as the same double, and 1e22 and 5e-324, the smallest positive double, reach
    // far apart in exponent. The pair 150 and -50 shows that reading does not limit frequencies to
    // 0 to 100.
    const std::vector<RangeCardFrequency> records = {
        kRecord,
        {handClass("72o"), 0, 0, 100, 0},
        {handClass("AA"), 12.5, 0.1, 1.0 / 3.0, 87.4},
        {handClass("QQo"), 50, 0, 50, 0},
        {handClass("T9s"), -0.0, 1e-9, 150, -50},
        {handClass("32o"), 1e22, 5e-324, 0, 0},
    };
    for (const RangeCardFrequency& record : records) {
        SCOPED_TRACE(record.toString().toStdString());
        // Going through dumped text, rather than handing the tree straight back, puts number
        // formatting and parsing into the round trip.
        const std::string json = record.toJson().dump();
        EXPECT_EQ(RangeCardFrequency::fromJson(nlohmann::ordered_json::parse(json)), record);
        const std::string yaml = YAML::Dump(record.toYaml());
        EXPECT_EQ(RangeCardFrequency::fromYaml(YAML::Load(yaml)), record);
        EXPECT_EQ(RangeCardPair::fromYaml(YAML::Load(YAML::Dump(record.cardPair.toYaml()))), record.cardPair);
    }
}

// Only YAML is tested because it can spell infinity as .inf. JSON has no such number: the library
// dumps it as null, which the JSON reader refuses.
TEST(RangeRecordTest, YamlKeepsInfiniteFrequencies) {
    const RangeCardFrequency record(handClass("AKs"), std::numeric_limits<double>::infinity(), 0, 0,
                                    -std::numeric_limits<double>::infinity());
    EXPECT_EQ(RangeCardFrequency::fromYaml(YAML::Load(YAML::Dump(record.toYaml()))), record);
}

TEST(RangeRecordTest, ReadsHandWrittenRecords) {
    // YAML allows .5 and 0. as floating-point forms, so a missing digit on one side of the point
    // is fine. The ranks are given in swapped order, two before A, and the result still equals
    // A2o.
    EXPECT_EQ(
        RangeCardFrequency::fromYaml(YAML::Load(
            "{cardPair: {strong: two, weak: A, suit: false}, raise: .5, call: 0.0, fold: 99.5, allin: 0.}")),
        RangeCardFrequency(handClass("A2o"), 0.5, 0, 99.5, 0));
    // The keys come in reverse order here, which must not matter to the reader.
    EXPECT_EQ(
        RangeCardFrequency::fromJson(nlohmann::ordered_json::parse(
            R"({"allin":0.0,"fold":50.0,"call":0.0,"raise":50.0,"cardPair":{"suit":true,"weak":"ten","strong":"jack"}})")),
        RangeCardFrequency(handClass("JTs"), 50, 0, 50, 0));
}

TEST(RangeRecordTest, JsonReadFailures) {
    // Each edited text remains well-formed JSON, so the expected exception has to come from
    // fromJson and not from the parser. That is why the removals take one neighbouring comma
    // along: the last key, allin, takes the comma before it, while raise takes the one after it.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"missing cardPair",
         replaced(kJsonRecord, R"("cardPair":{"strong":"A","weak":"king","suit":true},)", "")},
        {"missing strong", replaced(kJsonRecord, R"("strong":"A",)", "")},
        {"missing weak", replaced(kJsonRecord, R"(,"weak":"king")", "")},
        {"missing suit", replaced(kJsonRecord, R"(,"suit":true)", "")},
        {"missing raise", replaced(kJsonRecord, R"("raise":100.0,)", "")},
        {"missing call", replaced(kJsonRecord, R"("call":0.0,)", "")},
        {"missing fold", replaced(kJsonRecord, R"("fold":0.0,)", "")},
        {"missing allin", replaced(kJsonRecord, R"(,"allin":0.0)", "")},
        {"rank name in other case", replaced(kJsonRecord, R"("king")", R"("King")")},
        {"rank letter instead of name", replaced(kJsonRecord, R"("king")", R"("K")")},
        {"ace in lower case", replaced(kJsonRecord, R"("strong":"A")", R"("strong":"a")")},
        {"rank as a number", replaced(kJsonRecord, R"("strong":"A")", R"("strong":12)")},
        {"suit as text", replaced(kJsonRecord, R"("suit":true)", R"("suit":"true")")},
        {"suit as number", replaced(kJsonRecord, R"("suit":true)", R"("suit":1)")},
        {"whole number", replaced(kJsonRecord, R"("raise":100.0)", R"("raise":100)")},
        {"whole zero", replaced(kJsonRecord, R"("allin":0.0)", R"("allin":0)")},
        {"number as text", replaced(kJsonRecord, R"("raise":100.0)", R"("raise":"100.0")")},
        {"null number", replaced(kJsonRecord, R"("fold":0.0)", R"("fold":null)")},
        {"cardPair not a map",
         replaced(kJsonRecord, R"({"strong":"A","weak":"king","suit":true})", R"("AKs")")},
        {"record not a map", "[1.0, 2.0]"},
    };
    for (const auto& [description, text] : cases) {
        // Parsing happens inside the macro, so a case with broken syntax would throw the library's
        // own exception type and fail here instead of passing by accident.
        EXPECT_THROW(RangeCardFrequency::fromJson(nlohmann::ordered_json::parse(text)), RangeRecordError)
            << description;
    }
}

TEST(RangeRecordTest, YamlReadFailures) {
    // The YAML library's own conversions are laxer than these cases: it would turn yes into true.
    // The reader has to look at the scalar's text and at whether it was quoted, so that 'true' and
    // '100.0' are refused while true and 100.0 pass. A key with nothing after its colon, as in the
    // empty number case, gives a null node rather than a missing key.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"missing cardPair",
         replaced(kYamlRecord, "cardPair:\n  strong: A\n  weak: king\n  suit: true\n", "")},
        {"missing strong", replaced(kYamlRecord, "  strong: A\n", "")},
        {"missing weak", replaced(kYamlRecord, "  weak: king\n", "")},
        {"missing suit", replaced(kYamlRecord, "  suit: true\n", "")},
        {"missing raise", replaced(kYamlRecord, "raise: 100.0\n", "")},
        {"missing allin", replaced(kYamlRecord, "\nallin: 0.0", "")},
        {"rank name in other case", replaced(kYamlRecord, "weak: king", "weak: King")},
        {"ace in lower case", replaced(kYamlRecord, "strong: A", "strong: a")},
        {"rank as a list", replaced(kYamlRecord, "strong: A", "strong: [A]")},
        {"suit as quoted text", replaced(kYamlRecord, "suit: true", "suit: 'true'")},
        {"suit as yes", replaced(kYamlRecord, "suit: true", "suit: yes")},
        {"suit as number", replaced(kYamlRecord, "suit: true", "suit: 1")},
        {"whole number", replaced(kYamlRecord, "raise: 100.0", "raise: 100")},
        {"whole zero", replaced(kYamlRecord, "call: 0.0", "call: 0")},
        {"quoted number", replaced(kYamlRecord, "raise: 100.0", "raise: '100.0'")},
        {"trailing junk", replaced(kYamlRecord, "raise: 100.0", "raise: 100.0x")},
        {"not a number", replaced(kYamlRecord, "fold: 0.0", "fold: a.b")},
        {"empty number", replaced(kYamlRecord, "fold: 0.0", "fold:")},
        {"cardPair not a map",
         replaced(kYamlRecord, "cardPair:\n  strong: A\n  weak: king\n  suit: true\n", "cardPair: AKs\n")},
        {"record not a map", "- 1.0\n- 2.0"},
        {"empty document", ""},
    };
    for (const auto& [description, text] : cases) {
        EXPECT_THROW(RangeCardFrequency::fromYaml(YAML::Load(text)), RangeRecordError) << description;
    }
}

// The message is a fixed opening, then the kind of problem, then the key after a colon. One
// example covers an absent key in JSON, the other a value of the wrong form in YAML.
TEST(RangeRecordTest, FailureMessageNamesTheProblem) {
    try {
        RangeCardFrequency::fromJson(
            nlohmann::ordered_json::parse(replaced(kJsonRecord, R"("call":0.0,)", "")));
        // FAIL returns from the test, so the YAML half does not run if this record is accepted.
        FAIL() << "accepted a record without call";
    } catch (const RangeRecordError& error) {
        EXPECT_STREQ(error.what(), "invalid range record, missing key:call");
    }
    try {
        RangeCardFrequency::fromYaml(YAML::Load(replaced(kYamlRecord, "raise: 100.0", "raise: 100")));
        FAIL() << "accepted a whole number";
    } catch (const RangeRecordError& error) {
        EXPECT_STREQ(error.what(), "invalid range record, not a floating-point number:raise");
    }
}

}  // namespace
