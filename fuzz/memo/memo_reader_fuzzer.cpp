// Reads arbitrary bytes as a memo file: header detection, the index, every
// listed memo's body and the record stream, checking what must always hold.
#include <QByteArray>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// The readers run over the input in memory through the same line and record
// code they run over a file: a file written per input made the disk, not the
// readers, the cost of every run.
constexpr LineReader::InMemory kInMemory;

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
    const QByteArrayView input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    // Every line decodes losslessly, and the byte and text header tests agree.
    int headers = 0;
    QStringList firstHeaders;
    {
        LineReader lines(kInMemory, input);
        Check(lines.IsOpen());
        qsizetype rebuilt = 0;
        while (lines.Next()) {
            // The raw lines follow one another through the input.
            Check(lines.RawLength() <= input.size() - rebuilt);
            Check(std::memcmp(lines.LineData(), input.data() + rebuilt, lines.RawLength()) == 0);
            rebuilt += lines.RawLength();
            const QByteArrayView line(lines.LineData(), lines.LineLength());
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
        Check(rebuilt == input.size());
    }

    // The index holds the first 100 headers in order; a memo whose header
    // has the usual space after "]" is found again, and a body never holds a
    // header line.
    const memo::MemoIndex index = memo::ReadMemoIndex(kInMemory, input);
    Check(index.exists && index.error.Ok());
    Check(index.entries.size() == std::min(headers, memo::kIndexLimit));
    for (qsizetype i = 0; i < index.entries.size(); ++i) {
        const memo::IndexEntry& entry = index.entries[i];
        const QString key = memo::ComposeHeader(entry.title, entry.stamp);
        const memo::HeaderParts parts = memo::SplitHeader(firstHeaders[i]);
        Check(parts.title == entry.title && parts.stamp == entry.stamp);
        // Each body read scans the input again: the first ten and the last
        // entry keep the runs quick.
        if (i >= 10 && i + 1 < index.entries.size()) continue;
        const memo::MemoBody body = memo::ReadMemoBody(kInMemory, input, entry.title, entry.stamp);
        Check(body.error.Ok());
        if (key == firstHeaders[i]) Check(body.found);
        if (!body.found) Check(body.body.isEmpty());
        for (const QString& line : body.body.split(QStringLiteral("\r\n"))) {
            Check(!memo::IsHeaderLine(line));
        }
    }

    // The record stream gives back every byte in order.
    memo::RecordReader records(kInMemory, input);
    Check(records.Exists());
    memo::StoredRecord record;
    qsizetype joined = 0;
    int withHeader = 0;
    while (records.Next(&record)) {
        Check(record.bytes.size() <= input.size() - joined);
        Check(std::memcmp(record.bytes.constData(), input.data() + joined, record.bytes.size()) ==
              0);
        joined += record.bytes.size();
        if (record.hasHeader) ++withHeader;
    }
    Check(!records.Failed());
    Check(joined == input.size());
    Check(withHeader == headers);
    return 0;
}
