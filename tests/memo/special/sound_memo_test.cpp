#include "memo/special/sound_memo.h"

#include <QDir>
#include <QFileInfo>

#include "common/platform/wav_file.h"
#include "kanvo_fixture.h"
#include "memo/special/memo_opener.h"
#include "memo/special/special_toolbar.h"
#include "memo/window/edit_state.h"

namespace {

// A recorder stand-in: writes the command line it received, one word a
// line (its own path first), to `log`, then ends.
void WriteStandIn(const QString& path, const QString& log) {
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly)) qFatal("cannot write the stand-in");
    script.write(QStringLiteral("#!/bin/sh\n"
                                "printf '%s\\n' \"$0\" \"$@\" > '%1.tmp' && mv '%1.tmp' '%1'\n")
                     .arg(log)
                     .toUtf8());
    script.close();
    script.setPermissions(script.permissions() | QFile::ExeOwner);
}

}  // namespace

class SoundMemoTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        kanvo_ = std::make_unique<KanvoFixture>();
        QVERIFY(QDir().mkpath(Kanvo().Path("tools")));
        log_ = Kanvo().Path("recorder.log");
        WriteStandIn(Kanvo().Path("tools/myrecorder"), log_);
        previousPath_ = qgetenv("PATH");
    }
    void cleanup() {
        kanvo_.reset();
        qunsetenv("KANVO_LAUNCH_STANDIN");
        qputenv("PATH", previousPath_);
        SetExecutableDirForTesting({});
    }

    // The recorder SoundProgram names: the default, and programs that are
    // not here, start kanvo-record; another program starts as configured
    // with the new file as one more argument (a name read back upper-cased
    // from the settings file is found in lower case too).
    void StartsTheRecorderOnANewCopyOfTheTemplate_data() {
        QTest::addColumn<QString>("soundProgram");
        QTest::addColumn<bool>("own");
        QTest::addColumn<QStringList>("options");  // arguments before the file
        QTest::newRow("default") << "SNDREC32.EXE" << true << QStringList{};
        QTest::newRow("default with a Windows folder")
            << "C:\\WINDOWS\\SNDREC32.EXE /play" << true << QStringList{};
        QTest::newRow("empty") << "" << true << QStringList{};
        QTest::newRow("not on this system") << "WAVREC.EXE" << true << QStringList{};
        QTest::newRow("on PATH, options kept")
            << "myrecorder --quiet -r 8000" << false << QStringList{"--quiet", "-r", "8000"};
        QTest::newRow("read back upper-cased") << "MYRECORDER -Q" << false << QStringList{"-Q"};
    }
    void StartsTheRecorderOnANewCopyOfTheTemplate() {
        QFETCH(QString, soundProgram);
        QFETCH(bool, own);
        QFETCH(QStringList, options);
        qputenv("PATH", QFile::encodeName(Kanvo().Path("tools")) + ":" + previousPath_);
        // kanvo-record is caught by the stand-in, which gets its path first.
        if (own)
            qputenv("KANVO_LAUNCH_STANDIN", QFile::encodeName(Kanvo().Path("tools/myrecorder")));
        Kanvo().Start();
        Kanvo().Window()->MutableSettings().soundProgram = soundProgram;
        Kanvo().Type(u"前のメモ"_qs, u"消える本文"_qs);

        Kanvo().Memos().toolbar->ToolbarAction(0);

        const QString wav = Kanvo().Dir() + "97051001.WAV";
        QCOMPARE(Kanvo().Window()->TitleBox()->toPlainText(), u"♪"_qs);
        QCOMPARE(Kanvo().Window()->BodyBox()->toPlainText(), wav);
        QCOMPARE(Kanvo().Window()->Edit().GetFlag(), EditState::Flag::Unsaved);
        // The template was installed from the shipped copy and copied.
        QCOMPARE(Kanvo().Read("KANVO.WAV"), SilentWav());
        QCOMPARE(Kanvo().Read("97051001.WAV"), SilentWav());

        QStringList expected;
        if (own) {
            expected << Kanvo().Path("tools/myrecorder") << SoundMemo::OwnRecorderPath() << wav;
        } else {
            expected << Kanvo().Path("tools/myrecorder") << options << wav;
        }
        QCOMPARE(RecorderCommandLine(), expected);
        QCOMPARE(Kanvo().Prompts().Records().size(), 0);
    }

    // Each new memo of the day takes the next free name, also when the one
    // before was never registered; the menu item does the same.
    void NamesOfTheDayAndTheMenuItem() {
        qputenv("KANVO_LAUNCH_STANDIN", QFile::encodeName(Kanvo().Path("tools/myrecorder")));
        Kanvo().Start();
        QVERIFY(Kanvo().Image(0)->isEnabled());
        QAction* menuItem = Kanvo().Find<QAction>("mnSound");
        QVERIFY(menuItem->isEnabled());
        Kanvo().Memos().toolbar->ToolbarAction(0);
        menuItem->trigger();
        QCOMPARE(Kanvo().Window()->BodyBox()->toPlainText(), Kanvo().Dir() + "97051002.WAV");
        QVERIFY(QFile::remove(Kanvo().Path("97051001.WAV")));
        menuItem->trigger();
        QCOMPARE(Kanvo().Window()->BodyBox()->toPlainText(), Kanvo().Dir() + "97051001.WAV");
    }

    // Without a template the recorder still starts on the new name and no
    // file is made; the user is not bothered.
    void MissingTemplateStillStartsTheRecorder() {
        qputenv("KANVO_LAUNCH_STANDIN", QFile::encodeName(Kanvo().Path("tools/myrecorder")));
        SetExecutableDirForTesting(Kanvo().Path("tools"));  // holds no shipped files
        Kanvo().Start();
        Kanvo().Memos().toolbar->ToolbarAction(0);
        const QString wav = Kanvo().Dir() + "97051001.WAV";
        QCOMPARE(RecorderCommandLine(), QStringList({Kanvo().Path("tools/myrecorder"),
                                                     SoundMemo::OwnRecorderPath(), wav}));
        QVERIFY(!QFileInfo::exists(wav));
        QVERIFY(!QFileInfo::exists(Kanvo().Path("KANVO.WAV")));
        QCOMPARE(Kanvo().Window()->BodyBox()->toPlainText(), wav);
        QCOMPARE(Kanvo().Prompts().Records().size(), 0);
    }

    // A recorder that cannot be started is told; the memo is prepared anyway.
    void RecorderThatCannotStartIsTold() {
        SetExecutableDirForTesting(Kanvo().Path("tools"));  // no kanvo-record there
        Kanvo().Start();
        Kanvo().Memos().toolbar->ToolbarAction(0);
        QCOMPARE(Kanvo().Prompts().Records().size(), 1);
        QVERIFY(Kanvo().Prompts().Texts().first().startsWith(
            u"録音プログラムを起動できませんでした"_qs));
        QVERIFY(Kanvo().Prompts().Texts().first().contains("kanvo-record"));
        QCOMPARE(Kanvo().Window()->BodyBox()->toPlainText(), Kanvo().Dir() + "97051001.WAV");
    }

    // With all 99 names of the day taken: the message, the mark in the
    // title, no file, no recorder, the body left as it was.
    void OutOfNamesForTheDay() {
        qputenv("KANVO_LAUNCH_STANDIN", QFile::encodeName(Kanvo().Path("tools/myrecorder")));
        for (int n = 1; n <= 99; ++n) {
            Kanvo().Write(QStringLiteral("970510%1.WAV").arg(n, 2, 10, QLatin1Char('0')), "x");
        }
        Kanvo().Start();
        Kanvo().Type(u"前"_qs, u"本文"_qs);
        Kanvo().Memos().toolbar->ToolbarAction(0);
        QCOMPARE(Kanvo().Prompts().Texts(), QStringList{u"ファイルが１００を越えました"_qs});
        QCOMPARE(Kanvo().Window()->TitleBox()->toPlainText(), u"♪"_qs);
        QCOMPARE(Kanvo().Window()->BodyBox()->toPlainText(), u"本文"_qs);
        QTest::qWait(100);
        QVERIFY(!QFileInfo::exists(log_));
    }

    // Registered, the memo plays its file through the sound player on a
    // double-click.
    void RegisteredSoundMemoPlaysItsFile() {
        qputenv("KANVO_LAUNCH_STANDIN", QFile::encodeName(Kanvo().Path("tools/myrecorder")));
        Kanvo().Start();
        QStringList played;
        Kanvo().Memos().opener->SetPlayerForTesting([&](const QString& path) { played << path; });
        Kanvo().Memos().toolbar->ToolbarAction(0);
        Kanvo().Window()->TitleBox()->setPlainText(u"♪会議の録音"_qs);
        QCOMPARE(Kanvo().Window()->RegisterMemo(), RegisterResult::Registered);
        QCOMPARE(Kanvo().Cell(0, 0), u"♪会議の録音"_qs);
        Kanvo().SelectRow(0);
        Kanvo().Memos().opener->OpenSelectedMemo();
        QCOMPARE(played, QStringList{Kanvo().Dir() + "97051001.WAV"});
    }

    // In a program folder whose path holds a dot, as the per-user folder
    // ~/.local/share/kanvo/ does, deleting the registered memo with its
    // sound file deletes that file.
    void DeletingTheMemoDeletesItsFileInAFolderWithADot() {
        qputenv("KANVO_LAUNCH_STANDIN", QFile::encodeName(Kanvo().Path("tools/myrecorder")));
        const QString home = Kanvo().Path(".local/share/kanvo");
        QVERIFY(QDir().mkpath(home));
        qputenv("KANVO_HOME", QFile::encodeName(home));
        ResetProgramDirForTesting();
        Kanvo().Start();
        Kanvo().Memos().toolbar->ToolbarAction(0);
        const QString wav = home + "/97051001.WAV";
        QCOMPARE(Kanvo().Window()->BodyBox()->toPlainText(), wav);
        QVERIFY(QFileInfo::exists(wav));
        Kanvo().Window()->TitleBox()->setPlainText(u"♪会議"_qs);
        QCOMPARE(Kanvo().Window()->RegisterMemo(), RegisterResult::Registered);
        Kanvo().SelectRow(0);
        Kanvo().Prompts().Answer(PromptAnswer::Ok).Answer(PromptAnswer::Yes);
        Kanvo().Memos().toolbar->ToolbarAction(8);
        QCOMPARE(Kanvo().Prompts().Texts().value(1), u"音声ファイルも消しますか"_qs);
        QVERIFY(!QFileInfo::exists(wav));
        QCOMPARE(Kanvo().Rows(), 0);
    }

private:
    KanvoFixture& Kanvo() { return *kanvo_; }
    QStringList RecorderCommandLine() {
        [&] { QTRY_VERIFY(QFileInfo::exists(log_)); }();
        QFile file(log_);
        if (!file.open(QIODevice::ReadOnly)) return {"<no log>"};
        QStringList words = QString::fromUtf8(file.readAll()).split(u'\n');
        if (!words.isEmpty() && words.last().isEmpty()) words.removeLast();
        return words;
    }

    std::unique_ptr<KanvoFixture> kanvo_;
    QString log_;
    QByteArray previousPath_;
};

QTEST_MAIN(SoundMemoTest)
#include "sound_memo_test.moc"
