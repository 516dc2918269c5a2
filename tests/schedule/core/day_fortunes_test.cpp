#include "schedule/core/day_fortunes.h"

#include <gtest/gtest.h>

#include <QSet>

namespace schedule {
namespace {

// The label of a day looked up with its own month in column 1.
QString Label(const QDate& day) {
    DayFortunes fortunes;
    fortunes.FillDayFortunes(day.year(), day.month());
    return fortunes.LabelOf(day);
}

TEST(DayFortunes, LabelsOfKnownDays) {
    struct Case {
        QDate day;
        const char16_t* label;
    } cases[] = {
        {QDate(1994, 1, 1), u"赤口"},
        {QDate(1994, 1, 12), u"赤口"},
        {QDate(1994, 1, 13), u"先勝"},
        {QDate(1994, 2, 10), u"先勝"},
        {QDate(1997, 10, 1), u"先勝"},
        {QDate(1997, 10, 2), u"先負"},
        {QDate(1997, 10, 31), u"仏滅"},
        {QDate(2004, 3, 1), u"赤口"},
        {QDate(2003, 2, 1), u"先勝"},
        {QDate(1993, 12, 31), u""},
        {QDate(2021, 1, 1), u""},
        {QDate(1995, 2, 1), u"友引"},
        // The three mended months.
        {QDate(1994, 6, 1), u"先勝"},
        {QDate(2004, 6, 18), u"大安"},
        {QDate(2004, 7, 17), u"赤口"},
        {QDate(2004, 7, 1), u"赤口"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Label(c.day), QString::fromUtf16(c.label))
            << c.day.toString(Qt::ISODate).toStdString();
    }
    EXPECT_FALSE(Label(QDate(2020, 12, 31)).isEmpty());
}

TEST(DayFortunes, ViewAcrossTheEndOfTheTable) {
    DayFortunes fortunes;
    fortunes.FillDayFortunes(2020, 12);
    for (QDate d(2020, 12, 28); d <= QDate(2021, 1, 10); d = d.addDays(1)) {
        EXPECT_EQ(fortunes.LabelOf(d).isEmpty(), d.year() == 2021)
            << d.toString(Qt::ISODate).toStdString();
    }
    // A view that begins before the table takes its second column from January 1994.
    fortunes.FillDayFortunes(1993, 12);
    EXPECT_EQ(fortunes.LabelOf(QDate(1993, 12, 27)), QString());
    EXPECT_EQ(fortunes.LabelOf(QDate(1994, 1, 1)), QStringLiteral("赤口"));
}

TEST(DayFortunes, SecondColumnGivesTheNextMonthsLabels) {
    // Every two-week view of the table: days in the following month must read
    // the same as when that month is filled on its own.
    for (QDate first(1993, 12, 27); first <= QDate(2020, 12, 28); first = first.addDays(7)) {
        DayFortunes view;
        view.FillDayFortunes(first.year(), first.month());
        for (int n = 0; n < 14; ++n) {
            const QDate day = first.addDays(n);
            ASSERT_EQ(view.LabelOf(day), Label(day)) << day.toString(Qt::ISODate).toStdString();
        }
    }
}

TEST(DecodeFortuneCode, BothShapesOfCode) {
    const auto jan1994 = DecodeFortuneCode(5125);
    EXPECT_EQ(jan1994[0], 5);
    EXPECT_EQ(jan1994[10], 3);
    EXPECT_EQ(jan1994[11], 5);  // lunar month begins on the 12th with 赤口
    EXPECT_EQ(jan1994[12], 0);
    const auto oct1997 = DecodeFortuneCode(6022313);
    EXPECT_EQ(oct1997[0], 0);   // 6 stands for 0
    EXPECT_EQ(oct1997[1], 2);   // 2nd: 先負
    EXPECT_EQ(oct1997[29], 0);  // 30th, counted on from the 2nd
    EXPECT_EQ(oct1997[30], 3);  // 31st: 仏滅
    const auto none = DecodeFortuneCode(0);
    for (int i = 0; i < 31; ++i) EXPECT_EQ(none[i], i % 6);
    EXPECT_EQ(FortuneTable(1993, 12), 0);
    EXPECT_EQ(FortuneTable(2021, 1), 0);
    EXPECT_EQ(FortuneTable(1997, 10), 6022313);
    EXPECT_EQ(FortuneTable(1997, 13), 0);
}

// Each lunar month begins on the label after the one before it (a leap month
// on the same label) 29 or 30 days later. A leap month after a month of 30
// days continues the count unbroken and so cannot be seen: then the next
// visible start is 59 or 60 days on and one label further.
QStringList LunarRuleBreaks(const std::function<int(int, int)>& table) {
    QStringList breaks;
    QDate lastStart;
    int lastStartLabel = -1;
    int previous = -1;
    for (QDate d(1994, 1, 1); d <= QDate(2020, 12, 31); d = d.addDays(1)) {
        const int code = table(d.year(), d.month());
        const int label = DecodeFortuneCode(code)[d.day() - 1];
        const int d1 = code > 7000 ? code % 1000000 / 10000 : code % 1000 / 10;
        const int d2 = code > 7000 ? code % 1000 / 10 : 0;
        const bool start =
            d.day() == d1 || d.day() == d2 || (previous >= 0 && label != (previous + 1) % 6);
        previous = label;
        if (!start) continue;
        if (lastStart.isValid()) {
            const qint64 gap = lastStart.daysTo(d);
            const int step = (label - lastStartLabel + 6) % 6;
            const bool ok =
                ((gap == 29 || gap == 30) && step <= 1) || ((gap == 59 || gap == 60) && step == 1);
            if (!ok) breaks << d.toString(Qt::ISODate);
        }
        lastStart = d;
        lastStartLabel = label;
    }
    return breaks;
}

TEST(FortuneTable, FollowsTheLunarMonthRuleThroughout) {
    EXPECT_EQ(LunarRuleBreaks(FortuneTable), QStringList());
}

TEST(FortuneTable, EachMendedCodeWasABreakOfTheRule) {
    struct Mend {
        int year, month, oldCode;
        QSet<int> changedDays;
    } mends[] = {
        {1994, 6, 2094, {1, 2, 3, 4, 5, 6, 7, 8}},
        {2004, 6, 4182, {18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30}},
        {2004, 7, 6000, {}},
    };
    for (int d = 1; d <= 31; ++d) mends[2].changedDays.insert(d);

    int changed = 0;
    for (const auto& m : mends) {
        const auto withOld = [&](int y, int mo) {
            return y == m.year && mo == m.month ? m.oldCode : FortuneTable(y, mo);
        };
        EXPECT_FALSE(LunarRuleBreaks(withOld).isEmpty()) << m.year << "/" << m.month;

        const auto before = DecodeFortuneCode(m.oldCode);
        QSet<int> days;
        for (QDate d(m.year, m.month, 1); d.month() == m.month; d = d.addDays(1)) {
            if (Label(d) != FortuneLabels[before[d.day() - 1]]) days.insert(d.day());
        }
        EXPECT_EQ(days, m.changedDays) << m.year << "/" << m.month;
        changed += days.size();
    }
    EXPECT_EQ(changed, 52);
}

}  // namespace
}  // namespace schedule
