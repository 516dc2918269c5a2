#pragma once

#include <QString>
#include <QStringList>

#include "common/atomic_file.h"
#include "common/line_reader.h"

// Lists every line of HOZU.DAT that holds a text: entry, note and memo body
// lines alike, each whole (a comma has no meaning), compared exactly (case,
// full- and half-width count as different).
namespace schedule {

struct SearchResult {
    QStringList lines;  // matching lines in file order
    FileError error;    // the file exists but cannot be read

    // The message box text: each line followed by a line break ("\r\n");
    // empty when nothing matched.
    QString MessageText() const;
};

// An empty needle finds nothing; a missing file has no lines.
SearchResult SearchSchedule(const QString& scheduleFile, const QString& needle);
// The same search over the file's content already in memory.
SearchResult SearchSchedule(LineReader::InMemory, QByteArrayView content, const QString& needle);

}  // namespace schedule
