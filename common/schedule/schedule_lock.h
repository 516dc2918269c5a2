#pragma once

#include <QString>
#include <memory>

#include "common/atomic_file.h"

class QLockFile;

namespace schedule {

// Holds the lock file beside HOZU.DAT for as long as it lives. Appends and
// rewrites both take it, so an entry appended while a rewrite runs lands
// either before the rewrite reads the file or after it has replaced it. A
// lock left behind by a process that died is taken over.
class ScheduleLock {
public:
    // Waits up to timeoutMs for the lock of the given schedule file.
    explicit ScheduleLock(const QString& scheduleFile, int timeoutMs = 10000);
    ~ScheduleLock();
    ScheduleLock(const ScheduleLock&) = delete;
    ScheduleLock& operator=(const ScheduleLock&) = delete;

    bool Acquired() const { return acquired_; }
    // Why the lock could not be taken (FileStep::Lock); empty when acquired.
    const FileError& Error() const { return error_; }
    // The folder does not let the lock file be created (a read-only folder,
    // where no rewrite can run either).
    bool PermissionDenied() const;

    // The lock file's path for a schedule file: "Hozu.lck" in its folder.
    static QString LockPathFor(const QString& scheduleFile);

private:
    std::unique_ptr<QLockFile> lock_;
    bool acquired_ = false;
    FileError error_;
};

}  // namespace schedule
