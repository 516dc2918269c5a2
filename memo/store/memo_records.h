#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include "common/atomic_file.h"
#include "common/line_reader.h"

namespace memo {

// One record as stored: its lines keep their original bytes and line ends,
// so a record a rewrite does not touch is written back byte for byte.
struct StoredRecord {
    QByteArray bytes;        // every line with its own line end
    bool hasHeader = false;  // false only for the lines before the first header
    QString header;          // decoded header line (without its end)
    QString title;
    QString stamp;
};

// Streams the records of a memo file. A missing file has no records.
class RecordReader {
public:
    explicit RecordReader(const QString& path);
    // The records of a memo file's content already in memory (kept alive by
    // the caller), read exactly as from the file.
    RecordReader(LineReader::InMemory, QByteArrayView content);
    bool Exists() const { return exists_; }
    bool Next(StoredRecord* record);
    // The file exists but could not be opened or read to its end. A pass
    // must not replace a file it could not read whole.
    bool Failed() const { return exists_ && (!lines_->IsOpen() || lines_->Failed()); }

private:
    std::unique_ptr<LineReader> lines_;
    bool exists_ = false;
    bool pending_ = false;  // lines_ holds a header line not yet handed out
    bool done_ = false;
};

// Writes the new content of a memo file through its temporary file.
class RecordWriter {
public:
    explicit RecordWriter(const QString& memoFile);
    bool Open() { return file_.Open(); }
    // A stored record, byte for byte (a missing last line end is added).
    bool Put(const StoredRecord& record);
    // A new record: header line and body, each line ending in CR LF.
    bool PutNew(const QString& header, const QString& body);
    bool PutBytes(QByteArrayView bytes) { return file_.Write(bytes); }
    bool Commit() { return file_.Commit(); }
    const FileError& Error() const { return file_.Error(); }

private:
    AtomicFile file_;
};

// The common pattern of every change: the pass reads the old records and
// writes the new content; the memo file is replaced only when the pass and
// the write both succeed. The pass returns false to abandon the change.
FileError RewriteMemoFile(const QString& memoFile,
                          const std::function<bool(RecordReader&, RecordWriter&)>& pass);

// RewriteMemoFile with the undo copy every change keeps: the file as it was
// becomes UndoCopy (as a second name for the old content, so the snapshot
// costs no copy), then the pass runs. When the rewrite fails, the undo copy
// is made a separate copy of the unchanged file.
FileError RewriteWithUndoCopy(const QString& memoFile,
                              const std::function<bool(RecordReader&, RecordWriter&)>& pass);

// Every record of a file in file order (for passes that reorder the whole
// file). A missing file has none; an unreadable one gives an error.
FileError ReadAllRecords(const QString& memoFile, QList<StoredRecord>* records);

// The bytes of a body as written: its lines joined and ended with CR LF.
QByteArray EncodeBody(const QString& body);

}  // namespace memo
