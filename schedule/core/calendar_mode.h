#pragma once

#include <QString>

#include "common/atomic_file.h"

// Which calendar rules Hozu draws with, and the small file beside Kanvo.ini
// that remembers the user's choice (and Hozu's other choices of its own). The described rules
// (fixed tables) are the default; the current ones follow today's holiday law and compute the
// six-day labels.
namespace schedule {

enum class CalendarRules { Described, Current };

// "HozuCal.ini" in the program folder.
QString CalendarModePath(const QString& programDir);

// The remembered rules: Current only when the file says so in full; a
// missing, unreadable or unrecognised file means Described.
CalendarRules ReadCalendarMode(const QString& path);

// Writes the choice through an atomic replace; the old file stays as it was
// when any step fails.
FileError WriteCalendarMode(const QString& path, CalendarRules rules);

// The iCalendar file Hozu keeps up to date after each change it makes to
// HOZU.DAT (empty: none), kept in the same file. Each writer keeps what the
// other wrote.
QString ReadAutoIcsFile(const QString& path);
FileError WriteAutoIcsFile(const QString& path, const QString& icsFile);

}  // namespace schedule
