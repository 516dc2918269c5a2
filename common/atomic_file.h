#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdio>
#include <functional>

// What went wrong in a file operation: which file and which step. An empty
// step means success.
struct FileError {
    QString path;
    QString step;    // "open", "write", "flush", "sync", "close", "rename", "read", "remove"
    QString detail;  // the system's reason

    bool Ok() const { return step.isEmpty(); }
    QString ToString() const;
    static FileError Of(const QString& path, const QString& step, const QString& detail) {
        return FileError{path, step, detail};
    }
};

// Steps at which tests can make a rewrite fail.
enum class FileStep { Open, Write, Flush, Sync, Close, Rename };

// Test hook: return true to make that step fail. Empty = no injected faults.
using FileFaultHook = std::function<bool(FileStep, const QString& path)>;
void SetFileFaultHook(FileFaultHook hook);

// Writes a complete new content beside the target, then renames it over the
// target. The target is never deleted first: if any step fails it stays
// byte-identical and the temporary file is removed.
class AtomicFile {
public:
    // tempPath must be in the target's folder so the rename stays atomic.
    AtomicFile(QString targetPath, QString tempPath);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool Open();
    bool Write(QByteArrayView bytes);
    bool Commit();
    void Abort();
    const FileError& Error() const { return error_; }

private:
    bool Fail(const QString& step, const QString& path, int err);

    QString target_;
    QString temp_;
    std::FILE* file_ = nullptr;
    QByteArray buffer_;  // the stream's buffer; outlives file_
    FileError error_;
    bool committed_ = false;
};

// Copies source over target through tempPath (same rules as AtomicFile).
FileError AtomicCopy(const QString& source, const QString& target, const QString& tempPath);

// Gives source's current content a second name, target, without copying:
// a hard link made under tempPath, then renamed over target. Meant for a
// snapshot of a file that is about to be replaced by a rename (the file then
// gets new storage and target alone keeps the old). Falls back to AtomicCopy
// where the file system has no hard links. Steps: "open" (the link),
// "rename"; the fault hook sees them as Open and Rename.
FileError AtomicLink(const QString& source, const QString& target, const QString& tempPath);

// The usual temporary name for a target: its name with ".$$$" appended.
QString TempPathFor(const QString& target);
