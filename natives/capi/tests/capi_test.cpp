// libnatives driven through its C interface, with a post function that records the replies.
#include <fstream>
#include <iterator>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "../../tests/scoped_environment.h"
#include "../../tests/temp_folder.h"
#include "config_json.h"
#include "natives/natives_api.h"
#include "natives/solver.h"
#include "reply_recorder.h"

namespace natives::capi::test {
namespace {

// Copies s into a list allocated by the library, the form its text arguments take; the length
// travels separately, so no terminator is added. The tests hand the list to a call and do not
// touch or free it afterwards.
wire_uint_8_list* text(std::string_view s) {
    wire_uint_8_list* list = new_uint_8_list_0(static_cast<int32_t>(s.size()));
    // A default string_view has a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!s.empty()) std::memcpy(list->ptr, s.data(), s.size());
    return list;
}

// Takes a new reference on the handle for one call, so the record keeps the solver alive on its
// own even if the host drops its handle before the call has finished. A null handle stays null
// here, and the library answers it with an error.
wire_ArcMutexSolverData solverArg(const void* handle) {
    wire_ArcMutexSolverData record = new_ArcMutexSolverData();
    record.ptr = share_opaque_ArcMutexSolverData(handle);
    return record;
}

wire_ArcResultProgress progressArg(const void* handle) {
    wire_ArcResultProgress record = new_ArcResultProgress();
    record.ptr = share_opaque_ArcResultProgress(handle);
    return record;
}

// Starts a call on a fresh port and gives the port.
std::int64_t start(const std::function<void(std::int64_t)>& call) {
    const std::int64_t port = ReplyRecorder::newPort();
    call(port);
    return port;
}

// Starts the call and blocks until its reply has arrived, so consecutive uses run strictly one
// after the other. A test that must act while a call is pending uses start and waits for the port
// later.
Reply call(const std::function<void(std::int64_t)>& fn) {
    return ReplyRecorder::waitFor(start(fn));
}

// Reads the LIST [handle, positive number] that creating or building a solver replies with. A list
// of another size gives nullptr: an error reply, for example, carries only a text and has no
// items. The checks are EXPECT because ASSERT cannot be used in a function that returns a value.
const void* handleOf(const Reply& reply) {
    EXPECT_EQ(reply.status, 0) << reply.value.text;
    EXPECT_EQ(reply.value.kind, NATIVES_LIST);
    if (reply.value.items.size() != 2) return nullptr;
    EXPECT_GT(reply.value.items[1].integer, 0);
    // The handle travels as a 64-bit integer; going through intptr_t gives it the width of a
    // pointer before the cast.
    return reinterpret_cast<const void*>(static_cast<std::intptr_t>(reply.value.items[0].integer));
}

void expectUnit(const Reply& reply) {
    EXPECT_EQ(reply.status, 0) << reply.value.text;
    EXPECT_EQ(reply.value.kind, NATIVES_UNIT);
}

std::vector<std::string> textsOf(const Reply& reply) {
    EXPECT_EQ(reply.status, 0) << reply.value.text;
    std::vector<std::string> texts;
    for (const auto& item : reply.value.items) {
        EXPECT_EQ(item.kind, NATIVES_TEXT);
        texts.push_back(item.text);
    }
    return texts;
}

// A small spot; the same configuration goes through the C interface and straight to the engine. The
// target is out of reach, so both solves run the same number of iterations and agree exactly.
SolveConfig riverSpot() {
    SolveConfig c;
    c.board = "QsJh2h8d3c";
    c.oopRange = "AA,KK,QQ,AK,T9s,A5s:0.5";
    c.ipRange = "QQ,JJ,TT,AQ,KQs,98s:0.75";
    c.tree.startingPot = 10;
    c.tree.effectiveStack = 95;
    // Index 0 of a street is the player out of position, index 1 the one in position, which is how
    // configure reads them.
    for (auto& street : c.tree.sizes) street = {StreetSizes{"50%,100%", "60%"}, StreetSizes{"75%", "60%"}};
    c.tree.rakeRate = 0.05;
    c.tree.rakeCap = 3;
    c.threads = 1;
    // configure sends this figure as a float. Rounding it to float here lets the engine that takes
    // the config directly hold the same number; a plain double 1e-9 would differ slightly.
    c.targetExploitability = static_cast<float>(1e-9);
    c.maxIterations = 100;
    return c;
}

// Four board cards leave the river to be dealt, so the tree has chance nodes. Pot, stack, rake,
// thread count and the unreachable target are kept from riverSpot; the ranges are narrower and the
// iterations fewer, 30 instead of 100.
SolveConfig turnSpot() {
    SolveConfig c = riverSpot();
    c.board = "QsJh2h8d";
    c.oopRange = "AA,QQ,AK,T9s";
    c.ipRange = "JJ,TT,AQs,KQs";
    for (auto& street : c.tree.sizes) street = {StreetSizes{"75%", ""}, StreetSizes{"75%", ""}};
    c.maxIterations = 30;
    return c;
}

// Sends the whole configuration without waiting between the calls: the library keeps their order.
void configure(const void* solver, const SolveConfig& c) {
    // One port per setter. The destination path and the big blind are not sent, so a test that
    // needs them makes those calls itself.
    std::vector<std::int64_t> ports;
    // start runs fn before it returns, so the lambdas may capture solver and c by reference
    // although the replies are still outstanding.
    auto send = [&](const std::function<void(std::int64_t)>& fn) { ports.push_back(start(fn)); };
    send([&](auto p) { wire_set_ip_range(p, solverArg(solver), text(c.ipRange)); });
    send([&](auto p) { wire_set_oop_range(p, solverArg(solver), text(c.oopRange)); });
    send([&](auto p) { wire_set_flop_cards(p, solverArg(solver), text(c.board)); });
    using Setter = void (*)(int64_t, wire_ArcMutexSolverData, bool, wire_uint_8_list*, wire_uint_8_list*);
    // Indexed by street like c.tree.sizes: 0 flop, 1 turn, 2 river. With isIp true the river
    // setter gets sizes[2][1].
    const Setter setters[3] = {wire_set_flop_bet_size, wire_set_turn_bet_sizes, wire_set_river_bet_sizes};
    for (int street = 0; street < 3; ++street) {
        for (bool isIp : {true, false}) {
            const StreetSizes& s = c.tree.sizes[street][isIp ? 1 : 0];
            send([&](auto p) { setters[street](p, solverArg(solver), isIp, text(s.bet), text(s.raise)); });
        }
    }
    send([&](auto p) { wire_set_starting_pot(p, solverArg(solver), c.tree.startingPot); });
    send([&](auto p) { wire_set_effect_stack(p, solverArg(solver), c.tree.effectiveStack); });
    send([&](auto p) { wire_set_max_thread_count(p, solverArg(solver), c.threads); });
    send([&](auto p) { wire_set_rake_rate(p, solverArg(solver), c.tree.rakeRate); });
    send([&](auto p) { wire_set_rake_cap(p, solverArg(solver), c.tree.rakeCap); });
    send([&](auto p) {
        wire_set_target_exploitability(p, solverArg(solver), static_cast<float>(c.targetExploitability));
    });
    send([&](auto p) { wire_set_max_num_iterations(p, solverArg(solver), c.maxIterations); });
    for (auto port : ports) expectUnit(ReplyRecorder::waitFor(port));
}

// Holds one solver handle and one progress handle per test. createSolver comes first, then build,
// which needs solver_ and fills progress_; the solve, read and lock calls follow. Both handles are
// released at the end, whether or not the test got as far as building.
class CapiTest : public ::testing::Test {
  protected:
    // Comes before the first library call: without a registered post function the library drops
    // its replies, and the tests wait for them.
    void SetUp() override { ReplyRecorder::install(); }

    // A configured solver; released by TearDown.
    const void* createSolver(const SolveConfig& c) {
        solver_ = handleOf(call([](auto p) { wire_create_solver(p); }));
        configure(solver_, c);
        return solver_;
    }
    // Expects the build to succeed. A test that wants a refusal calls wire_build_solver directly,
    // because handleOf would report the error status as a failure.
    const void* build() {
        progress_ = handleOf(call([&](auto p) { wire_build_solver(p, solverArg(solver_)); }));
        return progress_;
    }
    void TearDown() override {
        drop_opaque_ArcResultProgress(progress_);
        drop_opaque_ArcMutexSolverData(solver_);
    }

    // The game result through the C interface, checked against the engine's result slot by slot.
    void expectSameResult(Solver& engine) {
        // Each side answers for the node it currently stands on, so the caller must have moved
        // both along the same path. The reply is a list of 16 slots: player, action count, hand
        // count, the eqrBase pair, then twelve arrays of doubles.
        const Reply reply = call([&](auto p) { wire_get_game_result(p, solverArg(solver_)); });
        ASSERT_EQ(reply.status, 0) << reply.value.text;
        const auto& slots = reply.value.items;
        ASSERT_EQ(slots.size(), 16u);
        const NodeResult r = engine.result();
        EXPECT_EQ(slots[0].text, r.player);
        EXPECT_EQ(slots[1].integer, r.actionCount);
        EXPECT_EQ(slots[2].integer, r.handsOfPlayerToAct);
        EXPECT_EQ(slots[3].int32s, (std::vector<std::int32_t>{r.eqrBase[0], r.eqrBase[1]}));
        // The order of slots 4 to 15; a pair holds index 0, then index 1. Entry 10 is the
        // strategy, found in slot 4 + 10 = 14, and entry 11 is actionEv in slot 15.
        const std::vector<double>* expected[12] = {
            &r.weights[0], &r.weights[1], &r.normalizer[0], &r.normalizer[1], &r.equity[0], &r.equity[1],
            &r.ev[0],      &r.ev[1],      &r.eqr[0],        &r.eqr[1],        &r.strategy,  &r.actionEv};
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(slots[4 + i].kind, NATIVES_FLOAT64_ARRAY) << "slot " << 4 + i;
            EXPECT_EQ(slots[4 + i].float64s, *expected[i]) << "slot " << 4 + i;
        }
        // At a decision node the strategy has one value per hand and action: 20 hands with 3
        // actions make 60 values, and actionEv is as long. At other nodes no player acts, so the
        // hand count is 0 and actionEv is empty.
        if (r.player == "oop" || r.player == "ip") {
            const std::size_t hands = static_cast<std::size_t>(slots[2].integer);
            EXPECT_EQ(hands, r.player == "oop" ? r.weights[0].size() : r.weights[1].size());
            EXPECT_EQ(slots[14].float64s.size(), hands * static_cast<std::size_t>(slots[1].integer));
            EXPECT_EQ(slots[15].float64s.size(), slots[14].float64s.size());
        } else {
            EXPECT_EQ(slots[2].integer, 0);
            EXPECT_TRUE(slots[15].float64s.empty());
        }
    }

    // A turn spot whose solve runs until it is cancelled or stopped.
    void buildEndlessTurnSpot() {
        SolveConfig config = turnSpot();
        config.targetExploitability = 1e-9;
        config.maxIterations = 1000000;
        createSolver(config);
        build();
    }

    std::vector<std::string> actions() {
        return textsOf(call([&](auto p) { wire_get_current_actions(p, solverArg(solver_)); }));
    }

    // Null until createSolver sets it. A test that drops a handle itself must set the member back
    // to null, or TearDown would drop it a second time.
    const void* solver_ = nullptr;
    const void* progress_ = nullptr;
};

// Walks the library and a directly used engine through the same moves and compares them at the
// root, after a bet, at the root again and at the node reached by history. Each move is made on
// both sides before the next comparison.
TEST_F(CapiTest, RiverSpotGivesTheEnginesResultsAlongAPath) {
    const SolveConfig config = riverSpot();
    createSolver(config);
    build();
    Solver engine(config);
    engine.build();

    const Reply run = call([&](auto p) { wire_run_solver(p, solverArg(solver_)); });
    ASSERT_EQ(run.status, 0) << run.value.text;
    ASSERT_EQ(run.value.kind, NATIVES_DOUBLE);
    // engine.run() is called here and nowhere else in the test, so the later comparisons depend on
    // this line having solved the engine.
    EXPECT_DOUBLE_EQ(run.value.number, engine.run().exploitability);
    const Reply progress = call([&](auto p) { wire_get_solve_progress(p, progressArg(progress_)); });
    EXPECT_EQ(progress.value.kind, NATIVES_DOUBLE);
    EXPECT_DOUBLE_EQ(progress.value.number, 1.0);

    EXPECT_EQ(actions(), engine.currentActions());
    EXPECT_EQ(call([&](auto p) { wire_get_current_player(p, solverArg(solver_)); }).value.text, "oop");
    // Player 0 is out of position and player 1 in position, the same order as in the paired arrays
    // of the result.
    for (int player : {0, 1}) {
        EXPECT_EQ(textsOf(call([&](auto p) { wire_get_private_card_str(p, solverArg(solver_), player); })),
                  engine.privateHands(player));
    }
    expectSameResult(engine);

    // Bet, then read the other player's node.
    const Reply played = call([&](auto p) { wire_play_action(p, solverArg(solver_), 1); });
    EXPECT_EQ(played.value.kind, NATIVES_BOOL);
    // This check also makes the move on the engine; without it the two sides would stand on
    // different nodes.
    EXPECT_EQ(played.value.boolean, engine.playAction(1));
    EXPECT_EQ(call([&](auto p) { wire_get_current_player(p, solverArg(solver_)); }).value.text, "ip");
    expectSameResult(engine);
    const Reply bets = call([&](auto p) { wire_get_total_bet_amount(p, solverArg(solver_)); });
    const auto amounts = engine.totalBetAmount();
    EXPECT_EQ(bets.value.int32s, (std::vector<std::int32_t>{amounts[0], amounts[1]}));
    EXPECT_GT(bets.value.int32s[0], 0);

    // Back to the root, then along the same path again by history.
    const Reply root = call([&](auto p) { wire_move_root(p, solverArg(solver_)); });
    EXPECT_TRUE(root.value.boolean);
    engine.moveToRoot();
    EXPECT_EQ(actions(), engine.currentActions());
    expectSameResult(engine);
    // A history lists the choices from the root; the single entry 1 leads to the node that playing
    // action 1 reached above.
    wire_int_32_list* history = new_int_32_list_0(1);
    history->ptr[0] = 1;
    expectUnit(call([&](auto p) { wire_apply_history(p, solverArg(solver_), history); }));
    engine.applyHistory({1});
    expectSameResult(engine);
}

TEST_F(CapiTest, TheSpotComesBackWithItsChipUnit) {
    const SolveConfig config = riverSpot();
    createSolver(config);
    // Chips of a tenth of a big blind: the unit travels with the spot.
    expectUnit(call([&](auto p) { wire_set_big_blind(p, solverArg(solver_), 10); }));
    build();
    const Reply spot = call([&](auto p) { wire_get_spot(p, solverArg(solver_)); });
    ASSERT_EQ(spot.status, 0) << spot.value.text;
    ASSERT_EQ(spot.value.kind, NATIVES_TEXT);
    SolveConfig back;
    applyConfigJson(spot.value.text, back);
    EXPECT_EQ(back.board, config.board);
    EXPECT_EQ(back.tree.startingPot, config.tree.startingPot);
    EXPECT_EQ(back.tree.effectiveStack, config.tree.effectiveStack);
    EXPECT_EQ(back.bigBlind, 10);
}

// Recurses into nested lists, so whole reply trees can be compared. The size check ends the
// current level on a mismatch, before lists of different lengths would be indexed together.
void expectSameMessage(const Message& got, const Message& expected) {
    EXPECT_EQ(got.kind, expected.kind);
    EXPECT_EQ(got.text, expected.text);
    EXPECT_EQ(got.integer, expected.integer);
    EXPECT_EQ(got.int32s, expected.int32s);
    EXPECT_EQ(got.float64s, expected.float64s);
    ASSERT_EQ(got.items.size(), expected.items.size());
    for (std::size_t i = 0; i < got.items.size(); ++i) expectSameMessage(got.items[i], expected.items[i]);
}

// Several reads at once, each answered with the spot, the actions and the results that a solver built on the
// same file gives at the root and after each of its actions; bad paths answered with the reason.
TEST_F(CapiTest, FirstNodesOfASolutionFileAreThoseOfASolverThatLoadsIt) {
    const TempFolder folder;
    SolveConfig config = turnSpot();
    config.board = "QsJh2h";
    config.targetExploitability = 0.05;
    config.destPath = folder.file("QsJh2h.bin");
    // The temporary solver is gone after this statement, so the reads below have only the written
    // file to work from.
    Solver(config).run();

    // The reads are all started before one is waited for, and their replies are picked up only
    // after the comparison solver has been built.
    std::vector<std::int64_t> ports;
    for (int i = 0; i < 4; ++i)
        ports.push_back(start([&](auto p) { wire_read_first_nodes(p, text(config.destPath)); }));
    // This solver gets no configuration, only the path, so its build takes the spot from the file.
    solver_ = handleOf(call([](auto p) { wire_create_solver(p); }));
    expectUnit(call([&](auto p) { wire_set_dest_path(p, solverArg(solver_), text(config.destPath)); }));
    build();
    const Reply spot = call([&](auto p) { wire_get_spot(p, solverArg(solver_)); });
    const std::vector<std::string> rootActions = actions();
    for (const std::int64_t port : ports) {
        const Reply first = ReplyRecorder::waitFor(port);
        ASSERT_EQ(first.status, 0) << first.value.text;
        ASSERT_EQ(first.value.items.size(), 2u);
        EXPECT_EQ(first.value.items[0].text, spot.value.text);
        const std::vector<Message>& nodes = first.value.items[1].items;
        // One node for the root and one per root action: with 3 actions there are 4 nodes, and
        // node 2 is the one after action 1.
        ASSERT_EQ(nodes.size(), 1 + rootActions.size());
        for (std::size_t n = 0; n < nodes.size(); ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(call([&](auto p) { wire_move_root(p, solverArg(solver_)); }).status, 0);
            if (n > 0) {
                const auto action = static_cast<int32_t>(n - 1);
                EXPECT_EQ(call([&](auto p) { wire_play_action(p, solverArg(solver_), action); }).status, 0);
            }
            ASSERT_EQ(nodes[n].items.size(), 2u);
            const Reply actionsHere = call([&](auto p) { wire_get_current_actions(p, solverArg(solver_)); });
            expectSameMessage(nodes[n].items[0], actionsHere.value);
            expectSameMessage(nodes[n].items[1],
                              call([&](auto p) { wire_get_game_result(p, solverArg(solver_)); }).value);
        }
    }

    const Reply missing = call([&](auto p) { wire_read_first_nodes(p, text(folder.file("none.bin"))); });
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.value.text, "cannot read solution file: " + folder.file("none.bin"));
    const Reply noPath = call([&](auto p) { wire_read_first_nodes(p, nullptr); });
    EXPECT_EQ(noPath.status, 1);
    EXPECT_EQ(noPath.value.text, "argument is missing: path");
}

TEST_F(CapiTest, ABigBlindOfNoChipsIsRefusedAtTheBuild) {
    createSolver(riverSpot());
    // The setter accepts 0 without complaint; the value is checked when the game is built, so the
    // error appears in that reply.
    expectUnit(call([&](auto p) { wire_set_big_blind(p, solverArg(solver_), 0); }));
    const Reply built = call([&](auto p) { wire_build_solver(p, solverArg(solver_)); });
    EXPECT_EQ(built.status, 1);
    EXPECT_NE(built.value.text.find("big blind must be at least 1 chip"), std::string::npos)
        << built.value.text;
}

TEST_F(CapiTest, TurnSpotDealsTheRiverAndNamesCardsByIndex) {
    const SolveConfig config = turnSpot();
    createSolver(config);
    build();
    Solver engine(config);
    engine.build();
    ASSERT_EQ(call([&](auto p) { wire_run_solver(p, solverArg(solver_)); }).status, 0);
    engine.run();

    // Check, check: the river card is next.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(call([&](auto p) { wire_play_action(p, solverArg(solver_), 0); }).value.boolean);
        engine.playAction(0);
    }
    // A chance node offers no choices to a player; its action list is the single word chance, and
    // it is left by dealing a card.
    EXPECT_EQ(actions(), std::vector<std::string>{"chance"});
    expectSameResult(engine);
    EXPECT_EQ(call([&](auto p) { wire_get_current_player(p, solverArg(solver_)); }).value.text, "chance");

    const Reply dealt = call([&](auto p) { wire_deal_card(p, solverArg(solver_), text("7c")); });
    ASSERT_EQ(dealt.status, 0) << dealt.value.text;
    EXPECT_TRUE(dealt.value.boolean);
    engine.dealCard("7c");
    EXPECT_EQ(actions(), engine.currentActions());
    expectSameResult(engine);

    wire_StringList* cards = new_StringList_0(3);
    cards->ptr[0] = text("As");
    cards->ptr[1] = text("2c");
    cards->ptr[2] = text("7c");
    const Reply indices = call([&](auto p) { wire_get_cards_index(p, solverArg(solver_), cards); });
    ASSERT_EQ(indices.value.kind, NATIVES_INT32_ARRAY);
    // The indices come back in the order asked: As is the highest, 51, and 2c the lowest, 0.
    EXPECT_EQ(indices.value.int32s, (std::vector<std::int32_t>{51, 0, Solver::cardIndex("7c")}));

    // The same node by history from the root: check, check, 7c.
    call([&](auto p) { wire_move_root(p, solverArg(solver_)); });
    engine.moveToRoot();
    // A history mixes two kinds of numbers: action indices at decision nodes and a card index at a
    // chance node. Here 0, 0 are the checks, and the third entry is the river card.
    engine.applyHistory({0, 0, Solver::cardIndex("7c")});
    wire_int_32_list* history = new_int_32_list_0(3);
    history->ptr[0] = 0;
    history->ptr[1] = 0;
    history->ptr[2] = Solver::cardIndex("7c");
    expectUnit(call([&](auto p) { wire_apply_history(p, solverArg(solver_), history); }));
    EXPECT_EQ(actions(), engine.currentActions());
    expectSameResult(engine);
}

struct ErrorCase {
    const char* name;
    // True means the game must exist for this call, so the loop builds it unless an earlier case
    // did. False promises nothing about the state: the last case runs on a solver that is already
    // built.
    bool needsBuild;
    std::function<void(std::int64_t port, const void* solver)> call;
    const char* messagePart;  // empty: any non-empty message
};

TEST_F(CapiTest, BadCallsReplyWithAnErrorThatNamesTheProblem) {
    // The order matters for one entry: the run before the build has to stand ahead of the first
    // entry with needsBuild, since the game stays built from there on.
    const std::vector<ErrorCase> cases = {
        {"bad range", false, [](auto p, auto s) { wire_set_ip_range(p, solverArg(s), text("AA,AKx")); },
         "AKx"},
        {"bad board", false, [](auto p, auto s) { wire_set_flop_cards(p, solverArg(s), text("AsAsKd")); },
         ""},
        {"bad size", false,
         [](auto p, auto s) { wire_set_turn_bet_sizes(p, solverArg(s), true, text("abc%"), text("50%")); },
         "abc%"},
        {"null solver", false,
         [](auto p, auto) { wire_set_ip_range(p, new_ArcMutexSolverData(), text("AA")); },
         "solver handle is null"},
        {"null progress", false, [](auto p, auto) { wire_get_solve_progress(p, new_ArcResultProgress()); },
         "progress handle is null"},
        {"null cancel", false, [](auto p, auto) { wire_cancel_solver(p, new_ArcResultProgress()); },
         "progress handle is null"},
        {"missing text", false, [](auto p, auto s) { wire_set_dest_path(p, solverArg(s), nullptr); },
         "argument is missing: path"},
        {"run before build", false, [](auto p, auto s) { wire_run_solver(p, solverArg(s)); },
         "solver is not built"},
        {"action index out of range", true, [](auto p, auto s) { wire_play_action(p, solverArg(s), 99); },
         ""},
        {"negative action index", true, [](auto p, auto s) { wire_play_action(p, solverArg(s), -1); }, ""},
        {"deal at a decision node", true, [](auto p, auto s) { wire_deal_card(p, solverArg(s), text("7c")); },
         ""},
        {"player number", true, [](auto p, auto s) { wire_get_private_card_str(p, solverArg(s), 2); },
         "invalid player number: 2"},
        {"bad card text", false,
         [](auto p, auto s) {
             wire_StringList* cards = new_StringList_0(1);
             cards->ptr[0] = text("Xx");
             wire_get_cards_index(p, solverArg(s), cards);
         },
         "Xx"},
    };
    createSolver(riverSpot());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsBuild && !progress_) build();
        const Reply reply = call([&](auto p) { c.call(p, solver_); });
        EXPECT_EQ(reply.status, 1);
        ASSERT_EQ(reply.value.kind, NATIVES_TEXT);
        EXPECT_FALSE(reply.value.text.empty());
        // Searching for an empty part succeeds in any text, so for those cases the check for
        // non-empty text above does the work.
        EXPECT_NE(reply.value.text.find(c.messagePart), std::string::npos) << reply.value.text;
    }
    // A failed setter left the configuration as it was: the solver still builds and solves.
    const Reply run = call([&](auto p) { wire_run_solver(p, solverArg(solver_)); });
    EXPECT_EQ(run.status, 0) << run.value.text;
}

// Starts a run that would go on for very long, polls its progress, cancels it and checks that the
// run still gives exactly one regular reply.
TEST_F(CapiTest, ProgressAndCancelAreAnsweredWhileARunIsPending) {
    buildEndlessTurnSpot();
    const std::int64_t runPort = start([&](auto p) { wire_run_solver(p, solverArg(solver_)); });

    double progress = 0;
    // The second condition ends the polling if the run finishes by itself, so the test then fails
    // at the check below and does not loop forever.
    while (progress <= 0 && !ReplyRecorder::peek(runPort)) {
        const Reply reply = call([&](auto p) { wire_get_solve_progress(p, progressArg(progress_)); });
        ASSERT_EQ(reply.status, 0) << reply.value.text;
        progress = reply.value.number;
        if (progress <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_FALSE(ReplyRecorder::peek(runPort)) << "the run ended before it was cancelled";
    EXPECT_GT(progress, 0);
    EXPECT_LT(progress, 1);

    expectUnit(call([&](auto p) { wire_cancel_solver(p, progressArg(progress_)); }));
    const Reply run = ReplyRecorder::waitFor(runPort);
    EXPECT_EQ(run.status, 0) << run.value.text;
    EXPECT_EQ(run.value.kind, NATIVES_DOUBLE);
    EXPECT_EQ(ReplyRecorder::count(runPort), 1);
    // Cancelling when nothing runs completes as well.
    expectUnit(call([&](auto p) { wire_cancel_solver(p, progressArg(progress_)); }));
}

// Follows the six status figures before, during and after a run that is ended by a stop. As the
// checks read them, index 1 counts iterations, 2 is the exploitability, 4 is 1 while a run is
// active and 5 is memory.
TEST_F(CapiTest, AStoppedRunRepliesWithTheMeasuredExploitabilityAndTheStatusFollowsTheRun) {
    buildEndlessTurnSpot();
    const auto status = [&] {
        const Reply reply = call([&](auto p) { wire_get_solve_status(p, progressArg(progress_)); });
        EXPECT_EQ(reply.status, 0) << reply.value.text;
        EXPECT_EQ(reply.value.kind, NATIVES_FLOAT64_ARRAY);
        EXPECT_EQ(reply.value.float64s.size(), 6u);
        return reply.value.float64s;
    };
    const std::vector<double> before = status();
    EXPECT_EQ(before[1], 0.0);                             // no iteration yet
    EXPECT_EQ(before[2], NATIVES_UNKNOWN_EXPLOITABILITY);  // no check yet
    EXPECT_EQ(before[4], 0.0);                             // not running
    EXPECT_GT(before[5], 0.0);                             // the built game's memory

    const std::int64_t runPort = start([&](auto p) { wire_run_solver(p, solverArg(solver_)); });
    std::vector<double> during = status();
    // Waits for at least 3 iterations and a measured exploitability; a figure below zero means
    // that none has been measured yet. A reply on the run's port ends the wait.
    while ((during[1] < 3 || during[2] < 0) && !ReplyRecorder::peek(runPort)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        during = status();
    }
    ASSERT_FALSE(ReplyRecorder::peek(runPort)) << "the run ended before it was stopped";
    EXPECT_EQ(during[4], 1.0);
    EXPECT_GT(during[3], 0.0);

    expectUnit(call([&](auto p) { wire_stop_solver(p, progressArg(progress_)); }));
    const Reply run = ReplyRecorder::waitFor(runPort);
    ASSERT_EQ(run.status, 0) << run.value.text;
    ASSERT_EQ(run.value.kind, NATIVES_DOUBLE);
    EXPECT_GT(run.value.number, 0.0);  // measured after the stop, never the unknown figure
    const std::vector<double> after = status();
    EXPECT_EQ(after[4], 0.0);
    EXPECT_GE(after[1], during[1]);
    EXPECT_DOUBLE_EQ(after[2], run.value.number);
    // The strategy reached is walkable.
    const Reply result = call([&](auto p) { wire_get_game_result(p, solverArg(solver_)); });
    ASSERT_EQ(result.status, 0) << result.value.text;
    const auto& slots = result.value.items;
    const std::size_t hands = static_cast<std::size_t>(slots[2].integer);
    ASSERT_GT(hands, 0u);
    double mix = 0;
    // The strategy is stored action by action, with one value per hand in each block. Hand 0 is at
    // 0, hands, 2 * hands and so on; its shares over all actions sum to 1.
    for (int action = 0; action < slots[1].integer; ++action) mix += slots[14].float64s[action * hands];
    EXPECT_NEAR(mix, 1.0, 1e-6);
}

// A cancel sent while nothing runs is kept for the next run, which then ends before measuring
// anything; that run uses it up, and the following one solves normally.
TEST_F(CapiTest, ARunCancelledBeforeItsFirstCheckRepliesWithTheUnknownExploitability) {
    createSolver(turnSpot());
    build();
    expectUnit(call([&](auto p) { wire_cancel_solver(p, progressArg(progress_)); }));
    const Reply cancelled = call([&](auto p) { wire_run_solver(p, solverArg(solver_)); });
    ASSERT_EQ(cancelled.status, 0) << cancelled.value.text;
    ASSERT_EQ(cancelled.value.kind, NATIVES_DOUBLE);
    EXPECT_EQ(cancelled.value.number, NATIVES_UNKNOWN_EXPLOITABILITY);
    const Reply solved = call([&](auto p) { wire_run_solver(p, solverArg(solver_)); });
    EXPECT_GE(solved.value.number, 0.0);
}

TEST_F(CapiTest, ABuildThatDoesNotFitIntoMemoryRepliesWithAnErrorNamingBothFigures) {
    SolveConfig flop = riverSpot();
    // A three-card board leaves two streets to deal, which with riverSpot's ranges and bet sizes
    // needs far more than the 1 MB allowed below.
    flop.board = "QsJh2h";
    createSolver(flop);
    {
        natives::test::ScopedEnvironment limit("QUINTOR_SOLVER_MEMORY_LIMIT_MB", "1");
        const Reply refused = call([&](auto p) { wire_build_solver(p, solverArg(solver_)); });
        EXPECT_EQ(refused.status, 1);
        ASSERT_EQ(refused.value.kind, NATIVES_TEXT);
        EXPECT_NE(refused.value.text.find("not enough memory for this solve: it needs "), std::string::npos)
            << refused.value.text;
        EXPECT_NE(refused.value.text.find("the machine has 1.0 MB available"), std::string::npos)
            << refused.value.text;
        // The engine has already fallen back to 16-bit storage, which the program cannot choose itself.
        EXPECT_NE(refused.value.text.find("fewer bet sizes"), std::string::npos) << refused.value.text;
        // A refused build leaves the solver unbuilt, not half built: a run gets the same answer as
        // before any build.
        const Reply run = call([&](auto p) { wire_run_solver(p, solverArg(solver_)); });
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.value.text, "solver is not built");
    }
    build();  // with the memory the machine has, the same solver builds
}

// References count per handle: the host holds one for the solver and one for the progress, and
// each call argument adds its own. The test drops the host's references in turn and checks that
// what is still referenced keeps working.
TEST_F(CapiTest, HandlesLiveUntilTheirLastReferenceIsDropped) {
    createSolver(riverSpot());
    build();
    // Handles of one kind are not taken for the other.
    EXPECT_EQ(share_opaque_ArcResultProgress(solver_), nullptr);
    EXPECT_EQ(share_opaque_ArcMutexSolverData(progress_), nullptr);
    EXPECT_EQ(share_opaque_ArcMutexSolverData(nullptr), nullptr);
    drop_opaque_ArcMutexSolverData(nullptr);

    // The host lets go of both handles while calls are in flight: the calls still complete, and the
    // progress handle keeps the built engine alive after the solver handle is gone.
    const std::int64_t runPort = start([&](auto p) { wire_run_solver(p, solverArg(solver_)); });
    // Takes its reference now, while progress_ is still held; after the drop below it is what
    // keeps the progress alive for the last call.
    const wire_ArcResultProgress progressRecord = progressArg(progress_);
    // exchange leaves null in the member, so TearDown does not drop the same handle again.
    drop_opaque_ArcMutexSolverData(std::exchange(solver_, nullptr));
    EXPECT_EQ(ReplyRecorder::waitFor(runPort).status, 0);
    drop_opaque_ArcResultProgress(std::exchange(progress_, nullptr));
    const Reply progress = call([&](auto p) { wire_get_solve_progress(p, progressRecord); });
    EXPECT_EQ(progress.status, 0);
    EXPECT_DOUBLE_EQ(progress.value.number, 1.0);
}

}  // namespace
}  // namespace natives::capi::test

namespace natives::capi::test {
namespace {

// An empty vector gives a list of length 0, which is not a null argument: setting a lock accepts
// an empty hand list but refuses a missing one.
wire_int_32_list* ints(const std::vector<std::int32_t>& values) {
    wire_int_32_list* list = new_int_32_list_0(static_cast<int32_t>(values.size()));
    std::copy(values.begin(), values.end(), list->ptr);
    return list;
}

wire_float_64_list* doubles(const std::vector<double>& values) {
    wire_float_64_list* list = new_float_64_list_0(static_cast<int32_t>(values.size()));
    std::copy(values.begin(), values.end(), list->ptr);
    return list;
}

// The locks as wire_get_node_locks lists them: (history, hands, frequencies) per lock.
struct ListedLock {
    std::vector<std::int32_t> history;
    std::vector<std::int32_t> hands;
    std::vector<double> frequencies;
    bool operator==(const ListedLock&) const = default;
};

// Adds the lock calls to CapiTest; the solver must be created and built before a lock can be set.
class CapiLockTest : public CapiTest {
  protected:
    Reply setLock(const std::vector<std::int32_t>& history, const std::vector<std::int32_t>& hands,
                  const std::vector<double>& frequencies) {
        return call([&](auto p) {
            wire_set_node_lock(p, solverArg(solver_), ints(history), ints(hands), doubles(frequencies));
        });
    }
    std::vector<ListedLock> locks() {
        const Reply reply = call([&](auto p) { wire_get_node_locks(p, solverArg(solver_)); });
        EXPECT_EQ(reply.status, 0) << reply.value.text;
        EXPECT_EQ(reply.value.kind, NATIVES_LIST);
        std::vector<ListedLock> out;
        for (const Message& item : reply.value.items) {
            EXPECT_EQ(item.items.size(), 3u);
            if (item.items.size() != 3) continue;
            out.push_back({item.items[0].int32s, item.items[1].int32s, item.items[2].float64s});
        }
        return out;
    }
    double iterationsDone() {
        const Reply status = call([&](auto p) { wire_get_solve_status(p, progressArg(progress_)); });
        EXPECT_EQ(status.status, 0) << status.value.text;
        return status.value.float64s.at(1);
    }
};

// Solves once, locks two hands, solves on and reads the locked strategy, then replaces, lists and
// clears locks. Frequencies are given per action in the order check, bet, all-in, so {0, 1, 0}
// means the hand always bets.
TEST_F(CapiLockTest, ALockIsListedTakesEffectInTheContinuedRunAndIsCleared) {
    SolveConfig config = turnSpot();
    config.targetExploitability = 0.02;
    config.maxIterations = 1000;
    createSolver(config);
    build();
    ASSERT_EQ(call([&](auto p) { wire_run_solver(p, solverArg(solver_)); }).status, 0);
    const double firstRun = iterationsDone();

    // In position after a check: check, bet, all-in. Hands 0 and 2 always bet.
    const std::vector<std::int32_t> afterCheck = {0};
    expectUnit(setLock(afterCheck, {0, 2}, {0.0, 1.0, 0.0}));
    EXPECT_EQ(locks(), (std::vector<ListedLock>{{afterCheck, {0, 2}, {0.0, 1.0, 0.0}}}));

    // The run continues from the strategies reached, and the locked hands play the lock exactly.
    const Reply run = call([&](auto p) { wire_run_solver(p, solverArg(solver_)); });
    ASSERT_EQ(run.status, 0) << run.value.text;
    EXPECT_GT(iterationsDone(), firstRun);
    expectUnit(call([&](auto p) { wire_apply_history(p, solverArg(solver_), ints(afterCheck)); }));
    const Reply result = call([&](auto p) { wire_get_game_result(p, solverArg(solver_)); });
    ASSERT_EQ(result.status, 0) << result.value.text;
    const std::vector<double>& strategy = result.value.items.at(14).float64s;
    const auto hands = static_cast<std::size_t>(result.value.items.at(2).integer);
    // Action a of hand h is at a * hands + h: with 10 hands, hand 2 has its check at 2, its bet at
    // 12 and its all-in at 22.
    for (std::size_t h : {0, 2}) {
        EXPECT_EQ(strategy.at(h), 0.0);
        EXPECT_EQ(strategy.at(hands + h), 1.0);
        EXPECT_EQ(strategy.at(2 * hands + h), 0.0);
    }

    // The same line replaces the lock; clearing it answers whether there was one.
    expectUnit(setLock(afterCheck, {}, {1.0, 0.0, 0.0}));
    // A lock on another line is added beside the first; the one just set for afterCheck took the
    // place of the earlier lock, so two are listed.
    expectUnit(setLock({1}, {}, {0.0, 1.0, 0.0}));
    EXPECT_EQ(locks(),
              (std::vector<ListedLock>{{afterCheck, {}, {1.0, 0.0, 0.0}}, {{1}, {}, {0.0, 1.0, 0.0}}}));
    const Reply cleared =
        call([&](auto p) { wire_clear_node_lock(p, solverArg(solver_), ints(afterCheck)); });
    EXPECT_EQ(cleared.value.kind, NATIVES_BOOL);
    EXPECT_TRUE(cleared.value.boolean);
    // Nothing is locked there any more, so the same call answers false; that is not an error.
    EXPECT_FALSE(
        call([&](auto p) { wire_clear_node_lock(p, solverArg(solver_), ints(afterCheck)); }).value.boolean);
    EXPECT_EQ(locks().size(), 1u);
    expectUnit(call([&](auto p) { wire_clear_node_locks(p, solverArg(solver_)); }));
    EXPECT_TRUE(locks().empty());
}

// A built solver takes a new solution file between runs: a run continued under a lock writes where it is
// told, and with an empty path nowhere, so the file of the unlocked game stays as it was written.
TEST_F(CapiLockTest, ABuiltSolverWritesItsNextRunWhereTheNewPathSays) {
    const TempFolder folder;
    SolveConfig config = turnSpot();
    config.targetExploitability = 0.05;
    config.maxIterations = 1000;
    config.destPath = folder.file("unlocked.bin");
    createSolver(config);
    expectUnit(call([&](auto p) { wire_set_dest_path(p, solverArg(solver_), text(config.destPath)); }));
    build();
    ASSERT_EQ(call([&](auto p) { wire_run_solver(p, solverArg(solver_)); }).status, 0);
    // Reads the whole file as bytes. A file that cannot be opened gives an empty string, so the
    // checks for non-empty content also show that the file exists.
    const auto bytesOf = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string unlocked = bytesOf(config.destPath);
    ASSERT_FALSE(unlocked.empty());

    expectUnit(call([&](auto p) { wire_set_dest_path(p, solverArg(solver_), text("")); }));
    expectUnit(setLock({0}, {}, {0.0, 1.0, 0.0}));
    ASSERT_EQ(call([&](auto p) { wire_run_solver(p, solverArg(solver_)); }).status, 0);
    EXPECT_EQ(bytesOf(config.destPath), unlocked);

    const std::string locked = folder.file("locked.bin");
    expectUnit(call([&](auto p) { wire_set_dest_path(p, solverArg(solver_), text(locked)); }));
    expectUnit(setLock({0}, {}, {1.0, 0.0, 0.0}));
    ASSERT_EQ(call([&](auto p) { wire_run_solver(p, solverArg(solver_)); }).status, 0);
    EXPECT_FALSE(bytesOf(locked).empty());
    EXPECT_EQ(bytesOf(config.destPath), unlocked);
}

// One accepted lock is set first; every refused call must then leave the list of locks at exactly
// that one.
TEST_F(CapiLockTest, BadLocksReplyWithAnErrorAndChangeNothing) {
    createSolver(turnSpot());
    // Before the build there is no game to lock.
    EXPECT_EQ(setLock({0}, {}, {1.0, 0.0, 0.0}).value.text, "solver is not built");
    build();
    const ListedLock good{{0}, {1}, {1.0, 0.0, 0.0}};
    expectUnit(setLock(good.history, good.hands, good.frequencies));

    struct BadLock {
        const char* what;
        std::function<void(std::int64_t)> call;
        const char* message;
    };
    // Line {0} ends where player 1 acts, so that player's hand count is the first index out of
    // range.
    const int hands = static_cast<int>(
        textsOf(call([&](auto p) { wire_get_private_card_str(p, solverArg(solver_), 1); })).size());
    const auto lock = [this](std::vector<std::int32_t> history, std::vector<std::int32_t> handList,
                             std::vector<double> frequencies) {
        // The vectors are captured by value because the closure is called after lock has returned.
        return [=, this](std::int64_t p) {
            wire_set_node_lock(p, solverArg(solver_), ints(history), ints(handList), doubles(frequencies));
        };
    };
    // Each message is a part to search for: the case of a hand index that is too high leaves out
    // the number, which depends on the range.
    const BadLock cases[] = {
        {"unknown history", lock({9}, {}, {1.0, 0.0, 0.0}), "unknown line for a lock: step 1 is action 9"},
        {"terminal node", lock({1, 0}, {}, {1.0}), "a lock needs a decision node: the line ends the hand"},
        {"chance node", lock({0, 0}, {}, {1.0}),
         "a lock needs a decision node: the line ends at a chance node"},
        {"wrong number of frequencies", lock({0}, {}, {0.5, 0.5}),
         "wrong number of frequencies: 2 for 3 actions"},
        {"frequencies not summing to 1", lock({0}, {}, {0.5, 0.2, 0.1}), "frequencies must sum to 1"},
        {"hand index out of range", lock({0}, {hands}, {1.0, 0.0, 0.0}), "hand index out of range: "},
        {"negative hand index", lock({0}, {-1}, {1.0, 0.0, 0.0}), "hand index out of range: -1"},
        {"missing hands",
         [this](std::int64_t p) {
             wire_set_node_lock(p, solverArg(solver_), ints({0}), nullptr, doubles({1.0, 0.0, 0.0}));
         },
         "argument is missing: hands"},
        {"missing history to clear",
         [this](std::int64_t p) { wire_clear_node_lock(p, solverArg(solver_), nullptr); },
         "argument is missing: history"},
    };
    for (const BadLock& c : cases) {
        SCOPED_TRACE(c.what);
        const Reply reply = call(c.call);
        EXPECT_EQ(reply.status, 1);
        ASSERT_EQ(reply.value.kind, NATIVES_TEXT);
        EXPECT_NE(reply.value.text.find(c.message), std::string::npos) << reply.value.text;
        EXPECT_EQ(locks(), std::vector<ListedLock>{good});
    }
}

}  // namespace
}  // namespace natives::capi::test
