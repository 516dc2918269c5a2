#include "memo/list/core/all_files_search.h"

#include <gtest/gtest.h>

#include "memo/list/core/memo_search.h"
#include "tests/memo/store/memo_test_files.h"

namespace {

using namespace memo_list;
using namespace memo_test;

class AllFilesSearchTest : public MemoFileTest {
protected:
    QString File(const QString& name) const { return folder_ + u'/' + name; }
    static QList<SearchHit> Run(const QStringList& files, const QString& text, bool matchCase,
                                QList<SkippedFile>* skipped = nullptr, qint64 budget = 1 << 16) {
        AllFilesSearch search(files, text, matchCase);
        int steps = 0;
        while (search.Step(budget)) ++steps;
        EXPECT_TRUE(search.Finished());
        EXPECT_EQ(search.BytesDone(), search.BytesTotal());
        if (skipped) *skipped = search.Skipped();
        return search.Hits();
    }
};

TEST_F(AllFilesSearchTest, EveryMemoOfEveryFile) {
    // The 300th memo of a 400-memo file holds the text; the index lists 100.
    QByteArray big;
    for (int i = 1; i <= 400; ++i) {
        big += Rec(TitleOf(i), StampOf(i),
                   {i == 300 ? QStringLiteral("ここに検索語がある") : QStringLiteral("なし")});
    }
    WriteBytes(File("A.KVN"), big);
    WriteBytes(File("b.kvn"),
               "before any memo 検索語\r\n" + Rec("検索語の題", "97/05/01 10:00", {"x"}));
    WriteBytes(File("C.KVN"), Rec("c", "97/05/02 10:00", {"nothing"}));
    WriteBytes(File("other.txt"), Rec("d", "97/05/02 10:00", {"検索語"}));
    const QStringList files = MemoFilesIn(folder_);
    ASSERT_EQ(files.size(), 3);
    const QList<SearchHit> hits = Run(files, QStringLiteral("検索語"), false);
    ASSERT_EQ(hits.size(), 2);
    EXPECT_EQ(hits[0].file, File("A.KVN"));
    EXPECT_EQ(hits[0].record, 299);
    EXPECT_EQ(hits[0].title, TitleOf(300));
    EXPECT_EQ(hits[0].stamp, StampOf(300));
    EXPECT_EQ(hits[0].line, QStringLiteral("ここに検索語がある"));
    EXPECT_FALSE(hits[0].inHeader);
    // The lines before the first header belong to no memo.
    EXPECT_EQ(hits[1].file, File("b.kvn"));
    EXPECT_EQ(hits[1].record, 0);
    EXPECT_TRUE(hits[1].inHeader);
    const std::optional<PlacedMemo> placed = ReadMemoAt(File("A.KVN"), 299);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->body, QStringLiteral("ここに検索語がある"));
}

TEST_F(AllFilesSearchTest, ComparisonAndBytes) {
    // "ァ" is 0x83 0x40: its second byte is "@", which must not count.
    WriteBytes(File("A.KVN"),
               Rec("t", "97/05/01 10:00",
                   {"ァ", "Mixed Case Text", "ｍｅｍｏ", "end of one", "next line"}));
    struct Case {
        QString text;
        bool matchCase;
        int hits;
    };
    const Case cases[] = {
        {"@", true, 0},          {"mixed case", false, 1}, {"mixed case", true, 0},
        {"Mixed Case", true, 1}, {"ＭＥＭＯ", false, 1},   {"ＭＥＭＯ", true, 0},
        {"one next", false, 0},  {"97/05/01", false, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run({File("A.KVN")}, c.text, c.matchCase).size(), c.hits)
            << c.text.toStdString() << " " << c.matchCase;
    }
    // "≒" stored under its NEC code and under its JIS code: both are found.
    WriteBytes(File("B.KVN"), "[t] 97/05/01 10:00\r\nnec \x87\x90\r\njis \x81\xE0\r\n");
    EXPECT_EQ(Run({File("B.KVN")}, QStringLiteral("≒"), true).size(), 2);
}

TEST_F(AllFilesSearchTest, HitsAcrossReadBlocks) {
    // Several megabytes, read in blocks of one: hits near every block edge.
    QByteArray bytes;
    int expected = 0;
    for (int i = 1; bytes.size() < (5 << 20); ++i) {
        const bool hit = i % 997 == 0;
        expected += hit;
        bytes += Rec(TitleOf(i), StampOf(i),
                     {QString(200, u'あ'), hit ? QStringLiteral("needle") : QStringLiteral("hay")});
    }
    WriteBytes(File("BIG.KVN"), bytes);
    for (qint64 budget : {qint64(1) << 12, qint64(1) << 30}) {
        const QList<SearchHit> hits =
            Run({File("BIG.KVN")}, QStringLiteral("NEEDLE"), false, nullptr, budget);
        ASSERT_EQ(hits.size(), expected);
        for (const SearchHit& hit : hits) EXPECT_EQ((hit.record + 1) % 997, 0);
    }
}

TEST_F(AllFilesSearchTest, UnreadableAndBinaryFilesAreNamedAndSkipped) {
    WriteBytes(File("A.KVN"), QByteArray("\x00\x01binary\x00needle", 15));
    WriteBytes(File("B.KVN"), Rec("t", "97/05/01 10:00", {"needle"}));
    WriteBytes(File("C.KVN"), Rec("t", "97/05/01 10:00", {"needle"}));
    QFile::setPermissions(File("C.KVN"), QFileDevice::Permissions());
    const bool unreadable = !PermissionsAreIgnored(folder_);
    QList<SkippedFile> skipped;
    const QList<SearchHit> hits = Run(MemoFilesIn(folder_), "needle", true, &skipped);
    QFile::setPermissions(File("C.KVN"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_EQ(skipped.size(), unreadable ? 2 : 1);
    EXPECT_EQ(skipped[0].file, File("A.KVN"));
    if (unreadable) {
        EXPECT_EQ(skipped[1].file, File("C.KVN"));
        EXPECT_EQ(hits.size(), 1);
    }
    EXPECT_EQ(hits[0].file, File("B.KVN"));
}

}  // namespace
