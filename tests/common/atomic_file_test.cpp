/*
 * Checks on real files that AtomicFile, AtomicCopy and AtomicLink replace a target completely or
 * leave it as it was, with no temporary file behind. Each test works in its own temporary folder,
 * prepares files with Put and reads the outcome back with Get. The table from Replaces sends the
 * three ways through the same cases of modes and links. The fault hook is state shared beyond the
 * fixture: tests set it to fail a chosen step or to record paths, and TearDown clears it.
 */
#include "common/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>

namespace {

// A failed ASSERT returns from Put only and the calling test goes on, so later checks may fail as
// a consequence. The bytes are on file when Put returns, since the destructor of QFile closes it.
void Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray Get(const QString& path) {
    QFile f(path);
    // The marker keeps a file that can't be opened apart from an empty one, which gives an empty
    // array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class AtomicFileTest : public ::testing::Test {
protected:
    // The hook outlives the fixture object, and one set by LinkedTargetTest captures this. Left in
    // place, it would run in the next test with a dangling pointer.
    void TearDown() override { SetFileFaultHook({}); }
    QString Path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
    QTemporaryDir dir_;
};

TEST_F(AtomicFileTest, CommitReplacesAndAbandoningKeepsTheTarget) {
    const QString target = Path("対象 ファイル.txt"), temp = Path("t.$$$");
    Put(target, "old");
    {
        // The inner block ends the life of the writer before the checks below, so they also cover
        // what its destructor does after a commit.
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

    // The target holds "new content" from the commit above, so "lost" appearing in it would show
    // that an abandoned write got through.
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

// Opening a leftover temporary name for truncation would write into whatever the name leads to.
// The hard link leads to the target itself, the symbolic link to an unrelated file, so both are
// watched.
TEST_F(AtomicFileTest, StaleTemporaryLinksAreNotWrittenThrough) {
    const QString target = Path("memo.kvn"), temp = Path("Kanvo.$$$"), other = Path("other");
    Put(target, "target bytes");
    Put(other, "other bytes");
    // A hard link left by a killed run and a symbolic link elsewhere.
    for (bool hard : {true, false}) {
        SCOPED_TRACE(hard ? "hard link" : "symbolic link");
        // link and symlink fail with EEXIST when the name is taken, so the name must be free
        // before each round.
        QFile::remove(temp);
        const QByteArray from = QFile::encodeName(hard ? target : other);
        ASSERT_EQ(
            hard ? link(from, QFile::encodeName(temp)) : symlink(from, QFile::encodeName(temp)), 0);
        AtomicFile file(target, temp);
        ASSERT_TRUE(file.Open());
        ASSERT_TRUE(file.Write("replacement"));
        EXPECT_EQ(Get(other), "other bytes");
        // After the abort the target is read as well: in the hard link round it shared its bytes
        // with the stale temporary name.
        file.Abort();
        EXPECT_EQ(Get(target), "target bytes");
        EXPECT_EQ(Get(other), "other bytes");
    }
}

TEST_F(AtomicFileTest, ReplacementKeepsTheTargetsPermissions) {
    const QString target = Path("private.kvn");
    Put(target, "secret");
    // A replacement is a new file and would get its mode from the umask, for example 0644 under
    // 022, which opens a private file to other users. Mode 0600 makes such a loss visible.
    ASSERT_EQ(chmod(QFile::encodeName(target), 0600), 0);
    AtomicFile file(target, TempPathFor(target));
    ASSERT_TRUE(file.Open() && file.Write("still secret") && file.Commit());
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(target), &st), 0);
    // st_mode also carries the file type, so the mask keeps just the nine permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(AtomicFileTest, CopyGoesThroughTheSameSteps) {
    const QString source = Path("元.kvn"), target = Path("写し.$_$"), temp = Path("Kanvo.$$$");
    QByteArray big;
    // The product is cut to one byte: i = 36 gives 252, i = 37 gives 259 and so 3. As 7 is odd,
    // 256 steps run through all byte values, zero and line ends included, and a copy that treats
    // the data as text would differ.
    for (int i = 0; i < 200000; ++i) big += char(i * 7);
    Put(source, big);
    ASSERT_TRUE(AtomicCopy(source, target, temp).Ok());
    EXPECT_EQ(Get(target), big);
    EXPECT_FALSE(QFileInfo::exists(temp));

    Put(target, "previous");
    // A source that can't be read is reported as the Read step, and the earlier target must
    // survive it.
    const FileError missing = AtomicCopy(Path("無い"), target, temp);
    EXPECT_EQ(missing.step, FileStep::Read);
    EXPECT_EQ(Get(target), "previous");

    // Fails one step per round, up to the rename that would have made the new content visible.
    // Read is left out because the missing source above covers it.
    for (FileStep step : {FileStep::Open, FileStep::Write, FileStep::Flush, FileStep::Sync,
                          FileStep::Close, FileStep::Rename}) {
        // The hook answers true to make a step fail and false to let it go on. It is taken away
        // right after the copy, so the next round starts without it.
        SetFileFaultHook([step](FileStep s, const QString&) { return s == step; });
        const FileError error = AtomicCopy(source, target, temp);
        SetFileFaultHook({});
        EXPECT_FALSE(error.Ok()) << int(step);
        EXPECT_EQ(Get(target), "previous") << int(step);
        EXPECT_FALSE(QFileInfo::exists(temp)) << int(step);
    }
    // The suffix goes after the whole path, so the temporary file shares the target's folder. A
    // rename can replace a file in one step only within one file system.
    EXPECT_EQ(TempPathFor("/a/b.DAT"), "/a/b.DAT.$$$");
}

// The three ways a target is replaced, each writing "new content".
struct Replace {
    const char* name;
    // An Ok error means the target was replaced; otherwise the error tells the step that failed.
    std::function<FileError(const QString& target, const QString& temp, TargetKind kind)> run;
};

// The source file must already hold "new content" when the copy or the link runs, while AtomicFile
// writes the text itself. The lambdas capture the path by value, so they stay usable after this
// function returns.
std::vector<Replace> Replaces(const QString& source) {
    return {
        {"AtomicFile",
         [](const QString& target, const QString& temp, TargetKind kind) {
             AtomicFile file(target, temp, kind);
             // The && chain stops at the first failing call, so Error() below tells of that step.
             // The writer then leaves scope without a commit.
             if (file.Open() && file.Write("new content") && file.Commit()) return FileError{};
             return file.Error();
         }},
        {"AtomicCopy",
         [source](const QString& target, const QString& temp, TargetKind kind) {
             return AtomicCopy(source, target, temp, kind);
         }},
        {"AtomicLink",
         [source](const QString& target, const QString& temp, TargetKind kind) {
             return AtomicLink(source, target, temp, kind);
         }},
    };
}

mode_t ModeOf(const QString& path) {
    struct stat st {};
    // Besides the permissions this keeps the set-id and sticky bits. A failed stat gives 0, the
    // same as a file with mode 0000.
    return stat(QFile::encodeName(path), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Tests run as root here, where access() grants writing to any file: the
// permission bits alone must keep a read-only file.
TEST_F(AtomicFileTest, ReadOnlyTargetIsLeftByteIdentical) {
    const QString source = Path("source"), target = Path("HOZU.DAT"), temp = Path("Hozu.$$$");
    Put(source, "new content");
    // A target is refused when it has no write bit at all: 0555 & 0222 is 0. One bit is enough to
    // allow it, even the group's alone, as 0020 & 0222 is 0020.
    const struct {
        mode_t mode;
        bool refused;
    } modes[] = {{0444, true},  {0400, true},  {0555, true}, {0000, true},
                 {0644, false}, {0200, false}, {0020, false}};
    for (const Replace& replace : Replaces(source)) {
        for (const auto& m : modes) {
            SCOPED_TRACE(testing::Message() << replace.name << " mode " << std::oct << m.mode);
            // After an AtomicLink round the target and the source are one file, and Put on it
            // would truncate the source too. Removing the name first breaks that tie.
            QFile::remove(target);
            Put(target, "kept");
            ASSERT_EQ(chmod(QFile::encodeName(target), m.mode), 0);
            // The check made beforehand must agree with what the replacement itself then decides.
            EXPECT_EQ(CheckWritable(target).step, m.refused ? FileStep::ReadOnly : FileStep::None);
            const FileError error = replace.run(target, temp, TargetKind::UserFile);
            if (m.refused) {
                EXPECT_EQ(error.step, FileStep::ReadOnly);
                // The error names the file the user knows, not the temporary one.
                EXPECT_EQ(error.path, target);
                EXPECT_FALSE(error.detail.isEmpty());
                // Modes such as 0000 would keep an ordinary user from reading the file back, and
                // Get would then return its marker.
                ASSERT_EQ(chmod(QFile::encodeName(target), 0644), 0);
                EXPECT_EQ(Get(target), "kept");
            } else {
                EXPECT_TRUE(error.Ok()) << error.ToString().toStdString();
                // The replacement may have kept a mode without read permission, such as 0200.
                // After AtomicLink this also resets the source, which is the same file, for the
                // next round.
                ASSERT_EQ(chmod(QFile::encodeName(target), 0644), 0);
                EXPECT_EQ(Get(target), "new content");
            }
            EXPECT_FALSE(QFileInfo::exists(temp));
        }
        // The program's own copies are replaced whatever their mode.
        SCOPED_TRACE(replace.name);
        QFile::remove(target);  // AtomicLink left it a second name of the source
        Put(target, "kept");
        ASSERT_EQ(chmod(QFile::encodeName(target), 0444), 0);
        EXPECT_TRUE(replace.run(target, temp, TargetKind::OwnCopy).Ok());
        EXPECT_EQ(Get(target), "new content");
        ASSERT_EQ(chmod(QFile::encodeName(target), 0644), 0);
        QFile::remove(target);
    }
    // A stale temporary file is no side effect of a refusal: it stays as it was.
    Put(target, "kept");
    Put(temp, "stale");
    ASSERT_EQ(chmod(QFile::encodeName(target), 0444), 0);
    // The writability check has to come before the temporary name is cleared or opened; in the
    // other order "stale" would be lost.
    EXPECT_EQ(Replaces(source)[0].run(target, temp, TargetKind::UserFile).step, FileStep::ReadOnly);
    EXPECT_EQ(Get(temp), "stale");
    // Only the target being replaced matters: a missing one is created.
    EXPECT_TRUE(CheckWritable(Path("無い")).Ok());
}

// Sets up two folders: a_ holds the links a caller names, b_ the real files they lead to. Files in
// separate folders make it visible where a temporary file was created or left.
class LinkedTargetTest : public AtomicFileTest {
protected:
    void SetUp() override {
        a_ = Path("リンク 側");
        b_ = Path("実体 側");
        ASSERT_TRUE(QDir().mkpath(a_) && QDir().mkpath(b_));
        Put(Path("source"), "new content");
        // Where each step put the temporary file.
        SetFileFaultHook([this](FileStep step, const QString& path) {
            if (step == FileStep::Open) tempsSeen_ << path;
            return false;
        });
    }
    // The text is stored as given and need not lead anywhere yet. A relative text counts from the
    // folder of the link, not from the current directory.
    static void Link(const QString& to, const QString& at) {
        ASSERT_EQ(symlink(QFile::encodeName(to), QFile::encodeName(at)), 0);
    }
    static QString LinkText(const QString& at) {
        char buffer[4096];
        const ssize_t n = readlink(QFile::encodeName(at), buffer, sizeof buffer);
        // readlink adds no closing zero, so the length has to come from n. A name that is missing
        // or is no link gives a null string.
        return n < 0 ? QString() : QFile::decodeName(QByteArray(buffer, n));
    }
    QString a_, b_;
    QStringList tempsSeen_;
};

TEST_F(LinkedTargetTest, TheLinkStaysAndItsFinalTargetGetsTheContent) {
    // In the chain, a_/HOZU.DAT leads to "second" beside it, and that one to b_/HOZU.DAT. Both
    // links must survive while the last file gets the content.
    const struct {
        const char* name;
        // Links made in order (text, place); the first place is the target given.
        std::vector<std::pair<QString, QString>> links;
        QString final;
        bool finalExists;
    } cases[] = {
        {"absolute link to another folder",
         {{b_ + "/HOZU.DAT", a_ + "/HOZU.DAT"}},
         b_ + "/HOZU.DAT",
         true},
        {"relative link", {{"../実体 側/HOZU.DAT", a_ + "/HOZU.DAT"}}, b_ + "/HOZU.DAT", true},
        {"chain of a relative and an absolute link",
         {{"second", a_ + "/HOZU.DAT"}, {b_ + "/HOZU.DAT", a_ + "/second"}},
         b_ + "/HOZU.DAT",
         true},
        {"dangling link: its target is created",
         {{b_ + "/HOZU.DAT", a_ + "/HOZU.DAT"}},
         b_ + "/HOZU.DAT",
         false},
    };
    // The temporary path is given in the folder of the link on purpose. A rename from there could
    // cross file systems, so the file is expected in b_ instead.
    const QString given = a_ + "/HOZU.DAT", temp = a_ + "/Hozu.$$$";
    for (const Replace& replace : Replaces(Path("source"))) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << replace.name << ": " << c.name);
            for (const auto& link : c.links) Link(link.first, link.second);
            if (c.finalExists) {
                Put(c.final, "old content");
                // Mode 0640 differs from the 0644 a new file gets under the common umask 022, so
                // keeping it is no accident.
                ASSERT_EQ(chmod(QFile::encodeName(c.final), 0640), 0);
            }
            // The list grows with each Open, so it is emptied to hold this case's paths alone.
            tempsSeen_.clear();
            const FileError error = replace.run(given, temp, TargetKind::UserFile);
            ASSERT_TRUE(error.Ok()) << error.ToString().toStdString();
            for (const auto& link : c.links) {
                EXPECT_TRUE(QFileInfo(link.second).isSymLink());
                // Comparing the text also catches a link that was made anew with another path,
                // such as an absolute one in place of a relative one.
                EXPECT_EQ(LinkText(link.second), link.first);
            }
            EXPECT_EQ(Get(given), "new content");
            EXPECT_EQ(Get(c.final), "new content");
            // The temporary file was made beside the final target, under its own name.
            EXPECT_EQ(tempsSeen_, QStringList{QFileInfo(b_).canonicalFilePath() + "/Hozu.$$$"});
            // The new content keeps the target's mode (a hard link has the source's).
            if (c.finalExists && replace.name != std::string("AtomicLink")) {
                EXPECT_EQ(ModeOf(c.final), 0640u);
            }
            // Only the links may be left here, two for the chain and one for the other cases; one
            // more entry would be a stray temporary file.
            EXPECT_EQ(QDir(a_).entryList(QDir::Files | QDir::System | QDir::Hidden).size(),
                      int(c.links.size()));
            EXPECT_EQ(QDir(b_).entryList(QDir::Files), QStringList{"HOZU.DAT"});
            // This removes the link, not the file behind it. The next case uses the same names,
            // and symlink would fail on one still there.
            for (const auto& link : c.links) QFile::remove(link.second);
            QFile::remove(c.final);
        }
    }
}

// A refusal has to leave everything as it was: the links, the read-only file and both folders.
TEST_F(LinkedTargetTest, LinksThatCannotBeFollowedToAWritableFileAreRefused) {
    const QString given = a_ + "/HOZU.DAT", temp = a_ + "/Hozu.$$$";
    // In the loop, HOZU.DAT leads to "second" and back, so following it never reaches a file. It
    // is reported as an Open failure, like the missing folder, while the read-only file has its
    // own step.
    const struct {
        const char* name;
        std::vector<std::pair<QString, QString>> links;
        QString readOnlyFinal;  // made with mode 444 when given
        FileStep step;
    } cases[] = {
        {"dangling link into a missing folder",
         {{b_ + "/無い/HOZU.DAT", given}},
         {},
         FileStep::Open},
        {"loop", {{"second", given}, {"HOZU.DAT", a_ + "/second"}}, {}, FileStep::Open},
        {"read-only final target",
         {{b_ + "/HOZU.DAT", given}},
         b_ + "/HOZU.DAT",
         FileStep::ReadOnly},
    };
    for (const Replace& replace : Replaces(Path("source"))) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << replace.name << ": " << c.name);
            for (const auto& link : c.links) Link(link.first, link.second);
            if (!c.readOnlyFinal.isEmpty()) {
                Put(c.readOnlyFinal, "kept");
                ASSERT_EQ(chmod(QFile::encodeName(c.readOnlyFinal), 0444), 0);
            }
            const FileError error = replace.run(given, temp, TargetKind::UserFile);
            EXPECT_EQ(error.step, c.step);
            EXPECT_FALSE(error.ToString().isEmpty());
            for (const auto& link : c.links) {
                // The link text is read instead of the content, because a loop or a dangling link
                // can't be opened.
                EXPECT_EQ(LinkText(link.second), link.first);
                QFile::remove(link.second);
            }
            if (!c.readOnlyFinal.isEmpty()) {
                EXPECT_EQ(Get(c.readOnlyFinal), "kept");
                // Removing a name needs write permission on the folder, not on the file, so mode
                // 0444 is no obstacle.
                QFile::remove(c.readOnlyFinal);
            }
            // QDir lists broken links only with the System flag; without it one left behind would
            // go unseen.
            EXPECT_TRUE(QDir(a_).entryList(QDir::Files | QDir::System).isEmpty());
            // Folders are listed too, so a refusal that had created the missing folder on its way
            // would show.
            EXPECT_TRUE(
                QDir(b_).entryList(QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot).isEmpty());
        }
    }
}

TEST_F(AtomicFileTest, OwnCopiesReplaceALinkAsANameAndSnapshotTheLinkedContent) {
    // A stale link at a copy's name is replaced, not written through.
    const QString other = Path("other"), copy = Path("memo.$_$"), temp = Path("Kanvo.$$$");
    Put(other, "other bytes");
    ASSERT_EQ(symlink(QFile::encodeName(other), QFile::encodeName(copy)), 0);
    Put(Path("source"), "new content");
    // OwnCopy makes the difference here: a UserFile target would be followed to "other" and
    // overwrite it.
    ASSERT_TRUE(AtomicCopy(Path("source"), copy, temp, TargetKind::OwnCopy).Ok());
    EXPECT_FALSE(QFileInfo(copy).isSymLink());
    EXPECT_EQ(Get(copy), "new content");
    EXPECT_EQ(Get(other), "other bytes");
    // A snapshot of a linked file holds the content of now, not a second link
    // that would follow the file's later changes.
    const QString memo = Path("memo.kvn");
    ASSERT_EQ(symlink(QFile::encodeName(other), QFile::encodeName(memo)), 0);
    // On Linux, link() on a symbolic link gives a second name to the link itself. The copy would
    // then lead to "other" and read "changed" after the commit below.
    ASSERT_TRUE(AtomicLink(memo, copy, temp, TargetKind::OwnCopy).Ok());
    AtomicFile file(memo, temp);
    // The memo is written with the default kind, which follows the link, so the new content ends
    // up in "other".
    ASSERT_TRUE(file.Open() && file.Write("changed") && file.Commit());
    EXPECT_FALSE(QFileInfo(copy).isSymLink());
    EXPECT_EQ(Get(copy), "other bytes");
    EXPECT_EQ(Get(other), "changed");
}

}  // namespace

// The reason a user reads is in Japanese for the failures files meet, with
// the step that failed; a reason without words of ours is the system's own.
TEST_F(AtomicFileTest, FailuresAreToldInTheProgramsWords) {
    const QString missing = Path("no such folder/KANVO.KVN");
    AtomicFile file(missing, missing + ".tmp");
    ASSERT_FALSE(file.Open());
    const QString told = file.Error().ToString();
    // The start and the end are checked but not the file name between them, so the message may
    // name either the target or the temporary file.
    EXPECT_TRUE(told.startsWith(QDir::toNativeSeparators(Path("no such folder/"))) &&
                told.endsWith(u": 開く (ファイルまたはフォルダがありません)"_qs))
        << told.toStdString();

    // EPROTO stands for the errors without a Japanese text. Its expected value is taken from
    // strerror at run time, so the wording of the system doesn't matter.
    const struct {
        int err;
        QString text;
    } cases[] = {
        {EACCES, u"アクセスが許可されていません"_qs},
        {ENOSPC, u"ディスクに空きがありません"_qs},
        {EROFS, u"読み取り専用のドライブです"_qs},
        {EPROTO, QString::fromLocal8Bit(std::strerror(EPROTO))},
    };
    for (const auto& c : cases) EXPECT_EQ(SystemErrorText(c.err), c.text) << c.err;
}
