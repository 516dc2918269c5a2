/*
 * Pins down which days count as holidays, for real dates and for date text as it is written in the
 * schedule. IsHoliday decides by the date itself, IsSubstituteHoliday by the weekday and the day
 * before, and IsShownAsHoliday is true if either of them is.
 */
#include "schedule/core/holidays.h"

#include <gtest/gtest.h>

namespace schedule {
namespace {

// The day in March depends on the year: the 20th in 1996 and 2000, the 21st in 1990 and 1995,
// neither of them in 2001. 15 September counts in 1994 and in 2015 alike.
TEST(IsHoliday, FixedDatesAndEquinoxes) {
    struct Case {
        QDate day;
        bool holiday;
    } cases[] = {
        {QDate(1996, 3, 20), true},  {QDate(1995, 3, 21), true},   {QDate(2000, 3, 20), true},
        {QDate(1996, 3, 21), false}, {QDate(2001, 3, 20), false},  {QDate(2001, 3, 21), false},
        {QDate(2096, 3, 20), false}, {QDate(1990, 3, 21), true},   {QDate(1997, 9, 23), true},
        {QDate(2030, 9, 23), true},  {QDate(1994, 9, 15), true},   {QDate(2015, 9, 15), true},
        {QDate(1997, 7, 20), false}, {QDate(1997, 1, 1), true},    {QDate(1997, 1, 15), true},
        {QDate(1997, 2, 11), true},  {QDate(1997, 4, 29), true},   {QDate(1997, 5, 3), true},
        {QDate(1997, 5, 4), true},   {QDate(1997, 5, 5), true},    {QDate(1997, 5, 6), false},
        {QDate(1997, 10, 10), true}, {QDate(1997, 11, 3), true},   {QDate(1997, 11, 23), true},
        {QDate(1997, 12, 23), true}, {QDate(1997, 12, 24), false}, {QDate(1997, 1, 2), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsHoliday(c.day), c.holiday) << c.day.toString(Qt::ISODate).toStdString();
    }
}

TEST(IsHoliday, TextRule) {
    // The two-digit years 00 and 01 give the same answers as 2000 and 2001 in the date test. 12/23
    // counts without any year, because that holiday is a fixed date.
    struct Case {
        const char16_t* text;
        bool holiday;
    } cases[] = {
        {u"96/03/20", true}, {u"00/03/20", true},  {u"01/03/20", false}, {u"97/12/23", true},
        {u"12/23", true},    {u"97/07/20", false}, {u"", false},         {u"97/3/20", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsHoliday(QStringView(c.text)), c.holiday)
            << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(IsSubstituteHoliday, OnlyTheMondayAfterAHolidaySunday) {
    EXPECT_TRUE(IsSubstituteHoliday(QDate(1996, 11, 4)));   // after Sunday 3 November
    EXPECT_FALSE(IsSubstituteHoliday(QDate(1996, 11, 5)));  // a Tuesday
    EXPECT_FALSE(IsSubstituteHoliday(QDate(1997, 11, 3)));  // a holiday Monday itself
    // A holiday on a Monday passes nothing on to Tuesday; only a Sunday does, and only to the very
    // next day.
    EXPECT_FALSE(IsSubstituteHoliday(QDate(1997, 11, 4)));  // after a holiday Monday
    EXPECT_TRUE(IsSubstituteHoliday(QDate(1995, 1, 16)));   // after Sunday 15 January
    EXPECT_TRUE(IsShownAsHoliday(QDate(1996, 11, 4)));
    EXPECT_TRUE(IsShownAsHoliday(QDate(1996, 11, 3)));
    EXPECT_FALSE(IsShownAsHoliday(QDate(1996, 11, 5)));
}

}  // namespace
}  // namespace schedule
