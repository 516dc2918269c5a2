/*
 * Turns packed month codes into a six-day label for a calendar day. A code is looked up by year
 * and month and expanded into 31 label indices; the class keeps two such expansions, for the first
 * shown month and the one after it, and picks between them by the day's month. FillDayFortunes has
 * to run before any lookup: until then both columns are all zeros and every lookup gives index 0.
 */
#include "schedule/core/day_fortunes.h"

namespace schedule {
namespace {

// 2020 - 1994 + 1 = 27 rows. Widening the year range without adding rows would leave the new rows
// zero-filled, and code 0 still decodes to plausible labels.
constexpr int kFilledYears = FortuneLastYear - FortuneFirstYear + 1;

// One row per year from 1994, January to December. Three codes differ from
// the table as first compiled, which broke its own rule: June 1994 (6094:
// 1 June is the 22nd day of the 4th lunar month, 先勝), June 2004 (4184: the
// 5th lunar month begins on 18 June with 大安) and July 2004 (5175: the 6th
// lunar month begins on 17 July with 赤口).
constexpr int kCodes[kFilledYears][12] = {
    {5125, 1100, 1121, 3112, 4113, 6094, 2095, 4070, 1061, 2052, 5033, 1034},     // 1994
    {5310, 1000, 1312, 3303, 4294, 1285, 2280, 4261, 1000, 1242, 4233, 5224},     // 1995
    {2205, 5190, 5191, 2182, 3173, 164, 1165, 3140, 131, 1122, 4113, 5114},       // 1996
    {1095, 4080, 3091, 72, 2073, 4054, 55, 2030, 5021, 6022313, 4304, 5305},      // 1997
    {1280, 4271, 3282, 263, 2264, 4244, 5235, 2220, 4211, 5202, 2193, 3194},      // 1998
    {5185, 1160, 1181, 3162, 5153, 2144, 3135, 110, 3101, 4092, 1083, 2084},      // 1999
    {4075, 50, 1061, 3052, 4043, 1024, 3025310, 1291, 4282, 5273, 2264, 3265},    // 2000
    {5240, 2231, 1252, 3243, 4233, 6214, 2215, 4190, 1171, 3172, 5153, 1154},     // 2001
    {3135, 6120, 5141, 1132, 2123, 5114, 6105, 3090, 5071, 1062, 4053, 5044},     // 2002
    {2035, 6000, 4031, 6022, 3314, 5305, 6290, 3281, 5262, 1253, 4244, 5235},     // 2003
    {2220, 4201, 5000, 6192, 2193, 4184, 5175, 2160, 4141, 6142, 2123, 4124},     // 2004
    {6105, 3090, 2101, 5092, 6083, 3074, 4065, 1050, 3041, 4032, 1023, 2024315},  // 2005
    {6290, 3281, 2292, 5283, 6274, 3265, 4250, 1000, 2221, 4222, 6213, 1204},     // 2006
    {4195, 6180, 5191, 2172, 4173, 6154, 2145, 5130, 1111, 3112, 5103, 6104},     // 2007
    {2085, 5070, 5081, 1062, 3053, 6044, 1035, 6311, 2292, 4293, 6284, 1275},     // 2008
    {4260, 6251, 5272, 1253, 3244, 6000, 6225, 3200, 6191, 1182, 4173, 5164},     // 2009
    {2155, 4140, 3161, 5142, 1143, 3124, 5125, 1100, 4081, 6082, 2063, 4064},     // 2010
    {6045, 3030, 2051, 4032, 6033, 2024, 5310, 1291, 4272, 6273, 2254, 4255},     // 2011
    {6230, 3221, 3222, 6000, 6213, 2204, 3195, 6180, 2161, 4152, 1143, 2134},     // 2012
    {5125, 1100, 1121, 3102, 5103, 1094, 2085, 5070, 1051, 3052, 5033, 1034},     // 2013
    {5310, 1000, 1312, 3293, 5294, 1275, 3270, 5251, 2242, 3000, 4223, 6224},     // 2014
    {2205, 5190, 4201, 1192, 2183, 5164, 1165, 3140, 6131, 1132, 3123, 4114},     // 2015
    {1105, 3080, 4091, 6072, 2073, 4054, 6045, 3030, 1000, 2313, 4294, 6295},     // 2016
    {2280, 4261, 4282, 6263, 2264, 4244, 5235, 2220, 4201, 6202, 2183, 4184},     // 2017
    {6175, 2160, 1171, 4162, 5153, 2144, 3135, 6110, 3101, 4092, 1083, 2074},     // 2018
    {5065, 1050, 6071, 2052, 4053, 6034, 2035, 6301, 3292, 4283, 1274, 2265},     // 2019
    {5250, 1241, 1242, 4233, 5000, 6214, 2215, 4190, 1171, 3172, 5153, 1154},     // 2020
};

// In C++ % keeps the sign of the dividend, so -1 % 6 is -1; adding 6 and reducing again gives 5,
// always a usable index.
int Mod6(int n) {
    return ((n % 6) + 6) % 6;
}

}  // namespace

const std::array<QString, 6> FortuneLabels = {
    QStringLiteral("先勝"), QStringLiteral("友引"), QStringLiteral("先負"),
    QStringLiteral("仏滅"), QStringLiteral("大安"), QStringLiteral("赤口"),
};

// A result of 0 does not decode to "no label": DecodeFortuneCode(0) counts 0, 1, 2, 3, 4, 5, 0 and
// so on from day 1, so callers must check the year themselves, as LabelOf does.
int FortuneTable(int year, int month) {
    if (month < 1 || month > 12) return 0;
    if (year < kFortuneTableFirstYear || year >= kFortuneTableFirstYear + kFortuneTableYears) {
        return 0;
    }
    // Needed for memory safety as well: 1992 passes the wider check above but would index row -2
    // of kCodes.
    if (year < FortuneFirstYear || year > FortuneLastYear) return 0;
    return kCodes[year - FortuneFirstYear][month - 1];
}

std::array<int, 31> DecodeFortuneCode(int code) {
    int first = 0, d1 = 0, s1 = 0, d2 = 0, s2 = 0;
    // Codes with one restart have at most four digits and those with two have seven, so the size
    // alone tells the forms apart. 6022313 splits into first 6, d1 2, s1 2, d2 31, s2 3: day 1 has
    // index 0 (6 mod 6), day 2 has index 2 and day 31 has index 3.
    if (code > 7000) {
        first = code / 1000000;
        const int rest = code % 1000000;
        d1 = rest / 10000;
        s1 = rest % 10000 / 1000;
        d2 = rest % 1000 / 10;
        s2 = rest % 10;
    } else {
        // 6094 gives first 6, d1 9, s1 4: day 1 has index 0, day 8 has index 1, and day 9 jumps to
        // 4.
        first = code / 1000;
        d1 = code % 1000 / 10;
        s1 = code % 10;
    }
    std::array<int, 31> days{};
    int base = first;
    for (int i = 1; i <= 31; ++i) {
        // Shifts base so that base + i - 1 equals s1 on the restart day itself: with d1 9 and s1 4
        // base becomes -4, giving 4 on day 9 and 5 on day 10. An unused d2 stays 0 and never
        // matches, as i starts at 1.
        if (i == d1) base = s1 - i + 1;
        if (i == d2) base = s2 - i + 1;
        days[i - 1] = Mod6(base + i - 1);
    }
    return days;
}

void DayFortunes::FillDayFortunes(int year, int month) {
    month_ = month;
    columns_[0] = DecodeFortuneCode(FortuneTable(year, month));
    // December takes its second column from January of the next year. For December 2020 that year
    // is unfilled, so the column holds the count for code 0, which LabelOf hides by its year
    // check.
    columns_[1] = month == 12 ? DecodeFortuneCode(FortuneTable(year + 1, 1))
                              : DecodeFortuneCode(FortuneTable(year, month + 1));
}

// Bad arguments give 0, which is also the index of 先勝, so the result cannot be used to detect
// them.
int DayFortunes::DayFortune(int column, int dayOfMonth) const {
    if (column < 1 || column > 2 || dayOfMonth < 1 || dayOfMonth > 31) return 0;
    return columns_[column - 1][dayOfMonth - 1];
}

QString DayFortunes::LabelOf(const QDate& day) const {
    if (!day.isValid() || day.year() < FortuneFirstYear || day.year() > FortuneLastYear) return {};
    // Only the month is compared, not the year, and any other month reads column 2. The answer
    // therefore holds only for days in the two months last filled.
    return FortuneLabels[DayFortune(day.month() == month_ ? 1 : 2, day.day())];
}

}  // namespace schedule
