#include "memo/hyper/core/outline.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QString>

#include "memo/hyper/core/hyper_record.h"

namespace {

using namespace hyper;

const QString kTitle = u"計画"_qs;

// A main window's view of the outline: the boxes and the state.
struct Outline {
    OutlineState state;
    QString body;
    QString title = kTitle;
    bool nothingToSave = false;

    explicit Outline(QString text) : body(std::move(text)) {}

    bool Click(OutlineButton button) {
        const OutlineStepResult r = OutlineStep(state, button, body, kTitle);
        if (!r.acted) return false;
        body = r.bodyText;
        title = r.titleText;
        nothingToSave = r.nothingToSave;
        return true;
    }
    void Left() { Click(OutlineButton::Left); }
    void Right() { Click(OutlineButton::Right); }
};

// Two parents, each with two children one full-width space in.
const QString kTwoParents = u"親一\r\n　子一\r\n　子二\r\n親二\r\n　子三\r\n　子四"_qs;

TEST(OutlineView, HidesDeeperLinesAndMarksTheLinesThatHideThem) {
    const struct {
        QString body;
        int level;
        QString view;
        int visible;
        bool marked;
    } cases[] = {
        {kTwoParents, 1, u"親一 ▼\r\n親二 ▼\r\n"_qs, 2, true},
        {kTwoParents, 2, kTwoParents, 6, false},
        {u"a\r\n　b\r\n　　c\r\n　d"_qs, 1, u"a ▼\r\n"_qs, 1, true},
        {u"a\r\n　b\r\n　　c\r\n　d"_qs, 2, u"a\r\n　b ▼\r\n　d"_qs, 3, true},
        // The indent inside a line comes first: that line is not marked.
        {u"a　b\r\n　c\r\nd"_qs, 1, u"a　b\r\nd"_qs, 2, false},
        {u"a　b\r\n　　c\r\nd"_qs, 2, u"a　b ▼\r\nd"_qs, 2, true},
        {u"a　　b\r\n　　c\r\nd"_qs, 2, u"a　　b\r\nd"_qs, 2, false},
        // The last line is handled like the others, with or without its end.
        {u"a\r\n　b\r\n"_qs, 1, u"a ▼\r\n"_qs, 1, true},
        {u"a\r\nb"_qs, 1, u"a\r\nb"_qs, 2, false},
        {u"　a\r\n　b"_qs, 1, u""_qs, 0, false},
        {u""_qs, 1, u""_qs, 0, false},
        // LF or CR alone end lines too; a marked line ends in CR LF.
        {u"a\n　b\nc"_qs, 1, u"a ▼\r\nc"_qs, 2, true},
        {u"a\r　b\rc"_qs, 1, u"a ▼\r\nc"_qs, 2, true},
        // Every break in a view is CR LF: a lone CR, then a hidden line, then
        // an empty line ended by a lone LF stay two breaks, not one.
        {u"a　b\r　c\r\n\nd"_qs, 1, u"a　b\r\n\r\nd"_qs, 3, false},
        // Half-width spaces are no indent.
        {u"a\r\n  b"_qs, 1, u"a\r\n  b"_qs, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.toStdString() + " @" + std::to_string(c.level));
        const OutlineView v = BuildOutlineView(c.body, c.level);
        EXPECT_EQ(v.text, c.view);
        EXPECT_EQ(v.visibleLines, c.visible);
        EXPECT_EQ(v.anyMarked, c.marked);
    }
}

// The counts come from a table of every level at once, the text from a walk
// over the lines: both agree at every level, shallow or thousands deep.
TEST(OutlineView, CountsAgreeWithTheTextAtEveryLevel) {
    QString body;
    for (int lead : {0, 1, 4095, 4096, 0, 4097, 5000, 2, 0, 3, 4096, 4096, 6000}) {
        body += QString(lead, kOutlineIndentChar) + u"x"_qs;
        if (lead == 2) body += QString(4100, kOutlineIndentChar) + u"y"_qs;  // a deep inner run
        body += u"\r\n"_qs;
    }
    for (int level : {1, 2, 3, 4, 5, 4094, 4095, 4096, 4097, 4098, 4100, 4101, 4999, 5000, 5001,
                      5999, 6000, 6001}) {
        SCOPED_TRACE(level);
        const OutlineView v = BuildOutlineView(body, level);
        EXPECT_EQ(v.visibleLines, v.text.count(u"\r\n"_qs));
        EXPECT_EQ(v.anyMarked, v.text.contains(kOutlineMark));
    }
    EXPECT_EQ(BuildOutlineView(body, 4097).visibleLines, 10);
    EXPECT_TRUE(BuildOutlineView(body, 4097).anyMarked);
    EXPECT_FALSE(BuildOutlineView(body, 6001).anyMarked);
}

TEST(OutlineStep, LeftDeeperRightBack) {
    Outline o(u"a\r\n　b\r\n　　c\r\n　d"_qs);
    o.Left();
    EXPECT_EQ(o.body, u"a ▼\r\n"_qs);
    EXPECT_EQ(o.title, u"計画 - 1"_qs);
    EXPECT_EQ(o.state.level, 2);
    EXPECT_TRUE(o.nothingToSave);
    o.Left();
    EXPECT_EQ(o.body, u"a\r\n　b ▼\r\n　d"_qs);
    EXPECT_EQ(o.title, u"計画 - 2"_qs);
    EXPECT_EQ(o.state.level, 3);
    o.Right();
    EXPECT_EQ(o.body, u"a ▼\r\n"_qs);
    EXPECT_EQ(o.title, u"計画 - 1"_qs);
    EXPECT_EQ(o.state.level, 2);
    // A right click at level 1 brings back the full body and the plain title.
    o.Right();
    EXPECT_EQ(o.body, u"a\r\n　b\r\n　　c\r\n　d"_qs);
    EXPECT_EQ(o.title, kTitle);
    EXPECT_EQ(o.state.level, 1);
    // With no view on show a right click does nothing, even with an older
    // view's body still saved.
    o.body = u"別のメモ"_qs;
    EXPECT_FALSE(o.Click(OutlineButton::Right));
    EXPECT_EQ(o.body, u"別のメモ"_qs);
}

TEST(OutlineStep, LeftPastTheDeepestLevelShowsEverythingAndStartsAgain) {
    Outline o(kTwoParents);
    o.Left();
    EXPECT_EQ(o.title, u"計画 - 1"_qs);
    o.Left();
    EXPECT_EQ(o.body, kTwoParents);
    EXPECT_EQ(o.title, kTitle);
    EXPECT_EQ(o.state.level, 1);
    EXPECT_TRUE(o.nothingToSave);
    o.Left();
    EXPECT_EQ(o.body, u"親一 ▼\r\n親二 ▼\r\n"_qs);
}

TEST(OutlineStep, BodyWithoutIndentIsShownUnchangedWithoutLevel) {
    const QString body = u"一行目\r\n二行目"_qs;
    Outline o(body);
    for (int click = 0; click < 2; ++click) {
        o.Left();
        EXPECT_EQ(o.body, body);
        EXPECT_EQ(o.title, kTitle);
        EXPECT_EQ(o.state.level, 1);
    }
}

// Deepest lines two spaces in and none with one: level 2 would show what
// level 1 shows, so it is passed over at once.
TEST(OutlineStep, LevelThatChangesNothingIsPassedOver) {
    const QString body = u"a\r\n　　b\r\nc\r\n　　d"_qs;
    Outline o(body);
    o.Left();
    EXPECT_EQ(o.body, u"a ▼\r\nc ▼\r\n"_qs);
    EXPECT_EQ(o.title, u"計画 - 1"_qs);
    o.Left();
    EXPECT_EQ(o.body, body);
    EXPECT_EQ(o.title, kTitle);
    EXPECT_EQ(o.state.level, 1);

    // The same going back: level 3 shows what level 2 shows.
    Outline back(u"a\r\n　b\r\n　　　c\r\n　　　　d"_qs);
    back.Left();
    back.Left();
    EXPECT_EQ(back.title, u"計画 - 2"_qs);
    back.Left();  // 3 = 2, so 4
    EXPECT_EQ(back.title, u"計画 - 4"_qs);
    EXPECT_EQ(back.body, u"a\r\n　b\r\n　　　c ▼\r\n"_qs);
    back.Right();  // 3 shows 2 lines where 4 showed 3
    EXPECT_EQ(back.title, u"計画 - 3"_qs);
    back.Right();  // 2 = 3, so 1
    EXPECT_EQ(back.title, u"計画 - 1"_qs);
    EXPECT_EQ(back.body, u"a ▼\r\n"_qs);
}

// Nothing visible and nothing marked once repeated a left click for ever
// (no lines shown equalled the fresh count of 0); it ends now, with the body
// as it was.
TEST(OutlineStep, EveryLineIndentedOrEmptyBodyEnds) {
    for (const QString& body : {u"　a\r\n　b\r\n　　c"_qs, u""_qs, u"　"_qs, u"\r\n"_qs}) {
        SCOPED_TRACE(body.toStdString());
        Outline o(body);
        o.Left();
        EXPECT_EQ(o.body, body);
        EXPECT_EQ(o.title, kTitle);
        EXPECT_EQ(o.state.level, 1);
        o.Left();
        EXPECT_EQ(o.body, body);
        EXPECT_FALSE(o.Click(OutlineButton::Right));
    }
}

TEST(ConvertOutlineToHyper, TwoParentsWithTwoChildrenEach) {
    Outline o(kTwoParents);
    o.Left();
    const OutlineConversion c = ConvertOutlineToHyper(o.state, o.body, o.title, 3255, 5235);
    EXPECT_EQ(c.body,
              u"親一 ▼\r\n親二 ▼\r\n"
              "<LNK> 3255, 5235,ＭＳ 明朝, 12\r\n"
              "<POP> 0, 0,ＭＳ 明朝, 12,FF0000,親一 　\r\n"
              "子一\r\n子二\r\n"
              "<POP> 240, 0,ＭＳ 明朝, 12,FF0000,親二 　\r\n"
              "子三\r\n子四"_qs);
    EXPECT_EQ(c.title, u"★計画 - 1"_qs);
    EXPECT_EQ(o.state.level, 1);

    const HyperRecord r = ParseHyperRecord(c.body, c.title);
    EXPECT_TRUE(r.failures.isEmpty());
    EXPECT_EQ(r.memoText, u"親一 ▼\r\n親二 ▼\r\n"_qs);
    ASSERT_EQ(r.MarkerCount(), 2);
    EXPECT_EQ(r.markers[0].top, 0);
    EXPECT_EQ(r.markers[1].top, 240);
    EXPECT_EQ(r.markers[0].left, 0);
    EXPECT_EQ(r.markers[0].colour, 0xFF0000u);
    EXPECT_EQ(r.markers[0].link, u"子一\r\n子二"_qs);
    // The last line, without a line break, is the link of the marker above.
    EXPECT_EQ(r.markers[1].link, u"子三\r\n子四"_qs);
    EXPECT_EQ(r.windowTitle, u"計画 - 1"_qs);
}

TEST(ConvertOutlineToHyper, MarkersSitAtTheirLinesInTheViewAndDeeperLinesKeepTheirRest) {
    Outline o(u"前書き\r\n章一\r\n　節一\r\n　　項\r\n章二\r\n　節二\r\n"_qs);
    o.Left();
    ASSERT_EQ(o.body, u"前書き\r\n章一 ▼\r\n章二 ▼\r\n"_qs);
    const OutlineConversion c = ConvertOutlineToHyper(o.state, o.body, o.title, 100, 200);
    const HyperRecord r = ParseHyperRecord(c.body, c.title);
    ASSERT_EQ(r.MarkerCount(), 2);
    EXPECT_EQ(r.markers[0].top, 240);
    EXPECT_EQ(r.markers[0].caption, u"章一 　"_qs);
    EXPECT_EQ(r.markers[0].link, u"節一\r\n　項"_qs);
    EXPECT_EQ(r.markers[1].top, 480);
    EXPECT_EQ(r.markers[1].link, u"節二"_qs);
}

// A view whose last line has no line break once got "<LNK>" glued onto it,
// so the record was read as memo text. The memo text now ends with CR LF.
TEST(ConvertOutlineToHyper, ViewWithoutFinalLineBreakStillEndsItsText) {
    Outline o(u"親\r\n　子\r\n末尾"_qs);
    o.Left();
    ASSERT_EQ(o.body, u"親 ▼\r\n末尾"_qs);
    const OutlineConversion c = ConvertOutlineToHyper(o.state, o.body, o.title, 100, 200);
    EXPECT_TRUE(c.body.startsWith(u"親 ▼\r\n末尾\r\n<LNK> 100, 200,"_qs));
    const HyperRecord r = ParseHyperRecord(c.body, c.title);
    EXPECT_EQ(r.memoText, u"親 ▼\r\n末尾\r\n"_qs);
    ASSERT_EQ(r.MarkerCount(), 1);
    EXPECT_EQ(r.markers[0].link, u"子"_qs);

    // The user may have edited the view: whatever the box holds comes first.
    OutlineState edited = o.state;
    edited.level = 2;
    const OutlineConversion typed = ConvertOutlineToHyper(edited, u"書き換えた"_qs, o.title, 1, 2);
    EXPECT_TRUE(typed.body.startsWith(u"書き換えた\r\n<LNK> 1, 2,"_qs));
}

// What the level-1 view of each body turns into: the links of its markers
// in order, or the line that stops the conversion because a link cannot
// hold it.
TEST(ConvertOutlineToHyper, LinksAreTheLinesEachParentHides) {
    QString sixteen;
    QStringList sixteenLinks;
    for (int i = 1; i <= 16; ++i) {
        sixteen += u"親%1\r\n　子%1\r\n"_qs.arg(i);
        sixteenLinks << u"子%1"_qs.arg(i);
    }
    const struct {
        const char* name;
        QString body;
        QStringList links;  // of the markers, in order
        int bracketLine;    // 0: converted
    } cases[] = {
        // The view leaves a name holding the indent unmarked, but the lines
        // below it are still its own, not the marker's above.
        {"unmarked parent",
         u"親\r\n　子a\r\n山田　太郎\r\n　子b\r\n　子c"_qs,
         {u"子a"_qs, u"子b\r\n子c"_qs},
         0},
        {"unmarked parent first", u"山田　太郎\r\n　子\r\n親\r\n　孫"_qs, {u"子"_qs, u"孫"_qs}, 0},
        {"hidden lines before any parent belong to none",
         u"　迷子\r\n親\r\n　子"_qs,
         {u"子"_qs},
         0},
        {"sixteen parents all get their marker", sixteen, sixteenLinks, 0},
        {"a child with <", u"親\r\n　a < b\r\n親2\r\n　c"_qs, {}, 2},
        {"a child with >", u"親\r\n　c\r\n親2\r\n　d -> e"_qs, {}, 4},
        {"a child that is an item line", u"親\r\n　<POP> 0, 0,F, 12,0,x"_qs, {}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Outline o(c.body);
        o.Left();
        ASSERT_EQ(o.state.level, 2);
        const QString view = o.body;
        const OutlineConversion converted =
            ConvertOutlineToHyper(o.state, o.body, o.title, 3000, 6000);
        EXPECT_EQ(converted.bracketLine, c.bracketLine);
        if (c.bracketLine > 0) {
            EXPECT_EQ(converted.bracketText, c.body.split(u"\r\n"_qs)[c.bracketLine - 1]);
            EXPECT_EQ(o.state.level, 2);  // the view stays on show
            continue;
        }
        EXPECT_EQ(converted.markers, c.links.size());
        const HyperRecord r = ParseHyperRecord(converted.body, converted.title);
        EXPECT_TRUE(r.failures.isEmpty());
        EXPECT_EQ(r.memoText, view);
        QStringList links;
        for (const LabelItem& m : r.markers) links << m.link;
        EXPECT_EQ(links, c.links.first(qMin(c.links.size(), qsizetype(kSlotCount))));
        EXPECT_EQ(r.extraMarkers, qMax(0, int(c.links.size()) - kSlotCount));
    }
}

TEST(ConvertOutlineToHyper, WithoutViewNothingIsConverted) {
    OutlineState state;
    const OutlineConversion c = ConvertOutlineToHyper(state, u"本文"_qs, kTitle, 1, 2);
    EXPECT_EQ(c.body, u"本文"_qs);
    EXPECT_EQ(c.title, kTitle);
    EXPECT_EQ(state.level, 1);
}

TEST(OutlineStep, LargeBodiesEndQuickly) {
    QElapsedTimer timer;
    timer.start();
    // 20 MB of an outline three levels deep.
    QString outline;
    while (outline.size() < 10'000'000) outline += u"章\r\n　節\r\n　　項\r\n"_qs;
    Outline o(outline);
    o.Left();
    o.Left();
    EXPECT_EQ(o.title, u"計画 - 2"_qs);
    o.Left();
    EXPECT_EQ(o.title, kTitle);
    // One line a million spaces deep under many short ones: every level in
    // between shows the same lines and is passed over.
    QString deep;
    for (int i = 0; i < 200'000; ++i) deep += u"a\r\n"_qs;
    deep += QString(1'000'000, kOutlineIndentChar) + u"z"_qs;
    Outline d(deep);
    d.Left();
    EXPECT_EQ(d.title, u"計画 - 1"_qs);
    d.Left();  // levels 2 .. 1,000,000 change nothing on screen
    EXPECT_EQ(d.title, kTitle);
    EXPECT_EQ(d.body, deep);
    EXPECT_LT(timer.elapsed(), 30'000);
}

}  // namespace
