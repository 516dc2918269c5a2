// Start-up of kanvo to its first shown and painted window against two
// programs started the same way: a plain Qt window built with the same kinds
// of controls as Kanvo's (its menus with as many items, the tab bar, a
// 100-row grid, the two text boxes, toolbar pictures and buttons, the same
// Japanese fonts), and, for reference, an empty window of the same size. Each
// says "shown" on standard output once its window has been painted and the
// clock stops at that line, so what each does on its way out (kanvo's close
// sequence writes the settings file) is not counted.
// Prints "startup kanvo vs_same_widgets ratio=R" and "startup kanvo ratio=R"
// (against the empty window), medians against medians.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/codepage.h"
#include "common/platform/ui/first_paint.h"
#include "common/platform/ui/japanese_fonts.h"

namespace {

// Kanvo's window at 96 DPI: 8745 x 4800 twips.
constexpr int kWidth = 583;
constexpr int kHeight = 320;

int SayShownWhenPainted(QWidget* window) {
    AfterFirstPaint(window, [] {
        std::fputs("shown\n", stdout);
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    window->show();
    return QApplication::exec();
}

int EmptyWindow(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("empty"));
    window.resize(kWidth, kHeight);
    return SayShownWhenPainted(&window);
}

// What any Qt program showing Kanvo's kinds of controls must build: a main
// window whose menu bar holds six menus and four submenus with 40 items and
// 15 separators (Kanvo's count with the whole-file search), a tab bar with
// the three files' tabs, a two-column grid filled with the first 100 titles
// and stamps of the memo file in the title font the settings name, two text
// boxes in the memo font, eight toolbar pictures and four buttons.
int SameWidgetsWindow(int argc, char* argv[]) {
    QApplication app(argc, argv);
    RegisterJapaneseFontSubstitutions();
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("same widgets"));
    window.resize(kWidth, kHeight);

    const char16_t* const barMenus[] = {u"ﾌｧｲﾙ(&F)", u"編集(&E)",   u"表示(&V)",
                                        u"検索(&S)", u"ｵﾌﾟｼｮﾝ(&O)", u"ﾍﾙﾌﾟ(&H)"};
    QList<QMenu*> menus;
    for (const char16_t* caption : barMenus) {
        menus << window.menuBar()->addMenu(QString::fromUtf16(caption));
    }
    // Nested as Kanvo's: title display (with its own submenu), date sort, fonts.
    QMenu* titleMenu = menus[2]->addMenu(QStringLiteral("ﾀｲﾄﾙの表示方法"));
    menus << titleMenu << titleMenu->addMenu(QStringLiteral("ﾀｲﾄﾙのみ表示"))
          << menus[2]->addMenu(QStringLiteral("日付ｿｰﾄ(&D)"))
          << menus[4]->addMenu(QStringLiteral("ﾌｫﾝﾄ変更(&F)"));
    for (int i = 0; i < 40; ++i) {
        QMenu* menu = menus[i % menus.size()];
        QAction* item = menu->addAction(QStringLiteral("メモの項目%1(&%2)").arg(i).arg(i % 10));
        if (i < 4) item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_A + i)));
        if (i % 8 == 3) item->setEnabled(false);
        if (i < 15) menu->addSeparator();
    }

    auto* surface = new QWidget(&window);
    window.setCentralWidget(surface);
    auto* tabs = new QTabBar(surface);
    for (const char16_t* name : {u"KANVO", u"仕事", u"家計簿"}) {
        tabs->addTab(QString::fromUtf16(name));
    }
    tabs->setGeometry(4, 32, 566, 24);

    auto* grid = new QTableWidget(100, 2, surface);
    QFont titleFont(QStringLiteral("ＭＳ ゴシック"));
    titleFont.setPointSizeF(10.5);
    grid->setFont(titleFont);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    for (int row = 0; row < 100; ++row) {
        grid->setItem(row, 0,
                      new QTableWidgetItem(QStringLiteral("メモ%1 打ち合わせの件").arg(row)));
        grid->setItem(row, 1,
                      new QTableWidgetItem(QStringLiteral("97/12/%1 09:%2")
                                               .arg(28 - row % 28, 2, 10, QLatin1Char('0'))
                                               .arg(row % 60, 2, 10, QLatin1Char('0'))));
    }
    grid->setGeometry(8, 64, 305, 203);

    const QFont memoFont(QStringLiteral("ＭＳ 明朝"), 9);
    auto* titleBox = new QPlainTextEdit(surface);
    titleBox->setFont(memoFont);
    titleBox->setGeometry(320, 4, 241, 27);
    auto* bodyBox = new QPlainTextEdit(surface);
    bodyBox->setFont(memoFont);
    bodyBox->setGeometry(316, 64, 247, 203);

    for (int i = 0; i < 8; ++i) {
        QPixmap picture(25, 25);
        picture.fill(Qt::lightGray);
        QPainter paint(&picture);
        paint.drawRect(2, 2, 20, 20);
        paint.end();
        auto* image = new QLabel(surface);
        image->setPixmap(picture);
        image->setGeometry(24 * i, 4, 25, 25);
    }
    const char16_t* const buttons[] = {u"", u"∩", u"登録", u"終了"};
    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(QString::fromUtf16(buttons[i]), surface);
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(196 + 40 * i, 4, 37, 25);
    }
    return SayShownWhenPainted(&window);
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
    if (argc > 1 && qstrcmp(argv[1], "--same-widgets") == 0) return SameWidgetsWindow(argc, argv);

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
    const QStringList sameArgs{QStringLiteral("--same-widgets")};
    const QStringList kanvoArgs{memoFile};
    // One warm-up run of each (it also installs the help file), then take
    // turns so all see the same machine load.
    RunOnce(self, emptyArgs, env);
    RunOnce(self, sameArgs, env);
    RunOnce(kanvo, kanvoArgs, env);
    std::vector<double> empty, same, real;
    for (int i = 0; i < 15; ++i) {
        const double e = RunOnce(self, emptyArgs, env);
        const double s = RunOnce(self, sameArgs, env);
        const double k = RunOnce(kanvo, kanvoArgs, env);
        if (e < 0 || s < 0 || k < 0) return 1;
        empty.push_back(e);
        same.push_back(s);
        real.push_back(k);
    }
    std::printf("startup kanvo vs_same_widgets ratio=%.2f\n", Median(real) / Median(same));
    std::printf("startup kanvo ratio=%.2f\n", Median(real) / Median(empty));
    std::fprintf(stderr,
                 "kanvo %.1f ms, same widgets %.1f ms, empty window %.1f ms (medians of %zu)\n",
                 Median(real), Median(same), Median(empty), real.size());
    return 0;
}
