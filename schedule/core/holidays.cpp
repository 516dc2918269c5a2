/*
 * Decides whether a day is shown as a holiday by comparing its two-digit date text with fixed
 * lists. The date overload formats the day and uses the text overload, and the substitute rule
 * builds on that by looking one day back.
 */
#include "schedule/core/holidays.h"

#include <array>

#include "common/two_digit_date.h"

namespace schedule {
namespace {

constexpr std::array<const char16_t*, 13> kHolidays = {
    u"01/01", u"01/15", u"02/11", u"04/29", u"05/03", u"05/04", u"05/05",
    u"09/15", u"09/23", u"10/10", u"11/03", u"11/23", u"12/23",
};

constexpr std::array<const char16_t*, 11> kVernalEquinoxes = {
    u"90/03/21", u"91/03/21", u"92/03/20", u"93/03/20", u"94/03/21", u"95/03/21",
    u"96/03/20", u"97/03/20", u"98/03/21", u"99/03/21", u"00/03/20",
};
constexpr int kEquinoxFirstYear = 1990;
constexpr int kEquinoxLastYear = 2000;

}  // namespace

bool IsHoliday(QStringView dateText) {
    if (dateText.size() >= 5) {
        const QStringView monthDay = dateText.right(5);
        for (const char16_t* h : kHolidays) {
            if (monthDay == QStringView(h)) return true;
        }
    }
    for (const char16_t* e : kVernalEquinoxes) {
        if (dateText == QStringView(e)) return true;
    }
    return false;
}

bool IsHoliday(const QDate& day) {
    if (!day.isValid()) return false;
    const QString text = twodigit::DateText(day);
    // Five characters can match only a fixed date, since the equinox entries have eight. The full
    // text is tried only after the year check below.
    if (IsHoliday(QStringView(text).right(5))) return true;
    return day.year() >= kEquinoxFirstYear && day.year() <= kEquinoxLastYear && IsHoliday(text);
}

// Sunday 15 January 1995 makes Monday 16 January a substitute. Only the day before is looked at,
// so the holiday never moves on to a Tuesday.
bool IsSubstituteHoliday(const QDate& day) {
    return day.isValid() && day.dayOfWeek() == Qt::Monday && IsHoliday(day.addDays(-1));
}

bool IsShownAsHoliday(const QDate& day) {
    return IsHoliday(day) || IsSubstituteHoliday(day);
}

}  // namespace schedule
