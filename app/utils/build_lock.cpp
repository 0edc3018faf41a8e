#include "utils/build_lock.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdint>
#include <system_error>

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// The byte of the lock file that stands for a flop list: a stable hash (FNV-1a) of its flops in order,
// equal in every process. Two lists sharing a byte only exclude each other.
std::int64_t lockOffsetOf(const QStringList& flops) {
    std::uint32_t hash = 2166136261u;
    for (const char byte : flops.join(u',').toUtf8()) {
        hash = (hash ^ static_cast<unsigned char>(byte)) * 16777619u;
    }
    return static_cast<std::int64_t>(hash);
}

}  // namespace

#if !defined(_WIN32)
std::unique_ptr<BuildLock> BuildLock::tryLock(const QString& folder, const QStringList& flops) {
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(QLatin1String(kLockFileName)));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        throw std::system_error(errno, std::generic_category(), "cannot make the lock file " + path.toStdString());
    }
    std::unique_ptr<BuildLock> lock(new BuildLock(fd));
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = static_cast<off_t>(lockOffsetOf(flops));
    range.l_len = 1;
    // Locks of the open file (not of the process) where the system has them: closing this descriptor
    // releases exactly this build's lock.
#if defined(F_OFD_SETLK)
    const int command = F_OFD_SETLK;
#else
    const int command = F_SETLK;
#endif
    int result = ::fcntl(fd, command, &range);
    while (result != 0 && errno == EINTR) {
        result = ::fcntl(fd, command, &range);
    }
    if (result == 0 || errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL) {
        return lock;
    }
    return nullptr;  // held by another build
}

BuildLock::~BuildLock() {
    ::close(fd_);
}
#else
std::unique_ptr<BuildLock> BuildLock::tryLock(const QString&, const QStringList&) {
    return std::unique_ptr<BuildLock>(new BuildLock(-1));
}

BuildLock::~BuildLock() = default;
#endif
