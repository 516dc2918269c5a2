/*
 * Moves old one-time entries, with the lines belonging to them, from the schedule file to an
 * archive. Planning only sorts line indices into kept and removed; the rewrite callback then
 * writes out the kept lines and appends the removed ones to the archive. If any step fails, the
 * archive is cut back and no removed entries are reported.
 */
#include "schedule/core/schedule_cleanup.h"

#include <QFile>

#include "common/schedule/date_word.h"
#include "common/schedule/entry_line.h"
#include "common/schedule/schedule_file.h"

namespace schedule {
namespace {

// A one-time entry line in the full form: "/" third, the first space ninth.
bool IsFullOneTimeLine(QStringView line) {
    return line.indexOf(u' ') == 8 && line.indexOf(u'/') == 2;
}

}  // namespace

// One pass with a single state: removing is true while the lines being read follow an entry that
// goes to the archive, and it decides the fate of lines that are not full one-time entries.
CleanupPlan PlanCleanup(const ScheduleLines& current, const QDate& today) {
    CleanupPlan plan;
    const QDate limit = today.addDays(-kCleanupAgeDays);
    bool removing = false;
    for (qsizetype i = 0; i < current.size(); ++i) {
        const QString line = current.Text(i);
        if (IsFullOneTimeLine(line)) {
            const auto day = ParseDateWord(QStringView(line).left(8), today.year());
            // The limit day itself stays: on 31 March the limit is 1 March, so an entry of 1 March
            // is kept and one of 28 February goes.
            if (day && *day < limit) {
                plan.removed << i;
                ++plan.removedEntries;
                removing = true;
                continue;
            }
            // A recent entry, or eight characters that are no date
            // (97/02/30): the line stays and ends a removed entry.
            plan.kept << i;
            removing = false;
            continue;
        }
        if (!removing) {
            if (!line.isEmpty()) plan.kept << i;
            continue;
        }
        if (BelongsToEntryForCleanup(line)) {
            plan.removed << i;
            continue;
        }
        // The first line that does not belong to the removed entry ends it, so later lines are
        // kept even if they look like note lines.
        plan.kept << i;
        removing = false;
    }
    return plan;
}

CleanupResult CleanUpSchedule(const QString& scheduleFile, const QDate& today) {
    CleanupResult result;
    const QString archive = ScheduleArchivePath(scheduleFile);
    // -1 means there is nothing to undo; resizing happens only when an append succeeded and a
    // later step failed.
    qint64 archiveSize = -1;
    FileError archiveError;

    result.error =
        RewriteScheduleFile(scheduleFile, [&](const ScheduleLines& current, ScheduleWriter& out) {
            const CleanupPlan plan = PlanCleanup(current, today);
            for (const qsizetype i : plan.kept) {
                if (!out.PutStored(current, i)) return false;
            }
            if (!plan.removed.isEmpty()) {
                QList<QByteArray> removed;
                removed.reserve(plan.removed.size());
                // Stored bytes are passed on without decoding, so text that would not survive a
                // round trip through QString is archived unchanged.
                for (const qsizetype i : plan.removed) removed << current.Stored(i);
                archiveError = AppendStoredLines(archive, removed, &archiveSize);
                if (!archiveError.Ok()) {
                    archiveSize = -1;  // the append cut itself back
                    return false;
                }
            }
            result.removedEntries = plan.removedEntries;
            return true;
        });

    // The archive's error replaces the one from the rewrite, which was only stopped by the
    // callback returning false, so the caller sees the real cause.
    if (!archiveError.Ok()) result.error = archiveError;
    if (!result.error.Ok()) {
        // The callback may already have set the count before the file could be replaced.
        result.removedEntries = 0;
        // HOZU.DAT still holds the entries, so the archive must not.
        if (archiveSize >= 0) QFile::resize(archive, archiveSize);
    }
    return result;
}

QString CleanupMessage(int removedEntries) {
    return QString::number(removedEntries) + QStringLiteral("個のデータを整理しました");
}

}  // namespace schedule
