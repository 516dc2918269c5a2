#pragma once

#include <QDate>
#include <QString>
#include <vector>

// Holidays by the national holiday law as amended, for 1948-2099: the fixed
// and the Monday holidays with the years each applied, the equinox days from
// the sun's position in Japan time, the one-off days and moves, substitute
// holidays (振替休日) and citizens' holidays (国民の休日). Pure and computed
// once per year on demand.
namespace schedule {

inline constexpr int kHolidayLawFirstYear = 1948;
inline constexpr int kHolidayLawLastYear = 2099;

struct NamedHoliday {
    QDate day;
    QString name;  // "元日", "振替休日", "国民の休日", ...
    bool operator==(const NamedHoliday&) const = default;
};

// Every holiday of a year in date order; empty outside 1948-2099 (the law
// took effect on 20 July 1948, so that year begins with 秋分の日).
std::vector<NamedHoliday> HolidaysOfYear(int year);

// The holiday's name, or empty when the day is none.
QString HolidayNameOf(const QDate& day);

// The civil days of the vernal and autumnal equinox (the sun at 0 and 180
// degrees, Japan time).
QDate VernalEquinoxDay(int year);
QDate AutumnalEquinoxDay(int year);

}  // namespace schedule
