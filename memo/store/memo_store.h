#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "common/atomic_file.h"
#include "common/line_reader.h"

// The operations on a memo file, without widgets. Every change rewrites the
// file atomically; records a change does not touch keep their bytes. A memo
// file the user made read-only is refused by every change and every copy
// before anything is written (FileStep::ReadOnly); a linked memo file stays a
// link, its target getting the new content.
namespace memo {

constexpr int kIndexLimit = 100;

struct IndexEntry {
    QString title;
    QString stamp;
};

struct MemoIndex {
    bool exists = false;  // a missing file lists no memos
    QList<IndexEntry> entries;
    FileError error;  // set when the file exists but cannot be read
};

// The first `limit` records' titles and stamps; stops reading there.
MemoIndex ReadMemoIndex(const QString& memoFile, int limit = kIndexLimit);
// The same over a memo file's content already in memory.
MemoIndex ReadMemoIndex(LineReader::InMemory, QByteArrayView content, int limit = kIndexLimit);

struct MemoBody {
    bool found = false;
    QString body;  // body lines joined with CR LF, no trailing CR LF
    FileError error;
};

// The body of the first record whose header begins with "[" title "] " stamp.
MemoBody ReadMemoBody(const QString& memoFile, const QString& title, const QString& stamp);
MemoBody ReadMemoBody(LineReader::InMemory, QByteArrayView content, const QString& title,
                      const QString& stamp);

// Writes a new record at the top. Saves the undo copy first when the file exists.
FileError AddMemo(const QString& memoFile, const QString& header, const QString& body);

// Rewrites in place every record whose header matches (title, stamp) loosely,
// giving it newTitle and body; the record right after a replaced one is
// copied unchanged without being tested. Saves the undo copy first.
// *replaced (when given) is the number of records replaced; when none
// matches, neither the file nor its undo copy is written.
FileError ReplaceMemo(const QString& memoFile, const QString& title, const QString& stamp,
                      const QString& newTitle, const QString& body, int* replaced = nullptr);

// Removes the first record whose header line begins with "[" title "] "
// stamp (exact match): its header and body lines up to the next header line.
// Every other byte stays. The undo copy is saved first. When no such record
// is in the file, the file and the undo copy stay as they are and *found
// (when given) is false, without an error.
FileError DeleteMemo(const QString& memoFile, const QString& title, const QString& stamp,
                     bool* found = nullptr);

// Undo copy: the memo file as it was before the latest change.
// Every copy below is written or removed only where MayTouchCopy allows
// (copy_rule.h); where it does not, nothing happens to that name.
FileError MakeUndoCopy(const QString& memoFile);
// Initial copy: made once, when it does not exist and the memo file does.
// *made tells whether a copy was written now.
FileError MakeInitialCopy(const QString& memoFile, bool* made = nullptr);

// Deletes both copies of a memo file, where present and allowed, but never
// one of the files in keep: same folder and name compared without case, or
// the same file on disk.
void DeleteCopies(const QString& memoFile, const QStringList& keep = {});

}  // namespace memo
