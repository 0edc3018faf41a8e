/*
 * Builds the process-wide logger and formats, rotates and writes its entries. logAt() drops
 * entries below the logger's level, parks the attachments in a thread-local slot and calls spdlog,
 * which runs the filter and then the console and file sinks on the same thread. Both sinks fetch
 * the attachments from that slot while they format, so the scheme depends on the logger staying
 * synchronous. The file sink works out the path, builds the entry, rotates if needed and appends,
 * in that order for each entry.
 */
#include "utils/log.h"

#include <spdlog/details/os.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string_view>
#include <system_error>

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

#if defined(__GNUG__)
#include <cxxabi.h>

#include <cstdlib>
#endif

namespace fs = std::filesystem;

namespace {

// Points at an object owned by the logAt() call in progress on this thread; null outside such a
// call.
thread_local const LogAttachments* tCurrentAttachments = nullptr;

// Makes the attachments visible to the sinks for the duration of one synchronous spdlog call.
class ScopedAttachments {
  public:
    // Keeps the previous pointer instead of assuming null, so a log call nested inside another one
    // gives the outer entry its attachments back.
    explicit ScopedAttachments(const LogAttachments* attachments) : previous_(tCurrentAttachments) {
        tCurrentAttachments = attachments;
    }
    ~ScopedAttachments() { tCurrentAttachments = previous_; }
    ScopedAttachments(const ScopedAttachments&) = delete;
    ScopedAttachments& operator=(const ScopedAttachments&) = delete;

  private:
    const LogAttachments* previous_;
};

void append(spdlog::memory_buf_t& dest, std::string_view text) {
    dest.append(text.data(), text.data() + text.size());
}

// %q in the console pattern: the level name, with "fatal" for spdlog's critical level.
class LevelNameFlag : public spdlog::custom_flag_formatter {
  public:
    void format(const spdlog::details::log_msg& msg, const std::tm&, spdlog::memory_buf_t& dest) override {
        append(dest, levelName(msg.level));
    }
    // pattern_formatter puts a clone of the registered flag into the compiled pattern, so a flag
    // must be fully usable after clone(); this one has no state to copy.
    std::unique_ptr<custom_flag_formatter> clone() const override {
        return std::make_unique<LevelNameFlag>();
    }
};

// %* in the console pattern: the attached error and stack trace, each on an indented line of its own.
class AttachmentsFlag : public spdlog::custom_flag_formatter {
  public:
    void format(const spdlog::details::log_msg&, const std::tm&, spdlog::memory_buf_t& dest) override {
        const LogAttachments* attachments = currentLogAttachments();
        if (attachments == nullptr) {
            return;
        }
        if (attachments->errorText) {
            append(dest, "\n    error: ");
            append(dest, *attachments->errorText);
        }
        if (attachments->stackTrace) {
            append(dest, "\n    stack trace: ");
            append(dest, *attachments->stackTrace);
        }
    }
    std::unique_ptr<custom_flag_formatter> clone() const override {
        return std::make_unique<AttachmentsFlag>();
    }
};

std::shared_ptr<spdlog::sinks::sink> createConsoleSink() {
    auto console = std::make_shared<spdlog::sinks::stdout_color_sink_mt>();
    auto formatter = std::make_unique<spdlog::pattern_formatter>();
    // Both flags must be registered before set_pattern(), which compiles the pattern and looks up
    // custom flags at that moment.
    formatter->add_flag<LevelNameFlag>('q');
    formatter->add_flag<AttachmentsFlag>('*');
    // The colour covers what stands between %^ and %$, here the time and the level; message and
    // attachments keep the terminal's normal colour.
    formatter->set_pattern("%^[%Y-%m-%d %H:%M:%S.%f] [%q]%$ %v%*");
    console->set_formatter(std::move(formatter));
    return console;
}

std::shared_ptr<spdlog::logger> createLogger() {
    auto filter = std::make_shared<MyFilter>(std::vector<std::shared_ptr<spdlog::sinks::sink>>{
        createConsoleSink(), std::make_shared<FileLogOut>()});
    auto logger = std::make_shared<spdlog::logger>("quintor", filter);
    logger->set_level(MyFilter::kLowestPassedLevel);
    // Every entry that passes the level is flushed at once. This matters for the console only,
    // since FileLogOut has an empty flush_() and finishes each write itself.
    logger->flush_on(MyFilter::kLowestPassedLevel);
    // FileLogOut handles its own failures; this catches whatever else goes wrong in a sink.
    logger->set_error_handler(
        [](const std::string& message) { std::cerr << "Logging failed: " << message << std::endl; });
    return logger;
}

}  // namespace

std::string formatLogTimeStamp(spdlog::log_clock::time_point time) {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<microseconds>(time.time_since_epoch());
    auto wholeSeconds = duration_cast<seconds>(sinceEpoch);
    auto fraction = sinceEpoch - wholeSeconds;
    // duration_cast rounds toward zero, so times before 1970 leave a negative fraction. For -1.5 s
    // it gives -1 s and -500000 µs; borrowing a second turns this into -2 s and +500000 µs, which
    // prints as ".500".
    if (fraction.count() < 0) {
        wholeSeconds -= seconds(1);
        fraction += seconds(1);
    }
    const std::tm local = spdlog::details::os::localtime(static_cast<std::time_t>(wholeSeconds.count()));
    const long long millis = fraction.count() / 1000;
    const long long micros = fraction.count() % 1000;

    char buffer[64];
    // The returned length tells where the optional microseconds go: a fraction of 123456 µs splits
    // into 123 and 456 and prints as ".123456", while 123000 stops at ".123".
    int length =
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03lld", local.tm_year + 1900,
                      local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, millis);
    if (micros != 0) {
        length += std::snprintf(buffer + length, sizeof buffer - length, "%03lld", micros);
    }
    return std::string(buffer, static_cast<std::size_t>(length));
}

const LogAttachments* currentLogAttachments() {
    return tCurrentAttachments;
}

std::string_view levelName(spdlog::level::level_enum level) {
    switch (level) {
        case spdlog::level::trace:
            return "trace";
        case spdlog::level::debug:
            return "debug";
        case spdlog::level::info:
            return "info";
        case spdlog::level::warn:
            return "warning";
        case spdlog::level::err:
            return "error";
        case spdlog::level::critical:
            return "fatal";
        case spdlog::level::off:
        case spdlog::level::n_levels:
            break;
    }
    return "off";
}

// An entry that does not pass ends here; the base class hands the others to each sink it holds.
void MyFilter::sink_it_(const spdlog::details::log_msg& msg) {
    if (passes(msg.level)) {
        dist_sink<std::mutex>::sink_it_(msg);
    }
}

// base_sink calls this with its mutex held, so filePath_ and lastFailure_ need no lock of their
// own. The path comes first because the later steps use it, and the entry is built before the size
// check because its length in bytes decides about rotation.
void FileLogOut::sink_it_(const spdlog::details::log_msg& msg) {
    std::string failure;
    try {
        _initIfNeed();
        const std::string entry = _getOutputForFile(msg);
        _checkIfNeedCopyToBack(static_cast<std::int64_t>(entry.size()));
        _appendToFile(entry);
    } catch (const std::exception& error) {
        failure = error.what();
    } catch (...) {
        failure = "unknown exception";
    }
    // A disk that refuses the log refuses every entry: the cause is told once, and again only when it
    // changes or after the log could be written once more.
    if (!failure.empty() && failure != lastFailure_) {
        std::cerr << "Failed to write the log file " << filePath_.string() << ": " << failure << std::endl;
    }
    lastFailure_ = std::move(failure);
}

// Runs for every entry, not just the first, so a deleted "logs" folder is made again and a changed
// working directory is followed.
void FileLogOut::_initIfNeed() {
    const fs::path folder = fs::current_path() / "logs";
    if (!fs::exists(folder)) {
        fs::create_directory(folder);
    }
    filePath_ = folder / fileName;
}

void FileLogOut::_checkIfNeedCopyToBack(std::int64_t entryBytes) {
    // The bound is inclusive: with 5242800 bytes in the file, an entry of 80 bytes still fits and
    // one of 81 moves the file away. An empty file is never moved, so an entry larger than the
    // bound still finds a place. After the rename there is no live file; _appendToFile() creates
    // it.
    if (fs::exists(filePath_) && fs::file_size(filePath_) > 0 &&
        static_cast<std::int64_t>(fs::file_size(filePath_)) + entryBytes > maxFileBytes) {
        fs::rename(filePath_, _getAvailabeBackFileNamesAndDeleteLogsIfOutOfMaxFile());
    }
}

fs::path FileLogOut::_getAvailabeBackFileNamesAndDeleteLogsIfOutOfMaxFile() {
    // The first free index wins, so a gap left by a removed back file is filled before anything is
    // dropped.
    for (std::int64_t index = 0; index < maxBackFileCount; ++index) {
        fs::path candidate = _backFilePath(index);
        if (!fs::exists(candidate)) {
            return candidate;
        }
    }
    // All back files exist: drop the first one and shift the others down by one.
    fs::remove(_backFilePath(0));
    // The order must ascend, because each rename needs the name the step before has freed: after 0
    // is removed, 1 becomes 0, 2 becomes 1, up to 4 becoming 3. Index 4 is then free for the live
    // file, and 0 holds the earliest of the shifted files.
    for (std::int64_t index = 1; index < maxBackFileCount; ++index) {
        fs::rename(_backFilePath(index), _backFilePath(index - 1));
    }
    return _backFilePath(maxBackFileCount - 1);
}

fs::path FileLogOut::_backFilePath(std::int64_t index) const {
    std::string name = filePath_.string();
    name.push_back('_');
    name.append(std::to_string(index));
    return fs::path(std::move(name));
}

std::string FileLogOut::_getOutputForFile(const spdlog::details::log_msg& msg) const {
    std::string entry = formatLogTimeStamp(msg.time);
    entry += ' ';
    entry += levelName(msg.level);
    entry += ' ';
    // The payload is a view without a promised terminating zero, so its size has to be passed
    // along.
    entry.append(msg.payload.data(), msg.payload.size());

    const LogAttachments* attachments = currentLogAttachments();
    const bool hasError = attachments != nullptr && attachments->errorText.has_value();
    const bool hasStackTrace = attachments != nullptr && attachments->stackTrace.has_value();
    // Attachments follow on lines indented by four blanks, the error before the stack trace. Each
    // branch ends the entry with a line break, so the next one starts on a new line.
    if (hasError && hasStackTrace) {
        entry += " \n    " + *attachments->errorText + " \n    " + *attachments->stackTrace + " \n";
    } else if (hasError) {
        entry += " \n    " + *attachments->errorText + "\n";
    } else if (hasStackTrace) {
        entry += " \n    " + *attachments->stackTrace + " \n";
    } else {
        entry += " \n";
    }
    return entry;
}

void FileLogOut::_appendToFile(const std::string& entry) const {
#if defined(_WIN32)
    std::ofstream file(filePath_, std::ios::binary | std::ios::app);
    if (!file) {
        throw std::runtime_error("cannot open the log file for appending");
    }
    file.write(entry.data(), static_cast<std::streamsize>(entry.size()));
    // The stream buffers, so a full disk may show only when close() flushes; the state is
    // therefore tested after closing.
    file.close();
    if (!file) {
        throw std::runtime_error("cannot write the log file");
    }
#else
    // The file is opened anew for each entry, so a rotation just before leads to a fresh file.
    // O_APPEND makes each write land at the current end, even when another process writes to the
    // same file.
    const int fd = ::open(filePath_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        throw std::system_error(errno, std::generic_category(), "cannot open the log file for appending");
    }
    struct stat before {};
    // The size before writing is the point to return to if the write fails; -1 means it is unknown
    // and rules out truncating.
    const off_t oldSize = ::fstat(fd, &before) == 0 ? before.st_size : -1;
    std::string_view rest(entry);
    while (!rest.empty()) {
        // write() may accept only a part: of 100 bytes it may take 60, and the loop goes on with
        // the remaining 40.
        const ssize_t written = ::write(fd, rest.data(), rest.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            // errno is saved before fstat, ftruncate and close can overwrite it. A write that
            // returns 0 sets no errno, so EIO stands in as the cause.
            const int cause = written < 0 ? errno : EIO;
            // A part of the entry that did get in is taken out again, unless another process appended since.
            struct stat after {};
            // With an old size of 1000 and 60 of 100 bytes written, the file must now be exactly
            // 1060 long; any other size means that cutting back to 1000 could remove someone
            // else's entry.
            if (oldSize >= 0 && ::fstat(fd, &after) == 0 &&
                after.st_size == oldSize + static_cast<off_t>(entry.size() - rest.size())) {
                // A failed truncation is ignored on purpose: the write error thrown below is the
                // one worth reporting.
                [[maybe_unused]] const int ignored = ::ftruncate(fd, oldSize);
            }
            ::close(fd);
            throw std::system_error(cause, std::generic_category(), "cannot write the log file");
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    ::close(fd);
#endif
}

std::shared_ptr<spdlog::logger> getLogger() {
    // Initialisation of a local static is thread-safe, so simultaneous first calls still create a
    // single logger.
    static const std::shared_ptr<spdlog::logger> logger = createLogger();
    return logger;
}

void logAt(spdlog::level::level_enum level, const LogText& message, const std::optional<LogText>& errorText,
           const std::optional<LogText>& stackTrace) {
    const std::shared_ptr<spdlog::logger> logger = getLogger();
    // Checked before the attachment texts are copied, so a dropped entry costs little.
    if (!logger->should_log(level)) {
        return;
    }
    LogAttachments attachments;
    if (errorText) {
        attachments.errorText = errorText->str();
    }
    if (stackTrace) {
        attachments.stackTrace = stackTrace->str();
    }
    // Declared after attachments and therefore destroyed before it, so the slot never points at a
    // dead object, even when log() throws.
    ScopedAttachments scope(&attachments);
    // The string view overload takes the text literally, so braces in a message are printed and
    // not parsed as placeholders.
    logger->log(level, spdlog::string_view_t(message.str()));
}

std::string exceptionText(const std::exception_ptr& error) {
    // Rethrowing a null exception_ptr is undefined behaviour, so this case has to be answered
    // first.
    if (!error) {
        return "no exception";
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "unknown exception";
    }
}

std::string describeCallableType(const std::type_info& type) {
#if defined(__GNUG__)
    int status = 0;
    // Given no buffer, __cxa_demangle allocates the result with malloc, so it must be released
    // with free() and not delete. If demangling fails, the raw type name is returned at the end.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    if (status == 0 && demangled != nullptr) {
        std::string name(demangled);
        std::free(demangled);
        return name;
    }
    std::free(demangled);
#endif
    return type.name();
}
