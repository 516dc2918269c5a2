#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include "common/atomic_file.h"

// Events of an iCalendar (RFC 5545) file as HOZU.DAT entries, by the add
// dialog's rules: a date text, one line of schedule text, a note. Nothing is
// written until the user has seen the whole plan; what cannot be taken is
// named with its reason.
namespace schedule::ical {

struct ImportEntry {
    QString dateText;           // "yy/mm/dd", "mm/dd" (yearly) or "dd" (monthly)
    QString scheduleText;       // "hh:mm " first for a timed event, then the summary's first line
    QString note;               // the description; its lines follow the entry
    QString FirstLine() const;  // the entry line as the file will hold it
};

struct SkippedEvent {
    QString what;    // the event's summary and start, or the line that could not be read
    QString reason;  // in Japanese, for the user
};

struct ImportPlan {
    QList<ImportEntry> entries;
    QList<SkippedEvent> skipped;
    // Characters code page 932 cannot hold, each once; their events are
    // among the skipped ones.
    QString unencodable;
    FileError error;  // the .ics file could not be read
};

// existingLines: HOZU.DAT's lines as text; an event whose entry line is
// already there is skipped, so importing a calendar exported from this file
// does not double it.
ImportPlan PlanIcsImport(QByteArrayView content, const QStringList& existingLines = {});
// The same over a file; a file that cannot be read gives plan.error.
ImportPlan PlanIcsImportFile(const QString& icsPath, const QString& scheduleFile);

// Appends every planned entry in one locked append (the add dialog's lock
// and encoding); all or nothing.
FileError ApplyIcsImport(const QString& scheduleFile, const ImportPlan& plan);

// The one question shown before anything is written: the entries to add,
// then what is left out and why. unencodableMessage is the program's text
// for characters the file cannot hold, given the characters.
QString ImportConfirmationText(const ImportPlan& plan, const QString& unencodableMessage);

}  // namespace schedule::ical
