/*
 * Keeps track of the current memo file and of the undo and initial copies that go with it.
 * MakeCurrent, EnterHelp and LeaveHelp move path_ from file to file, and the entry kind decides
 * which copies are deleted on the way. NoteChange and NoteFileDeleted record what can be undone,
 * and UndoLastChange and RevertToInitial act on it. MayTouchCopy guards the copies throughout, and
 * the constructor hands the same test to the store.
 */
#include "memo/document/memo_document.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "memo/store/copy_rule.h"
#include "memo/store/memo_format.h"
#include "memo/store/memo_store.h"

namespace memo {

FileIdentity IdentityOf(const QString& path) {
    struct stat st {};
    // An empty path or a failed stat gives the default identity.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    // The time is one number of nanoseconds: 2 s and 5 ns become 2000000005. The cast to qint64
    // comes first, so the product is computed in 64 bits.
    return FileIdentity{true, quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
                        qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

QString MemoDocument::FileName() const {
    return QFileInfo(path_).fileName();
}

QString MemoDocument::DefaultFileIn(const QString& dir) {
    return QDir(dir).filePath(QStringLiteral("KANVO.KVN"));
}

namespace {

// The first flag covers the file being left and, if help was shown, the file behind it; the second
// covers the file being entered.
struct EntryRule {
    bool deleteLeavingCopies;
    bool deleteNewCopies;
};

EntryRule RuleOf(MemoDocument::Entry entry) {
    switch (entry) {
        case MemoDocument::Entry::Startup:
            return {false, true};
        case MemoDocument::Entry::Tab:
        case MemoDocument::Entry::NewFile:
            return {true, true};
        case MemoDocument::Entry::Open:
            return {false, true};
        case MemoDocument::Entry::AfterFileDeletion:
            return {false, false};
        case MemoDocument::Entry::UndoFileDeletion:
            // The file's undo copy has just become the file again; its
            // initial copy is still what 最初に戻す goes back to.
            return {false, false};
    }
    return {false, false};
}

}  // namespace

namespace {
// The document whose rule the store asks.
const MemoDocument*& RuleOwner() {
    static const MemoDocument* owner = nullptr;
    return owner;
}
}  // namespace

MemoDocument::MemoDocument() {
    // The newest document takes over the rule. The lambda holds this, so it must not outlive the
    // document.
    RuleOwner() = this;
    SetCopyRule([this](const QString& memoFile, const QString& copy) {
        return MayTouchCopy(memoFile, copy);
    });
}

MemoDocument::~MemoDocument() {
    // A document that a newer one has replaced leaves the newer one's rule in place.
    if (RuleOwner() != this) return;
    RuleOwner() = nullptr;
    SetCopyRule({});
}

// A copy's name may also be the name of a file in use, so it is compared with the open files, the
// current file, the save target and, during help, the file to return to.
bool MemoDocument::MayTouchCopy(const QString& memoFile, const QString& copy) const {
    if (NamedLikeACopy(memoFile) || SameFile(copy, memoFile)) return false;
    QStringList users = openFiles_;
    users << path_ << saveAsTarget_;
    if (helpShown_) users << returnPath_;
    return std::none_of(users.begin(), users.end(),
                        [&](const QString& file) { return SameFile(copy, file); });
}

bool MemoDocument::IsCopyNameOfCurrent(const QString& target) const {
    return !SameFile(target, path_) &&
           (SameFile(target, UndoCopyName(path_)) || SameFile(target, InitialCopyName(path_)));
}

void MemoDocument::DeleteCopiesOf(const QString& file) const {
    if (file.isEmpty()) return;
    DeleteCopies(file);
}

void MemoDocument::MakeCurrent(const QString& path, Entry entry) {
    const EntryRule rule = RuleOf(entry);
    const QString leaving = path_;
    const QString leavingReturn = helpShown_ ? returnPath_ : QString();
    helpShown_ = false;
    returnPath_.clear();
    // Set before the deletions, so that MayTouchCopy already counts the new file as in use.
    path_ = path;
    if (rule.deleteLeavingCopies) {
        // When the same file is entered again, only deleteNewCopies decides about its copies.
        if (leaving != path_) DeleteCopiesOf(leaving);
        if (leavingReturn != path_) DeleteCopiesOf(leavingReturn);
    }
    if (rule.deleteNewCopies) DeleteCopiesOf(path_);
    undo_ = UndoState::None;
    NoteSeen();
}

void MemoDocument::EnterHelp(const QString& helpPath) {
    // Help opened from help keeps the first return path and undo state.
    if (!helpShown_) {
        returnPath_ = path_;
        returnUndo_ = undo_;
    }
    helpShown_ = true;
    undo_ = UndoState::None;
    path_ = helpPath;
    NoteSeen();
}

bool MemoDocument::LeaveHelp() {
    if (!helpShown_) return false;
    // Whatever help changed in its own file is not the user's to undo.
    DeleteCopiesOf(path_);
    helpShown_ = false;
    path_ = returnPath_;
    // A change made before help was opened can be undone again afterwards.
    undo_ = returnUndo_;
    returnPath_.clear();
    NoteSeen();
    return true;
}

void MemoDocument::NoteChange() {
    // Without an undo copy of its own (its name is another file's) the
    // change cannot be taken back.
    if (HasInitialCopy() && MayTouchCopy(path_, UndoCopyName(path_))) {
        undo_ = UndoState::Change;
    }
    NoteSeen();
}

void MemoDocument::NoteFileDeleted(const QString& next) {
    // Taken before MakeCurrent replaces path_. The undo state is set after it, because MakeCurrent
    // resets it to None.
    deletedPath_ = path_;
    MakeCurrent(next, Entry::AfterFileDeletion);
    undo_ = UndoState::FileDeleted;
}

bool MemoDocument::HasInitialCopy() const {
    const QString copy = InitialCopyName(path_);
    return MayTouchCopy(path_, copy) && QFileInfo::exists(copy);
}

// A deleted file comes back by renaming its undo copy, a changed one by copying over it. With
// nothing to undo, done stays false and no error is set.
MemoDocument::UndoOutcome MemoDocument::UndoLastChange() {
    UndoOutcome outcome;
    if (undo_ == UndoState::FileDeleted) {
        const QString copy = UndoCopyName(deletedPath_);
        if (!MayTouchCopy(deletedPath_, copy)) {
            outcome.error = FileError::Of(copy, FileStep::Rename,
                                          QStringLiteral("ほかに開いているファイルです"));
            return outcome;
        }
        // rename() would silently replace a file made under the old name
        // since the deletion; that file is the user's too.
        if (QFileInfo::exists(deletedPath_)) {
            outcome.error =
                FileError::Of(deletedPath_, FileStep::Rename, QStringLiteral("file exists"));
            return outcome;
        }
        if (!QFile::rename(copy, deletedPath_)) {
            outcome.error = FileError::Of(deletedPath_, FileStep::Rename, QStringLiteral("failed"));
            return outcome;
        }
        const QString restored = deletedPath_;
        MakeCurrent(restored, Entry::UndoFileDeletion);
        outcome.done = true;
        outcome.fileRestored = true;
        return outcome;
    }
    const QString copy = UndoCopyName(path_);
    if (undo_ != UndoState::Change || !MayTouchCopy(path_, copy) || !QFileInfo::exists(copy)) {
        return outcome;
    }
    outcome.error = AtomicCopy(copy, path_, TempFileName(path_));
    // On failure the copy and the undo state remain, so the undo can be tried again.
    if (!outcome.error.Ok()) return outcome;
    QFile::remove(copy);
    undo_ = UndoState::None;
    outcome.done = true;
    NoteSeen();
    return outcome;
}

// Without a usable initial copy the file stays as it is and the call still succeeds, but the
// pending undo is dropped.
FileError MemoDocument::RevertToInitial() {
    const QString initial = InitialCopyName(path_);
    if (HasInitialCopy()) {
        if (FileError error = AtomicCopy(initial, path_, TempFileName(path_)); !error.Ok()) {
            return error;
        }
        QFile::remove(initial);
    }
    const QString undo = UndoCopyName(path_);
    if (undo_ != UndoState::None && MayTouchCopy(path_, undo)) QFile::remove(undo);
    undo_ = UndoState::None;
    NoteSeen();
    return {};
}

void MemoDocument::DeleteSessionCopies() const {
    DeleteCopiesOf(path_);
    // While help is shown, the file behind it has copies of its own to delete.
    if (helpShown_) DeleteCopiesOf(returnPath_);
}

}  // namespace memo
