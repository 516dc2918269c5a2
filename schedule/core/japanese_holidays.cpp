/*
 * Works out the Japanese holidays of a year by rule and answers queries by year or by day. The
 * days named by law come first, with equinoxes taken from the sun's position; substitute and
 * citizens' holidays are then derived from them. Each year's result is computed on first use and
 * kept in a map guarded by a mutex.
 */
#include "schedule/core/japanese_holidays.h"

#include <map>
#include <mutex>

#include "schedule/core/sun_moon.h"

namespace schedule {
namespace {

const QDate kLawInForce(1948, 7, 20);
const QDate kSubstituteFrom(1973, 4, 12);
const QDate kCitizensHolidayFrom(1985, 12, 27);
// From 2007 a substitute holiday moves on past further holidays, and a day
// between two holidays is one even when it is a Sunday or a substitute.
const QDate kAmendment2007(2007, 1, 1);

// January 2000 starts on a Saturday (6), so toMonday is (1 - 6 + 7) % 7 = 2 and the first Monday
// is the 3rd; n = 2 gives the 10th.
QDate NthMonday(int year, int month, int n) {
    const QDate first(year, month, 1);
    const int toMonday = (Qt::Monday - first.dayOfWeek() + 7) % 7;
    return first.addDays(toMonday + 7 * (n - 1));
}

// Julian dates change at noon, so half a day is taken off the day number to reach 0h of the date.
double StartingGuess(int year, int month, int day) {
    return static_cast<double>(QDate(year, month, day).toJulianDay()) - 0.5;
}

using Holidays = std::map<QDate, QString>;

// The days the law names, without substitute and citizens' holidays.
Holidays NationalHolidays(int y) {
    Holidays days;
    const auto add = [&](const QDate& day, const char16_t* name) {
        // This cut-off lets the rules below without a year test, such as 文化の日, serve 1948 too:
        // days before the law took effect simply fall out.
        if (day >= kLawInForce) days[day] = QString::fromUtf16(name);
    };
    if (y >= 1949) {
        add(QDate(y, 1, 1), u"元日");
        add(y <= 1999 ? QDate(y, 1, 15) : NthMonday(y, 1, 2), u"成人の日");
        add(VernalEquinoxDay(y), u"春分の日");
        add(QDate(y, 5, 3), u"憲法記念日");
        add(QDate(y, 5, 5), u"こどもの日");
    }
    if (y >= 1967) add(QDate(y, 2, 11), u"建国記念の日");
    if (y >= 1949 && y <= 1988) add(QDate(y, 4, 29), u"天皇誕生日");
    if (y >= 1989 && y <= 2018) add(QDate(y, 12, 23), u"天皇誕生日");
    if (y >= 2020) add(QDate(y, 2, 23), u"天皇誕生日");
    if (y >= 1989 && y <= 2006) add(QDate(y, 4, 29), u"みどりの日");
    if (y >= 2007) {
        add(QDate(y, 4, 29), u"昭和の日");
        add(QDate(y, 5, 4), u"みどりの日");
    }
    // The Olympic years moved three holidays by special law.
    if (y == 2020) {
        add(QDate(2020, 7, 23), u"海の日");
        add(QDate(2020, 7, 24), u"スポーツの日");
        add(QDate(2020, 8, 10), u"山の日");
    } else if (y == 2021) {
        add(QDate(2021, 7, 22), u"海の日");
        add(QDate(2021, 7, 23), u"スポーツの日");
        add(QDate(2021, 8, 8), u"山の日");
    } else {
        if (y >= 1996) add(y <= 2002 ? QDate(y, 7, 20) : NthMonday(y, 7, 3), u"海の日");
        if (y >= 2016) add(QDate(y, 8, 11), u"山の日");
        if (y >= 1966 && y <= 1999) add(QDate(y, 10, 10), u"体育の日");
        if (y >= 2000 && y <= 2019) add(NthMonday(y, 10, 2), u"体育の日");
        if (y >= 2022) add(NthMonday(y, 10, 2), u"スポーツの日");
    }
    if (y >= 1966) add(y <= 2002 ? QDate(y, 9, 15) : NthMonday(y, 9, 3), u"敬老の日");
    add(AutumnalEquinoxDay(y), u"秋分の日");
    add(QDate(y, 11, 3), u"文化の日");
    add(QDate(y, 11, 23), u"勤労感謝の日");

    static const struct {
        QDate day;
        const char16_t* name;
    } kOneOff[] = {
        {QDate(1959, 4, 10), u"皇太子明仁親王の結婚の儀"},
        {QDate(1989, 2, 24), u"昭和天皇の大喪の礼"},
        {QDate(1990, 11, 12), u"即位礼正殿の儀"},
        {QDate(1993, 6, 9), u"皇太子徳仁親王の結婚の儀"},
        {QDate(2019, 5, 1), u"天皇の即位の日"},
        {QDate(2019, 10, 22), u"即位礼正殿の儀"},
    };
    for (const auto& day : kOneOff) {
        if (day.day.year() == y) add(day.day, day.name);
    }
    return days;
}

// Both passes test neighbours against the national set and write to a separate copy, so a derived
// holiday never counts as a neighbour that produces another one.
Holidays ComputeYear(int year) {
    const Holidays national = NationalHolidays(year);
    Holidays all = national;
    const auto isNational = [&](const QDate& day) { return national.count(day) > 0; };

    for (const auto& [day, name] : national) {
        if (day.dayOfWeek() != Qt::Sunday || day < kSubstituteFrom) continue;
        QDate next = day.addDays(1);
        // Sunday 3 May 2009 is followed by holidays on the 4th and 5th, so its substitute lands on
        // 6 May. Before 2007 a holiday on the Monday means no substitute at all.
        if (day >= kAmendment2007) {
            while (isNational(next)) next = next.addDays(1);
        } else if (isNational(next)) {
            continue;
        }
        all[next] = QStringLiteral("振替休日");
    }

    for (const auto& holiday : national) {
        const QDate day = holiday.first.addDays(1);
        // A day that already has a name keeps it, so this pass must come after the substitutes: 4
        // May 1998, after a Sunday holiday, stays 振替休日. 22 September 2009, between 敬老の日 and 秋分の日,
        // gets its name here.
        if (day < kCitizensHolidayFrom || all.count(day) || !isNational(day.addDays(1))) continue;
        // For example, Sunday 4 May 1986 lies between two holidays but gets no name.
        if (day < kAmendment2007 && day.dayOfWeek() == Qt::Sunday) continue;
        all[day] = QStringLiteral("国民の休日");
    }
    return all;
}

// The reference stays valid after the lock is released because std::map does not move its elements
// on insertion, and entries are never changed or erased. Erasing or recomputing a year would break
// callers still reading it.
const Holidays& YearOf(int year) {
    static std::mutex mutex;
    static std::map<int, Holidays> years;
    std::lock_guard lock(mutex);
    auto it = years.find(year);
    if (it == years.end()) it = years.emplace(year, ComputeYear(year)).first;
    return it->second;
}

bool InRange(int year) {
    return year >= kHolidayLawFirstYear && year <= kHolidayLawLastYear;
}

}  // namespace

// The sun passes each longitude once a year, so the starting guess is what selects the year
// wanted.
QDate VernalEquinoxDay(int year) {
    return astro::JapanDayOf(astro::SunLongitudeInstant(0.0, StartingGuess(year, 3, 20)));
}

QDate AutumnalEquinoxDay(int year) {
    return astro::JapanDayOf(astro::SunLongitudeInstant(180.0, StartingGuess(year, 9, 23)));
}

std::vector<NamedHoliday> HolidaysOfYear(int year) {
    std::vector<NamedHoliday> result;
    if (!InRange(year)) return result;
    for (const auto& [day, name] : YearOf(year)) result.push_back({day, name});
    return result;
}

QString HolidayNameOf(const QDate& day) {
    // The range test comes before YearOf, so the cache never holds more than the 152 years from
    // 1948 to 2099.
    if (!day.isValid() || !InRange(day.year())) return QString();
    const Holidays& year = YearOf(day.year());
    const auto it = year.find(day);
    return it == year.end() ? QString() : it->second;
}

}  // namespace schedule
