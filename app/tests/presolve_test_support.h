#pragma once

// Shared by the presolved-flop and presolve-queue tests: real tiny flop solves written by the solver to
// its destination path, a wait on the event loop, and a capture of the error texts that log entries carry.

#include <spdlog/sinks/base_sink.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "model/PresolvedFlop.h"
#include "model/RangeCardFrequency.h"
#include "model/RangeFiles.h"
#include "solver_test_support.h"

// Narrow ranges, so that a flop solves in a moment.
inline const QString kTinyBBRange = QStringLiteral("AA,KK,AKs");
inline const QString kTinyIpRange = QStringLiteral("QQ,JJ,AQs");

// The records of a range text with every class called instead of raised: the big blind's range facing an
// open keeps only the classes it calls once the never-called ones are dropped, as the tab's does.
inline QList<RangeCardFrequency> asCalls(const QList<RangeCardFrequency>& records) {
    QList<RangeCardFrequency> calls;
    for (const RangeCardFrequency& record : records) {
        calls.append({record.cardPair, 0.0, 100.0, 0.0, 0.0});
    }
    return calls;
}

// A short stack keeps the game trees small.
inline constexpr int kTinyStack = 10;

// Settings under which every solve stops at its first check: one thread and a target of 10 pots.
inline void storeTinySolveSettings() {
    waitForTask(Setting::instance().setMaxSolveThreadNumber(1));
    waitForTask(Setting::instance().setTargetExploitability(10.0));
}

// Solves the flop (BB against UTG, the tiny ranges) and lets the solver write its solution file to the
// path; writes the range file beside it unless told not to.
inline void solveFlopInto(const QString& solutionPath, const QString& flop, bool withRangeFile = true) {
    const QList<RangeCardFrequency> bbRange = RangeCardFrequency::createCardPairsFromStr(kTinyBBRange);
    const QList<RangeCardFrequency> ipRange = RangeCardFrequency::createCardPairsFromStr(kTinyIpRange);
    auto builder = std::make_shared<SolverBuilder>(builtApis());
    builder->setRange(TablePosition::BB, bbRange);
    builder->setRange(TablePosition::UTG, ipRange);
    builder->flopCards = CardItem::parseCardItems(flop);
    builder->effectStack = kTinyStack;
    builder->destPath = solutionPath;
    const std::shared_ptr<Solver> solver = waitForTask(builder->build());
    waitForTask(solver->runSolver());
    waitForTask(solver->dispose());
    if (withRangeFile) {
        writeTextFileAtomically(solutionPath + PresolvedFlop::kRangeFileSuffix,
                                PresolvedFlop::formatPresolvedRangeText(ipRange, bbRange));
    }
}

// Runs the event loop until the condition holds; false when it still does not after a generous time (a
// guard against a hanging test, not a measurement).
inline bool processEventsUntil(const std::function<bool()>& done, int guardMilliseconds = 300000) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.elapsed() > guardMilliseconds) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

// Records message and error text of the entries at error level, for its lifetime.
class ErrorLogCapture {
  public:
    struct Entry {
        std::string message;
        std::string errorText;
    };

    ErrorLogCapture() : logger_(getLogger()), sink_(std::make_shared<Sink>()) {
        logger_->sinks().push_back(sink_);
    }
    ~ErrorLogCapture() {
        auto& sinks = logger_->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
    }
    ErrorLogCapture(const ErrorLogCapture&) = delete;
    ErrorLogCapture& operator=(const ErrorLogCapture&) = delete;

    std::vector<Entry> entries() const {
        std::lock_guard lock(sink_->entriesMutex);
        return sink_->entries;
    }

    // The error text of the first entry with this message, or "<no entry>".
    std::string errorTextOf(const std::string& message) const {
        for (const Entry& entry : entries()) {
            if (entry.message == message) {
                return entry.errorText;
            }
        }
        return "<no entry>";
    }

  private:
    class Sink : public spdlog::sinks::base_sink<std::mutex> {
      public:
        std::mutex entriesMutex;
        std::vector<Entry> entries;

      protected:
        void sink_it_(const spdlog::details::log_msg& msg) override {
            if (msg.level != spdlog::level::err) {
                return;
            }
            const LogAttachments* attachments = currentLogAttachments();
            std::lock_guard lock(entriesMutex);
            entries.push_back({std::string(msg.payload.data(), msg.payload.size()),
                               attachments && attachments->errorText ? *attachments->errorText : ""});
        }
        void flush_() override {}
    };

    std::shared_ptr<spdlog::logger> logger_;
    std::shared_ptr<Sink> sink_;
};
