/*
 * Checks how the program's folder is chosen, how files in it are found whatever their case, and
 * how shipped files are copied into it. The fixture points the environment variables and the
 * executable folder at a temporary tree, and the helpers write and read small files there.
 * ProgramDir keeps its first answer, so a change to the environment or to the files beside the
 * executable counts only after ResetProgramDirForTesting. The later tests build on that folder:
 * InstallShippedFile looks in several places and writes to wherever ProgramDir points.
 */
#include "common/platform/program_dir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// The parent folder must exist. A failed ASSERT leaves just this helper, so the calling test goes
// on and fails at its own checks.
void Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A file that cannot be opened gives a marker text, which a failed comparison shows as distinct
// from an empty file.
QByteArray Get(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Each case gets an empty KANVO_HOME candidate, an executable folder and a
// per-user data folder of its own; nothing outside the temporary folder is used.
class ProgramDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        exe_ = root_.filePath("実行 ファイル");
        data_ = root_.filePath("xdg data");
        home_ = root_.filePath("home/メモ 帳");
        QDir().mkpath(exe_);
        // Read before it is overwritten; a null array records that the variable was not set.
        savedXdg_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(data_));
        qunsetenv("KANVO_HOME");
        SetExecutableDirForTesting(exe_);
        // Comes last, so that the next ProgramDir call sees the settings above and no answer kept
        // from an earlier test.
        ResetProgramDirForTesting();
    }
    void TearDown() override {
        SetExecutableDirForTesting({});
        qunsetenv("KANVO_HOME");
        // A variable that was not set is removed again, since setting it to an empty value would
        // not be the same state.
        if (savedXdg_.isNull()) {
            qunsetenv("XDG_DATA_HOME");
        } else {
            qputenv("XDG_DATA_HOME", savedXdg_);
        }
        ResetProgramDirForTesting();
    }
    // Sets the variable and drops the kept answer together; without the reset an earlier
    // ProgramDir result would stay in force. The folder itself is not created here.
    void UseHome() {
        qputenv("KANVO_HOME", QFile::encodeName(home_));
        ResetProgramDirForTesting();
    }

    QTemporaryDir root_;
    QString exe_, data_, home_;
    QByteArray savedXdg_;
};

TEST_F(ProgramDirTest, ResolutionOrder) {
    const struct {
        const char* name;
        bool home;
        const char* fileBesideExe;  // nullptr = none
        int expect;                 // 0 = KANVO_HOME, 1 = executable folder, 2 = per-user
    } cases[] = {
        {"KANVO_HOME wins over a carried-over folder", true, "Kanvo.ini", 0},
        {"settings file beside the executable", false, "Kanvo.ini", 1},
        {"settings file in upper case", false, "KANVO.INI", 1},
        {"default memo file", false, "KANVO.KVN", 1},
        {"default memo file in lower case", false, "kanvo.kvn", 1},
        {"unrelated file", false, "HOZU.DAT", 2},
        {"nothing", false, nullptr, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // ProgramDir creates the folder it picks, and the row before left its file beside the
        // executable. All three folders go, so that no row is decided by leftovers.
        QDir(exe_).removeRecursively();
        QDir(home_).removeRecursively();
        QDir(data_).removeRecursively();
        QDir().mkpath(exe_);
        if (c.fileBesideExe) Put(exe_ + "/" + c.fileBesideExe, "x");
        // An earlier row may have called UseHome, so each row starts without the variable.
        qunsetenv("KANVO_HOME");
        ResetProgramDirForTesting();
        if (c.home) UseHome();
        // Indexed by expect. In the first row both the variable and a settings file are present,
        // and index 0 says that the variable wins.
        const QString expected[] = {home_ + "/", exe_ + "/", data_ + "/kanvo/"};
        const QString dir = ProgramDir();
        EXPECT_EQ(dir, expected[c.expect]);
        EXPECT_TRUE(QFileInfo(dir).isDir()) << "the folder is created";
    }
}

TEST_F(ProgramDirTest, ResultIsKeptUntilReset) {
    UseHome();
    const QString first = ProgramDir();
    // Changed without a reset on purpose: the kept answer must hide it.
    qputenv("KANVO_HOME", QFile::encodeName(root_.filePath("other")));
    EXPECT_EQ(ProgramDir(), first);
    ResetProgramDirForTesting();
    EXPECT_EQ(ProgramDir(), root_.filePath("other") + "/");
}

TEST_F(ProgramDirTest, FindNoCase) {
    Put(exe_ + "/KanvoHLP.KVN", "help");
    const struct {
        const char* name;
        const char* found;
    } cases[] = {
        {"KanvoHLP.KVN", "KanvoHLP.KVN"},
        {"KANVOHLP.KVN", "KanvoHLP.KVN"},
        {"kanvohlp.kvn", "KanvoHLP.KVN"},
        {"KanvoHLP.KV", "KanvoHLP.KV"},  // missing: folder + the name as asked
        {"無い.KVN", "無い.KVN"},
    };
    // The result carries the spelling on disk, not the one asked for. "KanvoHLP.KV" is only the
    // beginning of the stored name and must not match it.
    for (const auto& c : cases) {
        EXPECT_EQ(FindNoCase(exe_, QString::fromUtf8(c.name)),
                  exe_ + "/" + QString::fromUtf8(c.found))
            << c.name;
    }
}

TEST_F(ProgramDirTest, InstallShippedFile) {
    // Keeps the program folder apart from the executable's, so that a copy can be told from its
    // source.
    UseHome();
    const QString shipped = exe_ + "/KanvoHLP.KVN";
    Put(shipped, "shipped help");
    // Missing in the program folder: copied in.
    EXPECT_TRUE(InstallShippedFile("KanvoHLP.KVN"));
    EXPECT_EQ(Get(ProgramDir() + "KanvoHLP.KVN"), "shipped help");
    // Present in any case: left as the user has it.
    QFile::remove(ProgramDir() + "KanvoHLP.KVN");
    Put(ProgramDir() + "kanvohlp.kvn", "user's own");
    EXPECT_TRUE(InstallShippedFile("KanvoHLP.KVN"));
    EXPECT_EQ(Get(ProgramDir() + "kanvohlp.kvn"), "user's own");
    // The shipped file still lies beside the executable, so a search by exact case would have put
    // a second copy here.
    EXPECT_FALSE(QFileInfo::exists(ProgramDir() + "KanvoHLP.KVN"));
    // Shipped in the data folder beside the executable.
    QDir().mkpath(exe_ + "/data");
    Put(exe_ + "/data/KANVO.WAV", "RIFF");
    EXPECT_TRUE(InstallShippedFile("KANVO.WAV"));
    EXPECT_EQ(Get(ProgramDir() + "KANVO.WAV"), "RIFF");
    // Installed: share/kanvo/ beside the executables' bin/ folder; the build
    // folder's copy, when there is one too, comes first.
    const QString share = root_.filePath("share/kanvo");
    QDir().mkpath(share);
    Put(share + "/Installed.KVN", "installed help");
    EXPECT_TRUE(InstallShippedFile("INSTALLED.KVN"));
    // Found as "Installed.KVN" but written under the name that was asked for.
    EXPECT_EQ(Get(ProgramDir() + "INSTALLED.KVN"), "installed help");
    Put(share + "/BOTH.WAV", "installed");
    Put(exe_ + "/data/BOTH.WAV", "built");
    // The two copies differ in content, so the result tells which place was searched first.
    EXPECT_TRUE(InstallShippedFile("BOTH.WAV"));
    EXPECT_EQ(Get(ProgramDir() + "BOTH.WAV"), "built");
    // Nowhere: the fallback content, or a failure without one.
    EXPECT_TRUE(InstallShippedFile("fallback.txt", "built in"));
    EXPECT_EQ(Get(ProgramDir() + "fallback.txt"), "built in");
    EXPECT_FALSE(InstallShippedFile("none.txt"));
    // A failed install must not leave an empty file behind, as a later call would take it for the
    // user's own.
    EXPECT_FALSE(QFileInfo::exists(ProgramDir() + "none.txt"));
    // Every install above wrote to this one folder, so this covers them all: no file ending in
    // .$$$ may remain.
    EXPECT_TRUE(QDir(ProgramDir()).entryList({"*.$$$"}, QDir::Files).isEmpty());
}

}  // namespace
