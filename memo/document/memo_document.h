#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "common/atomic_file.h"

namespace memo {

// What the undo button can bring back.
enum class UndoState { None, Change, FileDeleted };

// Enough of a file's state on disk to notice that someone else replaced or
// changed it: a rewrite by another program gives a new inode or a new
// size/time, an editor that writes in place a new size/time.
struct FileIdentity {
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    bool operator==(const FileIdentity&) const = default;
};
FileIdentity IdentityOf(const QString& path);

// The memo the title and body boxes hold: its place among the file's records
// (0-based) and its header as it was read or written. Rows of the index can
// be reordered under the boxes (a sort not written, the arrow keys), so the
// memo the boxes stand for is kept apart from the grid's current row.
struct ShownMemo {
    int position = -1;
    QString title;
    QString stamp;
    bool operator==(const ShownMemo&) const = default;
};

// Which memo file is current and everything that belongs to it: the file to
// return to from help, the undo state, the safety copies, and what the file
// looked like when this program last read or wrote it. Widget-free; the main
// window and every feature ask this one object.
class MemoDocument {
public:
    // The document answers the store's question about copy names
    // (MayTouchCopy) while it lives; the latest one made answers.
    MemoDocument();
    ~MemoDocument();
    MemoDocument(const MemoDocument&) = delete;
    MemoDocument& operator=(const MemoDocument&) = delete;

    // The ways a file becomes current. They differ in which safety copies go:
    // the copies of the file left behind belong to a session that is over
    // (except after Open, which leaves them for that file's next turn, and
    // after a whole-file deletion, whose undo copy holds the deleted file);
    // stale copies of the new file are left over from an earlier session
    // (except after a whole-file deletion, where the new file is only the
    // default that takes its place, and after its undo, where the file comes
    // back to the session it left, its initial copy with it).
    enum class Entry { Startup, Tab, NewFile, Open, AfterFileDeletion, UndoFileDeletion };

    QString Path() const { return path_; }  // CurrentMemoFile with its folder
    QString FileName() const;               // CurrentMemoFile, the bare name
    QString MemoFileDir() const { return memoFileDir_; }
    void SetMemoFileDir(const QString& dir) { memoFileDir_ = dir; }
    // "KANVO.KVN" in a folder: the file a start without arguments, New and a
    // whole-file deletion fall back to.
    static QString DefaultFileIn(const QString& dir);

    // The files whose own names must never be deleted as somebody's copy:
    // the files behind the tabs. The current file and the file help returns
    // to are always kept.
    void SetOpenFiles(const QStringList& paths) { openFiles_ = paths; }
    QStringList OpenFiles() const { return openFiles_; }

    // The current file under the spelling its folder holds (Work.kvn for WORK.KVN).
    void SetPathSpelling(const QString& path) { path_ = path; }

    // Makes `path` current the way `entry` says; leaves help mode.
    void MakeCurrent(const QString& path, Entry entry);

    bool HelpShown() const { return helpShown_; }
    QString ReturnPath() const { return returnPath_; }  // PreviousMemoFile
    // Help shows its own file with its own copies and undo; the user's file,
    // its copies and its undo wait untouched until help ends.
    void EnterHelp(const QString& helpPath);
    // Back to the user's file; false when help was not shown.
    bool LeaveHelp();

    UndoState Undo() const { return undo_; }
    QString DeletedFilePath() const { return deletedPath_; }
    // A change was written (its undo copy saved before it): undo can take
    // it back once the initial copy exists, as registering has always had it.
    void NoteChange();
    // A change that undo cannot honestly take back (its media file is gone).
    void ForgetUndo() { undo_ = UndoState::None; }
    // The current file was moved to its undo copy; `next` becomes current.
    void NoteFileDeleted(const QString& next);

    struct UndoOutcome {
        bool done = false;          // something was taken back
        bool fileRestored = false;  // a deleted file came back and is current again
        FileError error;
    };
    UndoOutcome UndoLastChange();
    // The file as it was when it became current; drops a pending undo.
    FileError RevertToInitial();
    bool HasInitialCopy() const;

    // At close: the copies of the current file and of the file help returns to.
    void DeleteSessionCopies() const;

    // The safety copies are derived from names, and a name may stand for a
    // file the user works in. A copy of memoFile is created, replaced or
    // removed only when it is another file than the current file, every
    // tab's file, the file help returns to and the target of a running Save
    // As (and memoFile is not itself named like a copy, copy_rule.h).
    bool MayTouchCopy(const QString& memoFile, const QString& copy) const;
    // Saving the current file under one of its own copy names would be
    // undone by the revert that ends a Save As, or taken for a stale copy.
    bool IsCopyNameOfCurrent(const QString& target) const;
    // Marks the target of a Save As for as long as the save runs.
    class SavingAs {
    public:
        SavingAs(MemoDocument& document, const QString& target) : document_(document) {
            document_.saveAsTarget_ = target;
        }
        ~SavingAs() { document_.saveAsTarget_.clear(); }
        SavingAs(const SavingAs&) = delete;
        SavingAs& operator=(const SavingAs&) = delete;

    private:
        MemoDocument& document_;
    };

    // The memo in the boxes; set only when a memo is shown or registered, and
    // forgotten when the boxes are emptied by a new listing of the file.
    const std::optional<ShownMemo>& Shown() const { return shown_; }
    void SetShown(const ShownMemo& memo) { shown_ = memo; }
    void ForgetShown() { shown_.reset(); }

    // What the file looked like at our last read or write of it.
    void NoteSeen() { seen_ = IdentityOf(path_); }
    // The file changed on disk since then (written by another program).
    bool ChangedOnDisk() const { return IdentityOf(path_) != seen_; }

private:
    void DeleteCopiesOf(const QString& file) const;

    QString path_;
    QString memoFileDir_;
    QStringList openFiles_;
    bool helpShown_ = false;
    QString returnPath_;
    UndoState returnUndo_ = UndoState::None;
    UndoState undo_ = UndoState::None;
    QString deletedPath_;
    QString saveAsTarget_;
    FileIdentity seen_;
    std::optional<ShownMemo> shown_;
};

}  // namespace memo
