#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include "common/atomic_file.h"
#include "common/schedule/schedule_file.h"

// Editing one day's entries: all lines of the day's entries (entry lines and
// the lines that belong to them by the edit extent) are pulled out into one
// text; the edited text goes back at the end of the file, after every other
// line. Empty lines outside the collected entries are dropped.
namespace schedule {

struct DayEntriesCollection {
    QDate day;
    QString text;                    // each collected line followed by CR LF
    QList<QByteArray> collectedRaw;  // the collected lines' stored bytes, without their ends
    QList<LineEnd> collectedEnds;    // and how each of them ended
    FileError error;                 // the file could not be read
};

// Reads the day's lines; writes nothing.
DayEntriesCollection CollectDayEntries(const QString& scheduleFile, const QDate& day);
// The same over lines already read.
DayEntriesCollection CollectDayEntries(const ScheduleLines& lines, const QDate& day);

// True when editedText is the collected text as it was shown (line breaks of
// any kind): registering it would change nothing the user asked for.
bool EditLeavesDayUnchanged(const DayEntriesCollection& collected, const QString& editedText);

// Replaces the collected lines by editedText: under the lock, reads the file
// as it is now, keeps every line that is not the day's (empty lines dropped),
// keeps the day's lines that were not in the collection (appended meanwhile,
// for instance by the memo program), then writes editedText and one CR LF at
// the end. Line breaks of editedText (LF, CR LF, CR) become CR LF; a line of
// editedText that equals a collected line is written with that line's stored
// bytes and its own end. An empty editedText removes the day's entries.
// An unchanged text (EditLeavesDayUnchanged) writes nothing at all: the file
// is not touched, so a read-only file or a link is no obstacle and no line
// moves.
// The new content of a write-back over the file's lines as they are now, in
// order, each with the bytes and end it is written with (the pass
// WriteBackDayEntries runs under the lock).
struct WrittenLine {
    QByteArray raw;
    LineEnd end = LineEnd::CrLf;
};
QList<WrittenLine> DayWriteBackLines(const ScheduleLines& current,
                                     const DayEntriesCollection& collected,
                                     const QString& editedText);

FileError WriteBackDayEntries(const QString& scheduleFile, const DayEntriesCollection& collected,
                              const QString& editedText);

}  // namespace schedule
