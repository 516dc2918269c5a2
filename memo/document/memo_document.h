#pragma once

#include <QString>
#include <QStringList>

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

// Which memo file is current and everything that belongs to it: the file to
// return to from help, the undo state, the safety copies, and what the file
// looked like when this program last read or wrote it. Widget-free; the main
// window and every feature ask this one object.
class MemoDocument {
public:
    // The ways a file becomes current. They differ in which safety copies go:
    // the copies of the file left behind belong to a session that is over
    // (except after Open, which leaves them for that file's next turn, and
    // after a whole-file deletion, whose undo copy holds the deleted file);
    // stale copies of the new file are left over from an earlier session
    // (except after a whole-file deletion, where the new file is only the
    // default that takes its place).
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
    FileIdentity seen_;
};

}  // namespace memo
