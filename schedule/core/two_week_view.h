#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>

#include "common/atomic_file.h"
#include "common/line_reader.h"
#include "schedule/core/calendar_mode.h"

// Everything the two-week window shows, as data: fourteen panes from the
// Monday of the base week, shifted back by whole weeks, with their dates,
// labels, red days and entries read from HOZU.DAT in one pass.
namespace schedule {

inline constexpr int kPaneCount = 14;
inline constexpr int kWeeksShown = 2;

// Days from the first shown day to the base date: the base date's weekday
// counted from Monday (Monday 0 ... Sunday 6) plus 7 x weekOffset.
int BaseOffset(const QDate& baseDate, int weekOffset);
// The date of pane n (0-13): baseDate + n - BaseOffset. Pane 0 is a Monday.
QDate PaneDate(const QDate& baseDate, int weekOffset, int pane);
// "1997年 5月": year and month (no leading zero) of pane 0.
QString ViewTitle(const QDate& firstShownDay);

// The entries of fourteen days from firstShownDay, in file order, and
// whether any of a day's entry texts holds "*". Lines that match no shown day
// are never decoded.
struct TwoWeekEntries {
    std::array<QStringList, kPaneCount> texts;
    std::array<bool, kPaneCount> starred{};
    bool fileExists = false;
    FileError error;
};
TwoWeekEntries FillTwoWeeks(const QString& scheduleFile, const QDate& firstShownDay);
// The same pass over the file's content already in memory.
TwoWeekEntries FillTwoWeeks(LineReader::InMemory, QByteArrayView content,
                            const QDate& firstShownDay);

struct PaneView {
    QDate date;
    QString dateLabel;    // "MM/DD"
    QString fortune;      // one of the six labels, or empty
    bool red = false;     // weekday and date label in red
    QString holidayName;  // the holiday's name under the current rules, else empty
    QStringList almanac;  // under the current rules: lunar date, solar term, seasonal days
    QStringList entries;  // entry texts for the list box
};

struct TwoWeekView {
    int baseOffset = 0;
    QString title;
    int highlightedPane = -1;  // the base date's pane while weekOffset is 0, else -1
    std::array<PaneView, kPaneCount> panes;
    FileError error;  // HOZU.DAT could not be created or read (panes then have no entries)
};

// What ShowWeeks draws. Creates an empty HOZU.DAT when it is missing. A pane
// is red when its day is a holiday, when one of its entries holds "*", or
// when it is a Monday (pane 0 or 7) whose Sunday before is a holiday.
// Under the current rules the holidays (substitute and citizens' holidays
// included, with their names) follow today's law for 1948-2099 and the
// labels come from the lunisolar calendar for 1900-2100, and each day carries
// its almanac lines (AlmanacLinesOf).
TwoWeekView BuildTwoWeekView(const QString& scheduleFile, const QDate& baseDate, int weekOffset,
                             CalendarRules rules = CalendarRules::Described);

}  // namespace schedule
