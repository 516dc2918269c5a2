/*
 * Builds the lines of a new schedule entry, appends them to the file and reads them back through
 * the two-week view. NewEntryLines shapes date, text and note into lines, and AddScheduleEntry
 * writes these only if date and text are present and every character can be encoded. The dates
 * typed by the user are covered as well: ParseCommandLineDate reads one, and StepDateText moves
 * one by a number of days.
 */
#include "schedule/core/entry_add.h"

#include <QDir>

#include "schedule/core/date_input.h"
#include "schedule/core/two_week_view.h"
#include "tests/common/schedule/schedule_fixture.h"

using namespace Qt::StringLiterals;

namespace schedule {
namespace {

using EntryAddTest = ScheduleFixture;

TEST(NewEntryLines, WithAndWithoutNote) {
    // A note adds the mark ▼ to the first line and follows it line by line. CR LF counts as one
    // break and a lone CR as one too, so 一, 二, 三 with a final break give three note lines and an
    // empty one. A break inside the schedule text becomes a space, as otherwise the rest would
    // stand in the file as a line of its own.
    struct Case {
        QString date, text, note;
        QStringList lines;
    } cases[] = {
        {u"97/05/10"_s, u"会議"_s, QString(), {u"97/05/10 会議"_s}},
        {u"97/05/10"_s, u"会議"_s, u"資料\n持参"_s, {u"97/05/10 会議 ▼"_s, u"資料"_s, u"持参"_s}},
        {u"97/05/10"_s,
         u"会議"_s,
         u"一\r\n二\r三\n"_s,
         {u"97/05/10 会議 ▼"_s, u"一"_s, u"二"_s, u"三"_s, QString()}},
        {u"12/24"_s, u"クリスマス"_s, QString(), {u"12/24 クリスマス"_s}},
        {u"05"_s, u"家賃"_s, QString(), {u"05 家賃"_s}},
        {u"97/05/10"_s, u"貼り付け\n二行目"_s, QString(), {u"97/05/10 貼り付け 二行目"_s}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NewEntryLines(c.date, c.text, c.note), c.lines) << c.text.toStdString();
    }
}

TEST(NewEntryLines, ScheduleTextKeptToOneLine) {
    // FirstLineOf drops what follows the first break, where NewEntryLines joins it on. The Unicode
    // paragraph separator U+2029 counts as a break too.
    EXPECT_EQ(FirstLineOf(u"会議\r\n続き"_s), u"会議"_s);
    EXPECT_EQ(FirstLineOf(u"会議\n"_s), u"会議"_s);
    EXPECT_EQ(FirstLineOf(u"会議\u2029続き"_s), u"会議"_s);
    EXPECT_EQ(FirstLineOf(u"会議"_s), u"会議"_s);
    EXPECT_TRUE(NewEntryIsComplete(u"97/05/10"_s, u"x"_s));
    EXPECT_FALSE(NewEntryIsComplete(QString(), u"x"_s));
    EXPECT_FALSE(NewEntryIsComplete(u"97/05/10"_s, QString()));
}

TEST_F(EntryAddTest, AddedEntryIsAppendedAndShows) {
    WriteLines({u"97/05/01 前からある行"_s});
    ASSERT_TRUE(AddScheduleEntry(path_, u"97/05/12"_s, u"歯医者"_s, u"保険証\n診察券"_s).Ok());
    ASSERT_TRUE(AddScheduleEntry(path_, u"5/13"_s, u"誕生日"_s, QString()).Ok());
    // Dates go into the file as they were typed: 5/13 gets neither a year nor a leading zero.
    EXPECT_EQ(Bytes(), Encoded({u"97/05/01 前からある行"_s, u"97/05/12 歯医者 ▼"_s, u"保険証"_s,
                                u"診察券"_s, u"5/13 誕生日"_s}));
    const TwoWeekView view = BuildTwoWeekView(path_, clock_source::Today(), 0);
    // Pane 7 is 12 May and pane 8 is 13 May, so the view starts on Monday 5 May. A pane shows the
    // entry without its date and keeps the mark, but not the note lines.
    EXPECT_EQ(view.panes[7].entries, QStringList{u"歯医者 ▼"_s});
    EXPECT_EQ(view.panes[8].entries, QStringList{u"誕生日"_s});
}

TEST_F(EntryAddTest, RefusedEntriesWriteNothing) {
    WriteLines({u"97/05/01 前からある行"_s});
    const QByteArray before = Bytes();
    EXPECT_EQ(AddScheduleEntry(path_, QString(), u"x"_s, QString()).step, FileStep::Empty);
    // A note does not make up for missing schedule text.
    EXPECT_EQ(AddScheduleEntry(path_, u"97/05/10"_s, QString(), u"note"_s).step, FileStep::Empty);
    EXPECT_EQ(AddScheduleEntry(path_, u"97/05/10"_s, u"\U0001F600"_s, QString()).step,
              FileStep::Encode);
    EXPECT_EQ(Bytes(), before);

    QFile::remove(path_);
    ASSERT_TRUE(QDir().mkdir(path_));
    const FileError blocked = AddScheduleEntry(path_, u"97/05/10"_s, u"x"_s, QString());
    EXPECT_EQ(blocked.step, FileStep::Open);
    // An entry is appended to the schedule file directly, so the error carries that file's own
    // path.
    EXPECT_EQ(blocked.path, path_);
}

TEST(DateInput, CommandLineAndDateSteps) {
    struct Parse {
        const char* text;
        QDate day;
    } parses[] = {
        {"97/05/10", QDate(1997, 5, 10)},
        {" 97/05/10 ", QDate(1997, 5, 10)},
        {"96/4/15", QDate(1996, 4, 15)},
        {"1996-04-15", QDate(1996, 4, 15)},
        {"5/10", QDate(1997, 5, 10)},
        {"", QDate()},
        {"hello", QDate()},
        {"10:00", QDate()},
        {"97/02/30", QDate()},
        {"97/05/10 12:00", QDate()},
    };
    // An invalid QDate stands for a refused text, since value_or turns an empty result into one. A
    // date without a year takes the 1997 passed in, and anything after the date, such as a time,
    // makes the whole text invalid.
    for (const auto& p : parses) {
        EXPECT_EQ(ParseCommandLineDate(QString::fromLatin1(p.text), 1997).value_or(QDate()), p.day)
            << p.text;
    }
    // Whatever form goes in, the result is a two-digit year, month and day with slashes: 12/24
    // plus one day gives 97/12/25. A day number alone, such as 05, cannot be stepped.
    struct Step {
        const char* text;
        int days;
        const char* result;
    } steps[] = {
        {"96/12/31", 1, "97/01/01"}, {"97/03/01", -1, "97/02/28"}, {"96/03/01", -1, "96/02/29"},
        {"12/24", 1, "97/12/25"},    {"96-4-1", 1, "96/04/02"},    {"abc", 1, nullptr},
        {"", -1, nullptr},           {"05", 1, nullptr},
    };
    for (const auto& s : steps) {
        const auto got = StepDateText(QString::fromLatin1(s.text), s.days, 1997);
        ASSERT_EQ(got.has_value(), s.result != nullptr) << s.text;
        // fromLatin1 makes a null string of nullptr, which equals the empty fallback, so refused
        // cases pass here as well.
        EXPECT_EQ(got.value_or(QString()), QString::fromLatin1(s.result)) << s.text;
    }
}

}  // namespace
}  // namespace schedule
