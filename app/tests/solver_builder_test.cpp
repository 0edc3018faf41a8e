// The builder's call sequence and its merge of the settings, recorded by an implementation of Natives
// that only writes down what it is asked.
#include <gtest/gtest.h>

#include <QThread>
#include <memory>
#include <string>
#include <vector>

#include "bridge_generated.h"
#include "model/Setting.h"
#include "model_test_support.h"
#include "solver/SolverError.h"
#include "solver_test_support.h"

namespace {

// Stands in for the library. Each call the builder makes becomes one line of text, its name
// followed by its arguments, and goes through record, which also checks the solver and can make
// the call fail. The handles it gives out carry fixed addresses and note their release, so tests
// can compare the whole sequence as a list of strings.
class RecordingNatives : public Natives {
  public:
    // Differs from the progress address, so a mix-up of the two handles shows.
    static constexpr quintptr kSolverAddress = 101;
    static constexpr quintptr kProgressAddress = 202;

    // In the order the calls were made, failing ones included.
    QStringList calls;
    // The kind of each handle, added when its reference is given up.
    QStringList released;
    // A call whose record starts with this text fails.
    QString failingCall;

    QCoro::Task<void> initBackend() override { return unit("initBackend"); }
    QCoro::Task<ArcMutexSolverData> createSolver() override {
        // Runs inside the coroutine, so a refusal ends up in the task and is thrown where the
        // builder awaits it.
        record("createSolver");
        co_return ArcMutexSolverData(kSolverAddress, 1, releaser("solver"));
    }
    QCoro::Task<void> setIpRange(const ArcMutexSolverData& s, QString range) override {
        return unit("setIpRange " + range, s);
    }
    QCoro::Task<void> setOopRange(const ArcMutexSolverData& s, QString range) override {
        return unit("setOopRange " + range, s);
    }
    QCoro::Task<void> setFlopCards(const ArcMutexSolverData& s, QString cards) override {
        return unit("setFlopCards " + cards, s);
    }
    QCoro::Task<void> setFlopBetSize(const ArcMutexSolverData& s, bool isIp, QString bets,
                                     QString raises) override {
        return unit(sizes("setFlopBetSize", isIp, bets, raises), s);
    }
    QCoro::Task<void> setTurnBetSizes(const ArcMutexSolverData& s, bool isIp, QString bets,
                                      QString raises) override {
        return unit(sizes("setTurnBetSizes", isIp, bets, raises), s);
    }
    QCoro::Task<void> setRiverBetSizes(const ArcMutexSolverData& s, bool isIp, QString bets,
                                       QString raises) override {
        return unit(sizes("setRiverBetSizes", isIp, bets, raises), s);
    }
    QCoro::Task<void> setStartingPot(const ArcMutexSolverData& s, std::int32_t pot) override {
        // Kept for getSpot, which echoes it. The builder's solver can therefore show the pot only
        // if it was sent.
        pot_ = pot;
        return unit("setStartingPot " + QString::number(pot), s);
    }
    QCoro::Task<void> setEffectStack(const ArcMutexSolverData& s, std::int32_t stack) override {
        stack_ = stack;
        return unit("setEffectStack " + QString::number(stack), s);
    }
    QCoro::Task<void> setBigBlind(const ArcMutexSolverData& s, std::int32_t chips) override {
        bigBlind_ = chips;
        return unit("setBigBlind " + QString::number(chips), s);
    }
    // The spot as the library would echo it, from what was sent.
    QCoro::Task<QString> getSpot(const ArcMutexSolverData& s) override {
        record("getSpot", s);
        // The board is fixed to the flop that the fixture's builder uses; the three amounts are
        // those last received.
        co_return QStringLiteral("{\"board\": \"AsKd7h\", \"pot\": %1, \"stack\": %2, \"big_blind\": %3}")
            .arg(pot_)
            .arg(stack_)
            .arg(bigBlind_);
    }
    QCoro::Task<void> setMaxThreadCount(const ArcMutexSolverData& s, std::int32_t threads) override {
        return unit("setMaxThreadCount " + QString::number(threads), s);
    }
    QCoro::Task<void> setRakeRate(const ArcMutexSolverData& s, double rate) override {
        // QString::number writes six significant digits without trailing zeros, so 0.05 is
        // recorded as 0.05 and 0 as 0.
        return unit("setRakeRate " + QString::number(rate), s);
    }
    QCoro::Task<void> setRakeCap(const ArcMutexSolverData& s, double cap) override {
        return unit("setRakeCap " + QString::number(cap), s);
    }
    QCoro::Task<void> setTargetExploitability(const ArcMutexSolverData& s, float target) override {
        // The float widens to a double that is not quite 0.003. Six significant digits round the
        // difference away, which lets the tests expect the short text.
        return unit("setTargetExploitability " + QString::number(target), s);
    }
    QCoro::Task<void> setDestPath(const ArcMutexSolverData& s, QString path) override {
        return unit("setDestPath " + path, s);
    }
    QCoro::Task<void> setMaxNumIterations(const ArcMutexSolverData& s, std::int32_t count) override {
        return unit("setMaxNumIterations " + QString::number(count), s);
    }
    QCoro::Task<ArcResultProgress> buildSolver(const ArcMutexSolverData& s) override {
        // Recorded like a setter, so a test can also make the build itself fail.
        record("buildSolver", s);
        co_return ArcResultProgress(kProgressAddress, 1, releaser("progress"));
    }

    // Not used by the builder.
    QCoro::Task<double> runSolver(const ArcMutexSolverData&) override { return unused<double>(); }
    QCoro::Task<void> cancelSolver(const ArcResultProgress&) override { return unused<void>(); }
    QCoro::Task<double> getSolveProgress(const ArcResultProgress&) override { return unused<double>(); }
    QCoro::Task<void> stopSolver(const ArcResultProgress&) override { return unused<void>(); }
    QCoro::Task<SolveStatus> getSolveStatus(const ArcResultProgress&) override {
        return unused<SolveStatus>();
    }
    QCoro::Task<QString> getUnsavedReason(const ArcResultProgress&) override { return unused<QString>(); }
    QCoro::Task<QStringList> getCurrentActions(const ArcMutexSolverData&) override {
        return unused<QStringList>();
    }
    QCoro::Task<QString> getCurrentPlayer(const ArcMutexSolverData&) override { return unused<QString>(); }
    QCoro::Task<QStringList> getPrivateCardStr(const ArcMutexSolverData&, std::int32_t) override {
        return unused<QStringList>();
    }
    QCoro::Task<bool> playAction(const ArcMutexSolverData&, std::int32_t) override { return unused<bool>(); }
    QCoro::Task<bool> dealCard(const ArcMutexSolverData&, QString) override { return unused<bool>(); }
    QCoro::Task<bool> moveRoot(const ArcMutexSolverData&) override { return unused<bool>(); }
    QCoro::Task<void> applyHistory(const ArcMutexSolverData&, QList<std::int32_t>) override {
        return unused<void>();
    }
    QCoro::Task<QList<std::int32_t>> getCardsIndex(const ArcMutexSolverData&, QStringList) override {
        return unused<QList<std::int32_t>>();
    }
    QCoro::Task<GameResultsResponse> getGameResult(const ArcMutexSolverData&) override {
        return unused<GameResultsResponse>();
    }
    QCoro::Task<I32Array2> getTotalBetAmount(const ArcMutexSolverData&) override {
        return unused<I32Array2>();
    }
    QCoro::Task<FirstNodesResponse> readFirstNodes(QString) override { return unused<FirstNodesResponse>(); }
    QCoro::Task<void> setNodeLock(const ArcMutexSolverData&, NodeLock) override { return unused<void>(); }
    QCoro::Task<bool> clearNodeLock(const ArcMutexSolverData&, QList<std::int32_t>) override {
        return unused<bool>();
    }
    QCoro::Task<void> clearNodeLocks(const ArcMutexSolverData&) override { return unused<void>(); }
    QCoro::Task<QList<NodeLock>> getNodeLocks(const ArcMutexSolverData&) override {
        return unused<QList<NodeLock>>();
    }

  private:
    std::int32_t pot_ = 0;
    std::int32_t stack_ = 0;
    // Differs from the 10 that the tests expect, so an echoed 10 shows that setBigBlind came
    // before getSpot.
    std::int32_t bigBlind_ = 1;

    // Joins call, seat, bets and raises with spaces, as in setTurnBetSizes oop 25%,75% 150%. The
    // size texts are kept just as the builder wrote them.
    static QString sizes(const char* call, bool isIp, const QString& bets, const QString& raises) {
        return QString::fromLatin1(call) + (isIp ? " ip " : " oop ") + bets + " " + raises;
    }
    // The finalizer holds a pointer to this object, so handles must be gone before it is. In the
    // tests the solver is a local and dies before the fixture's members.
    OpaqueHandle::Finalizer releaser(const QString& kind) {
        return [this, kind](quintptr) { released.append(kind); };
    }
    // Every configuration call must name the solver that createSolver gave.
    void record(const QString& call, const ArcMutexSolverData* solver = nullptr) {
        // Noted before anything can throw, so a refused call is the last entry of the list.
        calls.append(call);
        if (solver != nullptr && solver->address() != kSolverAddress) {
            ADD_FAILURE() << call.toStdString() << " was sent to another solver";
        }
        // The check for empty text is needed: every string starts with an empty one, so without it
        // all calls would fail by default.
        if (!failingCall.isEmpty() && call.startsWith(failingCall)) {
            throw NativesError("refused: " + call.toStdString());
        }
    }
    void record(const QString& call, const ArcMutexSolverData& solver) { record(call, &solver); }
    // A coroutine, so what record throws is kept in the task until it is awaited. The text is
    // taken by value into the coroutine's frame; the solver reference is used before any
    // suspension.
    QCoro::Task<void> unit(QString call, const ArcMutexSolverData& solver) {
        record(call, solver);
        co_return;
    }
    QCoro::Task<void> unit(QString call) {
        record(call);
        co_return;
    }
    // Gives a task that has already failed. If the builder ever calls one of these methods,
    // awaiting it ends the build with an error instead of passing unnoticed.
    template <typename T>
    QCoro::Task<T> unused() {
        return failedNativesTask<T>(std::make_exception_ptr(NativesError("not used by the builder")));
    }
};

// Each test gets fresh settings and a fresh recorder. Tests that loop over cases share the
// recorder between them and must clear its calls themselves.
class SolverBuilderTest : public testing::Test {
  protected:
    // BB against BU on AsKd7h, with a stack of 60 big blinds.
    SolverBuilder builder() {
        SolverBuilder b(natives_);
        // The builder works out the seats from the two positions: BU against BB makes BU the IP
        // player. The weight 0.5 is later sent as 0.50.
        b.setRange(TablePosition::BU, RangeCardFrequency::createCardPairsFromStr("AA,KQs:0.5"));
        b.setRange(TablePosition::BB, RangeCardFrequency::createCardPairsFromStr("QQ,JTs"));
        b.flopCards = CardItem::parseCardItems("AsKd7h");
        b.effectStack = 60;
        return b;
    }
    // Takes the builder by reference, so a test can read what the build wrote back into its
    // fields.
    std::shared_ptr<Solver> build(SolverBuilder& b) { return waitForTask(b.build()); }
    // The recorded calls that start with the prefix.
    QStringList callsStartingWith(const QString& prefix) const {
        QStringList found;
        for (const QString& call : natives_.calls) {
            if (call.startsWith(prefix)) found.append(call);
        }
        return found;
    }

    // Declared before the recorder and the builder that a test makes, so the settings are in place
    // before a build reads them.
    TempSettings settings_;
    RecordingNatives natives_;
};

TEST_F(SolverBuilderTest, EmptySettingsSendTheDefaultsInTheFixedOrder) {
    SolverBuilder b = builder();
    // Has to exist before the build, since it can only collect messages logged while it is there.
    LogCapture log;
    std::shared_ptr<Solver> solver = build(b);

    // The full sequence: a missing, extra or moved call fails the test. Amounts are sent at ten
    // chips to the big blind, so the stack of 60 becomes 600. The spot is asked for after the
    // build, when all values have been sent.
    const QStringList expected = {
        "createSolver",
        "setIpRange AA,KQs:0.50",
        "setOopRange QQ,JTs",
        "setFlopCards AsKd7h",
        "setFlopBetSize ip 33% 50%",
        "setFlopBetSize oop 33% 50%",
        "setTurnBetSizes ip 66% 100%",
        "setTurnBetSizes oop 66% 100%",
        "setRiverBetSizes ip 100% 200%",
        "setRiverBetSizes oop 100% 200%",
        "setStartingPot 200",
        "setEffectStack 600",
        "setMaxThreadCount " + QString::number(QThread::idealThreadCount()),
        "setRakeRate 0.05",
        "setRakeCap 200",
        "setTargetExploitability 0.003",
        "setMaxNumIterations 1000",
        "setBigBlind 10",
        "buildSolver",
        "getSpot",
    };
    EXPECT_EQ(natives_.calls, expected);
    EXPECT_EQ(solver->ipPos(), TablePosition::BU);
    EXPECT_EQ(solver->oopPos(), TablePosition::BB);
    // Amounts travel in tenths of a big blind; the solver takes its figures from the library's spot.
    EXPECT_EQ(solver->startingPot(), 200);
    EXPECT_EQ(solver->effectiveStack(), 600);
    EXPECT_EQ(solver->bigBlind(), 10);
    EXPECT_EQ(solver->solverData().address(), RecordingNatives::kSolverAddress);
    EXPECT_EQ(solver->progress().address(), RecordingNatives::kProgressAddress);
    // Building does not solve; no run was asked for.
    EXPECT_FALSE(solver->solved());
    EXPECT_EQ(log.messagesStartingWith(spdlog::level::info, "ippos:"),
              std::vector<std::string>{"ippos:TablePosition.BU,ooppos:TablePosition.BB"});
    EXPECT_EQ(log.messagesStartingWith(spdlog::level::info, "target :"),
              std::vector<std::string>{"target :0.003"});
}

TEST_F(SolverBuilderTest, StoredSizesReplaceOnlyTheirSideAndStreet) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, double>> stored;
        QStringList expectedSizes;  // the six size calls, IP before OOP on each street
    };
    // Stored sizes are fractions of the pot and are sent as percentages: 0.75 becomes 75% and 3.0
    // becomes 300%. The sizes that are not stored keep their defaults, also for the other seat on
    // the same street.
    const std::vector<Case> cases = {
        {"one OOP turn raise",
         {{kOOPTurnRaiseSizeKey, 0.75}},
         {"setFlopBetSize ip 33% 50%", "setFlopBetSize oop 33% 50%", "setTurnBetSizes ip 66% 100%",
          "setTurnBetSizes oop 66% 75%", "setRiverBetSizes ip 100% 200%", "setRiverBetSizes oop 100% 200%"}},
        {"IP flop bet and IP river raise",
         {{kIpFlopBetSizeKey, 0.5}, {kIpRiverRaiseSizeKey, 3.0}},
         {"setFlopBetSize ip 50% 50%", "setFlopBetSize oop 33% 50%", "setTurnBetSizes ip 66% 100%",
          "setTurnBetSizes oop 66% 100%", "setRiverBetSizes ip 100% 300%", "setRiverBetSizes oop 100% 200%"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New settings for each case, so that the sizes stored by the case before do not carry
        // over.
        TempSettings fresh;
        for (const auto& [key, value] : c.stored) waitForTask(Setting::instance().setBetSize(key, value));
        natives_.calls.clear();
        SolverBuilder b = builder();
        build(b);
        // Collected street by street. Within a street the calls keep their recorded order, IP
        // before OOP.
        QStringList sizeCalls = callsStartingWith("setFlopBetSize") + callsStartingWith("setTurnBetSizes") +
                                callsStartingWith("setRiverBetSizes");
        EXPECT_EQ(sizeCalls, c.expectedSizes);
    }
}

TEST_F(SolverBuilderTest, CallerSizesHoldUnlessASettingIsStored) {
    // Only the bet size of IP on the turn is stored; its raise size and both sizes of OOP are not.
    waitForTask(Setting::instance().setBetSize(kIpTurnBetSizeKey, 0.5));
    SolverBuilder b = builder();
    b.setPosTurnBetRaiseSize(TablePosition::BU, {0.25, 0.75}, {1.5})
        .setPosTurnBetRaiseSize(TablePosition::BB, {0.25, 0.75}, {1.5});
    build(b);
    // A stored size takes the whole side and street away from the caller: IP's bet is the stored
    // 50%, and its raise is the default 100%, not the caller's 150%. Nothing is stored for OOP, so
    // the caller's sizes hold there, with several bets joined by commas.
    EXPECT_EQ(callsStartingWith("setTurnBetSizes"),
              (QStringList{"setTurnBetSizes ip 50% 100%", "setTurnBetSizes oop 25%,75% 150%"}));
}

TEST_F(SolverBuilderTest, TheCallersRakeStaysThroughTheBuild) {
    // The stored rake differs from the default, so the first case shows that the settings were
    // read and the others that the caller overrides them. The cap is in big blinds: 5 is sent as
    // 50.
    waitForTask(Setting::instance().setRakeRate(0.1));
    waitForTask(Setting::instance().setRakeCap(5));
    struct Case {
        const char* name;
        // Runs on the finished builder just before the build, the last point at which a caller
        // could change it.
        std::function<void(SolverBuilder&)> prepare;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"rake from the settings", [](SolverBuilder&) {}, {"setRakeRate 0.1", "setRakeCap 50"}},
        {"setRake", [](SolverBuilder& b) { b.setRake(0, 0); }, {"setRakeRate 0", "setRakeCap 0"}},
        {"fields written",
         [](SolverBuilder& b) {
             // Zero is a real choice here and must not be taken for a value nobody set. Writing
             // the fields directly counts the same as calling setRake.
             b.rakeRate = 0;
             b.rakeCap = 0;
         },
         {"setRakeRate 0", "setRakeCap 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        natives_.calls.clear();
        SolverBuilder b = builder();
        c.prepare(b);
        build(b);
        // The prefix matches both setRakeRate and setRakeCap.
        EXPECT_EQ(callsStartingWith("setRake"), c.expected);
    }
}

TEST_F(SolverBuilderTest, StoredSolverSettingsAndTheDestinationAreSent) {
    // In big blinds, like the caller's stack: 35 is sent as 350.
    waitForTask(Setting::instance().setStartPotSize(35));
    waitForTask(Setting::instance().setMaxSolveThreadNumber(3));
    waitForTask(Setting::instance().setTargetExploitability(0.005));
    waitForTask(Setting::instance().setEffectStackSize(250));  // the caller's stack wins
    SolverBuilder b = builder();
    // With a path set, one more call appears, between the target exploitability and the number of
    // iterations.
    b.destPath = QStringLiteral("/cache/AsKd7h.bin");
    std::shared_ptr<Solver> solver = build(b);

    // Starts the comparison at the pot, as the ranges and sizes before it do not depend on these
    // settings.
    const QStringList tail = natives_.calls.mid(natives_.calls.indexOf("setStartingPot 350"));
    EXPECT_EQ(tail, (QStringList{"setStartingPot 350", "setEffectStack 600", "setMaxThreadCount 3",
                                 "setRakeRate 0.05", "setRakeCap 200", "setTargetExploitability 0.005",
                                 "setDestPath /cache/AsKd7h.bin", "setMaxNumIterations 1000",
                                 "setBigBlind 10", "buildSolver", "getSpot"}));
    EXPECT_EQ(solver->startingPot(), 350);
    // The build writes the stored thread count back into the builder.
    EXPECT_EQ(b.maxThreadCount, 3);

    natives_.calls.clear();
    SolverBuilder empty = builder();
    // A null path means that no solution file is wanted. The call is then left out altogether and
    // not sent with an empty text.
    empty.destPath = QString();
    build(empty);
    EXPECT_TRUE(callsStartingWith("setDestPath").isEmpty());
}

TEST_F(SolverBuilderTest, PotAndStackFollowTheLineUnlessTheSwitchIsOff) {
    struct Case {
        const char* name;
        // Three states: no value leaves the setting untouched and tests the default, which has to
        // act like a stored true.
        std::optional<bool> switchStored;  // none: the default
        bool withLine;
        QStringList expected;  // the pot and stack calls, in chips of a tenth of a big blind
    };
    const std::vector<Case> cases = {
        {"the line by default", std::nullopt, true, {"setStartingPot 55", "setEffectStack 975"}},
        {"the line, switch on", true, true, {"setStartingPot 55", "setEffectStack 975"}},
        {"switch off: start pot and table depth", false, true, {"setStartingPot 200", "setEffectStack 600"}},
        {"no line: start pot and table depth", true, false, {"setStartingPot 200", "setEffectStack 600"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without new settings, the switch stored by one case would still be there for the next.
        TempSettings fresh;
        if (c.switchStored) waitForTask(Setting::instance().setPotFromActionLine(*c.switchStored));
        natives_.calls.clear();
        SolverBuilder b = builder();
        if (c.withLine) {
            // Half big blinds must survive the conversion to chips: 5.5 becomes 55 and 97.5
            // becomes 975. Both differ from the start pot of 200 and the stack of 600, so the
            // expected calls show which source was used.
            b.linePot = 5.5;
            b.lineBehind = 97.5;
        }
        build(b);
        // The pot call is put before the stack call here, whatever order they were recorded in.
        EXPECT_EQ(callsStartingWith("setStartingPot") + callsStartingWith("setEffectStack"), c.expected);
    }
}

TEST_F(SolverBuilderTest, ABuilderWithoutTwoRangesFailsBeforeAnyCall) {
    SolverBuilder b(natives_);
    b.setRange(TablePosition::BB, RangeCardFrequency::createCardPairsFromStr("QQ"));
    // A SolverError, not a NativesError: the builder itself refuses, before it has even created a
    // solver, so there is no handle to release.
    EXPECT_THROW(build(b), SolverError);
    EXPECT_TRUE(natives_.calls.isEmpty());
}

TEST_F(SolverBuilderTest, AFailedCallEndsTheBuildAndReleasesTheSolver) {
    // Matches by prefix, so the cards need not be repeated here. The call comes after the solver
    // was created, which leaves a handle that has to be cleaned up.
    natives_.failingCall = "setFlopCards";
    SolverBuilder b = builder();
    try {
        build(b);
        ADD_FAILURE() << "the build did not fail";
    } catch (const NativesError& e) {
        EXPECT_EQ(std::string(e.what()), "refused: setFlopCards AsKd7h");
    }
    // Nothing was sent after the refused call, neither the remaining configuration nor the build.
    EXPECT_EQ(natives_.calls.last(), "setFlopCards AsKd7h");
    // The solver's handle is released exactly once while the error leaves the build. No progress
    // handle appears, as the build call was never reached.
    EXPECT_EQ(natives_.released, QStringList{"solver"});
}

}  // namespace
