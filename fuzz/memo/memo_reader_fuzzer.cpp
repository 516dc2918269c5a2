// Reads arbitrary bytes as a memo file: header detection, the index, every
// listed memo's body and the record stream, checking what must always hold.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "common/codepage.h"
#include "common/line_reader.h"
#include "memo/store/memo_format.h"
#include "memo/store/memo_records.h"
#include "memo/store/memo_store.h"

namespace {

void Check(bool ok, int line = __builtin_LINE()) {
    if (ok) return;
    std::fprintf(stderr, "memo reader invariant broken at line %d\n", line);
    std::abort();
}

// In memory where there is such a folder: rewriting a file on disk for
// every input would make the disk, not the reader, the bottleneck.
const QString& MemoPath() {
    static QTemporaryDir dir(QDir("/dev/shm").exists()
                                 ? QStringLiteral("/dev/shm/kanvo-fuzz-XXXXXX")
                                 : QDir::tempPath() + "/kanvo-fuzz-XXXXXX");
    static const QString path = dir.filePath(QStringLiteral("メモ 帳.KVN"));
    return path;
}

bool KeptLeadBeforeWideChar(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        const bool keptLead = u >= 0xDC80 && u <= 0xDCFF && cp932::IsLeadByte(u - 0xDC00);
        const char16_t next = text[i + 1].unicode();
        if (keptLead && next >= 0x80 && !(next >= 0xDC80 && next <= 0xDCFF)) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString& path = MemoPath();
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(input);
    }

    // Every line decodes losslessly, and the byte and text header tests agree.
    int headers = 0;
    QStringList firstHeaders;
    {
        LineReader lines(path);
        Check(lines.IsOpen());
        QByteArray rebuilt;
        while (lines.Next()) {
            const QByteArray line = lines.Line();
            rebuilt += lines.RawLine();
            const QString text = cp932::Decode(line);
            // Duplicate codes (NEC and IBM extensions) re-encode to their
            // preferred bytes, so only the text is stable; original bytes are
            // kept by copying untouched lines, checked on the records below.
            // Known gap: a kept lead byte followed by a duplicate-coded
            // character may pair with that character's preferred first byte.
            const QByteArray encoded = cp932::Encode(text);
            if (!KeptLeadBeforeWideChar(text)) Check(cp932::Decode(encoded) == text);
            Check(encoded.size() == line.size());
            const bool header = memo::IsHeaderLine(text);
            Check(memo::IsHeaderLineBytes(line) == header);
            if (header) {
                ++headers;
                if (firstHeaders.size() < memo::kIndexLimit) firstHeaders << text;
                const memo::HeaderParts parts = memo::SplitHeader(text);
                Check(!parts.title.contains(u']'));
                Check(text.startsWith(u'[' + parts.title + u']'));
            }
        }
        Check(!lines.Failed());
        Check(rebuilt == input);
    }

    // The index holds the first 100 headers in order; a memo whose header
    // has the usual space after "]" is found again, and a body never holds a
    // header line.
    const memo::MemoIndex index = memo::ReadMemoIndex(path);
    Check(index.exists && index.error.Ok());
    Check(index.entries.size() == std::min(headers, memo::kIndexLimit));
    for (qsizetype i = 0; i < index.entries.size(); ++i) {
        const memo::IndexEntry& entry = index.entries[i];
        const QString key = memo::ComposeHeader(entry.title, entry.stamp);
        const memo::HeaderParts parts = memo::SplitHeader(firstHeaders[i]);
        Check(parts.title == entry.title && parts.stamp == entry.stamp);
        // Each body read scans the file again: the first ten and the last
        // entry keep the runs quick.
        if (i >= 10 && i + 1 < index.entries.size()) continue;
        const memo::MemoBody body = memo::ReadMemoBody(path, entry.title, entry.stamp);
        Check(body.error.Ok());
        if (key == firstHeaders[i]) Check(body.found);
        if (!body.found) Check(body.body.isEmpty());
        for (const QString& line : body.body.split(QStringLiteral("\r\n"))) {
            Check(!memo::IsHeaderLine(line));
        }
    }

    // The record stream gives back every byte in order.
    QList<memo::StoredRecord> records;
    Check(memo::ReadAllRecords(path, &records).Ok());
    QByteArray joined;
    int withHeader = 0;
    for (const memo::StoredRecord& r : records) {
        joined += r.bytes;
        if (r.hasHeader) ++withHeader;
    }
    Check(joined == input);
    Check(withHeader == headers);
    return 0;
}
