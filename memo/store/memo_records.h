#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <cstdio>
#include <functional>

#include "common/atomic_file.h"
#include "common/line_reader.h"

namespace memo {

// One record as stored: its lines keep their original bytes and line ends,
// so a record a rewrite does not touch is written back byte for byte.
struct StoredRecord {
    QByteArray bytes;            // every line with its own line end
    bool hasHeader = false;      // false only for the lines before the first header
    qsizetype headerLength = 0;  // bytes of the header line, without its end
    // The decoded header line and its parts; left empty by a reader that
    // hands headers out as bytes only.
    QString header;
    QString title;
    QString stamp;

    QByteArrayView HeaderBytes() const { return QByteArrayView(bytes).first(headerLength); }
};

class RecordWriter;

// Streams the records of a memo file. A missing file has no records.
// The file is read in large blocks and only the first bytes of lines are
// looked at, so a pass over a large file costs little more than copying it.
class RecordReader {
public:
    // Whether each record handed out carries its decoded header, title and
    // stamp, or only the header's bytes (for passes that test few headers).
    enum class Headers { Decoded, BytesOnly };

    explicit RecordReader(const QString& path, Headers headers = Headers::Decoded);
    // The records of a memo file's content already in memory, read exactly
    // as from the file.
    RecordReader(LineReader::InMemory, QByteArrayView content, Headers headers = Headers::Decoded);
    ~RecordReader();
    RecordReader(const RecordReader&) = delete;
    RecordReader& operator=(const RecordReader&) = delete;

    // A test on a line's bytes (without its end).
    using LineTest = std::function<bool(QByteArrayView)>;

    bool Exists() const { return exists_; }
    bool Next(StoredRecord* record);
    // Copies the records ahead to writer byte for byte without handing them
    // out, up to the first whose header line (without its end) `stop`
    // accepts -- Next then gives that one -- or to the end of the file, where
    // a missing last line end is added. A null writer skips the records.
    // False when the writer fails.
    bool CopyUntil(RecordWriter* writer, const LineTest& stop);
    bool CopyRest(RecordWriter* writer) { return CopyUntil(writer, {}); }
    // Copies the next `count` bytes as they are, and stands after them as
    // if the records they hold had been handed out. For a pass that knows
    // where its record starts; false when the file ends before.
    bool CopyBytes(RecordWriter* writer, qint64 count);
    // Where in the file the next record starts.
    qint64 Offset() const { return bufferOffset_ + begin_; }
    // Both readers opened the same file in the same state: the same file on
    // disk, with the same size and time of the last change.
    bool SameFileAs(const RecordReader& other) const {
        return file_ && other.file_ && opened_ == other.opened_;
    }
    // The file exists but could not be opened or read to its end. A pass
    // must not replace a file it could not read whole.
    bool Failed() const { return exists_ && ((!file_ && !inMemory_) || failed_); }

private:
    bool Start();
    bool LookAtLine();
    bool Fill();
    qsizetype ScanBuffer(qsizetype from, qsizetype* length, qsizetype* resume,
                         const LineTest* stop = nullptr) const;
    qsizetype FindHeader(qsizetype from, qsizetype* length);
    bool Emit(RecordWriter* writer, qsizetype count);
    bool CopyAll(RecordWriter* writer);

    struct Identity {
        quint64 device = 0, inode = 0;
        qint64 size = -1, changedNs = 0;
        bool operator==(const Identity&) const = default;
    };

    std::FILE* file_ = nullptr;
    Identity opened_;  // the file as it was when opened
    bool decode_ = true;
    bool exists_ = false;
    bool inMemory_ = false;  // the whole content sits in buffer_ from the start
    // Bytes asked for per read. Large enough to keep system calls few,
    // small enough that the freed buffer is reused by the next reader
    // instead of being mapped afresh, which costs a page fault per 4 kB.
    qsizetype chunk_ = 1 << 18;
    QByteArray buffer_;
    qint64 bufferOffset_ = 0;  // where in the file buffer_ starts
    qsizetype begin_ = 0;      // the first byte not handed out
    qsizetype end_ = 0;        // bytes held in buffer_
    char lastByte_ = '\n';     // the byte before begin_; the file starts as if after a line end
    bool started_ = false;
    bool atHeader_ = false;       // a header line starts at begin_
    qsizetype headerLength_ = 0;  // and this is its length
    bool eof_ = false;
    bool failed_ = false;
};

// Writes the new content of a memo file through its temporary file.
class RecordWriter {
public:
    explicit RecordWriter(const QString& memoFile);
    bool Open() { return file_.Open(); }
    // A stored record, byte for byte (a missing last line end is added
    // when more follows).
    bool Put(const StoredRecord& record);
    // A new record: header line and body, each line ending in CR LF.
    bool PutNew(const QString& header, const QString& body);
    bool PutBytes(QByteArrayView bytes);
    // The bytes written last end without a line end: one goes before
    // anything written after them, and none when nothing is.
    void EndLineBeforeMore() { owedLineEnd_ = true; }
    bool Commit() { return file_.Commit(); }
    const FileError& Error() const { return file_.Error(); }

private:
    AtomicFile file_;
    bool owedLineEnd_ = false;
};

// The common pattern of every change: the pass reads the old records and
// writes the new content; the memo file is replaced only when the pass and
// the write both succeed. The pass returns false to abandon the change.
FileError RewriteMemoFile(const QString& memoFile,
                          const std::function<bool(RecordReader&, RecordWriter&)>& pass,
                          RecordReader::Headers headers = RecordReader::Headers::Decoded);
// The same with a step between a completed pass and the replace; its error
// abandons the change.
FileError RewriteMemoFile(const QString& memoFile,
                          const std::function<bool(RecordReader&, RecordWriter&)>& pass,
                          RecordReader::Headers headers,
                          const std::function<FileError()>& beforeCommit);

// RewriteMemoFile with the undo copy every change keeps: once the pass has
// written the new content, the file as it was becomes UndoCopy (as a second
// name for the old content, so the snapshot costs no copy), then the new
// content replaces it. A pass that gives up leaves the undo copy as it was;
// when the replace itself fails, the undo copy is made a separate copy of
// the unchanged file. A copy name MayTouchCopy refuses is not written: the
// change is then made without an undo copy.
FileError RewriteWithUndoCopy(const QString& memoFile,
                              const std::function<bool(RecordReader&, RecordWriter&)>& pass,
                              RecordReader::Headers headers = RecordReader::Headers::Decoded);

// Every record of a file in file order (for passes that reorder the whole
// file). A missing file has none; an unreadable one gives an error.
FileError ReadAllRecords(const QString& memoFile, QList<StoredRecord>* records);

// The bytes of a body as written: its lines joined and ended with CR LF.
QByteArray EncodeBody(const QString& body);

}  // namespace memo
