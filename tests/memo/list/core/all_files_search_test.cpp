/*
 * Runs the stepwise text search over real memo files, written as raw bytes under folder_ so that
 * exact cp932 codes, NUL bytes and file types can be set up. Most tests hand a list of paths to
 * Run, which steps one search to its end and returns the hits and, on request, the skipped files.
 * The limit test drives the search itself because it also reads the limit flag. A hit carries its
 * file and a record number counted from 0, which ReadMemoAt accepts to open the memo.
 */
#include "memo/list/core/all_files_search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QHash>

#include "memo/list/core/memo_search.h"
#include "tests/memo/store/memo_test_files.h"

namespace {

using namespace memo_list;
using namespace memo_test;

class AllFilesSearchTest : public MemoFileTest {
protected:
    QString File(const QString& name) const { return folder_ + u'/' + name; }
    // Step returns true while work remains, so hits and skipped files are taken only after it has
    // returned false. The byte counts must agree at the end even when files were skipped, or
    // progress would stop short of the total.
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
    // The extension counts in either case, and other.txt stays out although it holds the text.
    ASSERT_EQ(files.size(), 3);
    const QList<SearchHit> hits = Run(files, QStringLiteral("検索語"), false);
    // One hit from each of A.KVN and b.kvn. The text also stands ahead of b.kvn's header, and a
    // third hit would mean that those lines were searched.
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
    // The hit's record number also opens a memo beyond the 100 that the index lists.
    const std::optional<PlacedMemo> placed = ReadMemoAt(File("A.KVN"), 299);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->body, QStringLiteral("ここに検索語がある"));
}

TEST_F(AllFilesSearchTest, ComparisonAndBytes) {
    // "ァ" is 0x83 0x40: its second byte is "@", which must not count.
    // "ア" is 0x83 0x41: folded, its second byte reads as "a".
    WriteBytes(File("A.KVN"),
               Rec("t", "97/05/01 10:00",
                   {"ァ", "Mixed Case Text", "ｍｅｍｏ", "end of one", "next line", "アBcab"}));
    struct Case {
        QString text;
        bool matchCase;
        int hits;
    };
    // "one next" would match only if two lines were joined, and "97/05/01" is found in the header.
    // "abc" would match only from the second byte of "ア", followed by "Bc"; the real "cab" after
    // it is found.
    const Case cases[] = {
        {"@", true, 0},          {"mixed case", false, 1}, {"mixed case", true, 0},
        {"Mixed Case", true, 1}, {"ＭＥＭＯ", false, 1},   {"ＭＥＭＯ", true, 0},
        {"one next", false, 0},  {"97/05/01", false, 1},   {"abc", false, 0},
        {"CAB", false, 1},       {"cab", true, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run({File("A.KVN")}, c.text, c.matchCase).size(), c.hits)
            << c.text.toStdString() << " " << c.matchCase;
    }
}

TEST_F(AllFilesSearchTest, EveryCodeOfACharacterIsFound) {
    // Over the whole code table: each character that several codes decode to
    // is stored under every one of them, one line each, and searched for.
    QHash<QChar, QList<QByteArray>> codesOf;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const QByteArray pair = QByteArray(1, char(lead)) + char(trail);
            const QString text = cp932::Decode(pair);
            // Two bytes that decode to two characters, such as a half-width katakana and a letter,
            // are not one code and are left out.
            if (text.size() == 1) codesOf[text[0]].append(pair);
        }
    }
    QByteArray bytes = "[t] 97/05/01 10:00\r\n";
    QList<QChar> several;
    for (auto it = codesOf.cbegin(); it != codesOf.cend(); ++it) {
        if (it->size() < 2) continue;
        several << it.key();
        for (const QByteArray& code : *it) bytes += "x " + code + "\r\n";
    }
    // Keeps the loop below from passing over an empty or nearly empty list.
    ASSERT_GT(several.size(), 300);
    WriteBytes(File("A.KVN"), bytes);
    for (const QChar c : several) {
        // Ignoring case, the other case's codes count too (Roman numerals).
        qsizetype anyCase = 0;
        // With two codes each for a small and a capital numeral, this gives 4, while the search
        // that matches case finds 2.
        for (const QChar d : several) {
            if (d.toUpper() == c.toUpper()) anyCase += codesOf[d].size();
        }
        EXPECT_EQ(Run({File("A.KVN")}, QString(c), true).size(), codesOf[c].size())
            << std::hex << int(c.unicode());
        EXPECT_EQ(Run({File("A.KVN")}, QString(c), false).size(), anyCase)
            << std::hex << int(c.unicode());
    }
    // The not sign, and a text around it.
    ASSERT_EQ(codesOf[QChar(0xFFE2)].size(), 3);
    EXPECT_EQ(Run({File("A.KVN")}, QStringLiteral("x ￢"), false).size(), 3);
}

TEST_F(AllFilesSearchTest, HitsStopAtTheLimit) {
    struct Case {
        qsizetype lines;
        bool limited;
    };
    // In the first case B.KVN's single hit brings the total to exactly kMaxHits, which must not
    // yet count as limited. In the second, A.KVN alone passes the limit.
    for (const Case c :
         {Case{AllFilesSearch::kMaxHits - 1, false}, Case{AllFilesSearch::kMaxHits + 200, true}}) {
        WriteBytes(File("A.KVN"),
                   Rec("t", "97/05/01 10:00", QStringList(c.lines, QStringLiteral("needle"))));
        WriteBytes(File("B.KVN"), Rec("u", "97/05/01 10:00", {"needle"}));
        AllFilesSearch search({File("A.KVN"), File("B.KVN")}, "NEEDLE", false);
        while (search.Step(1 << 12)) {
        }
        EXPECT_TRUE(search.Finished());
        EXPECT_EQ(search.HitLimitReached(), c.limited);
        EXPECT_EQ(search.Hits().size(), c.limited ? AllFilesSearch::kMaxHits : c.lines + 1);
        // Beyond the limit the next file is not searched.
        EXPECT_EQ(search.Hits().last().file, c.limited ? File("A.KVN") : File("B.KVN"));
    }
}

TEST_F(AllFilesSearchTest, OnlyRegularFilesAreRead) {
    WriteBytes(File("B.KVN"), Rec("t", "97/05/01 10:00", {"needle"}));
    ASSERT_EQ(mkfifo(QFile::encodeName(File("A.KVN")).constData(), 0600), 0);
    // A link is judged by its target, so a link to the FIFO is left out of the listing and skipped
    // by the search as well.
    ASSERT_TRUE(QFile::link(File("A.KVN"), File("C.KVN")));
    EXPECT_EQ(MemoFilesIn(folder_), QStringList{File("B.KVN")});
    // Handed one anyway (it became a FIFO after the listing): skipped at
    // once, not waited on. The alarm ends a run that would wait for ever.
    alarm(60);
    QList<SkippedFile> skipped;
    const QList<SearchHit> hits =
        Run({File("A.KVN"), File("B.KVN"), File("C.KVN")}, "needle", true, &skipped);
    // Cancelled before the assertions, since one that fails returns from the test and a pending
    // alarm would end a later one.
    alarm(0);
    ASSERT_EQ(skipped.size(), 2);
    for (const SkippedFile& file : skipped) {
        EXPECT_EQ(file.reason, QStringLiteral("通常のファイルではありません"));
    }
    ASSERT_EQ(hits.size(), 1);
    EXPECT_EQ(hits[0].file, File("B.KVN"));
}

TEST_F(AllFilesSearchTest, HitsAcrossReadBlocks) {
    // Several megabytes, read in blocks of one: hits near every block edge.
    QByteArray bytes;
    int expected = 0;
    for (int i = 1; bytes.size() < (5 << 20); ++i) {
        const bool hit = i % 997 == 0;
        expected += hit;
        // The first line is 200 two-byte characters, so a record exceeds 400 bytes and hits lie
        // more than 400,000 bytes apart.
        bytes += Rec(TitleOf(i), StampOf(i),
                     {QString(200, u'あ'), hit ? QStringLiteral("needle") : QStringLiteral("hay")});
    }
    WriteBytes(File("BIG.KVN"), bytes);
    // A budget of 4 KiB cuts the work into many steps, while 1 GiB exceeds the whole file. The
    // hits must not depend on it.
    for (qint64 budget : {qint64(1) << 12, qint64(1) << 30}) {
        const QList<SearchHit> hits =
            Run({File("BIG.KVN")}, QStringLiteral("NEEDLE"), false, nullptr, budget);
        ASSERT_EQ(hits.size(), expected);
        // i counts from 1 and record from 0, so the hit for i = 997 is record 996.
        for (const SearchHit& hit : hits) EXPECT_EQ((hit.record + 1) % 997, 0);
    }
}

TEST_F(AllFilesSearchTest, UnreadableAndBinaryFilesAreNamedAndSkipped) {
    // The length is passed because the data begins with a NUL, where a plain string constructor
    // would stop and leave the file empty.
    WriteBytes(File("A.KVN"), QByteArray("\x00\x01binary\x00needle", 15));
    WriteBytes(File("B.KVN"), Rec("t", "97/05/01 10:00", {"needle"}));
    WriteBytes(File("C.KVN"), Rec("t", "97/05/01 10:00", {"needle"}));
    QFile::setPermissions(File("C.KVN"), QFileDevice::Permissions());
    // An account that ignores permissions, such as root, can still read C.KVN. It is then searched
    // rather than skipped, and the expected counts differ.
    const bool unreadable = !PermissionsAreIgnored(folder_);
    QList<SkippedFile> skipped;
    const QList<SearchHit> hits = Run(MemoFilesIn(folder_), "needle", true, &skipped);
    // Restored before the assertions, because a failing ASSERT returns at once and would leave the
    // file without permissions.
    QFile::setPermissions(File("C.KVN"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_EQ(skipped.size(), unreadable ? 2 : 1);
    EXPECT_EQ(skipped[0].file, File("A.KVN"));
    if (unreadable) {
        EXPECT_EQ(skipped[1].file, File("C.KVN"));
        EXPECT_EQ(hits.size(), 1);
    }
    // Holds in both cases, since B.KVN is searched before C.KVN.
    EXPECT_EQ(hits[0].file, File("B.KVN"));
}

}  // namespace
