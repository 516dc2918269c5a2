/*
 * Runs the Hozu executable as a separate process on a temporary program folder and judges it by
 * its window, output streams, exit code and files. Each case prepares HOZU.DAT or blocks it,
 * starts the program with an environment of its own, waits for its end and then checks what it
 * left. The first test also finds and closes the window from this process, which works only while
 * both processes use the same KANVO_HOME.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "common/codepage.h"
#include "common/platform/program_dir.h"
#include "common/platform/ui/window_channel.h"

// The real program, started as the memo program starts it: one date on the
// command line, HOZU.DAT in the shared program folder.
class HozuEndToEndTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before each data row, so each starts with no HOZU.DAT. Assigning the new
    // folder object deletes the previous folder.
    void init() {
        home_ = std::make_unique<QTemporaryDir>();
        QVERIFY(home_->isValid());
        qputenv("KANVO_HOME", home_->path().toLocal8Bit());
        // Follows the change of KANVO_HOME, so that this process looks for the window under the
        // new folder.
        ResetProgramDirForTesting();
    }

    void ShowsTheWeeksOfItsDateAndClosesOnRequest_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("shown");
        // 20 May 1997 is a Tuesday and the view starts on the Monday before, so pane 0 is the 19th
        // and pane 13 is 13 days later, 1 June. The today mark follows the date given, although
        // KANVO_NOW says 10 May.
        QTest::newRow("a deadline date")
            << QStringList{"97/05/20"}
            << QStringList{"title 1997年 5月", "pane 0 1997-05-19 ",
                           "pane 1 1997-05-20 today 締め切り ▼", "pane 13 1997-06-01 "};
        // Without a date the view follows KANVO_NOW: 10 May 1997 is a Saturday, so its week starts
        // on the 5th and the day itself is pane 5.
        QTest::newRow("no date starts on today")
            << QStringList{}
            << QStringList{"title 1997年 5月", "pane 0 1997-05-05 red ",
                           "pane 5 1997-05-10 today red 休日出勤*"};
        QTest::newRow("words that are no date start on today")
            << QStringList{"next", "week"} << QStringList{"pane 5 1997-05-10 today red 休日出勤*"};
    }
    void ShowsTheWeeksOfItsDateAndClosesOnRequest() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, shown);
        QFile file(home_->filePath("HOZU.DAT"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The second line is the body of the 20 May entry; the pane line expected for that day
        // holds the header's text alone.
        file.write(cp932::Encode(u"97/05/20 締め切り ▼\r\n本文\r\n97/05/10 休日出勤*\r\n"));
        // Closed before the start, so that the program finds the whole text on disk.
        file.close();

        QProcess hozu;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KANVO_HOME", home_->path());
        env.insert("KANVO_NOW", "1997-05-10T09:30");
        // Qt's offscreen platform lets the program open its window on a machine without a display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOZU_PRINT_VIEW", "1");
        hozu.setProcessEnvironment(env);
        hozu.start(QStringLiteral(HOZU_EXE), arguments);
        QVERIFY(hozu.waitForStarted(10000));
        // A started process has no window yet, so the test polls until one answers to the caption;
        // a close request sent earlier would find nothing.
        QTRY_VERIFY_WITH_TIMEOUT(FindWindowByCaption("Hozu"), 20000);

        QVERIFY(CloseWindowByCaption("Hozu"));
        QVERIFY(hozu.waitForFinished(20000));
        QCOMPARE(hozu.exitStatus(), QProcess::NormalExit);
        QCOMPARE(hozu.exitCode(), 0);
        QVERIFY(!FindWindowByCaption("Hozu"));

        const QStringList lines = QString::fromUtf8(hozu.readAllStandardOutput()).split(u'\n');
        // Whole lines are compared, so the blank that ends the line of an empty pane counts.
        for (const QString& line : shown) QVERIFY2(lines.contains(line), qPrintable(line));
        // The program only read the file.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(cp932::Decode(file.readAll()),
                 QStringLiteral("97/05/20 締め切り ▼\r\n本文\r\n97/05/10 休日出勤*\r\n"));
    }

    // Run unattended ($KANVO_EXIT_WHEN_SHOWN), the program never waits for a
    // button nobody can press: a trouble with HOZU.DAT met before the window
    // is up goes to standard error, and the program leaves as asked.
    void UnattendedRunNeverWaitsOnAMessage_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("told");
        QTest::newRow("HOZU.DAT cannot be created") << "dangling link"
                                                    << "スケジュールファイルを作成できませんでした";
        QTest::newRow("HOZU.DAT cannot be read") << "folder"
                                                 << "スケジュールファイルを読めませんでした";
    }
    void UnattendedRunNeverWaitsOnAMessage() {
        QFETCH(QString, fixture);
        QFETCH(QString, told);
        const QString schedule = home_->filePath("HOZU.DAT");
        if (fixture == "folder") {
            // A folder under the file's name exists but cannot be read as a file.
            QVERIFY(QDir().mkdir(schedule));
        } else {
            // The link leads into a folder that does not exist, so there is nothing to read and
            // creating the file through the link fails as well.
            QVERIFY(QFile::link(home_->filePath("missing/HOZU.DAT"), schedule));
        }
        QProcess hozu;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KANVO_HOME", home_->path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("KANVO_EXIT_WHEN_SHOWN", "1");
        hozu.setProcessEnvironment(env);
        hozu.start(QStringLiteral(HOZU_EXE), {"97/05/10"});
        QVERIFY(hozu.waitForStarted(10000));
        const bool finished = hozu.waitForFinished(60000);
        // The stuck program is ended before the check below, because a failing QVERIFY2 leaves the
        // function at once.
        if (!finished) {
            hozu.kill();
            hozu.waitForFinished(10000);
        }
        QVERIFY2(finished, "hozu waited on a message nobody can answer");
        QCOMPARE(hozu.exitStatus(), QProcess::NormalExit);
        // The trouble does not change the exit code; standard error is where it shows.
        QCOMPARE(hozu.exitCode(), 0);
        const QString errors = QString::fromUtf8(hozu.readAllStandardError());
        QVERIFY2(errors.contains(told), qPrintable(errors));
        // The message has to name the file as well as say what went wrong.
        QVERIFY2(errors.contains("HOZU.DAT"), qPrintable(errors));
    }

    // hozu --export-ics FILE writes the calendar without a window and says
    // by its exit code (and on standard error) whether it could.
    void ExportsIcsFromTheCommandLine_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("told");
        // The exit code is 0 when the file was written, 1 when it could not be written and 2 when
        // the command line names no file. The blank and the Japanese characters show that such a
        // name arrives whole.
        QTest::newRow("written") << QStringList{"--export-ics", "予定 表.ics"} << 0 << QString();
        QTest::newRow("folder missing")
            << QStringList{"--export-ics", "missing/x.ics"} << 1 << "x.ics";
        QTest::newRow("no file named") << QStringList{"--export-ics"} << 2 << "usage";
    }
    void ExportsIcsFromTheCommandLine() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, told);
        QFile schedule(home_->filePath("HOZU.DAT"));
        QVERIFY(schedule.open(QIODevice::WriteOnly));
        // The first entry has a full date; the second has no year and so must come out as a yearly
        // repeat, the RRULE checked below.
        schedule.write(cp932::Encode(u"97/05/20 会議\r\n12/24 クリスマス\r\n"));
        schedule.close();
        QProcess hozu;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KANVO_HOME", home_->path());
        env.remove("QT_QPA_PLATFORM");  // no window, so no display is needed
        env.remove("DISPLAY");
        hozu.setProcessEnvironment(env);
        // The file names in the rows are relative, so the working directory decides where the
        // calendar lands; the check below looks for it in the program folder.
        hozu.setWorkingDirectory(home_->path());
        hozu.start(QStringLiteral(HOZU_EXE), args);
        QVERIFY(hozu.waitForFinished(60000));
        QCOMPARE(hozu.exitStatus(), QProcess::NormalExit);
        QCOMPARE(hozu.exitCode(), exitCode);
        const QString errors = QString::fromLocal8Bit(hozu.readAllStandardError());
        if (exitCode == 0) {
            // A successful export must say nothing on standard error.
            QCOMPARE(errors, QString());
            QFile ics(home_->filePath("予定 表.ics"));
            QVERIFY(ics.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(ics.readAll());
            QVERIFY(text.contains("SUMMARY:会議"));
            QVERIFY(text.contains("RRULE:FREQ=YEARLY"));
        } else {
            QVERIFY2(errors.contains(told), qPrintable(errors));
        }
    }

private:
    std::unique_ptr<QTemporaryDir> home_;
};

// The window belongs to the other process, so this one needs no GUI application object.
QTEST_GUILESS_MAIN(HozuEndToEndTest)
#include "hozu_e2e_test.moc"
