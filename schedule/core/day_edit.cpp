/*
 * Takes one day's lines out of the schedule file as text and merges the edited text back in.
 * SortLines marks the day's lines for both directions, so collecting and writing back follow the
 * same extent. The collection keeps stored bytes and line ends beside the text; the write-back
 * compares them with a fresh read, so it must be given the collection the edited text started
 * from.
 */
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

// Drop is for empty lines outside the day's entries, which are not written back.
enum class Fate { Keep, Collect, Drop };

// The edit extent applied to the whole file: which lines are the day's.
std::vector<Fate> SortLines(const ScheduleLines& lines, const QDate& day) {
    std::vector<Fate> fates;
    fates.reserve(lines.size());
    // Carried from line to line: true while the entry being passed belongs to the day.
    bool collecting = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString text = lines.Text(i);
        const auto word = ShortFirstWord(text);
        if (word) {
            // A line with a first word may still belong to the open entry. Only when it does not
            // is the word matched against the day, which continues or ends the run.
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
    const ScheduleLines lines = ReadScheduleLines(scheduleFile);
    if (!lines.error.Ok()) {
        // A failed read also has an empty text, so check error before taking the day to be without
        // entries.
        DayEntriesCollection result;
        result.day = day;
        result.error = lines.error;
        return result;
    }
    return CollectDayEntries(lines, day);
}

DayEntriesCollection CollectDayEntries(const ScheduleLines& lines, const QDate& day) {
    DayEntriesCollection result;
    result.day = day;
    const std::vector<Fate> fates = SortLines(lines, day);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (fates[i] != Fate::Collect) continue;
        // Both lists grow together, so one index describes the same line in each.
        result.collectedRaw << lines.raw[i];
        result.collectedEnds << lines.ends[i];
        result.text += lines.Text(i) + QStringLiteral("\r\n");
    }
    return result;
}

bool EditLeavesDayUnchanged(const DayEntriesCollection& collected, const QString& editedText) {
    return SplitTextLines(editedText) == SplitTextLines(collected.text);
}

QList<WrittenLine> DayWriteBackLines(const ScheduleLines& current,
                                     const DayEntriesCollection& collected,
                                     const QString& editedText) {
    // Lines the user left as they were keep their stored bytes and ends.
    QHash<QString, WrittenLine> storedLines;
    // A count, not a flag, because lines can repeat: if a line was collected twice and is now
    // there three times, two are taken as edited and the third as a newcomer.
    QHash<QByteArray, int> wasCollected;
    for (qsizetype i = 0; i < collected.collectedRaw.size(); ++i) {
        const QByteArray& raw = collected.collectedRaw[i];
        // Keyed by decoded text, the form the edit works on. Where several lines decode alike, the
        // last one's bytes and end serve for all of them.
        storedLines.insert(cp932::Decode(raw), {raw, collected.collectedEnds[i]});
        ++wasCollected[raw];
    }
    QList<WrittenLine> written;
    const std::vector<Fate> fates = SortLines(current, collected.day);
    QList<qsizetype> newcomers;
    for (qsizetype i = 0; i < current.size(); ++i) {
        const QByteArray& raw = current.raw[i];
        // Drop matches neither branch, which is how empty lines disappear.
        if (fates[i] == Fate::Keep) {
            written.append({raw, current.ends[i]});
        } else if (fates[i] == Fate::Collect) {
            // Lines of the day that the edit did not start from were
            // added meanwhile; the edit must not delete them.
            auto it = wasCollected.find(raw);
            if (it != wasCollected.end() && it.value() > 0) {
                // The edited text stands in for this line, or the user deleted it there, so it is
                // not copied.
                --it.value();
            } else {
                newcomers << i;
            }
        }
    }
    // Newcomers go after the other kept lines and before the edited text, which ends the file.
    for (const qsizetype i : newcomers) written.append({current.raw[i], current.ends[i]});
    for (const QString& line : SplitTextLines(editedText)) {
        const auto stored = storedLines.constFind(line);
        written.append(stored != storedLines.constEnd()
                           ? *stored
                           : WrittenLine{cp932::Encode(line), LineEnd::CrLf});
    }
    return written;
}

FileError WriteBackDayEntries(const QString& scheduleFile, const DayEntriesCollection& collected,
                              const QString& editedText) {
    if (EditLeavesDayUnchanged(collected, editedText)) return {};
    // Checked before the rewrite starts, so one character that cannot be encoded refuses the whole
    // edit and leaves the file alone.
    const QString unwritable = UnwritableCharacters(editedText);
    if (!unwritable.isEmpty()) {
        return FileError::Of(scheduleFile, FileStep::Encode,
                             QStringLiteral("characters that cannot be saved: ") + unwritable);
    }
    return RewriteScheduleFile(
        scheduleFile, [&](const ScheduleLines& current, ScheduleWriter& out) {
            // Works from the lines handed in by the rewrite, not those read at collection time,
            // and stops at the first line that cannot be put.
            for (const WrittenLine& line : DayWriteBackLines(current, collected, editedText)) {
                if (!out.PutStored(line.raw, line.end)) return false;
            }
            return true;
        });
}

}  // namespace schedule
