#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>

// The date word of a schedule line (the characters before its first space)
// and the three forms it is brought into. Both programs read HOZU.DAT through
// these rules, so they must never disagree.
namespace schedule {

// How an entry recurs, decided by the length of its normalised date word.
enum class DateForm {
    None,     // any other length: the entry never shows
    OneTime,  // "YY/MM/DD"
    Yearly,   // "MM/DD"
    Monthly,  // "DD"
};

struct NormalizedDate {
    QString word;
    DateForm form = DateForm::None;
};

// Pads one-digit parts with "0" by the places of "/" and "-" alone (the
// other characters are not checked), and turns "-" into "/" in words of 8
// characters: 96-04-01, 96/04-01, 96/4/1, 96/4/01 and 96/04/1 all become
// 96/04/01; 4/1 becomes 04/01; 5 becomes 05.
NormalizedDate NormalizeDatePart(QStringView word);
// The same rule on the stored bytes of a word; words that hold a non-ASCII
// byte or more than 8 bytes never match a day, so they give DateForm::None
// without decoding.
NormalizedDate NormalizeDatePartBytes(QByteArrayView word);

// The byte rule without allocating, for passes over the whole file: writes
// the normalised word (at most 8 bytes) into out and its length into
// *length. Gives DateForm::None, like NormalizeDatePartBytes, for words that
// cannot match a day.
DateForm NormalizeDateWordInto(QByteArrayView word, char (&out)[8], int* length);

// The day written in a form: "YY/MM/DD", "MM/DD" or "DD" (empty for None).
QString DateWordOf(const QDate& day, DateForm form);

// Exact comparison of the normalised word with the day written in the word's
// form, so 02/29 shows only in leap years and 31 only in months of 31 days.
bool MatchesDay(const NormalizedDate& date, const QDate& day);

// ---- "Is a date" (the test the entry-extent rules use) ----------------------
//
// A word is a date when it is one of (ASCII digits only, nothing around it):
//   Y/M/D      year of 1 or 2 digits, month and day of 1 or 2 digits
//   YYYY/M/D   year of 4 digits (1000-9999)
//   M/D        month and day of 1 or 2 digits; valid when the day exists in
//              some year (2/29 is a date, 4/31 is not)
// where each "/" may also be "-" (96-4-1, 96/04-01); and a time of day:
//   H:MM       hour of 1 or 2 digits (0-23), minutes of 2 digits (0-59)
//   H:MM:SS    as H:MM, seconds of 2 digits (0-59)
// Months are 1-12 and days must exist in that month (of that year when the
// year is given). One- and two-digit years: 69-99 are 1969-1999, 00-68 are
// 2000-2068. Digits alone (05, 1997), an empty word, three-digit years,
// other orders (4/1/96), spaces and full-width digits are not dates.

// The date a date word names. A word without a year (M/D) takes
// yearForMonthDay. Times are not dates here.
std::optional<QDate> ParseDateWord(QStringView word, int yearForMonthDay);
// H:MM or H:MM:SS in range.
bool IsTimeWord(QStringView word);
// A date (any of the date forms above) or a time.
bool IsDateWord(QStringView word);

}  // namespace schedule
