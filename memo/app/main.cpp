#include <QApplication>
#include <QDir>
#include <QStringList>
#include <QTimer>
#include <cstdio>

#include "common/platform/ui/first_paint.h"
#include "common/platform/ui/japanese_fonts.h"
#include "common/platform/ui/qt_translations.h"
#include "common/platform/ui/window_channel.h"
#include "memo/hyper/hyper_memos.h"
#include "memo/list/memo_list.h"
#include "memo/print/memo_printer.h"
#include "memo/schedule_link/schedule_links.h"
#include "memo/special/special_memos.h"
#include "memo/window/main_window.h"
#include "memo/window/memo_file_list.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kanvo"));
    RegisterJapaneseFontSubstitutions();
    InstallQtTranslations();
    // The help memo file and its pictures ship beside the program and are
    // copied into the program folder the first time they are missing there.
    memo_files::InstallShippedHelp();

    // The command line, taken whole, is the memo file to open.
    const QString commandLine = QApplication::arguments().mid(1).join(QLatin1Char(' '));
    // One Kanvo per program folder, since that folder decides which files it
    // writes: when one already runs, it takes the file (or just comes
    // forward) and this start ends. The channel is claimed before anything
    // of the start-up can show a message, so a start made meanwhile finds it.
    const QString handed = commandLine.isEmpty()
                               ? QString()
                               : memo_files::Locate(commandLine, QDir::currentPath()).Path();
    WindowChannelServer channel(QStringLiteral("Kanvo"));
    // The running one may still be starting up: it answers once it serves events.
    if (!channel.IsListening() && OpenFileInWindow(QStringLiteral("Kanvo"), handed, 20000))
        return 0;

    MainWindow window;
    // Another program (Hozu, or a second Kanvo) can ask this window to close
    // through the same close sequence as the close box; asked while the
    // start-up still runs, it closes once the window is up.
    bool closeWhenShown = false;
    QObject::connect(&channel, &WindowChannelServer::CloseRequested, &window, [&] {
        if (window.isVisible()) {
            window.close();
        } else {
            closeWhenShown = true;
        }
    });
    QObject::connect(&channel, &WindowChannelServer::OpenRequested, &window,
                     &MainWindow::OpenHandedFile);
    // The features hook in before start-up, whose last step is the schedule check.
    const SpecialMemos memos = AttachSpecialMemos(&window);
    new HyperMemos(&window, memos.opener, memos.toolbar);
    new ScheduleLinks(&window);
    AttachMemoList(&window);
    new MemoPrinter(&window);
    window.Startup(commandLine);
    window.show();
    if (closeWhenShown) QTimer::singleShot(0, &window, &QWidget::close);

    // $KANVO_EXIT_WHEN_SHOWN: once the first window has been painted, say
    // "shown" on standard output and leave (start-up benchmark: its clock
    // stops at the line, so the close sequence that follows is not counted).
    if (qEnvironmentVariableIsSet("KANVO_EXIT_WHEN_SHOWN")) {
        AfterFirstPaint(&window, [] {
            std::fputs("shown\n", stdout);
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }
    return app.exec();
}
