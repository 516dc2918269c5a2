#pragma once

#include <QDate>
#include <QString>
#include <array>

// The six-day fortune labels. A fixed code table gives, for each month of
// 1994-2020, the label of the 1st and the days on which a lunar month begins
// (with the label it begins on); from there the labels advance one a day.
namespace schedule {

inline constexpr int FortuneFirstYear = 1994;
inline constexpr int FortuneLastYear = 2020;
inline constexpr int kFortuneTableFirstYear = 1990;
inline constexpr int kFortuneTableYears = 51;  // 1990-2040; only 1994-2020 filled

// 0 先勝, 1 友引, 2 先負, 3 仏滅, 4 大安, 5 赤口.
extern const std::array<QString, 6> FortuneLabels;

// The code of a month (1-12) and year; 0 outside the table or where unfilled.
int FortuneTable(int year, int month);

// Label index (0-5) of each day 1-31 of a month with the given code (index 0
// of the result is day 1). Days past the month's end are filled too.
std::array<int, 31> DecodeFortuneCode(int code);

// The two columns the view looks labels up in: the month of the first shown
// day and the month after it.
class DayFortunes {
public:
    // Fills both columns for the year and month of the first shown day.
    void FillDayFortunes(int year, int month);
    // Label index for day of month (1-31) in column 1 or 2.
    int DayFortune(int column, int dayOfMonth) const;
    int FirstMonth() const { return month_; }

    // The label of a shown day: empty outside 1994-2020, else looked up in
    // column 1 when the day is in the first shown day's month, else column 2.
    QString LabelOf(const QDate& day) const;

private:
    std::array<std::array<int, 31>, 2> columns_{};
    int month_ = 0;
};

}  // namespace schedule
