#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>

// The values of the deadline dialog, without widgets: the deadline text it
// returns and the arithmetic of its one-step buttons.
namespace deadline {

// "yy/mm/dd hh:nn" from the three boxes; an empty hour or minute box counts
// as "00" (so a deadline without time reads "… 00:00").
QString ComposeDeadlineText(const QString& date, const QString& hour, const QString& minute);

// A deadline the memo's header line can hold as its stamp: "yy/mm/dd hh:nn"
// with a day that exists, an hour 00-23 and a minute 00-59. Anything else
// ("5-20 00:00", an empty date) would make a line that no longer reads as
// a header, hiding the memo in the one before it.
bool IsValidDeadlineText(QStringView text);
// What the dialog says when the boxes make no such deadline.
QString InvalidDeadlineMessage();

// The number a box holds, read the forgiving way: leading blanks, a sign and
// the digits that follow; a text that does not start with a number is 0.
int LeadingNumber(QStringView text);

// Hour one step up or down: 23 goes to 00 and 00 to 23. Written with two digits.
QString StepHour(QStringView text, int direction);
// Minute five up or down: 60 or more goes to 00, below 0 to 55. A minute
// typed by hand keeps its offset (58 steps up to 00 and down to 53).
QString StepMinute(QStringView text, int direction);

// The date box one day later or earlier, as "yy/mm/dd"; nullopt when it
// holds no date. The box is read like a schedule date word (96/4/1, 96-04-01,
// 5/20), a date without a year taking yearForMonthDay.
std::optional<QString> StepDate(QStringView text, int days, int yearForMonthDay);

// The date box's initial and picked values.
QString DateBoxText(const QDate& day);

}  // namespace deadline
