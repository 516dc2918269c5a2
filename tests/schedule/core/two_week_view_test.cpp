/*
 * Checks the fourteen-day view made from a base day, a week offset and a schedule file. The layout
 * functions turn the day and offset into a first Monday and a title; BuildTwoWeekView joins to
 * those dates the file's entries, the red days and the day labels. FillTwoWeeks, which sorts entry
 * texts into panes, is also tested alone against a slower reading of the same bytes. The last two
 * tests build the same days under both calendar rules and compare them. Where a test writes no
 * file, the view starts from a missing one, which it creates empty.
 */
#include "schedule/core/two_week_view.h"

#include <QDir>
#include <QFileInfo>

#include "common/schedule/date_word.h"
#include "common/schedule/entry_line.h"
#include "tests/common/schedule/schedule_fixture.h"

using namespace Qt::StringLiterals;

namespace schedule {
namespace {

using TwoWeekViewTest = ScheduleFixture;

TEST(TwoWeekLayout, PanesTitleAndHighlight) {
    // baseOffset is the pane the base day would have, counted from the first Monday: days since
    // Monday plus seven for each week of offset. Saturday 10 May with offset 2 gives 5 + 14 = 19,
    // and 19 days earlier is 21 April. A positive offset therefore moves the view back in time.
    struct Case {
        QDate base;
        int weekOffset;
        int baseOffset;
        QDate first;
        const char16_t* title;
    } cases[] = {
        {QDate(1997, 5, 10), 0, 5, QDate(1997, 5, 5), u"1997年 5月"},     // a Saturday
        {QDate(1997, 5, 11), 0, 6, QDate(1997, 5, 5), u"1997年 5月"},     // a Sunday
        {QDate(1997, 5, 5), 0, 0, QDate(1997, 5, 5), u"1997年 5月"},      // a Monday
        {QDate(1997, 5, 10), 2, 19, QDate(1997, 4, 21), u"1997年 4月"},   // "≪"
        {QDate(1997, 5, 10), -2, -9, QDate(1997, 5, 19), u"1997年 5月"},  // "≫"
        {QDate(1996, 12, 31), 0, 1, QDate(1996, 12, 30), u"1996年 12月"},
        {QDate(1997, 1, 2), 0, 3, QDate(1996, 12, 30), u"1996年 12月"},
    };
    for (const auto& c : cases) {
        const std::string name = c.base.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(BaseOffset(c.base, c.weekOffset), c.baseOffset) << name;
        EXPECT_EQ(PaneDate(c.base, c.weekOffset, 0), c.first) << name;
        EXPECT_EQ(PaneDate(c.base, c.weekOffset, 13), c.first.addDays(13)) << name;
        EXPECT_EQ(c.first.dayOfWeek(), Qt::Monday) << name;
        // The title follows the first pane and not the base day, so 2 January 1997 is still shown
        // under December 1996.
        EXPECT_EQ(ViewTitle(c.first), QString::fromUtf16(c.title)) << name;
    }
}

// The view runs from 5 to 18 May, and the two dates marked 範囲外 lie one day outside each end.
// Sundays are not red by themselves: panes 6 and 13 are expected to stay plain.
TEST_F(TwoWeekViewTest, StartDateViewWithEntriesAndLabels) {
    WriteLines({
        u"97/05/10 歯医者"_s,
        u"05/10 母の誕生日"_s,
        u"10 家賃の振込"_s,
        u"97/5/12 出張*"_s,
        u"97/05/20 締め切り ▼"_s,
        u"97/05/20 14:30 打合せ ▼"_s,
        u"本文の一行目"_s,
        u"97/05/10 "_s,
        u" 97/05/11 先頭が空白"_s,
        u"Meeting 05/11"_s,
        u"97/05/04 範囲外"_s,
        u"97/05/19 範囲外"_s,
    });
    const TwoWeekView view = BuildTwoWeekView(path_, QDate(1997, 5, 10), 0);
    ASSERT_TRUE(view.error.Ok());
    EXPECT_EQ(view.title, u"1997年 5月"_s);
    EXPECT_EQ(view.baseOffset, 5);
    EXPECT_EQ(view.highlightedPane, 5);
    EXPECT_EQ(view.panes[0].date, QDate(1997, 5, 5));
    EXPECT_EQ(view.panes[0].dateLabel, u"05/05"_s);
    EXPECT_EQ(view.panes[13].dateLabel, u"05/18"_s);
    // Entries keep the file's order whatever form their date has. A date followed by a space and
    // nothing else still counts, as an entry with an empty text.
    EXPECT_EQ(view.panes[5].entries,
              (QStringList{u"歯医者"_s, u"母の誕生日"_s, u"家賃の振込"_s, QString()}));
    EXPECT_EQ(view.panes[7].entries, QStringList{u"出張*"_s});
    // 11 May is pane 6, which must stay empty: a date after a leading space or further along the
    // line does not make an entry.
    for (int n : {1, 2, 3, 4, 6, 8, 9, 10, 11, 12, 13}) {
        EXPECT_TRUE(view.panes[n].entries.isEmpty()) << n;
    }
    // 5 May (holiday) and 12 May ("*") are red; 3 and 4 May are before the view.
    for (int n = 0; n < kPaneCount; ++n) EXPECT_EQ(view.panes[n].red, n == 0 || n == 7) << n;
    // The labels go from 友引 to 仏滅 at pane 2 and skip 先負, because a lunar month begins on 7 May and
    // starts on its own label.
    const QStringList fortunes =
        QString(u"先勝 友引 仏滅 大安 赤口 先勝 友引 先負 仏滅 大安 赤口 先勝 友引 先負"_s)
            .split(u' ');
    for (int n = 0; n < kPaneCount; ++n) EXPECT_EQ(view.panes[n].fortune, fortunes[n]) << n;
}

TEST_F(TwoWeekViewTest, OtherOffsetsAndTheLaterWeeks) {
    WriteLines({u"97/05/20 締め切り ▼"_s, u"97/05/20 14:30 打合せ ▼"_s});
    const TwoWeekView forward = BuildTwoWeekView(path_, QDate(1997, 5, 10), -2);
    // The base day would be pane -9 here and pane 19 in the view below, both outside 0 to 13, so
    // no pane is highlighted.
    EXPECT_EQ(forward.highlightedPane, -1);
    // Only the first word is taken as the date, so the time stays in the text.
    EXPECT_EQ(forward.panes[1].entries, (QStringList{u"締め切り ▼"_s, u"14:30 打合せ ▼"_s}));
    const TwoWeekView back = BuildTwoWeekView(path_, QDate(1997, 5, 10), 2);
    EXPECT_EQ(back.highlightedPane, -1);
    EXPECT_EQ(back.panes[0].date, QDate(1997, 4, 21));
    EXPECT_TRUE(back.panes[8].red);  // 29 April
}

TEST_F(TwoWeekViewTest, MondayAfterAHolidaySundayAtPaneSevenAndBeforePaneZero) {
    // With no entries in the file, no star can turn a pane red and the colours come from the
    // calendar alone.
    WriteLines({});
    // Sunday 3 November 1996 as pane 6: pane 7 (Monday 4 November) is red.
    const TwoWeekView atSix = BuildTwoWeekView(path_, QDate(1996, 10, 30), 0);
    ASSERT_EQ(atSix.panes[6].date, QDate(1996, 11, 3));
    EXPECT_TRUE(atSix.panes[6].red);
    EXPECT_TRUE(atSix.panes[7].red);
    EXPECT_FALSE(atSix.panes[8].red);
    // The same Sunday just before pane 0: pane 0 is red.
    const TwoWeekView before = BuildTwoWeekView(path_, QDate(1996, 11, 6), 0);
    // The holiday itself is not in this view, so pane 0 can be right only if the day before it is
    // looked at too.
    ASSERT_EQ(before.panes[0].date, QDate(1996, 11, 4));
    EXPECT_TRUE(before.panes[0].red);
    EXPECT_FALSE(before.panes[1].red);
}

// Monthly and yearly entries have to follow the date of each pane, not the month or year in the
// title: the view starts on 30 December, yet 1 and 5 January get theirs.
TEST_F(TwoWeekViewTest, YearEndAndMonthlyEntries) {
    WriteLines({"05 monthly", "31 thirty-first", "01/01 new year", "97/01/01 one-time"});
    const TwoWeekView yearEnd = BuildTwoWeekView(path_, QDate(1996, 12, 31), 0);
    EXPECT_EQ(yearEnd.title, u"1996年 12月"_s);
    EXPECT_EQ(yearEnd.panes[1].entries, QStringList{"thirty-first"});
    EXPECT_EQ(yearEnd.panes[2].date, QDate(1997, 1, 1));
    EXPECT_EQ(yearEnd.panes[2].entries, (QStringList{"new year", "one-time"}));
    EXPECT_TRUE(yearEnd.panes[2].red);
    EXPECT_EQ(yearEnd.panes[6].entries, QStringList{"monthly"});

    // 24 February to 9 March 1997: the 5th shows once, on 5 March.
    const TwoWeekView spring = BuildTwoWeekView(path_, QDate(1997, 2, 24), 0);
    // The entry for the 31st must not appear either: February ends on the 28th, in pane 4, and the
    // entry is not moved there.
    for (int n = 0; n < kPaneCount; ++n) {
        const bool fifth = spring.panes[n].date == QDate(1997, 3, 5);
        EXPECT_EQ(spring.panes[n].entries, fifth ? QStringList{"monthly"} : QStringList()) << n;
    }
}

TEST_F(TwoWeekViewTest, MissingFileIsCreatedEmptyAndAFolderIsAnError) {
    const TwoWeekView created = BuildTwoWeekView(path_, QDate(1997, 5, 10), 0);
    EXPECT_TRUE(created.error.Ok());
    EXPECT_TRUE(QFileInfo(path_).isFile());
    EXPECT_EQ(Bytes(), QByteArray());

    // The view above left a file at this path, and mkdir fails while it exists.
    QFile::remove(path_);
    ASSERT_TRUE(QDir().mkdir(path_));
    const TwoWeekView blocked = BuildTwoWeekView(path_, QDate(1997, 5, 10), 0);
    EXPECT_EQ(blocked.error.step, FileStep::Read);
    // A failed read still leaves the panes with their dates and date labels.
    EXPECT_EQ(blocked.panes[5].date, QDate(1997, 5, 10));
    EXPECT_EQ(blocked.panes[5].dateLabel, u"05/10"_s);
}

// The fill reads words as bytes; it must agree with reading every line as
// text through the grammar's own functions.
TEST_F(TwoWeekViewTest, OnePassFillAgreesWithTheLineGrammar) {
    QByteArray content = cp932::Encode(
        u"97/05/10 会議\r\n５ 全角\r\n10 月例\r\n96-05-10 hyphen\r\n97-05-10 h\r\n"
        u"97/5/1 a\r\n5/18 b\r\n2/29 c\r\n123456789 d\r\n14:30 e\r\n１２/２４ f\r\n"
        u"97/05/1８ g\r\n\r\n 97/05/11 x\r\n97/05/11\r\n97/05/11\t tab\r\n");
    // The length is given because these bytes are no proper text: they must pass through
    // unchanged. The lines after them end in a lone LF, a lone CR and nothing at all, and each
    // must still be read as a line of its own.
    content += QByteArray("97/05/12 \x81\xFF\x80*", 13) + "\n" + "97/05/13 " +
               QByteArray(100000, '\x82') + "\r" + "18 no end";
    WriteBytes(path_, content);

    const QDate first(1997, 5, 5);
    std::array<QStringList, kPaneCount> expected;
    // The expected texts come from the slower way: decode each line, split it, normalize its date
    // and try it against every pane.
    const ScheduleLines lines = ReadScheduleLines(path_);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString text = lines.Text(i);
        const auto entry = SplitEntryLine(text);
        // A line without a date word belongs to no day.
        if (!entry) continue;
        const NormalizedDate date = NormalizeDatePart(entry->dateWord);
        for (int n = 0; n < kPaneCount; ++n) {
            if (MatchesDay(date, first.addDays(n))) expected[n] << entry->text.toString();
        }
    }
    const TwoWeekEntries got = FillTwoWeeks(path_, first);
    ASSERT_TRUE(got.error.Ok());
    for (int n = 0; n < kPaneCount; ++n) {
        EXPECT_EQ(got.texts[n], expected[n]) << n;
        EXPECT_EQ(got.starred[n], n == 7) << n;
    }
    // Spelled out as well, since the comparison alone would pass if both readings made the same
    // mistake. The line for 96-05-10 is missing here because its year is another one.
    EXPECT_EQ(got.texts[5], (QStringList{u"会議"_s, u"月例"_s, u"h"_s}));
    EXPECT_EQ(got.texts[13], (QStringList{u"b"_s, u"no end"_s}));
    // value(0) gives an empty string when the list is empty, so a lost entry fails the check
    // instead of reading out of range.
    EXPECT_EQ(cp932::Encode(got.texts[7].value(0)), QByteArray("\x81\xFF\x80*", 4));
    // The 100000 bytes pair up into 50000 double-byte characters.
    EXPECT_EQ(got.texts[8].value(0).size(), 50000);
}

}  // namespace
}  // namespace schedule

namespace schedule {
namespace {

// The same fourteen days under both rules: Golden Week 2019, where today's
// law adds three days the fixed list lacks, and labels that agree while the
// code table lasts.
TEST_F(TwoWeekViewTest, CurrentRulesRedDaysNamesAndLabels) {
    WriteLines({u"19/04/24 会議*"_s});
    const TwoWeekView described = BuildTwoWeekView(path_, QDate(2019, 4, 24), 0);
    // The view above leaves the rules argument out and gets the fixed list; only this one asks for
    // the current law.
    const TwoWeekView current =
        BuildTwoWeekView(path_, QDate(2019, 4, 24), 0, CalendarRules::Current);
    ASSERT_EQ(current.panes[0].date, QDate(2019, 4, 22));
    // Pane 0 is Monday 22 April, so pane 7 is 29 April and pane 13 is 5 May. Pane 2 is red through
    // its star and has no holiday name, which shows that colour and name are set apart from each
    // other.
    const struct {
        int pane;
        bool describedRed;
        bool currentRed;
        const char16_t* name;
    } cases[] = {
        {2, true, true, u""},  // the starred entry
        {3, false, false, u""},
        {7, true, true, u"昭和の日"},
        {8, false, true, u"国民の休日"},
        {9, false, true, u"天皇の即位の日"},
        {10, false, true, u"国民の休日"},
        {11, true, true, u"憲法記念日"},
        {13, true, true, u"こどもの日"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(described.panes[c.pane].red, c.describedRed) << c.pane;
        EXPECT_EQ(current.panes[c.pane].red, c.currentRed) << c.pane;
        EXPECT_EQ(current.panes[c.pane].holidayName, QString::fromUtf16(c.name)) << c.pane;
        EXPECT_TRUE(described.panes[c.pane].holidayName.isEmpty()) << c.pane;
    }
    // The rules may change only colours, names and almanac lines; entries, title and highlight
    // must be the same under both.
    for (int n = 0; n < kPaneCount; ++n) {
        EXPECT_FALSE(current.panes[n].fortune.isEmpty()) << n;
        EXPECT_EQ(current.panes[n].fortune, described.panes[n].fortune) << n;
        EXPECT_EQ(current.panes[n].entries, described.panes[n].entries) << n;
    }
    EXPECT_EQ(current.title, described.title);
    EXPECT_EQ(current.highlightedPane, described.highlightedPane);
}

TEST_F(TwoWeekViewTest, CurrentRulesBeyondTheCodeTable) {
    // Monday 5 May 2025 is a holiday by its own right; Tuesday 6 May is the
    // substitute for Sunday 4 May, which the fixed rule cannot see.
    const TwoWeekView described = BuildTwoWeekView(path_, QDate(2025, 5, 5), 0);
    const TwoWeekView current =
        BuildTwoWeekView(path_, QDate(2025, 5, 5), 0, CalendarRules::Current);
    // The fixed rule looks only at a Monday after a holiday Sunday, and this substitute falls on a
    // Tuesday because the Monday is taken.
    EXPECT_FALSE(described.panes[1].red);
    EXPECT_TRUE(current.panes[1].red);
    EXPECT_EQ(current.panes[1].holidayName, u"振替休日"_s);
    for (int n = 0; n < kPaneCount; ++n) {
        EXPECT_TRUE(described.panes[n].fortune.isEmpty()) << n;
        EXPECT_FALSE(current.panes[n].fortune.isEmpty()) << n;
        EXPECT_TRUE(described.panes[n].almanac.isEmpty()) << n;
        EXPECT_FALSE(current.panes[n].almanac.isEmpty()) << n;
    }
    // 5 May 2025 is 立夏, the 8th day of the 4th lunar month.
    EXPECT_EQ(current.panes[0].almanac, (QStringList{u"旧4月8日"_s, u"立夏"_s}));
    // Outside the computed years nothing is invented.
    const TwoWeekView far = BuildTwoWeekView(path_, QDate(2101, 1, 3), 0, CalendarRules::Current);
    // 3 January 2101 is a Monday, so the view starts on it and no pane reaches back into 2100,
    // where labels are still computed.
    for (int n = 0; n < kPaneCount; ++n) {
        EXPECT_TRUE(far.panes[n].fortune.isEmpty()) << n;
        EXPECT_FALSE(far.panes[n].red) << n;
        EXPECT_TRUE(far.panes[n].almanac.isEmpty()) << n;
    }
}

}  // namespace
}  // namespace schedule
