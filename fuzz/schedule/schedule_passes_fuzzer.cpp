// HOZU.DAT's content from arbitrary bytes through the passes of the schedule
// program, from memory: the two-week fill, the search, the day editor's
// collection and write-back, and the clean-up's choice of lines. Each is
// checked against a slow reading of the same lines, one line at a time, or
// against itself run again on what it produced.
#include <QByteArray>
#include <QDate>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "common/codepage.h"
#include "common/schedule/date_word.h"
#include "common/schedule/entry_line.h"
#include "common/schedule/schedule_file.h"
#include "schedule/core/day_edit.h"
#include "schedule/core/schedule_cleanup.h"
#include "schedule/core/schedule_search.h"
#include "schedule/core/two_week_view.h"

namespace {

using namespace schedule;

void Check(bool ok, int line = __builtin_LINE()) {
    if (ok) return;
    std::fprintf(stderr, "schedule pass invariant broken at line %d\n", line);
    std::abort();
}

// The day the passes look at: the first line's date when it names one, so
// that mutations of the seeds keep finding entries of the day.
QDate ProbeDay(const ScheduleLines& lines) {
    for (qsizetype i = 0; i < lines.size() && i < 4; ++i) {
        const QString text = lines.Text(i);
        const auto entry = SplitEntryLine(text);
        if (!entry) continue;
        if (const auto day = ParseDateWord(entry->dateWord, 1997)) return *day;
    }
    return QDate(1997, 5, 5);
}

// Lines as a rewrite leaves them, read as the next pass would get them.
ScheduleLines LinesOf(const QList<WrittenLine>& written) {
    ScheduleLines lines;
    lines.exists = true;
    for (const WrittenLine& line : written) {
        lines.raw << line.raw;
        lines.ends << line.end;
    }
    return lines;
}

void CheckFill(QByteArrayView content, const ScheduleLines& lines, const QDate& day) {
    const QDate first = day.addDays(1 - day.dayOfWeek());
    const TwoWeekEntries fill = FillTwoWeeks(LineReader::InMemory(), content, first);
    Check(fill.error.Ok());
    // The fill compares stored bytes; the slow reading decodes every line.
    std::array<QStringList, kPaneCount> expected;
    std::array<bool, kPaneCount> starred{};
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString text = lines.Text(i);
        const auto entry = SplitEntryLine(text);
        if (!entry) continue;
        const NormalizedDate word = NormalizeDatePart(entry->dateWord);
        for (int n = 0; n < kPaneCount; ++n) {
            if (!MatchesDay(word, first.addDays(n))) continue;
            expected[n] << entry->text.toString();
            if (entry->text.contains(u'*')) starred[n] = true;
        }
    }
    for (int n = 0; n < kPaneCount; ++n) {
        Check(fill.texts[n] == expected[n]);
        Check(fill.starred[n] == starred[n]);
    }
}

void CheckSearch(QByteArrayView content, const ScheduleLines& lines) {
    // A needle taken from the content finds at least the line it came from.
    const QString last = lines.size() > 0 ? lines.Text(lines.size() - 1) : QString();
    const QString needle = last.left(2);
    const SearchResult found = SearchSchedule(LineReader::InMemory(), content, needle);
    Check(found.error.Ok());
    QStringList expected;
    if (!needle.isEmpty()) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines.Text(i).contains(needle)) expected << lines.Text(i);
        }
        Check(!expected.isEmpty());
    }
    Check(found.lines == expected);
}

void CheckDayEdit(const ScheduleLines& lines, const QDate& day) {
    const DayEntriesCollection collected = CollectDayEntries(lines, day);
    Check(collected.error.Ok());
    Check(collected.collectedRaw.size() == collected.collectedEnds.size());
    QString text;
    for (const QByteArray& raw : collected.collectedRaw) text += cp932::Decode(raw) + u"\r\n"_qs;
    Check(collected.text == text);
    Check(EditLeavesDayUnchanged(collected, collected.text));

    // Written back as the editor shows them (the last line break is the
    // end of the last line), the day's lines go to the end with the same
    // text, and a second collection finds them again, all and only them.
    const qsizetype collectedCount = collected.collectedRaw.size();
    const QString shown = collectedCount > 0 ? collected.text.chopped(2) : QString();
    const QList<WrittenLine> same = DayWriteBackLines(lines, collected, shown);
    const qsizetype kept = same.size() - std::max<qsizetype>(collectedCount, 1);
    Check(kept >= 0 && kept <= lines.size());
    for (qsizetype i = 0; i < collectedCount; ++i) {
        Check(cp932::Decode(same[kept + i].raw) == cp932::Decode(collected.collectedRaw[i]));
    }
    if (collectedCount > 0) {
        Check(CollectDayEntries(LinesOf(same), day).text == collected.text);
    }

    // Every kept line is one of the file's lines, in the file's order, and
    // only empty lines are left out.
    qsizetype from = 0, nonEmpty = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) nonEmpty += lines.raw[i].isEmpty() ? 0 : 1;
    for (qsizetype k = 0; k < kept; ++k) {
        Check(!same[k].raw.isEmpty());
        while (from < lines.size() && lines.raw[from] != same[k].raw) ++from;
        Check(from < lines.size() && lines.ends[from] == same[k].end);
        ++from;
    }
    qsizetype collectedNonEmpty = 0;
    for (const QByteArray& raw : collected.collectedRaw) collectedNonEmpty += raw.isEmpty() ? 0 : 1;
    Check(kept + collectedNonEmpty == nonEmpty);

    // Emptied, the day has nothing left.
    const QList<WrittenLine> emptied = DayWriteBackLines(lines, collected, QString());
    Check(emptied.size() == kept + 1 && emptied.last().raw.isEmpty());
    Check(CollectDayEntries(LinesOf(emptied.first(kept)), day).text.isEmpty());
}

void CheckCleanup(const ScheduleLines& lines, const QDate& today) {
    const CleanupPlan plan = PlanCleanup(lines, today);
    const QDate limit = today.addDays(-kCleanupAgeDays);
    std::vector<int> fate(size_t(lines.size()), 0);  // 0 dropped, 1 kept, 2 removed
    qsizetype previous = -1;
    for (const qsizetype i : plan.kept) {
        Check(i > previous && i < lines.size());
        fate[size_t(i)] = 1;
        previous = i;
    }
    previous = -1;
    int entries = 0;
    for (const qsizetype i : plan.removed) {
        Check(i > previous && i < lines.size() && fate[size_t(i)] == 0);
        fate[size_t(i)] = 2;
        previous = i;
        const QString text = lines.Text(i);
        if (text.indexOf(u' ') == 8 && text.indexOf(u'/') == 2) {
            const auto day = ParseDateWord(QStringView(text).left(8), today.year());
            Check(day && *day < limit);
            ++entries;
        } else {
            Check(BelongsToEntryForCleanup(text));
        }
    }
    Check(entries == plan.removedEntries);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (fate[size_t(i)] == 0) Check(lines.raw[i].isEmpty());
    }
    // What stays holds nothing more to clean up.
    QList<WrittenLine> rest;
    for (const qsizetype i : plan.kept) rest.append({lines.raw[i], lines.ends[i]});
    const CleanupPlan again = PlanCleanup(LinesOf(rest), today);
    Check(again.removed.isEmpty() && again.kept.size() == rest.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const ScheduleLines lines = ReadScheduleLines(LineReader::InMemory(), content);
    Check(lines.exists && lines.error.Ok());
    const QDate day = ProbeDay(lines);
    CheckFill(content, lines, day);
    CheckSearch(content, lines);
    CheckDayEdit(lines, day);
    // Today a month after the day: its one-time entries are just old enough.
    CheckCleanup(lines, day.addDays(kCleanupAgeDays + 1));
    CheckCleanup(lines, day);
    return 0;
}
