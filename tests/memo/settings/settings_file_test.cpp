/*
 * Checks how a KanvoSettings travels to and from its ini file: which lines are written and in what
 * order, which bytes reach the disk, what reading gives back, and which of two folders holds the
 * file. The tests on bare lines work in memory, while those on the fixture use real files in a
 * temporary folder, which also serves as the program folder through KANVO_HOME. Values are
 * upper-cased on reading, so a round trip is compared with adjusted expectations rather than with
 * the object first written. The fault hook and the environment belong to the whole process, so
 * whatever a test changes there has to be undone before the next one runs.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>

#include "common/codepage.h"
#include "common/platform/program_dir.h"
#include "memo/settings/kanvo_settings.h"
#include "tests/memo/settings/settings_test_support.h"

namespace memo {
namespace {

using namespace Qt::StringLiterals;

// A file that cannot be opened gives the same empty array as an empty file, so compare the result
// with content that is not empty, or check for existence separately.
QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The ASSERT macros need a void function and leave only this one: the calling test runs on after a
// failure here. The QFile closes on return, so the bytes are out before the caller reads the path
// again.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// GoogleTest builds a new fixture object for each test, so no test sees files left by another.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        qputenv("KANVO_HOME", dir_.path().toUtf8());
        // The variable changes first and the reset follows, here and in TearDown, so that the next
        // lookup of the program folder starts from the new value.
        ResetProgramDirForTesting();
    }
    void TearDown() override {
        // TearDown also runs after a failed ASSERT, so a hook left set by an aborted test cannot
        // make file steps fail in the next one.
        SetFileFaultHook({});
        qunsetenv("KANVO_HOME");
        ResetProgramDirForTesting();
    }
    // Joins the name to the temporary folder without looking at the disk, so it also serves for
    // nested paths and for files that must not exist.
    QString Path(const QString& name) const { return dir_.filePath(name); }

    // Deletes the folder with its contents when the fixture is destroyed, which is after TearDown.
    QTemporaryDir dir_;
};

// Gives a value to every setting that has a line of its own, so that all the optional lines
// appear. The title box font and the title columns are left alone: they have no line, and the
// round trip test fills them in its expected value by hand.
KanvoSettings EverythingChanged() {
    KanvoSettings s;
    // A minus sign takes the place of the blank before a number: -300 is written as "Left=-300",
    // 200 as "Top= 200".
    s.left = -300;
    s.top = 200;
    s.width = 9000;
    s.height = 5000;
    s.titleColumnMode = u"N2"_s;
    s.editorProgram = u"C:\\Program Files\\メモ帳\\edit.exe"_s;
    s.soundProgram = u"sndrec32.exe"_s;
    s.captureCommand = u"import -window root"_s;
    s.commSettings = u"COM2:9600"_s;
    s.dialPrefix = u"ATDT"_s;
    s.autoIndent = false;
    s.scheduleCheck = false;
    // The four flags are bold, italic, underline and strike, so this font ends in "BI" and the
    // memo font below in "U".
    s.titleFont = {u"Arial"_s, 10.5, 0xFF, true, true, false, false};
    s.memoFont = {u"ＭＳ ゴシック"_s, 9, 0x8000, false, false, true, false};
    return s;
}

// A settings object with only its position set yields ten lines. Capture, Indent, Schedule, TFont
// and MFont are absent, while TimeStamp is written even with nothing after the "=".
TEST(WriteSettingsLines, DefaultsLeaveOutTheOptionalLines) {
    KanvoSettings s;
    s.left = 1920;
    s.top = 1440;
    const QStringList expected = {
        u"[Kanvo]"_s,        u"Left= 1920"_s, u"Top= 1440"_s,          u"Width= 8745"_s,
        u"Height= 4800"_s,   u"TimeStamp="_s, u"Editor=Notepad.exe"_s, u"Sound =SNDREC32.EXE"_s,
        u"COM =COM1:2400"_s, u"ATD =ATD"_s,
    };
    EXPECT_EQ(WriteSettingsLines(s), expected);
}

// The lists are compared position by position, so an optional line must also stand in its place:
// Capture goes between Sound and COM, not at the end. Indent and Schedule show up here because
// their flags are false.
TEST(WriteSettingsLines, EveryLineInOrderWhenEverythingIsSet) {
    const QStringList expected = {
        u"[Kanvo]"_s,
        u"Left=-300"_s,
        u"Top= 200"_s,
        u"Width= 9000"_s,
        u"Height= 5000"_s,
        u"TimeStamp=N2"_s,
        u"Editor=C:\\Program Files\\メモ帳\\edit.exe"_s,
        u"Sound =sndrec32.exe"_s,
        u"Capture =import -window root"_s,
        u"COM =COM2:9600"_s,
        u"ATD =ATDT"_s,
        u"Indent = No"_s,
        u"Schedule = No"_s,
        u"TFont =Arial, 10.5,FF,BI"_s,
        u"MFont =ＭＳ ゴシック, 9,8000,U"_s,
    };
    EXPECT_EQ(WriteSettingsLines(EverythingChanged()), expected);
}

TEST(WriteSettingsLines, FontLinesOnlyForFontsThatDifferFromTheDefault) {
    KanvoSettings s;
    s.titleBoxFont.bold = true;  // the title box's font is not stored
    EXPECT_FALSE(WriteSettingsLines(s).join(u'|').contains(u"Font"_s));

    // Only the memo font differs from the default now, so its line is the last one. Joining all
    // lines with "|" lets one search prove that the other font has none.
    s.memoFont = {u"Arial"_s, 10.5, 0xFF, true, true, false, false};
    QStringList lines = WriteSettingsLines(s);
    EXPECT_EQ(lines.last(), u"MFont =Arial, 10.5,FF,BI"_s);
    EXPECT_FALSE(lines.join(u'|').contains(u"TFont"_s));

    // Starts again from defaults; otherwise the memo font set above would still add its MFont
    // line.
    s = KanvoSettings();
    // One changed field is enough to write the whole font: face and colour come out at their
    // defaults beside the new size 12.5.
    s.titleFont.size = 12.5;
    lines = WriteSettingsLines(s);
    EXPECT_EQ(lines.last(), u"TFont =ＭＳ 明朝, 12.5,80000008,"_s);
    EXPECT_FALSE(lines.join(u'|').contains(u"MFont"_s));

    s = KanvoSettings();
    // The mode is written as the text it holds, whatever that is.
    s.titleColumnMode = u"Yes"_s;
    EXPECT_TRUE(WriteSettingsLines(s).contains(u"TimeStamp=Yes"_s));
}

TEST(WriteSettingsLines, AValueCannotAddALineOfItsOwn) {
    KanvoSettings s;
    // CR and LF each become one blank, hence the two blanks expected below. Left in, they would
    // end the line, and the next read would take "Left=99999" as a setting.
    s.editorProgram = u"edit\r\nLeft=99999"_s;
    const QStringList lines = WriteSettingsLines(s);
    EXPECT_TRUE(lines.contains(u"Editor=edit  Left=99999"_s));
    for (const QString& line : lines) {
        EXPECT_FALSE(line.contains(u'\r') || line.contains(u'\n')) << line.toStdString();
    }
}

TEST_F(SettingsFileTest, FileIsCodePage932WithCrLf) {
    KanvoSettings s;
    s.left = 1920;
    s.top = 1440;
    s.titleColumnMode = u"MID"_s;
    s.editorProgram = u"メモ帳"_s;
    s.titleFont = {u"ＭＳ ゴシック"_s, 9, 0xFF, false, false, false, false};
    const QString path = Path(u"Kanvo.ini"_s);
    ASSERT_TRUE(WriteSettingsFile(path, s).Ok());
    // The Japanese names are spelled out as code page 932 bytes, two for each Japanese character:
    // the three of メモ帳 give 83 81 83 82 92 A0. When editing, remember that a hex escape swallows
    // every hex digit that follows it, so the next character must not be one.
    const QByteArray expected =
        "[Kanvo]\r\nLeft= 1920\r\nTop= 1440\r\nWidth= 8745\r\nHeight= 4800\r\n"
        "TimeStamp=MID\r\n"
        "Editor=\x83\x81\x83\x82\x92\xA0\r\n"
        "Sound =SNDREC32.EXE\r\nCOM =COM1:2400\r\nATD =ATD\r\n"
        "TFont =\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E, 9,FF,\r\n";
    EXPECT_EQ(ReadBytes(path), expected);
    // The name with ".$$$" added may exist only while a write is under way; none may stay beside
    // the finished file.
    EXPECT_FALSE(QFile::exists(path + u".$$$"_s));
}

TEST_F(SettingsFileTest, RoundTripGivesTheValuesBackUpperCased) {
    const QString path = Path(u"Kanvo.ini"_s);
    const KanvoSettings written = EverythingChanged();
    ASSERT_TRUE(WriteSettingsFile(path, written).Ok());

    const SettingsReadResult read = ReadSettingsFile(path, KanvoSettings());
    ASSERT_TRUE(read.ok) << read.description.toStdString();
    KanvoSettings expected = written;
    // Only values holding lower-case letters need a new expectation. COM2:9600, ATDT and the face
    // ＭＳ ゴシック are the same after upper-casing.
    expected.editorProgram = u"C:\\PROGRAM FILES\\メモ帳\\EDIT.EXE"_s;
    expected.soundProgram = u"SNDREC32.EXE"_s;
    expected.captureCommand = u"IMPORT -WINDOW ROOT"_s;
    // The AsRead fields keep the text as it stood in the file, which is what lets a later write
    // restore the original letters.
    expected.editorAsRead = written.editorProgram;
    expected.soundAsRead = written.soundProgram;
    expected.captureAsRead = written.captureCommand;
    expected.titleColumns = {2499, 1, 2840, 3010};
    expected.titleFont.name = u"ARIAL"_s;
    // Title box: the memo font's face, size and colour, the styles of both.
    expected.titleBoxFont = {u"ＭＳ ゴシック"_s, 9, 0x8000, true, true, true, false};
    EXPECT_EQ(read.settings, expected);

    // Writing what was read and reading it again changes nothing more.
    ASSERT_TRUE(WriteSettingsFile(path, read.settings).Ok());
    // Reads onto fresh defaults, so equal results must come from the file and not from values
    // carried over.
    const SettingsReadResult again = ReadSettingsFile(path, KanvoSettings());
    EXPECT_EQ(again.settings, read.settings);
    // The programs keep the letters they were written in: upper-cased, a
    // path names no file here.
    const QString text = cp932::Decode(ReadBytes(path));
    for (const QString& line :
         {u"Editor="_s + written.editorProgram, u"Sound ="_s + written.soundProgram,
          u"Capture ="_s + written.captureCommand}) {
        EXPECT_TRUE(text.contains(line + u"\r\n"_s)) << line.toStdString();
    }
}

// A program read from the file goes back in the letters it was read in
// while its value is unchanged but for case; a changed value is written as
// it now is.
TEST(WriteSettingsLines, ProgramsReadFromTheFileKeepTheirLetters) {
    // Each case reads one line, applies a change as a user might, and looks for the line then
    // written. The key is matched whatever its case and written in its usual form: "EDITOR=" comes
    // back as "Editor=".
    const struct {
        const char* line;                            // as the file holds it
        std::function<void(KanvoSettings&)> change;  // after reading
        const char* written;                         // the line a close writes
    } cases[] = {
        {"Editor=~/bin/MyEdit", [](KanvoSettings&) {}, "Editor=~/bin/MyEdit"},
        {"EDITOR=~/bin/MyEdit -n", [](KanvoSettings&) {}, "Editor=~/bin/MyEdit -n"},
        {"Editor=\"/home/u/my tools/Edit Me\"", [](KanvoSettings&) {},
         "Editor=\"/home/u/my tools/Edit Me\""},
        {"Sound =MyRec -q", [](KanvoSettings&) {}, "Sound =MyRec -q"},
        {"Capture =Snap /x", [](KanvoSettings&) {}, "Capture =Snap /x"},
        // Set again in the dialog as shown (upper-cased): still the same program.
        {"Editor=~/bin/MyEdit", [](KanvoSettings& s) { s.editorProgram = u"~/BIN/MYEDIT"_s; },
         "Editor=~/bin/MyEdit"},
        // Another program, or the same one with other options.
        {"Editor=~/bin/MyEdit", [](KanvoSettings& s) { s.editorProgram = u"/usr/bin/gedit"_s; },
         "Editor=/usr/bin/gedit"},
        {"Sound =MyRec -q", [](KanvoSettings& s) { s.soundProgram = u"MYREC -Q -R"_s; },
         "Sound =MYREC -Q -R"},
        {"Sound =MyRec -q", [](KanvoSettings& s) { s.soundProgram.clear(); }, "Sound ="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        KanvoSettings s;
        ApplySettingsLine(QString::fromUtf8(c.line), s);
        c.change(s);
        const QString written = QString::fromUtf8(c.written);
        // Reading "Editor=~/bin/MyEdit" leaves the value ~/BIN/MYEDIT, which equals the text read
        // but for case, so the text read is written. "MYREC -Q -R" differs from "MyRec -q" by more
        // than case and goes out as it is. A cleared program also differs, and leaves "Sound ="
        // with no value.
        const QStringList lines = WriteSettingsLines(s);
        EXPECT_TRUE(lines.contains(written)) << lines.join(u'|').toStdString();
    }
}

TEST_F(SettingsFileTest, ReadsAnyLineEndsTheLastLineAndUndecodableBytes) {
    const QString path = Path(u"Kanvo.ini"_s);
    // In code page 932 the second byte of ツ is 0x63, the ASCII "c". Upper-casing therefore has to
    // work on decoded characters: done on bytes it would damage ツ, while the full-width ｃ must
    // still become Ｃ.
    const QByteArray editor = cp932::Encode(u"Editor=ｃ:\\ツール\\エディタ.exe"_s);
    // LF, CR and CR LF ends; the last line has none; 0x80 and 0xFF decode
    // to nothing and must come back as the same bytes.
    WriteBytes(path,
               "[Kanvo]\nLeft= 30\rTop= 40\r\n" + editor + "\r\nSound =\x80\xFF\r\nWidth= 9999");
    // The start values differ from those in the file, so 30 and 40 can only have come from its LF
    // and CR lines.
    KanvoSettings start;
    start.left = 1;
    start.top = 2;
    const SettingsReadResult read = ReadSettingsFile(path, start);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.settings.left, 30);
    EXPECT_EQ(read.settings.top, 40);
    EXPECT_EQ(read.settings.width, 9999);
    EXPECT_EQ(read.settings.editorProgram, u"Ｃ:\\ツール\\エディタ.EXE"_s);

    ASSERT_TRUE(WriteSettingsFile(path, read.settings).Ok());
    // The line ends on both sides show that the two bytes are the whole value, with nothing added
    // or replaced.
    EXPECT_TRUE(ReadBytes(path).contains("\r\nSound =\x80\xFF\r\n"));
}

TEST_F(SettingsFileTest, ReadErrorsAreReportedAndKeepTheStartValues) {
    WriteBytes(Path(u"empty.ini"_s), {});
    QDir(dir_.path()).mkdir(u"folder.ini"_s);
    // An empty file counts as a failure of the read step with ENODATA, although it can be opened;
    // the other two cases already fail at the open step.
    const struct {
        QString name;
        FileStep step;
        int number;
        QString words;
    } cases[] = {
        {u"empty.ini"_s, FileStep::Read, ENODATA, u"空です"_s},
        {u"missing.ini"_s, FileStep::Open, ENOENT, u"開けません"_s},
        // A folder is refused when it is opened, before any read could wait on it.
        {u"folder.ini"_s, FileStep::Open, EISDIR, u"フォルダです"_s},
    };
    KanvoSettings start;
    start.left = 123;
    start.titleColumnMode = u"N1"_s;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const SettingsReadResult read = ReadSettingsFile(Path(c.name), start);
        EXPECT_FALSE(read.ok);
        EXPECT_EQ(read.error.step, c.step);
        EXPECT_FALSE(read.error.Ok());
        EXPECT_EQ(read.number, c.number);
        EXPECT_TRUE(read.description.contains(c.words)) << read.description.toStdString();
        EXPECT_TRUE(read.description.contains(c.name)) << read.description.toStdString();
        // A failed read hands back the start values untouched, so the settings in the result are
        // usable whether or not the read succeeded.
        EXPECT_EQ(read.settings, start);
    }
}

TEST_F(SettingsFileTest, OneEmptyLineIsAFileNotAnError) {
    // Two bytes make one empty line, which sets nothing. Only a file of zero bytes is the error
    // tested above.
    WriteBytes(Path(u"Kanvo.ini"_s), "\r\n");
    const SettingsReadResult read = ReadSettingsFile(Path(u"Kanvo.ini"_s), KanvoSettings());
    EXPECT_TRUE(read.ok);
    EXPECT_EQ(read.settings, KanvoSettings());
}

// The content already in memory gives what reading the file gives: the
// values, and the empty file as the one error.
TEST_F(SettingsFileTest, ContentInMemoryReadsAsTheFile) {
    const QByteArray cases[] = {
        "[Kanvo]\nLeft= 30\rTop= 40\r\nSound =\x80\xFF\r\nTimeStamp=N2\r\nWidth= 9999",
        "MFont =ＭＳ 明朝, 14,80000008,\r",
        "\r\n",
        "",
    };
    const QString path = Path(u"Kanvo.ini"_s);
    KanvoSettings start;
    start.left = 123;
    for (const QByteArray& content : cases) {
        SCOPED_TRACE(content.toStdString());
        WriteBytes(path, content);
        const SettingsReadResult fromFile = ReadSettingsFile(path, start);
        // The path is still passed, because the error text names the file and has to match the one
        // from the disk.
        const SettingsReadResult inMemory =
            ReadSettingsFile(LineReader::InMemory(), content, path, start);
        // Only the last case, with no bytes at all, may fail.
        EXPECT_EQ(inMemory.ok, !content.isEmpty());
        EXPECT_EQ(inMemory.ok, fromFile.ok);
        EXPECT_EQ(inMemory.settings, fromFile.settings);
        EXPECT_EQ(inMemory.number, fromFile.number);
        EXPECT_EQ(inMemory.description, fromFile.description);
    }
}

TEST_F(SettingsFileTest, LinesCodePage932CannotHoldAreLeftOutAndNamed) {
    const QString path = Path(u"Kanvo.ini"_s);
    KanvoSettings s;
    // Neither 😀 nor 𠮷 exists in code page 932. The sound program repeats 😀, yet the expected
    // report below names each character once, in the order met.
    s.editorProgram = u"/home/😀/𠮷/edit"_s;
    s.soundProgram = u"/opt/😀/rec"_s;
    QString unencodable;
    ASSERT_TRUE(WriteSettingsFile(path, s, &unencodable).Ok());
    EXPECT_EQ(unencodable, u"😀𠮷"_s);
    const QByteArray bytes = ReadBytes(path);
    EXPECT_FALSE(bytes.contains("Editor="));
    EXPECT_FALSE(bytes.contains("Sound ="));
    // A "?" would mean that a character had been replaced and a wrong path stored; the whole line
    // is dropped instead, and the write still succeeds.
    EXPECT_FALSE(bytes.contains('?'));
    EXPECT_TRUE(bytes.contains("ATD =ATD\r\n"));

    s = KanvoSettings();
    // Passes the same string again, still holding the two characters, to show that a write with
    // nothing to report clears it.
    ASSERT_TRUE(WriteSettingsFile(path, s, &unencodable).Ok());
    EXPECT_TRUE(unencodable.isEmpty());
}

TEST_F(SettingsFileTest, AFailedWriteKeepsTheOldFile) {
    const QString path = Path(u"Kanvo.ini"_s);
    KanvoSettings s;
    s.left = 100;
    ASSERT_TRUE(WriteSettingsFile(path, s).Ok());
    const QByteArray before = ReadBytes(path);
    for (const FileStep failing : {FileStep::Open, FileStep::Write, FileStep::Rename}) {
        // Returning true makes that step fail. The step is captured by value because the hook is
        // kept after this statement.
        SetFileFaultHook([failing](FileStep step, const QString&) { return step == failing; });
        // Differs from the 100 on disk, so even a partly replaced file would show in the byte
        // comparison.
        s.left = 200;
        const FileError error = WriteSettingsFile(path, s);
        EXPECT_FALSE(error.Ok());
        EXPECT_EQ(error.path.isEmpty(), false);
        EXPECT_EQ(ReadBytes(path), before);
        EXPECT_FALSE(QFile::exists(path + u".$$$"_s));
    }
    // With the hook gone, the failure below comes from the file system itself.
    SetFileFaultHook({});
    // A folder that cannot be made: a file stands where it should be.
    WriteBytes(Path(u"blocker"_s), "x");
    EXPECT_FALSE(WriteSettingsFile(Path(u"blocker/Kanvo.ini"_s), s).Ok());
}

TEST_F(SettingsFileTest, WriteMakesTheUserSettingsFolder) {
    // Neither config nor config/kanvo exists yet, so the write has to make both levels.
    const QString path = Path(u"config/kanvo/Kanvo.ini"_s);
    ASSERT_TRUE(WriteSettingsFile(path, KanvoSettings()).Ok());
    EXPECT_TRUE(ReadBytes(path).startsWith("[Kanvo]\r\n"));
}

TEST_F(SettingsFileTest, LocationPrefersTheFileWhereItWillBeWritten) {
    const QString program = Path(u"program"_s);
    const QString config = Path(u"config"_s);
    enum Newer { Same, ProgramNewer, ConfigNewer };
    // Whether the program folder is writable alone decides the folder to write to, and a file
    // already there keeps its spelling, such as KANVO.INI. The file to read is the one that
    // exists; of two, the newer, and with equal times the one in the folder to be written. With no
    // file at all the read path is empty.
    const struct {
        bool writable;
        const char* inProgram;  // name of the file present there, or null
        const char* inConfig;
        Newer newer;
        QString write;
        QString read;
    } cases[] = {
        {true, nullptr, nullptr, Same, u"program/Kanvo.ini"_s, {}},
        {true, "KANVO.INI", nullptr, Same, u"program/KANVO.INI"_s, u"program/KANVO.INI"_s},
        {true, nullptr, "Kanvo.ini", Same, u"program/Kanvo.ini"_s, u"config/Kanvo.ini"_s},
        {true, "Kanvo.ini", "Kanvo.ini", Same, u"program/Kanvo.ini"_s, u"program/Kanvo.ini"_s},
        {true, "Kanvo.ini", "Kanvo.ini", ProgramNewer, u"program/Kanvo.ini"_s,
         u"program/Kanvo.ini"_s},
        // The last close could not write the program folder's file and fell back.
        {true, "Kanvo.ini", "Kanvo.ini", ConfigNewer, u"program/Kanvo.ini"_s,
         u"config/Kanvo.ini"_s},
        {false, nullptr, nullptr, Same, u"config/Kanvo.ini"_s, {}},
        {false, "Kanvo.ini", nullptr, Same, u"config/Kanvo.ini"_s, u"program/Kanvo.ini"_s},
        {false, "Kanvo.ini", "Kanvo.ini", Same, u"config/Kanvo.ini"_s, u"config/Kanvo.ini"_s},
        {false, "Kanvo.ini", "Kanvo.ini", ProgramNewer, u"config/Kanvo.ini"_s,
         u"program/Kanvo.ini"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.writable << " " << (c.inProgram ? c.inProgram : "-") << " "
                     << (c.inConfig ? c.inConfig : "-") << " " << c.newer);
        QDir(program).removeRecursively();
        QDir(config).removeRecursively();
        QDir().mkpath(program);
        QDir().mkpath(config);
        const QDateTime old = QDateTime::currentDateTime().addDays(-1);
        // Sets the time explicitly, after the content is written, because writing would change it
        // again. A file marked older gets the time one day back, any other a time 60 seconds
        // later, so the order never hangs on how fast the test runs.
        const auto put = [&](const QString& path, bool older) {
            WriteBytes(path, "[Kanvo]");
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(
                file.setFileTime(older ? old : old.addSecs(60), QFileDevice::FileModificationTime));
        };
        // A file is marked older when the other folder is to be the newer one. For Same neither is
        // marked, and both get exactly the same time.
        if (c.inProgram)
            put(program + u'/' + QString::fromLatin1(c.inProgram), c.newer == ConfigNewer);
        if (c.inConfig)
            put(config + u'/' + QString::fromLatin1(c.inConfig), c.newer == ProgramNewer);
        const SettingsLocation where = LocateSettings(program, c.writable, config);
        EXPECT_EQ(where.writePath, Path(c.write));
        // Path would put the temporary folder in front of an empty name, so "nothing to read" is
        // compared as an empty string.
        EXPECT_EQ(where.readPath, c.read.isEmpty() ? QString() : Path(c.read));
    }
}

// Root passes every access check, so a settings file or folder made
// read-only is told by its permission bits; a folder in the file's place
// cannot be replaced by anyone.
TEST_F(SettingsFileTest, ReplaceableOnlyWhereTheFileCanBeWritten) {
    const QString folder = Path(u"program"_s);
    const QString ini = folder + u"/Kanvo.ini"_s;
    // A rename needs write access to the folder only, so a file at mode 444 could still be
    // replaced; the answer must be false all the same, which keeps a read-only file as it is.
    const struct {
        const char* what;
        int folderMode;  // octal, as chmod takes it
        int file;        // 0 none, 1 regular, 2 folder
        int fileMode;
        bool replaceable;
    } cases[] = {
        {"empty folder", 0755, 0, 0, true},
        {"ordinary file", 0755, 1, 0644, true},
        {"file at mode 444", 0755, 1, 0444, false},
        {"folder named Kanvo.ini", 0755, 2, 0, false},
        {"folder at mode 555", 0555, 0, 0, false},
        {"folder at mode 555 with a file", 0555, 1, 0644, false},
    };
    // Qt's flags keep each octal digit in a nibble, the owner's twice (as
    // owner and as the current user).
    const auto chmod = [](const QString& path, int octal) {
        // For 0755 the digits are 7, 5 and 5, which gives 0x7755; 0444 gives 0x4444.
        const int owner = (octal >> 6) & 7, group = (octal >> 3) & 7, other = octal & 7;
        return QFile::setPermissions(
            path, QFileDevice::Permissions((owner << 12) | (owner << 8) | (group << 4) | other));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder left at mode 555 would not let its file be deleted. In the first round there is
        // no folder yet, so the result is not checked.
        chmod(folder, 0755);
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        if (c.file == 1) {
            WriteBytes(ini, "[Kanvo]\r\n");
            ASSERT_TRUE(chmod(ini, c.fileMode));
        } else if (c.file == 2) {
            ASSERT_TRUE(QDir().mkpath(ini));
        }
        // Comes after the file is made, since an ordinary user can create nothing in a folder at
        // mode 555.
        ASSERT_TRUE(chmod(folder, c.folderMode));
        EXPECT_EQ(SettingsReplaceableIn(folder), c.replaceable);
        // Gives back write access so that the temporary folder can be removed at the end.
        chmod(folder, 0755);
    }
    EXPECT_FALSE(SettingsReplaceableIn(Path(u"missing"_s)));
}

TEST_F(SettingsFileTest, SavingFallsBackToTheSecondPlace) {
    KanvoSettings s;
    s.left = 1500;
    const QString usual = Path(u"program/Kanvo.ini"_s);
    const QString fallback = Path(u"config/kanvo/Kanvo.ini"_s);
    // Only the first place is prepared; the folder for the second has to be made by the save
    // itself.
    QDir().mkpath(Path(u"program"_s));

    SettingsWriteResult saved = SaveSettingsFile(s, usual, fallback);
    EXPECT_EQ(saved.path, usual);
    EXPECT_TRUE(saved.error.Ok());
    EXPECT_FALSE(QFile::exists(fallback));

    // A folder stands where the file should be replaced.
    QFile::remove(usual);
    ASSERT_TRUE(QDir().mkpath(usual));
    saved = SaveSettingsFile(s, usual, fallback);
    EXPECT_EQ(saved.path, fallback);
    // After a fallback the save has succeeded, yet the error still tells why the first place
    // failed. Whether anything was saved is told by the path, not by the error.
    EXPECT_EQ(saved.error.path, usual);
    EXPECT_FALSE(saved.error.Ok());
    EXPECT_TRUE(ReadBytes(fallback).contains("Left= 1500\r\n"));

    // Nowhere to go: a file stands where the per-user folder should be.
    WriteBytes(Path(u"blocker"_s), "x");
    saved = SaveSettingsFile(s, usual, Path(u"blocker/kanvo/Kanvo.ini"_s));
    // An empty path means that nothing was written anywhere. The error kept is the one for the
    // usual place, not for the fallback.
    EXPECT_TRUE(saved.path.isEmpty());
    EXPECT_EQ(saved.error.path, usual);
}

TEST_F(SettingsFileTest, SettingsPathIsInTheProgramFolder) {
    // The name is added without a separator, so ProgramDir has to end in one. The write path is
    // known before any file exists, while the read path stays empty until then.
    EXPECT_EQ(SettingsPath(), ProgramDir() + u"Kanvo.ini"_s);
    EXPECT_TRUE(SettingsReadPath().isEmpty());
    WriteBytes(ProgramDir() + u"kanvo.INI"_s, "Left= 5\r\n");
    EXPECT_EQ(SettingsReadPath(), ProgramDir() + u"kanvo.INI"_s);
    // The existing file is found whatever the case of its name and is also the one to write; a
    // fixed spelling would leave two files side by side where case counts.
    EXPECT_EQ(SettingsPath(), ProgramDir() + u"kanvo.INI"_s);
}

TEST_F(SettingsFileTest, UserSettingsFolderFollowsXdgConfigHome) {
    // TearDown restores KANVO_HOME only, so this variable is put back by hand. A null array means
    // it was not set, which differs from set but empty. The check between uses EXPECT, since a
    // failing ASSERT would return before the restore.
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", Path(u"xdg"_s).toUtf8());
    EXPECT_EQ(UserSettingsDir(), Path(u"xdg/kanvo"_s));
    if (old.isNull()) {
        qunsetenv("XDG_CONFIG_HOME");
    } else {
        qputenv("XDG_CONFIG_HOME", old);
    }
}

}  // namespace
}  // namespace memo
