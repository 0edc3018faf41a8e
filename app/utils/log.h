#pragma once

// The process-wide log and the guard routine for asynchronous jobs.
//
// Entries go through one spdlog logger (getLogger()). Its only sink is MyFilter, which passes warning,
// error and fatal (spdlog's "critical") entries on to a coloured console sink and to FileLogOut, the
// rotating file "logs/log.txt" below the current working directory. The logger's own level is set to
// warning as well, so that lower entries are dropped before their message is even formatted.
//
// An entry may carry an error text and a stack trace. spdlog has no place for them, so the logging
// functions below (logError, logWarning, ...) put them into a thread-local slot for the duration of the
// synchronous spdlog call, and the sinks read them with currentLogAttachments(). A plain
// getLogger()->warn("...") leaves the slot empty and produces an entry without attachments.

#include <spdlog/details/log_msg.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/dist_sink.h>

#include <QCoro/QCoroTask>
#include <QString>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>

// Text accepted by the logging functions: C strings, std::string(_view) and QString alike.
class LogText {
  public:
    LogText(const char* text) : text_(text != nullptr ? text : "") {}
    LogText(std::string text) : text_(std::move(text)) {}
    LogText(std::string_view text) : text_(text) {}
    LogText(const QString& text) : text_(text.toStdString()) {}

    const std::string& str() const { return text_; }

  private:
    std::string text_;
};

// What an entry carries besides its message.
struct LogAttachments {
    std::optional<std::string> errorText;
    std::optional<std::string> stackTrace;
};

// The attachments of the entry being logged on this thread right now, or nullptr when there are none.
const LogAttachments* currentLogAttachments();

// Local time as the log file prints it: "2024-03-05 14:07:09.123", with three more digits of microseconds
// when they are not all zero ("2024-03-05 14:07:09.123456").
std::string formatLogTimeStamp(spdlog::log_clock::time_point time);

// The level's name as entries print it: "trace", "debug", "info", "warning", "error", "fatal".
std::string_view levelName(spdlog::level::level_enum level);

// Passes only entries at warning level or more severe to the sinks it holds.
class MyFilter : public spdlog::sinks::dist_sink<std::mutex> {
  public:
    static constexpr spdlog::level::level_enum kLowestPassedLevel = spdlog::level::warn;

    using spdlog::sinks::dist_sink<std::mutex>::dist_sink;

    static bool passes(spdlog::level::level_enum level) {
        return level >= kLowestPassedLevel && level != spdlog::level::off;
    }

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override;
};

// Appends every entry to <current working directory>/logs/log.txt. Before appending, a live file that the
// entry would take past maxFileBytes is moved to a back file log.txt_0 ... log.txt_4, so no file passes the
// bound unless one entry alone does. An entry goes in whole or not at all. A failure in here is printed to
// stderr with its cause, once until it changes, and swallowed, so that logging never throws at its caller.
class FileLogOut : public spdlog::sinks::base_sink<std::mutex> {
  public:
    const std::string fileName = "log.txt";
    const std::int64_t maxFileBytes = 5242880;
    const std::int64_t maxBackFileCount = 5;

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override;
    void flush_() override {}

  private:
    void _initIfNeed();
    void _checkIfNeedCopyToBack(std::int64_t entryBytes);
    std::filesystem::path _getAvailabeBackFileNamesAndDeleteLogsIfOutOfMaxFile();
    std::string _getOutputForFile(const spdlog::details::log_msg& msg) const;
    void _appendToFile(const std::string& entry) const;
    std::filesystem::path _backFilePath(std::int64_t index) const;

    // Full path of the live file; follows the current working directory of each entry.
    std::filesystem::path filePath_;
    // The last failure told on stderr; empty after an entry was written.
    std::string lastFailure_;
};

// The process-wide logger, created on first use.
std::shared_ptr<spdlog::logger> getLogger();

// Logs one entry with optional attachments; the message is taken as it is (no format placeholders).
void logAt(spdlog::level::level_enum level, const LogText& message,
           const std::optional<LogText>& errorText = std::nullopt,
           const std::optional<LogText>& stackTrace = std::nullopt);

inline void logFatal(const LogText& message, const std::optional<LogText>& errorText = std::nullopt,
                     const std::optional<LogText>& stackTrace = std::nullopt) {
    logAt(spdlog::level::critical, message, errorText, stackTrace);
}
inline void logError(const LogText& message, const std::optional<LogText>& errorText = std::nullopt,
                     const std::optional<LogText>& stackTrace = std::nullopt) {
    logAt(spdlog::level::err, message, errorText, stackTrace);
}
inline void logWarning(const LogText& message, const std::optional<LogText>& errorText = std::nullopt,
                       const std::optional<LogText>& stackTrace = std::nullopt) {
    logAt(spdlog::level::warn, message, errorText, stackTrace);
}
inline void logInfo(const LogText& message, const std::optional<LogText>& errorText = std::nullopt,
                    const std::optional<LogText>& stackTrace = std::nullopt) {
    logAt(spdlog::level::info, message, errorText, stackTrace);
}
inline void logDebug(const LogText& message, const std::optional<LogText>& errorText = std::nullopt,
                     const std::optional<LogText>& stackTrace = std::nullopt) {
    logAt(spdlog::level::debug, message, errorText, stackTrace);
}

// what() of a std::exception, "unknown exception" for anything else thrown.
std::string exceptionText(const std::exception_ptr& error);

// Readable name of a callable's type, used to name a guarded job that has no name of its own.
std::string describeCallableType(const std::type_info& type);

// Options of runOnAutoLogExceptionAsync, meant for designated initialisers:
//   runOnAutoLogExceptionAsync(job, {.name = "trim cache", .onFinish = [] { ... }});
// returnOnFail receives the caught exception; exceptionText() gives its message.
template <typename T>
struct GuardOptions {
    std::optional<QString> name = std::nullopt;
    std::function<void()> onFinish = nullptr;
    std::function<T(std::exception_ptr)> returnOnFail = nullptr;
};

// Result of a guarded job: the job's value, or the returnOnFail value, or empty. For a job without a
// value (T = void) it holds std::monostate when the job succeeded or returnOnFail ran, and is empty when
// the job failed without returnOnFail.
template <typename T>
using GuardResult = std::optional<std::conditional_t<std::is_void_v<T>, std::monostate, T>>;

// Note for callers inside coroutines: g++ 12 destroys some temporaries of a co_await expression twice
// (seen with a capturing lambda passed straight in), so create the task in a statement of its own:
//   QCoro::Task<GuardResult<void>> guarded = runOnAutoLogExceptionAsync<void>(std::move(job), {...});
//   co_await guarded;
//
// Runs the job and waits for it. A throwing job is logged at error level as "Exception on run f:"
// followed by the name (or the job's type name) with the exception's text as the error; then the result
// of returnOnFail, or empty, is returned. onFinish runs exactly once on every path; an exception thrown
// by the logging or by returnOnFail reaches the caller after onFinish has run.
template <typename T>
QCoro::Task<GuardResult<T>> runOnAutoLogExceptionAsync(std::function<QCoro::Task<T>()> job,
                                                       GuardOptions<T> options = {}) {
    GuardResult<T> result;
    std::exception_ptr failure;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await job();
            result.emplace();
        } else {
            result.emplace(co_await job());
        }
    } catch (...) {
        failure = std::current_exception();
    }

    std::exception_ptr failureAfterJob;
    if (failure) {
        try {
            const std::string jobName =
                options.name ? options.name->toStdString() : describeCallableType(job.target_type());
            logError("Exception on run f:" + jobName, exceptionText(failure));
            if (options.returnOnFail) {
                if constexpr (std::is_void_v<T>) {
                    options.returnOnFail(failure);
                    result.emplace();
                } else {
                    result.emplace(options.returnOnFail(failure));
                }
            }
        } catch (...) {
            failureAfterJob = std::current_exception();
        }
    }

    if (options.onFinish) {
        options.onFinish();
    }
    if (failureAfterJob) {
        std::rethrow_exception(failureAfterJob);
    }
    co_return result;
}

namespace log_detail {
template <typename>
struct TaskValue;
template <typename T>
struct TaskValue<QCoro::Task<T>> {
    using type = T;
};
template <typename>
inline constexpr bool kIsStdFunction = false;
template <typename Signature>
inline constexpr bool kIsStdFunction<std::function<Signature>> = true;
}  // namespace log_detail

// Same for any callable returning a QCoro::Task, e.g. a lambda: the result type is deduced.
template <typename Job>
requires std::is_invocable_v<Job&> &&
    (!log_detail::kIsStdFunction<std::decay_t<Job>>)auto runOnAutoLogExceptionAsync(
        Job job,
        GuardOptions<typename log_detail::TaskValue<std::invoke_result_t<Job&>>::type> options = {}) {
    using T = typename log_detail::TaskValue<std::invoke_result_t<Job&>>::type;
    return runOnAutoLogExceptionAsync<T>(std::function<QCoro::Task<T>()>(std::move(job)), std::move(options));
}
