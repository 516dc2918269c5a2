/*
 * Keeps two settings as key=value lines in one small file. WriteFile replaces the whole file, so
 * each public writer first reads the other setting and passes it along; lines with other keys are
 * not carried over.
 */
#include "schedule/core/calendar_mode.h"

#include <QDir>
#include <QFile>
#include <optional>

namespace schedule {
namespace {

// The equals sign belongs to the key, so whatever follows the match is the value.
constexpr char kKey[] = "CurrentCalendar=";
constexpr char kIcsKey[] = "AutoIcsFile=";
// The file is a line or two; anything much larger is not ours.
constexpr qint64 kLargestFile = 4096;

// The value of a key's line ("" when the file or the line is missing).
std::optional<QByteArray> ReadValue(const QString& path, const char* key) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // Asking for one byte more than the limit tells a file of exactly 4096 bytes, which is
    // accepted, from a longer one.
    const QByteArray content = file.read(kLargestFile + 1);
    if (content.size() > kLargestFile) return std::nullopt;
    for (const QByteArray& raw : content.split('\n')) {
        // Trimming removes the CR that splitting at LF leaves behind.
        const QByteArray line = raw.trimmed();
        if (line.startsWith(key)) return line.mid(qstrlen(key));
    }
    return std::nullopt;
}

FileError WriteFile(const QString& path, CalendarRules rules, const QString& icsFile) {
    AtomicFile file(path, TempPathFor(path));
    QByteArray content = QByteArray(kKey) + (rules == CalendarRules::Current ? "1" : "0") + "\r\n";
    // An empty path writes no line, which reads back as an empty string.
    if (!icsFile.isEmpty()) content += kIcsKey + icsFile.toUtf8() + "\r\n";
    if (!file.Open() || !file.Write(content) || !file.Commit()) return file.Error();
    return {};
}

}  // namespace

QString CalendarModePath(const QString& programDir) {
    return QDir(programDir).filePath(QStringLiteral("HozuCal.ini"));
}

CalendarRules ReadCalendarMode(const QString& path) {
    return ReadValue(path, kKey).value_or(QByteArray()) == "1" ? CalendarRules::Current
                                                               : CalendarRules::Described;
}

FileError WriteCalendarMode(const QString& path, CalendarRules rules) {
    return WriteFile(path, rules, ReadAutoIcsFile(path));
}

QString ReadAutoIcsFile(const QString& path) {
    return QString::fromUtf8(ReadValue(path, kIcsKey).value_or(QByteArray()));
}

FileError WriteAutoIcsFile(const QString& path, const QString& icsFile) {
    return WriteFile(path, ReadCalendarMode(path), icsFile);
}

}  // namespace schedule
