#include "schedule/core/calendar_mode.h"

#include <QDir>
#include <QFile>

namespace schedule {
namespace {

constexpr char kKey[] = "CurrentCalendar=";
// The file is a line or two; anything much larger is not ours.
constexpr qint64 kLargestFile = 4096;

}  // namespace

QString CalendarModePath(const QString& programDir) {
    return QDir(programDir).filePath(QStringLiteral("HozuCal.ini"));
}

CalendarRules ReadCalendarMode(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return CalendarRules::Described;
    const QByteArray content = file.read(kLargestFile + 1);
    if (content.size() > kLargestFile) return CalendarRules::Described;
    for (const QByteArray& raw : content.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith(kKey)) {
            return line.mid(qstrlen(kKey)) == "1" ? CalendarRules::Current
                                                  : CalendarRules::Described;
        }
    }
    return CalendarRules::Described;
}

FileError WriteCalendarMode(const QString& path, CalendarRules rules) {
    AtomicFile file(path, TempPathFor(path));
    const QByteArray line =
        QByteArray(kKey) + (rules == CalendarRules::Current ? "1" : "0") + "\r\n";
    if (!file.Open() || !file.Write(line) || !file.Commit()) return file.Error();
    return {};
}

}  // namespace schedule
