#include "common/schedule/schedule_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "common/line_reader.h"
#include "common/regular_file.h"
#include "common/schedule/schedule_lock.h"
#include "tests/common/schedule/schedule_fixture.h"

using namespace Qt::StringLiterals;

namespace schedule {
namespace {

using ScheduleFileTest = ScheduleFixture;

// Rewrites the file with every line kept as stored.
FileError KeepEverything(const QString& path) {
    return RewriteScheduleFile(path, [](const ScheduleLines& current, ScheduleWriter& out) {
        for (qsizetype i = 0; i < current.size(); ++i) {
            if (!out.PutStored(current, i)) return false;
        }
        return true;
    });
}

TEST_F(ScheduleFileTest, PathInProgramDirFoundWithoutRegardToCase) {
    EXPECT_EQ(path_, Folder() + "HOZU.DAT");
    EXPECT_EQ(ScheduleFilePath(home_.path()), Folder() + "HOZU.DAT");
    WriteBytes(Folder() + "hozu.dat", "");
    WriteBytes(Folder() + "HOZU.don", "");
    const QString found = ScheduleFilePath(Folder());
    EXPECT_EQ(found, Folder() + "hozu.dat");
    EXPECT_EQ(ScheduleArchivePath(found), Folder() + "HOZU.don");
    EXPECT_EQ(ScheduleTempPath(found), Folder() + "Hozu.$$$");
}

TEST_F(ScheduleFileTest, ReadingKeepsEveryByteOfOddFiles) {
    // Garbage bytes, a lone lead byte, mixed line ends, a very long line and
    // no end on the last line.
    const QByteArray longLine = "97/05/10 " + QByteArray(300000, 'x');
    const QByteArray content = cp932::Encode(u"97/05/10 会議") + "\r\n" +
                               QByteArray("\x80\xFF\x00\xA0 \x81", 6) + "\n" + longLine + "\r" +
                               cp932::Encode(u"末尾") + "\x82";
    WriteBytes(path_, content);
    const ScheduleLines lines = ReadScheduleLines(path_);
    ASSERT_TRUE(lines.error.Ok());
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.raw[1], QByteArray("\x80\xFF\x00\xA0 \x81", 6));
    EXPECT_EQ(lines.raw[2], longLine);
    EXPECT_EQ(lines.Text(0), QStringLiteral("97/05/10 会議"));
    EXPECT_EQ(cp932::Encode(lines.Text(1)), lines.raw[1]);
    EXPECT_EQ(cp932::Encode(lines.Text(3)), lines.raw[3]);

    EXPECT_EQ(lines.ends, (QList<LineEnd>{LineEnd::CrLf, LineEnd::Lf, LineEnd::Cr, LineEnd::None}));

    // The same content in memory gives the same lines.
    const ScheduleLines inMemory = ReadScheduleLines(LineReader::InMemory(), content);
    EXPECT_TRUE(inMemory.exists);
    EXPECT_TRUE(inMemory.error.Ok());
    EXPECT_EQ(inMemory.raw, lines.raw);

    // A rewrite that keeps every line gives the same bytes, each line with its
    // own end; the last line, which had none, gets CR LF.
    ASSERT_TRUE(KeepEverything(path_).Ok());
    EXPECT_EQ(Bytes(), content + "\r\n");
}

TEST_F(ScheduleFileTest, MissingAndUnreadableFiles) {
    const ScheduleLines missing = ReadScheduleLines(path_);
    EXPECT_FALSE(missing.exists);
    EXPECT_TRUE(missing.error.Ok());
    EXPECT_EQ(missing.size(), 0);

    ASSERT_TRUE(QDir().mkdir(path_));
    const ScheduleLines folder = ReadScheduleLines(path_);
    EXPECT_TRUE(folder.exists);
    EXPECT_EQ(folder.error.step, FileStep::Read);
    EXPECT_EQ(folder.error.path, path_);
}

TEST_F(ScheduleFileTest, EnsureCreatesAnEmptyFileAndLeavesAnExistingOne) {
    ASSERT_TRUE(EnsureScheduleFile(path_).Ok());
    EXPECT_TRUE(QFileInfo::exists(path_));
    EXPECT_EQ(Bytes(), QByteArray());
    WriteLines({u"97/05/10 会議"_s});
    ASSERT_TRUE(EnsureScheduleFile(path_).Ok());
    EXPECT_EQ(Bytes(), Encoded({u"97/05/10 会議"_s}));

    // A link into a folder that does not exist cannot be created through,
    // whatever the test's rights; the step says so.
    QFile::remove(path_);
    ASSERT_TRUE(QFile::link(Folder() + "missing/HOZU.DAT", path_));
    const FileError error = EnsureScheduleFile(path_);
    EXPECT_EQ(error.step, FileStep::Create);
    EXPECT_EQ(error.path, path_);
    EXPECT_FALSE(error.detail.isEmpty());
}

TEST_F(ScheduleFileTest, AppendWritesWholeLines) {
    struct Case {
        const char* name;
        QByteArray before;
        bool exists;
        QByteArray after;
    } cases[] = {
        {"missing file", {}, false, "97/05/10 a\r\nnote\r\n"},
        {"empty file", "", true, "97/05/10 a\r\nnote\r\n"},
        {"ends with CR LF", "x\r\n", true, "x\r\n97/05/10 a\r\nnote\r\n"},
        {"ends with LF", "x\n", true, "x\n97/05/10 a\r\nnote\r\n"},
        {"ends with CR", "x\r", true, "x\r97/05/10 a\r\nnote\r\n"},
        {"no line end", "x", true, "x\r\n97/05/10 a\r\nnote\r\n"},
    };
    for (const auto& c : cases) {
        QFile::remove(path_);
        if (c.exists) WriteBytes(path_, c.before);
        const FileError error = AppendScheduleLines(path_, {"97/05/10 a", "note"});
        EXPECT_TRUE(error.Ok()) << c.name << ": " << error.ToString().toStdString();
        EXPECT_EQ(Bytes(), c.after) << c.name;
    }
}

TEST_F(ScheduleFileTest, AppendRefusesTextTheCodePageCannotHold) {
    WriteLines({u"97/05/10 会議"_s});
    const QByteArray before = Bytes();
    const FileError error = AppendScheduleLines(path_, {u"97/05/11 caf\u00E9 \U0001F600"_s});
    EXPECT_EQ(error.step, FileStep::Encode);
    EXPECT_TRUE(error.detail.contains(u"\u00E9"_s));
    EXPECT_EQ(Bytes(), before);
}

TEST_F(ScheduleFileTest, AppendStoredLinesKeepsBytes) {
    WriteBytes(path_, "old");
    qint64 sizeBefore = -1;
    const QByteArray odd("\x81\x20\xFF", 3);
    // Each line comes with its own end.
    ASSERT_TRUE(AppendStoredLines(path_, {odd + "\r\n", "next\n", "last\r"}, &sizeBefore).Ok());
    EXPECT_EQ(sizeBefore, 3);
    EXPECT_EQ(Bytes(), "old\r\n" + odd + "\r\nnext\nlast\r");
    // An empty line ending in LF after a lone CR stays a line of its own.
    ASSERT_TRUE(AppendStoredLines(path_, {"a\r", "\n", "b\r\n"}).Ok());
    EXPECT_EQ(Bytes(), "old\r\n" + odd + "\r\nnext\nlast\ra\r\r\nb\r\n");
    QList<QByteArray> lines;
    ASSERT_TRUE(ReadAllLines(path_, &lines));
    EXPECT_EQ(lines, (QList<QByteArray>{"old", odd, "next", "last", "a", "", "b"}));
}

TEST_F(ScheduleFileTest, FailedRewriteLeavesTheFileAsItWas) {
    WriteBytes(path_, QByteArray("97/05/10 \x82\xA0\r\nno end", 19));
    const QByteArray before = Bytes();
    const QString temp = ScheduleTempPath(path_);

    // A folder in the way of "Hozu.$$$" stands for a folder that cannot be written.
    ASSERT_TRUE(QDir().mkdir(temp));
    const FileError blocked = KeepEverything(path_);
    EXPECT_EQ(blocked.step, FileStep::Open);
    EXPECT_EQ(blocked.path, temp);
    EXPECT_EQ(Bytes(), before);
    ASSERT_TRUE(QDir().rmdir(temp));

    struct Case {
        FileStep step;
        const char* name;
    } steps[] = {
        {FileStep::Open, "open"}, {FileStep::Write, "write"}, {FileStep::Flush, "flush"},
        {FileStep::Sync, "sync"}, {FileStep::Close, "close"}, {FileStep::Rename, "rename"},
    };
    for (const auto& c : steps) {
        SetFileFaultHook([&](FileStep s, const QString&) { return s == c.step; });
        const FileError error = KeepEverything(path_);
        SetFileFaultHook({});
        EXPECT_EQ(error.step, c.step);
        EXPECT_EQ(Bytes(), before) << c.name;
        EXPECT_FALSE(QFileInfo::exists(temp)) << c.name;
    }

    const FileError abandoned = RewriteScheduleFile(
        path_, [](const ScheduleLines&, ScheduleWriter& out) { return out.PutText("x") && false; });
    EXPECT_EQ(abandoned.step, FileStep::Abandoned);
    EXPECT_EQ(Bytes(), before);
    EXPECT_FALSE(QFileInfo::exists(temp));
}

TEST_F(ScheduleFileTest, PutTextEndsEveryPieceWithCrLf) {
    ASSERT_TRUE(RewriteScheduleFile(path_, [](const ScheduleLines&, ScheduleWriter& out) {
                    return out.PutText(u"一\n二\r\n三\r"_s) && out.PutText(QString());
                }).Ok());
    EXPECT_EQ(Bytes(), Encoded({u"一"_s, u"二"_s, u"三"_s, QString(), QString()}));
}

TEST_F(ScheduleFileTest, AppendDuringARewriteIsKept) {
    WriteLines({"97/05/01 a", "97/05/02 b"});
    std::atomic<bool> started{false};
    FileError appendError;
    std::thread appender;
    const FileError error =
        RewriteScheduleFile(path_, [&](const ScheduleLines& current, ScheduleWriter& out) {
            const qint64 sizeWhenRead = QFileInfo(path_).size();
            appender = std::thread([&] {
                started = true;
                appendError = AppendScheduleLines(path_, {u"97/05/20 締め切り ▼"_s, "body"});
            });
            while (!started) std::this_thread::yield();
            // Without the lock the append would land now and be replaced below.
            QDeadlineTimer grace(300);
            while (!grace.hasExpired() && QFileInfo(path_).size() == sizeWhenRead) {
                std::this_thread::yield();
            }
            for (const QByteArray& raw : current.raw) {
                if (raw.startsWith("97/05/02")) continue;
                if (!out.PutRaw(raw)) return false;
            }
            return true;
        });
    appender.join();
    ASSERT_TRUE(error.Ok()) << error.ToString().toStdString();
    ASSERT_TRUE(appendError.Ok()) << appendError.ToString().toStdString();
    EXPECT_EQ(Bytes(), Encoded({"97/05/01 a", u"97/05/20 締め切り ▼"_s, "body"}));
}

// HOZU.DAT that is a pipe or a device is refused by every reader and
// writer, with the reason, and never blocks or reads without end.
TEST_F(ScheduleFileTest, PipeOrDeviceAsScheduleFileIsRefused) {
    struct Case {
        const char* name;
        bool fifo;  // else a link to /dev/zero
    } cases[] = {{"FIFO", true}, {"link to /dev/zero", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path_);
        if (c.fifo) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(path_).constData(), 0600), 0);
        } else {
            ASSERT_TRUE(QFile::link("/dev/zero", path_));
        }
        // Should an opening wait on the FIFO after all, a writer lets it
        // go after a while, so the test fails instead of hanging.
        std::atomic<bool> done = false;
        std::thread rescue([&] {
            QDeadlineTimer limit(5000);
            while (!done && !limit.hasExpired()) std::this_thread::yield();
            if (done || !c.fifo) return;
            const int fd = ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        });
        const ScheduleLines read = ReadScheduleLines(path_);
        const FileError appended = AppendScheduleLines(path_, {"97/05/10 a"});
        const FileError rewritten = KeepEverything(path_);
        const FileError ensured = EnsureScheduleFile(path_);
        done = true;
        rescue.join();
        EXPECT_EQ(read.error.step, FileStep::Read);
        EXPECT_EQ(read.error.detail, SystemErrorText(regular_file::kNotRegular));
        EXPECT_EQ(read.size(), 0);
        EXPECT_FALSE(appended.Ok());
        EXPECT_EQ(appended.detail, SystemErrorText(regular_file::kNotRegular));
        EXPECT_FALSE(rewritten.Ok());
        EXPECT_TRUE(ensured.Ok());  // it is there; the readers say what it is
        EXPECT_FALSE(QFileInfo(path_).isFile());
    }
}

// A rewrite that runs longer than the stale time keeps its lock: an
// appender waiting meanwhile does not take it over and lose its line. The
// lock file is renewed as the lines go out, so it does not look stale
// where the system's own file locks do not hold (network folders).
TEST_F(ScheduleFileTest, LongRewriteKeepsItsLock) {
    ScheduleLock::SetStaleTimeForTesting(400);
    WriteBytes(path_, "97/05/01 a\r\n97/05/02 b\r\n97/05/03 c\r\n");
    bool takenOver = true;
    const auto lockTime = [&] {
        return QFileInfo(ScheduleLock::LockPathFor(path_)).lastModified();
    };
    QDateTime taken;
    QDateTime renewed;
    const FileError error =
        RewriteScheduleFile(path_, [&](const ScheduleLines& current, ScheduleWriter& out) {
            taken = lockTime();
            // Each line takes a while: the whole pass outlasts the stale time.
            for (qsizetype i = 0; i < current.size(); ++i) {
                if (!out.PutStored(current, i)) return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
            }
            renewed = lockTime();
            ScheduleLock appender(path_, 0);
            takenOver = appender.Acquired();
            return true;
        });
    ScheduleLock::SetStaleTimeForTesting(0);
    EXPECT_TRUE(error.Ok()) << error.ToString().toStdString();
    EXPECT_FALSE(takenOver);
    EXPECT_GE(taken.msecsTo(renewed), 300);
}

// An append that cannot take the lock writes nothing and says why.
TEST_F(ScheduleFileTest, AppendWithoutTheLockIsRefused) {
    WriteBytes(path_, "05 rent\r\n");
    struct Case {
        const char* name;
        std::function<bool()> block;  // false: cannot be shown with these rights
        std::function<void()> unblock;
    };
    const QString lockPath = ScheduleLock::LockPathFor(path_);
    const Case cases[] = {
        {"the lock's name is taken by a folder", [&] { return QDir().mkdir(lockPath); },
         [&] { QDir().rmdir(lockPath); }},
        {"the folder takes no new file",
         [&] {
             QFile(Folder()).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
             // Rights that ignore modes (root) create the lock anyway.
             return !QFileInfo(Folder()).isWritable() &&
                    ::access(QFile::encodeName(Folder()).constData(), W_OK) != 0;
         },
         [&] {
             QFile(Folder()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ExeOwner);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool shown = c.block();
        const FileError error = shown ? AppendScheduleLines(path_, {"97/05/10 a"}) : FileError{};
        c.unblock();
        if (!shown) continue;
        EXPECT_EQ(error.step, FileStep::Lock);
        EXPECT_EQ(Bytes(), "05 rent\r\n");
    }
}

TEST_F(ScheduleFileTest, LockIsExclusiveUntilReleased) {
    {
        ScheduleLock first(path_);
        ASSERT_TRUE(first.Acquired());
        EXPECT_TRUE(QFileInfo::exists(ScheduleLock::LockPathFor(path_)));
        ScheduleLock second(path_, 50);
        EXPECT_FALSE(second.Acquired());
        EXPECT_EQ(second.Error().step, FileStep::Lock);
    }
    ScheduleLock again(path_, 50);
    EXPECT_TRUE(again.Acquired());
}

}  // namespace
}  // namespace schedule
