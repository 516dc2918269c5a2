/*
 * Checks the way from a typed command line to a running program: splitting it into words, finding
 * the program as a Windows user would name it, and starting it with its arguments. The fixtures
 * build a temporary folder and point the executable folder, HOME and PATH into it. In the start
 * tests a small script takes the program's place and writes down the arguments it gets, which the
 * test then waits for. These settings hold for the whole process, so they are undone after each
 * test.
 */
#include "common/platform/launcher.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include "common/platform/program_dir.h"

namespace {

// Runs of blanks separate words, and double quotes keep blanks inside a word and are themselves
// removed. Backslashes are ordinary characters, so Windows paths pass through unchanged.
TEST(Launcher, SplitCommandLine) {
    const struct {
        const char* line;
        QStringList parts;
    } cases[] = {
        {"Notepad.exe C:\\KANVO\\KANVO.KVN", {"Notepad.exe", "C:\\KANVO\\KANVO.KVN"}},
        {"HOZU.EXE 97/05/10", {"HOZU.EXE", "97/05/10"}},
        {"\"C:\\Program Files\\ed.exe\" \"メモ 帳.KVN\" x",
         {"C:\\Program Files\\ed.exe", "メモ 帳.KVN", "x"}},
        {"  a   b  ", {"a", "b"}},
        {"", {}},
        {"a;b $(c) |d", {"a;b", "$(c)", "|d"}},  // nothing a shell would treat specially
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitCommandLine(QString::fromUtf8(c.line)), c.parts) << c.line;
}

class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        exe_ = dir_.filePath("bin");
        QDir().mkpath(exe_);
        // The folder holds no programs yet; a test that needs one there creates it.
        SetExecutableDirForTesting(exe_);
        record_ = dir_.filePath("args.txt");
        standIn_ = dir_.filePath("stand in.sh");
        QFile script(standIn_);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Writes its arguments one a line, then renames so the file appears whole.
        script.write(
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$RECORD.part\"\n"
            "mv \"$RECORD.part\" \"$RECORD\"\n");
        script.close();
        // A newly written file has no execute permission, and the script is started as a program.
        QFile::setPermissions(
            standIn_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The script inherits this variable and derives both of its file names from it.
        qputenv("RECORD", QFile::encodeName(record_));
    }
    void TearDown() override {
        SetExecutableDirForTesting({});
        qunsetenv("KANVO_LAUNCH_STANDIN");
        qunsetenv("RECORD");
    }
    // The stand-in's arguments once it has run.
    QStringList Recorded() {
        // The program runs detached, so its record appears some time after the start call returns.
        // Since the file is renamed into place, its existence means it is complete. After ten
        // seconds the marker text makes the comparison fail instead of hanging the test.
        QDeadlineTimer deadline(10000);
        while (!QFileInfo::exists(record_) && !deadline.hasExpired()) QThread::msleep(10);
        QFile f(record_);
        if (!f.open(QIODevice::ReadOnly)) return {"<nothing recorded>"};
        QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
        // The newline after the last argument leaves one empty piece when split. Just that one is
        // dropped, so an empty last argument would still show.
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        // Without this the next call would find the old record and not wait for the new run.
        QFile::remove(record_);
        return lines;
    }

    QTemporaryDir dir_;
    QString exe_, record_, standIn_;
};

// No such file exists in the executable folder here, yet the name still resolves to the lower-case
// path there, whatever folder, case or ".exe" it was given with. Other names are looked up on
// PATH, and one that is not found comes back unchanged.
TEST_F(LauncherTest, ResolveProgram) {
    const QString hozu = exe_ + "/hozu";
    for (const char* name :
         {"HOZU.EXE", "hozu.exe", "Hozu", "C:\\KANVO\\HOZU.EXE", "/x/HOZU.EXE"}) {
        EXPECT_EQ(ResolveProgram(name), hozu) << name;
    }
    const QString sh = ResolveProgram("sh");
    EXPECT_TRUE(QFileInfo(sh).isAbsolute() && QFileInfo(sh).isExecutable()) << sh.toStdString();
    EXPECT_EQ(ResolveProgram("SH.EXE"), sh);  // a Windows name finds the program here
    EXPECT_EQ(ResolveProgram("無いプログラム.exe"), "無いプログラム.exe");
}

// A file that is present gives its own spelling instead of the lower-case default. It is empty and
// has no execute permission, so the match rests on the name.
TEST_F(LauncherTest, TheSiblingScheduleProgramIsFoundInAnyCase) {
    QFile hozu(exe_ + "/Hozu");
    ASSERT_TRUE(hozu.open(QIODevice::WriteOnly));
    hozu.close();
    EXPECT_EQ(ResolveProgram("HOZU.EXE"), exe_ + "/Hozu");
}

// Quoting must be the inverse of splitting, even for names that contain blanks, tabs or quote
// characters, and the arguments added behind must stay separate.
TEST(Launcher, QuotedProgramComesBackWhole) {
    for (const char* path : {"/usr/bin/gedit", "/home/u/my tools/Edit Me", "/opt/a\tb",
                             "/opt/say \"hi\"", "/opt/\"quoted\"", "メモ 帳"}) {
        const QString program = QString::fromUtf8(path);
        EXPECT_EQ(SplitCommandLine(QuoteProgram(program) + " -n \"a b\""),
                  (QStringList{program, "-n", "a b"}))
            << path;
    }
    EXPECT_EQ(QuoteProgram("/usr/bin/gedit"), "/usr/bin/gedit");  // as before, when it can
}

// The folder, with either kind of slash, is ignored, as is case, and ".exe" may be left out. The
// rest must match in full, so "notepad++" and a further extension do not count.
TEST(Launcher, NamesWindowsProgram) {
    const struct {
        const char* program;
        bool notepad;
    } cases[] = {
        {"Notepad.exe", true},
        {"NOTEPAD.EXE", true},
        {"notepad", true},
        {"C:\\WINDOWS\\NOTEPAD.EXE", true},
        {"/usr/bin/notepad", true},
        {"notepad.com", false},
        {"notepad++", false},
        {"Notepad.exe.sh", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NamesWindowsProgram(c.program, u"NOTEPAD.EXE"), c.notepad) << c.program;
}

// Programs named as a Windows user would: any case in every folder and in
// the name, "~" for the home folder, bare names on PATH.
class FindProgramTest : public LauncherTest {
protected:
    void SetUp() override {
        LauncherTest::SetUp();
        home_ = dir_.filePath("home");
        // The old values are saved before they are overwritten, for TearDown to put back.
        previousHome_ = qgetenv("HOME");
        previousPath_ = qgetenv("PATH");
        qputenv("HOME", QFile::encodeName(home_));
        // The test folder goes in front, so its programs win, while those of the system can still
        // be found.
        qputenv("PATH", QFile::encodeName(dir_.filePath("path")) + ":" + previousPath_);
        for (const char* program : {"home/bin/MyEdit", "home/my tools/Edit Me", "home/case/prog1",
                                    "home/Case/prog2", "path/MyRec", "path/winprog"}) {
            MakeFile(program, true);
        }
        MakeFile("path/notes.txt", false);
        MakeFile("home/bin/plain", false);
    }
    void TearDown() override {
        qputenv("HOME", previousHome_);
        qputenv("PATH", previousPath_);
        LauncherTest::TearDown();
    }
    void MakeFile(const char* name, bool executable) {
        const QString path = dir_.filePath(QString::fromUtf8(name));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        // This bit is the one difference between the programs and the plain files that a search
        // must pass over.
        if (executable) file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    }
    QString home_;
    QByteArray previousHome_, previousPath_;
};

// Every folder of the path is matched on its own, even those above the test folder. With "case"
// and "Case" both present, the search cannot settle on the first match but has to try the other
// when the program is not in it. "." drops out of the result and ".." stays, and a trailing slash
// never names a program.
TEST_F(FindProgramTest, FindsEachFolderAndTheNameWithoutRegardToCase) {
    const struct {
        QString program;
        QString found;  // "@" is the test folder; empty: not found
    } cases[] = {
        {"~/bin/MyEdit", "@/home/bin/MyEdit"},
        {"~/BIN/MYEDIT", "@/home/bin/MyEdit"},
        {dir_.path().toUpper() + "/HOME/BIN/MYEDIT", "@/home/bin/MyEdit"},
        {"~/MY TOOLS/EDIT ME", "@/home/my tools/Edit Me"},
        {"~/./BIN/../BIN/MYEDIT", "@/home/bin/../bin/MyEdit"},
        // Two folders that differ only in case: the one holding the program.
        {"~/CASE/PROG1", "@/home/case/prog1"},
        {"~/CASE/PROG2", "@/home/Case/prog2"},
        {"MYREC", "@/path/MyRec"},
        {"myrec.exe", "@/path/MyRec"},
        {"WINPROG.EXE", "@/path/winprog"},
        {"~/BIN/PLAIN", ""},  // not executable
        {"NOTES.TXT", ""},
        {"~/BIN", ""},  // a folder
        {"~/BIN/", ""},
        {"~/BIN/MYEDIT/", ""},
        {"~/NOPE/MYEDIT", ""},
        {"NO-SUCH-PROGRAM", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        // The replacement works in place, so it is done on a copy of the constant case.
        const QString expected = QString(c.found).replace("@", dir_.path());
        EXPECT_EQ(FindProgram(c.program), expected) << c.program.toStdString();
    }
    // A relative path starts in the working folder.
    const QString before = QDir::currentPath();
    // The working folder is shared by the whole process, so it is put back below.
    QDir::setCurrent(home_);
    EXPECT_EQ(FindProgram("BIN/MYEDIT"), home_ + "/bin/MyEdit");
    QDir::setCurrent(before);
}

// "~/MY" alone is no program, so the following words are added until "~/MY TOOLS/EDIT ME" is one,
// and "-n" remains as argument. If no joining helps, the first word counts as the program, the
// rest as arguments, and the found path is empty. The program is reported as typed, the found path
// as it is on disk.
TEST_F(FindProgramTest, FindCommandTakesQuotedAndUnquotedPathsWithBlanks) {
    const struct {
        const char* line;
        const char* program;
        const char* found;
        QStringList arguments;
    } cases[] = {
        {"\"~/MY TOOLS/EDIT ME\" -n", "~/MY TOOLS/EDIT ME", "@/home/my tools/Edit Me", {"-n"}},
        // Written by older versions without quotes: the words are joined.
        {"~/MY TOOLS/EDIT ME -n", "~/MY TOOLS/EDIT ME", "@/home/my tools/Edit Me", {"-n"}},
        {"~/my tools/nothing -n", "~/my", "", {"tools/nothing", "-n"}},
        // Quotes say where the program ends; nothing is joined to them.
        {"\"~/my\" tools/Edit Me", "~/my", "", {"tools/Edit", "Me"}},
        {"MYREC --quiet", "MYREC", "@/path/MyRec", {"--quiet"}},
        {"", "", "", {}},
    };
    for (const auto& c : cases) {
        const ProgramCommand command = FindCommand(QString::fromUtf8(c.line));
        EXPECT_EQ(command.program, QString::fromUtf8(c.program)) << c.line;
        EXPECT_EQ(command.found, QString::fromUtf8(c.found).replace("@", dir_.path())) << c.line;
        EXPECT_EQ(command.arguments, c.arguments) << c.line;
    }
}

TEST_F(LauncherTest, StartsTheStandInWithProgramAndArguments) {
    // With this set, the script is run and receives the resolved program as its first argument.
    // That is why "HOZU.EXE" is recorded as a full path although no such file exists, and an
    // unknown name as it was typed.
    qputenv("KANVO_LAUNCH_STANDIN", QFile::encodeName(standIn_));
    const struct {
        const char* commandLine;
        QStringList recorded;
    } cases[] = {
        {"HOZU.EXE 97/05/10", {"@/hozu", "97/05/10"}},
        {"HOZU.EXE", {"@/hozu"}},
        {"\"無い 編集.exe\" \"メモ 帳.KVN\"", {"無い 編集.exe", "メモ 帳.KVN"}},
        {"nothing-here $(touch @/shell-ran) ;x", {"nothing-here", "$(touch", "@/shell-ran)", ";x"}},
    };
    for (const auto& c : cases) {
        QString line = QString::fromUtf8(c.commandLine).replace("@", exe_);
        QStringList expected;
        for (const QString& part : c.recorded) expected << QString(part).replace("@", exe_);
        const LaunchResult result = StartCommandLine(line);
        EXPECT_TRUE(result.started) << c.commandLine << " " << result.error.toStdString();
        // Waiting here also keeps the runs apart, as they all write to the same record.
        EXPECT_EQ(Recorded(), expected) << c.commandLine;
    }
    // A shell reading the last line would have run the touch command and created this file.
    EXPECT_FALSE(QFileInfo::exists(exe_ + "/shell-ran"));
}

// Failure comes back in the result, with a text for the user, for an unknown program as well as
// for a line of blanks, which splits into no words at all.
TEST_F(LauncherTest, NothingToStartIsReported) {
    const LaunchResult missing = StartDetached("無いプログラム.exe", {"a"});
    EXPECT_FALSE(missing.started);
    EXPECT_FALSE(missing.error.isEmpty());
    const LaunchResult empty = StartCommandLine("   ");
    EXPECT_FALSE(empty.started);
    EXPECT_FALSE(empty.error.isEmpty());
    qputenv("KANVO_LAUNCH_STANDIN", QFile::encodeName(dir_.filePath("no stand-in")));
    EXPECT_FALSE(StartCommandLine("HOZU.EXE").started);
}

}  // namespace
