/*
 * Checks that deleting a memo takes one record out of its file and leaves the other bytes as they
 * were. The tests write raw bytes to a temporary folder, call DeleteMemoRecord with a title and a
 * time stamp, and compare what is on disk afterwards. A delete that worked leaves the former
 * content in the undo copy, while a record that is not found changes nothing and makes no copy.
 * Moving a whole memo file to its undo copy is tested at the end.
 */
#include "memo/special/core/memo_delete.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "common/codepage.h"
#include "memo/store/memo_format.h"

namespace {

// Returns a text instead of failing, so that in a comparison a file that is gone cannot pass for
// an empty one.
QByteArray Read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return "<missing>";
    return file.readAll();
}

// Opened without text mode, so CR LF and bare LF reach the disk unchanged. The destructor of QFile
// closes the file, which flushes it before the code under test reads it.
void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Records with bytes a re-encode would change: 0x8790 (NEC "≒") has the same
// character as 0x81E0, and an undecodable byte pair; one record uses bare
// LF, and the last one ends without a line end, which it keeps while it
// stays last.
const QByteArray kLead = "lines before the first memo\r\n";
// The last pair is appended after encoding: going through the character would lose which of its
// two codes was meant.
const QByteArray kFirst = cp932::Encode(u"[買い物] 97/05/04 12:30\r\n牛乳\r\n") + "\x87\x90\r\n";
const QByteArray kMiddle = cp932::Encode(u"[〆報告書] 97/05/20 00:00\n目次\n") + "\xFF\xFE\n";
const QByteArray kLast = cp932::Encode(u"[電話] 97/05/01 09:00\r\n℡03-1234-5678");

// What identifies a record: the title between the brackets of its header line and the stamp after
// them, as written. The body plays no part.
struct Record {
    QString title, stamp;
};

TEST(DeleteMemoRecord, RemovesOneRecordAndKeepsTheOthersBytes) {
    // The lead text belongs to no record, so it stays in front even when the first record goes.
    const QByteArray file = kLead + kFirst + kMiddle + kLast;
    struct Case {
        const char* name;
        Record record;
        QByteArray expected;
    } cases[] = {
        {"first", {u"買い物"_qs, "97/05/04 12:30"}, kLead + kMiddle + kLast},
        {"middle", {u"〆報告書"_qs, "97/05/20 00:00"}, kLead + kFirst + kLast},
        {"last", {u"電話"_qs, "97/05/01 09:00"}, kLead + kFirst + kMiddle},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("KANVO.KVN");
        Write(path, file);
        const special::DeleteResult result =
            special::DeleteMemoRecord(path, c.record.title, c.record.stamp);
        EXPECT_TRUE(result.found) << c.name;
        EXPECT_TRUE(result.error.Ok()) << c.name << result.error.ToString().toStdString();
        EXPECT_EQ(Read(path), c.expected) << c.name;
        // The copy is the complete file from before the delete, with the deleted record still in
        // it.
        EXPECT_EQ(Read(memo::UndoCopyName(path)), file) << c.name;
        EXPECT_FALSE(QFileInfo::exists(memo::TempFileName(path))) << c.name;
    }
}

// Title and stamp need not be unique. The bodies 一 and 二 differ so that the remaining bytes tell
// which twin was removed.
TEST(DeleteMemoRecord, OnlyTheFirstOfTwinsGoes) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.kvn");
    const QByteArray twin1 = cp932::Encode(u"[同じ] 97/05/04 12:30\r\n一\r\n");
    const QByteArray twin2 = cp932::Encode(u"[同じ] 97/05/04 12:30\r\n二\r\n");
    Write(path, twin1 + kFirst + twin2);
    EXPECT_TRUE(special::DeleteMemoRecord(path, u"同じ"_qs, "97/05/04 12:30").found);
    EXPECT_EQ(Read(path), kFirst + twin2);
}

TEST(DeleteMemoRecord, RecordsBeyondTheIndexSurviveDeletingTheLastListedRow) {
    // 101 records: the index lists 100; deleting the 100th must keep the 101st.
    QTemporaryDir dir;
    const QString path = dir.filePath("big.KVN");
    QByteArray before, after;
    // Counting starts at 0, so m99 is the 100th record and m100 the 101st, and "after" leaves out
    // i = 99 alone.
    for (int i = 0; i < 101; ++i) {
        const QByteArray record =
            QStringLiteral("[m%1] 97/05/04 12:30\r\nbody %1\r\n").arg(i).toLatin1();
        before += record;
        if (i != 99) after += record;
    }
    Write(path, before);
    EXPECT_TRUE(special::DeleteMemoRecord(path, "m99", "97/05/04 12:30").found);
    EXPECT_EQ(Read(path), after);
}

// A record that is not there is no error: the error stays Ok and only "found" tells that nothing
// was deleted.
TEST(DeleteMemoRecord, HeaderNotFoundLosesNothing) {
    struct Case {
        const char* name;
        Record record;
    } cases[] = {
        {"title gone", {u"消えた"_qs, "97/05/04 12:30"}},
        {"stamp differs", {u"買い物"_qs, "97/05/04 12:31"}},
        // A body line is no record even when it looks like the start of one.
        {"body text", {u"牛乳"_qs, ""}},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("KANVO.KVN");
        const QByteArray file = kLead + kFirst + kMiddle + kLast;
        Write(path, file);
        const special::DeleteResult result =
            special::DeleteMemoRecord(path, c.record.title, c.record.stamp);
        EXPECT_FALSE(result.found) << c.name;
        EXPECT_TRUE(result.error.Ok()) << c.name;
        EXPECT_EQ(Read(path), file) << c.name;
        // Making a copy here would replace the one kept from an earlier delete, although nothing
        // was deleted this time.
        EXPECT_FALSE(QFileInfo::exists(memo::UndoCopyName(path))) << c.name;
    }
}

// A missing file counts as one without records, and the call must not create it.
TEST(DeleteMemoRecord, MissingFileFindsNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath("none.KVN");
    const special::DeleteResult result = special::DeleteMemoRecord(path, "a", "97/05/04 12:30");
    EXPECT_FALSE(result.found);
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(MoveMemoFileToUndoCopy, MovesReplacingAnOlderCopy) {
    QTemporaryDir dir;
    const QString path = dir.filePath("KANVO.KVN");
    Write(path, kFirst);
    Write(memo::UndoCopyName(path), "older copy");
    bool moved = false;
    EXPECT_TRUE(special::MoveMemoFileToUndoCopy(path, &moved).Ok());
    EXPECT_TRUE(moved);
    EXPECT_FALSE(QFileInfo::exists(path));
    // The name is spelled out here instead of coming from UndoCopyName, which fixes it on disk:
    // KANVO.KVN becomes KANVO.$_$.
    EXPECT_EQ(Read(dir.filePath("KANVO.$_$")), kFirst);

    // Nothing to move: no error, nothing moved, the copy stays.
    EXPECT_TRUE(special::MoveMemoFileToUndoCopy(path, &moved).Ok());
    // The flag was still true from the first call, so this shows that the function sets it to
    // false itself.
    EXPECT_FALSE(moved);
    EXPECT_EQ(Read(dir.filePath("KANVO.$_$")), kFirst);
}

}  // namespace
