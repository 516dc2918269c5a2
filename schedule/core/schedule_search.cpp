/*
 * Finds the lines of a schedule that contain a given text, from a file or from bytes in memory.
 * Both entry points share one loop that reads, decodes and compares line by line; the file version
 * adds error reporting.
 */
#include "schedule/core/schedule_search.h"

#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "common/codepage.h"
#include "common/line_reader.h"

namespace schedule {

QString SearchResult::MessageText() const {
    QString text;
    for (const QString& line : lines) text += line + QStringLiteral("\r\n");
    return text;
}

namespace {

void SearchFrom(LineReader& reader, const QString& needle, SearchResult* result) {
    while (reader.Next()) {
        // Decoding comes before comparing because the second byte of a CP932 character can equal
        // an ASCII character, so a byte search could match half a character.
        QString line = cp932::Decode(QByteArrayView(reader.LineData(), reader.LineLength()));
        if (line.contains(needle, Qt::CaseSensitive)) result->lines << std::move(line);
    }
}

}  // namespace

SearchResult SearchSchedule(const QString& scheduleFile, const QString& needle) {
    SearchResult result;
    const QFileInfo info(scheduleFile);
    // A missing file counts as no hits, not as an error.
    if (needle.isEmpty() || !info.exists()) return result;
    LineReader reader(scheduleFile);
    if (!reader.IsOpen() || info.isDir()) {
        // errno must be read before other calls can change it; a directory gets EISDIR explicitly.
        result.error = FileError::Of(scheduleFile, FileStep::Read,
                                     SystemErrorText(info.isDir() ? EISDIR : errno));
        return result;
    }
    SearchFrom(reader, needle, &result);
    if (reader.Failed()) {
        // Hits found before a read failure are dropped, so a partial list is never taken for a
        // full one.
        result.lines.clear();
        result.error = FileError::Of(scheduleFile, FileStep::Read, SystemErrorText(EIO));
    }
    return result;
}

SearchResult SearchSchedule(LineReader::InMemory tag, QByteArrayView content,
                            const QString& needle) {
    SearchResult result;
    if (needle.isEmpty()) return result;
    LineReader reader(tag, content);
    SearchFrom(reader, needle, &result);
    return result;
}

}  // namespace schedule
