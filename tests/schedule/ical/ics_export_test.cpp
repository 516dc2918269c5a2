/*
 * Runs ExportIcs over a schedule file and reads the calendar back with two independent readers,
 * libical in this process and a Python script in a child process. Both turn an event into a
 * ReadEvent, so one expected list serves for both. The tests also compare the UIDs of entries
 * before and after the schedule is edited, and look at what is on disk after an export that fails
 * or is refused. Tests that need entries must write them through the fixture before they export.
 */
#include "schedule/ical/ics_export.h"

#include <libical/ical.h>

#include <QProcess>
#include <QSet>
#include <cstdlib>

#include "tests/common/schedule/schedule_fixture.h"

using namespace Qt::StringLiterals;

namespace schedule::ical {
namespace {

// A fixed time stamp handed to each export here, so that the output does not depend on the clock.
const QDateTime kStamp(QDate(1997, 5, 10), QTime(9, 30), Qt::UTC);

// What a reader found in one event, in one text form for both readers:
// start as written in the file, the rule, summary, description, categories.
struct ReadEvent {
    // A property the event lacks comes back as a null string from libical and as an empty one from
    // Python; QString compares the two as equal.
    QString start, rule, summary, description, categories;
    QString uid = {};
    // Leaves out uid: kExpected has none to compare with, so the UIDs are checked reader against
    // reader instead.
    bool operator==(const ReadEvent& o) const {
        return start == o.start && rule == o.rule && summary == o.summary &&
               description == o.description && categories == o.categories;
    }
};

// Lets GoogleTest print the fields, not raw bytes, when two lists differ.
std::ostream& operator<<(std::ostream& os, const ReadEvent& e) {
    return os << "{" << e.start.toStdString() << " | " << e.rule.toStdString() << " | "
              << e.summary.toStdString() << " | " << e.description.toStdString() << " | "
              << e.categories.toStdString() << "}";
}

// Every kind of entry the file holds, with the lines the view never shows.
const QStringList kFile = {
    u"見出しの前の行"_s,
    u"97/05/20 会議"_s,
    u"97/05/20 17:00 報告書 ▼"_s,
    u"本文一行目, \"引用\"; セミコロン"_s,
    u""_s,
    u"本文三行目"_s,
    u"96/4/1 入社式 *"_s,
    u"12/24 クリスマス"_s,
    u"2/29 閏日の予定"_s,
    u"05 家賃"_s,
    u"31 月末"_s,
    u"13/45 日付でない行"_s,
    u"Meeting 英語の行"_s,
    u"97/05/20 会議"_s,
    u"97/05/21 9:05"_s,
};

// Entries without a year start in 1972, a leap year, so 2/29 exists as a start date. The mark ▼
// leaves the summary and becomes a category, while * stays in the text. The line before the first
// entry is dropped; the lines "13/45 …" and "Meeting …" are no entries and end up in the
// description of 月末 above them. The last entry has a time but no text, hence its empty summary.
const QList<ReadEvent> kExpected = {
    {u"19970520"_s, QString(), u"会議"_s, QString(), QString()},
    {u"19970520T170000"_s, QString(), u"報告書"_s,
     u"本文一行目, \"引用\"; セミコロン\n\n本文三行目"_s, u"締め切り"_s},
    {u"19960401"_s, QString(), u"入社式 *"_s, QString(), QString()},
    {u"19721224"_s, u"FREQ=YEARLY"_s, u"クリスマス"_s, QString(), QString()},
    {u"19720229"_s, u"FREQ=YEARLY"_s, u"閏日の予定"_s, QString(), QString()},
    {u"19720105"_s, u"FREQ=MONTHLY"_s, u"家賃"_s, QString(), QString()},
    {u"19720131"_s, u"FREQ=MONTHLY"_s, u"月末"_s, u"13/45 日付でない行\nMeeting 英語の行"_s,
     QString()},
    {u"19970520"_s, QString(), u"会議"_s, QString(), QString()},
    {u"19970521T090500"_s, QString(), QString(), QString(), QString()},
};

// Returns an empty list when nothing can be parsed, which the callers see as a mismatch or, for an
// empty calendar, accept. The strings belong to libical, so each is copied into a QString before
// the tree is freed.
QList<ReadEvent> ReadWithLibical(const QByteArray& ics) {
    QList<ReadEvent> events;
    icalcomponent* root = icalparser_parse_string(ics.constData());
    if (!root) return events;
    // libical goes on after a bad line and records an error in the tree, so a successful parse
    // alone proves little.
    EXPECT_EQ(icalcomponent_count_errors(root), 0) << ics.toStdString();
    for (icalcomponent* e = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
        ReadEvent r;
        r.start = QString::fromUtf8(icaltime_as_ical_string(icalcomponent_get_dtstart(e)));
        if (icalproperty* p = icalcomponent_get_first_property(e, ICAL_RRULE_PROPERTY)) {
            icalrecurrencetype rule = icalproperty_get_rrule(p);
            r.rule = QString::fromUtf8(icalrecurrencetype_as_string(&rule));
        }
        r.summary = QString::fromUtf8(icalcomponent_get_summary(e));
        r.description = QString::fromUtf8(icalcomponent_get_description(e));
        if (icalproperty* p = icalcomponent_get_first_property(e, ICAL_CATEGORIES_PROPERTY)) {
            r.categories = QString::fromUtf8(icalproperty_get_categories(p));
        }
        r.uid = QString::fromUtf8(icalcomponent_get_uid(e));
        events << r;
    }
    icalcomponent_free(root);
    return events;
}

// The second reader: python3-icalendar, which shares no code with libical.
constexpr char kPythonReader[] = R"(
import sys, icalendar
cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())
for e in cal.walk('VEVENT'):
    start = e.decoded('DTSTART')
    start = start.strftime('%Y%m%dT%H%M%S') if hasattr(start, 'hour') else start.strftime('%Y%m%d')
    rule = e.get('RRULE')
    rule = rule.to_ical().decode() if rule is not None else ''
    cats = e.get('CATEGORIES')
    cats = ','.join(str(c) for c in cats.cats) if cats is not None else ''
    fields = [start, rule, str(e.get('SUMMARY', '')), str(e.get('DESCRIPTION', '')), cats, str(e['UID'])]
    sys.stdout.write('\x1e'.join(fields) + '\x1d')
)";

// Debian's package is for the system's own interpreter.
QString Python() {
    return QFile::exists(u"/usr/bin/python3"_s) ? u"/usr/bin/python3"_s : u"python3"_s;
}

// QProcess::execute gives a negative number when the interpreter cannot start or crashes, so a
// system without Python counts as unavailable too.
bool PythonReaderAvailable() {
    return QProcess::execute(Python(), {u"-c"_s, u"import icalendar"_s}) == 0;
}

// Gets one record per event, ended by 0x1D, with fields parted by 0x1E. Line breaks cannot part
// them, because descriptions contain line breaks themselves.
QList<ReadEvent> ReadWithPython(const QString& path) {
    QProcess python;
    // Arguments go to the process as a list with no shell between, so a path with a space needs no
    // quoting.
    python.start(Python(), {u"-c"_s, QString::fromLatin1(kPythonReader), path});
    EXPECT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    QList<ReadEvent> events;
    // The last record ends in a separator as well, which would leave an empty piece after it. Only
    // the records skip empty parts; the fields below must keep theirs, since an event without a
    // rule still has six.
    for (const QString& record :
         QString::fromUtf8(python.readAllStandardOutput()).split(u'\x1d', Qt::SkipEmptyParts)) {
        const QStringList f = record.split(u'\x1e');
        // Checked before f[5] is read; a malformed record fails the test but does not stop the
        // reading of the others.
        if (f.size() != 6) {
            ADD_FAILURE() << record.toStdString();
            continue;
        }
        events << ReadEvent{f[0], f[1], f[2], f[3], f[4], f[5]};
    }
    return events;
}

using IcsExportTest = ScheduleFixture;

TEST_F(IcsExportTest, EveryKindOfEntryReadsBackInBothReaders) {
    WriteLines(kFile);
    const QString ics = Folder() + u"予定 表.ics"_s;
    ASSERT_TRUE(ExportIcs(path_, ics, kStamp).Ok());
    const QByteArray bytes = Bytes(ics);
    // Lines end in CR LF and none is longer than 75 octets.
    for (const QByteArray& line : bytes.split('\n')) {
        // The final CR LF leaves an empty piece after the split.
        if (line.isEmpty()) continue;
        EXPECT_TRUE(line.endsWith('\r')) << line.toStdString();
        // Counts UTF-8 bytes without the CR. A kanji takes three, so 25 of them already fill a
        // line.
        EXPECT_LE(line.size() - 1, 75) << line.toStdString();
    }

    const QList<ReadEvent> libical = ReadWithLibical(bytes);
    EXPECT_EQ(libical, kExpected);
    // Stands after the libical comparison, so that one is made even where Python is missing.
    if (!PythonReaderAvailable()) GTEST_SKIP() << "python3-icalendar is not installed";
    const QList<ReadEvent> python = ReadWithPython(ics);
    EXPECT_EQ(python, kExpected);
    // Must stop the test on a difference, as the loop below indexes both lists with one counter.
    ASSERT_EQ(python.size(), libical.size());
    for (qsizetype i = 0; i < python.size(); ++i) EXPECT_EQ(python[i].uid, libical[i].uid);
}

TEST_F(IcsExportTest, UidsStayWithTheirEntriesAndDiffer) {
    WriteLines(kFile);
    const QList<ScheduleEvent> before = ScheduleEvents(ReadScheduleLines(path_));
    QSet<QString> uids;
    for (const ScheduleEvent& e : before) uids.insert(e.uid);
    // A set drops duplicates, so equal sizes mean distinct UIDs, also for the two identical 会議
    // lines.
    EXPECT_EQ(uids.size(), before.size()) << "two entries share a UID";

    // Another entry comes first, the deadline's note changes, and the first
    // 会議 of the two identical ones is removed: each remaining entry keeps its
    // UID, and the surviving 会議 takes the first one's (its ordinal is now 0).
    QStringList changed = kFile;
    changed.insert(0, u"97/06/01 新しい予定"_s);
    changed.replace(changed.indexOf(u"本文三行目"_s), u"書き換えた本文"_s);
    // indexOf finds the earlier of the two lines. One entry added and one removed leave the count
    // at nine, with the surviving 会議 second from last.
    changed.removeAt(changed.indexOf(u"97/05/20 会議"_s));
    WriteLines(changed);
    const QList<ScheduleEvent> after = ScheduleEvents(ReadScheduleLines(path_));
    ASSERT_EQ(after.size(), before.size());
    // The added entry must not take over a UID that already stood for another one.
    EXPECT_FALSE(uids.contains(after[0].uid));
    for (qsizetype i = 1; i < after.size(); ++i) {
        EXPECT_TRUE(uids.contains(after[i].uid)) << after[i].summary.toStdString();
    }
    EXPECT_EQ(after.last().uid, before.last().uid);
    EXPECT_EQ(after[1].uid, before[1].uid);                 // 報告書, its description changed
    EXPECT_EQ(after[after.size() - 2].uid, before[0].uid);  // the 会議 left over

    // The same file exported twice gives the same UIDs.
    EXPECT_EQ(ScheduleEvents(ReadScheduleLines(path_))[3].uid, after[3].uid);
}

// Writes no schedule first; the result must still be a complete calendar that parses, only without
// events.
TEST_F(IcsExportTest, MissingScheduleGivesAnEmptyCalendar) {
    const QString ics = Folder() + u"empty.ics"_s;
    ASSERT_TRUE(ExportIcs(path_, ics, kStamp).Ok());
    const QByteArray bytes = Bytes(ics);
    EXPECT_TRUE(bytes.startsWith("BEGIN:VCALENDAR\r\n"));
    EXPECT_TRUE(bytes.endsWith("END:VCALENDAR\r\n"));
    EXPECT_TRUE(ReadWithLibical(bytes).isEmpty());
}

TEST_F(IcsExportTest, AFailedWriteLeavesTheOldCalendar) {
    WriteLines(kFile);
    const QString ics = Folder() + u"cal.ics"_s;
    WriteBytes(ics, "old calendar");
    SetFileFaultHook([](FileStep step, const QString&) { return step == FileStep::Write; });
    const FileError error = ExportIcs(path_, ics, kStamp);
    // The hook stays set until it is cleared, so it goes before the checks touch files again.
    SetFileFaultHook({});
    EXPECT_EQ(error.step, FileStep::Write);
    EXPECT_EQ(Bytes(ics), "old calendar");
    // A failed export must clear away its temporary file as well.
    EXPECT_FALSE(QFile::exists(TempPathFor(ics)));
}

// The schedule itself, under any case or through a link, is never written over.
TEST_F(IcsExportTest, NeverWritesOverTheSchedule) {
    WriteLines(kFile);
    const QByteArray before = Bytes();
    ASSERT_TRUE(QFile::link(path_, Folder() + u"link.ics"_s));
    // The last name is not the schedule but a neighbour the export refuses too, and must not
    // create.
    for (const QString& target :
         {path_, Folder() + u"hozu.dat"_s, Folder() + u"link.ics"_s, Folder() + u"Hozu.DON"_s}) {
        const FileError error = ExportIcs(path_, target, kStamp);
        // Refusal comes at the open step, before a byte is written.
        EXPECT_EQ(error.step, FileStep::Open) << target.toStdString();
    }
    EXPECT_EQ(Bytes(), before);
    EXPECT_FALSE(QFile::exists(Folder() + u"Hozu.DON"_s));
}

}  // namespace
}  // namespace schedule::ical
