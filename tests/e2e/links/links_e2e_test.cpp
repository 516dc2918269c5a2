/*
 * Drives the memo window inside the test process while hozu runs as a separate program, and checks
 * the result through files both sides leave behind. init makes a fresh world with a records folder
 * and a shell script; two tests put that script in front of starts through KANVO_LAUNCH_STANDIN,
 * the third has its program record itself. Recorded reads the arguments of the starts back and
 * View reads what hozu printed. Those files come from other processes at their own pace, so tests
 * poll for them before looking closer. Memo and schedule files must be written before StartWindow,
 * which loads them.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "common/codepage.h"
#include "common/platform/program_dir.h"
#include "common/platform/ui/prompt_service.h"
#include "common/platform/ui/window_channel.h"
#include "memo/schedule_link/schedule_links.h"
#include "memo/special/special_memos.h"
#include "memo/window/index_grid.h"
#include "memo/window/main_window.h"
#include "tests/support/test_world.h"

namespace {

constexpr int kWaitMs = 20000;

// A file that cannot be opened reads as empty, so a poll may ask for one too early. Bytes are read
// untranslated, which lets the tests compare code page 932 text and CR LF exactly.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteBytes(const QString& path, const QByteArray& bytes, bool executable = false) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    file.write(bytes);
    // Closed before it is made executable and started: Linux refuses to execute a file that is
    // still open for writing.
    file.close();
    if (executable) file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return true;
}

// What the stand-in recorded: one file per start, one argument per line.
QList<QStringList> Recorded(const QString& folder, const QString& prefix) {
    QList<QStringList> starts;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({prefix + u'*'}, QDir::Files, QDir::Name)) {
        // The script's output file shares the prefix, so counting it would turn one start into
        // two.
        if (name.endsWith(QStringLiteral(".view"))) continue;
        QString text = QString::fromUtf8(ReadBytes(dir.filePath(name)));
        // Each argument ends in a newline: "a\nb\n" must give two entries, not a third empty one.
        // Just one newline is cut, so an empty last argument survives.
        if (text.endsWith(u'\n')) text.chop(1);
        starts << text.split(u'\n');
    }
    return starts;
}

}  // namespace

// Form1 with its special memos, as kanvo builds it, starting and closing the
// real hozu beside this test's executable. A stand-in put in front of every
// start records the command line and then runs the real program, which
// prints the weeks it shows.
class LinksEndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Child processes inherit this, so hozu takes the same moment as today that init gives the
        // world.
        qputenv("KANVO_NOW", "1997-05-10T14:25");
        QVERIFY(QFileInfo(ExecutableDir() + QStringLiteral("/hozu")).isExecutable());
    }

    void init() {
        world_ = std::make_unique<TestWorld>(QDateTime(QDate(1997, 5, 10), QTime(14, 25)));
        records_ = world_->Path(QStringLiteral("records"));
        QVERIFY(QDir().mkpath(records_));
        qputenv("LINKS_RECORDS", QFile::encodeName(records_));
        standIn_ = world_->Path(QStringLiteral("stand-in"));
        // Time in nanoseconds plus the shell's process id keeps the names of two starts apart. The
        // quoted "$@" preserves blanks inside arguments. The arguments are recorded before exec,
        // so a start can be counted while its .view file is still empty.
        QVERIFY(WriteBytes(standIn_,
                           "#!/bin/sh\n"
                           "rec=\"$LINKS_RECORDS/start.$(date +%s%N).$$\"\n"
                           "printf '%s\\n' \"$@\" > \"$rec\"\n"
                           "HOZU_PRINT_VIEW=1 exec \"$@\" > \"$rec.view\"\n",
                           true));
    }

    void cleanup() {
        window_.reset();
        // A started hozu closes through its channel; the one this test
        // started itself is killed if it is still there.
        if (FindWindowByCaption(QStringLiteral("Hozu"))) {
            CloseWindowByCaption(QStringLiteral("Hozu"), /*wait=*/true, 5000);
        }
        if (hozu_.state() != QProcess::NotRunning) {
            hozu_.kill();
            hozu_.waitForFinished(5000);
        }
        // Left set, it would put the script in front of the program that
        // AnythingMemoRunsItsFirstLineWithArguments expects to be started directly.
        qunsetenv("KANVO_LAUNCH_STANDIN");
        world_.reset();
    }

    void ToolbarDeadlineRestartsRunningHozuOnTheDeadline() {
        // A schedule program already runs on today.
        hozu_.setProgram(ExecutableDir() + QStringLiteral("/hozu"));
        hozu_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Started without the script, so this hozu leaves no record and the one start counted
        // later is the window's own.
        hozu_.start();
        QVERIFY(hozu_.waitForStarted(kWaitMs));
        QTRY_VERIFY_WITH_TIMEOUT(FindWindowByCaption(QStringLiteral("Hozu")), kWaitMs);

        qputenv("KANVO_LAUNCH_STANDIN", QFile::encodeName(standIn_));
        StartWindow();
        window_->BodyBox()->setPlainText(u"目次を作る"_qs);
        window_->TitleBox()->setPlainText(u"報告書"_qs);
        // The deadline dialog is answered the way a user does: a day from the
        // grid (20 May 1997), no time, OK.
        QTimer::singleShot(0, this, [] {
            // Queued before the toolbar click because the dialog is modal: the click does not
            // return until it closes, and this runs in the dialog's event loop.
            QWidget* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog && dialog->objectName() == QStringLiteral("Form13"));
            // 1 May 1997 is a Thursday, cell 4 of a grid that begins on Sunday and counts from 0,
            // so the 20th is cell 4 + 19 = 23.
            QTest::mouseClick(dialog->findChild<QLabel*>(QStringLiteral("Label4(23)")),
                              Qt::LeftButton);
            dialog->findChild<QPushButton*>(QStringLiteral("Command6"))->click();
            dialog->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        });
        ClickImage(5);

        // The running hozu was asked to close and has gone.
        QVERIFY(hozu_.waitForFinished(kWaitMs));
        QCOMPARE(hozu_.exitStatus(), QProcess::NormalExit);
        QCOMPARE(hozu_.exitCode(), 0);
        // A new one was started on the deadline date and shows the entry there.
        QTRY_COMPARE_WITH_TIMEOUT(Recorded(records_, "start").size(), 1, kWaitMs);
        const QStringList started = Recorded(records_, "start").first();
        QCOMPARE(started, QStringList({ExecutableDir() + QStringLiteral("/hozu"), "97/05/20"}));
        QTRY_VERIFY_WITH_TIMEOUT(View().contains(u"pane 1 1997-05-20"_qs), kWaitMs);
        // 20 May 1997 is a Tuesday and lands in pane 1, with Monday the 19th before it in pane 0.
        QVERIFY2(View().contains(u"pane 0 1997-05-19"_qs), qPrintable(View()));
        QVERIFY2(View().contains(u"報告書 ▼"_qs), qPrintable(View()));
        // With no time chosen the schedule line carries the date alone, while the memo header
        // below gets 00:00.
        QCOMPARE(ReadBytes(world_->Path(QStringLiteral("HOZU.DAT"))),
                 cp932::Encode(u"97/05/20 報告書 ▼\r\n目次を作る\r\n"));
        QCOMPARE(ReadBytes(world_->Path(QStringLiteral("KANVO.KVN"))),
                 cp932::Encode(u"[〆報告書] 97/05/20 00:00\r\n目次を作る\r\n"));
        QCOMPARE(world_->Prompts().Records().size(), 0);
    }

    void DoubleClickedDeadlineMemoStartsHozuOnItsDate() {
        QVERIFY(WriteBytes(world_->Path(QStringLiteral("KANVO.KVN")),
                           cp932::Encode(u"[買い物] 97/05/08 08:05\r\n牛乳\r\n"
                                         u"[見積〆切] 97/06/03 17:00\r\n提出\r\n")));
        QVERIFY(WriteBytes(world_->Path(QStringLiteral("HOZU.DAT")),
                           cp932::Encode(u"97/06/03 17:00 見積 ▼\r\n提出\r\n")));
        qputenv("KANVO_LAUNCH_STANDIN", QFile::encodeName(standIn_));
        StartWindow();
        // Rows count from 0, so this is the second memo, 見積〆切.
        DoubleClickRow(1);
        QTRY_COMPARE_WITH_TIMEOUT(Recorded(records_, "start").size(), 1, kWaitMs);
        QCOMPARE(Recorded(records_, "start").first(),
                 QStringList({ExecutableDir() + QStringLiteral("/hozu"), "97/06/03"}));
        QTRY_VERIFY_WITH_TIMEOUT(View().contains(u"pane 1 1997-06-03"_qs), kWaitMs);
        QVERIFY2(View().contains(u"17:00 見積 ▼"_qs), qPrintable(View()));
        // cleanup can reach this hozu only through its channel, so the test waits until it is
        // listening.
        QTRY_VERIFY_WITH_TIMEOUT(FindWindowByCaption(QStringLiteral("Hozu")), kWaitMs);
        QCOMPARE(world_->Prompts().Records().size(), 0);
    }

    void AnythingMemoRunsItsFirstLineWithArguments() {
        // The program itself records how it was called; its folder has a blank.
        const QString tools = world_->Path(QStringLiteral("道具 箱"));
        QVERIFY(QDir().mkpath(tools));
        const QString program = tools + QStringLiteral("/record.bat");
        QVERIFY(WriteBytes(program,
                           "#!/bin/sh\n"
                           "printf '%s\\n' \"$0\" \"$@\" > \"$LINKS_RECORDS/program.$$\"\n",
                           true));
        // The quotes keep the blanks in the path and in 二つの 語, giving the program path and three
        // arguments; the second line must not show up among them.
        const QString body =
            u"\""_qs + program + u"\" -n \"二つの 語\" memo.txt\r\n二行目は渡さない"_qs;
        QVERIFY(WriteBytes(world_->Path(QStringLiteral("KANVO.KVN")),
                           cp932::Encode(u"[☆記録] 97/05/08 08:05\r\n"_qs + body + u"\r\n"_qs)));
        StartWindow();
        DoubleClickRow(0);
        QTRY_COMPARE_WITH_TIMEOUT(Recorded(records_, "program").size(), 1, kWaitMs);
        QCOMPARE(Recorded(records_, "program").first(),
                 QStringList({program, "-n", u"二つの 語"_qs, "memo.txt"}));
        QCOMPARE(world_->Prompts().Records().size(), 0);
    }

private:
    void StartWindow() {
        window_ = std::make_unique<MainWindow>();
        AttachSpecialMemos(window_.get());
        new ScheduleLinks(window_.get());
        // No file is named here; the tests expect the memos in KANVO.KVN in the world's folder.
        window_->Startup(QString());
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    void ClickImage(int index) {
        auto* image = window_->findChild<QLabel*>(QStringLiteral("Image3(%1)").arg(index));
        QVERIFY(image);
        QTest::mouseClick(image, Qt::LeftButton);
    }
    void DoubleClickRow(int row) {
        IndexGrid* grid = window_->Index();
        window_->SelectRow(row);
        // The cell's rectangle is in viewport coordinates, so the double click goes to the
        // viewport, not to the grid itself.
        const QRect cell = grid->visualItemRect(grid->item(row, 0));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }
    // Joins the output of every recorded start, so a match does not tell which one printed it;
    // callers first check that there was exactly one.
    QString View() const {
        QString all;
        const QDir dir(records_);
        for (const QString& name : dir.entryList({QStringLiteral("*.view")}, QDir::Files)) {
            all += QString::fromUtf8(ReadBytes(dir.filePath(name)));
        }
        return all;
    }

    std::unique_ptr<TestWorld> world_;
    std::unique_ptr<MainWindow> window_;
    QProcess hozu_;
    QString records_;
    QString standIn_;
};

QTEST_MAIN(LinksEndToEndTest)
#include "links_e2e_test.moc"
