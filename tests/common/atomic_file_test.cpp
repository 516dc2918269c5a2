#include "common/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

void Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray Get(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class AtomicFileTest : public ::testing::Test {
protected:
    void TearDown() override { SetFileFaultHook({}); }
    QString Path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
    QTemporaryDir dir_;
};

TEST_F(AtomicFileTest, CommitReplacesAndAbandoningKeepsTheTarget) {
    const QString target = Path("対象 ファイル.txt"), temp = Path("t.$$$");
    Put(target, "old");
    {
        AtomicFile file(target, temp);
        ASSERT_TRUE(file.Open());
        ASSERT_TRUE(file.Write("new "));
        ASSERT_TRUE(file.Write("content"));
        EXPECT_EQ(Get(target), "old");  // nothing shows before the commit
        ASSERT_TRUE(file.Commit());
        EXPECT_TRUE(file.Error().Ok());
    }
    EXPECT_EQ(Get(target), "new content");
    EXPECT_FALSE(QFileInfo::exists(temp));

    for (bool explicitAbort : {true, false}) {
        AtomicFile file(target, temp);
        ASSERT_TRUE(file.Open());
        ASSERT_TRUE(file.Write("lost"));
        EXPECT_TRUE(QFileInfo::exists(temp));
        if (explicitAbort) file.Abort();
        // Leaving scope without a commit abandons the write as well.
    }
    EXPECT_EQ(Get(target), "new content");
    EXPECT_FALSE(QFileInfo::exists(temp));

    // A new target is created by the commit.
    const QString fresh = Path("新規.txt");
    AtomicFile file(fresh, temp);
    ASSERT_TRUE(file.Open() && file.Write("x") && file.Commit());
    EXPECT_EQ(Get(fresh), "x");
}

TEST_F(AtomicFileTest, StaleTemporaryLinksAreNotWrittenThrough) {
    const QString target = Path("memo.kvn"), temp = Path("Kanvo.$$$"), other = Path("other");
    Put(target, "target bytes");
    Put(other, "other bytes");
    // A hard link left by a killed run and a symbolic link elsewhere.
    for (bool hard : {true, false}) {
        SCOPED_TRACE(hard ? "hard link" : "symbolic link");
        QFile::remove(temp);
        const QByteArray from = QFile::encodeName(hard ? target : other);
        ASSERT_EQ(
            hard ? link(from, QFile::encodeName(temp)) : symlink(from, QFile::encodeName(temp)), 0);
        AtomicFile file(target, temp);
        ASSERT_TRUE(file.Open());
        ASSERT_TRUE(file.Write("replacement"));
        EXPECT_EQ(Get(other), "other bytes");
        file.Abort();
        EXPECT_EQ(Get(target), "target bytes");
        EXPECT_EQ(Get(other), "other bytes");
    }
}

TEST_F(AtomicFileTest, ReplacementKeepsTheTargetsPermissions) {
    const QString target = Path("private.kvn");
    Put(target, "secret");
    ASSERT_EQ(chmod(QFile::encodeName(target), 0600), 0);
    AtomicFile file(target, TempPathFor(target));
    ASSERT_TRUE(file.Open() && file.Write("still secret") && file.Commit());
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(target), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(AtomicFileTest, CopyGoesThroughTheSameSteps) {
    const QString source = Path("元.kvn"), target = Path("写し.$_$"), temp = Path("Kanvo.$$$");
    QByteArray big;
    for (int i = 0; i < 200000; ++i) big += char(i * 7);
    Put(source, big);
    ASSERT_TRUE(AtomicCopy(source, target, temp).Ok());
    EXPECT_EQ(Get(target), big);
    EXPECT_FALSE(QFileInfo::exists(temp));

    Put(target, "previous");
    const FileError missing = AtomicCopy(Path("無い"), target, temp);
    EXPECT_EQ(missing.step, "read");
    EXPECT_EQ(Get(target), "previous");

    for (FileStep step : {FileStep::Open, FileStep::Write, FileStep::Flush, FileStep::Sync,
                          FileStep::Close, FileStep::Rename}) {
        SetFileFaultHook([step](FileStep s, const QString&) { return s == step; });
        const FileError error = AtomicCopy(source, target, temp);
        SetFileFaultHook({});
        EXPECT_FALSE(error.Ok()) << int(step);
        EXPECT_EQ(Get(target), "previous") << int(step);
        EXPECT_FALSE(QFileInfo::exists(temp)) << int(step);
    }
    EXPECT_EQ(TempPathFor("/a/b.DAT"), "/a/b.DAT.$$$");
}

}  // namespace
