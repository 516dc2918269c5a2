// Starts the real kanvo on a memo file whose path holds spaces and Japanese
// characters, closes it the way Hozu or a second program would, and checks
// what the close sequence leaves behind.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "common/codepage.h"
#include "common/platform/program_dir.h"
#include "common/platform/ui/window_channel.h"

// Each test prepares files, calls RunAndClose and then looks at what is on disk. Both use the same
// folder for the whole run, so files left by the first test are still there in the second; each
// therefore sets up or removes Kanvo.ini itself.
class KanvoEndToEnd : public QObject {
    Q_OBJECT

private:
    QTemporaryDir home_;
    // Filled once in initTestCase and handed to each kanvo process, so that its folder, clock and
    // platform are the same in both tests.
    QProcessEnvironment env_;

    static void Write(const QString& path, const QByteArray& bytes) {
        // WriteOnly empties an existing file first, and the file is closed on return, so kanvo
        // finds exactly these bytes.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray Read(const QString& path) {
        QFile file(path);
        // A file that cannot be opened reads as empty, so the content checks on it fail.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Starts kanvo, waits for its window, asks it to close and waits for the end.
    void RunAndClose(const QStringList& arguments) {
        QProcess kanvo;
        kanvo.setProcessEnvironment(env_);
        // The program's output goes straight to the test's own output, where it helps to explain a
        // failure.
        kanvo.setProcessChannelMode(QProcess::ForwardedChannels);
        kanvo.start(QStringLiteral(KANVO_EXE), arguments);
        QVERIFY(kanvo.waitForStarted());
        // The window comes up some time after the process starts, and the close request needs it
        // to be there.
        QTRY_VERIFY_WITH_TIMEOUT(FindWindowByCaption(QStringLiteral("Kanvo")), 30000);
        QVERIFY(CloseWindowByCaption(QStringLiteral("Kanvo")));
        QVERIFY(kanvo.waitForFinished(30000));
        // Checked before the exit code, which means something only after a normal exit.
        QCOMPARE(kanvo.exitStatus(), QProcess::NormalExit);
        QCOMPARE(kanvo.exitCode(), 0);
    }

private slots:
    void initTestCase() {
        QVERIFY(home_.isValid());
        // The window channel's name depends on the program folder: share it.
        qputenv("KANVO_HOME", home_.path().toUtf8());
        ResetProgramDirForTesting();
        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert(QStringLiteral("KANVO_HOME"), home_.path());
        env_.insert(QStringLiteral("KANVO_NOW"), QStringLiteral("1997-05-10T12:30"));
        env_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }

    void closingAMemoFileWithSpacesAndJapaneseInItsPathWritesTheSettings() {
        const QString folder = home_.filePath(QStringLiteral("私の メモ"));
        QVERIFY(QDir().mkpath(folder));
        const QString memo = folder + QStringLiteral("/仕事 の メモ.KVN");
        const QByteArray content =
            cp932::Encode(QStringLiteral("[会議] 97/05/09 10:00\r\n議題と決定事項\r\n"));
        Write(memo, content);
        // A leftover backup that closing must remove, though the memo itself was not changed.
        Write(folder + QStringLiteral("/仕事 の メモ.BAK"), "stale");
        const QString ini = home_.filePath(QStringLiteral("Kanvo.ini"));
        // Without a settings file the program has to write its default values, such as the width
        // checked below.
        QFile::remove(ini);

        RunAndClose({memo});

        const QByteArray settings = Read(ini);
        // Numbers are written with a blank after the equals sign and texts without one, as in
        // Width= 8745 and Editor=Notepad.exe.
        QVERIFY2(settings.startsWith("[Kanvo]\r\nLeft="), settings.constData());
        QVERIFY(settings.contains("\r\nWidth= 8745\r\n"));
        QVERIFY(settings.contains("\r\nEditor=Notepad.exe\r\n"));
        // Opening and closing must leave the memo file the same byte for byte.
        QCOMPARE(Read(memo), content);
        QVERIFY(!QFile::exists(folder + QStringLiteral("/仕事 の メモ.BAK")));
        QVERIFY(!FindWindowByCaption(QStringLiteral("Kanvo")));
    }

    void withoutACommandLineTheSettingsAreReadBackAndTheHelpFileIsInstalled() {
        const QString ini = home_.filePath(QStringLiteral("Kanvo.ini"));
        // The size and place are values of the test's own, so finding them again after the run
        // shows that they were read and not replaced by defaults.
        Write(ini,
              "[Kanvo]\r\nLeft= 300\r\nTop= 450\r\nWidth= 9000\r\nHeight= 5100\r\n"
              "TimeStamp=N2\r\n");
        RunAndClose({});
        const QByteArray settings = Read(ini);
        // One unbroken piece of text is searched for, so the order of the five lines is checked
        // along with their values.
        QVERIFY2(settings.contains("\r\nLeft= 300\r\nTop= 450\r\nWidth= 9000\r\nHeight= 5100\r\n"
                                   "TimeStamp=N2\r\n"),
                 settings.constData());
        // No test writes this file, so kanvo itself must have put it there.
        QVERIFY(QFile::exists(home_.filePath(QStringLiteral("KanvoHLP.KVN"))));
        // Starting without a memo file must not create an empty one under this name.
        QVERIFY(!QFile::exists(home_.filePath(QStringLiteral("KANVO.KVN"))));
    }
};

// The tests create no widgets themselves; the window is in the kanvo process.
QTEST_GUILESS_MAIN(KanvoEndToEnd)
#include "e2e_kanvo_test.moc"
