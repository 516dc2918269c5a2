#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "common/atomic_file.h"
#include "common/schedule/schedule_file.h"

// Clean-up: one-time entries ("YY/MM/DD" with "/" third and a space ninth)
// dated more than 30 days before today move, with the lines that belong to
// them by the clean-up extent, from HOZU.DAT to the end of "Hozu.DON".
// A line in that form whose first eight characters are no date (97/02/30)
// is never removed and ends a removed entry like any kept entry line. Empty
// lines that belong to no removed entry are dropped; every other line stays
// in its place with its stored bytes and its own line end, and the archive
// gets the removed lines the same way.
namespace schedule {

inline constexpr int kCleanupAgeDays = 30;

struct CleanupResult {
    int removedEntries = 0;  // entry lines only; their note lines are not counted
    FileError error;
};

// What a clean-up on `today` does with the file's lines: indices of the lines
// kept, in order, and of the lines that go to the archive, in order; a line
// in neither is an empty line that is dropped.
struct CleanupPlan {
    QList<qsizetype> kept;
    QList<qsizetype> removed;
    int removedEntries = 0;
};
CleanupPlan PlanCleanup(const ScheduleLines& current, const QDate& today);

// Runs under the lock. The archive is appended first; HOZU.DAT is then
// replaced atomically. When any step fails, HOZU.DAT is unchanged and the
// archive is cut back to its former length.
CleanupResult CleanUpSchedule(const QString& scheduleFile, const QDate& today);

// The message after a clean-up: "3個のデータを整理しました".
QString CleanupMessage(int removedEntries);

}  // namespace schedule
