#pragma once

#include <QString>
#include <QStringList>

#include "common/atomic_file.h"

// What registering a deadline memo writes: the entry for the schedule
// program and the memo's header line, whose stamp is the deadline.
namespace deadline {

// The lines appended to HOZU.DAT: the entry line, then the body's lines.
// The entry line is the date and a space (a deadline at 00:00 has no time)
// or the whole deadline text and a space, then the title without its mark
// and " ▼".
QStringList DeadlineEntryLines(const QString& deadlineText, const QString& title,
                               const QString& body);

// "[" title "] " deadline: the memo keeps its mark; the stamp is the deadline.
QString DeadlineHeader(const QString& title, const QString& deadlineText);

// Appends the entry under the schedule file's lock. On an error nothing of
// the entry is in the file.
FileError AppendDeadlineEntry(const QString& scheduleFile, const QString& deadlineText,
                              const QString& title, const QString& body);

// The text of the message for an append that failed.
QString AppendFailureText(const FileError& error);

}  // namespace deadline
