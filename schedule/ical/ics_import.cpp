/*
 * Turns the events of a calendar text into dated schedule lines in two stages, planning and
 * writing. PlanIcsImport parses the text with libical and gives each VCALENDAR to PlanCalendar,
 * which sends its events to PlanEvent; there an event becomes an entry of the shared ImportPlan or
 * a skipped item with a reason. PlanIcsImportFile does the same for a file, after reading the
 * current schedule so that entries already present are recognised. The caller shows
 * ImportConfirmationText and, once the user agrees, hands the same plan to ApplyIcsImport, which
 * appends its entries.
 */
#include "schedule/ical/ics_import.h"

#include <libical/ical.h>

#include <QDateTime>
#include <QFile>
#include <QSet>
#include <memory>

#include "common/regular_file.h"
#include "common/schedule/date_word.h"
#include "common/schedule/schedule_file.h"
#include "common/two_digit_date.h"
#include "schedule/core/entry_add.h"

namespace schedule::ical {
namespace {

// Larger calendars than this are not read whole into memory.
constexpr qint64 kLargestFile = 256LL * 1024 * 1024;

// Freeing a component frees its children with it, so only the parsed root is held this way. The
// pointers met while walking the tree are borrowed and die with that root.
struct ComponentDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

// Pads on the left to two digits: 7 gives "07" and 12 stays "12".
QString Two(int n) {
    return QString::number(n).rightJustified(2, u'0');
}

// libical answers null for a property that is absent; it becomes an empty string here, so callers
// need to test only for emptiness.
QString Text(const char* utf8) {
    return utf8 ? QString::fromUtf8(utf8) : QString();
}

// The parser's complaints inside a component, each as it said it.
QStringList ParseErrors(icalcomponent* c) {
    QStringList errors;
    // libical does not fail the whole parse on a bad line but leaves an X-LIC-ERROR property on
    // the component that held it. The first/next position is stored in the component itself, so
    // the loop body must not start another property walk on it.
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_XLICERROR_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_XLICERROR_PROPERTY)) {
        errors << Text(icalproperty_get_xlicerror(p));
    }
    return errors;
}

int CountProperties(icalcomponent* c, icalproperty_kind kind) {
    return icalcomponent_count_properties(c, kind);
}

// libical fills the unused slots of a BYxxx array with ICAL_RECURRENCE_ARRAY_MAX, so that value in
// the first slot means the rule does not have the part.
bool HasRuleParts(const short* parts, int size) {
    return size > 0 && parts[0] != ICAL_RECURRENCE_ARRAY_MAX;
}

// Only a rule that repeats on the start day every year or every month is
// what an "MM/DD" or "DD" entry means; anything narrower or wider is not.
std::optional<DateForm> RecurrenceForm(icalcomponent* event, const QDate& start, QString* why) {
    const int rules = CountProperties(event, ICAL_RRULE_PROPERTY);
    if (rules == 0) {
        if (CountProperties(event, ICAL_RDATE_PROPERTY) > 0) {
            *why = QStringLiteral("日付を並べた繰り返し（RDATE）は登録できません");
            return std::nullopt;
        }
        return DateForm::OneTime;
    }
    // A single schedule line can hold neither a second rule, nor extra days, nor exceptions to the
    // repetition.
    if (rules > 1 || CountProperties(event, ICAL_RDATE_PROPERTY) > 0 ||
        CountProperties(event, ICAL_EXDATE_PROPERTY) > 0) {
        *why = QStringLiteral("繰り返しの規則が毎年・毎月の同じ日に当たりません");
        return std::nullopt;
    }
    const icalrecurrencetype rule =
        icalproperty_get_rrule(icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY));
    // INTERVAL, COUNT and UNTIL must be absent or without effect, because an entry comes back
    // every year or month without end. FREQ=YEARLY;INTERVAL=2 or FREQ=MONTHLY;COUNT=5 is therefore
    // not plain.
    bool plain = rule.interval <= 1 && rule.count == 0 && icaltime_is_null_time(rule.until) &&
                 !HasRuleParts(rule.by_second, ICAL_BY_SECOND_SIZE) &&
                 !HasRuleParts(rule.by_minute, ICAL_BY_MINUTE_SIZE) &&
                 !HasRuleParts(rule.by_hour, ICAL_BY_HOUR_SIZE) &&
                 !HasRuleParts(rule.by_day, ICAL_BY_DAY_SIZE) &&
                 !HasRuleParts(rule.by_year_day, ICAL_BY_YEARDAY_SIZE) &&
                 !HasRuleParts(rule.by_week_no, ICAL_BY_WEEKNO_SIZE) &&
                 !HasRuleParts(rule.by_set_pos, ICAL_BY_SETPOS_SIZE);
    // A BYMONTHDAY or BYMONTH that only repeats the start day says nothing more.
    if (HasRuleParts(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE) &&
        (rule.by_month_day[0] != start.day() ||
         rule.by_month_day[1] != ICAL_RECURRENCE_ARRAY_MAX)) {
        // For a start on the 15th, BYMONTHDAY=15 passes, while 15,20 (a second day) and -1 (the
        // last day) end up here.
        plain = false;
    }
    // BYMONTH is harmless only in a yearly rule. FREQ=MONTHLY;BYMONTH=3 happens in March alone, so
    // it is refused even when the event starts in March.
    if (HasRuleParts(rule.by_month, ICAL_BY_MONTH_SIZE) &&
        (rule.freq != ICAL_YEARLY_RECURRENCE || rule.by_month[0] != start.month() ||
         rule.by_month[1] != ICAL_RECURRENCE_ARRAY_MAX)) {
        plain = false;
    }
    if (plain && rule.freq == ICAL_YEARLY_RECURRENCE) return DateForm::Yearly;
    if (plain && rule.freq == ICAL_MONTHLY_RECURRENCE) return DateForm::Monthly;
    *why = QStringLiteral("繰り返しの規則が毎年・毎月の同じ日に当たりません");
    return std::nullopt;
}

// Names a skipped item for the user, for example "2024/03/05 会議". A null start leaves the date
// out, which PlanCalendar uses for items that are not events.
QString DescribeEvent(const QString& summary, const icaltimetype& start) {
    QString when;
    if (!icaltime_is_null_time(start)) {
        when = QStringLiteral("%1/%2/%3").arg(start.year).arg(Two(start.month), Two(start.day));
    }
    const QString name = summary.isEmpty() ? QStringLiteral("（件名なし）") : summary;
    return when.isEmpty() ? name : when + u' ' + name;
}

void PlanEvent(icalcomponent* event, ImportPlan* plan, const QSet<QString>& existing) {
    const QString summary = FirstLineOf(Text(icalcomponent_get_summary(event)));
    const icaltimetype start = icalcomponent_get_dtstart(event);
    const QString what = DescribeEvent(summary, start);
    // This only records the reason; each use has to be followed by a return, or the event would be
    // listed as skipped and planned as well.
    const auto skip = [&](const QString& reason) { plan->skipped.append({what, reason}); };

    // One unreadable line refuses the whole event, since the lost line may have been its date or
    // its rule.
    const QStringList errors = ParseErrors(event);
    if (!errors.isEmpty()) {
        skip(QStringLiteral("読めない行があります：") + errors.join(QStringLiteral("／")));
        return;
    }
    if (icaltime_is_null_time(start)) {
        skip(QStringLiteral("開始日（DTSTART）がありません"));
        return;
    }
    if (icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY)) {
        skip(QStringLiteral("繰り返しの一回分だけの変更は登録できません"));
        return;
    }
    QDate day(start.year, start.month, start.day);
    std::optional<QTime> time;
    if (!start.is_date) {
        time = QTime(start.hour, start.minute);
        // A time in a zone (or UTC) is shown at the same instant here;
        // a floating time is taken as written.
        if (start.zone) {
            // The day can move together with the time: 20:00 UTC on the 5th is 05:00 on the 6th
            // where local time is UTC+9.
            const QDateTime local =
                QDateTime::fromSecsSinceEpoch(icaltime_as_timet_with_zone(start, start.zone));
            day = local.date();
            time = QTime(local.time().hour(), local.time().minute());
        }
    }
    if (!day.isValid()) {
        skip(QStringLiteral("開始日が日付になっていません"));
        return;
    }
    QString why;
    // The rule is compared with the local day found above. If the start moved from the 5th to the
    // 6th, a rule with BYMONTHDAY=5 no longer matches and is refused.
    const auto form = RecurrenceForm(event, day, &why);
    if (!form) {
        skip(why);
        return;
    }
    ImportEntry entry;
    switch (*form) {
        case DateForm::OneTime:
            // Two digits can name only a hundred different years. Outside the range the century
            // would be lost: 2070 would be written as 70 and read back as 1970.
            if (day.year() < twodigit::FullYear(69) || day.year() > twodigit::FullYear(68)) {
                skip(QStringLiteral("年が 1969〜2068 年の外にあり、2 桁の年で書けません"));
                return;
            }
            entry.dateText = twodigit::DateText(day);
            break;
        // The start year is dropped for repeating entries: a start on 2024/03/05 gives "03/05"
        // when yearly and "05" when monthly.
        case DateForm::Yearly:
            entry.dateText = Two(day.month()) + u'/' + Two(day.day());
            break;
        case DateForm::Monthly:
            entry.dateText = Two(day.day());
            break;
        case DateForm::None:
            return;
    }
    if (summary.isEmpty()) {
        skip(QStringLiteral("件名（SUMMARY）がありません"));
        return;
    }
    entry.scheduleText = time ? time->toString(QStringLiteral("hh:mm")) + u' ' + summary : summary;
    entry.note = Text(icalcomponent_get_description(event));
    // Line ends are unified before the trailing ones are cut, so that a description ending in
    // breaks adds no blank lines and ImportConfirmationText counts the note correctly.
    entry.note.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    while (entry.note.endsWith(u'\n')) entry.note.chop(1);

    // The three texts are checked together, so one reason names all the characters that stand in
    // the way.
    const QString unwritable =
        UnwritableCharacters(entry.scheduleText + entry.note + entry.dateText);
    if (!unwritable.isEmpty()) {
        for (const QChar c : unwritable) {
            if (!plan->unencodable.contains(c)) plan->unencodable += c;
        }
        skip(QStringLiteral("保存できない文字があります：") + unwritable);
        return;
    }
    // Only the entry line is compared, so an event whose description alone has changed still
    // counts as registered.
    if (existing.contains(entry.FirstLine())) {
        skip(QStringLiteral("同じ予定がすでに登録されています"));
        return;
    }
    plan->entries.append(entry);
}

void PlanCalendar(icalcomponent* calendar, ImportPlan* plan, const QSet<QString>& existing) {
    for (const QString& error : ParseErrors(calendar)) {
        plan->skipped.append({error, QStringLiteral("読めない行です")});
    }
    // All component kinds are walked so that to-dos and journals can be named as left out; others,
    // such as time zones, are passed over silently.
    for (icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(c);
        if (kind == ICAL_VEVENT_COMPONENT) {
            PlanEvent(c, plan, existing);
        } else if (kind == ICAL_VTODO_COMPONENT || kind == ICAL_VJOURNAL_COMPONENT) {
            plan->skipped.append({DescribeEvent(FirstLineOf(Text(icalcomponent_get_summary(c))),
                                                icaltime_null_time()),
                                  QStringLiteral("予定（VEVENT）ではありません")});
        }
    }
}

}  // namespace

// Uses the same NewEntryLines call as ApplyIcsImport, so the duplicate check and the confirmation
// see exactly the line that would be written.
QString ImportEntry::FirstLine() const {
    return NewEntryLines(dateText, scheduleText, note).first();
}

ImportPlan PlanIcsImport(QByteArrayView content, const QStringList& existingLines) {
    ImportPlan plan;
    const QSet<QString> existing(existingLines.begin(), existingLines.end());
    // The parser reads up to a NUL; the text after one would be lost unseen.
    const QByteArray text = content.toByteArray();
    if (text.contains('\0')) {
        plan.error = FileError::Of(QString(), FileStep::Read,
                                   QStringLiteral("iCalendar のファイルではありません"));
        return plan;
    }
    const Component root(icalparser_parse_string(text.constData()));
    const icalcomponent_kind kind = root ? icalcomponent_isa(root.get()) : ICAL_NO_COMPONENT;
    // libical returns a lone VCALENDAR as the root itself but wraps several top-level components
    // in an XROOT. Any other root, or none at all, is reported as not being a calendar.
    if (kind == ICAL_VCALENDAR_COMPONENT) {
        PlanCalendar(root.get(), &plan, existing);
    } else if (kind == ICAL_XROOT_COMPONENT) {
        for (icalcomponent* c =
                 icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT);
             c; c = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT)) {
            PlanCalendar(c, &plan, existing);
        }
    } else {
        plan.error = FileError::Of(QString(), FileStep::Read,
                                   QStringLiteral("iCalendar のファイルではありません"));
    }
    return plan;
}

ImportPlan PlanIcsImportFile(const QString& icsPath, const QString& scheduleFile) {
    ImportPlan plan;
    QFile file;
    if (!regular_file::OpenForReading(&file, icsPath)) {
        plan.error = FileError::Of(icsPath, FileStep::Open,
                                   regular_file::ExistsButNotRegular(icsPath)
                                       ? regular_file::NotRegularText(icsPath)
                                       : file.errorString());
        return plan;
    }
    // Asking for one byte more than the limit reveals a file that is too large without reading the
    // rest of it.
    const QByteArray content = file.read(kLargestFile + 1);
    if (content.size() > kLargestFile) {
        plan.error =
            FileError::Of(icsPath, FileStep::Read, QStringLiteral("ファイルが大きすぎます"));
        return plan;
    }
    // Without the current lines duplicates could not be recognised, so a schedule that cannot be
    // read stops the import here.
    const ScheduleLines lines = ReadScheduleLines(scheduleFile);
    if (!lines.error.Ok()) {
        plan.error = lines.error;
        return plan;
    }
    QStringList existing;
    existing.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) existing << lines.Text(i);
    plan = PlanIcsImport(content, existing);
    // PlanIcsImport knows no file name and leaves the path of its error empty; it is filled in
    // here for the message.
    if (!plan.error.Ok()) plan.error.path = icsPath;
    return plan;
}

// All lines are gathered before anything is written, so an incomplete entry ends the import with
// the schedule untouched. A plan without entries succeeds without touching the file.
FileError ApplyIcsImport(const QString& scheduleFile, const ImportPlan& plan) {
    QStringList lines;
    for (const ImportEntry& entry : plan.entries) {
        if (!NewEntryIsComplete(entry.dateText, entry.scheduleText)) {
            return FileError::Of(scheduleFile, FileStep::Empty,
                                 QStringLiteral("date or schedule text is empty"));
        }
        lines << NewEntryLines(entry.dateText, entry.scheduleText, entry.note);
    }
    if (lines.isEmpty()) return {};
    return AppendScheduleLines(scheduleFile, lines);
}

QString ImportConfirmationText(const ImportPlan& plan, const QString& unencodableMessage) {
    QString text;
    if (plan.entries.isEmpty()) {
        text = QStringLiteral("登録できる予定がありません。");
    } else {
        text = QStringLiteral("次の %1 件の予定をスケジュールに登録します。よろしいですか？\n")
                   .arg(plan.entries.size());
        for (const ImportEntry& entry : plan.entries) {
            text += u'\n' + entry.FirstLine();
            // Breaks separate the lines, so there is one line more than breaks: "a\nb" counts 2,
            // and an empty note counts 0.
            const qsizetype noteLines = entry.note.isEmpty() ? 0 : entry.note.count(u'\n') + 1;
            if (noteLines > 0) text += QStringLiteral("（補足 %1 行）").arg(noteLines);
        }
    }
    if (!plan.skipped.isEmpty()) {
        text += QStringLiteral("\n\n読み込まなかったもの（%1 件）：").arg(plan.skipped.size());
        for (const SkippedEvent& s : plan.skipped)
            text += QStringLiteral("\n・%1 — %2").arg(s.what, s.reason);
    }
    if (!plan.unencodable.isEmpty()) text += QStringLiteral("\n\n") + unencodableMessage;
    return text;
}

}  // namespace schedule::ical
