#include "memo/list/core/list_rewrites.h"

#include <gtest/gtest.h>

#include "common/atomic_file.h"
#include "memo/list/core/memo_search.h"
#include "memo/list/core/sort_rules.h"
#include "memo/store/memo_format.h"
#include "memo/store/memo_store.h"
#include "tests/memo/store/memo_test_files.h"

namespace {

using memo::IndexEntry;
using namespace memo_list;
using namespace memo_test;

// Records whose bytes show any re-encoding: a duplicate code (NEC row 13
// "≒" 0x8790 and its JIS twin 0x81E0 decode to the same character), a byte
// that does not decode, a bare LF and a body line that begins with "[".
const QByteArray kLead = "written before any memo\r\n\r\n";
const QByteArray kA = "[alpha] 97/05/04 12:30\r\n\x87\x90 dup\r\nodd \x80\xFD\n";
const QByteArray kB = "[Beta] 97/05/03 09:10\r\n[see] 5/4 at 3 o'clock\r\n";
const QByteArray kC = "[cat] 97/05/05 08:00\r\nlast line without end";

class ListRewriteTest : public MemoFileTest {
protected:
    QList<IndexEntry> Index() const { return memo::ReadMemoIndex(path_).entries; }
};

TEST_F(ListRewriteTest, SortWritesRecordsAsTheyWere) {
    // kC has no line end: it gets one where a record follows it, and keeps
    // its bytes where it stays last.
    const QByteArray original = kLead + kA + kB + kC;
    struct Case {
        SortColumn column;
        SortOrder order;
        QByteArray expected;
    };
    const Case cases[] = {
        // "B" < "a" < "c" by code value.
        {SortColumn::Title, SortOrder::Ascending, kLead + kB + kA + kC},
        // A record moved from the end gets its line end.
        {SortColumn::Title, SortOrder::Descending, kLead + kC + "\r\n" + kA + kB},
        {SortColumn::Stamp, SortOrder::Ascending, kLead + kB + kA + kC},
    };
    for (const Case& c : cases) {
        WriteBytes(path_, original);
        const QList<IndexEntry> rows = Index();
        ASSERT_EQ(rows.size(), 3);
        const ListRewriteResult result =
            RewriteInIndexOrder(path_, rows, ExchangeSort(rows, c.column, c.order));
        ASSERT_TRUE(result.error.Ok()) << result.error.ToString().toStdString();
        EXPECT_EQ(result.missingRows, 0);
        EXPECT_EQ(ReadBytes(path_), c.expected);
        // The undo copy is the file as it was.
        EXPECT_EQ(ReadBytes(memo::UndoCopyName(path_)), original);
    }
}

TEST_F(ListRewriteTest, SortKeepsTwoMemosSharingAHeader) {
    const QByteArray first = memo_test::Rec("same", "97/05/04 12:30", {"first body"});
    const QByteArray second = memo_test::Rec("same", "97/05/04 12:30", {"second body"});
    const QByteArray other = memo_test::Rec("aaa", "97/05/01 00:00", {"x"});
    WriteBytes(path_, first + second + other);
    const QList<IndexEntry> rows = Index();
    const ListRewriteResult result = RewriteInIndexOrder(
        path_, rows, ExchangeSort(rows, SortColumn::Title, SortOrder::Ascending));
    ASSERT_TRUE(result.error.Ok());
    // Each row writes its own record: neither is written twice nor dropped.
    const QByteArray bytes = ReadBytes(path_);
    EXPECT_TRUE(bytes.startsWith(other));
    EXPECT_EQ(bytes.size(), (first + second + other).size());
    EXPECT_TRUE(bytes.contains(first) && bytes.contains(second));
}

TEST_F(ListRewriteTest, MemosBeyondTheIndexSurviveSortAndMove) {
    const QByteArray original = GeneratedFile(150);
    QByteArray tail;
    for (int i = 101; i <= 150; ++i) tail += GeneratedRecord(i);
    WriteBytes(path_, original);
    QList<IndexEntry> rows = Index();
    ASSERT_EQ(rows.size(), 100);
    ListRewriteResult sorted = RewriteInIndexOrder(
        path_, rows, ExchangeSort(rows, SortColumn::Stamp, SortOrder::Ascending));
    ASSERT_TRUE(sorted.error.Ok());
    QByteArray bytes = ReadBytes(path_);
    EXPECT_EQ(bytes.size(), original.size());
    // Memos 101-150 follow the sorted rows in their file order.
    EXPECT_TRUE(bytes.endsWith(tail));
    EXPECT_TRUE(bytes.startsWith(GeneratedRecord(1)));  // the oldest stamp sorts first

    // The last index row moved to the top: the memos after it stay put.
    WriteBytes(path_, original);
    rows = Index();
    const ListRewriteResult moved = MoveMemo(path_, rows, 99, 0, std::nullopt);
    ASSERT_TRUE(moved.error.Ok());
    bytes = ReadBytes(path_);
    EXPECT_TRUE(bytes.startsWith(GeneratedRecord(100) + GeneratedRecord(1)));
    EXPECT_TRUE(bytes.endsWith(GeneratedRecord(99) + tail));
    EXPECT_EQ(bytes.size(), original.size());

    // The first row moved last among the index rows, not after memo 150.
    WriteBytes(path_, original);
    ASSERT_TRUE(MoveMemo(path_, Index(), 0, 99, std::nullopt).error.Ok());
    EXPECT_TRUE(ReadBytes(path_).endsWith(GeneratedRecord(100) + GeneratedRecord(1) + tail));
}

TEST_F(ListRewriteTest, MovePlacesTheMemoAndKeepsTheRest) {
    struct Case {
        int from, to;
        QByteArray expected;
    };
    const QByteArray original = kLead + kB + kA + kC;
    const Case cases[] = {
        {2, 0, kLead + kC + "\r\n" + kB + kA},
        // The record that stays last keeps its bytes, without a line end.
        {0, 1, kLead + kA + kB + kC},
        {0, 2, kLead + kA + kC + "\r\n" + kB},
        {1, 2, kLead + kB + kC + "\r\n" + kA},
    };
    for (const Case& c : cases) {
        WriteBytes(path_, original);
        const ListRewriteResult result = MoveMemo(path_, Index(), c.from, c.to, std::nullopt);
        ASSERT_TRUE(result.error.Ok());
        EXPECT_EQ(ReadBytes(path_), c.expected) << c.from << "->" << c.to;
        EXPECT_EQ(ReadBytes(memo::UndoCopyName(path_)), original);
    }
}

TEST_F(ListRewriteTest, MoveWritesAnEditedBody) {
    struct Case {
        QString body;
        QByteArray written;
    };
    memo::StoredRecord stored;
    stored.bytes = kA;
    stored.hasHeader = true;
    stored.headerLength = kA.indexOf('\r');
    const Case cases[] = {
        // The stored body itself: its bytes stay, duplicate code and all.
        {memo_list::BodyOf(stored), kA},
        {"new\r\nlines", "[alpha] 97/05/04 12:30\r\nnew\r\nlines\r\n"},
        // A body ending in a line break keeps its empty last line, as a
        // register writes it.
        {"ends\r\n", "[alpha] 97/05/04 12:30\r\nends\r\n\r\n"},
    };
    for (const Case& c : cases) {
        WriteBytes(path_, kLead + kA + kB);
        ASSERT_TRUE(MoveMemo(path_, Index(), 0, 1, c.body).error.Ok());
        EXPECT_EQ(ReadBytes(path_), kLead + kB + c.written) << c.body.toStdString();
    }
}

TEST_F(ListRewriteTest, FileChangedByAnotherProgram) {
    const QByteArray kCat = memo_test::Rec("cat", "97/05/05 08:00", {"meow"});
    WriteBytes(path_, kB + kCat + kA);
    const QList<IndexEntry> rows = Index();
    // Meanwhile another program put a memo at the top and removed "cat".
    const QByteArray added = memo_test::Rec("new", "97/05/09 10:00", {"from elsewhere"});
    WriteBytes(path_, added + kB + kA);
    ListRewriteResult result = RewriteInIndexOrder(
        path_, rows, ExchangeSort(rows, SortColumn::Title, SortOrder::Ascending));
    ASSERT_TRUE(result.error.Ok());
    EXPECT_EQ(result.missingRows, 1);
    // Nothing it wrote is lost: its memo follows the sorted rows.
    EXPECT_EQ(ReadBytes(path_), kB + kA + added);

    // A moved memo that is gone leaves the file as it is.
    WriteBytes(path_, kB + kCat + kA);
    const QList<IndexEntry> again = Index();
    WriteBytes(path_, kB + kA);
    result = MoveMemo(path_, again, 1, 0, std::nullopt);
    EXPECT_EQ(result.error.step, FileStep::Abandoned);
    EXPECT_EQ(ReadBytes(path_), kB + kA);
}

TEST_F(ListRewriteTest, FailingRewriteLeavesTheFile) {
    const QByteArray original = kLead + kB + kA + kC;
    for (FileStep step : {FileStep::Open, FileStep::Write, FileStep::Sync, FileStep::Rename}) {
        for (int op = 0; op < 2; ++op) {
            WriteBytes(path_, original);
            const QList<IndexEntry> rows = Index();
            SetFileFaultHook([&](FileStep s, const QString&) { return s == step; });
            const ListRewriteResult result = op == 0 ? RewriteInIndexOrder(path_, rows, {2, 1, 0})
                                                     : MoveMemo(path_, rows, 2, 0, std::nullopt);
            SetFileFaultHook({});
            EXPECT_FALSE(result.error.Ok()) << FileStepText(step).toStdString() << op;
            EXPECT_EQ(ReadBytes(path_), original);
        }
    }
}

TEST_F(ListRewriteTest, FindMemoRowOnePass) {
    const QByteArray first = memo_test::Rec("same", "97/05/04 12:30", {"plain"});
    const QByteArray second = memo_test::Rec("same", "97/05/04 12:30", {"needle here"});
    const QByteArray third = memo_test::Rec("Needle title", "97/05/01 00:00", {"x"});
    const QByteArray fourth = memo_test::Rec("two", "97/05/01 00:01", {"end of one", "line"});
    WriteBytes(path_, kLead + first + second + third + fourth);
    const QList<IndexEntry> rows = Index();
    struct Case {
        int start;
        QString search;
        bool matchCase;
        int row;
    };
    const Case cases[] = {
        // The second memo of a shared title is searched for its own row.
        {0, "needle", true, 1},  {2, "needle", true, -1},    {2, "needle", false, 2},
        {0, "NEEDLE", false, 1}, {0, "one line", false, -1}, {0, "written before", false, -1},
        {3, "line", false, 3},
    };
    for (const Case& c : cases) {
        const FindResult found = FindMemoRow(path_, rows, c.start, c.search, c.matchCase);
        EXPECT_TRUE(found.error.Ok());
        EXPECT_EQ(found.row, c.row) << c.search.toStdString() << " from " << c.start;
    }
    // An index sorted without its file: each row still searches its own memo.
    // (Rows with one header take its records in file order.)
    const QList<IndexEntry> sorted = {rows[3], rows[2], rows[0], rows[1]};
    EXPECT_EQ(FindMemoRow(path_, sorted, 0, "line", true).row, 0);
    EXPECT_EQ(FindMemoRow(path_, sorted, 1, "needle", true).row, 3);
    EXPECT_EQ(FindMemoRow(path_, sorted, 1, "plain", true).row, 2);
    EXPECT_EQ(FindMemoRow(path_, sorted, 1, "Needle", true).row, 1);
    EXPECT_EQ(FindMemoRow(path_, sorted, 1, "absent", true).row, -1);
}

}  // namespace
