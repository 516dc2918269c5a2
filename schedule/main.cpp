#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <optional>

#include "common/clock.h"
#include "common/platform/program_dir.h"
#include "common/platform/ui/first_paint.h"
#include "common/platform/ui/japanese_fonts.h"
#include "common/platform/ui/qt_translations.h"
#include "common/schedule/schedule_file.h"
#include "schedule/ical/ics_export.h"
#include "schedule/two_week_window.h"
#include "schedule/unattended_prompts.h"

namespace {

// $HOZU_PRINT_VIEW: writes what the window shows (title, then one line per
// pane: its date and entries) to standard output once it is up, so the
// end-to-end tests can see which weeks a started program draws.
void PrintView(const TwoWeekWindow& window) {
    const schedule::TwoWeekView& view = window.View();
    QString out = QStringLiteral("title %1\n").arg(view.title);
    for (int n = 0; n < schedule::kPaneCount; ++n) {
        const schedule::PaneView& pane = view.panes[n];
        out += QStringLiteral("pane %1 %2%3%4 %5\n")
                   .arg(n)
                   .arg(pane.date.toString(Qt::ISODate))
                   .arg(n == view.highlightedPane ? QStringLiteral(" today") : QString())
                   .arg(pane.red ? QStringLiteral(" red") : QString())
                   .arg(pane.entries.join(QStringLiteral(" | ")));
    }
    std::fputs(out.toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// hozu --export-ics FILE: HOZU.DAT as an iCalendar file, without a window
// (for a cron job or a script that publishes the calendar).
int ExportIcsCommand(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3 || args[2].isEmpty()) {
        std::fputs("usage: hozu --export-ics FILE\n", stderr);
        return 2;
    }
    const QString target = QFileInfo(args[2]).absoluteFilePath();
    const FileError error = schedule::ical::ExportIcs(schedule::ScheduleFilePath(ProgramDir()),
                                                      target, clock_source::Now());
    if (!error.Ok()) {
        std::fputs(("hozu: iCalendar ファイルを書き出せませんでした: " + error.ToString() + u'\n')
                       .toLocal8Bit()
                       .constData(),
                   stderr);
        return 1;
    }
    return 0;
}

}  // namespace

// hozu [date]: the two-week schedule calendar, anchored on the date given
// ("YY/MM/DD" as the memo program passes it) or on today.
// hozu --export-ics FILE: see ExportIcsCommand.
int main(int argc, char* argv[]) {
    if (argc >= 2 && std::strcmp(argv[1], "--export-ics") == 0) return ExportIcsCommand(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Hozu"));
    RegisterJapaneseFontSubstitutions();
    InstallQtTranslations();
    ProgramDir();

    // $KANVO_EXIT_WHEN_SHOWN: leave as soon as the first window is painted (start-up
    // benchmark, end-to-end tests). Nobody is there to answer a message box,
    // so none may be shown: messages go to standard error instead.
    const bool exitWhenShown = qEnvironmentVariableIsSet("KANVO_EXIT_WHEN_SHOWN");
    std::optional<UnattendedPrompts> unattended;
    if (exitWhenShown) unattended.emplace();

    // The whole command line after the program name is the date.
    const QString commandLine = QApplication::arguments().mid(1).join(u' ');
    TwoWeekWindow window(commandLine);
    window.show();

    if (qEnvironmentVariableIsSet("HOZU_PRINT_VIEW")) PrintView(window);
    if (exitWhenShown) AfterFirstPaint(&window, &QCoreApplication::quit);
    return QApplication::exec();
}
