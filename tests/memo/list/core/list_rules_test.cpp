#include <gtest/gtest.h>

#include "memo/list/core/list_rewrites.h"
#include "memo/list/core/reorder_rules.h"
#include "memo/list/core/search_rules.h"
#include "memo/list/core/sort_rules.h"

namespace {

using memo::IndexEntry;
using namespace memo_list;

QStringList Column(const QList<IndexEntry>& rows, const QList<int>& order, SortColumn column) {
    QStringList out;
    for (int i : order) out << (column == SortColumn::Title ? rows[i].title : rows[i].stamp);
    return out;
}

TEST(SortRules, KeysByCodeValues) {
    struct Case {
        QStringList keys;
        SortColumn column;
        SortOrder order;
        QStringList sorted;
    };
    const Case cases[] = {
        {{"b", "A", "a"}, SortColumn::Title, SortOrder::Ascending, {"A", "a", "b"}},
        {{"b", "A", "a"}, SortColumn::Title, SortOrder::Descending, {"b", "a", "A"}},
        // A mark sorts after Latin letters and before hiragana.
        {{"あさ", "★印", "zoo", "Apple"},
         SortColumn::Title,
         SortOrder::Ascending,
         {"Apple", "zoo", "★印", "あさ"}},
        {{"97/05/04 12:34", "97/05/04 09:10"},
         SortColumn::Stamp,
         SortOrder::Ascending,
         {"97/05/04 09:10", "97/05/04 12:34"}},
        // The year 2000 (00) comes before every stamp of 1997.
        {{"97/12/31 23:59", "00/01/01 00:00", "97/01/01 00:00"},
         SortColumn::Stamp,
         SortOrder::Ascending,
         {"00/01/01 00:00", "97/01/01 00:00", "97/12/31 23:59"}},
        {{"97/01/01 00:00", "00/01/01 00:00"},
         SortColumn::Stamp,
         SortOrder::Descending,
         {"97/01/01 00:00", "00/01/01 00:00"}},
        {{}, SortColumn::Title, SortOrder::Ascending, {}},
    };
    for (const Case& c : cases) {
        QList<IndexEntry> rows;
        for (const QString& key : c.keys) {
            rows.append(c.column == SortColumn::Title ? IndexEntry{key, "97/05/04 12:30"}
                                                      : IndexEntry{"t", key});
        }
        EXPECT_EQ(Column(rows, ExchangeSort(rows, c.column, c.order), c.column), c.sorted)
            << c.keys.join(',').toStdString();
    }
}

TEST(SortRules, SortedIndexStaysAsItIs) {
    const QList<IndexEntry> rows = {{"a", "1"}, {"b", "2"}, {"c", "3"}};
    EXPECT_EQ(ExchangeSort(rows, SortColumn::Title, SortOrder::Ascending), (QList<int>{0, 1, 2}));
}

TEST(SortRules, ExchangeSortIsNotStable) {
    // The exchange sort of the index: equal keys do not keep their order.
    const QList<IndexEntry> rows = {{"b", "1"}, {"b", "2"}, {"a", "3"}};
    EXPECT_EQ(ExchangeSort(rows, SortColumn::Title, SortOrder::Ascending), (QList<int>{2, 1, 0}));
}

TEST(ReorderRules, BoundariesAndTarget) {
    // Rows 240 twips high: a press in row 5 and a drop in row 2.
    const double h = 240;
    const int s = RowBoundary(5 * h + 130, h);
    const int d = RowBoundary(2 * h + 130, h);
    EXPECT_EQ(s, 5);
    EXPECT_EQ(d, 2);
    EXPECT_EQ(ReorderTarget(5, s, d), 1);
    EXPECT_EQ(RowBoundary(0, h), -1);
    EXPECT_EQ(RowBoundary(119, h), -1);
    EXPECT_EQ(RowBoundary(120, h), 0);
}

TEST(ReorderRules, EachRuleWithItsMessage) {
    using Kind = ReorderDecision::Kind;
    struct Case {
        int r, n, t;
        Kind kind;
        QString message;
        bool asks;
        int newRow;
    };
    const QString same = "移動先が移動元と同じ場所です。";
    const Case cases[] = {
        {3, 8, -1, Kind::Top, "データを先頭に移動します。", true, 0},
        {3, 8, -5, Kind::Top, "データを先頭に移動します。", true, 0},
        // Row 0 to the top is still asked: the file is written with it first.
        {0, 8, -1, Kind::Top, "データを先頭に移動します。", true, 0},
        {3, 8, 3, Kind::OneDown, "データを１つ下に移動します。", true, 4},
        // The last row cannot go one lower.
        {7, 8, 7, Kind::SamePlace, same, false, 7},
        {3, 8, 2, Kind::SamePlace, same, false, 3},
        {3, 8, 7, Kind::Last, "データを最後に移動します。", true, 7},
        {3, 8, 12, Kind::Last, "データを最後に移動します。", true, 7},
        // The last row dropped below itself stays last.
        {7, 8, 9, Kind::SamePlace, same, false, 7},
        // Row 5 up to t = 1: the third place, as the message says.
        {5, 8, 1, Kind::ToPlace, "データを 3番目に移動します。", true, 2},
        // Two boundaries lower from row 2: " 5番目" and the fifth place.
        {2, 8, 3, Kind::ToPlace, "データを 5番目に移動します。", true, 4},
        {0, 8, 5, Kind::ToPlace, "データを 7番目に移動します。", true, 6},
        {0, 1, -1, Kind::Top, "データを先頭に移動します。", true, 0},
        {0, 1, 0, Kind::SamePlace, same, false, 0},
    };
    for (const Case& c : cases) {
        const ReorderDecision got = DecideReorder(c.r, c.n, c.t);
        SCOPED_TRACE(testing::Message() << "r=" << c.r << " n=" << c.n << " t=" << c.t);
        EXPECT_EQ(got.kind, c.kind);
        EXPECT_EQ(got.message, c.message);
        EXPECT_EQ(got.asks, c.asks);
        EXPECT_EQ(got.newRow, c.newRow);
    }
}

TEST(SearchRules, Comparison) {
    struct Case {
        QString text, search;
        bool matchCase;
        qsizetype from, at;
    };
    const Case cases[] = {
        {"xxABCxx", "abc", false, 0, 2},
        {"xxABCxx", "abc", true, 0, -1},
        {"xxABCxx", "ABC", true, 0, 2},
        {"abc abc", "abc", true, 1, 4},
        {"abc", "abc", true, 3, -1},
        // Full-width letters have case too.
        {"ｍｅｍｏ", "ＭＥＭＯ", false, 0, 0},
        // Positions stay where they are after "ß".
        {"ßabc", "ABC", false, 0, 1},
        // A text over two lines: the line break stands between.
        {"one end\r\nstart two", "end start", false, 0, -1},
        {"one end\r\nstart two", "endstart", false, 0, -1},
        {"anything", "", false, 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindText(c.text, c.search, c.from, c.matchCase), c.at)
            << c.text.toStdString() << " / " << c.search.toStdString();
    }
    EXPECT_TRUE(IsBlankSearch(QStringLiteral(" 　\t")));
    EXPECT_TRUE(IsBlankSearch(QString()));
    EXPECT_FALSE(IsBlankSearch(QStringLiteral(" a ")));
}

TEST(SearchRules, HistoryOffersTheFirstFiveTexts) {
    SearchHistory history;
    EXPECT_TRUE(history.Offered().isEmpty());
    const QStringList texts = {"one", "two", "two", "four", "five", "six", "seven"};
    for (const QString& text : texts) {
        QStringList combo = history.Offered();
        combo << text;
        history.Store(combo);
    }
    // Duplicates count; the sixth text is kept in slot 5 but never offered.
    EXPECT_EQ(history.Offered(), (QStringList{"one", "two", "two", "four", "five"}));
    EXPECT_EQ(history.Slot(5), "seven");
}

}  // namespace

namespace {

TEST(ListRewriteRules, RowsShownMatchTheFileOnce) {
    using memo::IndexEntry;
    const QList<IndexEntry> file = {{"a", "1"}, {"same", "2"}, {"same", "2"}, {"c", "3"}};
    // Shown sorted without the file; one row the file no longer has.
    const QList<IndexEntry> shown = {{"same", "2"}, {"c", "3"}, {"same", "2"}, {"gone", "9"}};
    EXPECT_EQ(memo_list::MatchRowsToFile(shown, file), (QList<int>{1, 3, 2, -1}));
    EXPECT_EQ(memo_list::MatchRowsToFile(file, file), (QList<int>{0, 1, 2, 3}));
    // With the places the rows were listed from, two memos sharing a header
    // keep apart: the second "same" sorted above the first stays the second.
    const QList<IndexEntry> sorted = {{"a", "1"}, {"c", "3"}, {"same", "2"}, {"same", "2"}};
    EXPECT_EQ(memo_list::MatchRowsToFile(sorted, file, {0, 3, 2, 1}), (QList<int>{0, 3, 2, 1}));
    // A place whose record lost its header falls back to the first free match.
    const QList<IndexEntry> changed = {{"same", "2"}, {"new", "0"}, {"same", "2"}, {"c", "3"}};
    EXPECT_EQ(memo_list::MatchRowsToFile(sorted, changed, {0, 3, 2, 1}), (QList<int>{-1, 3, 2, 0}));
}

TEST(ListRewriteRules, MovedFileOrder) {
    struct Case {
        const char* what;
        int fileCount;
        QList<int> placed;  // each shown row's record
        int from, to;
        QList<int> order;
    };
    const Case cases[] = {
        // An index in file order: the same as moving the rows.
        {"to the top", 5, {0, 1, 2, 3, 4}, 3, 0, {3, 0, 1, 2, 4}},
        {"first row to the top", 3, {0, 1, 2}, 0, 0, {0, 1, 2}},
        {"to the end", 5, {0, 1, 2, 3, 4}, 1, 4, {0, 2, 3, 4, 1}},
        {"between", 5, {0, 1, 2, 3, 4}, 4, 1, {0, 4, 1, 2, 3}},
        // Shown sorted without the file (records 2, 0, 1 as rows 0..2): only
        // the dragged record moves, after the one it now follows on screen.
        {"sorted, down one", 3, {2, 0, 1}, 0, 1, {0, 2, 1}},
        {"sorted, to the top", 4, {3, 2, 1, 0}, 2, 0, {1, 0, 2, 3}},
        {"sorted, to the end", 4, {3, 2, 1, 0}, 1, 3, {0, 1, 3, 2}},
        // A row the file lacks gives way to the row above it.
        {"after a row that is gone", 3, {0, -1, 1, 2}, 3, 2, {0, 2, 1}},
        // Records no row shows (written since by another program) stay put.
        {"file longer than the rows", 4, {1, 0, 2}, 0, 1, {0, 1, 2, 3}},
        {"file longer, to the end", 4, {1, 0, 2}, 0, 2, {0, 2, 3, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(memo_list::MovedFileOrder(c.fileCount, c.placed, c.from, c.to), c.order)
            << c.what;
    }
}

TEST(ListRewriteRules, MovedOrder) {
    EXPECT_EQ(memo_list::MovedOrder(5, 4, 0), (QList<int>{4, 0, 1, 2, 3}));
    EXPECT_EQ(memo_list::MovedOrder(5, 0, 4), (QList<int>{1, 2, 3, 4, 0}));
    EXPECT_EQ(memo_list::MovedOrder(5, 1, 3), (QList<int>{0, 2, 3, 1, 4}));
    EXPECT_EQ(memo_list::MovedOrder(3, 1, 1), (QList<int>{0, 1, 2}));
}

}  // namespace
