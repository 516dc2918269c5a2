#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

// The Japanese lunisolar calendar as it is reckoned today: a month begins on
// the Japan-time day of a true new moon, the month that holds the winter
// solstice is the 11th, and when thirteen months lie between one 11th month
// and the next, the first of them that holds no principal term (中気) is a
// leap month repeating the number before it. Computed from the sun and moon
// for 1900-2100, nothing read from files; each solstice-to-solstice span is
// worked out once and kept.
namespace schedule {

inline constexpr int kLunisolarFirstYear = 1900;
inline constexpr int kLunisolarLastYear = 2100;

struct LunarDate {
    int month = 0;  // 1-12
    bool leap = false;
    int day = 0;  // 1-30
    bool operator==(const LunarDate&) const = default;
};

struct LunarMonth {
    QDate start;  // its first day (Japan time)
    int number = 0;
    bool leap = false;
};

// The lunar date of a civil day; empty outside 1900-2100.
std::optional<LunarDate> LunarDateOf(const QDate& day);

// The lunar months that begin in a Gregorian year, in order (empty outside
// 1900-2100).
std::vector<LunarMonth> LunarMonthsBeginningIn(int year);

// Index into FortuneLabels of the six-day label of a day: (month + day) of
// its lunar date, where 2 is 先勝; a leap month counts as the month it
// repeats. Empty outside 1900-2100.
std::optional<int> LunarFortuneIndex(const QDate& day);
// The label itself, empty outside 1900-2100.
QString LunarFortuneLabel(const QDate& day);

}  // namespace schedule
