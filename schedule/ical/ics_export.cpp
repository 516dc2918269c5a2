/*
 * Converts schedule lines into an iCalendar file, one event at a time. ForEachEvent groups lines
 * into events, EventComponent turns an event into a libical component, and WriteIcs sends the
 * serialized pieces to a sink between the two halves of the calendar frame. ExportIcs and IcsText
 * share that path and differ in their source and sink: one streams from the file's lines into an
 * AtomicFile, the other from a list into memory. A false result from the sink travels back through
 * the callbacks and stops the run.
 */
#include "schedule/ical/ics_export.h"

#include <libical/ical.h>

#include <QCryptographicHash>
#include <QFileInfo>
#include <QHash>
#include <cstdlib>
#include <functional>
#include <memory>

#include "common/schedule/entry_line.h"
#include "common/two_digit_date.h"

namespace schedule::ical {
namespace {

constexpr char kProductId[] = "-//Kanvo//Hozu//JA";
// Part of each uid: with another value, calendars that imported an earlier export would take the
// same entries for new events.
constexpr char kUidDomain[] = "@hozu.kanvo";

// Both positions must exist in text. Only ASCII digits count, and -1 marks anything else, so
// callers have to test for it before using the number.
int TwoDigits(QStringView text, qsizetype at) {
    const QChar a = text[at], b = text[at + 1];
    if (a < u'0' || a > u'9' || b < u'0' || b > u'9') return -1;
    return (a.unicode() - u'0') * 10 + (b.unicode() - u'0');
}

bool SlashAt(QStringView text, qsizetype at) {
    return text[at] == u'/';
}

// "hh:mm" (or "h:mm") at the start of an entry text, alone or before a space.
std::optional<QTime> LeadingTime(QStringView text, qsizetype* length) {
    const qsizetype colon = text.indexOf(u':');
    // The minutes need two digits after the colon. For "9:05 A" the colon is at 1 and end is 4,
    // where a space stands, so length becomes 5 and the summary left over is "A". "9:055" is
    // refused because a digit follows instead of a space.
    if (colon < 1 || colon > 2 || text.size() < colon + 3) return std::nullopt;
    const qsizetype end = colon + 3;
    if (end < text.size() && text[end] != u' ') return std::nullopt;
    for (qsizetype i = 0; i < end; ++i) {
        if (i != colon && (text[i] < u'0' || text[i] > u'9')) return std::nullopt;
    }
    const int hour = text.left(colon).toInt();
    const int minute = TwoDigits(text, colon + 1);
    // A text such as "24:00" is no time; it stays in the summary and the event lasts the whole
    // day.
    if (hour > 23 || minute > 59) return std::nullopt;
    *length = end < text.size() ? end + 1 : end;
    return QTime(hour, minute);
}

// Freeing a component also frees the properties added to it, so those need no owner of their own.
struct ComponentDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

// The null date carries libical's date-only flag, which makes the value be written as a DATE
// without a time.
icaltimetype DateValue(const QDate& day) {
    icaltimetype t = icaltime_null_date();
    t.year = day.year();
    t.month = day.month();
    t.day = day.day();
    return t;
}

// Floating local time: HOZU.DAT names no time zone, and the entry is meant
// at that time wherever the calendar is read.
icaltimetype DateTimeValue(const QDate& day, const QTime& time) {
    icaltimetype t = icaltime_null_time();
    t.year = day.year();
    t.month = day.month();
    t.day = day.day();
    t.hour = time.hour();
    t.minute = time.minute();
    t.second = 0;
    return t;
}

icaltimetype UtcValue(const QDateTime& when) {
    const QDateTime utc = when.toUTC();
    icaltimetype t = DateTimeValue(utc.date(), utc.time());
    // DateTimeValue sets the seconds to zero, so they are restored here; the UTC zone then gives
    // the value its "Z" suffix.
    t.second = utc.time().second();
    t.zone = icaltimezone_get_utc_timezone();
    return t;
}

Component EventComponent(const ScheduleEvent& event, const icaltimetype& stamp) {
    Component c(icalcomponent_new_vevent());
    icalcomponent* e = c.get();
    icalcomponent_add_property(e, icalproperty_new_uid(event.uid.toUtf8().constData()));
    icalcomponent_add_property(e, icalproperty_new_dtstamp(stamp));
    if (event.time) {
        icalcomponent_add_property(
            e, icalproperty_new_dtstart(DateTimeValue(event.firstDay, *event.time)));
    } else {
        icalcomponent_add_property(e, icalproperty_new_dtstart(DateValue(event.firstDay)));
        // DTEND is exclusive, so a one-day event ends on the following day. The timed branch
        // writes no end, which makes the event end at the moment it starts.
        icalcomponent_add_property(e, icalproperty_new_dtend(DateValue(event.firstDay.addDays(1))));
    }
    if (event.form == DateForm::Yearly || event.form == DateForm::Monthly) {
        icalrecurrencetype rule;
        // Sets the unused parts to libical's "not given" markers; the structure is uninitialised
        // before. With no count or end date the repetition has no limit, and a rule starting on
        // the 31st skips shorter months.
        icalrecurrencetype_clear(&rule);
        rule.freq =
            event.form == DateForm::Yearly ? ICAL_YEARLY_RECURRENCE : ICAL_MONTHLY_RECURRENCE;
        icalcomponent_add_property(e, icalproperty_new_rrule(rule));
    }
    // An empty SUMMARY is no value at all to the readers; an entry line with
    // nothing after its time or date has none.
    if (!event.summary.isEmpty()) {
        icalcomponent_add_property(e, icalproperty_new_summary(event.summary.toUtf8().constData()));
    }
    if (!event.description.isEmpty()) {
        icalcomponent_add_property(
            e, icalproperty_new_description(event.description.toUtf8().constData()));
    }
    if (event.deadline) {
        icalcomponent_add_property(e,
                                   icalproperty_new_categories(
                                       QString::fromUtf16(kDeadlineCategory).toUtf8().constData()));
    }
    return c;
}

QByteArray Serialized(icalcomponent* component) {
    // The _r variant returns a buffer that belongs to the caller, so it is copied and then
    // released with free.
    char* text = icalcomponent_as_ical_string_r(component);
    QByteArray out(text);
    std::free(text);
    return out;
}

// The calendar around the events: everything before its END line, and that line.
std::pair<QByteArray, QByteArray> CalendarFrame() {
    Component calendar(icalcomponent_new_vcalendar());
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid(kProductId));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    const QByteArray whole = Serialized(calendar.get());
    // Splitting an empty calendar at its END line lets the events be written in between without
    // holding them all in one component tree.
    const qsizetype end = whole.lastIndexOf("END:VCALENDAR");
    return {whole.left(end), whole.mid(end)};
}

using Sink = std::function<bool(QByteArrayView)>;

using EventSource = std::function<bool(const std::function<bool(const ScheduleEvent&)>&)>;

bool WriteIcs(const EventSource& events, const QDateTime& stamp, const Sink& sink) {
    const auto [head, tail] = CalendarFrame();
    if (!sink(head)) return false;
    const icaltimetype stampValue = UtcValue(stamp);
    const bool all = events([&](const ScheduleEvent& event) {
        const Component component = EventComponent(event, stampValue);
        return sink(Serialized(component.get()));
    });
    // The END line is sent only after the last event went through, so a failed run never yields a
    // complete-looking calendar.
    return all && sink(tail);
}

// HOZU.DAT and the files beside it that hold entries: a calendar written
// over one of them would lose the schedule.
bool IsScheduleFamily(const QString& scheduleFile, const QString& target) {
    const QFileInfo t(target);
    for (const QString& own :
         {scheduleFile, ScheduleArchivePath(scheduleFile), ScheduleTempPath(scheduleFile)}) {
        const QFileInfo o(own);
        // Comparing paths also covers files that don't exist yet, and ignoring case covers file
        // systems where two spellings name one file.
        if (t.absoluteFilePath().compare(o.absoluteFilePath(), Qt::CaseInsensitive) == 0) {
            return true;
        }
        // Catches links to the same file. Both must exist, as the canonical path of a missing file
        // is empty and two empty paths would compare equal.
        if (t.exists() && o.exists() && t.canonicalFilePath() == o.canonicalFilePath()) {
            return true;
        }
    }
    return false;
}

QString StripNoteMark(QString text, bool* had) {
    const QString mark = QString::fromUtf16(kNoteMark);
    *had = text.endsWith(mark);
    if (*had) text.chop(mark.size());
    return text;
}

// Each event in file order, handed over once its description is complete;
// stops when f returns false. Nothing holds more than one event, so a large
// file costs no more memory than its lines.
bool ForEachEvent(const ScheduleLines& lines, const std::function<bool(const ScheduleEvent&)>& f) {
    std::optional<ScheduleEvent> pending;
    QStringList description;  // the lines after the pending event
    const auto handOver = [&] {
        // Before the first event there is nothing to hand over, and true lets the loop go on.
        if (!pending) return true;
        while (!description.isEmpty() && description.last().isEmpty()) description.removeLast();
        pending->description = description.join(u'\n');
        description.clear();
        const bool more = f(*pending);
        pending.reset();
        return more;
    };
    QHash<QString, int> seen;  // word and text -> entries so far
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines.Text(i);
        const auto entry = SplitEntryLine(line);
        std::optional<QDate> first;
        NormalizedDate date;
        if (entry) {
            date = NormalizeDatePart(entry->dateWord);
            first = FirstDayOf(date);
        }
        // A line without a usable date is body text of the event before it, including one whose
        // word looks like a date but names no real day, such as 02/30.
        if (!first) {
            // Lines before the first event belong to none.
            if (pending) description << line;
            continue;
        }
        // The next dated line is what shows that the previous event's description is complete.
        if (!handOver()) return false;
        ScheduleEvent event;
        event.form = date.form;
        event.firstDay = *first;
        const QString text = entry->text.toString();
        const QString key = date.word + u'\x1f' + text;
        // Numbers identical entries 0, 1, 2 in file order so that their uids differ. As only equal
        // entries share a counter, adding or moving other lines leaves a uid unchanged, while
        // editing the entry's own text changes it.
        const int ordinal = seen[key]++;
        const QByteArray hash = QCryptographicHash::hash(
            (key + u'\x1f' + QString::number(ordinal)).toUtf8(), QCryptographicHash::Sha1);
        event.uid = QString::fromLatin1(hash.toHex().left(32)) + QLatin1String(kUidDomain);
        bool marked = false;
        // The mark is taken off before the time is looked for; the uid was built from the text
        // with the mark still on it.
        QString summary = StripNoteMark(text, &marked);
        qsizetype timeLength = 0;
        event.time = LeadingTime(summary, &timeLength);
        if (event.time) summary.remove(0, timeLength);
        event.summary = summary;
        event.deadline = marked && date.form == DateForm::OneTime;
        pending = std::move(event);
    }
    // No dated line follows the last event, so it is handed over here.
    return handOver();
}

}  // namespace

// Relies on the normalised word having the length of its form: 8 characters for one-time, 5 for
// yearly and 2 for monthly words. The separators and digits are still checked.
std::optional<QDate> FirstDayOf(const NormalizedDate& date) {
    const QString& w = date.word;
    switch (date.form) {
        case DateForm::OneTime: {
            if (!SlashAt(w, 2) || !SlashAt(w, 5)) return std::nullopt;
            const int y = TwoDigits(w, 0), m = TwoDigits(w, 3), d = TwoDigits(w, 6);
            if (y < 0 || m < 0 || d < 0) return std::nullopt;
            const QDate day(twodigit::FullYear(y), m, d);
            return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
        }
        case DateForm::Yearly: {
            if (!SlashAt(w, 2)) return std::nullopt;
            const int m = TwoDigits(w, 0), d = TwoDigits(w, 3);
            // A failed part is -1, which QDate treats as invalid, so building the date before the
            // test does no harm. The word 02/29 gives a day only if kRecurrenceStartYear is a leap
            // year.
            const QDate day(kRecurrenceStartYear, m, d);
            return m >= 0 && d >= 0 && day.isValid() ? std::optional<QDate>(day) : std::nullopt;
        }
        case DateForm::Monthly: {
            const int d = TwoDigits(w, 0);
            if (d < 1 || d > 31) return std::nullopt;
            // January has 31 days, so each day number that passed the test exists in it.
            return QDate(kRecurrenceStartYear, 1, d);
        }
        case DateForm::None:
            break;
    }
    return std::nullopt;
}

QList<ScheduleEvent> ScheduleEvents(const ScheduleLines& lines) {
    QList<ScheduleEvent> events;
    ForEachEvent(lines, [&events](const ScheduleEvent& event) {
        events.append(event);
        return true;
    });
    return events;
}

QByteArray IcsText(const QList<ScheduleEvent>& events, const QDateTime& stamp) {
    QByteArray out;
    const EventSource source = [&events](const std::function<bool(const ScheduleEvent&)>& f) {
        for (const ScheduleEvent& event : events) {
            if (!f(event)) return false;
        }
        return true;
    };
    WriteIcs(source, stamp, [&out](QByteArrayView bytes) {
        out += bytes;
        return true;
    });
    return out;
}

FileError ExportIcs(const QString& scheduleFile, const QString& icsPath, const QDateTime& stamp,
                    qsizetype* eventCount) {
    // Comes first, before anything is opened for writing.
    if (IsScheduleFamily(scheduleFile, icsPath)) {
        return FileError::Of(icsPath, FileStep::Open,
                             QStringLiteral("スケジュールのファイルには書き出せません"));
    }
    const ScheduleLines lines = ReadScheduleLines(scheduleFile);
    if (!lines.error.Ok()) return lines.error;
    AtomicFile file(icsPath, TempPathFor(icsPath));
    if (!file.Open()) return file.Error();
    qsizetype count = 0;
    const EventSource source = [&](const std::function<bool(const ScheduleEvent&)>& f) {
        return ForEachEvent(lines, [&](const ScheduleEvent& event) {
            ++count;
            return f(event);
        });
    };
    // Commit runs only when every write succeeded; a failure in either leaves through the same
    // error return.
    if (!WriteIcs(source, stamp, [&file](QByteArrayView bytes) { return file.Write(bytes); }) ||
        !file.Commit()) {
        return file.Error();
    }
    // Set only on success, so after an error the caller's variable keeps its old value; null means
    // the count isn't wanted.
    if (eventCount) *eventCount = count;
    return {};
}

}  // namespace schedule::ical
