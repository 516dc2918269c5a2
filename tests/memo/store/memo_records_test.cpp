#include "memo/store/memo_records.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include "memo/store/memo_format.h"
#include "memo/store/memo_store.h"
#include "tests/memo/store/memo_test_files.h"

namespace {

using namespace memo_test;

// The records of a file are read in blocks of 256 kB. Every pass must find a
// header line that straddles the end of the first block, whatever its line
// ends, and copy the bytes around it unchanged.
class BlockEdgeTest : public MemoFileTest {
protected:
    void SetUp() override {
        MemoFileTest::SetUp();
        // Files in memory where there is such a folder: the passes sync
        // every file they write, and this test writes many.
        if (memory_.isValid()) path_ = memory_.path() + QStringLiteral("/境目 の メモ.KVN");
    }
    QTemporaryDir memory_{QStringLiteral("/dev/shm/kanvo edge XXXXXX")};
};

TEST_F(BlockEdgeTest, HeaderLinesAcrossTheBlockEdge) {
    constexpr qsizetype kBlock = 1 << 18;
    const QString stamp = "97/05/04 12:30";
    const QByteArray headerLine = Enc("[境目] " + stamp);
    const qsizetype h = headerLine.size();
    // The record being looked for starts this far from the end of the block.
    const qsizetype offsets[] = {-h - 2, -h - 1, -h, -h + 1, -10, -2, -1, 0, 1, 2};
    // The tail's last line has no end, and no pass gives it one: the last
    // record is as untouched as the others.
    const QByteArray tail =
        GeneratedRecord(1001) + GeneratedRecord(1002) + Enc("[終] 97/05/04 12:31\r\n最後");
    QByteArray filler;
    int fillerHeaders = 0;
    for (; filler.size() < kBlock - 200; ++fillerHeaders) {
        filler += GeneratedRecord(fillerHeaders + 1);
    }
    for (const char* end : {"\r\n", "\n", "\r"}) {
        for (qsizetype offset : offsets) {
            SCOPED_TRACE(testing::Message() << "line end " << int(end[0]) << int(end[1])
                                            << ", record at block end " << offset);
            // Records up to the edge, then a body line that begins with "["
            // but is no header, padded so that the record starts at the offset.
            QByteArray head = filler;
            const qsizetype padLength = kBlock + offset - head.size() - qsizetype(strlen(end));
            head += "[" + QByteArray(padLength - 1, 'x') + end;
            ASSERT_EQ(head.size(), kBlock + offset);
            const QByteArray record = headerLine + end + Enc("本文") + end;
            const QByteArray file = head + record + tail;
            WriteBytes(path_, file);

            QList<memo::StoredRecord> records;
            ASSERT_TRUE(memo::ReadAllRecords(path_, &records).Ok());
            QByteArray joined;
            int withHeader = 0;
            bool found = false;
            for (const memo::StoredRecord& r : records) {
                joined += r.bytes;
                withHeader += r.hasHeader;
                if (r.title == "境目") {
                    found = true;
                    EXPECT_EQ(r.bytes, record);
                    EXPECT_EQ(r.HeaderBytes(), headerLine);
                }
            }
            EXPECT_TRUE(joined == file);
            EXPECT_TRUE(found);
            EXPECT_EQ(withHeader, fillerHeaders + 1 + 3);

            int replaced = 0;
            ASSERT_TRUE(memo::ReplaceMemo(path_, "境目", stamp, "境目", "新", &replaced).Ok());
            EXPECT_EQ(replaced, 1);
            const QByteArray replacedRecord = Rec("境目", stamp, {"新"});
            EXPECT_TRUE(ReadBytes(path_) == head + replacedRecord + tail);

            bool deleted = false;
            ASSERT_TRUE(memo::DeleteMemo(path_, "境目", stamp, &deleted).Ok());
            EXPECT_TRUE(deleted);
            EXPECT_TRUE(ReadBytes(path_) == head + tail);

            WriteBytes(path_, file);
            ASSERT_TRUE(memo::AddMemo(path_, memo::ComposeHeader("新", stamp), "x").Ok());
            EXPECT_TRUE(ReadBytes(path_) == Rec("新", stamp, {"x"}) + file);
            QFile::remove(path_);
        }
    }
    // A "[" that begins the second block but not a line is no header.
    const QByteArray fake = Enc("[偽] " + stamp);
    const QByteArray file = filler + QByteArray(kBlock - filler.size(), 'y') + fake + "\r\n" + tail;
    ASSERT_EQ(file.indexOf(fake), kBlock);
    WriteBytes(path_, file);
    QList<memo::StoredRecord> records;
    ASSERT_TRUE(memo::ReadAllRecords(path_, &records).Ok());
    EXPECT_EQ(records.size(), fillerHeaders + 3);
    bool deleted = true;
    ASSERT_TRUE(memo::DeleteMemo(path_, "偽", stamp, &deleted).Ok());
    EXPECT_FALSE(deleted);
    int replaced = -1;
    ASSERT_TRUE(memo::ReplaceMemo(path_, "偽", stamp, "偽", "新", &replaced).Ok());
    EXPECT_EQ(replaced, 0);
    EXPECT_TRUE(ReadBytes(path_) == file);
}

TEST_F(MemoFileTest, CopyUntilStopsAtTheFirstAcceptedHeaderAndNextGivesIt) {
    const QByteArray pre = Enc("前置き\r\n[x no header\r\n");
    const QByteArray file = pre + Rec("A", "97/05/04 12:30", {"a"}) +
                            Rec("B", "97/05/04 12:31", {"[B] 97/05/04 12:31 の写し"}) +
                            Rec("C", "97/05/04 12:32", {"c"});
    WriteBytes(path_, file);
    const auto startsWith = [](const QString& text) {
        return [bytes = Enc(text)](QByteArrayView header) { return header.startsWith(bytes); };
    };
    const struct {
        const char* name;
        memo::RecordReader::LineTest stop;
        QByteArray copied;  // what CopyUntil wrote
        const char* next;   // title Next gives then ("" = none)
    } cases[] = {
        {"the first header", startsWith("[A]"), pre, "A"},
        {"a header further on", startsWith("[C]"),
         pre + Rec("A", "97/05/04 12:30", {"a"}) +
             Rec("B", "97/05/04 12:31", {"[B] 97/05/04 12:31 の写し"}),
         "C"},
        {"a body line that looks like an accepted header is a header",
         startsWith("[B] 97/05/04 12:31 の"),
         pre + Rec("A", "97/05/04 12:30", {"a"}) + Rec("B", "97/05/04 12:31", {}), "B"},
        {"lines that are no header are never offered", startsWith("[x"), file, ""},
        {"nothing accepted: everything is copied", {}, file, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        memo::RecordReader reader(path_, memo::RecordReader::Headers::BytesOnly);
        memo::RecordWriter writer(path_);
        ASSERT_TRUE(writer.Open());
        ASSERT_TRUE(reader.CopyUntil(&writer, c.stop));
        memo::StoredRecord record;
        const bool more = reader.Next(&record);
        EXPECT_EQ(more, c.next[0] != 0);
        if (more) {
            EXPECT_TRUE(record.title.isEmpty());  // headers were asked for as bytes
            EXPECT_EQ(memo::SplitHeader(cp932::Decode(record.HeaderBytes())).title, c.next);
        }
        ASSERT_TRUE(writer.Commit());
        EXPECT_TRUE(ReadBytes(path_) == c.copied);
        WriteBytes(path_, file);
    }
}

}  // namespace
