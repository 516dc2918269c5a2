/*
 * Checks the helpers behind the tab row: which names a folder yields, what caption a name gets,
 * and how a given path is split into folder and name. The folder tests create empty files in a
 * temporary folder that is removed with the fixture. The remaining tests are pure string work and
 * touch no disk.
 */
#include "memo/window/memo_file_list.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

void Touch(const QString& path) {
    // Opening for writing creates the file, and the destructor closes it. A failed assertion
    // returns only from Touch, so the calling test goes on.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

class MemoFileListTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return QDir(dir_.path()).filePath(name); }
    QTemporaryDir dir_;
};

TEST_F(MemoFileListTest, CurrentFileFirstThenEveryKvnWhateverItsCase) {
    for (const char* name : {"b.kvn", "A.KVN", "Work.kvn", "notes.txt", "c.Kvn", "KANVO.$_$"}) {
        Touch(Path(QLatin1String(name)));
    }
    EXPECT_EQ(memo_files::MemoFileNames(dir_.path(), QStringLiteral("Work.kvn")),
              (QStringList{"Work.kvn", "A.KVN", "b.kvn", "c.Kvn"}));
}

TEST_F(MemoFileListTest, TheCurrentFileOpenedInAnotherCaseGetsNoSecondTab) {
    Touch(Path(QStringLiteral("Work.kvn")));
    Touch(Path(QStringLiteral("Other.KVN")));
    // Work.kvn is left out as the same name as the current WORK.KVN: the
    // caller resolves the case first.
    EXPECT_EQ(memo_files::MemoFileNames(dir_.path(), QStringLiteral("WORK.KVN")),
              (QStringList{"WORK.KVN", "Other.KVN"}));
}

TEST_F(MemoFileListTest, AMissingCurrentFileStillHasTheFirstTab) {
    Touch(Path(QStringLiteral("other.kvn")));
    EXPECT_EQ(memo_files::MemoFileNames(dir_.path(), QStringLiteral("KANVO.KVN")),
              (QStringList{"KANVO.KVN", "other.kvn"}));
}

TEST_F(MemoFileListTest, AtMostFortyOneNames) {
    // Names m00.KVN to m44.KVN, zero-padded so that they sort by number.
    for (int i = 0; i < 45; ++i) Touch(Path(QStringLiteral("m%1.KVN").arg(i, 2, 10, QChar('0'))));
    Touch(Path(QStringLiteral("zz.kvn")));
    const QStringList names = memo_files::MemoFileNames(dir_.path(), QStringLiteral("zz.kvn"));
    // The current file takes one of the 41 places although it sorts last, which leaves 40 for m00
    // to m39.
    ASSERT_EQ(names.size(), memo_files::kMaxFileTabs);
    EXPECT_EQ(names.first(), QStringLiteral("zz.kvn"));
    EXPECT_EQ(names.last(), QStringLiteral("m39.KVN"));
}

TEST(MemoFileList, TabCaptionDropsTheLastFourCharacters) {
    EXPECT_EQ(memo_files::TabCaption(QStringLiteral("KANVO.KVN")), QStringLiteral("KANVO"));
    EXPECT_EQ(memo_files::TabCaption(QStringLiteral("仕事のメモ.kvn")),
              QStringLiteral("仕事のメモ"));
    // The caption is cut by length, not at the dot: "memo.ab" has seven characters and keeps
    // three.
    EXPECT_EQ(memo_files::TabCaption(QStringLiteral("memo.ab")), QStringLiteral("mem"));
    EXPECT_EQ(memo_files::TabCaption(QStringLiteral(".KVN")), QString());
}

TEST(MemoFileList, LocateResolvesRelativeNamesInTheCurrentFolder) {
    const memo_files::MemoFileLocation located =
        memo_files::Locate(QStringLiteral("sub/メモ 帳.KVN"), QStringLiteral("/home/user"));
    EXPECT_EQ(located.dir, QStringLiteral("/home/user/sub"));
    EXPECT_EQ(located.name, QStringLiteral("メモ 帳.KVN"));
    EXPECT_EQ(located.Path(), QStringLiteral("/home/user/sub/メモ 帳.KVN"));
    // A file in the root folder must keep "/" as its folder and not end up with an empty one.
    EXPECT_EQ(memo_files::Locate(QStringLiteral("/WORK.KVN"), QStringLiteral("/x")).dir,
              QStringLiteral("/"));
}

}  // namespace
