/*
 * Formats the due schedule entries as the start-up message; the overload taking a file looks them
 * up first and passes them to the other one.
 */
#include "memo/schedule_link/core/today_schedule_message.h"

namespace deadline {

QString TodayScheduleMessage(const schedule::DueEntries& due) {
    if (due.Empty()) return {};
    const QString crlf = QStringLiteral("\r\n");
    QString text = QStringLiteral("スケジュールが登録されています") + crlf;
    for (const QString& line : due.today) text += crlf + line;
    // Together with the break before tomorrow's first line, this leaves a blank line between the
    // two days.
    text += crlf;
    for (const QString& line : due.tomorrow) text += crlf + line;
    return text;
}

QString TodayScheduleMessage(const QString& scheduleFile, const QDate& today) {
    return TodayScheduleMessage(schedule::DueScheduleEntries(scheduleFile, today));
}

QString UnreadableScheduleText(const FileError& error) {
    return QStringLiteral(
               "スケジュールファイルを読めなかったため、"
               "今日と明日のスケジュールを確認できませんでした。") +
           QStringLiteral("\r\n\r\n") + error.ToString();
}

}  // namespace deadline
