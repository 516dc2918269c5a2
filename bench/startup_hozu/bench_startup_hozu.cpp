// Start-up of hozu to its first shown and painted window against two
// programs started the same way: a plain Qt window built with the same kinds
// of controls as Hozu's (seven buttons, the title, fourteen panes of three
// labels, a rule and a list, the title's menu, the same Japanese font), and,
// for reference, an empty window of the same size. Each leaves as soon as its
// window has been painted; the clock stops when the process has ended.
// Prints "startup hozu vs_same_widgets ratio=R" and "startup hozu ratio=R"
// (against the empty window), medians against medians.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/codepage.h"
#include "common/platform/ui/first_paint.h"
#include "common/platform/ui/japanese_fonts.h"

namespace {

// About Hozu's size at 96 DPI.
constexpr int kWidth = 588;
constexpr int kHeight = 451;

int LeaveWhenPainted(QWidget* window) {
    AfterFirstPaint(window, &QCoreApplication::quit);
    window->show();
    return QApplication::exec();
}

int EmptyWindow(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("empty"));
    window.resize(kWidth, kHeight);
    return LeaveWhenPainted(&window);
}

// What any Qt program showing Hozu's kinds of controls must build: a fixed
// window in "ＭＳ Ｐゴシック" with its own background, seven push buttons, a
// bold coloured title with a one-item menu, and fourteen day panes, each a
// date label on a filled background, a weekday and a fortune label, a sunken
// rule and a list holding a few entries, with tooltips.
int SameWidgetsWindow(int argc, char* argv[]) {
    QApplication app(argc, argv);
    RegisterJapaneseFontSubstitutions();
    QWidget window;
    window.setWindowTitle(QStringLiteral("same widgets"));
    window.setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    window.setAutoFillBackground(true);
    QPalette back = window.palette();
    back.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    window.setPalette(back);
    window.setFixedSize(kWidth, kHeight);

    const char16_t* const buttons[] = {u"ﾃﾞｰﾀ整理", u"検 索", u"?", u"≪", u"∥", u"≫", u"終"};
    int left = 284;
    for (const char16_t* caption : buttons) {
        auto* button = new QPushButton(QString::fromUtf16(caption), &window);
        button->setFocusPolicy(Qt::TabFocus);
        button->setGeometry(left, 0, 40, 25);
        left += 42;
    }
    auto* title = new QLabel(QStringLiteral("1997年 5月 4日 ～ 5月17日"), &window);
    QFont bold = window.font();
    bold.setBold(true);
    bold.setPointSize(11);
    title->setFont(bold);
    QPalette blue = title->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    title->setPalette(blue);
    title->setGeometry(68, 8, 160, 20);
    title->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* menu = new QMenu(&window);
    menu->addAction(QStringLiteral("現在の暦で表示(&C)"))->setCheckable(true);

    const char16_t* const weekdays[] = {u"月", u"火", u"水", u"木", u"金", u"土", u"日"};
    for (int n = 0; n < 14; ++n) {
        const int x = n < 7 ? 0 : 292;
        const int top = 28 + 60 * (n % 7);
        auto* date = new QLabel(QString::number(4 + n), &window);
        date->setAlignment(Qt::AlignCenter);
        date->setAutoFillBackground(true);
        date->setGeometry(x, top, 41, 20);
        auto* weekday = new QLabel(QString::fromUtf16(weekdays[n % 7]), &window);
        weekday->setAlignment(Qt::AlignCenter);
        weekday->setGeometry(x, top + 20, 41, 20);
        auto* fortune = new QLabel(QStringLiteral("大安"), &window);
        fortune->setAlignment(Qt::AlignCenter);
        fortune->setGeometry(x, top + 40, 41, 20);
        auto* rule = new QFrame(&window);
        rule->setFrameShape(QFrame::HLine);
        rule->setFrameShadow(QFrame::Sunken);
        rule->setGeometry(x, top - 1, 40, 2);
        auto* list = new QListWidget(&window);
        list->addItems({QStringLiteral("予定%1 ▼").arg(n), QStringLiteral("会議 10:00")});
        list->setGeometry(x + 40, top, 245, 62);
        for (QWidget* part : {static_cast<QWidget*>(date), static_cast<QWidget*>(weekday),
                              static_cast<QWidget*>(fortune), static_cast<QWidget*>(list)}) {
            part->setToolTip(n == 0 ? QStringLiteral("みどりの日") : QString());
        }
    }
    return LeaveWhenPainted(&window);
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
    if (argc > 1 && qstrcmp(argv[1], "--same-widgets") == 0) return SameWidgetsWindow(argc, argv);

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
    const QStringList emptyArgs{QStringLiteral("--empty-window")};
    const QStringList sameArgs{QStringLiteral("--same-widgets")};
    const QStringList hozuArgs{QStringLiteral("97/05/10")};
    // One warm-up run of each, then take turns so all see the same machine load.
    RunOnce(self, emptyArgs, env);
    RunOnce(self, sameArgs, env);
    RunOnce(hozu, hozuArgs, env);
    std::vector<double> empty, same, real;
    for (int i = 0; i < 15; ++i) {
        const double e = RunOnce(self, emptyArgs, env);
        const double s = RunOnce(self, sameArgs, env);
        const double h = RunOnce(hozu, hozuArgs, env);
        if (e < 0 || s < 0 || h < 0) return 1;
        empty.push_back(e);
        same.push_back(s);
        real.push_back(h);
    }
    std::printf("startup hozu vs_same_widgets ratio=%.2f\n", Median(real) / Median(same));
    std::printf("startup hozu ratio=%.2f\n", Median(real) / Median(empty));
    std::fprintf(stderr,
                 "hozu %.1f ms, same widgets %.1f ms, empty window %.1f ms (medians of %zu)\n",
                 Median(real), Median(same), Median(empty), real.size());
    return 0;
}
