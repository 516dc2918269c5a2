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
        result.collectedEnds << lines.ends[i];
        result.text += lines.Text(i) + QStringLiteral("\r\n");
    }
    return result;
}

bool EditLeavesDayUnchanged(const DayEntriesCollection& collected, const QString& editedText) {
    return SplitTextLines(editedText) == SplitTextLines(collected.text);
}

FileError WriteBackDayEntries(const QString& scheduleFile, const DayEntriesCollection& collected,
                              const QString& editedText) {
    if (EditLeavesDayUnchanged(collected, editedText)) return {};
    const QString unwritable = UnwritableCharacters(editedText);
    if (!unwritable.isEmpty()) {
        return FileError::Of(scheduleFile, FileStep::Encode,
                             QStringLiteral("characters that cannot be saved: ") + unwritable);
    }
    // Lines the user left as they were keep their stored bytes and ends.
    struct StoredLine {
        QByteArray raw;
        LineEnd end;
    };
    QHash<QString, StoredLine> storedLines;
    QHash<QByteArray, int> wasCollected;
    for (qsizetype i = 0; i < collected.collectedRaw.size(); ++i) {
        const QByteArray& raw = collected.collectedRaw[i];
        storedLines.insert(cp932::Decode(raw), {raw, collected.collectedEnds[i]});
        ++wasCollected[raw];
    }
    return RewriteScheduleFile(
        scheduleFile, [&](const ScheduleLines& current, ScheduleWriter& out) {
            const std::vector<Fate> fates = SortLines(current, collected.day);
            QList<qsizetype> newcomers;
            QHash<QByteArray, int> unmatched = wasCollected;
            for (qsizetype i = 0; i < current.size(); ++i) {
                const QByteArray& raw = current.raw[i];
                if (fates[i] == Fate::Keep) {
                    if (!out.PutStored(current, i)) return false;
                } else if (fates[i] == Fate::Collect) {
                    // Lines of the day that the edit did not start from were
                    // added meanwhile; the edit must not delete them.
                    auto it = unmatched.find(raw);
                    if (it != unmatched.end() && it.value() > 0) {
                        --it.value();
                    } else {
                        newcomers << i;
                    }
                }
            }
            for (const qsizetype i : newcomers) {
                if (!out.PutStored(current, i)) return false;
            }
            for (const QString& line : SplitTextLines(editedText)) {
                const auto stored = storedLines.constFind(line);
                if (stored != storedLines.constEnd()) {
                    if (!out.PutStored(stored->raw, stored->end)) return false;
                } else if (!out.PutRaw(cp932::Encode(line))) {
                    return false;
                }
            }
            return true;
        });
}

}  // namespace schedule
