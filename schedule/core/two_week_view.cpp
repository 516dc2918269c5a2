/*
 * Builds the data of a fourteen-day window by matching the date word of each schedule line against
 * the days shown. BuildTwoWeekView fixes the first day, makes sure the file exists, has
 * FillTwoWeeks sort the entry texts into panes, and then adds labels and red marks according to
 * the calendar rules. Both FillTwoWeeks overloads share FillFrom, which takes a LineReader and
 * therefore doesn't care where the bytes come from. A pane number is the index into every per-day
 * array.
 */
#include "schedule/core/two_week_view.h"

#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "common/codepage.h"
#include "common/line_reader.h"
#include "common/schedule/date_word.h"
#include "common/schedule/schedule_file.h"
#include "schedule/core/almanac.h"
#include "schedule/core/day_fortunes.h"
#include "schedule/core/holidays.h"
#include "schedule/core/japanese_holidays.h"
#include "schedule/core/lunisolar.h"

namespace schedule {
namespace {

// A normalised date word is at most 8 characters, so a line whose first
// space comes later can never match a day.
constexpr qsizetype kLongestWord = 8;

// The fourteen days written in each form, packed into integers, so a word is
// compared without decoding or allocating.
struct PaneWords {
    std::array<quint64, kPaneCount> oneTime{}, yearly{}, monthly{};

    // The word must fit in 8 bytes. Unused bytes stay zero, so equal words give equal keys; byte
    // order doesn't matter because both sides of a comparison are packed here.
    static quint64 Key(const char* bytes, int length) {
        quint64 key = 0;
        std::memcpy(&key, bytes, static_cast<size_t>(length));
        return key;
    }
    static quint64 Key(const QString& word) {
        const QByteArray bytes = word.toLatin1();
        return Key(bytes.constData(), static_cast<int>(bytes.size()));
    }

    explicit PaneWords(const QDate& first) {
        for (int n = 0; n < kPaneCount; ++n) {
            const QDate day = first.addDays(n);
            oneTime[n] = Key(DateWordOf(day, DateForm::OneTime));
            yearly[n] = Key(DateWordOf(day, DateForm::Yearly));
            monthly[n] = Key(DateWordOf(day, DateForm::Monthly));
        }
    }

    // The form of the word picks the one table to search. Fourteen consecutive days never repeat a
    // day of the month, so even a monthly word fits at most one pane and the first hit is enough.
    int PaneOf(QByteArrayView word) const {
        char normalized[8];
        int length = 0;
        const std::array<quint64, kPaneCount>* keys = nullptr;
        switch (NormalizeDateWordInto(word, normalized, &length)) {
            case DateForm::OneTime:
                keys = &oneTime;
                break;
            case DateForm::Yearly:
                keys = &yearly;
                break;
            case DateForm::Monthly:
                keys = &monthly;
                break;
            case DateForm::None:
                return -1;
        }
        const quint64 key = Key(normalized, length);
        for (int n = 0; n < kPaneCount; ++n) {
            if ((*keys)[n] == key) return n;
        }
        return -1;
    }
};

}  // namespace

// A positive weekOffset reaches into the past: for a Wednesday and weekOffset 1 the result is 3 -
// 1 + 7 = 9, so the window starts nine days before the base date.
int BaseOffset(const QDate& baseDate, int weekOffset) {
    return baseDate.dayOfWeek() - 1 + 7 * weekOffset;
}

QDate PaneDate(const QDate& baseDate, int weekOffset, int pane) {
    return baseDate.addDays(pane - BaseOffset(baseDate, weekOffset));
}

QString ViewTitle(const QDate& firstShownDay) {
    return QStringLiteral("%1年 %2月").arg(firstShownDay.year()).arg(firstShownDay.month());
}

namespace {

// The one pass over the lines, whether they come from the file or from memory.
void FillFrom(LineReader& reader, const QDate& firstShownDay, TwoWeekEntries* result) {
    const PaneWords words(firstShownDay);
    while (reader.Next()) {
        const char* data = reader.LineData();
        const qsizetype length = reader.LineLength();
        // Looks at no more than 9 bytes: the longest word and the space after it. Long memo lines
        // are thus dismissed without being scanned to their end.
        const auto* space =
            static_cast<const char*>(std::memchr(data, ' ', std::min(length, kLongestWord + 1)));
        if (!space) continue;
        const int pane = words.PaneOf(QByteArrayView(data, space - data));
        if (pane < 0) continue;
        // Decoding waits until the pane is known. The text starts after the first space, so
        // further spaces belong to it.
        const QString text = cp932::Decode(QByteArrayView(space + 1, data + length - (space + 1)));
        if (text.contains(u'*')) result->starred[pane] = true;
        result->texts[pane] << text;
    }
}

}  // namespace

TwoWeekEntries FillTwoWeeks(const QString& scheduleFile, const QDate& firstShownDay) {
    TwoWeekEntries result;
    const QFileInfo info(scheduleFile);
    if (!info.exists()) return result;
    result.fileExists = true;
    LineReader reader(scheduleFile);
    // A directory is ruled out separately, since it exists and opening it may not fail on every
    // platform; errno would then say nothing useful.
    if (!reader.IsOpen() || info.isDir()) {
        result.error = FileError::Of(scheduleFile, FileStep::Read,
                                     SystemErrorText(info.isDir() ? EISDIR : errno));
        return result;
    }
    FillFrom(reader, firstShownDay, &result);
    // A read that breaks off discards the entries gathered so far, so a partial schedule is not
    // shown as complete. The reset also clears fileExists, which must be set again.
    if (reader.Failed()) {
        result = TwoWeekEntries{};
        result.fileExists = true;
        result.error = FileError::Of(scheduleFile, FileStep::Read, SystemErrorText(EIO));
    }
    return result;
}

TwoWeekEntries FillTwoWeeks(LineReader::InMemory tag, QByteArrayView content,
                            const QDate& firstShownDay) {
    TwoWeekEntries result;
    result.fileExists = true;
    LineReader reader(tag, content);
    FillFrom(reader, firstShownDay, &result);
    return result;
}

TwoWeekView BuildTwoWeekView(const QString& scheduleFile, const QDate& baseDate, int weekOffset,
                             CalendarRules rules) {
    TwoWeekView view;
    view.baseOffset = BaseOffset(baseDate, weekOffset);
    const QDate first = baseDate.addDays(-view.baseOffset);
    view.title = ViewTitle(first);
    // With no week shift the offset is the base date's weekday index, 0 to 6, which is also its
    // pane.
    view.highlightedPane = weekOffset == 0 ? view.baseOffset : -1;

    DayFortunes fortunes;
    fortunes.FillDayFortunes(first.year(), first.month());

    // Must come before the read, which would otherwise find no file on a first start. On failure
    // the entries stay empty, but the panes still get their dates and labels.
    view.error = EnsureScheduleFile(scheduleFile);
    TwoWeekEntries entries;
    if (view.error.Ok()) {
        entries = FillTwoWeeks(scheduleFile, first);
        view.error = entries.error;
    }

    for (int n = 0; n < kPaneCount; ++n) {
        PaneView& pane = view.panes[n];
        pane.date = first.addDays(n);
        pane.dateLabel = DateWordOf(pane.date, DateForm::Yearly);
        pane.entries = entries.texts[n];
        if (rules == CalendarRules::Current) {
            pane.fortune = LunarFortuneLabel(pane.date);
            pane.holidayName = HolidayNameOf(pane.date);
            pane.almanac = AlmanacLinesOf(pane.date);
            // No look at the day before is needed here, as the current rules already name
            // substitute holidays.
            pane.red = entries.starred[n] || !pane.holidayName.isEmpty();
            continue;
        }
        pane.fortune = fortunes.LabelOf(pane.date);
        // Panes 0 and 7 are the Mondays, so the substitute rule covers the
        // day before pane 0 as well as pane 6.
        pane.red = entries.starred[n] || IsShownAsHoliday(pane.date);
    }
    return view;
}

}  // namespace schedule
