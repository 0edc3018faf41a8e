#pragma once

// The lock of one presolve build in its situation folder, so that two builds of the same flops (two
// programs in one working folder, the application and quintor-presolve) never solve and write the same
// flops at once. One file in the folder, ".quintor-build.lock", carries a lock per flop list as a byte range
// of it, so shards of a situation (other flop lists) build side by side. The system drops a process's lock
// when it ends, even when it is killed, so a lock never outlives its build. Where locks do not work (a file
// system without them, or Windows) every lock is granted.

#include <QString>
#include <QStringList>
#include <memory>

class BuildLock {
  public:
    // The file in the folder that carries the locks; it stays in place between builds.
    static constexpr const char* kLockFileName = ".quintor-build.lock";

    // Takes the lock of the flop list in the folder without waiting: null when another build holds it.
    // Throws std::system_error with the system's cause when the folder cannot take the lock file
    // (read-only, missing, not a folder).
    static std::unique_ptr<BuildLock> tryLock(const QString& folder, const QStringList& flops);

    ~BuildLock();
    BuildLock(const BuildLock&) = delete;
    BuildLock& operator=(const BuildLock&) = delete;

  private:
    explicit BuildLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};
