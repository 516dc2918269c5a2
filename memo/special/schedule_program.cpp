/*
 * Starts the schedule program from the program folder, builds the matching command line as text,
 * and closes a running instance, which it finds by its window caption.
 */
#include "memo/special/schedule_program.h"

#include "common/platform/program_dir.h"
#include "common/platform/ui/window_channel.h"

namespace schedule_program {

QString CommandLine(const QString& date) {
    QString line = ProgramDir() + QStringLiteral("HOZU.EXE");
    // Without a date the line ends at the program name, with no trailing blank.
    if (!date.isEmpty()) line += u' ' + date;
    return line;
}

bool CloseRunning() {
    const QString caption = QString::fromLatin1(kCaption);
    if (!FindWindowByCaption(caption)) return false;
    return CloseWindowByCaption(caption, /*wait=*/true);
}

LaunchResult Start(const QString& date) {
    QStringList arguments;
    if (!date.isEmpty()) arguments << date;
    return StartDetached(ProgramDir() + QStringLiteral("HOZU.EXE"), arguments);
}

}  // namespace schedule_program
