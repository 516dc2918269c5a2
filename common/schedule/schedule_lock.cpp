#include "common/schedule/schedule_lock.h"

#include <QFileInfo>
#include <QLockFile>

namespace schedule {

ScheduleLock::ScheduleLock(const QString& scheduleFile, int timeoutMs)
    : lock_(std::make_unique<QLockFile>(LockPathFor(scheduleFile))) {
    // Holders keep the lock for one read and one write of HOZU.DAT; a lock
    // much older than that was left by a process that no longer runs.
    lock_->setStaleLockTime(60000);
    acquired_ = lock_->tryLock(timeoutMs);
    if (acquired_) return;
    QString why;
    switch (lock_->error()) {
        case QLockFile::LockFailedError:
            why = QStringLiteral("held by another program");
            break;
        case QLockFile::PermissionError:
            why = QStringLiteral("permission denied");
            break;
        default:
            why = QStringLiteral("unknown error");
            break;
    }
    error_ = FileError::Of(LockPathFor(scheduleFile), FileStep::Lock, why);
}

ScheduleLock::~ScheduleLock() {
    if (acquired_) lock_->unlock();
}

bool ScheduleLock::PermissionDenied() const {
    return !acquired_ && lock_->error() == QLockFile::PermissionError;
}

QString ScheduleLock::LockPathFor(const QString& scheduleFile) {
    return QFileInfo(scheduleFile).absolutePath() + QStringLiteral("/Hozu.lck");
}

}  // namespace schedule
