#pragma once

#include <QDate>
#include <QString>

#include "common/schedule/today_schedule.h"

// The start-up message that lists the schedule entries of today and tomorrow.
namespace deadline {

// "スケジュールが登録されています", CR LF, today's lines, CR LF, tomorrow's
// lines, each line preceded by CR LF. Empty when both lists are empty.
QString TodayScheduleMessage(const schedule::DueEntries& due);

// The message for the schedule file on the given day; empty when the file is
// missing, unreadable or holds nothing for today or tomorrow.
QString TodayScheduleMessage(const QString& scheduleFile, const QDate& today);

// The start-up message when the schedule file is there but cannot be read
// (no permission, a folder of that name): the check could not be made.
QString UnreadableScheduleText(const FileError& error);

}  // namespace deadline
