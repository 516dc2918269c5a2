#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <optional>

// Dates as the files hold them: two-digit years, 69-99 for 1969-1999 and
// 00-68 for 2000-2068.
namespace twodigit {

int FullYear(int twoDigitYear);

QString StampText(const QDateTime& when);   // "yy/mm/dd hh:nn"
QString DateText(const QDate& day);         // "yy/mm/dd"
QString CompactDateText(const QDate& day);  // "yymmdd"

// "yy/mm/dd" exactly (two digits each); nullopt for anything else or an impossible day.
std::optional<QDate> ParseDateText(QStringView text);
// "yy/mm/dd hh:nn" exactly; nullopt for anything else.
std::optional<QDateTime> ParseStampText(QStringView text);

}  // namespace twodigit
