// What every writer of HOZU.DAT in Hozu (the day editor's register, the
// clean-up, the add dialog's append) must leave alone: the bytes and line
// ends of lines it does not change, a file the user made read-only, and a
// symbolic link in the file's place.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "schedule/core/day_edit.h"
#include "schedule/core/entry_add.h"
#include "schedule/core/schedule_cleanup.h"
#include "tests/common/schedule/schedule_fixture.h"

using namespace Qt::StringLiterals;

namespace schedule {
namespace {

using ScheduleRewritesTest = ScheduleFixture;

const QDate kDay(1997, 5, 10);

// Another editor left a lone LF and a lone CR where the user sees one line.
const QByteArray kLoneLf = "97/06/01 has\nLF inside\r\n";
const QByteArray kLoneCr = "97/06/02 has\rCR inside\r\n";
const QByteArray kToday = cp932::Encode(u"97/05/10 歯医者\r\n");
const QByteArray kOld = "97/01/01 old\r\n";

struct Rewrite {
    const char* name;
    std::function<FileError(const QString& path)> run;
    QByteArray expected;  // HOZU.DAT afterwards
};

FileError EditToday(const QString& path) {
    const DayEntriesCollection collected = CollectDayEntries(path, kDay);
    if (!collected.error.Ok()) return collected.error;
    return WriteBackDayEntries(path, collected,
                               QString(collected.text).replace(u"歯医者"_s, u"歯科"_s));
}

FileError CleanUp(const QString& path) {
    return CleanUpSchedule(path, kDay).error;
}

FileError RegisterUnchanged(const QString& path) {
    const DayEntriesCollection collected = CollectDayEntries(path, kDay);
    if (!collected.error.Ok()) return collected.error;
    return WriteBackDayEntries(path, collected, collected.text);
}

FileError AddEntry(const QString& path) {
    return AddScheduleEntry(path, u"97/05/12"_s, u"会議"_s, QString());
}

const QByteArray kFile = kLoneLf + kLoneCr + kToday + kOld;

// Every way Hozu writes HOZU.DAT, and the file each leaves from kFile.
QList<Rewrite> Writers() {
    return {
        {"day editor register", EditToday,
         kLoneLf + kLoneCr + kOld + cp932::Encode(u"97/05/10 歯科\r\n\r\n")},
        {"day editor register, nothing changed", RegisterUnchanged, kFile},
        {"clean-up", CleanUp, kLoneLf + kLoneCr + kToday},
        {"add dialog", AddEntry, kFile + cp932::Encode(u"97/05/12 会議\r\n")},
    };
}

TEST_F(ScheduleRewritesTest, UntouchedLinesKeepTheirOwnLineEnds) {
    for (const auto& r : Writers()) {
        WriteBytes(path_, kFile);
        const FileError error = r.run(path_);
        ASSERT_TRUE(error.Ok()) << r.name << ": " << error.ToString().toStdString();
        EXPECT_EQ(Bytes(), r.expected) << r.name;
    }
}

// A file the user made read-only is not written by anyone: it stays
// byte-identical and nothing is left beside it. Its permission bits decide,
// so this holds when the tests run as root, whom access checks let write.
TEST_F(ScheduleRewritesTest, ReadOnlyFileIsLeftAsItWas) {
    const QFile::Permissions readOnly =
        QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther;
    for (const auto& r : Writers()) {
        QFile::remove(path_);
        WriteBytes(path_, kFile);
        ASSERT_TRUE(QFile::setPermissions(path_, readOnly));
        const FileError error = r.run(path_);
        if (r.expected == kFile) {
            // Nothing to write: no refusal either.
            EXPECT_TRUE(error.Ok()) << r.name << ": " << error.ToString().toStdString();
        } else {
            EXPECT_EQ(error.step, FileStep::ReadOnly)
                << r.name << ": " << error.ToString().toStdString();
            EXPECT_EQ(error.path, path_) << r.name;
        }
        EXPECT_EQ(Bytes(), kFile) << r.name;
        // The "User" flags say what this process may do, which for root is anything.
        const QFile::Permissions bits =
            QFile::permissions(path_) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
        EXPECT_EQ(bits, readOnly & ~QFile::ReadUser) << r.name;
        EXPECT_FALSE(QFileInfo::exists(ScheduleTempPath(path_))) << r.name;
        EXPECT_FALSE(QFileInfo::exists(ScheduleArchivePath(path_))) << r.name;
    }
}

// A HOZU.DAT that is a symbolic link stays one: every writer changes the file
// it leads to, and leaves no temporary file in either folder.
TEST_F(ScheduleRewritesTest, LinkedFileStaysALink) {
    ASSERT_TRUE(QDir(Folder()).mkdir(u"data"_s));
    const QString target = Folder() + u"data/HOZU.DAT"_s;
    for (const auto& r : Writers()) {
        QFile::remove(path_);
        WriteBytes(target, kFile);
        ASSERT_TRUE(QFile::link(u"data/HOZU.DAT"_s, path_));
        const FileError error = r.run(path_);
        ASSERT_TRUE(error.Ok()) << r.name << ": " << error.ToString().toStdString();
        EXPECT_TRUE(QFileInfo(path_).isSymLink()) << r.name;
        EXPECT_EQ(QFileInfo(path_).symLinkTarget(), QFileInfo(target).absoluteFilePath()) << r.name;
        EXPECT_EQ(Bytes(target), r.expected) << r.name;
        EXPECT_FALSE(QFileInfo::exists(ScheduleTempPath(path_))) << r.name;
        EXPECT_FALSE(QFileInfo::exists(ScheduleTempPath(target))) << r.name;
    }
}

}  // namespace
}  // namespace schedule
