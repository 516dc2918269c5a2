#include "schedule/core/day_edit.h"

#include <QHash>
#include <vector>

#include "common/codepage.h"
#include "common/line_reader.h"
#include "common/schedule/date_word.h"
#include "common/schedule/entry_line.h"
#include "common/schedule/schedule_file.h"

namespace schedule {
namespace {

enum class Fate { Keep, Collect, Drop };

// The edit extent applied to the whole file: which lines are the day's.
std::vector<Fate> SortLines(const ScheduleLines& lines, const QDate& day) {
    std::vector<Fate> fates;
    fates.reserve(lines.size());
    bool collecting = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString text = lines.Text(i);
        const auto word = ShortFirstWord(text);
        if (word) {
            if (collecting && BelongsToEntryForEdit(text)) {
                fates.push_back(Fate::Collect);
                continue;
            }
            collecting = MatchesDay(NormalizeDatePart(*word), day);
            fates.push_back(collecting ? Fate::Collect : Fate::Keep);
        } else if (collecting) {
            fates.push_back(Fate::Collect);
        } else {
            fates.push_back(text.isEmpty() ? Fate::Drop : Fate::Keep);
        }
    }
    return fates;
}

}  // namespace

DayEntriesCollection CollectDayEntries(const QString& scheduleFile, const QDate& day) {
    DayEntriesCollection result;
    result.day = day;
    const ScheduleLines lines = ReadScheduleLines(scheduleFile);
    result.error = lines.error;
    if (!lines.error.Ok()) return result;
    const std::vector<Fate> fates = SortLines(lines, day);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (fates[i] != Fate::Collect) continue;
        result.collectedRaw << lines.raw[i];
        result.text += lines.Text(i) + QStringLiteral("\r\n");
    }
    return result;
}

FileError WriteBackDayEntries(const QString& scheduleFile, const DayEntriesCollection& collected,
                              const QString& editedText) {
    const QString unwritable = UnwritableCharacters(editedText);
    if (!unwritable.isEmpty()) {
        return FileError::Of(scheduleFile, QStringLiteral("encode"),
                             QStringLiteral("characters that cannot be saved: ") + unwritable);
    }
    // Lines the user left as they were keep their stored bytes.
    QHash<QString, QByteArray> storedBytes;
    QHash<QByteArray, int> wasCollected;
    for (const QByteArray& raw : collected.collectedRaw) {
        storedBytes.insert(cp932::Decode(raw), raw);
        ++wasCollected[raw];
    }
    return RewriteScheduleFile(
        scheduleFile, [&](const ScheduleLines& current, ScheduleWriter& out) {
            const std::vector<Fate> fates = SortLines(current, collected.day);
            QList<QByteArray> newcomers;
            QHash<QByteArray, int> unmatched = wasCollected;
            for (qsizetype i = 0; i < current.size(); ++i) {
                const QByteArray& raw = current.raw[i];
                if (fates[i] == Fate::Keep) {
                    if (!out.PutRaw(raw)) return false;
                } else if (fates[i] == Fate::Collect) {
                    // Lines of the day that the edit did not start from were
                    // added meanwhile; the edit must not delete them.
                    auto it = unmatched.find(raw);
                    if (it != unmatched.end() && it.value() > 0) {
                        --it.value();
                    } else {
                        newcomers << raw;
                    }
                }
            }
            for (const QByteArray& raw : newcomers) {
                if (!out.PutRaw(raw)) return false;
            }
            for (const QString& line : SplitTextLines(editedText)) {
                const auto stored = storedBytes.constFind(line);
                if (stored != storedBytes.constEnd()) {
                    if (!out.PutRaw(stored.value())) return false;
                } else if (!out.PutRaw(cp932::Encode(line))) {
                    return false;
                }
            }
            return true;
        });
}

}  // namespace schedule
