/*
 * Checks the layout step of memo printing on its own: a title and a body, or the sizes of a
 * drawing, go in with the page's measures, and positioned lines or rectangles come out. No printer
 * or real font takes part, because FakeWidth gives a character one of two widths and expected
 * positions can be worked out by hand. The first test pins exact positions for short bodies; the
 * others cover page breaks, wrapping, surrogate pairs, a very long body and a clipped drawing.
 * Lengths are in twips.
 */
#include "memo/print/core/print_layout.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace memo_print {
namespace {

// Five full-width spaces, 1000 twips by FakeWidth. A body line begins with it once; the pieces it
// wraps into do not repeat it.
const QString kIndent = QStringLiteral("　　　　　");

// Full-width characters 200 twips, others 100: easy sums in the tables.
double FakeWidth(const QString& ch) {
    // Only the first UTF-16 unit counts: a surrogate pair begins at 0xD800 or above, so it is as
    // wide as one full-width character. The string must not be empty, as at(0) needs a unit.
    return ch.at(0).unicode() < 0x100 ? 100 : 200;
}

// Width, height and line height: 13000 / 250 gives 52 lines a page and 9000 takes 45 full-width
// characters, so the short table cases neither wrap nor leave page 0.
constexpr PageMetrics kA4{9000, 13000, 250};

struct TextCase {
    const char* name;
    QString body;
    // An entry is page, x, y and text. x is 500 for a body without a line break and 0 for the
    // bodies with breaks.
    QList<PrintedLine> body_lines;  // after the title line (y 0) and the empty line (y 250)
};

TEST(LayoutTextMemo, TitleEmptyLineAndBodyTable) {
    const QList<TextCase> cases = {
        {"one line, 500 in", QStringLiteral("買い物"), {{0, 500, 500, kIndent + "買い物"}}},
        {"empty body is the indent alone, 500 in", QString(), {{0, 500, 500, kIndent}}},
        {"three lines without a final break",
         QStringLiteral("一\r\n二\r\n三"),
         {{0, 0, 500, kIndent + "一"}, {0, 0, 750, kIndent + "二"}, {0, 0, 1000, kIndent + "三"}}},
        {"ending in CR LF: no extra empty line",
         QStringLiteral("一\r\n二\r\n"),
         {{0, 0, 500, kIndent + "一"}, {0, 0, 750, kIndent + "二"}}},
        {"an empty line prints the indent alone",
         QStringLiteral("一\r\n\r\n三"),
         {{0, 0, 500, kIndent + "一"}, {0, 0, 750, kIndent}, {0, 0, 1000, kIndent + "三"}}},
        {"bare LF, and a leading LF gives an empty first line",
         QStringLiteral("\nb\nc"),
         {{0, 0, 500, kIndent}, {0, 0, 750, kIndent + "b"}, {0, 0, 1000, kIndent + "c"}}},
        {"a CR not before an LF stays",
         QStringLiteral("a\rb\nc"),
         {{0, 0, 500, kIndent + "a\rb"}, {0, 0, 750, kIndent + "c"}}},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TextMemoLayout layout =
            LayoutTextMemo(QStringLiteral("予定"), c.body, kA4, FakeWidth);
        // Ends the test on an empty result, since first() needs a line to return.
        ASSERT_GE(layout.lines.size(), 1);
        EXPECT_EQ(layout.lines.first(),
                  (PrintedLine{0, 0, 0, QStringLiteral("　　　　【　予定　】")}));
        EXPECT_EQ(layout.lines.mid(1), c.body_lines);
        EXPECT_EQ(layout.pageCount, 1);
    }
}

TEST(LayoutTextMemo, LongBodyContinuesOnNewPagesWithEveryLine) {
    QStringList body;
    for (int i = 1; i <= 200; ++i) body << QStringLiteral("行%1").arg(i);
    const PageMetrics page{9000, 2500, 250};  // ten lines a page
    const TextMemoLayout layout =
        LayoutTextMemo(QStringLiteral("長い"), body.join(QStringLiteral("\r\n")), page, FakeWidth);

    // Title, empty line, 200 lines: 202 line slots, ten a page.
    EXPECT_EQ(layout.pageCount, 21);
    ASSERT_EQ(layout.lines.size(), 201);
    for (int i = 1; i <= 200; ++i) {
        const PrintedLine& line = layout.lines.at(i);
        const int slot = i + 1;
        EXPECT_EQ(line.text, kIndent + QStringLiteral("行%1").arg(i));
        EXPECT_EQ(line.page, slot / 10) << i;
        EXPECT_EQ(line.y, (slot % 10) * 250) << i;
        EXPECT_LE(line.y + page.lineHeight, page.height);
    }
}

TEST(LayoutTextMemo, LongLinesWrapAtTheRightEdge) {
    const PageMetrics page{2000, 13000, 250};  // ten full-width characters
    // The indent takes five; the one-line body is 500 in, so 7.5 fit there.
    const QString body = QStringLiteral("あいうえおかきくけこさしす");
    const TextMemoLayout one = LayoutTextMemo(QString(), body, page, FakeWidth);
    ASSERT_EQ(one.lines.size(), 1 + 3);
    // The indent ends at 500 + 1000 = 1500, which leaves 500 twips for two characters of 200. The
    // next piece has 1500 twips and takes seven, and the last four follow.
    EXPECT_EQ(one.lines.at(1), (PrintedLine{0, 500, 500, kIndent + "あい"}));
    EXPECT_EQ(one.lines.at(2), (PrintedLine{0, 500, 750, QStringLiteral("うえおかきくけ")}));
    EXPECT_EQ(one.lines.at(3), (PrintedLine{0, 500, 1000, QStringLiteral("こさしす")}));

    // Lines of a longer body start at the left: ten characters a line.
    const TextMemoLayout many =
        LayoutTextMemo(QString(), body + QStringLiteral("\nabc"), page, FakeWidth);
    ASSERT_EQ(many.lines.size(), 1 + 3);
    // From x 0 the indent and five characters fill the 2000 twips exactly, so a piece may end
    // right on the edge. The other eight fit on the next line.
    EXPECT_EQ(many.lines.at(1).text, kIndent + "あいうえお");
    EXPECT_EQ(many.lines.at(2).text, QStringLiteral("かきくけこさしす"));
    EXPECT_EQ(many.lines.at(3).text, kIndent + "abc");

    // The title line wraps the same way; nothing is lost.
    const TextMemoLayout title = LayoutTextMemo(body, QStringLiteral("x"), page, FakeWidth);
    QString printed;
    // The body "x" fits on one line (500 + 1000 + 100), so the entries before the last one belong
    // to the title.
    for (const PrintedLine& line : title.lines.mid(0, title.lines.size() - 1)) printed += line.text;
    EXPECT_EQ(printed, TitleLine(body));
    EXPECT_EQ(title.lines.last().text, kIndent + "x");
}

TEST(LayoutTextMemo, SurrogatePairsAreNeverSplitAndNarrowPagesEnd) {
    const PageMetrics page{100, 13000, 250};  // narrower than any full-width character
    const QString body = QStringLiteral("𠮷𠮷");
    const TextMemoLayout layout =
        LayoutTextMemo(QString(), body + QStringLiteral("\n"), page, FakeWidth);
    QStringList texts;
    // The empty title's own characters wrap one to a line too, so the body is counted from the
    // end. A character wider than the page still gets a line, which lets the layout finish.
    for (const PrintedLine& line : layout.lines.mid(layout.lines.size() - 7)) texts << line.text;
    // One character a line: five indent spaces, then each pair whole.
    EXPECT_EQ(texts.mid(5), (QStringList{QStringLiteral("𠮷"), QStringLiteral("𠮷")}));
}

TEST(LayoutTextMemo, TwoMegabyteBodyLaysOutWhole) {
    const QString body(2 * 1024 * 1024, QLatin1Char('x'));
    const PageMetrics page{9000, 13000, 250};
    const TextMemoLayout layout = LayoutTextMemo(QStringLiteral("t"), body, page, FakeWidth);
    // Only the number of characters is compared: 2097152 and five for the indent. The title is
    // 1700 twips wide and takes one line, the one mid(1) skips.
    qsizetype chars = 0;
    for (const PrintedLine& line : layout.lines.mid(1)) chars += line.text.size();
    EXPECT_EQ(chars, body.size() + kIndent.size());
    EXPECT_GT(layout.pageCount, 1);
}

TEST(LayoutDrawing, TitleFrameAndPictureFromTheTopLeft) {
    const DrawingLayout layout =
        LayoutDrawing(QStringLiteral("≡絵"), QSize(246, 177), QSize(200, 300), 15);
    EXPECT_EQ(layout.title, (PrintedLine{0, 0, 0, QStringLiteral("≡絵")}));
    // At 15 twips a pixel the box is 246 * 15 = 3690 by 177 * 15 = 2655. The picture would be 3000
    // by 4500, so only its height is cut.
    EXPECT_EQ(layout.frame, QRect(0, 0, 3690, 2655));
    // The picture is cut to the box: its pixels outside are not the box's.
    EXPECT_EQ(layout.picture, QRect(0, 0, 3000, 2655));
}

}  // namespace
}  // namespace memo_print
