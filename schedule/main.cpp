#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <optional>

#include "common/platform/program_dir.h"
#include "common/platform/ui/first_paint.h"
#include "common/platform/ui/japanese_fonts.h"
#include "common/platform/ui/qt_translations.h"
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

}  // namespace

// hozu [date]: the two-week schedule calendar, anchored on the date given
// ("YY/MM/DD" as the memo program passes it) or on today.
int main(int argc, char* argv[]) {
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
