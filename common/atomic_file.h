#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdio>
#include <functional>

// The steps of file operations: where an error happened, and (Open, Write,
// Flush, Sync, Close, Rename) where tests can make one happen.
enum class FileStep {
    None,  // no error
    Open,
    Create,  // a missing file could not be made
    Write,
    Flush,
    Sync,
    Close,
    Rename,
    Remove,
    Read,
    ReadOnly,   // the file may not be written
    Encode,     // text that code page 932 cannot hold
    Lock,       // the lock beside the schedule file
    Empty,      // nothing was given to write
    Abandoned,  // the change gave up before replacing anything
};

// The step's word in error texts ("書き込み", "読み取り専用", ...).
QString FileStepText(FileStep step);

// The system's reason for an error number, in the words the programs speak:
// Japanese for the reasons a user meets with files (no access, no space, no
// such file, ...), the system's own text for the rest.
QString SystemErrorText(int err);

// What went wrong in a file operation: which file and which step.
struct FileError {
    QString path;
    FileStep step = FileStep::None;
    QString detail;  // the system's reason (SystemErrorText)

    bool Ok() const { return step == FileStep::None; }
    QString ToString() const;
    static FileError Of(const QString& path, FileStep step, const QString& detail) {
        return FileError{path, step, detail};
    }
};

// Test hook: return true to make that step fail. Empty = no injected faults.
using FileFaultHook = std::function<bool(FileStep, const QString& path)>;
void SetFileFaultHook(FileFaultHook hook);

// Whose file a replace targets.
// - UserFile: a file the user keeps. While it is read-only it is never
//   replaced, and when it is a symbolic link the link's final target is
//   replaced (the temporary file moves to that target's folder), so the link
//   stays a link. A dangling link gets its target created.
// - OwnCopy: one of the program's own copies (undo, initial). Its name is
//   replaced as it stands, whatever its mode.
enum class TargetKind { UserFile, OwnCopy };

// The read-only error a replace of path would give: no write permission bit
// for anyone (which holds for root too, whom access() lets write anything), or
// no write access for this process. Ok for a file that does not exist.
FileError CheckWritable(const QString& path);

// Writes a complete new content beside the target, then renames it over the
// target. The target is never deleted first: if any step fails it stays
// byte-identical and the temporary file is removed.
class AtomicFile {
public:
    // tempPath must be in the target's folder so the rename stays atomic; for
    // a linked user file only its name is kept, in the final target's folder.
    AtomicFile(QString targetPath, QString tempPath, TargetKind kind = TargetKind::UserFile);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool Open();
    bool Write(QByteArrayView bytes);
    bool Commit();
    void Abort();
    const FileError& Error() const { return error_; }

private:
    bool Fail(FileStep step, const QString& path, int err);

    QString target_;
    QString temp_;
    TargetKind kind_;
    std::FILE* file_ = nullptr;
    QByteArray buffer_;  // the stream's buffer; outlives file_
    FileError error_;
    bool created_ = false;  // the temporary file is ours to remove
    bool committed_ = false;
};

// Copies source over target through tempPath (same rules as AtomicFile).
FileError AtomicCopy(const QString& source, const QString& target, const QString& tempPath,
                     TargetKind kind = TargetKind::UserFile);

// Gives source's current content a second name, target, without copying:
// a hard link made under tempPath, then renamed over target. Meant for a
// snapshot of a file that is about to be replaced by a rename (the file then
// gets new storage and target alone keeps the old). Falls back to AtomicCopy
// where the file system has no hard links. A linked source gives its final
// target's content. Steps: Open (the link), Rename, ReadOnly.
FileError AtomicLink(const QString& source, const QString& target, const QString& tempPath,
                     TargetKind kind = TargetKind::UserFile);

// The usual temporary name for a target: its name with ".$$$" appended.
QString TempPathFor(const QString& target);
