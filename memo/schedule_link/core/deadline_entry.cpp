/*
 * Builds the lines a deadline memo adds to the schedule file and appends them in one call.
 * DeadlineEntryLines does the formatting, AppendDeadlineEntry passes its result on, and the
 * FileError that comes back can be turned into a message by AppendFailureText.
 */
#include "memo/schedule_link/core/deadline_entry.h"

#include <QRegularExpression>

#include "common/schedule/entry_line.h"
#include "common/schedule/schedule_file.h"
#include "memo/store/memo_format.h"

namespace deadline {

QStringList DeadlineEntryLines(const QString& deadlineText, const QString& title,
                               const QString& body) {
    const QString text = title.mid(1) + QString::fromUtf16(schedule::kNoteMark);
    QStringList lines;
    // "The first 00:00 begins at the tenth character": a date of eight
    // characters followed by midnight, which stands for "no time".
    if (deadlineText.indexOf(QStringLiteral("00:00")) == 9) {
        // Nine characters keep the space after the date, so "97/05/20 00:00" gives "97/05/20 " and
        // the title follows directly.
        lines << deadlineText.left(9) + text;
    } else {
        lines << deadlineText + u' ' + text;
    }
    // CR LF stands first so that it counts as one break; matched as CR and then LF, it would add
    // an empty line.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    lines << body.split(breaks);
    return lines;
}

QString DeadlineHeader(const QString& title, const QString& deadlineText) {
    return memo::ComposeHeader(title, deadlineText);
}

FileError AppendDeadlineEntry(const QString& scheduleFile, const QString& deadlineText,
                              const QString& title, const QString& body) {
    return schedule::AppendScheduleLines(scheduleFile,
                                         DeadlineEntryLines(deadlineText, title, body));
}

QString AppendFailureText(const FileError& error) {
    return QStringLiteral(
               "スケジュールファイルに書き込めませんでした。メモは登録されていません。") +
           QStringLiteral("\r\n\r\n") + error.ToString();
}

}  // namespace deadline
