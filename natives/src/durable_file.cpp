#include "durable_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>

namespace natives {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTemporaryMarker = ".tmp-";
constexpr std::size_t kSuffixDigits = 16;
// Where locks cannot be tested, a temporary file this old is taken for dead: a
// write is one buffer and a flush, done in seconds even on a slow network disk.
constexpr std::chrono::hours kUnlockableDeadAge{1};
// A temporary file can vanish between its creation and its lock when another
// process's sweep takes it for dead; the writer then starts over a few times.
constexpr int kCreateAttempts = 4;

std::system_error lastError(const std::string& what) {
    return std::system_error(errno, std::generic_category(), what);
}

// Closes the descriptor when it goes out of scope.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

  private:
    int fd_;
};

bool isLockUnsupported(int error) {
    return error == ENOLCK || error == EOPNOTSUPP || error == EINVAL;
}

// True when `path` still names the file open as `fd`.
bool namesSameFile(int fd, const fs::path& path) {
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && open.st_nlink > 0 && ::lstat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

bool isOlderThan(int fd, std::chrono::seconds age) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) return false;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return now - std::chrono::seconds(status.st_mtime) > age;
}

// Removes one temporary file when its writer is certainly gone.
bool removeIfDead(const fs::path& path) {
    // Opened for writing: network file systems emulate flock with record locks, and an exclusive record
    // lock needs a descriptor open for writing.
    const Descriptor file(::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!file.valid()) return false;
    struct stat status {};
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
        // Locked: its writer is alive. Locks untestable: only age can tell.
        if (!isLockUnsupported(errno) || !isOlderThan(file.get(), kUnlockableDeadAge)) return false;
    }
    // Holding the lock, the file can no longer be renamed into place by anyone; make sure the name still
    // refers to it (a writer that finished just before may have renamed it away).
    return namesSameFile(file.get(), path) && ::unlink(path.c_str()) == 0;
}

std::string randomSuffix() {
    std::random_device device;
    std::mt19937_64 rng((std::uint64_t{device()} << 32) ^ device());
    char suffix[kSuffixDigits + 1];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(rng()));
    return suffix;
}

// Creates and locks a fresh temporary file for `path`; sets `temporary` to its name.
int createLockedTemporary(const fs::path& path, fs::path& temporary) {
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        temporary = path;
        temporary += std::string(kTemporaryMarker) + randomSuffix();
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            throw lastError("cannot create " + temporary.string());
        }
        int locked = ::flock(fd, LOCK_EX);
        while (locked != 0 && errno == EINTR) locked = ::flock(fd, LOCK_EX);
        if (locked != 0 && !isLockUnsupported(errno)) {
            const std::system_error error = lastError("cannot lock " + temporary.string());
            ::unlink(temporary.c_str());
            ::close(fd);
            throw error;
        }
        if (namesSameFile(fd, temporary)) return fd;
        ::close(fd);  // swept away before the lock was ours
    }
    throw std::system_error(std::make_error_code(std::errc::file_exists),
                            "cannot create a temporary file for " + path.string());
}

void writeAll(int fd, std::string_view bytes, const fs::path& temporary) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            throw lastError("cannot write " + temporary.string());
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Flushes the folder's entries, so that the rename survives a power loss. File systems that cannot
// flush a folder (EINVAL) keep their entries in order by themselves.
void flushFolder(const fs::path& folder) {
    const Descriptor handle(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!handle.valid()) throw lastError("cannot open the folder " + folder.string());
    if (::fsync(handle.get()) != 0 && errno != EINVAL)
        throw lastError("cannot flush the folder " + folder.string());
}

}  // namespace

bool isTemporaryFileName(std::string_view name) {
    const std::size_t tail = kTemporaryMarker.size() + kSuffixDigits;
    if (name.size() <= tail || name.substr(name.size() - tail, kTemporaryMarker.size()) != kTemporaryMarker) {
        return false;
    }
    for (char c : name.substr(name.size() - kSuffixDigits)) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

int removeDeadTemporaryFiles(const fs::path& folder) {
    std::error_code error;
    fs::directory_iterator entries(folder.empty() ? fs::path(".") : folder, error);
    int removed = 0;
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::path& path = entries->path();
        if (isTemporaryFileName(path.filename().string()) && removeIfDead(path)) ++removed;
    }
    return removed;
}

void replaceFileDurably(const fs::path& path, std::string_view bytes) {
    DurableFileWriter writer(path);
    writer.append(bytes);
    writer.commit();
}

DurableFileWriter::DurableFileWriter(const fs::path& path) : path_(path) {
    removeDeadTemporaryFiles(path.parent_path());
    fd_ = createLockedTemporary(path, temporary_);
}

DurableFileWriter::~DurableFileWriter() {
    if (!committed_) ::unlink(temporary_.c_str());
    ::close(fd_);
}

void DurableFileWriter::append(std::string_view bytes) {
    writeAll(fd_, bytes, temporary_);
    size_ += bytes.size();
}

void DurableFileWriter::overwrite(std::uint64_t offset, std::string_view bytes) {
    if (offset > size_ || bytes.size() > size_ - offset)
        throw std::system_error(std::make_error_code(std::errc::invalid_argument),
                                "cannot overwrite past the end of " + temporary_.string());
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (written < 0) {
            if (errno == EINTR) continue;
            throw lastError("cannot write " + temporary_.string());
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
        offset += static_cast<std::uint64_t>(written);
    }
}

void DurableFileWriter::commit() {
    if (::fsync(fd_) != 0) throw lastError("cannot flush " + temporary_.string());
    // Renamed while still locked: until the name is gone, no sweep may take the file for dead.
    if (::rename(temporary_.c_str(), path_.c_str()) != 0) throw lastError("cannot rename " + temporary_.string());
    committed_ = true;
    flushFolder(path_.parent_path());
}

}  // namespace natives
