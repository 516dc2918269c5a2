#pragma once

#include <QString>
#include <QStringList>

#include "common/atomic_file.h"

// Adding one entry from the add dialog: the date text as typed (not checked:
// 12/24 makes a yearly entry, 05 a monthly one), one space, the schedule
// text, " ▼" when a note follows, then the note's lines.
namespace schedule {

// The schedule text is kept to one line: everything before its first line
// break (CR, LF, U+2028 or U+2029).
QString FirstLineOf(const QString& text);

// Both the date text and the schedule text must be non-empty.
bool NewEntryIsComplete(const QString& dateText, const QString& scheduleText);

// The lines to append; the note's line breaks make further lines.
QStringList NewEntryLines(const QString& dateText, const QString& scheduleText,
                          const QString& note);

// Appends NewEntryLines under the lock. An incomplete entry writes nothing
// and gives an error with step "empty"; text that cannot be encoded gives
// step FileStep::Encode (see AppendScheduleLines).
FileError AddScheduleEntry(const QString& scheduleFile, const QString& dateText,
                           const QString& scheduleText, const QString& note);

}  // namespace schedule
