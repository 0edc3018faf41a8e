// The binding (apis) over the real libnatives: replies decode to what the engine gives for the same spot,
// the event loop keeps running while a solve runs, and every failure comes out as a NativesError with its
// documented text.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QCoro/QCoroTimer>
#include <QTimer>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bridge_generated.h"
#include "model_test_support.h"
#include "solver_test_support.h"

namespace {

// Runs the task to its end and gives the text of the NativesError it fails with.
template <typename T>
std::string failureOf(QCoro::Task<T> task) {
    // The task is moved in and run to its end on the event loop. Only a NativesError is turned
    // into text; another exception passes through and fails the test by itself. If nothing is
    // thrown, a failure is recorded and the empty text returned.
    try {
        waitForTask(std::move(task));
    } catch (const NativesError& e) {
        return e.what();
    }
    ADD_FAILURE() << "the call did not fail with a NativesError";
    return {};
}

// Sends the configuration of a spot as the builder would, without the settings.
void configure(NativesImpl& api, const ArcMutexSolverData& solver, const natives::SolveConfig& c) {
    // Sends everything the engine configuration holds before the build, one awaited call after
    // another. No destination path is set, so a test that wants a solution file sets it itself.
    waitForTask(api.setIpRange(solver, QString::fromStdString(c.ipRange)));
    waitForTask(api.setOopRange(solver, QString::fromStdString(c.oopRange)));
    waitForTask(api.setFlopCards(solver, QString::fromStdString(c.board)));
    for (bool isIp : {true, false}) {
        // Sizes are indexed by street and then by seat, where 0 is OOP and 1 is IP, while the
        // binding takes a flag for IP.
        const auto& flop = c.tree.sizes[0][isIp ? 1 : 0];
        const auto& turn = c.tree.sizes[1][isIp ? 1 : 0];
        const auto& river = c.tree.sizes[2][isIp ? 1 : 0];
        waitForTask(api.setFlopBetSize(solver, isIp, QString::fromStdString(flop.bet),
                                       QString::fromStdString(flop.raise)));
        waitForTask(api.setTurnBetSizes(solver, isIp, QString::fromStdString(turn.bet),
                                        QString::fromStdString(turn.raise)));
        waitForTask(api.setRiverBetSizes(solver, isIp, QString::fromStdString(river.bet),
                                         QString::fromStdString(river.raise)));
    }
    waitForTask(api.setStartingPot(solver, c.tree.startingPot));
    waitForTask(api.setEffectStack(solver, c.tree.effectiveStack));
    waitForTask(api.setMaxThreadCount(solver, c.threads));
    waitForTask(api.setRakeRate(solver, c.tree.rakeRate));
    waitForTask(api.setRakeCap(solver, c.tree.rakeCap));
    // The binding carries this value as a float, so the double of the configuration is narrowed
    // here.
    waitForTask(api.setTargetExploitability(solver, static_cast<float>(c.targetExploitability)));
    waitForTask(api.setMaxNumIterations(solver, c.maxIterations));
}

QStringList toQt(const std::vector<std::string>& texts) {
    QStringList list;
    for (const auto& text : texts) list.append(QString::fromStdString(text));
    return list;
}

// Compares field by field with exact equality. It reads whatever node the engine stands on, so the
// caller must have moved the engine and the bound solver to the same place first. Index 0 is OOP
// and 1 is IP.
void expectSameResult(const GameResultsResponse& got, natives::Solver& engine) {
    const natives::NodeResult r = engine.result();
    EXPECT_EQ(got.actionCount, r.actionCount);
    EXPECT_EQ(got.eqrBase, (I32Array2{r.eqrBase[0], r.eqrBase[1]}));
    EXPECT_EQ(got.oopWeights, r.weights[0]);
    EXPECT_EQ(got.ipWeights, r.weights[1]);
    EXPECT_EQ(got.oopNormalizer, r.normalizer[0]);
    EXPECT_EQ(got.ipNormalizer, r.normalizer[1]);
    EXPECT_EQ(got.oopEquity, r.equity[0]);
    EXPECT_EQ(got.ipEquity, r.equity[1]);
    EXPECT_EQ(got.oopEv, r.ev[0]);
    EXPECT_EQ(got.ipEv, r.ev[1]);
    EXPECT_EQ(got.oopEqr, r.eqr[0]);
    EXPECT_EQ(got.ipEqr, r.eqr[1]);
    EXPECT_EQ(got.strategy, r.strategy);
}

class SolverBindingTest : public testing::Test {
  protected:
    // A reference to a shared binding, not one of the test's own. A test that needs different
    // symbol lookup builds its own NativesImpl instead.
    NativesImpl& api_ = builtApis();
};

TEST_F(SolverBindingTest, RepliesDecodeToTheEnginesValuesAlongAPath) {
    natives::SolveConfig config = engineConfigFor(riverSpot());
    config.maxIterations = 200;
    ArcMutexSolverData solver = waitForTask(api_.createSolver());
    ASSERT_FALSE(solver.isStale());
    configure(api_, solver, config);
    ArcResultProgress progress = waitForTask(api_.buildSolver(solver));
    ASSERT_FALSE(progress.isStale());
    EXPECT_GT(progress.sizeInBytes(), 0);
    // A second solver, used directly from the same configuration without the binding. It serves as
    // the reference, so each move made through the binding has to be made here as well.
    natives::Solver engine(config);
    engine.build();

    // Both sides solve here, and the reads below depend on it. Once the run has ended, its
    // progress stands at 1.
    EXPECT_DOUBLE_EQ(waitForTask(api_.runSolver(solver)), engine.run().exploitability);
    EXPECT_DOUBLE_EQ(waitForTask(api_.getSolveProgress(progress)), 1.0);
    EXPECT_EQ(waitForTask(api_.getCurrentActions(solver)), toQt(engine.currentActions()));
    EXPECT_EQ(waitForTask(api_.getCurrentPlayer(solver)), "oop");
    EXPECT_EQ(waitForTask(api_.getPrivateCardStr(solver, 0)), toQt(engine.privateHands(0)));
    EXPECT_EQ(waitForTask(api_.getPrivateCardStr(solver, 1)), toQt(engine.privateHands(1)));
    expectSameResult(waitForTask(api_.getGameResult(solver)), engine);

    EXPECT_TRUE(waitForTask(api_.playAction(solver, 1)));
    // Keeps the reference in step. Without this move the next comparison would set IP's node
    // against the root.
    engine.playAction(1);
    EXPECT_EQ(waitForTask(api_.getCurrentPlayer(solver)), "ip");
    expectSameResult(waitForTask(api_.getGameResult(solver)), engine);
    const auto amounts = engine.totalBetAmount();
    EXPECT_EQ(waitForTask(api_.getTotalBetAmount(solver)), (I32Array2{amounts[0], amounts[1]}));

    // Only the bound solver goes back to the root; the engine stays one action deep. Applying the
    // history of action 1 brings the solver to that node again, which is why the comparison after
    // it holds without moving the engine.
    EXPECT_TRUE(waitForTask(api_.moveRoot(solver)));
    EXPECT_EQ(waitForTask(api_.getCurrentPlayer(solver)), "oop");
    waitForTask(api_.applyHistory(solver, {1}));
    expectSameResult(waitForTask(api_.getGameResult(solver)), engine);
    // The indexes come back in the order asked for. The deuce of clubs is 0 and the ace of spades
    // 51, the two ends of the deck.
    EXPECT_EQ(waitForTask(api_.getCardsIndex(solver, {"As", "2c", "7h"})),
              (QList<std::int32_t>{51, 0, natives::Solver::cardIndex("7h")}));
}

TEST_F(SolverBindingTest, TimersKeepFiringWhileASolveRuns) {
    natives::SolveConfig config = engineConfigFor(turnSpot());
    config.maxIterations = 3000;  // ends on its own only if the cancel never comes
    ArcMutexSolverData solver = waitForTask(api_.createSolver());
    configure(api_, solver, config);
    ArcResultProgress progress = waitForTask(api_.buildSolver(solver));

    // Cleared only when the run's result is in, so ticks that fire later do not count.
    bool runPending = true;
    int ticksWhileRunning = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (runPending) ++ticksWhileRunning;
    });
    timer.start();
    // A QCoro task starts when it is called, so the solve is already under way here, before
    // anything awaits it.
    QCoro::Task<double> run = api_.runSolver(solver);
    // The cancel waits for a few ticks and for the first measured exploitability (progress above 0), so
    // that the run has a result to give however slowly the machine gets there; progress queries answer
    // while the run is pending.
    const double exploitability =
        waitForTask([](NativesImpl& api, const ArcResultProgress& progress, QCoro::Task<double>& run,
                       const int& ticks, bool& pending) -> QCoro::Task<double> {
            // The coroutine takes its variables as parameters and captures nothing, because
            // captures would live in a lambda object and not in the coroutine's frame. The
            // references stay good, as waitForTask returns only when the coroutine is done.
            while (ticks < 5 || co_await api.getSolveProgress(progress) == 0) {
                // Sleeping hands control back to the event loop, which lets the timer fire between
                // two queries.
                co_await QCoro::sleepFor(std::chrono::milliseconds(10));
            }
            co_await api.cancelSolver(progress);  // the run stops soon after; more ticks may come meanwhile
            // A cancelled run still finishes normally and gives the exploitability it has reached,
            // so it is awaited like a full one.
            const double result = co_await run;
            pending = false;
            co_return result;
        }(api_, progress, run, ticksWhileRunning, runPending));
    EXPECT_GE(ticksWhileRunning, 5);
    EXPECT_GT(exploitability, 0);
}

TEST_F(SolverBindingTest, AnErrorReplyFailsTheCallWithTheLibrarysMessage) {
    ArcMutexSolverData solver = waitForTask(api_.createSolver());
    // The message names only the entry that can't be read, not the whole range text.
    EXPECT_EQ(failureOf(api_.setIpRange(solver, "AA,AKx")), "invalid range text: AKx");
    EXPECT_EQ(failureOf(api_.runSolver(solver)), "solver is not built");
    // The failed call changed nothing: the solver still takes its configuration.
    waitForTask(api_.setIpRange(solver, "AA"));
}

TEST_F(SolverBindingTest, AStaleHandleReachesTheLibraryAsNullAndFails) {
    ArcMutexSolverData solver = waitForTask(api_.createSolver());
    configure(api_, solver, engineConfigFor(riverSpot()));
    ArcResultProgress progress = waitForTask(api_.buildSolver(solver));
    // Both handles give up their references after a successful build, so the errors below come
    // from the handles alone and not from a missing configuration.
    solver.dispose();
    progress.dispose();
    EXPECT_TRUE(solver.isStale());
    // A stale handle crosses as a null pointer rather than its old address, so the library can
    // answer with an error in place of touching freed memory.
    EXPECT_EQ(api_.platform().apiToWireArcMutexSolverData(solver).ptr, nullptr);
    EXPECT_EQ(failureOf(api_.getCurrentActions(solver)), "solver handle is null");
    EXPECT_EQ(failureOf(api_.getSolveProgress(progress)), "progress handle is null");
}

TEST_F(SolverBindingTest, AMissingSymbolFailsOnlyTheOperationThatNeedsIt) {
    auto library = openNativesLibrary();
    // Looks symbols up in the real library but hides one of them. The lambda holds its own share
    // of the library, so the library stays loaded as long as the wire can still ask for symbols.
    auto wire = std::make_shared<NativesWire>(library->fileName(), [library](const char* symbol) {
        return std::strcmp(symbol, "wire_get_current_player") == 0 ? nullptr : library->resolve(symbol);
    });
    NativesImpl api(wire);
    ArcMutexSolverData solver = waitForTask(api.createSolver());
    // The binding was built and createSolver worked without the symbol, so a symbol is looked up
    // only when its operation is called, and its absence fails that call alone.
    EXPECT_NE(failureOf(api.getCurrentPlayer(solver))
                  .find("symbol not found in natives library: wire_get_current_player"),
              std::string::npos);
    waitForTask(api.setIpRange(solver, "AA"));  // the rest of the binding works

    NativesWire plain(library);
    try {
        plain.lookup("wire_create_solverr");
        ADD_FAILURE() << "a misspelt symbol was found";
    } catch (const NativesError& e) {
        EXPECT_NE(std::string(e.what()).find("symbol not found in natives library: wire_create_solverr"),
                  std::string::npos);
    }
    EXPECT_NE(plain.lookup("wire_create_solver"), nullptr);
}

// A reply message laid out as the library posts it, built from owned parts.
struct MessageParts {
    // The message points into the stored vector and owns nothing. Later calls may make the storage
    // grow, but that moves the inner vectors without moving their elements, so earlier messages
    // stay valid. The MessageParts object has to outlive every message it made.
    NativesMessage list(std::vector<NativesMessage> parts) {
        storage.push_back(std::move(parts));
        NativesMessage m{};
        m.kind = NATIVES_LIST;
        m.value.as_list.items = storage.back().data();
        m.value.as_list.length = static_cast<std::int64_t>(storage.back().size());
        return m;
    }
    static NativesMessage integer(std::int64_t i) {
        NativesMessage m{};
        m.kind = NATIVES_INT;
        m.value.as_int = i;
        return m;
    }
    // Keeps the pointer without copying the text, so the characters must outlive the message. The
    // string literals used here do.
    static NativesMessage text(const char* t) {
        NativesMessage m{};
        m.kind = NATIVES_TEXT;
        m.value.as_text.data = t;
        m.value.as_text.length = static_cast<std::int64_t>(std::strlen(t));
        return m;
    }
    // An empty array: the zeroed message leaves length and data at nothing, and only the kind is
    // set.
    static NativesMessage floats() {
        NativesMessage m{};
        m.kind = NATIVES_FLOAT64_ARRAY;
        return m;
    }
    std::vector<std::vector<NativesMessage>> storage;
};

// Posts the message to a fresh port from another thread, as the library does, and decodes the reply as a
// game result.
std::string gameResultFailure(const NativesMessage& message) {
    const std::int64_t port = openReplyPort();
    bool delivered = false;
    // Joined at once, so the flag can be read without a race and the message is still alive while
    // it is posted. The reply then waits at the port until it is received below.
    std::thread([&] { delivered = nativesPostMessage(port, &message); }).join();
    EXPECT_TRUE(delivered);
    return failureOf(receiveNativesReply<GameResultsResponse>(port, decodeGameResultsResponse));
}

TEST_F(SolverBindingTest, MalformedAndNonSuccessRepliesFailWithTheirText) {
    MessageParts parts;
    // Builds a well-formed success reply, status 0 with a list of fields, in which only the number
    // and the kinds of the fields can be wrong.
    auto gameResultOf = [&](int fieldCount) {
        std::vector<NativesMessage> fields(static_cast<std::size_t>(fieldCount), MessageParts::floats());
        return parts.list({MessageParts::integer(0), parts.list(std::move(fields))});
    };
    // The field count is checked before the fields: 15 and 17 float arrays fail on their length,
    // and only 16 get as far as the wrong kind. Status 0 is success, 1 an error with its text, 2 a
    // closed stream and 3 an abort; 9 stands for a status outside these.
    const struct {
        const char* name;
        NativesMessage message;
        std::string expected;
    } cases[] = {
        {"15 fields", gameResultOf(15), "unexpected arr length: expect 16 but see 15"},
        {"17 fields", gameResultOf(17), "unexpected arr length: expect 16 but see 17"},
        {"16 fields of the wrong kinds", gameResultOf(16),
         "unexpected natives reply: expect text but see float64 array"},
        {"not a status pair", MessageParts::integer(0), "malformed natives reply"},
        {"error", parts.list({MessageParts::integer(1), MessageParts::text("invalid range text: AKx")}),
         "invalid range text: AKx"},
        {"closed", parts.list({MessageParts::integer(2), NativesMessage{}}), "natives reply stream closed"},
        {"abort", parts.list({MessageParts::integer(3), MessageParts::text("boom")}),
         "natives library aborted: boom"},
        {"unknown status", parts.list({MessageParts::integer(9), NativesMessage{}}),
         "unknown natives reply status: 9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gameResultFailure(c.message), c.expected);
    }
}

TEST_F(SolverBindingTest, APortTakesOneReplyOnly) {
    const std::int64_t port = openReplyPort();
    MessageParts parts;
    const NativesMessage first = parts.list({MessageParts::integer(0), MessageParts::text("first")});
    // Posted before anyone waits for it. The port has to keep the reply, and the last line of the
    // test then receives it. The second post is refused and does not replace the first.
    EXPECT_TRUE(nativesPostMessage(port, &first));
    EXPECT_FALSE(nativesPostMessage(port, &first));
    EXPECT_FALSE(nativesPostMessage(openReplyPort() + 1000, &first));  // never opened
    EXPECT_EQ(waitForTask(receiveNativesReply<QString>(port, decodeText)), "first");
}

TEST(OpaqueHandleTest, ReleasesItsReferenceExactlyOnce) {
    std::vector<quintptr> dropped;
    auto finalizer = [&](quintptr address) { dropped.push_back(address); };
    {
        // Address 7 with a size of 64; the finalizer gets the address when the reference is given
        // up. Two calls to dispose and the destructor make three chances to release it, and only
        // the first may count.
        ArcMutexSolverData handle(7, 64, finalizer);
        handle.dispose();
        handle.dispose();
        EXPECT_TRUE(handle.isStale());
    }
    EXPECT_EQ(dropped, std::vector<quintptr>{7});
    {
        ArcResultProgress first(8, 64, finalizer);
        // Moving leaves the source stale, so its destructor has nothing to release.
        ArcResultProgress second(std::move(first));
        EXPECT_TRUE(first.isStale());
        ArcResultProgress third(9, 64, finalizer);
        third = std::move(second);  // releases 9, takes over 8
    }
    // 9 comes before 8: the assignment lets go of the old address at once, while 8 is dropped when
    // the third handle leaves the scope. The two moved-from handles add nothing.
    EXPECT_EQ(dropped, (std::vector<quintptr>{7, 9, 8}));
    { ArcMutexSolverData stale(0, 0, finalizer); }
    // A handle made with address 0 is stale from the start, so its end calls no finalizer and the
    // count stays at 3.
    EXPECT_EQ(dropped.size(), 3u);
}

TEST_F(SolverBindingTest, TextArgumentsTravelAsUtf8Bytes) {
    TempSettings temp;
    // The umlaut takes two bytes in UTF-8 and the euro sign three, so the 12 characters of the
    // file name become 15 bytes. A length counted in characters would cut the path short.
    const QString path = temp.filePath(QStringLiteral("lösung €.bin"));
    wire_uint_8_list* encoded = api_.platform().apiToWireString(path);
    EXPECT_EQ(encoded->len, path.toUtf8().size());
    // The bytes have to be checked now, since the record may not be touched once it has been
    // handed over.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(encoded->ptr), encoded->len), path.toUtf8());
    // Hand the record to the library, which owns it from then on.
    const std::int64_t port = openReplyPort();
    // Goes past the binding's own method and calls the library function directly with a null
    // solver. The call fails, but the library still takes over the record.
    api_.platform().wire().wire_set_dest_path()(port, wire_ArcMutexSolverData{nullptr}, encoded);
    EXPECT_EQ(failureOf(receiveNativesReply<void>(port, decodeUnit)), "solver handle is null");

    // A solve writes its solution file at exactly that path.
    natives::SolveConfig config = engineConfigFor(riverSpot());
    // A short run is enough, as only the written file matters.
    config.maxIterations = 50;
    ArcMutexSolverData solver = waitForTask(api_.createSolver());
    configure(api_, solver, config);
    // Set before the build, like the rest of the configuration.
    waitForTask(api_.setDestPath(solver, path));
    ArcResultProgress progress = waitForTask(api_.buildSolver(solver));
    waitForTask(api_.runSolver(solver));
    EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
}

}  // namespace
