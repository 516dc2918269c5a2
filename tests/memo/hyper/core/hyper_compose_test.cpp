/*
 * Checks the text form of a hyper memo from both sides: how it is written and that it reads back.
 * The item line functions format one marker or picture, and ComposeHyperRecord joins the body, the
 * header line and each item line with its link, and marks the title. CheckItemTexts comes before
 * composing, to keep captions on one line and refuse links with angle brackets. The first tests
 * pin the exact text; the later ones pass composed memos through ParseHyperRecord and compare the
 * items.
 */
#include "memo/hyper/core/hyper_compose.h"

#include <gtest/gtest.h>

#include <QString>

#include "memo/hyper/core/hyper_record.h"

namespace {

using namespace hyper;

// Colour, style flags and link keep the defaults of LabelItem, so a test that depends on one of
// them sets it itself.
LabelItem Marker(double top, double left, QString caption) {
    LabelItem m;
    m.top = top;
    m.left = left;
    m.fontName = u"ＭＳ 明朝"_qs;
    m.fontSize = 12;
    m.caption = std::move(caption);
    return m;
}

// A number that is not negative gets a space where the minus sign would stand, hence "<POP> 1440"
// but "<POP>-30". The style letters follow the size directly, and the colour is upper-case hex.
TEST(ComposeItemLines, MarkerLine) {
    LabelItem m = Marker(1440, 120, u"見出し"_qs);
    m.bold = m.underline = true;
    m.colour = 0xFF0000;
    EXPECT_EQ(ComposeLabelItemLine(m), u"<POP> 1440, 120,ＭＳ 明朝, 12BU,FF0000,見出し"_qs);
    // Style letters in the order B, U, I, S; colours without leading zeros.
    m.italic = m.strike = true;
    m.fontSize = 9.75;
    m.colour = 0xFF;
    m.top = -30;
    EXPECT_EQ(ComposeLabelItemLine(m), u"<POP>-30, 120,ＭＳ 明朝, 9.75BUIS,FF,見出し"_qs);
    // Colour 0 must still give a digit, not an empty field. The comma in the caption needs no
    // escape because the caption is the last field.
    LabelItem black = Marker(0, 0, u"a,b"_qs);
    black.colour = 0;
    EXPECT_EQ(ComposeLabelItemLine(black), u"<POP> 0, 0,ＭＳ 明朝, 12,0,a,b"_qs);
}

// The numbers are top, left, height and width, followed by the flag that says whether the size box
// applies. A still picture ignores that flag: both calls write 810, 1215. For an animation it
// decides between the given size and 1, 1.
TEST(ComposeItemLines, PictureLines) {
    EXPECT_EQ(ComposePictureItemLine(PictureKind::Still, 3120, 5335, 810, 1215, false, u"a.bmp"_qs),
              u"<PIC> 3120, 5335, 810, 1215,a.bmp"_qs);
    EXPECT_EQ(ComposePictureItemLine(PictureKind::Still, 0, 0, 810, 1215, true, u"a.bmp"_qs),
              u"<PIC> 0, 0, 810, 1215,a.bmp"_qs);
    // An animation the size box does not size is stored at natural size;
    // the file box's text, interval included, goes in as it stands.
    EXPECT_EQ(ComposePictureItemLine(PictureKind::Animation, 100, 200, 810, 1215, false,
                                     u"m5.bmp, 250"_qs),
              u"<MOV> 100, 200, 1, 1,m5.bmp, 250"_qs);
    EXPECT_EQ(
        ComposePictureItemLine(PictureKind::Animation, 100, 200, 810.5, 1215, true, u"m5.bmp"_qs),
        u"<MOV> 100, 200, 810.5, 1215,m5.bmp"_qs);
}

// The star is added without looking at the text, so "*x" as a command becomes "**x" and an empty
// command becomes a lone "*". Text that is no command passes unchanged.
TEST(ComposeItemLines, CommandLinksGetExactlyOneStar) {
    EXPECT_EQ(ComposeLinkText(u"notepad.exe"_qs, true), u"*notepad.exe"_qs);
    EXPECT_EQ(ComposeLinkText(u"*x"_qs, true), u"**x"_qs);
    EXPECT_EQ(ComposeLinkText(u"注意"_qs, false), u"注意"_qs);
    EXPECT_EQ(ComposeLinkText(QString(), true), u"*"_qs);
    // The item line and its link each get their own line break, the form in which an item stands
    // in the body.
    EXPECT_EQ(AppendedItemText({u"<PIC> 0, 0, 9, 9,a"_qs, u"L"_qs}),
              u"<PIC> 0, 0, 9, 9,a\r\nL\r\n"_qs);
}

TEST(ComposeHyperRecord, WholeBodyAndTitle) {
    const ComposedMemo memo =
        ComposeHyperRecord(u"本文"_qs, u"目次"_qs, {3255, 5235, u"ＭＳ 明朝"_qs, 12},
                           {{u"<POP> 1440, 120,ＭＳ 明朝, 12,FF0000,1"_qs, u"注"_qs}},
                           {{u"<PIC> 3120, 5335, 810, 1215,a.bmp"_qs, QString()}});
    // The picture's empty link still takes a line, hence the two breaks at the end. The body text
    // had no final break and gets one, so that the header starts on a line of its own.
    EXPECT_EQ(memo.body,
              u"本文\r\n"
              "<LNK> 3255, 5235,ＭＳ 明朝, 12\r\n"
              "<POP> 1440, 120,ＭＳ 明朝, 12,FF0000,1\r\n注\r\n"
              "<PIC> 3120, 5335, 810, 1215,a.bmp\r\n\r\n"_qs);
    EXPECT_EQ(memo.title, u"★目次"_qs);
    // The mark goes in front even of a title that has one.
    EXPECT_EQ(ComposeHyperRecord({}, u"★目次"_qs, {}, {}, {}).title, u"★★目次"_qs);
}

// Everything the window can register reads back as it was registered.
TEST(ComposeHyperRecord, WriteThenReadGivesTheSameItems) {
    QList<LabelItem> markers;
    LabelItem styled = Marker(1440, 120, u"見出し, その一"_qs);
    styled.fontName = u"ＭＳ ゴシック"_qs;
    styled.fontSize = 9.75;
    styled.bold = styled.underline = styled.italic = styled.strike = true;
    // Above the largest signed 32-bit number, so the hex text must survive with all 32 bits.
    styled.colour = 0x80000008;
    styled.link = u"二行の\r\n注"_qs;
    markers << styled;
    LabelItem plain = Marker(0.5, 7995, u"<矢印>"_qs);  // "<" in a caption is harmless
    plain.colour = 0;
    // The link's own final break has to be told apart from the one that composing adds: only the
    // added one may be dropped on reading.
    plain.link = u"改行で終わる\r\n"_qs;
    markers << plain;
    LabelItem command = Marker(-10, -20, u""_qs);
    command.link = ComposeLinkText(u"C:\\Program Files\\a.exe /x"_qs, true);
    markers << command;
    // Fills the list up to exactly kSlotCount, the most that may be read without HasExtraItems()
    // turning true. The start index is the number of markers made by hand, so index, caption and
    // link stay in step.
    for (int i = markers.size(); i < kSlotCount; ++i) {
        LabelItem m = Marker(i * 240, 0, QString::number(i + 1));
        m.link = u"+%1"_qs.arg(i);
        markers << m;
    }

    QList<PictureItem> pictures;
    PictureItem still;
    still.top = 3120;
    still.left = 5335;
    still.height = 810.25;
    still.width = 1215;
    // The comma belongs to the file name; for a still picture it must not be taken for the start
    // of an interval.
    still.file = u"C:\\絵\\地図, 古い.bmp"_qs;
    still.link = u"-1"_qs;
    pictures << still;
    PictureItem natural;
    natural.kind = PictureKind::Animation;
    natural.height = natural.width = kNaturalSizeMark;
    natural.file = u"anim5.bmp"_qs;
    natural.intervalMs = 250;
    pictures << natural;
    PictureItem stretched = natural;
    stretched.height = 900;
    stretched.width = 1200;
    // The default interval is left out of the line below, so the reader has to supply it. The
    // picture before it has 250 and is written as "anim5.bmp, 250".
    stretched.intervalMs = kDefaultFrameInterval;
    stretched.link = QString();
    pictures << stretched;

    QList<ItemEntry> markerEntries;
    // The item line does not contain the link, so the link travels beside it in the entry.
    for (const LabelItem& m : markers) markerEntries.append({ComposeLabelItemLine(m), m.link});
    QList<ItemEntry> pictureEntries;
    for (const PictureItem& p : pictures) {
        const bool animation = p.kind == PictureKind::Animation;
        const QString file = animation && p.intervalMs != kDefaultFrameInterval
                                 ? p.file + u", "_qs + QString::number(p.intervalMs)
                                 : p.file;
        // The size flag is NaturalSize() negated: an animation at natural size goes out as 1, 1
        // and has to come back with kNaturalSizeMark.
        pictureEntries.append({ComposePictureItemLine(p.kind, p.top, p.left, p.height, p.width,
                                                      !p.NaturalSize(), file),
                               p.link});
    }
    const RecordHeader header{3205, 5235, u"ＭＳ 明朝"_qs, 10.5};
    const ComposedMemo memo = ComposeHyperRecord(u"本文\r\n二行目 <b>"_qs, u"目次"_qs, header,
                                                 markerEntries, pictureEntries);

    const HyperRecord read = ParseHyperRecord(memo.body, memo.title);
    EXPECT_EQ(read.windowTitle, u"目次"_qs);
    // The break added before the header line stays part of the text on reading, so the memo text
    // comes back one line break longer. "<b>" is no item tag and remains text.
    EXPECT_EQ(read.memoText, u"本文\r\n二行目 <b>\r\n"_qs);
    EXPECT_EQ(read.header, header);
    EXPECT_TRUE(read.failures.isEmpty());
    EXPECT_FALSE(read.HasExtraItems());
    // The count is asserted first because the loop indexes both lists; a short result would
    // otherwise be read past its end.
    ASSERT_EQ(read.MarkerCount(), kSlotCount);
    for (int i = 0; i < kSlotCount; ++i) EXPECT_EQ(read.markers[i], markers[i]) << i;
    ASSERT_EQ(read.PictureCount(), pictures.size());
    for (int i = 0; i < pictures.size(); ++i) EXPECT_EQ(read.pictures[i], pictures[i]) << i;
}

// Each break becomes one space, with "\r\n" counted as a single break, so the two breaks before
// "d" leave two spaces. A single bracket of either kind, even in "->", is enough to refuse a link.
TEST(CheckItemTexts, CaptionLineBreaksBecomeSpacesAndBracketsInLinksAreRefused) {
    const struct {
        QString caption;
        QString link;
        QString checkedCaption;
        ItemTextProblem problem;
    } cases[] = {
        {u"見出し"_qs, u"注"_qs, u"見出し"_qs, ItemTextProblem::None},
        {u"一行目\r\n二行目"_qs, u""_qs, u"一行目 二行目"_qs, ItemTextProblem::None},
        {u"a\nb\rc\r\n\r\nd"_qs, u""_qs, u"a b c  d"_qs, ItemTextProblem::None},
        {u"末尾\r\n"_qs, u""_qs, u"末尾 "_qs, ItemTextProblem::None},
        // A caption may hold "<", ">" and ",": it ends its line.
        {u"<a>, b"_qs, u"二行の\r\nリンク"_qs, u"<a>, b"_qs, ItemTextProblem::None},
        {u"x"_qs, u"a < b"_qs, u"x"_qs, ItemTextProblem::BracketInLink},
        {u"x"_qs, u"->"_qs, u"x"_qs, ItemTextProblem::BracketInLink},
        {u"x"_qs, u"<POP>"_qs, u"x"_qs, ItemTextProblem::BracketInLink},
        // Full-width brackets are ordinary text.
        {u"x"_qs, u"＜注＞"_qs, u"x"_qs, ItemTextProblem::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption.toStdString() + " / " + c.link.toStdString());
        const CheckedItemTexts checked = CheckItemTexts(c.caption, c.link);
        EXPECT_EQ(checked.caption, c.checkedCaption);
        // The link comes back unchanged even when it is refused; only the problem value reports
        // it.
        EXPECT_EQ(checked.link, c.link);
        EXPECT_EQ(checked.problem, c.problem);
    }
}

// A selection taken from a text box carries its line breaks as U+2029 (and
// U+2028): the body box turns them into line breaks, so they count as such.
TEST(CheckItemTexts, UnicodeSeparatorsAreLineBreaks) {
    // The two fields treat the separators differently: a caption gets a space, since it must stay
    // on one line, while a link keeps its lines and gets "\n".
    const struct {
        QString caption;
        QString link;
        QString checkedCaption;
        QString checkedLink;
    } cases[] = {
        {u"一行目\u2029二行目"_qs, u""_qs, u"一行目 二行目"_qs, u""_qs},
        {u"a\u2028b"_qs, u""_qs, u"a b"_qs, u""_qs},
        {u"x"_qs, u"三\u2029四\u2028五"_qs, u"x"_qs, u"三\n四\n五"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption.toStdString() + " / " + c.link.toStdString());
        const CheckedItemTexts checked = CheckItemTexts(c.caption, c.link);
        EXPECT_EQ(checked.caption, c.checkedCaption);
        EXPECT_EQ(checked.link, c.checkedLink);
        EXPECT_EQ(checked.problem, ItemTextProblem::None);
        // The marker's item line reads back with the whole caption, and the
        // link is what follows it.
        LabelItem item;
        item.caption = checked.caption;
        const ComposedMemo memo =
            ComposeHyperRecord(u"本文"_qs, u"t"_qs, {3255, 5235, u"F"_qs, 12},
                               {{ComposeLabelItemLine(item), checked.link}}, {});
        // Stands for a text box that holds plain "\n" breaks. The record has to parse in that form
        // too, and the link is then expected with "\n" throughout.
        const QString inBox = QString(memo.body).replace(u"\r\n"_qs, u"\n"_qs);
        const HyperRecord read = ParseHyperRecord(inBox, memo.title);
        ASSERT_EQ(read.MarkerCount(), 1);
        EXPECT_EQ(read.markers[0].caption, c.checkedCaption);
        EXPECT_EQ(read.markers[0].link, c.checkedLink);
    }
}

// What the check lets through cannot break the record: the item reads back
// whole and the item after it is still found.
TEST(CheckItemTexts, AcceptedTextsReadBackWhole) {
    const CheckedItemTexts checked = CheckItemTexts(u"一\r\n二"_qs, u"三\r\n四"_qs);
    ASSERT_EQ(checked.problem, ItemTextProblem::None);
    // The second marker is there to show where the first link ends: its two lines must not swallow
    // the next "<POP>" line.
    const ComposedMemo memo =
        ComposeHyperRecord(u"本文"_qs, u"t"_qs, {3255, 5235, u"F"_qs, 12},
                           {{ComposeLabelItemLine(Marker(0, 0, checked.caption)), checked.link},
                            {ComposeLabelItemLine(Marker(240, 0, u"次"_qs)), u""_qs}},
                           {});
    const HyperRecord read = ParseHyperRecord(memo.body, memo.title);
    ASSERT_EQ(read.MarkerCount(), 2);
    EXPECT_EQ(read.markers[0].caption, u"一 二"_qs);
    EXPECT_EQ(read.markers[0].link, u"三\r\n四"_qs);
    EXPECT_EQ(read.markers[1].caption, u"次"_qs);
}

}  // namespace
