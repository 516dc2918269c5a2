/*
 * Checks the built help file and the encoder program that turns UTF-8 text into code page 932 with
 * CRLF line ends. The HelpFile tests compare the built file with its source and then read it
 * through the memo store's index and body readers. The EncoderTest cases run the program on small
 * inputs in a temporary folder and judge it by exit code and output file. The paths come from
 * KANVO_ macros that must be string literals at compile time.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include "common/codepage.h"
#include "memo/store/memo_format.h"
#include "memo/store/memo_store.h"

namespace {

using namespace Qt::StringLiterals;

QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(HelpFile, BuiltFileIsTheSourceTextInCodePage932WithCrLf) {
    const QByteArray built = ReadBytes(QStringLiteral(KANVO_HELP_BUILT));
    // An unreadable file reads as empty, and two empty texts would compare equal, so both are
    // checked first.
    ASSERT_FALSE(built.isEmpty());
    const QString source = QString::fromUtf8(ReadBytes(QStringLiteral(KANVO_HELP_SOURCE)));
    ASSERT_FALSE(source.isEmpty());

    QString expected = source;
    // The source must hold plain LF line ends; a CRLF in it would become CR CR LF here and fail
    // the comparison.
    expected.replace(u"\n"_s, u"\r\n"_s);
    EXPECT_EQ(cp932::Decode(built), expected);
    // Equal counts mean that no LF stands without a CR before it.
    EXPECT_EQ(built.count("\n"), built.count("\r\n"));
    EXPECT_TRUE(built.endsWith("\r\n"));
}

TEST(HelpFile, ListsItsMemosWithTitlesStampsAndBodies) {
    const QString path = QStringLiteral(KANVO_HELP_BUILT);
    const memo::MemoIndex index = memo::ReadMemoIndex(path);
    ASSERT_TRUE(index.exists);
    ASSERT_TRUE(index.error.Ok());
    EXPECT_GE(index.entries.size(), 10);

    // Every line that looks like a header is one of the memos: no body line
    // turns into a memo of its own.
    int headers = 0;
    for (const QString& line : cp932::Decode(ReadBytes(path)).split(u"\r\n"_s)) {
        if (memo::IsHeaderLine(line)) ++headers;
    }
    EXPECT_EQ(headers, index.entries.size());

    const QRegularExpression stamp(u"^\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d$"_s);
    QSet<QString> titles;
    for (const memo::IndexEntry& entry : index.entries) {
        SCOPED_TRACE(entry.title.toStdString());
        EXPECT_FALSE(entry.title.isEmpty());
        EXPECT_FALSE(titles.contains(entry.title));
        titles.insert(entry.title);
        EXPECT_TRUE(stamp.match(entry.stamp).hasMatch()) << entry.stamp.toStdString();
        // The body is looked up with the title and stamp the index has just given, so both readers
        // must agree on each header.
        const memo::MemoBody body = memo::ReadMemoBody(path, entry.title, entry.stamp);
        EXPECT_TRUE(body.found);
        EXPECT_FALSE(body.body.trimmed().isEmpty());
    }
}

class EncoderTest : public ::testing::Test {
protected:
    // Returns the encoder's exit code, or -1 if it did not end normally, which no test takes for
    // one of the codes it expects.
    int Run(const QByteArray& input) {
        QFile in(dir_.filePath(u"in.txt"_s));
        // EXPECT is used because ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(in.open(QIODevice::WriteOnly));
        in.write(input);
        // Closing flushes the input to disk before the other process reads it.
        in.close();
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With AddressSanitizer, a leak found at exit would change the exit code the tests
        // compare; other builds ignore the variable.
        env.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0"_s);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(KANVO_ENCODER), {in.fileName(), Out()});
        EXPECT_TRUE(p.waitForFinished(30000));
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    // The fixture does not create the out folder, so the encoder has to.
    QString Out() const { return dir_.filePath(u"out/HELP.KVN"_s); }

    QTemporaryDir dir_;
};

TEST_F(EncoderTest, WritesCrLfWhateverTheLineEnds) {
    // The input starts with a UTF-8 byte order mark, which must not reach the output. LF, a lone
    // CR and CRLF each become one CRLF, and the last line gets the end it lacked.
    ASSERT_EQ(Run("\xEF\xBB\xBF[\xE3\x83\xA1\xE3\x83\xA2] 97/05/04 12:30\nA\rB\r\nC"), 0);
    EXPECT_EQ(ReadBytes(Out()), QByteArray("[\x83\x81\x83\x82] 97/05/04 12:30\r\nA\r\nB\r\nC\r\n"));
}

TEST_F(EncoderTest, RefusesCharactersCodePage932CannotHold) {
    // "𠮷" and an emoji have no code; an invalid UTF-8 byte is no text.
    for (const QByteArray& input : {QByteArray("ok\n\xF0\xA0\xAE\xB7\n"),
                                    QByteArray("\xF0\x9F\x98\x80"), QByteArray("a\xFFz")}) {
        SCOPED_TRACE(input.toHex().toStdString());
        EXPECT_EQ(Run(input), 1);
        // No output may be left, even when good text comes before the bad character as in the
        // first input.
        EXPECT_FALSE(QFile::exists(Out()));
    }
}

}  // namespace
