/*
 * Scans the schedule file once, without taking the schedule lock, and collects the lines due today
 * and tomorrow. Matching works on the stored bytes, and only lines that match are decoded.
 */
#include "common/schedule/today_schedule.h"

#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "common/codepage.h"
#include "common/line_reader.h"
#include "common/schedule/date_word.h"

namespace schedule {

DueEntries DueScheduleEntries(const QString& scheduleFile, const QDate& today) {
    DueEntries due;
    const QFileInfo info(scheduleFile);
    if (!info.exists()) return due;
    due.fileExists = true;
    LineReader reader(scheduleFile);
    if (!reader.IsOpen() || info.isDir()) {
        due.error = FileError::Of(scheduleFile, FileStep::Read,
                                  SystemErrorText(info.isDir() ? EISDIR : errno));
        return due;
    }
    // addDays carries over month ends: on 31 January a line with the word 01 is due tomorrow.
    const QDate tomorrow = today.addDays(1);
    while (reader.Next()) {
        const QByteArrayView line(reader.LineData(), reader.LineLength());
        // A space byte is never the second half of a code page 932 character, so no decoding is
        // needed here.
        const qsizetype space = line.indexOf(' ');
        if (space < 0) continue;
        const NormalizedDate date = NormalizeDatePartBytes(line.first(space));
        if (date.form == DateForm::None) continue;
        if (MatchesDay(date, today)) due.today << cp932::Decode(line);
        if (MatchesDay(date, tomorrow)) due.tomorrow << cp932::Decode(line);
    }
    // Lines gathered before a failed read are dropped, so a partial list cannot pass for the whole
    // one.
    if (reader.Failed()) {
        due.today.clear();
        due.tomorrow.clear();
        due.error = FileError::Of(scheduleFile, FileStep::Read, SystemErrorText(EIO));
    }
    return due;
}

}  // namespace schedule
