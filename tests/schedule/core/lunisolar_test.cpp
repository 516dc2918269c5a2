#include "schedule/core/lunisolar.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "schedule/core/day_fortunes.h"
#include "schedule/core/sun_moon.h"

namespace schedule {
namespace {

std::string Text(const QDate& day) {
    return day.toString(Qt::ISODate).toStdString();
}

// The fixed code table (with its three mended codes) was compiled from the
// published calendars, so it checks the astronomy day by day.
TEST(LunarFortune, MatchesTheCodeTableEveryDay1994To2020) {
    QStringList differences;
    for (QDate day(FortuneFirstYear, 1, 1); day.year() <= FortuneLastYear; day = day.addDays(1)) {
        const int expected =
            DecodeFortuneCode(FortuneTable(day.year(), day.month()))[day.day() - 1];
        const std::optional<int> computed = LunarFortuneIndex(day);
        if (!computed || *computed != expected) {
            differences << day.toString(Qt::ISODate) + QStringLiteral(" table ") +
                               FortuneLabels[expected] + QStringLiteral(" computed ") +
                               (computed ? FortuneLabels[*computed] : QStringLiteral("none"));
        }
    }
    EXPECT_TRUE(differences.isEmpty()) << differences.join(u'\n').toStdString();
}

TEST(LunarFortune, KnownDaysAndRange) {
    struct Case {
        QDate day;
        const char16_t* label;
    } cases[] = {
        {QDate(2024, 2, 10), u"先勝"},  // lunar New Year
        {QDate(2026, 2, 17), u"先勝"},  // lunar New Year
        {QDate(2034, 2, 19), u"先勝"},  // lunar New Year
        {QDate(1899, 12, 31), u""},    {QDate(2101, 1, 1), u""}, {QDate(), u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LunarFortuneLabel(c.day), QString::fromUtf16(c.label)) << Text(c.day);
    }
    EXPECT_FALSE(LunarFortuneLabel(QDate(1900, 1, 1)).isEmpty());
    EXPECT_FALSE(LunarFortuneLabel(QDate(2100, 12, 31)).isEmpty());
}

TEST(NewMoon, AgreesWithThePublishedWorkedExample) {
    // Lunation -283 is the new moon of February 1977, JDE 2443192.65118.
    EXPECT_NEAR(astro::NewMoonJde(-283), 2443192.65118, 0.00002);
    EXPECT_EQ(astro::JapanDayOf(astro::NewMoonJde(-283)), QDate(1977, 2, 18));
}

TEST(LunarMonths, LeapMonths) {
    struct Case {
        int year;
        QDate leapStart;
        int repeats;
    } cases[] = {
        {2012, QDate(2012, 4, 21), 3},  // Japan time gives leap 3rd where UT+8 gives leap 4th
        {2014, QDate(2014, 10, 24), 9}, {2017, QDate(2017, 6, 24), 5},
        {2020, QDate(2020, 5, 23), 4},  {2023, QDate(2023, 3, 22), 2},
        {2025, QDate(2025, 7, 25), 6},  {2033, QDate(2033, 12, 22), 11},
    };
    for (const auto& c : cases) {
        QList<QDate> leaps;
        int repeated = 0;
        for (const LunarMonth& month : LunarMonthsBeginningIn(c.year)) {
            if (month.leap) {
                leaps << month.start;
                repeated = month.number;
            }
        }
        ASSERT_EQ(leaps.size(), 1) << c.year;
        EXPECT_EQ(leaps.front(), c.leapStart) << c.year;
        EXPECT_EQ(repeated, c.repeats) << c.year;
    }
    for (int year : {2018, 2019, 2021, 2022, 2024, 2026, 2034}) {
        for (const LunarMonth& month : LunarMonthsBeginningIn(year)) {
            EXPECT_FALSE(month.leap) << year << " " << Text(month.start);
        }
    }
}

// 2033-34: the solstice month stays the 11th, the leap month follows it and
// the New Year falls on 19 February 2034.
TEST(LunarMonths, YearsAround2033) {
    struct Expected {
        QDate start;
        int number;
        bool leap;
    } expected[] = {
        {QDate(2033, 7, 26), 7, false},   {QDate(2033, 8, 25), 8, false},
        {QDate(2033, 9, 23), 9, false},   {QDate(2033, 10, 23), 10, false},
        {QDate(2033, 11, 22), 11, false}, {QDate(2033, 12, 22), 11, true},
        {QDate(2034, 1, 20), 12, false},  {QDate(2034, 2, 19), 1, false},
        {QDate(2034, 3, 20), 2, false},
    };
    std::vector<LunarMonth> months = LunarMonthsBeginningIn(2033);
    for (const LunarMonth& m : LunarMonthsBeginningIn(2034)) months.push_back(m);
    for (const auto& e : expected) {
        const auto it = std::find_if(months.begin(), months.end(),
                                     [&](const LunarMonth& m) { return m.start == e.start; });
        ASSERT_NE(it, months.end()) << Text(e.start);
        EXPECT_EQ(it->number, e.number) << Text(e.start);
        EXPECT_EQ(it->leap, e.leap) << Text(e.start);
    }
    EXPECT_EQ(LunarDateOf(QDate(2034, 1, 19)), (LunarDate{11, true, 29}));
    EXPECT_EQ(LunarDateOf(QDate(2034, 2, 19)), (LunarDate{1, false, 1}));
    // A leap month begins on the label of the month it repeats: 大安.
    EXPECT_EQ(LunarFortuneLabel(QDate(2033, 12, 22)), QStringLiteral("大安"));
}

TEST(LunarMonths, EveryYearHasTwelveOrThirteenMonthsThatFollowOn) {
    for (int year = kLunisolarFirstYear; year <= kLunisolarLastYear; ++year) {
        const std::vector<LunarMonth> months = LunarMonthsBeginningIn(year);
        ASSERT_GE(months.size(), 12u) << year;
        ASSERT_LE(months.size(), 13u) << year;
        for (size_t i = 1; i < months.size(); ++i) {
            const qint64 length = months[i - 1].start.daysTo(months[i].start);
            EXPECT_TRUE(length == 29 || length == 30) << Text(months[i].start);
            const int expectedNumber =
                months[i].leap ? months[i - 1].number : months[i - 1].number % 12 + 1;
            EXPECT_EQ(months[i].number, expectedNumber) << Text(months[i].start);
        }
    }
}

// The months of a year are worked out once and kept; labels read from what
// is kept are those of the first reading. (How fast they are belongs to
// bench_schedule.)
TEST(LunarFortune, AMonthOfLabelsAskedAgainGivesTheSameLabels) {
    std::vector<std::optional<int>> first;
    for (int day = 1; day <= 30; ++day) first.push_back(LunarFortuneIndex(QDate(2026, 6, day)));
    for (int day = 1; day <= 30; ++day) {
        ASSERT_TRUE(first[size_t(day - 1)]) << day;
        EXPECT_EQ(LunarFortuneIndex(QDate(2026, 6, day)), first[size_t(day - 1)]) << day;
    }
    // Consecutive days step through the six labels, except where a lunar
    // month begins.
    int steps = 0;
    for (size_t i = 1; i < first.size(); ++i) steps += *first[i] == (*first[i - 1] + 1) % 6;
    EXPECT_GE(steps, 27);
}

}  // namespace
}  // namespace schedule
