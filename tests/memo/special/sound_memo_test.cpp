#include "memo/special/sound_memo.h"

#include <QDir>
#include <QFileInfo>

#include "common/platform/launcher.h"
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

    // The recorder SoundProgram names: the default starts kanvo-record;
    // another program is found as a Windows user names it (any case in each
    // folder and the name, as the settings file hands it back upper-cased;
    // quoted when its path holds blanks) and starts with the new file as
    // one more argument; one that is not here is named in a message and
    // nothing else records in its place.
    void StartsTheRecorderOnANewCopyOfTheTemplate_data() {
        QTest::addColumn<QString>("soundProgram");  // "@" is the test folder
        QTest::addColumn<QString>("recorder");      // "own", a stand-in, or "" for none
        QTest::addColumn<QStringList>("options");   // arguments before the file
        QTest::newRow("default") << "SNDREC32.EXE"
                                 << "own" << QStringList{};
        QTest::newRow("default with a Windows folder") << "C:\\WINDOWS\\SNDREC32.EXE /play"
                                                       << "own" << QStringList{};
        QTest::newRow("empty") << ""
                               << "own" << QStringList{};
        QTest::newRow("on PATH, options kept")
            << "myrecorder --quiet -r 8000"
            << "tools/myrecorder" << QStringList{"--quiet", "-r", "8000"};
        QTest::newRow("read back upper-cased") << "MYRECORDER -Q"
                                               << "tools/myrecorder" << QStringList{"-Q"};
        QTest::newRow("mixed-case name on PATH, read back upper-cased")
            << "MYREC"
            << "tools/MyRec" << QStringList{};
        QTest::newRow("mixed-case path, read back upper-cased")
            << "@UPPER/TOOLS/MYREC -Q"
            << "tools/MyRec" << QStringList{"-Q"};
        QTest::newRow("quoted path with blanks, upper-cased")
            << "\"@UPPER/MY TOOLS/MY REC\" -Q"
            << "my tools/My Rec" << QStringList{"-Q"};
        QTest::newRow("not on this system") << "WAVREC.EXE"
                                            << "" << QStringList{};
        QTest::newRow("mixed-case path that is not there") << "@UPPER/TOOLS/NOREC"
                                                           << "" << QStringList{};
    }
    void StartsTheRecorderOnANewCopyOfTheTemplate() {
        QFETCH(QString, soundProgram);
        QFETCH(QString, recorder);
        QFETCH(QStringList, options);
        qputenv("PATH", QFile::encodeName(Kanvo().Path("tools")) + ":" + previousPath_);
        QVERIFY(QDir().mkpath(Kanvo().Path("my tools")));
        WriteStandIn(Kanvo().Path("tools/MyRec"), log_);
        WriteStandIn(Kanvo().Path("my tools/My Rec"), log_);
        const bool own = recorder == u"own";
        // kanvo-record is caught by the stand-in, which gets its path first.
        if (own)
            qputenv("KANVO_LAUNCH_STANDIN", QFile::encodeName(Kanvo().Path("tools/myrecorder")));
        Kanvo().Start();
        const QString folder = QDir(Kanvo().Dir()).absolutePath();
        Kanvo().Window()->MutableSettings().soundProgram =
            soundProgram.replace("@UPPER", folder.toUpper());
        Kanvo().Type(u"前のメモ"_qs, u"消える本文"_qs);

        // The new memo takes the boxes only after the question; No drops the typed one.
        Kanvo().Prompts().Answer(PromptAnswer::No);
        Kanvo().Memos().toolbar->ToolbarAction(0);

        const QString wav = Kanvo().Dir() + "97051001.WAV";
        QCOMPARE(Kanvo().Window()->TitleBox()->toPlainText(), u"♪"_qs);
        QCOMPARE(Kanvo().Window()->BodyBox()->toPlainText(), wav);
        QCOMPARE(Kanvo().Window()->Edit().GetFlag(), EditState::Flag::Unsaved);
        // The template was installed from the shipped copy and copied.
        QCOMPARE(Kanvo().Read("KANVO.WAV"), SilentWav());
        QCOMPARE(Kanvo().Read("97051001.WAV"), SilentWav());

        if (recorder.isEmpty()) {
            QCOMPARE(Kanvo().Prompts().Texts(),
                     QStringList({u"クリアする前にメモを登録しますか？"_qs,
                                  u"録音ソフト「%1」が見つかりません。\r\n"
                                  u"環境設定の「録音ソフト」を確かめてください。"_qs.arg(
                                      SplitCommandLine(soundProgram).first())}));
            QVERIFY(!QFileInfo::exists(log_));
            return;
        }
        QStringList expected;
        if (own) {
            expected << Kanvo().Path("tools/myrecorder") << SoundMemo::OwnRecorderPath() << wav;
        } else {
            expected << QDir(Kanvo().Dir()).absoluteFilePath(recorder) << options << wav;
        }
        QCOMPARE(RecorderCommandLine(), expected);
        QCOMPARE(Kanvo().Prompts().Texts(), QStringList{u"クリアする前にメモを登録しますか？"_qs});
    }

    // The recorder named in the settings file, read back upper-cased, is the
    // one that starts, with its options in the letters the file holds.
    void RecorderFromTheSettingsFile() {
        qputenv("PATH", QFile::encodeName(Kanvo().Path("tools")) + ":" + previousPath_);
        WriteStandIn(Kanvo().Path("tools/MyRec"), log_);
        Kanvo().Write("Kanvo.ini", "[Kanvo]\r\nSound =MyRec -q\r\n");
        Kanvo().Start();
        QCOMPARE(Kanvo().Window()->Settings().soundProgram, u"MYREC -Q"_qs);
        Kanvo().Memos().toolbar->ToolbarAction(0);
        QCOMPARE(RecorderCommandLine(),
                 QStringList({QDir(Kanvo().Dir()).absoluteFilePath("tools/MyRec"), "-q",
                              Kanvo().Dir() + "97051001.WAV"}));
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
        // The unregistered memo before is dropped each time.
        Kanvo().Prompts().Answer(PromptAnswer::No).Answer(PromptAnswer::No);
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
        Kanvo().Prompts().Answer(PromptAnswer::No);
        Kanvo().Memos().toolbar->ToolbarAction(0);
        QCOMPARE(Kanvo().Prompts().Texts(), QStringList({u"クリアする前にメモを登録しますか？"_qs,
                                                         u"ファイルが１００を越えました"_qs}));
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
