#include "common/schedule/schedule_lock.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace schedule {

namespace {
constexpr int kStaleMs = 60000;
int& StaleMsForTesting() {
    static int ms = 0;
    return ms;
}
}  // namespace

ScheduleLock::ScheduleLock(const QString& scheduleFile, int timeoutMs)
    : lock_(std::make_unique<QLockFile>(LockPathFor(scheduleFile))),
      staleMs_(StaleMsForTesting() > 0 ? StaleMsForTesting() : kStaleMs) {
    // Holders keep the lock for one read and one write of HOZU.DAT, renewing
    // it while they work; a lock much older than that was left by a process
    // that no longer runs.
    lock_->setStaleLockTime(staleMs_);
    acquired_ = lock_->tryLock(timeoutMs);
    if (acquired_) {
        sinceFresh_.start();
        return;
    }
    QString why;
    switch (lock_->error()) {
        case QLockFile::LockFailedError:
            why = QStringLiteral("ほかのプログラムが使用中です");
            break;
        case QLockFile::PermissionError:
            why = QStringLiteral("ロックファイルを作れません（アクセスが許可されていません）");
            break;
        default:
            why = QStringLiteral("ロックファイルを作れません");
            break;
    }
    error_ = FileError::Of(LockPathFor(scheduleFile), FileStep::Lock, why);
}

ScheduleLock::~ScheduleLock() {
    if (acquired_) lock_->unlock();
}

void ScheduleLock::KeepFresh() {
    if (!acquired_ || sinceFresh_.elapsed() < staleMs_ / 4) return;
    ::utimensat(AT_FDCWD, QFile::encodeName(lock_->fileName()).constData(), nullptr, 0);
    sinceFresh_.start();
}

void ScheduleLock::SetStaleTimeForTesting(int ms) {
    StaleMsForTesting() = ms;
}

QString ScheduleLock::LockPathFor(const QString& scheduleFile) {
    return QFileInfo(scheduleFile).absolutePath() + QStringLiteral("/Hozu.lck");
}

}  // namespace schedule
