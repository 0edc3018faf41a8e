#pragma once

// Helpers shared by the application tests: a temporary current working directory, a blocking wait for
// QCoro tasks that also carries exceptions (QCoro::waitFor alone never returns from a throwing task), and
// a capture of the entries reaching the process-wide logger, at every level.

#include <spdlog/sinks/ringbuffer_sink.h>

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "utils/log.h"

// Makes a fresh temporary folder the current working directory for the object's lifetime.
class TempWorkingDir {
  public:
    TempWorkingDir() : previous_(QDir::currentPath()) {
        if (!dir_.isValid() || !QDir::setCurrent(dir_.path())) {
            throw std::runtime_error("cannot enter a temporary working directory");
        }
    }
    ~TempWorkingDir() { QDir::setCurrent(previous_); }
    TempWorkingDir(const TempWorkingDir&) = delete;
    TempWorkingDir& operator=(const TempWorkingDir&) = delete;

    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

  private:
    QTemporaryDir dir_;
    QString previous_;
};

namespace test_support_detail {
// QCoro keeps a task's exception beside its value, so the exception travels in a wrapper.
struct Outcome {
    std::exception_ptr error;
};

template <typename T>
QCoro::Task<Outcome> settleInto(QCoro::Task<T> task, std::optional<T>& result) {
    try {
        result.emplace(co_await task);
    } catch (...) {
        co_return Outcome{std::current_exception()};
    }
    co_return Outcome{};
}

inline QCoro::Task<Outcome> settle(QCoro::Task<> task) {
    try {
        co_await task;
    } catch (...) {
        co_return Outcome{std::current_exception()};
    }
    co_return Outcome{};
}
}  // namespace test_support_detail

// Waits for the task on a nested event loop; returns its value or rethrows its exception.
template <typename T>
T waitForTask(QCoro::Task<T> task) {
    std::optional<T> result;
    const auto outcome = QCoro::waitFor(test_support_detail::settleInto(std::move(task), result));
    if (outcome.error) {
        std::rethrow_exception(outcome.error);
    }
    return std::move(*result);
}

inline void waitForTask(QCoro::Task<> task) {
    const auto outcome = QCoro::waitFor(test_support_detail::settle(std::move(task)));
    if (outcome.error) {
        std::rethrow_exception(outcome.error);
    }
}

// Lets the event loop run for a while (for checks that something does not happen, or happens later).
inline void runEventLoopFor(std::chrono::milliseconds duration) {
    waitForTask([](std::chrono::milliseconds d) -> QCoro::Task<void> {
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(d);
        co_await timer;
    }(duration));
}

// Records every entry the process-wide logger accepts, info and debug included, for its lifetime. It
// lowers the logger's own level; MyFilter still keeps low entries away from the console and the file.
class LogCapture {
  public:
    struct Entry {
        spdlog::level::level_enum level;
        std::string message;
    };

    LogCapture()
        : logger_(getLogger()),
          previousLevel_(logger_->level()),
          sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(1000)) {
        logger_->sinks().push_back(sink_);
        logger_->set_level(spdlog::level::trace);
    }
    ~LogCapture() {
        logger_->set_level(previousLevel_);
        auto& sinks = logger_->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Entry> entries() const {
        std::vector<Entry> entries;
        for (const auto& raw : sink_->last_raw()) {
            entries.push_back({raw.level, std::string(raw.payload.data(), raw.payload.size())});
        }
        return entries;
    }

    // Messages of the entries at the given level that start with the prefix.
    std::vector<std::string> messagesStartingWith(spdlog::level::level_enum level,
                                                  const std::string& prefix) const {
        std::vector<std::string> messages;
        for (const Entry& entry : entries()) {
            if (entry.level == level && entry.message.rfind(prefix, 0) == 0) {
                messages.push_back(entry.message);
            }
        }
        return messages;
    }

  private:
    std::shared_ptr<spdlog::logger> logger_;
    spdlog::level::level_enum previousLevel_;
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
};
