#include "memo/store/memo_store.h"

#include <QFile>
#include <QFileInfo>

#include "common/codepage.h"
#include "common/line_reader.h"
#include "memo/store/memo_format.h"
#include "memo/store/memo_records.h"

namespace memo {

namespace {
FileError Unreadable(const QString& path) {
    return FileError::Of(path, QStringLiteral("read"), QStringLiteral("ファイルを読み込めません"));
}
}  // namespace

MemoIndex ReadMemoIndex(const QString& memoFile, int limit) {
    MemoIndex index;
    index.exists = QFileInfo::exists(memoFile);
    if (!index.exists) return index;
    LineReader lines(memoFile);
    if (!lines.IsOpen()) {
        index.error = Unreadable(memoFile);
        return index;
    }
    while (index.entries.size() < limit && lines.Next()) {
        const QByteArrayView line(lines.LineData(), lines.LineLength());
        if (!IsHeaderLineBytes(line)) continue;
        const HeaderParts parts = SplitHeader(cp932::Decode(line));
        index.entries.append({parts.title, parts.stamp});
    }
    if (lines.Failed()) index.error = Unreadable(memoFile);
    return index;
}

MemoBody ReadMemoBody(const QString& memoFile, const QString& title, const QString& stamp) {
    MemoBody result;
    LineReader lines(memoFile);
    if (!lines.IsOpen()) {
        if (QFileInfo::exists(memoFile)) result.error = Unreadable(memoFile);
        return result;
    }
    // Compare bytes where the key encodes losslessly; decode each line otherwise.
    const QString key = ComposeHeader(title, stamp);
    QString unencodable;
    const QByteArray keyBytes = cp932::Encode(key, &unencodable);
    const bool byteKey = unencodable.isEmpty() && cp932::Decode(keyBytes) == key;
    while (lines.Next()) {
        const QByteArrayView line(lines.LineData(), lines.LineLength());
        const bool hit = byteKey
                             ? (line.startsWith(keyBytes) && cp932::Decode(line).startsWith(key))
                             : cp932::Decode(line).startsWith(key);
        if (!hit) continue;
        result.found = true;
        QByteArray body;
        bool first = true;
        while (lines.Next()) {
            const QByteArrayView bodyLine(lines.LineData(), lines.LineLength());
            if (IsHeaderLineBytes(bodyLine)) break;
            if (!first) body.append("\r\n");
            body.append(bodyLine.data(), bodyLine.size());
            first = false;
        }
        result.body = cp932::Decode(body);
        break;
    }
    if (lines.Failed()) result.error = Unreadable(memoFile);
    return result;
}

FileError MakeUndoCopy(const QString& memoFile) {
    if (!QFileInfo::exists(memoFile)) return {};
    const QString copy = UndoCopyName(memoFile);
    return AtomicCopy(memoFile, copy, TempFileName(memoFile));
}

FileError MakeInitialCopy(const QString& memoFile, bool* made) {
    if (made) *made = false;
    const QString copy = InitialCopyName(memoFile);
    if (QFileInfo::exists(copy) || !QFileInfo::exists(memoFile)) return {};
    FileError error = AtomicCopy(memoFile, copy, TempFileName(memoFile));
    if (error.Ok() && made) *made = true;
    return error;
}

void DeleteCopies(const QString& memoFile) {
    QFile::remove(UndoCopyName(memoFile));
    QFile::remove(InitialCopyName(memoFile));
}

FileError AddMemo(const QString& memoFile, const QString& header, const QString& body) {
    if (FileError error = MakeUndoCopy(memoFile); !error.Ok()) return error;
    return RewriteMemoFile(memoFile, [&](RecordReader& reader, RecordWriter& writer) {
        if (!writer.PutNew(header, body)) return false;
        StoredRecord record;
        while (reader.Next(&record)) {
            if (!writer.Put(record)) return false;
        }
        return true;
    });
}

FileError ReplaceMemo(const QString& memoFile, const QString& title, const QString& stamp,
                      const QString& newTitle, const QString& body, int* replaced) {
    if (replaced) *replaced = 0;
    if (FileError error = MakeUndoCopy(memoFile); !error.Ok()) return error;
    int count = 0;
    FileError error = RewriteMemoFile(memoFile, [&](RecordReader& reader, RecordWriter& writer) {
        StoredRecord record;
        bool previousReplaced = false;
        while (reader.Next(&record)) {
            // Only header lines are candidates: a body line that happens to
            // begin with "[title]" and hold the stamp is text, not a record.
            const bool hit =
                record.hasHeader && !previousReplaced && MatchesLoose(record.header, title, stamp);
            previousReplaced = hit;
            if (!hit) {
                if (!writer.Put(record)) return false;
                continue;
            }
            ++count;
            if (!writer.PutNew(ComposeHeader(newTitle, stamp), body)) {
                return false;
            }
        }
        return true;
    });
    if (error.Ok() && replaced) *replaced = count;
    return error;
}

}  // namespace memo
