#include "schedule/core/lunisolar.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "schedule/core/day_fortunes.h"
#include "schedule/core/sun_moon.h"

namespace schedule {
namespace {

using astro::JapanDayOf;

// Around 2033 the traditional requirement that the equinox and solstice
// months be the 2nd, 5th, 8th and 11th cannot all be met: between the winter
// solstices of 2032 and 2033 lie only twelve months, yet one of them (from
// 25 August 2033) holds no principal term, and the next span has two such
// months (from 22 December 2033 and from 19 February 2034). Anchoring on the
// winter solstice month alone gives the leap month as a leap 11th month from
// 22 December 2033, with the lunar New Year on 19 February 2034. That is the
// reading the Japanese calendar-making community settled on for 2033: it keeps
// the solstice in the 11th month and the New Year near the start of spring,
// and it needs no exception in the rule; the autumn equinox of 2033 then falls
// in the 9th month, which is the one requirement given up.

double WinterSolsticeJde(int year) {
    // 21 December of the year, 0h TT, as the starting guess.
    const double guess = static_cast<double>(QDate(year, 12, 21).toJulianDay()) - 0.5;
    return astro::SunLongitudeInstant(270.0, guess);
}

// The lunation whose Japan-time new-moon day is the last one on or before day.
int LunationStartingOnOrBefore(const QDate& day, double nearJde) {
    int k = astro::LunationNear(nearJde);
    while (JapanDayOf(astro::NewMoonJde(k)) > day) --k;
    while (JapanDayOf(astro::NewMoonJde(k + 1)) <= day) ++k;
    return k;
}

// The months from the 11th month holding the winter solstice of year - 1 up
// to (not including) the one holding the solstice of year, with one more
// start at the end so each month's last day is known.
std::vector<LunarMonth> ComputeSpan(int year) {
    const double s0 = WinterSolsticeJde(year - 1);
    const double s1 = WinterSolsticeJde(year);
    const QDate d0 = JapanDayOf(s0), d1 = JapanDayOf(s1);
    const int k0 = LunationStartingOnOrBefore(d0, s0);
    const int k1 = LunationStartingOnOrBefore(d1, s1);

    std::vector<QDate> starts;
    for (int k = k0; k <= k1 + 1; ++k) starts.push_back(JapanDayOf(astro::NewMoonJde(k)));
    const int months = k1 - k0;

    // The principal terms of the span: every 30 degrees from the solstice.
    std::vector<QDate> terms;
    for (int i = 0; i <= 12; ++i) {
        const double longitude = std::fmod(270.0 + 30.0 * i, 360.0);
        terms.push_back(JapanDayOf(astro::SunLongitudeInstant(longitude, s0 + 30.44 * i)));
    }
    const auto holdsTerm = [&](int i) {
        return std::any_of(terms.begin(), terms.end(),
                           [&](const QDate& t) { return t >= starts[i] && t < starts[i + 1]; });
    };

    int leapIndex = -1;
    if (months == 13) {
        for (int i = 1; i < months; ++i) {
            if (!holdsTerm(i)) {
                leapIndex = i;
                break;
            }
        }
    }
    std::vector<LunarMonth> span;
    int number = 11;
    for (int i = 0; i <= months; ++i) {
        LunarMonth month;
        month.start = starts[i];
        if (i == leapIndex) {
            month.leap = true;
        } else if (i > 0) {
            number = number % 12 + 1;
        }
        month.number = number;
        span.push_back(month);
    }
    return span;  // the last entry is the next span's 11th month, a bound only
}

const std::vector<LunarMonth>& Span(int year) {
    static std::mutex mutex;
    static std::map<int, std::vector<LunarMonth>> spans;
    std::lock_guard lock(mutex);
    auto it = spans.find(year);
    if (it == spans.end()) it = spans.emplace(year, ComputeSpan(year)).first;
    return it->second;
}

bool InRange(const QDate& day) {
    return day.isValid() && day.year() >= kLunisolarFirstYear && day.year() <= kLunisolarLastYear;
}

}  // namespace

std::optional<LunarDate> LunarDateOf(const QDate& day) {
    if (!InRange(day)) return std::nullopt;
    int year = day.year();
    const std::vector<LunarMonth>* span = &Span(year);
    if (day >= span->back().start) span = &Span(++year);
    const auto next =
        std::upper_bound(span->begin(), span->end() - 1, day,
                         [](const QDate& d, const LunarMonth& m) { return d < m.start; });
    const LunarMonth& month = *(next - 1);
    return LunarDate{month.number, month.leap, static_cast<int>(month.start.daysTo(day)) + 1};
}

std::vector<LunarMonth> LunarMonthsBeginningIn(int year) {
    std::vector<LunarMonth> result;
    if (year < kLunisolarFirstYear || year > kLunisolarLastYear) return result;
    for (int y : {year, year + 1}) {
        const std::vector<LunarMonth>& span = Span(y);
        for (size_t i = 0; i + 1 < span.size(); ++i) {
            if (span[i].start.year() == year) result.push_back(span[i]);
        }
    }
    return result;
}

std::optional<int> LunarFortuneIndex(const QDate& day) {
    const std::optional<LunarDate> lunar = LunarDateOf(day);
    if (!lunar) return std::nullopt;
    // (month + day) mod 6 runs 大安 赤口 先勝 友引 先負 仏滅 from 0; the
    // labels' own order starts at 先勝, two places on.
    return (lunar->month + lunar->day + 4) % 6;
}

QString LunarFortuneLabel(const QDate& day) {
    const std::optional<int> index = LunarFortuneIndex(day);
    return index ? FortuneLabels[*index] : QString();
}

}  // namespace schedule
