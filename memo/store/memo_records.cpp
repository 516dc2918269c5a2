#include "memo/store/memo_records.h"

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

#include "common/codepage.h"
#include "common/line_reader.h"
#include "common/regular_file.h"
#include "memo/store/copy_rule.h"
#include "memo/store/memo_format.h"

namespace memo {

namespace {

bool IsLineEnd(char c) {
    return c == '\n' || c == '\r';
}

}  // namespace

RecordReader::RecordReader(const QString& path, Headers headers)
    : decode_(headers == Headers::Decoded) {
    exists_ = QFileInfo::exists(path);
    if (!exists_) return;
    file_ = regular_file::Open(path, "rb");
    if (!file_) return;
    // Reads go straight into buffer_; a small file gets a small buffer, as
    // memo files are often a few kilobytes.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    struct stat st {};
    if (::fstat(fileno(file_), &st) != 0) return;
    opened_ = {quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
               qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    if (S_ISREG(st.st_mode) && st.st_size < chunk_) {
        chunk_ = std::max<qsizetype>(4096, static_cast<qsizetype>(st.st_size) + 1);
    }
}

RecordReader::~RecordReader() {
    if (file_) std::fclose(file_);
}

bool RecordReader::Fill() {
    if (eof_ || failed_ || !file_) return false;
    // Keep what is not handed out yet at the front; grow for long records.
    const qsizetype kept = end_ - begin_;
    if (begin_ > 0 && kept > 0) std::memmove(buffer_.data(), buffer_.constData() + begin_, kept);
    bufferOffset_ += begin_;
    begin_ = 0;
    end_ = kept;
    if (buffer_.size() - end_ < chunk_ / 2) {
        buffer_.resize(std::max(end_ + chunk_, 2 * buffer_.size()));
    }
    const size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_);
    if (got == 0) {
        if (std::ferror(file_)) failed_ = true;
        eof_ = true;
        return false;
    }
    end_ += static_cast<qsizetype>(got);
    return true;
}

// Reads the first block and tells whether the file begins with a header line.
bool RecordReader::Start() {
    if ((!file_ && !inMemory_) || failed_) return false;
    if (started_) return true;
    started_ = true;
    if (inMemory_) return LookAtLine();
    buffer_.resize(chunk_);
    if (!Fill()) return !failed_;
    return LookAtLine();
}

// Tells whether a header line starts at begin_.
bool RecordReader::LookAtLine() {
    atHeader_ = false;
    if (begin_ == end_ && !Fill()) return !failed_;
    if (!IsLineEnd(lastByte_) || buffer_[begin_] != '[') return true;
    for (;;) {
        const char* from = buffer_.constData() + begin_;
        const char* end = buffer_.constData() + end_;
        const char* lineEnd = FindLineEnd(from, end);
        if (lineEnd || eof_) {
            headerLength_ = (lineEnd ? lineEnd : end) - from;
            atHeader_ = IsHeaderLineBytes(QByteArrayView(from, headerLength_));
            return true;
        }
        if (!Fill() && failed_) return false;
    }
}

// The next header line that starts in the buffered bytes at or after `from`
// (and that `stop` accepts, when given): its position, with its length in
// *length. -1 when there is none there; *resume is then where the search
// goes on after more bytes are read (a line that may be a header but is not
// complete yet, or the end).
qsizetype RecordReader::ScanBuffer(qsizetype from, qsizetype* length, qsizetype* resume,
                                   const LineTest* stop) const {
    const char* base = buffer_.constData();
    const char* end = base + end_;
    const char* pos = base + from;
    while (pos < end) {
        // A header begins with "[" right after a line end. Line ends never
        // stand inside a double-byte character, so "[" after one is a line's
        // first character; "[" anywhere else is passed over at once.
        const auto* hit = static_cast<const char*>(std::memchr(pos, '[', end - pos));
        if (!hit) break;
        pos = hit + 1;
        const char before = hit == base + begin_ ? lastByte_ : hit[-1];
        if (!IsLineEnd(before)) continue;
        const char* lineEnd = FindLineEnd(hit, end);
        if (!lineEnd) {
            if (!eof_) {
                *resume = hit - base;
                return -1;
            }
            lineEnd = end;
        }
        // The caller's test first: it usually rejects a header more cheaply.
        const QByteArrayView line(hit, lineEnd - hit);
        if ((!stop || (*stop)(line)) && IsHeaderLineBytes(line)) {
            *length = lineEnd - hit;
            return hit - base;
        }
        pos = lineEnd;
    }
    *resume = end_;
    return -1;
}

// ScanBuffer reading on as needed, keeping every byte from begin_. `from`
// and the result count from begin_; -1 at the end of the file.
qsizetype RecordReader::FindHeader(qsizetype from, qsizetype* length) {
    for (;;) {
        qsizetype resume = 0;
        const qsizetype at = ScanBuffer(begin_ + from, length, &resume);
        if (at >= 0) return at - begin_;
        from = resume - begin_;
        // At the end, a line left incomplete is complete: look at it again.
        if (!Fill() && (failed_ || from >= end_ - begin_)) return -1;
    }
}

RecordReader::RecordReader(LineReader::InMemory, QByteArrayView content, Headers headers)
    : decode_(headers == Headers::Decoded), exists_(true), inMemory_(true) {
    buffer_ = content.toByteArray();
    end_ = buffer_.size();
    eof_ = true;
}

bool RecordReader::Next(StoredRecord* record) {
    record->bytes.resize(0);  // keeps the capacity for the next record
    record->hasHeader = false;
    record->headerLength = 0;
    record->header.clear();
    record->title.clear();
    record->stamp.clear();
    if (!Start()) return false;
    if (begin_ == end_ && !Fill()) return false;
    record->hasHeader = atHeader_;
    record->headerLength = atHeader_ ? headerLength_ : 0;
    qsizetype nextLength = 0;
    const qsizetype next = FindHeader(record->headerLength, &nextLength);
    const qsizetype size = next >= 0 ? next : end_ - begin_;
    record->bytes.resize(size);
    std::memcpy(record->bytes.data(), buffer_.constData() + begin_, size);
    if (size > 0) lastByte_ = buffer_[begin_ + size - 1];
    begin_ += size;
    atHeader_ = next >= 0;
    headerLength_ = nextLength;
    if (decode_ && record->hasHeader) {
        record->header = cp932::Decode(record->HeaderBytes());
        const HeaderParts parts = SplitHeader(record->header);
        record->title = parts.title;
        record->stamp = parts.stamp;
    }
    return !failed_;
}

bool RecordReader::Emit(RecordWriter* writer, qsizetype count) {
    if (count <= 0) return true;
    const QByteArrayView bytes(buffer_.constData() + begin_, count);
    if (writer && !writer->PutBytes(bytes)) return false;
    lastByte_ = bytes.back();
    begin_ += count;
    return true;
}

bool RecordReader::CopyBytes(RecordWriter* writer, qint64 count) {
    if (!Start()) return false;
    while (count > 0) {
        if (begin_ == end_ && !Fill()) return false;
        const qsizetype n = static_cast<qsizetype>(std::min<qint64>(count, end_ - begin_));
        if (!Emit(writer, n)) return false;
        count -= n;
    }
    return LookAtLine();
}

// Everything ahead as it is: nothing needs looking at but the last byte.
bool RecordReader::CopyAll(RecordWriter* writer) {
    bool copied = false;
    do {
        copied = copied || end_ > begin_;
        if (!Emit(writer, end_ - begin_)) return false;
    } while (Fill());
    atHeader_ = false;
    if (copied && !IsLineEnd(lastByte_) && writer && !failed_) writer->EndLineBeforeMore();
    return true;
}

bool RecordReader::CopyUntil(RecordWriter* writer, const LineTest& stop) {
    if (!Start()) return true;  // nothing to copy; Failed() tells a read error
    if (!stop) return CopyAll(writer);
    qsizetype from = begin_;
    if (atHeader_) {
        if (stop(QByteArrayView(buffer_.constData() + begin_, headerLength_))) return true;
        from = begin_ + headerLength_;
    }
    bool copied = false;
    for (;;) {
        qsizetype length = 0, resume = 0;
        const qsizetype at = ScanBuffer(from, &length, &resume, &stop);
        if (at >= 0) {
            if (!Emit(writer, at - begin_)) return false;
            atHeader_ = true;
            headerLength_ = length;
            return true;
        }
        // Nothing stops in the buffered bytes: hand them over and read on.
        copied = copied || resume > begin_;
        if (!Emit(writer, resume - begin_)) return false;
        if (!Fill()) {
            if (failed_) return true;
            if (begin_ < end_) {  // the last line, complete now
                from = begin_;
                continue;
            }
            atHeader_ = false;
            if (copied && !IsLineEnd(lastByte_) && writer) writer->EndLineBeforeMore();
            return true;
        }
        from = begin_;
    }
}

RecordWriter::RecordWriter(const QString& memoFile) : file_(memoFile, TempFileName(memoFile)) {}

bool RecordWriter::PutBytes(QByteArrayView bytes) {
    if (bytes.isEmpty()) return true;
    // A record that ended the old file without a line end gets one only
    // when something follows it; as the last record it keeps its bytes.
    if (owedLineEnd_) {
        owedLineEnd_ = false;
        if (!file_.Write("\r\n")) return false;
    }
    return file_.Write(bytes);
}

bool RecordWriter::Put(const StoredRecord& record) {
    if (!PutBytes(record.bytes)) return false;
    if (!record.bytes.isEmpty() && !record.bytes.endsWith('\n') && !record.bytes.endsWith('\r')) {
        EndLineBeforeMore();
    }
    return true;
}

QByteArray EncodeBody(const QString& body) {
    // The body box may hold bare LF or CR; the file always gets CR LF.
    QString text = body;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QByteArray bytes = cp932::Encode(text);
    bytes.replace("\n", "\r\n");
    bytes.append("\r\n");
    return bytes;
}

bool RecordWriter::PutNew(const QString& header, const QString& body) {
    QByteArray bytes = cp932::Encode(header);
    bytes.append("\r\n");
    bytes.append(EncodeBody(body));
    return PutBytes(bytes);
}

FileError RewriteMemoFile(const QString& memoFile,
                          const std::function<bool(RecordReader&, RecordWriter&)>& pass,
                          RecordReader::Headers headers) {
    return RewriteMemoFile(memoFile, pass, headers, {});
}

FileError RewriteMemoFile(const QString& memoFile,
                          const std::function<bool(RecordReader&, RecordWriter&)>& pass,
                          RecordReader::Headers headers,
                          const std::function<FileError()>& beforeCommit) {
    // The temporary file first: the file is read only once the rewrite can
    // go ahead, so what is read is as close as can be to what is replaced.
    RecordWriter writer(memoFile);
    if (!writer.Open()) return writer.Error();
    RecordReader reader(memoFile, headers);
    if (reader.Failed()) {
        return FileError::Of(memoFile, FileStep::Read, QStringLiteral("読み込めません"));
    }
    const bool completed = pass(reader, writer);
    if (reader.Failed())
        return FileError::Of(memoFile, FileStep::Read, QStringLiteral("読み込みエラー"));
    if (!writer.Error().Ok()) return writer.Error();
    if (!completed) return FileError::Of(memoFile, FileStep::Abandoned, QString());
    if (beforeCommit) {
        if (FileError error = beforeCommit(); !error.Ok()) return error;
    }
    if (!writer.Commit()) return writer.Error();
    return {};
}

FileError RewriteWithUndoCopy(const QString& memoFile,
                              const std::function<bool(RecordReader&, RecordWriter&)>& pass,
                              RecordReader::Headers headers) {
    // A read-only memo file is refused before the undo copy is touched.
    if (FileError refused = CheckWritable(memoFile); !refused.Ok()) return refused;
    const QString undo = UndoCopyName(memoFile);
    // The old content becomes the undo copy only once the new content is
    // complete: a pass that gives up (nothing to change, the record gone)
    // leaves the previous undo step in place.
    bool linked = false;
    const auto keepUndoCopy = [&]() -> FileError {
        if (!QFileInfo::exists(memoFile) || !MayTouchCopy(memoFile, undo)) return {};
        FileError error = AtomicLink(memoFile, undo, TempPathFor(undo), TargetKind::OwnCopy);
        linked = error.Ok();
        return error;
    };
    FileError error = RewriteMemoFile(memoFile, pass, headers, keepUndoCopy);
    if (!error.Ok() && linked) {
        // The undo copy still shares the unchanged file's storage; an edit made
        // to the file in place (by another program) must not reach it.
        if (!AtomicCopy(memoFile, undo, TempPathFor(undo), TargetKind::OwnCopy).Ok()) {
            QFile::remove(undo);
        }
    }
    return error;
}

FileError ReadAllRecords(const QString& memoFile, QList<StoredRecord>* records) {
    records->clear();
    RecordReader reader(memoFile);
    StoredRecord record;
    while (reader.Next(&record)) records->append(record);
    if (reader.Failed()) {
        records->clear();
        return FileError::Of(memoFile, FileStep::Read, QStringLiteral("読み込みエラー"));
    }
    return {};
}

}  // namespace memo
