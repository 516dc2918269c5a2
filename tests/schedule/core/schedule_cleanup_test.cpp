#include "schedule/core/schedule_cleanup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "tests/common/schedule/schedule_fixture.h"

using namespace Qt::StringLiterals;

namespace schedule {
namespace {

using ScheduleCleanupTest = ScheduleFixture;

// With today 10 May 1997 the limit is 10 April: 97/04/09 goes, 97/04/10 stays.
const QStringList kFile = {
    u"97/04/09 古い予定 ▼"_s,  // goes (1)
    u"メモ本文の一行目"_s,     // goes with it
    QString(),                 // goes with it
    u" 字下げした本文"_s,      // goes with it
    u"12/24 の準備をする"_s,   // a date word: ends the entry, stays
    u"97/04/10 ちょうど30日前"_s,
    u"97/04/01 会議 ▼"_s,  // goes (2)
    u"10:00 開始"_s,       // a time: ends the entry, stays
    u"97/03/01 古い"_s,    // goes (3)
    u"05 家賃"_s,          // a monthly entry: stays
    u"97-04-01 ハイフン"_s,
    u"97/4/1 短い形"_s,
    u"04/01 毎年"_s,
    u"97/02/30 ありえない日付"_s,
    QString(),  // dropped
    u"96/13/01 ありえない月"_s,
    u"97/04/08 a,b,\"c\""_s,  // goes (4), comma and all
    u"メモ,本文"_s,           // goes with it
    u"97/05/10 今日"_s,
};
const QStringList kKept = {
    u"12/24 の準備をする"_s,
    u"97/04/10 ちょうど30日前"_s,
    u"10:00 開始"_s,
    u"05 家賃"_s,
    u"97-04-01 ハイフン"_s,
    u"97/4/1 短い形"_s,
    u"04/01 毎年"_s,
    u"97/02/30 ありえない日付"_s,
    u"96/13/01 ありえない月"_s,
    u"97/05/10 今日"_s,
};
const QStringList kArchived = {
    u"97/04/09 古い予定 ▼"_s, u"メモ本文の一行目"_s, QString(),
    u" 字下げした本文"_s,     u"97/04/01 会議 ▼"_s,  u"97/03/01 古い"_s,
    u"97/04/08 a,b,\"c\""_s,  u"メモ,本文"_s,
};

TEST_F(ScheduleCleanupTest, OldOneTimeEntriesGoToTheArchiveWithTheirLines) {
    WriteLines(kFile);
    const CleanupResult result = CleanUpSchedule(path_, clock_source::Today());
    ASSERT_TRUE(result.error.Ok()) << result.error.ToString().toStdString();
    EXPECT_EQ(result.removedEntries, 4);
    EXPECT_EQ(CleanupMessage(result.removedEntries), u"4個のデータを整理しました"_s);
    EXPECT_EQ(Bytes(), Encoded(kKept));
    EXPECT_EQ(Bytes(ScheduleArchivePath(path_)), Encoded(kArchived));
    EXPECT_FALSE(QFileInfo::exists(ScheduleTempPath(path_)));

    // The archive only grows; a second run a month later appends to it.
    const CleanupResult later = CleanUpSchedule(path_, QDate(1997, 6, 9));
    EXPECT_EQ(later.removedEntries, 1);
    EXPECT_EQ(Bytes(ScheduleArchivePath(path_)),
              Encoded(kArchived + QStringList{u"97/04/10 ちょうど30日前"_s}));
}

TEST_F(ScheduleCleanupTest, NothingToRemoveStillDropsEmptyLines) {
    WriteLines({u"97/05/01 a"_s, QString(), u"note"_s, QString()});
    const CleanupResult result = CleanUpSchedule(path_, clock_source::Today());
    ASSERT_TRUE(result.error.Ok());
    EXPECT_EQ(result.removedEntries, 0);
    EXPECT_EQ(CleanupMessage(0), u"0個のデータを整理しました"_s);
    EXPECT_EQ(Bytes(), Encoded({u"97/05/01 a"_s, u"note"_s}));
    EXPECT_FALSE(QFileInfo::exists(ScheduleArchivePath(path_)));
}

TEST_F(ScheduleCleanupTest, KeptLinesKeepTheirBytes) {
    const QByteArray odd("97/05/01 \xFA\x4A\x80\xFF", 13);
    WriteBytes(path_, odd + "\n97/01/01 old\rnote\r\n" + odd);
    WriteBytes(Folder() + "hozu.don", "earlier, no line end");
    const CleanupResult result = CleanUpSchedule(path_, clock_source::Today());
    ASSERT_TRUE(result.error.Ok());
    EXPECT_EQ(result.removedEntries, 1);
    // Each line keeps its own end; only the last one, which had none, gets CR LF.
    EXPECT_EQ(Bytes(), odd + "\n" + odd + "\r\n");
    EXPECT_EQ(Bytes(Folder() + "hozu.don"), "earlier, no line end\r\n97/01/01 old\rnote\r\n");
}

// A line in the full one-time form whose first eight characters are no date
// stays in the file, and it ends the removed entry before it: the lines after
// it are no longer that entry's.
TEST_F(ScheduleCleanupTest, FullFormLineThatIsNoDateEndsTheRemovedEntry) {
    struct Case {
        const char* name;
        QStringList file;
        QStringList kept;
        QStringList archived;
        int removed;
    } cases[] = {
        {"30 February",
         {u"97/04/01 古い"_s, u"97/02/30 ありえない日"_s, u"その続き"_s},
         {u"97/02/30 ありえない日"_s, u"その続き"_s},
         {u"97/04/01 古い"_s},
         1},
        {"month 13",
         {u"97/04/01 古い ▼"_s, u"補足"_s, u"96/13/01 ありえない月"_s, u"その続き"_s},
         {u"96/13/01 ありえない月"_s, u"その続き"_s},
         {u"97/04/01 古い ▼"_s, u"補足"_s},
         1},
        {"29 February in a year without it",
         {u"97/04/01 古い"_s, u"97/02/29 平年"_s},
         {u"97/02/29 平年"_s},
         {u"97/04/01 古い"_s},
         1},
        // The same form with a real old date is an entry of its own and goes.
        {"29 February in a leap year",
         {u"97/04/01 古い"_s, u"96/02/29 閏日"_s, u"その続き"_s},
         {},
         {u"97/04/01 古い"_s, u"96/02/29 閏日"_s, u"その続き"_s},
         2},
    };
    for (const auto& c : cases) {
        QFile::remove(ScheduleArchivePath(path_));
        WriteLines(c.file);
        const CleanupResult result = CleanUpSchedule(path_, clock_source::Today());
        ASSERT_TRUE(result.error.Ok()) << c.name;
        EXPECT_EQ(result.removedEntries, c.removed) << c.name;
        EXPECT_EQ(Bytes(), Encoded(c.kept)) << c.name;
        EXPECT_EQ(Bytes(ScheduleArchivePath(path_)), Encoded(c.archived)) << c.name;
    }
}

TEST_F(ScheduleCleanupTest, FailuresLeaveBothFilesAsTheyWere) {
    WriteLines(kFile);
    const QByteArray before = Bytes();
    const QString archive = ScheduleArchivePath(path_);
    WriteBytes(archive, "97/01/01 archived\r\n");
    const QByteArray archiveBefore = Bytes(archive);

    struct Case {
        FileStep step;
        const char* name;
    } steps[] = {
        {FileStep::Write, "write"}, {FileStep::Sync, "sync"}, {FileStep::Rename, "rename"}};
    for (const auto& c : steps) {
        SetFileFaultHook([&](FileStep s, const QString&) { return s == c.step; });
        const CleanupResult result = CleanUpSchedule(path_, clock_source::Today());
        SetFileFaultHook({});
        EXPECT_EQ(result.error.step, c.step);
        EXPECT_EQ(result.removedEntries, 0) << c.name;
        EXPECT_EQ(Bytes(), before) << c.name;
        EXPECT_EQ(Bytes(archive), archiveBefore) << c.name;
    }

    ASSERT_TRUE(QDir().mkdir(ScheduleTempPath(path_)));
    const CleanupResult blocked = CleanUpSchedule(path_, clock_source::Today());
    EXPECT_EQ(blocked.error.step, FileStep::Open);
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(Bytes(archive), archiveBefore);
    ASSERT_TRUE(QDir().rmdir(ScheduleTempPath(path_)));

    // An archive that cannot be written stops the clean-up before HOZU.DAT changes.
    QFile::remove(archive);
    ASSERT_TRUE(QDir().mkdir(archive));
    const CleanupResult noArchive = CleanUpSchedule(path_, clock_source::Today());
    EXPECT_EQ(noArchive.error.path, archive);
    EXPECT_EQ(Bytes(), before);
}

}  // namespace
}  // namespace schedule
