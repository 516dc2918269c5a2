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

CleanupResult CleanUpSchedule(const QString& scheduleFile, const QDate& today) {
    CleanupResult result;
    const QDate limit = today.addDays(-kCleanupAgeDays);
    const QString archive = ScheduleArchivePath(scheduleFile);
    qint64 archiveSize = -1;
    FileError archiveError;

    result.error =
        RewriteScheduleFile(scheduleFile, [&](const ScheduleLines& current, ScheduleWriter& out) {
            QList<QByteArray> removed;
            int count = 0;
            bool removing = false;
            for (qsizetype i = 0; i < current.size(); ++i) {
                const QString line = current.Text(i);
                if (IsFullOneTimeLine(line)) {
                    const auto day = ParseDateWord(QStringView(line).left(8), today.year());
                    if (day && *day < limit) {
                        removed << current.Stored(i);
                        ++count;
                        removing = true;
                        continue;
                    }
                    // A recent entry, or eight characters that are no date
                    // (97/02/30): the line stays and ends a removed entry.
                    if (!out.PutStored(current, i)) return false;
                    removing = false;
                    continue;
                }
                if (!removing) {
                    if (!line.isEmpty() && !out.PutStored(current, i)) return false;
                    continue;
                }
                if (BelongsToEntryForCleanup(line)) {
                    removed << current.Stored(i);
                    continue;
                }
                if (!out.PutStored(current, i)) return false;
                removing = false;
            }
            if (!removed.isEmpty()) {
                archiveError = AppendStoredLines(archive, removed, &archiveSize);
                if (!archiveError.Ok()) {
                    archiveSize = -1;  // the append cut itself back
                    return false;
                }
            }
            result.removedEntries = count;
            return true;
        });

    if (!archiveError.Ok()) result.error = archiveError;
    if (!result.error.Ok()) {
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
