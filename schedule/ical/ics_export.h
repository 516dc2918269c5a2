#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <optional>

#include "common/atomic_file.h"
#include "common/schedule/date_word.h"
#include "common/schedule/schedule_file.h"

// HOZU.DAT as an iCalendar (RFC 5545) file, so that a calendar program can
// show or subscribe to the schedule. Every line the two-week view would show
// on some day is an event; the lines after it that the view never shows (a
// note, a memo body) are its description.
namespace schedule::ical {

// Yearly and monthly entries have no year of their own; their events start
// in this year, a leap year (so 02/29 has a first day) whose January has
// every day a monthly entry can name.
inline constexpr int kRecurrenceStartYear = 1972;
// The category of deadline entries (the memo program's "〆" memos).
inline constexpr char16_t kDeadlineCategory[] = u"締め切り";

struct ScheduleEvent {
    DateForm form = DateForm::None;  // OneTime, Yearly (RRULE yearly) or Monthly
    QDate firstDay;                  // the day itself, or the first in kRecurrenceStartYear
    std::optional<QTime> time;       // when the entry text starts with "hh:mm"
    QString summary;                 // the entry text without its time and note mark
    QString description;             // the lines that follow the entry, "\n" between them
    // A one-time entry with the note mark: how the memo program writes a
    // deadline (an entry of the add dialog with a note looks the same).
    bool deadline = false;
    QString uid;
};

// The day a normalised date word names, when the view can show it on some
// day: "YY/MM/DD" a real date, "MM/DD" a day of some year, "DD" 01 to 31.
// Yearly and monthly words give their first day in kRecurrenceStartYear.
std::optional<QDate> FirstDayOf(const NormalizedDate& date);

// The events of the file's lines, in file order. The UID is a hash of the
// normalised date word, the entry text and the entry's ordinal among the
// entries with the same word and text, so exporting again after other
// entries were added, edited or removed gives each entry the UID it had.
QList<ScheduleEvent> ScheduleEvents(const ScheduleLines& lines);

// The calendar text (CR LF line ends, long lines folded, UTF-8). stamp is
// the DTSTAMP of every event.
QByteArray IcsText(const QList<ScheduleEvent>& events, const QDateTime& stamp);

// Reads HOZU.DAT and replaces icsPath with its calendar through an atomic
// replace; a missing HOZU.DAT gives an empty calendar. On failure the old
// file stays as it was and the error says which file and step.
// *eventCount, when given, receives the number of events written.
FileError ExportIcs(const QString& scheduleFile, const QString& icsPath, const QDateTime& stamp,
                    qsizetype* eventCount = nullptr);

}  // namespace schedule::ical
