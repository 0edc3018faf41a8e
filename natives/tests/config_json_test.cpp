/*
 * Checks the conversion between a solve configuration and its JSON text in both directions. A full
 * configuration is written and read back, a partial text is laid over existing settings, and
 * malformed texts are refused with an exact message. configFromJson yields a fresh configuration,
 * while applyConfigJson changes one the caller already holds, which is why the tests for kept
 * values and for failed input use the latter.
 */
#include "config_json.h"

#include <gtest/gtest.h>

#include <string>

namespace natives {
namespace {

// Compares field by field so that a failure shows which setting was lost. A new configuration
// field needs a line here, or the round trip will not notice it missing. Doubles are compared
// exactly, so the written text must keep their full precision.
void expectSameConfig(const SolveConfig& a, const SolveConfig& b) {
    EXPECT_EQ(a.board, b.board);
    EXPECT_EQ(a.oopRange, b.oopRange);
    EXPECT_EQ(a.ipRange, b.ipRange);
    EXPECT_EQ(a.tree.startingPot, b.tree.startingPot);
    EXPECT_EQ(a.tree.effectiveStack, b.tree.effectiveStack);
    for (int street = 0; street < 3; ++street) {
        for (int player = 0; player < 2; ++player) {
            EXPECT_EQ(a.tree.sizes[street][player].bet, b.tree.sizes[street][player].bet);
            EXPECT_EQ(a.tree.sizes[street][player].raise, b.tree.sizes[street][player].raise);
        }
    }
    EXPECT_EQ(a.tree.allinThreshold, b.tree.allinThreshold);
    EXPECT_EQ(a.tree.addAllin, b.tree.addAllin);
    EXPECT_EQ(a.tree.raiseCap, b.tree.raiseCap);
    EXPECT_EQ(a.tree.rakeRate, b.tree.rakeRate);
    EXPECT_EQ(a.tree.rakeCap, b.tree.rakeCap);
    EXPECT_EQ(a.threads, b.threads);
    EXPECT_EQ(a.targetExploitability, b.targetExploitability);
    EXPECT_EQ(a.maxIterations, b.maxIterations);
    EXPECT_EQ(a.storage, b.storage);
    EXPECT_EQ(a.destPath, b.destPath);
    EXPECT_EQ(a.locks, b.locks);
}

TEST(ConfigJson, EveryFieldRoundTrips) {
    SolveConfig config;
    config.board = "QsJh2h";
    config.oopRange = "AA,KK:0.75,AhKh";
    config.ipRange = "QQ:0.5,JTs";
    config.tree.startingPot = 10;
    config.tree.effectiveStack = 95;
    for (int street = 0; street < 3; ++street) {
        for (int player = 0; player < 2; ++player) {
            // The bet text differs for each street and player, for example 54%,a for street 2 and
            // player 1, so slots swapped in the conversion show up. The raise text differs by
            // street alone.
            config.tree.sizes[street][player].bet = std::to_string(33 + street * 10 + player) + "%,a";
            config.tree.sizes[street][player].raise = std::to_string(50 + street) + "%";
        }
    }
    config.tree.allinThreshold = 1.0;
    config.tree.addAllin = false;
    config.tree.raiseCap = 3;
    config.tree.rakeRate = 0.05;
    config.tree.rakeCap = 3.5;
    config.threads = 2;
    config.targetExploitability = 0.003;
    config.maxIterations = 400;
    config.destPath = "/tmp/spot.qsol";
    // The first lock names its hands; the second leaves them empty and uses kEveryCard in its
    // line, so both forms must survive the trip.
    config.locks = {NodeLock{{0, 1}, {"AhKh", "QdQc"}, {0.25, 0.75}},
                    NodeLock{{0, 0, kEveryCard, 2}, {}, {1.0, 0.0, 0.0}}};
    // Each storage mode is tried because the JSON key takes either a boolean or a word, and both
    // kinds must map back to the same mode.
    for (StorageMode storage :
         {StorageMode::Automatic, StorageMode::Float32, StorageMode::Compressed, StorageMode::Compact}) {
        config.storage = storage;
        expectSameConfig(configFromJson(configToJson(config)), config);
        // The second argument may change how the text is written, but not what it reads back as.
        expectSameConfig(configFromJson(configToJson(config, -1)), config);
    }
    // Files written before the automatic choice say true or false.
    EXPECT_EQ(configFromJson(R"({"compressed": false})").storage, StorageMode::Float32);
    EXPECT_EQ(configFromJson(R"({"compressed": true})").storage, StorageMode::Compressed);
    EXPECT_EQ(configFromJson("{}").storage, StorageMode::Automatic);
    EXPECT_EQ(configFromJson(R"({"compressed": "compact"})").storage, StorageMode::Compact);
    // A lock's line may name its cards by text, and every card by "*".
    EXPECT_EQ(configFromJson(R"({"locks": [{"line": [0, 0, "Kd", 1, "*"], "frequencies": [1]}]})")
                  .locks.front()
                  .line,
              (std::vector<int>{0, 0, Solver::cardIndex("Kd"), 1, kEveryCard}));
}

// Nested objects are merged, not replaced: giving the turn bet of one player must leave that
// player's raise alone, and giving the rake rate must leave the cap alone.
TEST(ConfigJson, KeysLeftOutKeepTheirValues) {
    SolveConfig config;
    config.board = "AsKd7h";
    config.threads = 4;
    config.tree.sizes[1][1].raise = "60%";
    applyConfigJson(R"({"pot": 6, "sizes": {"turn": {"ip": {"bet": "75%"}}}, "rake": {"rate": 0.05}})",
                    config);
    EXPECT_EQ(config.board, "AsKd7h");
    EXPECT_EQ(config.threads, 4);
    EXPECT_EQ(config.tree.startingPot, 6);
    // Index 1 is the turn in the first dimension and the ip player in the second.
    EXPECT_EQ(config.tree.sizes[1][1].bet, "75%");
    EXPECT_EQ(config.tree.sizes[1][1].raise, "60%");
    EXPECT_EQ(config.tree.rakeRate, 0.05);
    EXPECT_EQ(config.tree.rakeCap, 0.0);
    EXPECT_EQ(config.tree.allinThreshold, SolveConfig{}.tree.allinThreshold);
}

TEST(ConfigJson, BadSpotsAreRejectedAndChangeNothing) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Unknown keys are refused at the top level, in nested objects and in locks, so a misspelled
    // setting cannot be silently ignored. Messages for nested values carry the dotted path, as in
    // sizes.flop.oop.bet.
    const Case cases[] = {
        {R"([1, 2])", "invalid spot: the spot must be an object"},
        {R"({"pot": "10"})", "invalid spot: \"pot\" must be a whole number"},
        {R"({"pot": 10.5})", "invalid spot: \"pot\" must be a whole number"},
        {R"({"pot": 10, "boards": "AsKd7h"})", "invalid spot: unknown key \"boards\""},
        {R"({"board": 5})", "invalid spot: \"board\" must be a text"},
        {R"({"add_allin": 1})", "invalid spot: \"add_allin\" must be true or false"},
        {R"({"compressed": "yes"})", "invalid spot: \"compressed\" must be true, false, \"auto\" or \"compact\""},
        {R"({"rake": 0.05})", "invalid spot: \"rake\" must be an object"},
        {R"({"rake": {"percent": 5}})", "invalid spot: unknown key \"percent\" in \"rake\""},
        {R"({"sizes": {"preflop": {}}})", "invalid spot: unknown key \"preflop\" in \"sizes\""},
        {R"({"sizes": {"flop": {"oop": {"bet": 33}}}})",
         "invalid spot: \"sizes.flop.oop.bet\" must be a text"},
        {R"({"threads": 99999999999})", "invalid spot: \"threads\" is out of range"},
        {R"({"locks": {"line": [0]}})", "invalid spot: \"locks\" must be a list"},
        {R"({"locks": [{"line": [0]}]})", "invalid spot: a lock needs a \"line\" and \"frequencies\""},
        {R"({"locks": [{"line": [0], "frequencies": [1], "player": 0}]})",
         "invalid spot: unknown key \"player\" in a lock"},
        {R"({"locks": [{"line": [0.5], "frequencies": [1]}]})",
         "invalid spot: \"line\" must be a whole number"},
        {R"({"locks": [{"line": [0, "Ax"], "frequencies": [1]}]})",
         "invalid spot: \"line\" of a lock holds \"Ax\", which is neither a card nor \"*\""},
        {R"({"locks": [{"line": [0], "hands": "AhKh", "frequencies": [1]}]})",
         "invalid spot: \"hands\" of a lock must be a list"},
    };
    for (const Case& c : cases) {
        SolveConfig config;
        // A value that no case contains, so any write to the pot is visible. One case has a valid
        // pot of 10 ahead of an unknown key; the pot must still be 7 afterwards, so nothing may be
        // applied before the whole text is accepted.
        config.tree.startingPot = 7;
        try {
            applyConfigJson(c.json, config);
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const SolverError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(config.tree.startingPot, 7) << c.json;
    }
    try {
        configFromJson(R"({"pot": 10,)");
        ADD_FAILURE() << "accepted broken JSON";
    } catch (const SolverError& e) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test. The detail after the bracket is left unchecked and is printed if the test
        // fails.
        EXPECT_EQ(std::string(e.what()).rfind("invalid spot: not valid JSON (", 0), 0u) << e.what();
    }
}

}  // namespace
}  // namespace natives
