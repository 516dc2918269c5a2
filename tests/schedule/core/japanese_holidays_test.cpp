/*
 * Holds the holiday calendar to data from outside it: full lists for chosen years, single days at
 * the borders of the rules, and a published formula for the two equinox days. Listed turns the
 * computed year, and Lines the expected literals, into the same kind of text list, so that a case
 * is just a year and its lines. The equinox functions are tied back to the calendar by asking for
 * the names of the days they give. A last test asks for one year twice, because a year's result is
 * kept between calls.
 */
#include "schedule/core/japanese_holidays.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace schedule {
namespace {

// "MM-DD name" for each holiday of a year, as the official lists give them
// (substitute holidays named 振替休日, days between two holidays 国民の休日).
QStringList Listed(int year) {
    // The order is that of HolidaysOfYear, with no sorting here, so days given out of date order
    // fail the comparison too.
    QStringList lines;
    for (const NamedHoliday& h : HolidaysOfYear(year)) {
        lines << h.day.toString(QStringLiteral("MM-dd ")) + h.name;
    }
    return lines;
}

// fromUtf16 gets no length and reads up to the terminating zero, so each pointer must lead to a
// terminated string, as a u"" literal does.
QStringList Lines(std::initializer_list<const char16_t*> lines) {
    QStringList result;
    for (const char16_t* line : lines) result << QString::fromUtf16(line);
    return result;
}

// The years stand on different sides of changes in the law. In 1973, for example, 11 February is a
// Sunday without a substitute on the 12th, while Sunday 29 April has one on the 30th. A holiday
// too many fails a year just as a missing one does.
TEST(JapaneseHolidays, OfficialListsDayForDay) {
    // 2019 shows the rules building on each other: 1 May is a holiday in itself, which puts 30
    // April and 2 May between two holidays and makes both 国民の休日, while Sunday 5 May has its
    // substitute on Monday 6 May.
    struct Case {
        int year;
        QStringList expected;
    } cases[] = {
        {1948, Lines({u"09-23 秋分の日", u"11-03 文化の日", u"11-23 勤労感謝の日"})},
        {1959,
         Lines({u"01-01 元日", u"01-15 成人の日", u"03-21 春分の日",
                u"04-10 皇太子明仁親王の結婚の儀", u"04-29 天皇誕生日", u"05-03 憲法記念日",
                u"05-05 こどもの日", u"09-24 秋分の日", u"11-03 文化の日", u"11-23 勤労感謝の日"})},
        {1973, Lines({u"01-01 元日", u"01-15 成人の日", u"02-11 建国記念の日", u"03-21 春分の日",
                      u"04-29 天皇誕生日", u"04-30 振替休日", u"05-03 憲法記念日",
                      u"05-05 こどもの日", u"09-15 敬老の日", u"09-23 秋分の日", u"09-24 振替休日",
                      u"10-10 体育の日", u"11-03 文化の日", u"11-23 勤労感謝の日"})},
        {1989, Lines({u"01-01 元日", u"01-02 振替休日", u"01-15 成人の日", u"01-16 振替休日",
                      u"02-11 建国記念の日", u"02-24 昭和天皇の大喪の礼", u"03-21 春分の日",
                      u"04-29 みどりの日", u"05-03 憲法記念日", u"05-04 国民の休日",
                      u"05-05 こどもの日", u"09-15 敬老の日", u"09-23 秋分の日", u"10-10 体育の日",
                      u"11-03 文化の日", u"11-23 勤労感謝の日", u"12-23 天皇誕生日"})},
        {1990,
         Lines({u"01-01 元日", u"01-15 成人の日", u"02-11 建国記念の日", u"02-12 振替休日",
                u"03-21 春分の日", u"04-29 みどりの日", u"04-30 振替休日", u"05-03 憲法記念日",
                u"05-04 国民の休日", u"05-05 こどもの日", u"09-15 敬老の日", u"09-23 秋分の日",
                u"09-24 振替休日", u"10-10 体育の日", u"11-03 文化の日", u"11-12 即位礼正殿の儀",
                u"11-23 勤労感謝の日", u"12-23 天皇誕生日", u"12-24 振替休日"})},
        {1993, Lines({u"01-01 元日", u"01-15 成人の日", u"02-11 建国記念の日", u"03-20 春分の日",
                      u"04-29 みどりの日", u"05-03 憲法記念日", u"05-04 国民の休日",
                      u"05-05 こどもの日", u"06-09 皇太子徳仁親王の結婚の儀", u"09-15 敬老の日",
                      u"09-23 秋分の日", u"10-10 体育の日", u"10-11 振替休日", u"11-03 文化の日",
                      u"11-23 勤労感謝の日", u"12-23 天皇誕生日"})},
        {2007, Lines({u"01-01 元日", u"01-08 成人の日", u"02-11 建国記念の日", u"02-12 振替休日",
                      u"03-21 春分の日", u"04-29 昭和の日", u"04-30 振替休日", u"05-03 憲法記念日",
                      u"05-04 みどりの日", u"05-05 こどもの日", u"07-16 海の日", u"09-17 敬老の日",
                      u"09-23 秋分の日", u"09-24 振替休日", u"10-08 体育の日", u"11-03 文化の日",
                      u"11-23 勤労感謝の日", u"12-23 天皇誕生日", u"12-24 振替休日"})},
        {2009, Lines({u"01-01 元日", u"01-12 成人の日", u"02-11 建国記念の日", u"03-20 春分の日",
                      u"04-29 昭和の日", u"05-03 憲法記念日", u"05-04 みどりの日",
                      u"05-05 こどもの日", u"05-06 振替休日", u"07-20 海の日", u"09-21 敬老の日",
                      u"09-22 国民の休日", u"09-23 秋分の日", u"10-12 体育の日", u"11-03 文化の日",
                      u"11-23 勤労感謝の日", u"12-23 天皇誕生日"})},
        {2015, Lines({u"01-01 元日", u"01-12 成人の日", u"02-11 建国記念の日", u"03-21 春分の日",
                      u"04-29 昭和の日", u"05-03 憲法記念日", u"05-04 みどりの日",
                      u"05-05 こどもの日", u"05-06 振替休日", u"07-20 海の日", u"09-21 敬老の日",
                      u"09-22 国民の休日", u"09-23 秋分の日", u"10-12 体育の日", u"11-03 文化の日",
                      u"11-23 勤労感謝の日", u"12-23 天皇誕生日"})},
        {2019, Lines({u"01-01 元日",           u"01-14 成人の日",   u"02-11 建国記念の日",
                      u"03-21 春分の日",       u"04-29 昭和の日",   u"04-30 国民の休日",
                      u"05-01 天皇の即位の日", u"05-02 国民の休日", u"05-03 憲法記念日",
                      u"05-04 みどりの日",     u"05-05 こどもの日", u"05-06 振替休日",
                      u"07-15 海の日",         u"08-11 山の日",     u"08-12 振替休日",
                      u"09-16 敬老の日",       u"09-23 秋分の日",   u"10-14 体育の日",
                      u"10-22 即位礼正殿の儀", u"11-03 文化の日",   u"11-04 振替休日",
                      u"11-23 勤労感謝の日"})},
        {2020, Lines({u"01-01 元日", u"01-13 成人の日", u"02-11 建国記念の日", u"02-23 天皇誕生日",
                      u"02-24 振替休日", u"03-20 春分の日", u"04-29 昭和の日", u"05-03 憲法記念日",
                      u"05-04 みどりの日", u"05-05 こどもの日", u"05-06 振替休日", u"07-23 海の日",
                      u"07-24 スポーツの日", u"08-10 山の日", u"09-21 敬老の日", u"09-22 秋分の日",
                      u"11-03 文化の日", u"11-23 勤労感謝の日"})},
        {2021, Lines({u"01-01 元日", u"01-11 成人の日", u"02-11 建国記念の日", u"02-23 天皇誕生日",
                      u"03-20 春分の日", u"04-29 昭和の日", u"05-03 憲法記念日",
                      u"05-04 みどりの日", u"05-05 こどもの日", u"07-22 海の日",
                      u"07-23 スポーツの日", u"08-08 山の日", u"08-09 振替休日", u"09-20 敬老の日",
                      u"09-23 秋分の日", u"11-03 文化の日", u"11-23 勤労感謝の日"})},
        {2024, Lines({u"01-01 元日",       u"01-08 成人の日",   u"02-11 建国記念の日",
                      u"02-12 振替休日",   u"02-23 天皇誕生日", u"03-20 春分の日",
                      u"04-29 昭和の日",   u"05-03 憲法記念日", u"05-04 みどりの日",
                      u"05-05 こどもの日", u"05-06 振替休日",   u"07-15 海の日",
                      u"08-11 山の日",     u"08-12 振替休日",   u"09-16 敬老の日",
                      u"09-22 秋分の日",   u"09-23 振替休日",   u"10-14 スポーツの日",
                      u"11-03 文化の日",   u"11-04 振替休日",   u"11-23 勤労感謝の日"})},
        {2025, Lines({u"01-01 元日", u"01-13 成人の日", u"02-11 建国記念の日", u"02-23 天皇誕生日",
                      u"02-24 振替休日", u"03-20 春分の日", u"04-29 昭和の日", u"05-03 憲法記念日",
                      u"05-04 みどりの日", u"05-05 こどもの日", u"05-06 振替休日", u"07-21 海の日",
                      u"08-11 山の日", u"09-15 敬老の日", u"09-23 秋分の日", u"10-13 スポーツの日",
                      u"11-03 文化の日", u"11-23 勤労感謝の日", u"11-24 振替休日"})},
    };
    for (const auto& c : cases) {
        // Each list is joined into one text, so that order, count and names are compared at once
        // and gtest can show which lines of a long year differ.
        EXPECT_EQ(Listed(c.year).join(u'\n').toStdString(), c.expected.join(u'\n').toStdString())
            << c.year;
    }
}

// Some days meet two rules. 4 May 1987 lies between two holidays but is also the Monday after one
// on a Sunday, and the substitute's name must win; in 1988 it is a Wednesday and only the other
// rule applies. In 2026 the third Monday of September is the 21st and the equinox the 23rd, which
// leaves the 22nd between them.
TEST(JapaneseHolidays, RulesAtTheirEdges) {
    struct Case {
        QDate day;
        const char16_t* name;
    } cases[] = {
        {QDate(1948, 5, 3), u""},           // before the law took effect
        {QDate(1966, 9, 15), u"敬老の日"},  // the first one
        {QDate(1965, 9, 15), u""},
        {QDate(1966, 2, 11), u""},           // 建国記念の日 from 1967
        {QDate(1967, 1, 16), u""},           // a Monday after a Sunday holiday, before substitutes
        {QDate(1986, 5, 4), u""},            // a Sunday between two holidays, before 2007
        {QDate(1987, 5, 4), u"振替休日"},    // a Monday after Sunday 3 May
        {QDate(1988, 5, 4), u"国民の休日"},  // the first weekday between two holidays
        {QDate(1995, 7, 20), u""},           // 海の日 from 1996
        {QDate(1996, 7, 20), u"海の日"},
        {QDate(2006, 5, 4), u"国民の休日"},
        {QDate(2008, 5, 6), u"振替休日"},  // Sunday 4 May moves to Tuesday 6 May
        {QDate(2015, 8, 11), u""},         // 山の日 from 2016
        {QDate(2016, 8, 11), u"山の日"},
        {QDate(2019, 12, 23), u""},  // no emperor's birthday in 2019
        {QDate(2019, 2, 23), u""},
        {QDate(2026, 9, 22), u"国民の休日"},
        {QDate(2099, 11, 23), u"勤労感謝の日"},
        {QDate(2100, 1, 1), u""},  // outside the years computed
        {QDate(1947, 1, 1), u""},
        {QDate(), u""},
    };
    for (const auto& c : cases) {
        // The date names the failing case; a message without one means the invalid QDate.
        EXPECT_EQ(HolidayNameOf(c.day), QString::fromUtf16(c.name))
            << c.day.toString(Qt::ISODate).toStdString();
    }
}

// The approximation published for the equinox days, with the integer part
// taken towards zero as it is written.
int FormulaDay(int year, double base1900, double base1980) {
    // Before 1983 the last quotient is negative or zero, and C++ cuts it towards zero as the
    // formula wants. For September 1948, -35 / 4 is -8, so 23.2588 - 7.7502 + 8 = 23.5086 gives
    // the 23rd; rounding down to -9 would give the 24th.
    if (year < 1980)
        return static_cast<int>(base1900 + 0.242194 * (year - 1980) - (year - 1983) / 4);
    // For March 2024 this is 20.8431 + 10.6565 - 11 = 20.4996, hence the 20th, and for September
    // 22.9053, hence the 22nd. The cast must cut the fraction off: rounding would turn the second
    // into the 23rd.
    return static_cast<int>(base1980 + 0.242194 * (year - 1980) - (year - 1980) / 4);
}

TEST(JapaneseHolidays, EquinoxDaysAgreeWithThePublishedFormula) {
    for (int year = kHolidayLawFirstYear; year <= kHolidayLawLastYear; ++year) {
        // The months are fixed, so the formula supplies only the day of the month.
        EXPECT_EQ(VernalEquinoxDay(year), QDate(year, 3, FormulaDay(year, 20.8357, 20.8431)))
            << year;
        EXPECT_EQ(AutumnalEquinoxDay(year), QDate(year, 9, FormulaDay(year, 23.2588, 23.2488)))
            << year;
        // The 1948 list above begins on 23 September, so in that year the March equinox has a date
        // but is no holiday. The autumn check below needs no such guard.
        if (year >= 1949) {
            EXPECT_EQ(HolidayNameOf(VernalEquinoxDay(year)), QStringLiteral("春分の日")) << year;
        }
        EXPECT_EQ(HolidayNameOf(AutumnalEquinoxDay(year)), QStringLiteral("秋分の日")) << year;
    }
}

// A year is worked out once and kept; what is kept is what was worked out.
// (How fast the second look is belongs to bench_schedule.)
TEST(JapaneseHolidays, AYearAskedAgainGivesTheSameDays) {
    // Held as a vector of its own, so the second answer is compared with a copy and not with
    // itself.
    const std::vector<NamedHoliday> first = HolidaysOfYear(2031);
    // Must stop the test here, since front() on an empty vector is undefined.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(HolidaysOfYear(2031), first);
    EXPECT_EQ(first.front().day, QDate(2031, 1, 1));
}

}  // namespace
}  // namespace schedule
