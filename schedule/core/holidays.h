#pragma once

#include <QDate>
#include <QStringView>

// National holidays as the calendar shows them: thirteen fixed month/day
// dates every year and the vernal equinox of 1990-2000. No other years
// get an equinox holiday.
namespace schedule {

// Date written "YY/MM/DD" (leading zeros). True when its last five
// characters are a fixed holiday or the whole text an equinox date.
bool IsHoliday(QStringView dateText);

// The same rule on a date. The equinox list holds two-digit years, so it is
// matched against the full year here: 20 March 2096 is no equinox holiday.
bool IsHoliday(const QDate& day);

// A Monday whose Sunday before is a holiday is shown as a holiday too.
bool IsSubstituteHoliday(const QDate& day);

// Holiday or substitute holiday.
bool IsShownAsHoliday(const QDate& day);

}  // namespace schedule
