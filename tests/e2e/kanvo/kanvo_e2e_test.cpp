#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "common/codepage.h"
#include "common/platform/program_dir.h"
#include "common/platform/ui/window_channel.h"
#include "memo/store/memo_format.h"

namespace {

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// What kanvo copies into the program folder on its first start, in name order.
const QStringList kShippedHelp{QStringLiteral("KanvoHLP.KVN"), QStringLiteral("KanvoHLP1.BMP"),
                               QStringLiteral("KanvoHLP2.WMF")};

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

// A pattern for one settings line given literally.
QString Literal(const char* line) {
    return QRegularExpression::escape(QString::fromUtf8(line));
}

// Two memos as a user's file holds them, code page 932 and CR LF.
const QByteArray kMemoFile = cp932::Encode(
    u"[会議メモ（５月）] 97/05/09 17:20\r\n議題：新製品の価格\r\n出席：佐藤、鈴木\r\n"
    u"[買い物] 97/05/08 08:05\r\n牛乳\r\n卵\r\n");

}  // namespace

// The real program, started the way a user starts it on a memo file, closed
// the way the close box closes it (the window channel's request runs the
// same close sequence).
class KanvoEndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        home_ = std::make_unique<QTemporaryDir>();
        memoRoot_ = std::make_unique<QTemporaryDir>();
        QVERIFY(home_->isValid());
        QVERIFY(memoRoot_->isValid());
        // The memo folder is not the program folder, so what each of them
        // gains can be told apart.
        memoDir_ = memoRoot_->filePath(QStringLiteral("メモ 置き場"));
        QVERIFY(QDir().mkpath(memoDir_));
        memoPath_ = memoDir_ + QStringLiteral("/仕事 の メモ.KVN");
        qputenv("KANVO_HOME", home_->path().toUtf8());
        ResetProgramDirForTesting();
    }
    void cleanup() {
        // A failed case must not leave a program running on its folder.
        for (QProcess* process : {&kanvo_, &hozu_}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    // How the memo file reaches the program: one argument, the words of an
    // unquoted command line (taken whole it is still the one path), or no
    // command line at all (KANVO.KVN in the program folder).
    void ClosingWritesSettingsAndDeletesCopies_data() {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("settingsBefore");
        QTest::addColumn<QStringList>("settingsAfter");

        QTest::newRow("path as one argument, no settings file")
            << QStringLiteral("whole") << QString()
            << QStringList{Literal("[Kanvo]"),
                           QStringLiteral("Left= \\d+"),
                           QStringLiteral("Top= \\d+"),
                           Literal("Width= 8745"),
                           Literal("Height= 4800"),
                           Literal("TimeStamp="),
                           Literal("Editor=Notepad.exe"),
                           Literal("Sound =SNDREC32.EXE"),
                           Literal("COM =COM1:2400"),
                           Literal("ATD =ATD")};
        // Settings read at start-up come back upper-cased, as the reader keeps them.
        QTest::newRow("path split at its spaces, settings read and written back")
            << QStringLiteral("split")
            << QStringLiteral(
                   "[Kanvo]\r\nLeft= 300\r\nTop= 300\r\nWidth= 9750\r\nHeight= 5400\r\n"
                   "TimeStamp=MID\r\nEditor=gedit\r\nATD =ATDP\r\nIndent = No\r\n")
            << QStringList{Literal("[Kanvo]"),        Literal("Left= 300"),
                           Literal("Top= 300"),       Literal("Width= 9750"),
                           Literal("Height= 5400"),   Literal("TimeStamp=MID"),
                           Literal("Editor=gedit"),   Literal("Sound =SNDREC32.EXE"),
                           Literal("COM =COM1:2400"), Literal("ATD =ATDP"),
                           Literal("Indent = No")};
        QTest::newRow("no command line, narrow title column read and written back")
            << QStringLiteral("none")
            << QStringLiteral(
                   "[Kanvo]\r\nLeft= 300\r\nTop= 450\r\nWidth= 9000\r\nHeight= 5100\r\n"
                   "TimeStamp=N2\r\n")
            << QStringList{Literal("[Kanvo]"),
                           Literal("Left= 300"),
                           Literal("Top= 450"),
                           Literal("Width= 9000"),
                           Literal("Height= 5100"),
                           Literal("TimeStamp=N2"),
                           Literal("Editor=Notepad.exe"),
                           Literal("Sound =SNDREC32.EXE"),
                           Literal("COM =COM1:2400"),
                           Literal("ATD =ATD")};
    }
    void ClosingWritesSettingsAndDeletesCopies() {
        QFETCH(QString, commandLine);
        QFETCH(QString, settingsBefore);
        QFETCH(QStringList, settingsAfter);

        const QString settingsPath = home_->filePath(QStringLiteral("Kanvo.ini"));
        if (!settingsBefore.isNull())
            QVERIFY(WriteBytes(settingsPath, cp932::Encode(settingsBefore)));
        const bool named = commandLine != QStringLiteral("none");
        const QString memoPath = named ? memoPath_ : home_->filePath(QStringLiteral("KANVO.KVN"));
        QVERIFY(WriteBytes(memoPath, kMemoFile));
        // Copies left by an earlier run that ended without closing.
        const QString undoCopy = memo::UndoCopyName(memoPath);
        const QString initialCopy = memo::InitialCopyName(memoPath);
        QVERIFY(WriteBytes(undoCopy, "stale undo copy\r\n"));
        QVERIFY(WriteBytes(initialCopy, "stale initial copy\r\n"));

        StartKanvo(commandLine == QStringLiteral("whole")   ? QStringList{memoPath_}
                   : commandLine == QStringLiteral("split") ? memoPath_.split(u' ')
                                                            : QStringList{});
        if (QTest::currentTestFailed()) return;
        // Start-up dropped the stale copies.
        QVERIFY(!QFile::exists(undoCopy));
        QVERIFY(!QFile::exists(initialCopy));

        // Copies as a session's first change leaves them; closing removes them.
        QVERIFY(WriteBytes(undoCopy, kMemoFile));
        QVERIFY(WriteBytes(initialCopy, kMemoFile));
        CloseKanvo();
        if (QTest::currentTestFailed()) return;

        QVERIFY(!QFile::exists(undoCopy));
        QVERIFY(!QFile::exists(initialCopy));
        // The program only read the memo file, and left nothing beside it but
        // (in the program folder) its settings and the shipped help file.
        QCOMPARE(ReadBytes(memoPath), kMemoFile);
        if (named) {
            QCOMPARE(Entries(memoDir_), QStringList{QStringLiteral("仕事 の メモ.KVN")});
        } else {
            QCOMPARE(Entries(home_->path()),
                     (QStringList{QStringLiteral("KANVO.KVN"), QStringLiteral("Kanvo.ini")} +
                      kShippedHelp));
        }

        const QByteArray written = ReadBytes(settingsPath);
        QVERIFY(written.endsWith("\r\n"));
        const QStringList lines = cp932::Decode(written.chopped(2)).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), settingsAfter.size());
        for (int i = 0; i < lines.size(); ++i) {
            const QRegularExpression pattern(QRegularExpression::anchoredPattern(settingsAfter[i]));
            QVERIFY2(pattern.match(lines[i]).hasMatch(),
                     qPrintable(QStringLiteral("line %1 is \"%2\"").arg(i + 1).arg(lines[i])));
        }
    }

    // A memo file that is not there yet is a file before its first memo: the
    // program starts and closes without creating it or anything beside it.
    void MissingMemoFileCreatesOnlyTheSettingsFile_data() {
        QTest::addColumn<bool>("defaultFile");
        QTest::newRow("named on the command line") << false;
        QTest::newRow("default KANVO.KVN, no command line") << true;
    }
    void MissingMemoFileCreatesOnlyTheSettingsFile() {
        QFETCH(bool, defaultFile);
        StartKanvo(defaultFile ? QStringList{} : QStringList{memoPath_});
        if (QTest::currentTestFailed()) return;
        CloseKanvo();
        if (QTest::currentTestFailed()) return;

        QCOMPARE(Entries(memoDir_), QStringList{});
        // The help memo file and its pictures are shipped beside the program
        // and installed on the first start; apart from them only the settings
        // file is new.
        QCOMPARE(Entries(home_->path()), QStringList{QStringLiteral("Kanvo.ini")} + kShippedHelp);
        QVERIFY(ReadBytes(home_->filePath(QStringLiteral("Kanvo.ini"))).startsWith("[Kanvo]\r\n"));
    }

    // Closing the memo program asks a schedule program running on the same
    // program folder to close too.
    void ClosingAlsoClosesTheScheduleProgram() {
        QVERIFY(WriteBytes(memoPath_, kMemoFile));
        QProcessEnvironment env = ChildEnvironment();
        hozu_.setProcessEnvironment(env);
        hozu_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        hozu_.start(QStringLiteral(HOZU_EXE), {QStringLiteral("97/05/10")});
        QVERIFY(hozu_.waitForStarted(10000));
        QVERIFY(WaitUntilListening(hozu_, QStringLiteral("Hozu")));

        StartKanvo({memoPath_});
        if (QTest::currentTestFailed()) return;
        CloseKanvo();
        if (QTest::currentTestFailed()) return;

        QVERIFY(hozu_.waitForFinished(20000));
        QCOMPARE(hozu_.exitStatus(), QProcess::NormalExit);
        QCOMPARE(hozu_.exitCode(), 0);
        QVERIFY(!FindWindowByCaption(QStringLiteral("Hozu")));
    }

    // The README's main command builds only the targets it names; building
    // them must make every file the programs ship, the help memo file
    // first, the sound template, and the sound player and recorder kanvo starts.
    void MainCommandBuildsWhatTheProgramsShip() {
        if (QStringLiteral(KANVO_GENERATOR) != QStringLiteral("Ninja"))
            QSKIP("the build graph is read through ninja");
        const QStringList targets = RunKanvoTargets();
        QVERIFY2(!targets.isEmpty(), "scripts/run-kanvo names no --target");
        QProcess ninja;
        ninja.start(QStringLiteral(KANVO_MAKE_PROGRAM),
                    QStringList{QStringLiteral("-C"), QStringLiteral(KANVO_BUILD_DIR),
                                QStringLiteral("-t"), QStringLiteral("commands")} +
                        targets);
        QVERIFY(ninja.waitForFinished(60000));
        QCOMPARE(ninja.exitCode(), 0);
        const QString commands = QString::fromLocal8Bit(ninja.readAllStandardOutput());
        for (const QString& made :
             {QStringLiteral("bin/data/KanvoHLP.KVN"), QStringLiteral("bin/data/KanvoHLP1.BMP"),
              QStringLiteral("bin/data/KanvoHLP2.WMF"), QStringLiteral("bin/data/KANVO.WAV"),
              QStringLiteral("bin/kanvo-sound"), QStringLiteral("bin/kanvo-record")}) {
            QVERIFY2(
                commands.contains(made),
                qPrintable(
                    QStringLiteral("building %1 does not make %2").arg(targets.join(u' '), made)));
        }
    }

    // One program per program folder: a second start hands its memo file to
    // the running program, which makes it current (dropping the stale copies
    // beside it, as opening a file does), and ends; without a file it only
    // brings the running window forward. Neither start writes a memo file.
    void SecondStartHandsItsFileOver() {
        QVERIFY(WriteBytes(memoPath_, kMemoFile));
        const QString other = memoDir_ + QStringLiteral("/別 の メモ.KVN");
        QVERIFY(WriteBytes(other, kMemoFile));
        const QString undoCopy = memo::UndoCopyName(other);
        const QString initialCopy = memo::InitialCopyName(other);
        QVERIFY(WriteBytes(undoCopy, "stale undo copy\r\n"));
        QVERIFY(WriteBytes(initialCopy, "stale initial copy\r\n"));
        StartKanvo({memoPath_});
        if (QTest::currentTestFailed()) return;

        for (const QStringList& arguments : {other.split(u' '), QStringList{}}) {
            QProcess second;
            second.setProcessEnvironment(ChildEnvironment());
            second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            second.setWorkingDirectory(memoDir_);
            second.start(QStringLiteral(KANVO_EXE), arguments);
            QVERIFY(second.waitForFinished(30000));
            QCOMPARE(second.exitStatus(), QProcess::NormalExit);
            QCOMPARE(second.exitCode(), 0);
            QCOMPARE(kanvo_.state(), QProcess::Running);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(undoCopy) && !QFile::exists(initialCopy), 20000);
        CloseKanvo();
        if (QTest::currentTestFailed()) return;
        QCOMPARE(ReadBytes(memoPath_), kMemoFile);
        QCOMPARE(ReadBytes(other), kMemoFile);
    }

    // The program as that command leaves it: started from its build folder
    // with a fresh home and no KANVO_HOME, it installs the help memo file
    // into the per-user data folder, where ﾍﾙﾌﾟ looks for it.
    void FirstStartInstallsTheHelpFile() {
        const QString bin = QFileInfo(QStringLiteral(KANVO_EXE)).absolutePath();
        const QByteArray shipped = ReadBytes(bin + QStringLiteral("/data/KanvoHLP.KVN"));
        QVERIFY2(!shipped.isEmpty(), "the build left no help memo file beside kanvo");
        // A settings or memo file there would make the build folder the
        // program folder (a folder carried over as it was).
        for (const char* name : {"Kanvo.ini", "KANVO.KVN"})
            QVERIFY(!QFileInfo::exists(FindNoCase(bin, QLatin1String(name))));

        QTemporaryDir freshHome;
        QVERIFY(freshHome.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"KANVO_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "KANVO_LAUNCH_STANDIN"})
            env.remove(QLatin1String(name));
        env.insert(QStringLiteral("HOME"), freshHome.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("KANVO_EXIT_WHEN_SHOWN"), QStringLiteral("1"));
        kanvo_.setProcessEnvironment(env);
        kanvo_.setWorkingDirectory(freshHome.path());
        kanvo_.setProcessChannelMode(QProcess::SeparateChannels);
        kanvo_.start(QStringLiteral(KANVO_EXE), {});
        QVERIFY(kanvo_.waitForFinished(60000));
        QCOMPARE(kanvo_.exitStatus(), QProcess::NormalExit);
        QCOMPARE(kanvo_.exitCode(), 0);
        QCOMPARE(kanvo_.readAllStandardOutput(), QByteArray("shown\n"));

        const QString installed =
            freshHome.filePath(QStringLiteral(".local/share/kanvo/KanvoHLP.KVN"));
        QVERIFY2(QFileInfo::exists(installed), qPrintable(installed));
        QCOMPARE(ReadBytes(installed), shipped);
    }

    // The channel is claimed before anything of the start-up can show a
    // message: a second start while the first still shows one (today's
    // schedule) hands its file to the first and ends, instead of running as
    // a second program on the same folder.
    void SecondStartDuringAStartUpMessageGoesToTheFirst() {
        QVERIFY(WriteBytes(memoPath_, kMemoFile));
        const QString other = memoDir_ + QStringLiteral("/別 の メモ.KVN");
        QVERIFY(WriteBytes(other, kMemoFile));
        QVERIFY(WriteBytes(home_->filePath(QStringLiteral("HOZU.DAT")),
                           cp932::Encode(u"97/05/10 定例会議\r\n")));
        kanvo_.setProcessEnvironment(ChildEnvironment());
        kanvo_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        kanvo_.setWorkingDirectory(home_->path());
        kanvo_.start(QStringLiteral(KANVO_EXE), {memoPath_});
        QVERIFY(kanvo_.waitForStarted(10000));
        QVERIFY2(WaitUntilListening(kanvo_, QStringLiteral("Kanvo")),
                 "no channel while the start-up message is open");

        QProcess second;
        second.setProcessEnvironment(ChildEnvironment());
        second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        second.setWorkingDirectory(memoDir_);
        second.start(QStringLiteral(KANVO_EXE), {other});
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(kanvo_.state(), QProcess::Running);
        // Nobody answers the first one's message box here.
        kanvo_.kill();
        QVERIFY(kanvo_.waitForFinished(10000));
    }

private:
    // The targets scripts/run-kanvo builds ("--target kanvo hozu").
    static QStringList RunKanvoTargets() {
        const QString script =
            QString::fromUtf8(ReadBytes(QStringLiteral(KANVO_SOURCE_DIR "/scripts/run-kanvo")));
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("^cmake --build .* --target ([\\w ./-]+)$"),
                               QRegularExpression::MultilineOption)
                .match(script);
        if (!match.hasMatch()) return {};
        QStringList targets;
        for (const QString& word : match.captured(1).split(u' ', Qt::SkipEmptyParts)) {
            if (word.startsWith(u'-')) break;
            targets << word;
        }
        return targets;
    }

    QProcessEnvironment ChildEnvironment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KANVO_HOME"), home_->path());
        env.insert(QStringLiteral("KANVO_NOW"), QStringLiteral("1997-05-10T09:30"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("KANVO_EXIT_WHEN_SHOWN"));
        return env;
    }

    // True once the program answers on its window channel; false as soon as
    // it has died or after the timeout.
    static bool WaitUntilListening(const QProcess& process, const QString& caption) {
        const bool settled = QTest::qWaitFor(
            [&] { return process.state() == QProcess::NotRunning || FindWindowByCaption(caption); },
            30000);
        return settled && process.state() == QProcess::Running && FindWindowByCaption(caption);
    }

    void StartKanvo(const QStringList& arguments) {
        kanvo_.setProcessEnvironment(ChildEnvironment());
        kanvo_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        kanvo_.setWorkingDirectory(home_->path());
        kanvo_.start(QStringLiteral(KANVO_EXE), arguments);
        QVERIFY(kanvo_.waitForStarted(10000));
        QVERIFY2(WaitUntilListening(kanvo_, QStringLiteral("Kanvo")), "kanvo did not come up");
        // The channel opens before the start-up sequence runs; a request is
        // answered once its events are served, after the sequence (no
        // message box here).
        QVERIFY2(OpenFileInWindow(QStringLiteral("Kanvo"), QString(), 30000),
                 "kanvo did not finish its start-up");
    }

    void CloseKanvo() {
        QVERIFY(CloseWindowByCaption(QStringLiteral("Kanvo"), true, 20000));
        QVERIFY(kanvo_.waitForFinished(20000));
        QCOMPARE(kanvo_.exitStatus(), QProcess::NormalExit);
        QCOMPARE(kanvo_.exitCode(), 0);
        QVERIFY(!FindWindowByCaption(QStringLiteral("Kanvo")));
    }

    std::unique_ptr<QTemporaryDir> home_;
    std::unique_ptr<QTemporaryDir> memoRoot_;
    QString memoDir_;
    QString memoPath_;
    QProcess kanvo_;
    QProcess hozu_;
};

QTEST_GUILESS_MAIN(KanvoEndToEndTest)
#include "kanvo_e2e_test.moc"
