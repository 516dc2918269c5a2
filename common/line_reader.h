#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstdio>

// Streams a file line by line as raw bytes. Accepts CR LF, LF and CR line
// ends; a last line without an end is still a line. Each line is handed out
// with and without its end, so untouched lines can be copied byte for byte.
class LineReader {
public:
    explicit LineReader(const QString& path);
    // The same reading over bytes already in memory (a file's content), so a
    // caller holding them, and the fuzz targets, run this reader without a
    // file. The bytes are not copied: they must outlive the reader.
    struct InMemory {};
    LineReader(InMemory, QByteArrayView content);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool IsOpen() const { return file_ != nullptr || inMemory_; }
    // Next line without its end; false at the end of the file or on a read error.
    bool Next();
    QByteArray Line() const { return QByteArray(data_ + lineStart_, lineLength_); }
    // The line's bytes, its end included (empty end on a last unterminated line).
    QByteArray RawLine() const { return QByteArray(data_ + lineStart_, rawLength_); }
    const char* LineData() const { return data_ + lineStart_; }
    qsizetype LineLength() const { return lineLength_; }
    qsizetype RawLength() const { return rawLength_; }
    bool HasLineEnd() const { return rawLength_ > lineLength_; }
    bool Failed() const { return failed_; }

private:
    bool Fill();

    std::FILE* file_ = nullptr;
    qsizetype chunk_ = 1 << 16;  // bytes asked for per read
    QByteArray buffer_;
    const char* data_ = nullptr;
    qsizetype begin_ = 0;  // first unread byte in buffer_
    qsizetype end_ = 0;    // bytes held in buffer_
    qsizetype lineStart_ = 0;
    qsizetype lineLength_ = 0;
    qsizetype rawLength_ = 0;
    bool eof_ = false;
    bool failed_ = false;
    bool inMemory_ = false;  // buffer_ holds the whole content; nothing to fill
};

// The first CR or LF in [from, end), or null. Looked for in short windows, so
// that in a file whose lines end in CR alone each line costs its own length,
// not a search to the end of the buffer for an LF.
const char* FindLineEnd(const char* from, const char* end);

// Splits text (a box's content, a body) at CR LF, LF and CR; an empty text is one empty line.
QStringList SplitTextLines(const QString& text);

// Reads a whole file into lines without their ends; false when it cannot be read.
bool ReadAllLines(const QString& path, QList<QByteArray>* lines);
