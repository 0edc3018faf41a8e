// Filling "{}" and "{name}" placeholders of translated texts.

#include "utils/tr.h"

#include <gtest/gtest.h>

#include "model_test_support.h"

namespace {

// One text with its arguments: positional ones fill "{}" from left to right, named ones fill
// "{key}".
struct PlaceholderCase {
    const char* text;
    QStringList positional;
    QHash<QString, QString> named;
    const char* expected;
};

TEST(Placeholders, FillsPositionalAndNamedArguments) {
    // Named placeholders use up no positional argument, so in the third case "b" still reaches the
    // second "{}". In the fourth, the lone value is itself "{}"; it must stay as inserted, and the
    // second "{}" stays because no argument is left.
    const PlaceholderCase cases[] = {
        {"The range of {src_pos} in stage {stage} is empty",
         {},
         {{"src_pos", "HJ"}, {"stage", "FaceRFI"}},
         "The range of HJ in stage FaceRFI is empty"},
        {"Failed to get range for {} on stage:{}",
         {"BB", "Face3Bet"},
         {},
         "Failed to get range for BB on stage:Face3Bet"},
        {"{} and {name} and {}", {"a", "b"}, {{"name", "n"}}, "a and n and b"},
        // Missing arguments leave their placeholder; values are not scanned again.
        {"{} {} {missing}", {"{}"}, {}, "{} {} {missing}"},
        {"{x}", {}, {{"x", "{x}"}}, "{x}"},
        // Braces that are no placeholder stay as they are.
        {"{a b} {", {"z"}, {}, "{a b} {"},
    };
    for (const PlaceholderCase& c : cases) {
        // Names the failing text, since all cases share one assertion.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fillPlaceholders(QString::fromUtf8(c.text), c.positional, c.named),
                  QString::fromUtf8(c.expected));
    }
}

// The English text doubles as the lookup key, so without a translation the key itself gets its
// placeholders filled.
TEST(Placeholders, UntranslatedKeysReadAsTheirEnglishText) {
    EXPECT_EQ(trFormat("Failed to get range for {} on stage:{}", {"CO", "RFI"}),
              "Failed to get range for CO on stage:RFI");
}

}  // namespace
