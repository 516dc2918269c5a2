// Start-up of hozu to its first shown window against a program that shows an
// empty Qt window, both started as processes the same way and left as soon
// as their window is up. Prints "startup hozu ratio=R" (median against median).
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/codepage.h"

namespace {

int EmptyWindow(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("empty"));
    window.resize(588, 451);  // about Hozu's size at 96 DPI
    window.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return QApplication::exec();
}

double RunOnce(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& env) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s did not finish cleanly\n", qPrintable(program));
        return -1;
    }
    return timer.nsecsElapsed() / 1e6;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc > 1 && qstrcmp(argv[1], "--empty-window") == 0) return EmptyWindow(argc, argv);

    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    if (!home.isValid()) return 1;
    // A schedule file of a few years' use: 2,000 entry lines with notes.
    QByteArray content;
    for (int i = 0; i < 2000; ++i) {
        const int month = i % 12 + 1, day = i % 28 + 1, year = 94 + i / 400;
        content += cp932::Encode(QStringLiteral("%1/%2/%3 予定%4 ▼\r\n補足の行\r\n")
                                     .arg(year, 2, 10, QLatin1Char('0'))
                                     .arg(month, 2, 10, QLatin1Char('0'))
                                     .arg(day, 2, 10, QLatin1Char('0'))
                                     .arg(i));
    }
    QFile file(home.filePath(QStringLiteral("HOZU.DAT")));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) return 1;
    file.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KANVO_HOME"), home.path());
    env.insert(QStringLiteral("KANVO_NOW"), QStringLiteral("1997-05-10T10:00"));
    env.insert(QStringLiteral("KANVO_EXIT_WHEN_SHOWN"), QStringLiteral("1"));
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM"))) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }

    const QString self = QCoreApplication::applicationFilePath();
    const QString hozu = QStringLiteral(HOZU_EXE);
    // One warm-up run of each, then alternate so both see the same machine load.
    RunOnce(self, {QStringLiteral("--empty-window")}, env);
    RunOnce(hozu, {QStringLiteral("97/05/10")}, env);
    std::vector<double> empty, real;
    for (int i = 0; i < 15; ++i) {
        const double e = RunOnce(self, {QStringLiteral("--empty-window")}, env);
        const double h = RunOnce(hozu, {QStringLiteral("97/05/10")}, env);
        if (e < 0 || h < 0) return 1;
        empty.push_back(e);
        real.push_back(h);
    }
    const double ratio = Median(real) / Median(empty);
    std::printf("startup hozu ratio=%.2f\n", ratio);
    std::fprintf(stderr, "hozu %.1f ms, empty window %.1f ms (medians of %zu)\n", Median(real),
                 Median(empty), real.size());
    return 0;
}
