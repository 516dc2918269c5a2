#include "memo/store/memo_records.h"

#include <QFile>
#include <QFileInfo>

#include "common/codepage.h"
#include "memo/store/memo_format.h"

namespace memo {

RecordReader::RecordReader(const QString& path) {
    exists_ = QFileInfo::exists(path);
    if (exists_) lines_ = std::make_unique<LineReader>(path);
}

RecordReader::RecordReader(LineReader::InMemory tag, QByteArrayView content)
    : lines_(std::make_unique<LineReader>(tag, content)), exists_(true) {}

bool RecordReader::Next(StoredRecord* record) {
    if (!lines_ || done_ || !lines_->IsOpen()) return false;
    record->bytes.clear();
    record->hasHeader = false;
    record->header.clear();
    record->title.clear();
    record->stamp.clear();
    bool any = false;
    if (pending_) {
        pending_ = false;
        any = true;
        record->bytes = lines_->RawLine();
        record->hasHeader = true;
        record->header = cp932::Decode(lines_->Line());
        const HeaderParts parts = SplitHeader(record->header);
        record->title = parts.title;
        record->stamp = parts.stamp;
    }
    while (lines_->Next()) {
        if (IsHeaderLineBytes(QByteArrayView(lines_->LineData(), lines_->LineLength()))) {
            if (any) {
                pending_ = true;
                return true;
            }
            any = true;
            record->bytes = lines_->RawLine();
            record->hasHeader = true;
            record->header = cp932::Decode(lines_->Line());
            const HeaderParts parts = SplitHeader(record->header);
            record->title = parts.title;
            record->stamp = parts.stamp;
            continue;
        }
        any = true;
        record->bytes.append(lines_->LineData(), lines_->RawLength());
    }
    done_ = true;
    return any && !lines_->Failed();
}

RecordWriter::RecordWriter(const QString& memoFile) : file_(memoFile, TempFileName(memoFile)) {}

bool RecordWriter::Put(const StoredRecord& record) {
    if (!file_.Write(record.bytes)) return false;
    if (!record.bytes.isEmpty() && !record.bytes.endsWith('\n') && !record.bytes.endsWith('\r')) {
        return file_.Write("\r\n");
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
    return file_.Write(bytes);
}

FileError RewriteMemoFile(const QString& memoFile,
                          const std::function<bool(RecordReader&, RecordWriter&)>& pass) {
    RecordReader reader(memoFile);
    if (reader.Failed()) {
        return FileError::Of(memoFile, QStringLiteral("read"), QStringLiteral("読み込めません"));
    }
    RecordWriter writer(memoFile);
    if (!writer.Open()) return writer.Error();
    const bool completed = pass(reader, writer);
    if (reader.Failed())
        return FileError::Of(memoFile, QStringLiteral("read"), QStringLiteral("読み込みエラー"));
    if (!writer.Error().Ok()) return writer.Error();
    if (!completed) return FileError::Of(memoFile, QStringLiteral("cancel"), QString());
    if (!writer.Commit()) return writer.Error();
    return {};
}

FileError RewriteWithUndoCopy(const QString& memoFile,
                              const std::function<bool(RecordReader&, RecordWriter&)>& pass) {
    // A read-only memo file is refused before the undo copy is touched.
    if (FileError refused = CheckWritable(memoFile); !refused.Ok()) return refused;
    const bool exists = QFileInfo::exists(memoFile);
    const QString undo = UndoCopyName(memoFile);
    if (exists) {
        if (FileError error =
                AtomicLink(memoFile, undo, TempFileName(memoFile), TargetKind::OwnCopy);
            !error.Ok()) {
            return error;
        }
    }
    FileError error = RewriteMemoFile(memoFile, pass);
    if (!error.Ok() && exists) {
        // The undo copy still shares the unchanged file's storage; an edit made
        // to the file in place (by another program) must not reach it.
        if (!AtomicCopy(memoFile, undo, TempFileName(memoFile), TargetKind::OwnCopy).Ok()) {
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
        return FileError::Of(memoFile, QStringLiteral("read"), QStringLiteral("読み込みエラー"));
    }
    return {};
}

}  // namespace memo
