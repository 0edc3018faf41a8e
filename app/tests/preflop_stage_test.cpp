/*
 * Pins the texts that the preflop and table enums are written as and read from. toString gives the
 * type and the value joined by a dot, name gives the value alone, and displayText gives a reader's
 * form of a heads-up match. Reading back has two styles: toPreflowStage ignores case and throws on
 * unknown text, while enumFromName wants the exact name and answers with an empty optional. The
 * tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "model/preflop_ranges.h"
#include "model/tables.h"

namespace {

TEST(PreflopStageTest, ToPreflowStageIgnoresCaseAndTheTypePrefix) {
    for (const char* text :
         {"PreflopStage.Face3Bet", "Face3Bet", "face3bet", "FACE3BET", "fAcE3bEt", "PreflopStage.face3BET"}) {
        EXPECT_EQ(PreflowStageExtension::toPreflowStage(text), PreflopStage::Face3Bet) << text;
    }
    // Round trip over the whole enum, so a stage added without a parse branch fails here.
    for (const PreflopStage stage : enumValues<PreflopStage>()) {
        EXPECT_EQ(PreflowStageExtension::toPreflowStage(toString(stage)), stage);
    }
}

TEST(PreflopStageTest, ToPreflowStageNamesTheLowerCasedTextOnFailure) {
    // The prefix is dropped only in its exact spelling: "PreflopStage.Bogus" is reported as
    // "bogus", but "preflopstage.RFI" keeps its prefix and fails even though RFI is a stage.
    const std::pair<const char*, const char*> cases[] = {
        {"Face6Bet", "failed to convert to PreflowStage,invalid string:face6bet"},
        {"PreflopStage.Bogus", "failed to convert to PreflowStage,invalid string:bogus"},
        {"", "failed to convert to PreflowStage,invalid string:"},
        {"preflopstage.RFI", "failed to convert to PreflowStage,invalid string:preflopstage.rfi"},
    };
    for (const auto& [text, message] : cases) {
        try {
            PreflowStageExtension::toPreflowStage(text);
            // Reached only when nothing was thrown; it records a failure and lets the remaining
            // texts run.
            ADD_FAILURE() << "accepted " << text;
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
    }
}

TEST(EnumTextTest, TextFormsAndBareNames) {
    const std::pair<QString, const char*> cases[] = {
        {toString(PreflopStage::FaceRFI), "PreflopStage.FaceRFI"},
        {name(PreflopStage::FaceLimp), "FaceLimp"},
        {toString(TableStage::River), "TableStage.River"},
        {name(TableStage::Flop), "Flop"},
        {toString(MatchType::MTT), "MatchType.MTT"},
        {name(MatchType::Cash), "Cash"},
        {toString(PreflopActionType::Allin), "PreflopActionType.Allin"},
        {toString(HeadUpMatch::BBvsBu), "HeadUpMatch.BBvsBu"},
        {name(HeadUpMatch::BBvsUtg), "BBvsUtg"},
        {toString(BetAction::Check), "BetAction.Check"},
        {displayText(HeadUpMatch::BBvsUtg), "BB vs UTG"},
        {displayText(HeadUpMatch::BBvsBu), "BB vs Button"},
    };
    for (const auto& [actual, expected] : cases) {
        EXPECT_EQ(actual, expected);
    }
    EXPECT_EQ(enumValues<PreflopStage>().size(), 7);
    // List equality also fixes the order of the values, not just which ones exist.
    EXPECT_EQ(enumValues<BetAction>(),
              QList<BetAction>({BetAction::Fold, BetAction::Check, BetAction::Call, BetAction::Bet,
                                BetAction::Raise, BetAction::Allin}));
    EXPECT_EQ(enumFromName<MatchType>(u"MTT"), MatchType::MTT);
    EXPECT_EQ(enumFromName<MatchType>(u"mtt"), std::nullopt);
}

}  // namespace
