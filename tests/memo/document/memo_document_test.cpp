/*
 * These tests drive MemoDocument against real files in a test folder and judge it by its reported
 * state and by the bytes and side files left on disk. Each memo file can have two side files: an
 * undo copy, which takes back the last change, and an initial copy, which reverts the whole
 * session. A typical test makes a file current, changes it through a helper that copies, writes
 * and then notifies the document, and then switches, undoes, reverts or closes. The order matters,
 * because the document learns of writes and deletions only when it is told, and switching files
 * decides which copies are deleted.
 */
#include "memo/document/memo_document.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <optional>

#include "memo/store/copy_rule.h"
#include "memo/store/memo_format.h"
#include "memo/store/memo_store.h"
#include "tests/memo/store/memo_test_files.h"

namespace {

using memo::MemoDocument;
using memo::UndoState;
using Entry = MemoDocument::Entry;
using memo_test::ReadBytes;
using memo_test::Rec;
using memo_test::WriteBytes;

// Gives every test three memo files: two ordinary ones and one that plays the help file. Each
// holds one record whose body is the file's own path, so no two have the same bytes and a mix-up
// between them shows in a byte comparison.
class MemoDocumentTest : public memo_test::MemoFileTest {
protected:
    // The base SetUp runs first because the paths below are built on folder_.
    void SetUp() override {
        MemoFileTest::SetUp();
        a_ = folder_ + QStringLiteral("/A.KVN");
        b_ = folder_ + QStringLiteral("/B.KVN");
        help_ = folder_ + QStringLiteral("/KanvoHLP.KVN");
        for (const QString& f : {a_, b_, help_}) {
            WriteBytes(f, Rec(QStringLiteral("題"), QStringLiteral("97/05/01 10:00"), {f}));
        }
    }
    // Both safety copies of a file, with content that names them.
    void PlantCopies(const QString& file) {
        WriteBytes(memo::UndoCopyName(file), "undo");
        WriteBytes(memo::InitialCopyName(file), "initial");
    }
    // Not the opposite of HasNoCopies: with just one of the two copies on disk, both helpers
    // return false. A test has to pick the one that states what it needs.
    bool HasCopies(const QString& file) const {
        return QFileInfo::exists(memo::UndoCopyName(file)) &&
               QFileInfo::exists(memo::InitialCopyName(file));
    }
    // True only when both copies are gone. Where a test expects false here, it proves that at
    // least one copy is left, not that both are.
    bool HasNoCopies(const QString& file) const {
        return !QFileInfo::exists(memo::UndoCopyName(file)) &&
               !QFileInfo::exists(memo::InitialCopyName(file));
    }
    // A registered change as the window makes it.
    void Change(MemoDocument& doc, const QString& title) {
        bool made = false;
        // The initial copy must be taken before AddMemo writes, or it would already hold the new
        // memo. A second Change in the same session has to leave the first copy as it was, since
        // the revert test makes two changes and expects the original bytes. A failed ASSERT leaves
        // only this helper, so the calling test runs on.
        ASSERT_TRUE(memo::MakeInitialCopy(doc.Path(), &made).Ok());
        ASSERT_TRUE(memo::AddMemo(doc.Path(),
                                  memo::ComposeHeader(title, QStringLiteral("97/05/10 12:30")),
                                  QStringLiteral("本文"))
                        .Ok());
        // Comes after the write, so that the document offers undo for it and takes the new state
        // on disk as its own work.
        doc.NoteChange();
    }

    QString a_, b_, help_;
};

// Which copies each way of making a file current deletes: the leaving
// file's and the new file's.
TEST_F(MemoDocumentTest, MakeCurrentDeletesTheCopiesEachEntryPointOwns) {
    // One row for each way in. With Open, for example, the file being left keeps its copies while
    // the new file's old ones go; after a file deletion neither side loses any.
    struct Case {
        Entry entry;
        bool leavingCopiesGo;
        bool newCopiesGo;
    } const cases[] = {
        {Entry::Startup, false, true},
        {Entry::Tab, true, true},
        {Entry::NewFile, true, true},
        {Entry::Open, false, true},
        {Entry::AfterFileDeletion, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.entry));
        MemoDocument doc;
        // Each row starts from the same point, so only the second MakeCurrent varies. The change
        // gives the leaving file real copies and an undo state that the switch must clear.
        doc.MakeCurrent(a_, Entry::Startup);
        Change(doc, QStringLiteral("新"));
        ASSERT_EQ(doc.Undo(), UndoState::Change);
        // Plays copies left over from an earlier session, which the document has not been told
        // about.
        PlantCopies(b_);
        doc.MakeCurrent(b_, c.entry);
        EXPECT_EQ(doc.Path(), b_);
        EXPECT_EQ(doc.Undo(), UndoState::None);
        EXPECT_EQ(HasNoCopies(a_), c.leavingCopiesGo);
        EXPECT_EQ(HasNoCopies(b_), c.newCopiesGo);
        EXPECT_FALSE(doc.HelpShown());
        // The rows share one folder, and some of them leave copies behind on purpose. Clearing
        // both files keeps one row's result out of the next.
        memo::DeleteCopies(a_);
        memo::DeleteCopies(b_);
    }
}

// A copy name that is a file someone opens is that file, not a copy: opening
// KANVO.BAK to recover memos must not delete it, nor may any tab's file go.
TEST_F(MemoDocumentTest, AFileWhoseNameIsACopyNameIsNeverDeletedAsACopy) {
    const QString kvn = folder_ + QStringLiteral("/KANVO.KVN");
    const QString bak = folder_ + QStringLiteral("/KANVO.BAK");
    const QString undo = folder_ + QStringLiteral("/KANVO.$_$");
    WriteBytes(kvn, "kvn");
    struct Case {
        QString open;
        Entry entry;
        QStringList tabs;
    } const cases[] = {
        {bak, Entry::Open, {}},          // its initial copy name is itself
        {undo, Entry::Open, {}},         // its undo copy name is itself
        {kvn, Entry::Tab, {bak, undo}},  // the copies of KANVO.KVN are open files
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open.toStdString());
        // Written anew for each row, so a file lost in one row cannot make the next one fail as
        // well.
        WriteBytes(bak, "recover me");
        WriteBytes(undo, "and me");
        MemoDocument doc;
        // The open files must be known before MakeCurrent, because that call already deletes
        // copies. In the third row both copy names of KANVO.KVN belong to tabs and have to survive
        // it.
        doc.SetOpenFiles(c.tabs);
        doc.MakeCurrent(a_, Entry::Startup);
        doc.MakeCurrent(c.open, c.entry);
        EXPECT_EQ(ReadBytes(kvn), "kvn");
        // Opening one recovery copy leaves the other one, too.
        EXPECT_EQ(ReadBytes(bak), "recover me");
        EXPECT_EQ(ReadBytes(undo), "and me");
        // Closing is a second path that deletes copies, and it must spare the same files as the
        // switch did.
        doc.DeleteSessionCopies();
        EXPECT_EQ(ReadBytes(bak), "recover me");
        EXPECT_EQ(ReadBytes(undo), "and me");
    }
}

// The one rule every copy name goes through: whose file a name may be.
TEST_F(MemoDocumentTest, ACopyNameIsTakenOnlyWhenNobodyWorksInIt) {
    const QString kvn = folder_ + QStringLiteral("/KANVO.KVN");
    const QString bak = folder_ + QStringLiteral("/KANVO.BAK");
    const QString undo = folder_ + QStringLiteral("/KANVO.$_$");
    // The question is whether copy may be used as a side file of memoFile, given the current file,
    // the tabs and a running Save As. In the "another tab's file" row KANVO.KVN is current and
    // KANVO.$_$ is open in a tab, so the undo copy name is refused.
    struct Case {
        const char* name;
        QString current;
        QStringList tabs;
        QString savingAs;
        QString memoFile;
        QString copy;
        bool may;
    } const cases[] = {
        {"an ordinary copy", kvn, {a_}, {}, kvn, undo, true},
        {"the current file itself", undo, {}, {}, undo, undo, false},
        {"a file named like a copy keeps none", undo, {}, {}, undo, bak, false},
        {"another tab's file", kvn, {undo}, {}, kvn, undo, false},
        {"the target of the running Save As", kvn, {}, bak, kvn, bak, false},
        {"the current file as another file's copy", bak, {}, {}, kvn, bak, false},
        {"the same name in another case",
         kvn,
         {folder_ + QStringLiteral("/kanvo.bak")},
         {},
         kvn,
         bak,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoDocument doc;
        doc.SetOpenFiles(c.tabs);
        doc.MakeCurrent(c.current, Entry::Open);
        // The guard works for as long as it lives, so it is held in an optional and built only for
        // rows that name a target. Declared after doc, it is destroyed before the document it
        // refers to.
        std::optional<MemoDocument::SavingAs> saving;
        if (!c.savingAs.isEmpty()) saving.emplace(doc, c.savingAs);
        EXPECT_EQ(doc.MayTouchCopy(c.memoFile, c.copy), c.may);
        // The store asks the same question of the document.
        EXPECT_EQ(memo::MayTouchCopy(c.memoFile, c.copy), c.may);
    }
    // Once the save is over its target is no longer guarded.
    MemoDocument doc;
    doc.MakeCurrent(kvn, Entry::Open);
    { const MemoDocument::SavingAs saving(doc, bak); }
    EXPECT_TRUE(doc.MayTouchCopy(kvn, bak));
}

// The match ignores case but not the folder: kanvo.$_$ beside KANVO.KVN counts, while KANVO.BAK in
// a subfolder does not.
TEST_F(MemoDocumentTest, SaveAsTargetsThatAreTheCurrentFilesCopyNames) {
    const QString kvn = folder_ + QStringLiteral("/KANVO.KVN");
    MemoDocument doc;
    doc.MakeCurrent(kvn, Entry::Startup);
    EXPECT_TRUE(doc.IsCopyNameOfCurrent(folder_ + QStringLiteral("/KANVO.BAK")));
    EXPECT_TRUE(doc.IsCopyNameOfCurrent(folder_ + QStringLiteral("/kanvo.$_$")));
    EXPECT_FALSE(doc.IsCopyNameOfCurrent(kvn));  // saving onto itself is no copy
    EXPECT_FALSE(doc.IsCopyNameOfCurrent(folder_ + QStringLiteral("/NEW.KVN")));
    EXPECT_FALSE(doc.IsCopyNameOfCurrent(folder_ + QStringLiteral("/sub/KANVO.BAK")));
}

TEST_F(MemoDocumentTest, HelpInAndOutTwiceKeepsTheUsersFileAndItsUndo) {
    MemoDocument doc;
    doc.MakeCurrent(a_, Entry::Startup);
    Change(doc, QStringLiteral("ユーザー"));
    // Kept to show that visiting help neither deletes nor rewrites the undo copy of the waiting
    // file.
    const QByteArray userUndo = ReadBytes(memo::UndoCopyName(a_));
    // The second round proves that leaving help restores the state completely enough to enter it
    // again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        doc.EnterHelp(help_);
        doc.EnterHelp(help_);  // asked again while shown: still returns to A
        EXPECT_TRUE(doc.HelpShown());
        EXPECT_EQ(doc.Path(), help_);
        EXPECT_EQ(doc.ReturnPath(), a_);
        // Help starts with an undo state of its own. The user's pending change is set aside and
        // comes back with LeaveHelp below.
        EXPECT_EQ(doc.Undo(), UndoState::None);
        Change(doc, QStringLiteral("ヘルプで"));
        EXPECT_TRUE(HasCopies(help_));
        EXPECT_TRUE(doc.LeaveHelp());
        EXPECT_EQ(doc.Path(), a_);
        EXPECT_EQ(doc.Undo(), UndoState::Change);
        EXPECT_TRUE(HasNoCopies(help_));
        EXPECT_EQ(ReadBytes(memo::UndoCopyName(a_)), userUndo);
    }
    // With no help shown there is nothing to return to, so the call reports false.
    EXPECT_FALSE(doc.LeaveHelp());
}

TEST_F(MemoDocumentTest, LeavingHelpThroughATabEndsBothSessions) {
    MemoDocument doc;
    doc.MakeCurrent(a_, Entry::Startup);
    Change(doc, QStringLiteral("ユーザー"));
    doc.EnterHelp(help_);
    Change(doc, QStringLiteral("ヘルプで"));
    // Unlike LeaveHelp, which returns to the waiting file and keeps its copies, a tab switch ends
    // that file's session along with the help session.
    doc.MakeCurrent(b_, Entry::Tab);
    EXPECT_FALSE(doc.HelpShown());
    EXPECT_TRUE(HasNoCopies(a_));
    EXPECT_TRUE(HasNoCopies(help_));
}

TEST_F(MemoDocumentTest, UndoTakesBackTheLastChangeOnly) {
    MemoDocument doc;
    doc.MakeCurrent(a_, Entry::Startup);
    const QByteArray original = ReadBytes(a_);
    // No change yet: nothing to undo.
    EXPECT_FALSE(doc.UndoLastChange().done);
    Change(doc, QStringLiteral("一"));
    const QByteArray afterFirst = ReadBytes(a_);
    Change(doc, QStringLiteral("二"));
    const MemoDocument::UndoOutcome undone = doc.UndoLastChange();
    EXPECT_TRUE(undone.done);
    EXPECT_TRUE(undone.error.Ok());
    EXPECT_EQ(ReadBytes(a_), afterFirst);
    // Undo goes back a single step and is not a toggle: after it the state is None, and a second
    // call leaves the bytes alone.
    EXPECT_EQ(doc.Undo(), UndoState::None);
    EXPECT_FALSE(doc.UndoLastChange().done);
    EXPECT_EQ(ReadBytes(a_), afterFirst);
    // Makes sure the first change really altered the file. Otherwise the checks above could not
    // tell one step back from two.
    EXPECT_NE(afterFirst, original);
}

TEST_F(MemoDocumentTest, UndoAfterASwitchHasNothingToTakeBack) {
    MemoDocument doc;
    doc.MakeCurrent(a_, Entry::Startup);
    Change(doc, QStringLiteral("一"));
    const QByteArray changedA = ReadBytes(a_);
    doc.MakeCurrent(b_, Entry::Tab);
    const QByteArray b = ReadBytes(b_);
    // The pending change belonged to the file that was left, so undo must write to neither that
    // file nor the new one.
    EXPECT_FALSE(doc.UndoLastChange().done);
    EXPECT_EQ(ReadBytes(a_), changedA);
    EXPECT_EQ(ReadBytes(b_), b);
}

TEST_F(MemoDocumentTest, RevertBringsBackTheFileAsItBecameCurrent) {
    MemoDocument doc;
    doc.MakeCurrent(a_, Entry::Startup);
    const QByteArray original = ReadBytes(a_);
    Change(doc, QStringLiteral("一"));
    Change(doc, QStringLiteral("二"));
    ASSERT_TRUE(doc.HasInitialCopy());
    EXPECT_TRUE(doc.RevertToInitial().Ok());
    EXPECT_EQ(ReadBytes(a_), original);
    EXPECT_EQ(doc.Undo(), UndoState::None);
    // A revert ends the session's history, so both copies go with it.
    EXPECT_TRUE(HasNoCopies(a_));
}

TEST_F(MemoDocumentTest, AWholeFileDeletionIsUndoneByRenamingItsCopyBack) {
    MemoDocument doc;
    doc.MakeCurrent(a_, Entry::Startup);
    const QByteArray original = ReadBytes(a_);
    // Plays the deletion: the whole file becomes its own undo copy, so nothing is lost and undo is
    // a rename back.
    ASSERT_TRUE(QFile::rename(a_, memo::UndoCopyName(a_)));
    // The document moves on to the default file of the folder, KANVO.KVN, but remembers the
    // deleted path so that undo can return to it.
    doc.NoteFileDeleted(MemoDocument::DefaultFileIn(folder_));
    EXPECT_EQ(doc.Undo(), UndoState::FileDeleted);
    EXPECT_EQ(doc.DeletedFilePath(), a_);
    EXPECT_EQ(doc.FileName(), QStringLiteral("KANVO.KVN"));

    const MemoDocument::UndoOutcome undone = doc.UndoLastChange();
    EXPECT_TRUE(undone.done);
    EXPECT_TRUE(undone.fileRestored);
    EXPECT_EQ(doc.Path(), a_);
    EXPECT_EQ(ReadBytes(a_), original);
    EXPECT_EQ(doc.Undo(), UndoState::None);
}

// The undone deletion brings the file back into the session it left: its
// initial copy stays, and reverting goes back to it.
TEST_F(MemoDocumentTest, AWholeFileDeletionUndoneCanStillBeReverted) {
    MemoDocument doc;
    doc.MakeCurrent(a_, Entry::Startup);
    const QByteArray original = ReadBytes(a_);
    Change(doc, QStringLiteral("一"));
    // The deletion moves the file over its undo copy.
    ASSERT_TRUE(QFile::remove(memo::UndoCopyName(a_)));
    // QFile::rename does not replace an existing file, so the undo copy left by the change had to
    // be removed first.
    ASSERT_TRUE(QFile::rename(a_, memo::UndoCopyName(a_)));
    doc.NoteFileDeleted(MemoDocument::DefaultFileIn(folder_));
    ASSERT_TRUE(doc.UndoLastChange().fileRestored);
    EXPECT_TRUE(doc.HasInitialCopy());
    // Undoing the deletion brings back the changed file, not the original. Only the revert below
    // goes that far.
    EXPECT_NE(ReadBytes(a_), original);
    ASSERT_TRUE(doc.RevertToInitial().Ok());
    EXPECT_EQ(ReadBytes(a_), original);
    EXPECT_TRUE(HasNoCopies(a_));
}

TEST_F(MemoDocumentTest, UndoOfADeletionNeverReplacesAFileMadeSince) {
    MemoDocument doc;
    doc.MakeCurrent(a_, Entry::Startup);
    ASSERT_TRUE(QFile::rename(a_, memo::UndoCopyName(a_)));
    doc.NoteFileDeleted(MemoDocument::DefaultFileIn(folder_));
    WriteBytes(a_, "made since");
    const MemoDocument::UndoOutcome undone = doc.UndoLastChange();
    EXPECT_FALSE(undone.done);
    // A false done can also mean that there was nothing to undo, so the error is what marks this
    // as a failure. The copy stays on disk, and the deleted memos with it.
    EXPECT_FALSE(undone.error.Ok());
    EXPECT_EQ(ReadBytes(a_), "made since");
    EXPECT_TRUE(QFileInfo::exists(memo::UndoCopyName(a_)));
}

TEST_F(MemoDocumentTest, SessionCopiesAtCloseIncludeTheFileHelpWaitsOn) {
    MemoDocument doc;
    doc.MakeCurrent(a_, Entry::Startup);
    Change(doc, QStringLiteral("一"));
    doc.EnterHelp(help_);
    Change(doc, QStringLiteral("二"));
    // Help is current here and the user's file is only waiting, yet the copies of both must go.
    doc.DeleteSessionCopies();
    EXPECT_TRUE(HasNoCopies(a_));
    EXPECT_TRUE(HasNoCopies(help_));
}

TEST_F(MemoDocumentTest, NoticesAChangeOnDiskByAnotherProgram) {
    MemoDocument doc;
    doc.MakeCurrent(a_, Entry::Startup);
    EXPECT_FALSE(doc.ChangedOnDisk());
    Change(doc, QStringLiteral("自分で"));  // our own write is no outside change
    EXPECT_FALSE(doc.ChangedOnDisk());
    // Another program replaces the file through a rename: same size and time
    // are not enough to hide it.
    const QByteArray bytes = ReadBytes(a_);
    // The replacement has identical bytes, so comparing contents would not reveal it either.
    const QString other = folder_ + QStringLiteral("/other.tmp");
    WriteBytes(other, bytes);
    ASSERT_TRUE(QFile::remove(a_));
    ASSERT_TRUE(QFile::rename(other, a_));
    EXPECT_TRUE(doc.ChangedOnDisk());
    // Accepts what is on disk now as the new baseline, so the same outside change is not reported
    // again.
    doc.NoteSeen();
    EXPECT_FALSE(doc.ChangedOnDisk());
    // A file that has vanished counts as changed too.
    QFile::remove(a_);
    EXPECT_TRUE(doc.ChangedOnDisk());
}

}  // namespace
