#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "schedule/core/lunisolar.h"

// The almanac a Japanese calendar prints under each day: the lunisolar date,
// the twenty-four solar terms (二十四節気) and the seasonal days (雑節). All
// of it follows from the sun's apparent longitude and the lunisolar months
// (sun_moon, lunisolar), with days counted in Japan time (UT+9), for
// 1900-2100. Each year is worked out once and kept.
namespace schedule {

struct AlmanacEvent {
    QDate day;
    QString name;
    bool operator==(const AlmanacEvent&) const = default;
};

// "旧8月15日"; a leap month "旧閏6月1日".
QString LunarDateText(const LunarDate& date);

// The 24 solar terms of a Gregorian year in date order, 小寒 first and 冬至
// last: the day on which the sun's apparent longitude reaches each multiple
// of 15 degrees. Empty outside 1900-2100.
std::vector<AlmanacEvent> SolarTermsOfYear(int year);

// The seasonal days of a Gregorian year in date order: 節分, 彼岸の入り and
// 彼岸明け, 社日, 八十八夜, 入梅, 半夏生, 土用の入り (four times), 二百十日 and
// 二百二十日. Days that share a date keep that order. Empty outside 1900-2100.
std::vector<AlmanacEvent> SeasonalDaysOfYear(int year);

// What the day shows, one line each: its lunar date, then the solar term and
// the seasonal days that fall on it. Empty outside 1900-2100.
QStringList AlmanacLinesOf(const QDate& day);

}  // namespace schedule
