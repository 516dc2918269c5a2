/*
 * Gives each test a temporary program folder with a fixed clock and screen, plus helpers that read
 * texts, colours and positions from widgets. The constructor sets up this state and the destructor
 * takes the folder variable and the clock back, so a ScheduleHome has to exist before the window
 * under test. File texts pass through code page 932 on the way in and out.
 */
#include "tests/schedule/schedule_test_support.h"

#include <QFile>

#include "common/clock.h"
#include "common/codepage.h"
#include "common/platform/program_dir.h"
#include "common/platform/ui/twips.h"

ScheduleHome::ScheduleHome(const QDateTime& now) {
    qputenv("KANVO_HOME", dir_.path().toLocal8Bit());
    ResetProgramDirForTesting();
    clock_source::SetNowForTesting(now);
    screen_source::SetScreenSizeForTesting(QSize(1024, 768));
    twips::SetTwipsPerPixelForTesting(15);
}

ScheduleHome::~ScheduleHome() {
    clock_source::SetNowForTesting(std::nullopt);
    qunsetenv("KANVO_HOME");
    ResetProgramDirForTesting();
}

QString ScheduleHome::Path(const QString& name) const {
    return dir_.filePath(name);
}

QByteArray StoredLines(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) bytes += cp932::Encode(line) + "\r\n";
    return bytes;
}

void ScheduleHome::WriteSchedule(const QStringList& lines) const {
    WriteBytes(QStringLiteral("HOZU.DAT"), StoredLines(lines));
}

void ScheduleHome::WriteBytes(const QString& name, const QByteArray& bytes) const {
    QFile f(Path(name));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

QByteArray ScheduleHome::Bytes(const QString& name) const {
    QFile f(Path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList ScheduleHome::Lines(const QString& name) const {
    QStringList lines = cp932::Decode(Bytes(name)).split(QStringLiteral("\r\n"));
    // Text ending in CR LF splits into one empty part too many: "a\r\n" gives "a" and "". An empty
    // file gives a single empty part, so its list ends up empty.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QColor TextColour(const QWidget* w) {
    return w->palette().color(QPalette::WindowText);
}

QColor BackColour(const QWidget* w) {
    return w->palette().color(QPalette::Window);
}

QStringList ItemTexts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts.append(list->item(i)->text());
    return texts;
}

QRect TwipsIn(const QWidget* window, const QWidget* w) {
    return twips::RectInTwips(QRect(w->mapTo(window, QPoint(0, 0)), w->size()));
}
