#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <string>

#include "common/atomic_file.h"
#include "memo/store/memo_format.h"
#include "memo/store/memo_records.h"
#include "memo/store/memo_store.h"
#include "tests/memo/store/memo_test_files.h"

namespace {

using namespace memo_test;

class MemoStoreFailureTest : public MemoFileTest {
protected:
    void TearDown() override {
        SetFileFaultHook({});
        MemoFileTest::TearDown();
    }
};

struct Operation {
    const char* name;
    std::function<FileError(const QString&)> run;
};

const Operation kOperations[] = {
    {"AddMemo",
     [](const QString& path) {
         return memo::AddMemo(path, memo::ComposeHeader("新", "97/05/10 12:30"), "本文");
     }},
    {"ReplaceMemo",
     [](const QString& path) {
         return memo::ReplaceMemo(path, TitleOf(2), StampOf(2), "新", "本文");
     }},
    {"DeleteMemo",
     [](const QString& path) { return memo::DeleteMemo(path, TitleOf(2), StampOf(2)); }},
    {"MakeUndoCopy", [](const QString& path) { return memo::MakeUndoCopy(path); }},
    {"MakeInitialCopy", [](const QString& path) { return memo::MakeInitialCopy(path); }},
};

TEST_F(MemoStoreFailureTest, EachStepFailingLeavesEveryFileAsItWas) {
    const struct {
        FileStep step;
        const char* name;
    } steps[] = {{FileStep::Open, "open"},   {FileStep::Write, "write"},
                 {FileStep::Flush, "flush"}, {FileStep::Sync, "sync"},
                 {FileStep::Close, "close"}, {FileStep::Rename, "rename"}};
    const QByteArray before = GeneratedFile(5);
    const QByteArray oldUndo = Enc("以前の取り消し用\r\n");
    const QString undo = memo::UndoCopyName(path_);
    const QString initial = memo::InitialCopyName(path_);
    for (const Operation& op : kOperations) {
        for (const auto& s : steps) {
            // Fail the step at its first, second, ... occurrence until the
            // operation no longer reaches that many.
            int failures = 0;
            for (int occurrence = 1;; ++occurrence) {
                SCOPED_TRACE(testing::Message() << op.name << " " << s.name << " #" << occurrence);
                WriteBytes(path_, before);
                WriteBytes(undo, oldUndo);
                QFile::remove(initial);
                int seen = 0;
                SetFileFaultHook([&](FileStep step, const QString&) {
                    return step == s.step && ++seen == occurrence;
                });
                const FileError error = op.run(path_);
                SetFileFaultHook({});
                if (seen < occurrence) {
                    EXPECT_TRUE(error.Ok()) << error.ToString().toStdString();
                    break;
                }
                ++failures;
                EXPECT_FALSE(error.Ok());
                EXPECT_EQ(error.step, s.step);
                EXPECT_FALSE(error.ToString().isEmpty());
                EXPECT_EQ(ReadBytes(path_), before);
                EXPECT_FALSE(QFileInfo::exists(Temp()));
                EXPECT_FALSE(QFileInfo::exists(initial));
                // The undo copy is the old one, or (when the change itself
                // failed) a complete copy of the unchanged file.
                const QByteArray undoNow = ReadBytes(undo);
                EXPECT_TRUE(undoNow == oldUndo || undoNow == before);
                // Whatever happened, an in-place edit of the memo file by
                // another program does not reach the undo copy.
                QFile f(path_);
                ASSERT_TRUE(f.open(QIODevice::Append));
                f.write("edited elsewhere\r\n");
                f.close();
                EXPECT_EQ(ReadBytes(undo), undoNow);
            }
            EXPECT_GE(failures, 1) << op.name << " never reached " << s.name;
        }
    }
}

// Tests run as root here, which access() lets write any file: the
// permission bits must decide.
TEST_F(MemoStoreFailureTest, ReadOnlyMemoFileIsRefusedBeforeAnySideEffect) {
    const auto copyAll = [](memo::RecordReader& reader, memo::RecordWriter& writer) {
        memo::StoredRecord record;
        while (reader.Next(&record)) {
            if (!writer.Put(record)) return false;
        }
        return true;
    };
    std::vector<Operation> operations(std::begin(kOperations), std::end(kOperations));
    operations.push_back({"RewriteMemoFile", [&](const QString& path) {
                              return memo::RewriteMemoFile(path, copyAll);
                          }});
    operations.push_back({"RewriteWithUndoCopy", [&](const QString& path) {
                              return memo::RewriteWithUndoCopy(path, copyAll);
                          }});
    const QByteArray before = GeneratedFile(5);
    const QByteArray oldUndo = Enc("以前の取り消し用\r\n");
    const QString undo = memo::UndoCopyName(path_);
    const QString initial = memo::InitialCopyName(path_);
    for (const Operation& op : operations) {
        for (mode_t mode : {0444, 0500, 0000}) {
            SCOPED_TRACE(testing::Message() << op.name << " mode " << std::oct << mode);
            const QByteArray name = QFile::encodeName(path_);
            WriteBytes(path_, before);
            WriteBytes(undo, oldUndo);
            QFile::remove(initial);
            ASSERT_EQ(::chmod(name, mode), 0);
            const FileError error = op.run(path_);
            EXPECT_EQ(error.step, FileStep::ReadOnly);
            EXPECT_FALSE(error.ToString().isEmpty());
            struct stat st {};
            ASSERT_EQ(::stat(name, &st), 0);
            EXPECT_EQ(st.st_mode & 07777, mode);
            ASSERT_EQ(::chmod(name, 0644), 0);
            EXPECT_EQ(ReadBytes(path_), before);
            EXPECT_EQ(ReadBytes(undo), oldUndo);
            EXPECT_FALSE(QFileInfo::exists(initial));
            EXPECT_FALSE(QFileInfo::exists(Temp()));
        }
    }
}

TEST_F(MemoStoreFailureTest, ReadOnlyCopiesAreOursToReplace) {
    // Copies left read-only (a folder carried over from a read-only medium)
    // do not stand in the way of a memo file that may be changed.
    const QByteArray before = GeneratedFile(3);
    const QString undo = memo::UndoCopyName(path_);
    WriteBytes(path_, before);
    WriteBytes(undo, "old");
    ASSERT_TRUE(QFile::setPermissions(undo, QFileDevice::ReadOwner));
    ASSERT_TRUE(memo::MakeUndoCopy(path_).Ok());
    EXPECT_EQ(ReadBytes(undo), before);
    ASSERT_TRUE(QFile::setPermissions(undo, QFileDevice::ReadOwner));
    ASSERT_TRUE(memo::AddMemo(path_, memo::ComposeHeader("新", "97/05/10 12:30"), "本文").Ok());
    EXPECT_EQ(ReadBytes(undo), before);
    EXPECT_EQ(ReadBytes(path_), Rec("新", "97/05/10 12:30", {"本文"}) + before);
}

TEST_F(MemoStoreFailureTest, DeleteWhenAnotherProgramChangesTheFileMeanwhile) {
    // The delete looks for the record first and then rewrites; another
    // program changes the file in between (when the undo copy is made).
    const QString s = "97/05/04 12:30";
    const QByteArray before = Rec("A", s, {"a"}) + Rec("K", s, {"k"}) + Rec("B", s, {"b"});
    const struct {
        const char* name;
        QByteArray meanwhile;
        bool ok;
        QByteArray after;
    } cases[] = {
        {"a record added in front", Rec("X", s, {"x"}) + before, true,
         Rec("X", s, {"x"}) + Rec("A", s, {"a"}) + Rec("B", s, {"b"})},
        {"the same length, other records",
         Rec("Q", s, {"q"}) + Rec("K", s, {"k"}) + Rec("B", s, {"b"}), true,
         Rec("Q", s, {"q"}) + Rec("B", s, {"b"})},
        {"the record deleted", Rec("A", s, {"a"}) + Rec("B", s, {"b"}), false,
         Rec("A", s, {"a"}) + Rec("B", s, {"b"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(path_, before);
        bool changed = false;
        SetFileFaultHook([&](FileStep step, const QString&) {
            if (step == FileStep::Open && !changed) {
                changed = true;
                WriteBytes(path_, c.meanwhile);
            }
            return false;
        });
        bool found = false;
        const FileError error = memo::DeleteMemo(path_, "K", s, &found);
        SetFileFaultHook({});
        EXPECT_TRUE(changed);
        EXPECT_EQ(error.Ok(), c.ok) << error.ToString().toStdString();
        EXPECT_EQ(found, c.ok);
        EXPECT_EQ(ReadBytes(path_), c.after);
        EXPECT_FALSE(QFileInfo::exists(Temp()));
    }
}

TEST_F(MemoStoreFailureTest, FolderWhereTheTemporaryFileCannotBeMade) {
    // A folder in the way of "Kanvo.$$$" fails the open for every user.
    const QByteArray before = GeneratedFile(3);
    WriteBytes(path_, before);
    ASSERT_TRUE(QDir().mkpath(Temp()));
    for (const Operation& op : kOperations) {
        SCOPED_TRACE(op.name);
        const FileError error = op.run(path_);
        EXPECT_FALSE(error.Ok());
        EXPECT_EQ(error.step, FileStep::Open);
        EXPECT_EQ(ReadBytes(path_), before);
        EXPECT_TRUE(QFileInfo(Temp()).isDir());
    }
    EXPECT_FALSE(QFileInfo::exists(memo::UndoCopyName(path_)));
    EXPECT_FALSE(QFileInfo::exists(memo::InitialCopyName(path_)));
}

TEST_F(MemoStoreFailureTest, ReadOnlyFolder) {
    if (PermissionsAreIgnored(folder_)) {
        GTEST_SKIP() << "running with privileges that write into any folder; the blocked "
                        "temporary file case covers it";
    }
    const QByteArray before = GeneratedFile(3);
    WriteBytes(path_, before);
    QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    for (const Operation& op : kOperations) {
        SCOPED_TRACE(op.name);
        EXPECT_FALSE(op.run(path_).Ok());
        EXPECT_EQ(ReadBytes(path_), before);
    }
    QFile::setPermissions(folder_,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(MemoStoreFailureTest, FileSizeLimitFailsTheWriteAndKeepsTheFile) {
    // A file of 20 kB may be copied (the undo copy) but not grown.
    const QByteArray before = GeneratedFile(200);
    WriteBytes(path_, before);
    const QString bigBody = QString(4000, QChar(u'長'));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{rlim_t(before.size() + 100), rlim_t(before.size() + 100)};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
        const FileError add =
            memo::AddMemo(path_, memo::ComposeHeader("新", "97/05/10 12:30"), bigBody);
        const FileError replace = memo::ReplaceMemo(path_, TitleOf(2), StampOf(2), "新", bigBody);
        // Exit 0 only when both calls said they failed in the write.
        const auto wrote = [](const FileError& e) {
            return e.step == FileStep::Write || e.step == FileStep::Flush;
        };
        _exit(!add.Ok() && wrote(add) && !replace.Ok() && wrote(replace) ? 0 : 11);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadBytes(path_), before);
    EXPECT_FALSE(QFileInfo::exists(Temp()));
}

// The helper process: it forks a worker per round, which the test kills.
class RewriteChild {
public:
    RewriteChild(const QString& memoFile, const QString& addFile) {
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
        const QByteArray a = QFile::encodeName(memoFile), b = QFile::encodeName(addFile);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(toChild[0], 0);
            dup2(fromChild[1], 1);
            for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) close(fd);
            execl(KANVO_REWRITE_CHILD, KANVO_REWRITE_CHILD, a.constData(), b.constData(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(toChild[0]);
        close(fromChild[1]);
        in_ = fdopen(toChild[1], "w");
        out_ = fdopen(fromChild[0], "r");
    }
    ~RewriteChild() {
        if (in_) std::fclose(in_);
        if (out_) std::fclose(out_);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }
    // Starts a worker, lets it run for delayUs (or to its end when once),
    // kills it and returns how it ended: "killed" or "exit N".
    std::string Round(bool once, int delayUs) {
        if (!in_ || !out_) return "no helper";
        std::fputs(once ? "once\n" : "go\n", in_);
        std::fflush(in_);
        const std::string pid = ReadLine();
        if (pid.empty()) return "no worker";
        if (!once) {
            usleep(delayUs);
            kill(std::stoi(pid), SIGKILL);
        }
        return ReadLine();
    }

private:
    std::string ReadLine() {
        char line[64];
        if (!std::fgets(line, sizeof line, out_)) return {};
        std::string s(line);
        if (!s.empty() && s.back() == '\n') s.pop_back();
        return s;
    }
    pid_t pid_ = -1;
    FILE* in_ = nullptr;
    FILE* out_ = nullptr;
};

TEST_F(MemoStoreFailureTest, KilledMidRewriteLeavesTheStateBeforeOrAfter) {
    const QString stamp = "97/05/04 12:30";
    QByteArray head, tail;
    for (int n = 1; n <= 200; ++n) head += GeneratedRecord(n);
    for (int n = 201; n <= 400; ++n) tail += GeneratedRecord(n);
    const QByteArray stateA = head + Rec("切替", stamp, {"甲"}) + tail;
    const QByteArray stateB = head + Rec("切替", stamp, {"乙"}) + tail;
    const QByteArray addBefore = GeneratedFile(150);
    const QByteArray addAfter = Rec("追加", stamp, {"新しいメモ"}) + addBefore;
    // The kills test what a process death can leave, not a power loss, so the
    // files may live in memory where the sync is instant and rounds are quick.
    QTemporaryDir memoryDir(QStringLiteral("/dev/shm/kanvo kill XXXXXX"));
    const QString folder = memoryDir.isValid() ? memoryDir.path() + "/メモ 帳" : folder_;
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/日本語 の メモ.KVN";
    const QString temp = folder + "/Kanvo.$$$";
    const QString addFile = folder + "/追加 先.KVN";
    WriteBytes(path, stateA);
    WriteBytes(addFile, addBefore);
    RewriteChild child(path, addFile);

    // One uninterrupted cycle (an add, then a replace) sets the range of the
    // random kill times, so the kills spread over both operations. The time
    // of a cycle moves with the machine's load, so it is measured again as
    // the kills go on: a range measured while the machine was idle would put
    // every kill of a busy spell before the add ends.
    const auto measureCycleUs = [&]() -> int {
        WriteBytes(addFile, addBefore);
        QElapsedTimer timer;
        timer.start();
        const std::string outcome = child.Round(true, 0);
        const qint64 ns = timer.nsecsElapsed();
        EXPECT_EQ(outcome, "exit 0");
        EXPECT_EQ(ReadBytes(path), stateB);
        EXPECT_EQ(ReadBytes(addFile), addAfter);
        return std::max<int>(1000, int(ns / 1000));
    };
    // The first worker is slower than the rest (cold caches): it only warms them.
    measureCycleUs();
    int cycleUs = measureCycleUs();
    ASSERT_FALSE(HasFailure());

    // At least a sweep of kills, then on until a kill has landed in the
    // middle of a rewrite and kills have landed both before and after the
    // add completed; the cap ends a machine too erratic to show them.
    constexpr int kSweep = 320, kCap = 4000, kRemeasureEvery = 32;
    int kills = 0, midRewrite = 0, addDone = 0;
    const auto bothSeen = [&] { return midRewrite > 0 && addDone > 0 && addDone < kills; };
    for (int round = 0; round < kCap && (round < kSweep || !bothSeen()); ++round) {
        if (round > 0 && round % kRemeasureEvery == 0) {
            cycleUs = measureCycleUs();
            ASSERT_FALSE(HasFailure()) << "round " << round;
        }
        WriteBytes(addFile, addBefore);
        ASSERT_EQ(child.Round(false, QRandomGenerator::global()->bounded(cycleUs)), "killed")
            << "round " << round;
        ++kills;
        if (QFileInfo::exists(temp)) ++midRewrite;
        const QByteArray now = ReadBytes(path);
        ASSERT_TRUE(now == stateA || now == stateB)
            << "round " << round << ": memo file is " << now.size() << " bytes of something else";
        const QByteArray added = ReadBytes(addFile);
        ASSERT_TRUE(added == addBefore || added == addAfter) << "round " << round;
        if (added == addAfter) ++addDone;
        const QByteArray undo = ReadBytes(memo::UndoCopyName(path));
        ASSERT_TRUE(undo.isEmpty() || undo == stateA || undo == stateB) << "round " << round;
    }
    RecordProperty("kills", kills);
    RecordProperty("killed_with_temporary_file_present", midRewrite);
    RecordProperty("add_completed_before_kill", addDone);
    std::printf("kills=%d with-temporary-file=%d add-completed=%d cycle=%dus\n", kills, midRewrite,
                addDone, cycleUs);
    // The random times must have hit the rewrites of both operations.
    EXPECT_GT(midRewrite, 0);
    EXPECT_GT(addDone, 0);
    EXPECT_LT(addDone, kills);
}

}  // namespace
