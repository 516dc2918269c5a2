/*
 * Runs the recorder window against a WAVE file in a temporary folder and checks its buttons, what
 * it saves and what it asks on closing. Before each test init writes the same silent file again,
 * so a test that saves does not affect the next. No sound is recorded: SetRecordingForTesting puts
 * samples in as an unsaved recording, and the tests then save or close and compare the file byte
 * for byte. Where a question or an error is expected, ScriptedPrompts supplies the answers and
 * keeps the texts shown.
 */
#include "common/platform/sound_recorder/recorder_window.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "common/platform/ui/japanese_fonts.h"
#include "common/platform/ui/prompt_service.h"
#include "tests/support/screens.h"

class RecorderWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before any window is built, so that all of them get the substituted fonts.
    void initTestCase() { RegisterJapaneseFontSubstitutions(); }
    // Runs before each test. The file closes when this returns, so the window opens a complete
    // one.
    void init() {
        path_ = dir_.filePath("97051001.WAV");
        QFile file(path_);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(SilentWav());
    }

    // Opened on a new copy of the template: its sound is there to play,
    // nothing is to save yet.
    void OpensOnTheFileItIsGiven() {
        RecorderWindow window(path_);
        QCOMPARE(window.windowTitle(), u"録音 - 97051001.WAV"_qs);
        QCOMPARE(window.Format(), WavFormat{});
        // Silence is all zero bytes, so this checks the length as much as the content.
        QCOMPARE(window.Samples(), QByteArray(4410, '\0'));
        QVERIFY(Button(window, "PlayButton")->isEnabled());
        QVERIFY(!Button(window, "SaveButton")->isEnabled());
        QVERIFY(!Button(window, "StopButton")->isEnabled());
        QCOMPARE(Button(window, "RecordButton")->text(), u"● 録音"_qs);
    }

    // Saving replaces the file with a PCM WAVE file of the recording.
    void SaveWritesTheRecording() {
        RecorderWindow window(path_);
        const WavFormat format{8000, 1, 16};
        // Four 16-bit little-endian samples: 1, 32767, -32768 and -2. Both extremes are there, so
        // a wrong byte order or a clipped value would show.
        const QByteArray samples = QByteArray::fromHex("0100ff7f0080feff");
        window.SetRecordingForTesting(format, samples);
        QVERIFY(Button(window, "SaveButton")->isEnabled());
        QTest::mouseClick(Button(window, "SaveButton"), Qt::LeftButton);
        QVERIFY(!window.HasUnsavedRecording());
        QFile file(path_);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The 8 is the length of the samples in bytes, not their number. Comparing the whole file
        // also rules out bytes left over from the longer one it replaces.
        QCOMPARE(file.readAll(), WavHeader(format, 8) + samples);
        QVERIFY(window.findChild<QLabel*>("StatusLabel")->text().contains(u"保存しました"_qs));
    }

    // Closing with a recording not saved asks; Cancel keeps the window,
    // No leaves the file as it was, Yes saves.
    void ClosingAsksAboutAnUnsavedRecording() {
        ScriptedPrompts prompts;
        // Used in this order: the first close gets Cancel, the second gets No.
        prompts.Answer(PromptAnswer::Cancel).Answer(PromptAnswer::No);
        {
            RecorderWindow window(path_);
            window.show();
            window.SetRecordingForTesting(WavFormat{}, QByteArray(10, '\1'));
            // close() returns false when the window turns the request down, and the recording has
            // to survive that for the second close to ask again.
            QVERIFY(!window.close());
            QVERIFY(window.isVisible());
            QVERIFY(window.close());
        }
        QCOMPARE(prompts.Texts(),
                 QStringList({u"録音を保存しますか？"_qs, u"録音を保存しますか？"_qs}));
        QCOMPARE(ReadFile(), SilentWav());

        // No left the silent file in place, so the second window starts from the same state as the
        // first.
        prompts.Answer(PromptAnswer::Yes);
        RecorderWindow window(path_);
        window.show();
        window.SetRecordingForTesting(WavFormat{}, QByteArray(10, '\1'));
        QVERIFY(window.close());
        QCOMPARE(ReadFile(), WavHeader(WavFormat{}, 10) + QByteArray(10, '\1'));
        // Checked last, so it covers both windows: no question came up without an answer waiting.
        QCOMPARE(prompts.Unexpected(), 0);
    }

    // A file that cannot be written is told and the recording stays unsaved.
    void SaveToAFolderThatIsGone() {
        ScriptedPrompts prompts;
        // The folder "gone" is never made, so the file cannot be created.
        RecorderWindow window(dir_.filePath("gone/97051001.WAV"));
        window.SetRecordingForTesting(WavFormat{}, QByteArray(10, '\1'));
        QVERIFY(!window.Save());
        QVERIFY(window.HasUnsavedRecording());
        // One message for the whole test: opening on a missing file must stay quiet, and the
        // failed save must speak once.
        QCOMPARE(prompts.Records().size(), 1);
        QVERIFY(prompts.Texts().first().startsWith(u"録音を保存できませんでした"_qs));
    }

    void Screenshot() {
        RecorderWindow window(path_);
        // Widens the window to at least 460 pixels; the 0 leaves the height to the size hint.
        window.resize(window.sizeHint().expandedTo(QSize(460, 0)));
        window.show();
        // Grabbed only once the window is really on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage shot = window.grab().toImage();
        QVERIFY(!screens::IsUniform(shot));
        // The result lists the controls that came out blank, so a failure names them.
        QCOMPARE(screens::BlankControls(&window, shot,
                                        {"FileLabel", "TimeLabel", "LevelBar", "RecordButton",
                                         "StopButton", "PlayButton", "SaveButton", "CloseButton"}),
                 QStringList());
        // Saving an image does not create missing folders.
        QVERIFY(QDir().mkpath(KANVO_SCREENS_DIR));
        QVERIFY(shot.save(QStringLiteral(KANVO_SCREENS_DIR "/kanvo_record.png")));
    }

private:
    // Ends the program when the name is wrong, because callers use the pointer at once. QVERIFY
    // would not do here: it returns without a value.
    static QPushButton* Button(QWidget& window, const char* name) {
        auto* button = window.findChild<QPushButton*>(QLatin1String(name));
        if (!button) qFatal("no button %s", name);
        return button;
    }
    QByteArray ReadFile() const {
        QFile file(path_);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Shared by all tests and removed with the test object; init therefore reuses one path.
    QTemporaryDir dir_;
    QString path_;
};

QTEST_MAIN(RecorderWindowTest)
#include "recorder_window_test.moc"
