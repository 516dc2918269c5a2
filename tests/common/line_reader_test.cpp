/*
 * Checks that text is cut at CR LF, at LF and at CR alone, whether it comes from a file, from
 * memory or as a QString. The helpers run one content through a reader and return the lines
 * without their ends, while the raw lines, ends included, can go to a second list. Joined again,
 * the raw lines must equal the input, which shows that no byte was lost or read twice.
 */
#include "common/line_reader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// Line and raw line are both taken before the next call to Next moves the reader on. A null raw
// list means the caller wants the lines only.
QList<QByteArray> Drain(LineReader& reader, QList<QByteArray>* raw) {
    QList<QByteArray> out;
    while (reader.Next()) {
        out << reader.Line();
        if (raw) *raw << reader.RawLine();
    }
    return out;
}

QList<QByteArray> Lines(const QByteArray& content, QList<QByteArray>* raw = nullptr) {
    QTemporaryDir dir;
    const QString path = dir.filePath("f.txt");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    // Closing flushes what QFile still buffers; the reader opens the path on its own and would
    // otherwise miss those bytes.
    f.close();
    LineReader reader(path);
    return Drain(reader, raw);
}

// The same content read from memory.
QList<QByteArray> MemoryLines(const QByteArray& content, QList<QByteArray>* raw = nullptr) {
    // The tag marks the second argument as the text itself, not a path.
    LineReader reader(LineReader::InMemory(), content);
    EXPECT_TRUE(reader.IsOpen());
    const QList<QByteArray> lines = Drain(reader, raw);
    EXPECT_FALSE(reader.Failed());
    return lines;
}

// An end closes a line and does not open another, so "a\r" is one line and empty content is none.
// CR LF counts once, but LF CR is two ends: "\r\r\n\n" reads as CR, CR LF, LF and gives three
// empty lines.
TEST(LineReader, AcceptsEveryLineEnd) {
    struct Case {
        QByteArray content;
        QList<QByteArray> lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"a\r", {"a"}},
        {"\r\r\n\n", {"", "", ""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Lines(c.content), c.lines) << c.content.toStdString();
        QList<QByteArray> raw;
        EXPECT_EQ(MemoryLines(c.content, &raw), c.lines) << c.content.toStdString();
        EXPECT_EQ(raw.join(), c.content) << c.content.toStdString();
    }
}

TEST(LineReader, RawLinesRebuildTheFileAcrossBufferEdges) {
    // Lines of every length around the reader's chunk size, with CR LF split
    // across the chunk boundary.
    QByteArray content;
    for (int i = 0; i < 3; ++i) {
        // In the first round the x's fill offsets 0 to 65534, so CR is byte 65535 and LF byte
        // 65536, the first one past 64 KiB.
        content += QByteArray((1 << 16) - 1 - i, 'x') + "\r\n";
        content += "short\r";
        content += QByteArray(1 << 17, 'y') + "\n";
    }
    content += "tail";
    QList<QByteArray> raw;
    Lines(content, &raw);
    EXPECT_EQ(raw.join(), content);
    // Three lines in each of three rounds, plus the tail that has no line end.
    EXPECT_EQ(raw.size(), 10);
    QList<QByteArray> fromMemory;
    MemoryLines(content, &fromMemory);
    EXPECT_EQ(fromMemory, raw);
}

TEST(LineReader, LinesEndingInCrAloneAcrossSearchWindows) {
    // Long lines whose CR falls before, on and after the edges of the
    // windows the end of a line is looked for in.
    QByteArray content;
    QList<QByteArray> expected;
    // A line of 511 has its CR at index 511, the last of a 512-byte stretch; a line of 512 has it
    // at the first index of the next.
    for (int length : {0, 1, 510, 511, 512, 513, 1023, 1024, 1025, 70000}) {
        expected << QByteArray(length, 'c');
        content += expected.last() + "\r";
    }
    // The LF line must stop at its own end and not run on to the CR that follows 701 bytes later.
    content += QByteArray(600, 'l') + "\n" + QByteArray(700, 'm') + "\r\n";
    expected << QByteArray(600, 'l') << QByteArray(700, 'm');
    QList<QByteArray> raw;
    EXPECT_EQ(Lines(content, &raw), expected);
    EXPECT_EQ(raw.join(), content);
}

// The nearer of the two characters wins, whichever it is: with LF at 600 and CR at 611 the answer
// is 600. A null pointer means neither occurs, and the loop turns it into -1 for the comparison.
TEST(LineReader, FindLineEndGivesTheFirstCrOrLf) {
    const std::pair<QByteArray, qsizetype> cases[] = {
        {"", -1},
        {"abc", -1},
        {"ab\r\n", 2},
        {"ab\n\r", 2},
        {QByteArray(511, 'x') + "\r", 511},
        {QByteArray(512, 'x') + "\r", 512},
        {QByteArray(513, 'x') + "\n", 513},
        {QByteArray(1024, 'x') + "\r" + QByteArray(10, 'y') + "\n", 1024},
        {QByteArray(600, 'x') + "\n" + QByteArray(10, 'y') + "\r", 600},
        {QByteArray(2000, 'x'), -1},
    };
    for (const auto& [text, at] : cases) {
        const char* end = FindLineEnd(text.constData(), text.constData() + text.size());
        EXPECT_EQ(end ? end - text.constData() : -1, at) << text.size();
    }
}

TEST(LineReader, MissingFileIsNotOpen) {
    LineReader reader("/nonexistent/dir/file");
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_FALSE(reader.Next());
}

}  // namespace

namespace {

// Here the ends separate lines, unlike in the reader: there is one line more than there are ends,
// so "a\r\n" gives a trailing empty line and empty text gives one empty line.
TEST(SplitTextLines, EveryLineEnd) {
    const std::pair<QString, QStringList> cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\rc", {"a", "b", "c"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\n", {"a", ""}},
    };
    for (const auto& [text, lines] : cases)
        EXPECT_EQ(SplitTextLines(text), lines) << text.toStdString();
}

}  // namespace
