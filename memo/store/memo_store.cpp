#include "memo/store/memo_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <string>
#include <string_view>

#include "common/codepage.h"
#include "common/line_reader.h"
#include "common/regular_file.h"
#include "memo/store/copy_rule.h"
#include "memo/store/memo_format.h"
#include "memo/store/memo_records.h"

namespace memo {

namespace {
FileError Unreadable(const QString& path) {
    // A pipe or a device under a memo file's name is never read at all.
    if (regular_file::ExistsButNotRegular(path)) {
        return FileError::Of(path, FileStep::Read, SystemErrorText(regular_file::kNotRegular));
    }
    return FileError::Of(path, FileStep::Read, QStringLiteral("ファイルを読み込めません"));
}

// The first `limit` headers of the lines.
void ScanIndex(LineReader& lines, int limit, MemoIndex* index) {
    while (index->entries.size() < limit && lines.Next()) {
        const QByteArrayView line(lines.LineData(), lines.LineLength());
        if (!IsHeaderLineBytes(line)) continue;
        const HeaderParts parts = SplitHeader(cp932::Decode(line));
        index->entries.append({parts.title, parts.stamp});
    }
}

void ScanBody(LineReader& lines, const QString& title, const QString& stamp, MemoBody* result) {
    // The key is compared on decoded text: CP932 has duplicate codes, so the
    // line may hold other bytes than the key would encode to. Only lines that
    // begin with "[" can match, and the first key.size() characters of a line
    // lie within its first 2 * key.size() bytes, so only that much is decoded.
    const QString key = ComposeHeader(title, stamp);
    const qsizetype prefixBytes = 2 * key.size();
    while (lines.Next()) {
        const QByteArrayView line(lines.LineData(), lines.LineLength());
        const bool hit =
            line.startsWith('[') &&
            cp932::Decode(line.first(std::min(line.size(), prefixBytes))).startsWith(key);
        if (!hit) continue;
        result->found = true;
        QByteArray body;
        bool first = true;
        while (lines.Next()) {
            const QByteArrayView bodyLine(lines.LineData(), lines.LineLength());
            if (IsHeaderLineBytes(bodyLine)) break;
            if (!first) body.append("\r\n");
            body.append(bodyLine.data(), bodyLine.size());
            first = false;
        }
        result->body = cp932::Decode(body);
        break;
    }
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
    ScanIndex(lines, limit, &index);
    if (lines.Failed()) index.error = Unreadable(memoFile);
    return index;
}

MemoIndex ReadMemoIndex(LineReader::InMemory tag, QByteArrayView content, int limit) {
    MemoIndex index;
    index.exists = true;
    LineReader lines(tag, content);
    ScanIndex(lines, limit, &index);
    return index;
}

MemoBody ReadMemoBody(const QString& memoFile, const QString& title, const QString& stamp) {
    MemoBody result;
    LineReader lines(memoFile);
    if (!lines.IsOpen()) {
        if (QFileInfo::exists(memoFile)) result.error = Unreadable(memoFile);
        return result;
    }
    ScanBody(lines, title, stamp, &result);
    if (lines.Failed()) result.error = Unreadable(memoFile);
    return result;
}

MemoBody ReadMemoBody(LineReader::InMemory tag, QByteArrayView content, const QString& title,
                      const QString& stamp) {
    MemoBody result;
    LineReader lines(tag, content);
    ScanBody(lines, title, stamp, &result);
    return result;
}

// The copies are made only for a change that follows, so a memo file that
// cannot be changed gets none: its read-only state is the caller's answer.
// A copy name that is not ours to write is left alone, and the change goes
// on without that copy.
FileError MakeUndoCopy(const QString& memoFile) {
    if (FileError refused = CheckWritable(memoFile); !refused.Ok()) return refused;
    if (!QFileInfo::exists(memoFile)) return {};
    const QString copy = UndoCopyName(memoFile);
    if (!MayTouchCopy(memoFile, copy)) return {};
    return AtomicCopy(memoFile, copy, TempFileName(memoFile), TargetKind::OwnCopy);
}

FileError MakeInitialCopy(const QString& memoFile, bool* made) {
    if (made) *made = false;
    if (FileError refused = CheckWritable(memoFile); !refused.Ok()) return refused;
    const QString copy = InitialCopyName(memoFile);
    if (!MayTouchCopy(memoFile, copy)) return {};
    if (QFileInfo::exists(copy) || !QFileInfo::exists(memoFile)) return {};
    FileError error = AtomicCopy(memoFile, copy, TempFileName(memoFile), TargetKind::OwnCopy);
    if (error.Ok() && made) *made = true;
    return error;
}

void DeleteCopies(const QString& memoFile, const QStringList& keep) {
    for (const QString& copy : {UndoCopyName(memoFile), InitialCopyName(memoFile)}) {
        if (!QFileInfo::exists(copy) || !MayTouchCopy(memoFile, copy)) continue;
        if (std::any_of(keep.begin(), keep.end(),
                        [&](const QString& kept) { return SameFile(copy, kept); })) {
            continue;
        }
        QFile::remove(copy);
    }
}

FileError AddMemo(const QString& memoFile, const QString& header, const QString& body) {
    return RewriteWithUndoCopy(
        memoFile,
        [&](RecordReader& reader, RecordWriter& writer) {
            return writer.PutNew(header, body) && reader.CopyRest(&writer);
        },
        RecordReader::Headers::BytesOnly);
}

namespace {
// Only half-width spaces are trimmed, as the loose match compares the stamp.
QStringView TrimHalfWidthSpaces(QStringView text) {
    qsizetype from = 0, to = text.size();
    while (from < to && text[from] == u' ') ++from;
    while (to > from && text[to - 1] == u' ') --to;
    return text.mid(from, to - from);
}

// A test on a header's bytes that passes every header holding the stamp,
// so that only those are decoded.
std::function<bool(QByteArrayView)> MayHoldStamp(QStringView stamp) {
    QByteArray probe = StampProbe(stamp);
    if (probe.isEmpty()) return [](QByteArrayView) { return true; };
    return [probe = probe.toStdString()](QByteArrayView header) {
        return std::string_view(header.data(), size_t(header.size())).find(probe) !=
               std::string_view::npos;
    };
}
}  // namespace

FileError ReplaceMemo(const QString& memoFile, const QString& title, const QString& stamp,
                      const QString& newTitle, const QString& body, int* replaced) {
    if (replaced) *replaced = 0;
    // Nothing to replace in a file that is not there; the rewrite must not
    // create an empty one and call that a success.
    if (!QFileInfo::exists(memoFile)) {
        return FileError::Of(memoFile, FileStep::Read, QStringLiteral("ファイルがありません"));
    }
    const auto mayMatch = MayHoldStamp(TrimHalfWidthSpaces(stamp));
    int count = 0;
    FileError error = RewriteWithUndoCopy(
        memoFile,
        [&](RecordReader& reader, RecordWriter& writer) {
            StoredRecord record;
            // Records that cannot match go over in bulk. Only header lines are
            // candidates: a body line that happens to begin with "[title]" and
            // hold the stamp is text, not a record.
            while (reader.CopyUntil(&writer, mayMatch) && reader.Next(&record)) {
                if (!MatchesLoose(cp932::Decode(record.HeaderBytes()), title, stamp)) {
                    if (!writer.Put(record)) return false;
                    continue;
                }
                ++count;
                if (!writer.PutNew(ComposeHeader(newTitle, stamp), body)) return false;
                // The record right after a replaced one is copied untested.
                if (reader.Next(&record) && !writer.Put(record)) return false;
            }
            // Nothing matched: the file would be written back as it is, and
            // the undo step before it would be lost for nothing.
            return count > 0 && writer.Error().Ok();
        },
        RecordReader::Headers::BytesOnly);
    if (count == 0 && error.step == FileStep::Abandoned) return {};
    if (error.Ok() && replaced) *replaced = count;
    return error;
}

FileError DeleteMemo(const QString& memoFile, const QString& title, const QString& stamp,
                     bool* found) {
    if (found) *found = false;
    if (FileError refused = CheckWritable(memoFile); !refused.Ok()) return refused;
    const QString key = ComposeHeader(title, stamp);
    const auto mayHold = MayHoldStamp(stamp);
    const auto isKey = [&](QByteArrayView header) {
        return mayHold(header) && cp932::Decode(header).startsWith(key);
    };
    // Looking first keeps the undo copy and the file untouched when the memo
    // is gone (the file was changed by another program).
    RecordReader look(memoFile, RecordReader::Headers::BytesOnly);
    StoredRecord record;
    look.CopyUntil(nullptr, isKey);
    const qint64 at = look.Offset();
    const bool there = look.Next(&record) && record.hasHeader;
    if (look.Failed()) return Unreadable(memoFile);
    if (!there) return {};
    FileError error = RewriteWithUndoCopy(
        memoFile,
        [&](RecordReader& reader, RecordWriter& writer) {
            // Unchanged since the look: straight to the record, without
            // looking at the lines before it again.
            const bool copied = reader.SameFileAs(look) ? reader.CopyBytes(&writer, at)
                                                        : reader.CopyUntil(&writer, isKey);
            // Gone since it was looked for: nothing to delete, nothing to write.
            if (!copied || !reader.Next(&record) || !record.hasHeader ||
                !isKey(record.HeaderBytes())) {
                return false;
            }
            return reader.CopyRest(&writer);
        },
        RecordReader::Headers::BytesOnly);
    if (error.Ok() && found) *found = true;
    return error;
}

}  // namespace memo
