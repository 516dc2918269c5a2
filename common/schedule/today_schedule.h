#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "common/atomic_file.h"

// The data side of the memo program's start-up check: which lines of
// HOZU.DAT are due today and tomorrow (one-time, yearly and monthly entries).
namespace schedule {

struct DueEntries {
    QStringList today;     // whole lines, date word included, in file order
    QStringList tomorrow;  // likewise
    bool fileExists = false;
    FileError error;  // the file exists but cannot be read

    bool Empty() const { return today.isEmpty() && tomorrow.isEmpty(); }
};

// A missing file gives no lines and no error.
DueEntries DueScheduleEntries(const QString& scheduleFile, const QDate& today);

}  // namespace schedule
