#pragma once

#include <QElapsedTimer>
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

    // The lock file's path for a schedule file: "Hozu.lck" in its folder.
    static QString LockPathFor(const QString& scheduleFile);

    // A lock untouched for longer than the stale time counts as left by a
    // dead program and is taken over, so a holder working longer than that
    // (a rewrite of a very large file on a slow disk) renews it as it goes:
    // cheap to call often, it touches the file a few times per stale time.
    void KeepFresh();
    // Tests shorten the stale time (0 restores the real one).
    static void SetStaleTimeForTesting(int ms);

private:
    std::unique_ptr<QLockFile> lock_;
    bool acquired_ = false;
    FileError error_;
    int staleMs_;
    QElapsedTimer sinceFresh_;
};

}  // namespace schedule
