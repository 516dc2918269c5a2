#include "schedule/core/almanac.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "schedule/core/sun_moon.h"

namespace schedule {
namespace {

constexpr double kTropicalYear = 365.2422;

// Indexed by longitude / 15, from the vernal equinox at 0 degrees.
constexpr const char16_t* kSolarTermNames[24] = {
    u"春分", u"清明", u"穀雨", u"立夏", u"小満", u"芒種", u"夏至", u"小暑",
    u"大暑", u"立秋", u"処暑", u"白露", u"秋分", u"寒露", u"霜降", u"立冬",
    u"小雪", u"大雪", u"冬至", u"小寒", u"大寒", u"立春", u"雨水", u"啓蟄",
};

// The Japan-time day of the year on which the sun reaches a longitude. The
// longitudes of January to mid-March (285 degrees on) are those the sun
// passes before the March equinox; all others after it, up to the winter
// solstice. The guess lands within a few days, well inside the month the
// search needs.
QDate SunLongitudeDay(int year, double degrees) {
    double days = degrees / 360.0 * kTropicalYear;
    if (degrees >= 285.0) days -= kTropicalYear;
    const double guess = static_cast<double>(QDate(year, 3, 20).toJulianDay()) - 0.5 + days;
    return astro::JapanDayOf(astro::SunLongitudeInstant(degrees, guess));
}

// The heavenly stem of a day in the sexagenary cycle, 0 (甲) to 9 (癸);
// 1 January 2024 was a 甲子 day.
int DayStem(const QDate& day) {
    return static_cast<int>(((day.toJulianDay() + 9) % 10 + 10) % 10);
}
constexpr int kStemTsuchinoe = 4;  // 戊

// 社日: the 戊 day nearest the equinox day. When the equinox falls on a 癸
// day the two 戊 days lie five days either side; we take the earlier one, as
// the almanacs that give a single rule do (the finer rule, before or after
// by whether the moment of the equinox falls before or after noon, is not
// used).
QDate ShanichiNear(const QDate& equinox) {
    const int stem = DayStem(equinox);
    const int back = (stem - kStemTsuchinoe + 10) % 10;
    const int ahead = (kStemTsuchinoe - stem + 10) % 10;
    return back <= ahead ? equinox.addDays(-back) : equinox.addDays(ahead);
}

struct YearAlmanac {
    std::vector<AlmanacEvent> terms;
    std::vector<AlmanacEvent> seasonal;
};

YearAlmanac ComputeYear(int year) {
    YearAlmanac result;
    for (int i = 0; i < 24; ++i) {
        // 小寒 (285 degrees) opens the Gregorian year.
        const int index = (19 + i) % 24;
        result.terms.push_back(
            {SunLongitudeDay(year, 15.0 * index), QString::fromUtf16(kSolarTermNames[index])});
    }
    std::stable_sort(result.terms.begin(), result.terms.end(),
                     [](const AlmanacEvent& a, const AlmanacEvent& b) { return a.day < b.day; });

    const QDate risshun = SunLongitudeDay(year, 315.0);
    const QDate vernal = SunLongitudeDay(year, 0.0);
    const QDate autumnal = SunLongitudeDay(year, 180.0);
    // The days counted from 立春 count 立春 itself as the first. The middle
    // day of each 彼岸 is the equinox, already shown as its solar term.
    const struct {
        QDate day;
        const char16_t* name;
    } days[] = {
        {SunLongitudeDay(year, 297.0), u"土用の入り"},
        {risshun.addDays(-1), u"節分"},
        {vernal.addDays(-3), u"彼岸の入り"},
        {ShanichiNear(vernal), u"社日"},
        {vernal.addDays(3), u"彼岸明け"},
        {SunLongitudeDay(year, 27.0), u"土用の入り"},
        {risshun.addDays(88 - 1), u"八十八夜"},
        {SunLongitudeDay(year, 80.0), u"入梅"},
        {SunLongitudeDay(year, 100.0), u"半夏生"},
        {SunLongitudeDay(year, 117.0), u"土用の入り"},
        {risshun.addDays(210 - 1), u"二百十日"},
        {risshun.addDays(220 - 1), u"二百二十日"},
        {autumnal.addDays(-3), u"彼岸の入り"},
        {ShanichiNear(autumnal), u"社日"},
        {autumnal.addDays(3), u"彼岸明け"},
        {SunLongitudeDay(year, 207.0), u"土用の入り"},
    };
    for (const auto& d : days) result.seasonal.push_back({d.day, QString::fromUtf16(d.name)});
    std::stable_sort(result.seasonal.begin(), result.seasonal.end(),
                     [](const AlmanacEvent& a, const AlmanacEvent& b) { return a.day < b.day; });
    return result;
}

bool InRange(int year) {
    return year >= kLunisolarFirstYear && year <= kLunisolarLastYear;
}

const YearAlmanac& YearOf(int year) {
    static std::mutex mutex;
    static std::map<int, YearAlmanac> years;
    std::lock_guard lock(mutex);
    auto it = years.find(year);
    if (it == years.end()) it = years.emplace(year, ComputeYear(year)).first;
    return it->second;
}

}  // namespace

QString LunarDateText(const LunarDate& date) {
    return QStringLiteral("旧%1%2月%3日")
        .arg(date.leap ? QStringLiteral("閏") : QString())
        .arg(date.month)
        .arg(date.day);
}

std::vector<AlmanacEvent> SolarTermsOfYear(int year) {
    return InRange(year) ? YearOf(year).terms : std::vector<AlmanacEvent>{};
}

std::vector<AlmanacEvent> SeasonalDaysOfYear(int year) {
    return InRange(year) ? YearOf(year).seasonal : std::vector<AlmanacEvent>{};
}

QStringList AlmanacLinesOf(const QDate& day) {
    QStringList lines;
    if (!day.isValid() || !InRange(day.year())) return lines;
    if (const std::optional<LunarDate> lunar = LunarDateOf(day)) lines << LunarDateText(*lunar);
    const YearAlmanac& year = YearOf(day.year());
    for (const auto* events : {&year.terms, &year.seasonal}) {
        for (const AlmanacEvent& event : *events) {
            if (event.day == day) lines << event.name;
        }
    }
    return lines;
}

}  // namespace schedule
