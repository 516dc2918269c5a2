// Start-up of kanvo to its first shown window against a program that shows an
// empty Qt window of the same size. Both are started as processes the same
// way; each says "shown" on standard output from a zero-time timer set right
// after show() and the clock stops at that line, so what each does on its
// way out (kanvo's close sequence writes the settings file) is not counted.
// Prints "startup kanvo ratio=R" (median against median).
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
    window.resize(583, 320);  // Kanvo's 8745 x 4800 twips at 96 DPI
    window.show();
    QTimer::singleShot(0, &app, [] {
        std::fputs("shown\n", stdout);
        std::fflush(stdout);
        QCoreApplication::quit();
    });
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
    double shownMs = -1;
    QByteArray out;
    while (shownMs < 0 && process.waitForReadyRead(60000)) {
        out += process.readAllStandardOutput();
        if (out.contains("shown\n")) shownMs = timer.nsecsElapsed() / 1e6;
    }
    if (shownMs < 0 || !process.waitForFinished(60000) ||
        process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s did not show its window and finish cleanly\n",
                     qPrintable(program));
        return -1;
    }
    return shownMs;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A memo file of a few years' use: 1,500 memos of three to six lines.
QByteArray SampleMemoFile() {
    QByteArray content;
    for (int i = 0; i < 1500; ++i) {
        const int year = 97 - i / 500, month = 12 - (i / 40) % 12, day = 28 - i % 28;
        content += cp932::Encode(QStringLiteral("[メモ%1 打ち合わせの件] %2/%3/%4 %5:%6\r\n")
                                     .arg(i)
                                     .arg(year, 2, 10, QLatin1Char('0'))
                                     .arg(month, 2, 10, QLatin1Char('0'))
                                     .arg(day, 2, 10, QLatin1Char('0'))
                                     .arg(9 + i % 10, 2, 10, QLatin1Char('0'))
                                     .arg(i % 60, 2, 10, QLatin1Char('0')));
        for (int line = 0; line < 3 + i % 4; ++line) {
            content += cp932::Encode(
                QStringLiteral("　本文の%1行目：資料を確認して連絡すること\r\n").arg(line + 1));
        }
    }
    return content;
}

bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc > 1 && qstrcmp(argv[1], "--empty-window") == 0) return EmptyWindow(argc, argv);

    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    if (!home.isValid()) return 1;
    const QString memoFile = home.filePath(QStringLiteral("KANVO.KVN"));
    if (!Write(memoFile, SampleMemoFile())) return 1;
    // Two more memo files for the tab strip, and the settings of a user who
    // chose a display mode and a title font.
    if (!Write(home.filePath(QStringLiteral("仕事.KVN")),
               cp932::Encode(u"[予定] 97/05/01 10:00\r\n本文\r\n")) ||
        !Write(home.filePath(QStringLiteral("家計簿.KVN")), QByteArray()) ||
        !Write(
            home.filePath(QStringLiteral("Kanvo.ini")),
            cp932::Encode(u"[Kanvo]\r\nLeft= 1500\r\nTop= 1200\r\nWidth= 8745\r\nHeight= 4800\r\n"
                          u"TimeStamp=MID\r\nEditor=Notepad.exe\r\n"
                          u"TFont =ＭＳ ゴシック, 10.5,80000008,\r\n"))) {
        return 1;
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KANVO_HOME"), home.path());
    env.insert(QStringLiteral("KANVO_NOW"), QStringLiteral("1997-05-10T10:00"));
    env.insert(QStringLiteral("KANVO_EXIT_WHEN_SHOWN"), QStringLiteral("1"));
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM"))) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }

    const QString self = QCoreApplication::applicationFilePath();
    const QString kanvo = QStringLiteral(KANVO_EXE);
    const QStringList emptyArgs{QStringLiteral("--empty-window")};
    const QStringList kanvoArgs{memoFile};
    // One warm-up run of each (it also installs the help file), then
    // alternate so both see the same machine load.
    RunOnce(self, emptyArgs, env);
    RunOnce(kanvo, kanvoArgs, env);
    std::vector<double> empty, real;
    for (int i = 0; i < 15; ++i) {
        const double e = RunOnce(self, emptyArgs, env);
        const double k = RunOnce(kanvo, kanvoArgs, env);
        if (e < 0 || k < 0) return 1;
        empty.push_back(e);
        real.push_back(k);
    }
    const double ratio = Median(real) / Median(empty);
    std::printf("startup kanvo ratio=%.2f\n", ratio);
    std::fprintf(stderr, "kanvo %.1f ms, empty window %.1f ms (medians of %zu)\n", Median(real),
                 Median(empty), real.size());
    return 0;
}
