/*
 * Splits a file, bytes in memory or decoded text into lines ended by LF, CR or CR LF. Next
 * searches the unread bytes between begin_ and end_, calls Fill when they hold no line end, and
 * records the line as offsets into the buffer. Fill moves the unread bytes to the front and may
 * reallocate, so positions taken before it must be worked out again. After a read error an
 * unfinished last line is not returned.
 */
#include "common/line_reader.h"

#include <sys/stat.h>

#include <QFile>
#include <algorithm>
#include <cstring>

#include "common/regular_file.h"

namespace {
constexpr qsizetype kChunk = 1 << 16;
}

LineReader::LineReader(const QString& path) {
    file_ = regular_file::Open(path, "rb");
    // A small file gets a small buffer: memo files are often opened many
    // times in a row (index, body, rewrite), most of them a few kilobytes.
    if (file_) {
        struct stat st {};
        if (::fstat(fileno(file_), &st) == 0 && S_ISREG(st.st_mode) && st.st_size < kChunk) {
            chunk_ = std::max<qsizetype>(4096, static_cast<qsizetype>(st.st_size) + 1);
        }
    }
    buffer_.resize(chunk_);
    data_ = buffer_.constData();
}

// fromRawData does not copy, so the content must outlive the reader. With eof_ set from the start,
// Fill returns before it could move or resize the bytes.
LineReader::LineReader(InMemory, QByteArrayView content)
    : buffer_(QByteArray::fromRawData(content.data(), content.size())),
      data_(buffer_.constData()),
      end_(content.size()),
      eof_(true),
      inMemory_(true) {}

LineReader::~LineReader() {
    if (file_) std::fclose(file_);
}

bool LineReader::Fill() {
    if (eof_ || !file_) return false;
    // Keep the unread tail at the front, growing the buffer for very long lines.
    const qsizetype tail = end_ - begin_;
    if (begin_ > 0 && tail > 0) std::memmove(buffer_.data(), buffer_.data() + begin_, tail);
    begin_ = 0;
    end_ = tail;
    if (buffer_.size() - end_ < chunk_) buffer_.resize(end_ + chunk_);
    const size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_);
    if (got == 0) {
        if (std::ferror(file_)) failed_ = true;
        eof_ = true;
    }
    end_ += static_cast<qsizetype>(got);
    data_ = buffer_.constData();
    return got > 0;
}

bool LineReader::Next() {
    if (!IsOpen() || failed_) return false;
    qsizetype scanFrom = begin_;
    for (;;) {
        const char* base = buffer_.constData();
        const char* hit = FindLineEnd(base + scanFrom, base + end_);
        if (hit) {
            qsizetype pos = hit - base;
            qsizetype endLen = 1;
            if (*hit == '\r') {
                if (pos + 1 >= end_ && !eof_) {
                    // A CR at the end of the buffer may be the first half of CR LF.
                    const qsizetype offset = pos - begin_;
                    Fill();
                    base = buffer_.constData();
                    // Fill has moved the line to the front, so the CR is found again by its
                    // distance from begin_.
                    pos = begin_ + offset;
                }
                if (pos + 1 < end_ && base[pos + 1] == '\n') endLen = 2;
            }
            lineStart_ = begin_;
            lineLength_ = pos - begin_;
            rawLength_ = lineLength_ + endLen;
            begin_ = pos + endLen;
            return true;
        }
        const qsizetype scanned = end_ - begin_;
        if (!Fill()) {
            if (failed_) return false;
            // Nothing follows the last line end, so "a\n" gives one line; an unended "a" is
            // returned below with equal lengths.
            if (end_ == begin_) return false;
            lineStart_ = begin_;
            lineLength_ = rawLength_ = end_ - begin_;
            begin_ = end_;
            return true;
        }
        // Bytes already searched are skipped, so a line spanning many chunks is not rescanned from
        // its start.
        scanFrom = begin_ + scanned;
    }
}

const char* FindLineEnd(const char* from, const char* end) {
    // Without the window, text ended only by CR would have its whole remaining buffer searched for
    // an LF on every call.
    constexpr qsizetype kWindow = 512;
    for (const char* w = from; w < end;) {
        const char* windowEnd = end - w > kWindow ? w + kWindow : end;
        const auto* lf = static_cast<const char*>(std::memchr(w, '\n', windowEnd - w));
        // The CR search stops at the LF, so a CR found here is the earlier of the two.
        const auto* cr = static_cast<const char*>(std::memchr(w, '\r', (lf ? lf : windowEnd) - w));
        if (cr) return cr;
        if (lf) return lf;
        w = windowEnd;
    }
    return nullptr;
}

bool ReadAllLines(const QString& path, QList<QByteArray>* lines) {
    LineReader reader(path);
    if (!reader.IsOpen()) return false;
    lines->clear();
    while (reader.Next()) lines->append(reader.Line());
    return !reader.Failed();
}

QStringList SplitTextLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') continue;
        lines << text.mid(start, i - start);
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    // The rest is added even when empty, unlike in LineReader: "a\r\n" gives "a" and "", and empty
    // text gives one empty line.
    lines << text.mid(start);
    return lines;
}
