/*
 * Checks which lines of a schedule file count as due today or tomorrow for a given date. Each case
 * puts a file, a folder or nothing at path_, calls DueScheduleEntries with that path and a date,
 * and compares the two lists, which keep the lines whole and in file order. The error cases look
 * at the fileExists and error fields as well.
 */
#include "common/schedule/today_schedule.h"

#include <QDir>

#include "tests/common/schedule/schedule_fixture.h"

using namespace Qt::StringLiterals;

namespace schedule {
namespace {

using DueScheduleTest = ScheduleFixture;

TEST_F(DueScheduleTest, TodayAndTomorrowInEveryForm) {
    // Today is 10 May 1997, and a full date, a month with day and a bare day can each match it.
    // Left out are the body line, the entry of 1996, the one two days ahead, the line that starts
    // with a blank, and the bare 10 with no text after it.
    WriteLines({
        u"97/05/10 歯医者"_s,
        u"10 家賃の振込"_s,
        u"05/11 母の誕生日"_s,
        u"97/05/11 14:30 打合せ ▼"_s,
        u"資料を持参"_s,
        u"96/05/10 去年の予定"_s,
        u"5/10 結婚記念日"_s,
        u"11 ゴミ出し"_s,
        u"97/5/12 あさって"_s,
        u" 10 先頭が空白"_s,
        u"10"_s,
    });
    const DueEntries due = DueScheduleEntries(path_, clock_source::Today());
    EXPECT_TRUE(due.fileExists);
    EXPECT_TRUE(due.error.Ok());
    EXPECT_EQ(due.today,
              (QStringList{u"97/05/10 歯医者"_s, u"10 家賃の振込"_s, u"5/10 結婚記念日"_s}));
    EXPECT_EQ(due.tomorrow,
              (QStringList{u"05/11 母の誕生日"_s, u"97/05/11 14:30 打合せ ▼"_s, u"11 ゴミ出し"_s}));
}

TEST_F(DueScheduleTest, AcrossTheEndOfAMonthAndOfAYear) {
    // The day after 31 December 1996 is 1 January 1997, so a bare 01 has to match in the next
    // month and 97/01/01 in the next year.
    WriteLines({"01 first", "31 last", "97/01/01 new year", "12/31 eve"});
    const DueEntries due = DueScheduleEntries(path_, QDate(1996, 12, 31));
    EXPECT_EQ(due.today, (QStringList{"31 last", "12/31 eve"}));
    EXPECT_EQ(due.tomorrow, (QStringList{"01 first", "97/01/01 new year"}));
}

TEST_F(DueScheduleTest, MissingFileIsSilentAndUnreadableFileIsAnError) {
    const DueEntries missing = DueScheduleEntries(path_, clock_source::Today());
    EXPECT_FALSE(missing.fileExists);
    EXPECT_TRUE(missing.Empty());
    EXPECT_TRUE(missing.error.Ok());

    // A folder in the file's place exists but cannot be read as a file, which gives a read error
    // instead of silence.
    ASSERT_TRUE(QDir().mkdir(path_));
    const DueEntries folder = DueScheduleEntries(path_, clock_source::Today());
    EXPECT_TRUE(folder.Empty());
    EXPECT_EQ(folder.error.step, FileStep::Read);
}

TEST_F(DueScheduleTest, GarbageAroundADueLineDoesNotHideIt) {
    // The last line has no line end and must still be found.
    WriteBytes(path_, QByteArray("\xFF\xFE garbage\r\n", 12) + QByteArray(200000, '\x81') + "\n" +
                          cp932::Encode(u"97/05/10 今日 ") + "\xFF\n97/05/11 no end");
    const DueEntries due = DueScheduleEntries(path_, clock_source::Today());
    ASSERT_EQ(due.today.size(), 1);
    // Only the start is compared, which leaves open how the stray 0xFF at the end is decoded.
    EXPECT_TRUE(due.today[0].startsWith(u"97/05/10 今日 "_s));
    EXPECT_EQ(due.tomorrow, QStringList{"97/05/11 no end"});
}

}  // namespace
}  // namespace schedule
