/*
 * Holds the deadline dialog's text and step arithmetic as functions without state. The dialog
 * composes its text with ComposeDeadlineText and then has to check it with IsValidDeadlineText, as
 * composing does not validate. The step functions read a box's text and return the new text.
 */
#include "memo/schedule_link/core/deadline_rules.h"

#include "common/schedule/date_word.h"
#include "common/two_digit_date.h"

namespace deadline {

namespace {
QString TwoDigits(int n) {
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}
}  // namespace

QString ComposeDeadlineText(const QString& date, const QString& hour, const QString& minute) {
    // Only an empty box is replaced; other text goes in as typed and is left to
    // IsValidDeadlineText.
    const QString h = hour.isEmpty() ? QStringLiteral("00") : hour;
    const QString m = minute.isEmpty() ? QStringLiteral("00") : minute;
    return date + u' ' + h + u':' + m;
}

bool IsValidDeadlineText(QStringView text) {
    return twodigit::ParseStampText(text).has_value();
}

QString InvalidDeadlineMessage() {
    return QStringLiteral(
        "締め切り日時が正しくありません。\n"
        "日付は「97/05/20」のように年/月/日を２けたずつ、"
        "時刻は時（00～23）と分（00～59）を２けたで入れてください。");
}

int LeadingNumber(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        // Stopping here keeps a long run of digits from overflowing and lets the result fit an
        // int.
        if (value > 1000000) break;  // far beyond any hour or minute
    }
    return static_cast<int>(negative ? -value : value);
}

QString StepHour(QStringView text, int direction) {
    // An empty box reads as 0, so a step up gives "01" and a step down gives -1, which becomes
    // "23".
    int hour = LeadingNumber(text) + (direction >= 0 ? 1 : -1);
    // A typed hour beyond the day wraps like 24 does, so the box never shows
    // an hour that cannot be.
    if (hour >= 24) hour = 0;
    if (hour < 0) hour = 23;
    return TwoDigits(hour);
}

QString StepMinute(QStringView text, int direction) {
    int minute = LeadingNumber(text) + (direction >= 0 ? 5 : -5);
    if (minute >= 60) minute = 0;
    // Stepping down from 3 gives -2 and so "55", not 58.
    if (minute < 0) minute = 55;
    return TwoDigits(minute);
}

std::optional<QString> StepDate(QStringView text, int days, int yearForMonthDay) {
    const auto day = schedule::ParseDateWord(text.trimmed(), yearForMonthDay);
    if (!day) return std::nullopt;
    return twodigit::DateText(day->addDays(days));
}

QString DateBoxText(const QDate& day) {
    return twodigit::DateText(day);
}

}  // namespace deadline
