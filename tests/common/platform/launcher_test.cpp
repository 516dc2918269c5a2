#include "common/platform/launcher.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include "common/platform/program_dir.h"

namespace {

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
        QFile::setPermissions(
            standIn_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("RECORD", QFile::encodeName(record_));
    }
    void TearDown() override {
        SetExecutableDirForTesting({});
        qunsetenv("KANVO_LAUNCH_STANDIN");
        qunsetenv("RECORD");
    }
    // The stand-in's arguments once it has run.
    QStringList Recorded() {
        QDeadlineTimer deadline(10000);
        while (!QFileInfo::exists(record_) && !deadline.hasExpired()) QThread::msleep(10);
        QFile f(record_);
        if (!f.open(QIODevice::ReadOnly)) return {"<nothing recorded>"};
        QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        QFile::remove(record_);
        return lines;
    }

    QTemporaryDir dir_;
    QString exe_, record_, standIn_;
};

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

TEST_F(LauncherTest, StartsTheStandInWithProgramAndArguments) {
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
        EXPECT_EQ(Recorded(), expected) << c.commandLine;
    }
    EXPECT_FALSE(QFileInfo::exists(exe_ + "/shell-ran"));
}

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
