/*
 * Feeds calendars to the import and checks its two stages. Planning reads the calendar and sorts
 * its content into entries to add and items skipped with a reason, without touching the schedule;
 * applying then writes the planned entries. The calendars are put together from short text pieces
 * by two helpers, and results are compared with the schedule's exact bytes. A round trip through
 * ExportIcs ties both directions together.
 */
#include "schedule/ical/ics_import.h"

#include "schedule/ical/ics_export.h"
#include "tests/common/schedule/schedule_fixture.h"

using namespace Qt::StringLiterals;

namespace schedule::ical {
namespace {

// Bodies are written with bare line feeds and converted here in one go, so they must not contain
// CR LF already. An escaped line break in a description is a backslash and an n, and stays as it
// is.
QByteArray Calendar(const QString& body) {
    QString text =
        u"BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//test//test//EN\n"_s + body + u"END:VCALENDAR\n"_s;
    text.replace(u"\n"_s, u"\r\n"_s);
    return text.toUtf8();
}

// Each property line passed in must end in a line feed, or END:VEVENT would join the last one.
QString Event(const QString& lines) {
    return u"BEGIN:VEVENT\n"_s + lines + u"END:VEVENT\n"_s;
}

using IcsImportTest = ScheduleFixture;

// Follows five events to their lines. The yearly one from 19721224 becomes 12/24 and the monthly
// one from 20000105 becomes 05, both losing the year. INTERVAL=1, BYMONTH=2 and BYMONTHDAY=5 are
// accepted because they only repeat what the start date says. A description turns into note lines
// and adds ▼ to the first line.
TEST_F(IcsImportTest, EventsBecomeEntriesByTheAddDialogsRules) {
    const QByteArray ics = Calendar(
        Event(u"UID:1\nDTSTART;VALUE=DATE:19970520\nSUMMARY:会議\n"_s) +
        Event(u"UID:2\nDTSTART:19970520T170000\nSUMMARY:報告書\nDESCRIPTION:一行目\\n二行目\n"_s) +
        Event(u"UID:3\nDTSTART;VALUE=DATE:19721224\nRRULE:FREQ=YEARLY\nSUMMARY:クリスマス\n"_s) +
        Event(u"UID:4\nDTSTART;VALUE=DATE:20000105\nRRULE:FREQ=MONTHLY;BYMONTHDAY=5\n"
              u"SUMMARY:家賃\n"_s) +
        Event(u"UID:5\nDTSTART;VALUE=DATE:20000229\nRRULE:FREQ=YEARLY;INTERVAL=1;BYMONTH=2\n"
              u"SUMMARY:閏日\\, 四年に一度\n"_s));
    const ImportPlan plan = PlanIcsImport(ics);
    ASSERT_TRUE(plan.error.Ok());
    EXPECT_TRUE(plan.skipped.isEmpty());
    EXPECT_TRUE(plan.unencodable.isEmpty());

    ASSERT_TRUE(ApplyIcsImport(path_, plan).Ok());
    EXPECT_EQ(Bytes(),
              Encoded({u"97/05/20 会議"_s, u"97/05/20 17:00 報告書 ▼"_s, u"一行目"_s, u"二行目"_s,
                       u"12/24 クリスマス"_s, u"05 家賃"_s, u"02/29 閏日, 四年に一度"_s}));
}

TEST_F(IcsImportTest, WhatCannotBeReadOrHeldIsSkippedAndNamed) {
    // Makes event 8 a duplicate. The schedule line holds no UID, so the match rests on date and
    // text.
    WriteLines({u"97/05/20 登録済み"_s});
    // A bad line outside the events is reported alone and the rest is still read; a bad line
    // inside event 3 costs that whole event. Weekly, counted and weekday rules have no form in the
    // schedule. Years are stored with two digits for 1969 to 2068, so 2070 would come back as
    // 1970.
    const QByteArray ics = Calendar(
        u"this line is garbage\n"_s +
        Event(u"UID:1\nDTSTART;VALUE=DATE:19970521\nSUMMARY:読める予定\n"_s) +
        Event(u"UID:2\nDTSTART:1997x0522\nSUMMARY:日付の壊れた予定\n"_s) +
        Event(u"UID:3\nDTSTART;VALUE=DATE:19970523\nSUMMARY:途中に壊れた行\nno colon here\n"_s) +
        Event(u"UID:4\nDTSTART;VALUE=DATE:19970524\nRRULE:FREQ=WEEKLY\nSUMMARY:毎週\n"_s) +
        Event(u"UID:5\nDTSTART;VALUE=DATE:19970525\nRRULE:FREQ=YEARLY;COUNT=3\nSUMMARY:三回\n"_s) +
        Event(u"UID:6\nDTSTART;VALUE=DATE:19970526\nRRULE:FREQ=MONTHLY;BYDAY=1MO\n"
              u"SUMMARY:第一月曜\n"_s) +
        Event(u"UID:7\nDTSTART;VALUE=DATE:19970527\nSUMMARY:絵文字😀と한글\n"_s) +
        Event(u"UID:8\nDTSTART;VALUE=DATE:19970520\nSUMMARY:登録済み\n"_s) +
        Event(u"UID:9\nDTSTART;VALUE=DATE:20700101\nSUMMARY:遠い未来\n"_s) +
        Event(u"UID:10\nSUMMARY:日付なし\n"_s) +
        u"BEGIN:VTODO\nUID:11\nSUMMARY:やること\nEND:VTODO\n"_s);
    const QByteArray before = Bytes();
    // The argument is evaluated first, so the file exists by the time the planning starts.
    const ImportPlan plan = PlanIcsImportFile(
        [&] {
            const QString ics_path = Folder() + u"壊れた 予定.ics"_s;
            WriteBytes(ics_path, ics);
            return ics_path;
        }(),
        path_);
    ASSERT_TRUE(plan.error.Ok()) << plan.error.ToString().toStdString();
    ASSERT_EQ(plan.entries.size(), 1);
    EXPECT_EQ(plan.entries[0].FirstLine(), u"97/05/21 読める予定"_s);

    struct Expected {
        QString what, reasonPart;
    } expected[] = {
        {u"this line is garbage"_s, u"読めない行"_s},
        {u"日付の壊れた予定"_s, u"1997x0522"_s},
        {u"1997/05/23 途中に壊れた行"_s, u"no colon here"_s},
        {u"1997/05/24 毎週"_s, u"繰り返し"_s},
        {u"1997/05/25 三回"_s, u"繰り返し"_s},
        {u"1997/05/26 第一月曜"_s, u"繰り返し"_s},
        {u"1997/05/27 絵文字😀と한글"_s, u"😀한글"_s},
        {u"1997/05/20 登録済み"_s, u"すでに登録"_s},
        {u"2070/01/01 遠い未来"_s, u"1969〜2068"_s},
        {u"日付なし"_s, u"DTSTART"_s},
        {u"やること"_s, u"VEVENT"_s},
    };
    // The table follows the order in the calendar and is indexed along with plan.skipped, so a
    // different count must end the test here.
    ASSERT_EQ(plan.skipped.size(), std::size(expected));
    for (qsizetype i = 0; i < plan.skipped.size(); ++i) {
        EXPECT_TRUE(plan.skipped[i].what.contains(expected[i].what))
            << i << ": " << plan.skipped[i].what.toStdString();
        EXPECT_TRUE(plan.skipped[i].reason.contains(expected[i].reasonPart))
            << i << ": " << plan.skipped[i].reason.toStdString();
    }
    // Each character is named once, in order of appearance; the kanji and kana around them can be
    // stored and are not listed.
    EXPECT_EQ(plan.unencodable, u"😀한글"_s);

    // The question names what goes in, what stays out, and the characters.
    const QString question = ImportConfirmationText(plan, u"MESSAGE "_s + plan.unencodable);
    EXPECT_TRUE(question.contains(u"97/05/21 読める予定"_s));
    EXPECT_TRUE(question.contains(u"毎週"_s));
    EXPECT_TRUE(question.contains(u"MESSAGE 😀한글"_s));

    // Nothing was written while planning; applying adds the one entry only.
    EXPECT_EQ(Bytes(), before);
    ASSERT_TRUE(ApplyIcsImport(path_, plan).Ok());
    EXPECT_EQ(Bytes(), Encoded({u"97/05/20 登録済み"_s, u"97/05/21 読める予定"_s}));
}

TEST_F(IcsImportTest, AnExportedScheduleComesBackAsTheSameLines) {
    // Dates are written with two digits, as the import writes them; 2/29 would come back as 02/29
    // and spoil the comparison.
    const QStringList lines = {u"97/05/20 会議"_s, u"97/05/20 17:00 報告書 ▼"_s,
                               u"本文"_s,          u"12/24 クリスマス"_s,
                               u"02/29 閏日"_s,    u"05 家賃"_s};
    WriteLines(lines);
    const QString ics = Folder() + u"out.ics"_s;
    ASSERT_TRUE(ExportIcs(path_, ics, QDateTime(QDate(1997, 5, 10), QTime(0, 0), Qt::UTC)).Ok());

    // Into the same file: everything is already there.
    const ImportPlan again = PlanIcsImportFile(ics, path_);
    EXPECT_TRUE(again.entries.isEmpty());
    // Six lines but five entries, since 本文 is the note of the one above it.
    EXPECT_EQ(again.skipped.size(), 5);

    // Into an empty one: the same lines.
    ASSERT_TRUE(QFile::remove(path_));
    const ImportPlan plan = PlanIcsImportFile(ics, path_);
    EXPECT_TRUE(plan.skipped.isEmpty());
    ASSERT_TRUE(ApplyIcsImport(path_, plan).Ok());
    // The start year 1972 the export gives to yearly and monthly entries must not show up in the
    // lines again.
    EXPECT_EQ(Bytes(), Encoded(lines));
}

TEST_F(IcsImportTest, ANonCalendarIsRefusedWhole) {
    // The third content has a zero byte after the 15 characters of BEGIN:VCALENDAR, then an x. The
    // length 17 is given because the constructor would otherwise stop at the zero.
    for (const QByteArray& content :
         {QByteArray("just some text\r\n"), QByteArray(), QByteArray("BEGIN:VCALENDAR\0x", 17)}) {
        const ImportPlan plan = PlanIcsImport(content);
        EXPECT_FALSE(plan.error.Ok()) << content.toStdString();
        EXPECT_TRUE(plan.entries.isEmpty());
    }
    const ImportPlan missing = PlanIcsImportFile(Folder() + u"none.ics"_s, path_);
    EXPECT_EQ(missing.error.step, FileStep::Open);
}

}  // namespace
}  // namespace schedule::ical
