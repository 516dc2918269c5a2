/*
 * Checks how a memo body is split at its "<LNK>" header into memo text, header fields, markers and
 * pictures, and how the link text of an item is turned into an action. Most tests build a body
 * from single lines, parse it together with a window title and compare the resulting record field
 * by field. Damaged input does not stop the parse: it comes back as entries in the failures list,
 * so a test looks at that list as well as at the values. The tests share only constant text and
 * run in no required order.
 */
#include "memo/hyper/core/hyper_record.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

namespace {

using namespace hyper;

// The fields are height, width, font name, font size. Later tests expect 3255, this font name and
// size 12 as literals, so a change here must be carried over to them. The font name follows its
// comma directly and holds a space of its own, which must survive the reading.
const QString kHeader = u"<LNK> 3255, 5235,ＭＳ 明朝, 12"_qs;

// A body from its lines, each ended with CR LF as the writer ends them.
QString Lines(const QStringList& lines) {
    QString body;
    // The last line gets its CR LF too. An empty string at the end of a list therefore gives the
    // item above it an empty link: the item's own line end, then one more that the parser takes
    // off.
    for (const QString& line : lines) body += line + u"\r\n"_qs;
    return body;
}

TEST(ParseHyperRecord, RecordWithoutItemsShowsTheMemoTextOnly) {
    const HyperRecord r = ParseHyperRecord(Lines({u"買い物"_qs, u"牛乳"_qs, kHeader}), u"★一覧"_qs);
    EXPECT_TRUE(r.hasRecord);
    // The line end before "<LNK>" stays with the memo text.
    EXPECT_EQ(r.memoText, u"買い物\r\n牛乳\r\n"_qs);
    // The header alone makes this a record; items are optional, and having none is not a failure.
    EXPECT_EQ(r.MarkerCount(), 0);
    EXPECT_EQ(r.PictureCount(), 0);
    EXPECT_FALSE(r.HasExtraItems());
    EXPECT_TRUE(r.failures.isEmpty());
    for (const QString& link : r.LinkTable()) EXPECT_TRUE(link.isEmpty());
}

TEST(ParseHyperRecord, HeaderGivesTextAreaSizeAndFont) {
    const HyperRecord r =
        ParseHyperRecord(u"メモ\r\n<LNK> 4275, 7995,ＭＳ 明朝, 12\r\n"_qs, u"★メモ"_qs);
    // The order is height, then width. The two numbers differ so that a swap of the fields would
    // show.
    EXPECT_EQ(r.header.height, 4275);
    EXPECT_EQ(r.header.width, 7995);
    EXPECT_EQ(r.header.fontName, u"ＭＳ 明朝"_qs);
    EXPECT_EQ(r.header.fontSize, 12);
}

TEST(ParseHyperRecord, WindowTitleIsTheTitleWithoutItsMark) {
    // The title is a separate argument, so a body with nothing but a header is enough here. The
    // last case below starts with another character than "★" and loses it too: the first character
    // goes, whatever it is. That one takes two UTF-16 units, and dropping a single unit would
    // leave half a character in front.
    EXPECT_EQ(ParseHyperRecord(Lines({kHeader}), u"★目次"_qs).windowTitle, u"目次"_qs);
    EXPECT_EQ(ParseHyperRecord(Lines({kHeader}), u"★"_qs).windowTitle, QString());
    EXPECT_EQ(ParseHyperRecord(Lines({kHeader}), QString()).windowTitle, QString());
    // A character outside the basic plane is not cut in half.
    EXPECT_EQ(ParseHyperRecord(Lines({kHeader}), u"\U0001F600目次"_qs).windowTitle, u"目次"_qs);
}

TEST(ParseHyperRecord, MarkerFields) {
    struct Case {
        QString line;
        LabelItem expected;
    };
    // The expected items are built as a chain: plain copies this one, black and comma copy plain.
    // A value changed here reaches the later ones unless they set it again, so the order of these
    // statements matters.
    LabelItem boldUnderlined;
    boldUnderlined.top = 1440;
    boldUnderlined.left = 120;
    boldUnderlined.fontName = u"ＭＳ ゴシック"_qs;
    boldUnderlined.fontSize = 9.75;
    boldUnderlined.bold = true;
    boldUnderlined.underline = true;
    // Colours are written in hexadecimal without a prefix, with red in the low byte: "FF" is 0xFF,
    // which is red, while "FF0000" is not.
    boldUnderlined.colour = 0xFF0000;
    boldUnderlined.caption = u"見出し"_qs;
    LabelItem plain = boldUnderlined;
    plain.fontSize = 12;
    plain.bold = plain.underline = false;
    plain.colour = 0xFF;  // red
    LabelItem black = plain;
    black.colour = 0;
    black.italic = black.strike = true;
    LabelItem comma = plain;
    comma.caption = u"1,2,3 と, "_qs;
    const Case cases[] = {
        {u"<POP> 1440, 120,ＭＳ ゴシック, 9.75BU,FF0000,見出し"_qs, boldUnderlined},
        {u"<POP> 1440, 120,ＭＳ ゴシック, 12,FF,見出し"_qs, plain},
        {u"<POP> 1440, 120,ＭＳ ゴシック, 12IS,0,見出し"_qs, black},
        // The caption is the last field and runs to the end of its line.
        {u"<POP> 1440, 120,ＭＳ ゴシック, 12,FF,1,2,3 と, "_qs, comma},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // The empty last line leaves the marker's link empty, as it is in the expected items,
        // which never set one.
        const HyperRecord r =
            ParseHyperRecord(Lines({u"本文"_qs, kHeader, c.line, u""_qs}), u"★"_qs);
        // ASSERT rather than EXPECT, because the next line indexes the list and must not run when
        // it is empty. It leaves the whole test, so the cases after a failing one are not tried.
        ASSERT_EQ(r.MarkerCount(), 1);
        EXPECT_EQ(r.markers[0], c.expected);
        EXPECT_TRUE(r.failures.isEmpty());
    }
}

TEST(ParseHyperRecord, PictureAndAnimationFields) {
    const HyperRecord r = ParseHyperRecord(Lines({
                                               u"本文"_qs,
                                               kHeader,
                                               u"<PIC> 100, 200, 1215, 2430,C:\\絵\\地図.bmp"_qs,
                                               u""_qs,
                                               u"<MOV> 300, 400, 1, 1,anim5.bmp, 250"_qs,
                                               u""_qs,
                                               u"<MOV> 500, 600, 800, 900,run12.bmp"_qs,
                                               u""_qs,
                                           }),
                                           u"★絵"_qs);
    // "<PIC>" and "<MOV>" go into one list in the order of the body; the kind field tells them
    // apart.
    ASSERT_EQ(r.PictureCount(), 3);
    EXPECT_TRUE(r.failures.isEmpty());
    const PictureItem& still = r.pictures[0];
    EXPECT_EQ(still.kind, PictureKind::Still);
    EXPECT_EQ(still.top, 100);
    EXPECT_EQ(still.left, 200);
    EXPECT_EQ(still.height, 1215);
    EXPECT_EQ(still.width, 2430);
    EXPECT_EQ(still.file, u"C:\\絵\\地図.bmp"_qs);
    EXPECT_FALSE(still.NaturalSize());
    // ", 250": frames every 250 ms, at the frames' own size.
    const PictureItem& natural = r.pictures[1];
    EXPECT_EQ(natural.kind, PictureKind::Animation);
    EXPECT_EQ(natural.file, u"anim5.bmp"_qs);
    EXPECT_EQ(natural.intervalMs, 250);
    EXPECT_TRUE(natural.NaturalSize());
    EXPECT_EQ(natural.top, 300);
    EXPECT_EQ(natural.left, 400);
    // Without an interval: 500 ms, stretched to the slot.
    const PictureItem& stretched = r.pictures[2];
    EXPECT_EQ(stretched.file, u"run12.bmp"_qs);
    // The interval is optional: leaving it out gives the default and, as checked above, no
    // failure. An interval that is present but unusable is a failure.
    EXPECT_EQ(stretched.intervalMs, 500);
    EXPECT_FALSE(stretched.NaturalSize());
}

TEST(ParseHyperRecord, FrameIntervalOutsideTheTimersRangeIsReported) {
    // The accepted range is 1 to 65535. The values here are just below it, just above it, no
    // number at all, and negative.
    for (const QString& interval : {u"0"_qs, u"65536"_qs, u"abc"_qs, u"-5"_qs}) {
        const HyperRecord r = ParseHyperRecord(
            Lines({kHeader, u"<MOV> 0, 0, 1, 1,a1.bmp,"_qs + interval, u""_qs}), u"★"_qs);
        ASSERT_EQ(r.PictureCount(), 1);
        // The rejected interval is still cut off from the file name; it does not become part of
        // it.
        EXPECT_EQ(r.pictures[0].file, u"a1.bmp"_qs);
        EXPECT_EQ(r.pictures[0].intervalMs, kDefaultFrameInterval) << interval.toStdString();
        // A failure names the kind of part, the index of the item within its own list, and the
        // field. Here it is the first picture, so the index is 0.
        EXPECT_EQ(r.failures,
                  (QList<ReadFailure>{{RecordPart::Picture, 0, RecordField::Interval}}));
    }
    // Both ends of the range are valid, with or without a space before the number. The second item
    // is the last line of the body and has an empty link.
    const HyperRecord edge = ParseHyperRecord(Lines({kHeader, u"<MOV> 0, 0, 1, 1,a1.bmp, 65535"_qs,
                                                     u""_qs, u"<MOV> 0, 0, 1, 1,a1.bmp,1"_qs}),
                                              u"★"_qs);
    EXPECT_EQ(edge.pictures[0].intervalMs, 65535);
    EXPECT_EQ(edge.pictures[1].intervalMs, 1);
    // A still picture's file may hold "," as it stands.
    const HyperRecord still =
        ParseHyperRecord(Lines({kHeader, u"<PIC> 0, 0, 9, 9,a,b.bmp"_qs, u""_qs}), u"★"_qs);
    // In "<PIC>" the file is the last field and runs to the end of the line. In "<MOV>" a comma
    // after the file starts the interval, so the same name there would be cut at its comma.
    EXPECT_EQ(still.pictures[0].file, u"a,b.bmp"_qs);
}

TEST(ParseHyperRecord, LinkTexts) {
    const HyperRecord r = ParseHyperRecord(Lines({
                                               u"本文"_qs,
                                               kHeader,
                                               u"<POP> 0, 0,F, 12,0,二行"_qs,
                                               u"一行目"_qs,
                                               u"二行目"_qs,
                                               u"<POP> 0, 0,F, 12,0,改行で終わる"_qs,
                                               u"注"_qs,
                                               u""_qs,
                                               u"<POP> 0, 0,F, 12,0,空"_qs,
                                               u""_qs,
                                               u"<PIC> 0, 0, 9, 9,a.bmp"_qs,
                                               u"*notepad.exe memo.txt"_qs,
                                               u"<PIC> 0, 0, 9, 9,b.bmp"_qs,
                                               u"+2"_qs,
                                           }),
                                           u"★"_qs);
    ASSERT_EQ(r.MarkerCount(), 3);
    ASSERT_EQ(r.PictureCount(), 2);
    // The break between the two lines belongs to the link and stays; the one before the next item
    // is the writer's and goes.
    EXPECT_EQ(r.markers[0].link, u"一行目\r\n二行目"_qs);
    // Only the one line end the writer adds comes off.
    EXPECT_EQ(r.markers[1].link, u"注\r\n"_qs);
    EXPECT_EQ(r.markers[2].link, QString());
    EXPECT_EQ(r.pictures[0].link, u"*notepad.exe memo.txt"_qs);
    EXPECT_EQ(r.pictures[1].link, u"+2"_qs);
    // Markers take the table's slots 0 to 14 and pictures those from 15 on, however many markers
    // there are. The first picture is at 15 + 0, the second at 15 + 1, and slot 14 stays empty
    // because there are only three markers.
    const auto table = r.LinkTable();
    EXPECT_EQ(table[0], r.markers[0].link);
    EXPECT_EQ(table[2], QString());
    EXPECT_EQ(table[15], r.pictures[0].link);
    EXPECT_EQ(table[16], u"+2"_qs);
    EXPECT_EQ(table[14], QString());
}

TEST(ParseHyperRecord, LastLinkWithoutTheWritersLineEnd) {
    // A body as the memo store gives it back may have lost the last CR LF.
    const HyperRecord r =
        ParseHyperRecord(kHeader + u"\r\n<POP> 0, 0,F, 12,0,a\r\nおわり"_qs, u"★"_qs);
    EXPECT_EQ(r.markers[0].link, u"おわり"_qs);
}

TEST(ParseHyperRecord, ItemsAreTakenInOrderOfAppearancePerKind) {
    const HyperRecord r = ParseHyperRecord(
        Lines({kHeader, u"<PIC> 1, 1, 9, 9,p1"_qs, u"L1"_qs, u"<POP> 2, 2,F, 12,0,m1"_qs, u"L2"_qs,
               u"<PIC> 3, 3, 9, 9,p2"_qs, u"L3"_qs}),
        u"★"_qs);
    ASSERT_EQ(r.MarkerCount(), 1);
    ASSERT_EQ(r.PictureCount(), 2);
    // Each kind counts for itself: p2 is the third item of the body but the second picture, so it
    // has index 1. A link ends at the next item of either kind, which keeps L1, L2 and L3 with
    // their own items.
    EXPECT_EQ(r.pictures[0].file, u"p1"_qs);
    EXPECT_EQ(r.pictures[0].link, u"L1"_qs);
    EXPECT_EQ(r.markers[0].link, u"L2"_qs);
    EXPECT_EQ(r.pictures[1].link, u"L3"_qs);
}

// A record written with CR LF reads the same with LF or CR alone: an item
// line ending in a lone LF neither swallows the next line nor loses the
// caption's last character.
TEST(ParseHyperRecord, LineEndsCrLfLfOrCr) {
    const QStringList lines = {
        u"本文"_qs,   kHeader,      u"<POP> 10, 20,ＭＳ 明朝, 12U,FF0000,見出し"_qs,
        u"メモ一"_qs, u"メモ二"_qs, u"<MOV> 30, 40, 1, 1,a5.bmp, 250"_qs,
        u"+1"_qs};
    // join() puts no line end after the last line, so the final link "+1" ends with the body in
    // each of the three forms.
    const HyperRecord crlf = ParseHyperRecord(lines.join(u"\r\n"_qs), u"★"_qs);
    ASSERT_EQ(crlf.MarkerCount(), 1);
    ASSERT_EQ(crlf.PictureCount(), 1);
    for (const QString& end : {u"\n"_qs, u"\r"_qs}) {
        const HyperRecord r = ParseHyperRecord(lines.join(end), u"★"_qs);
        EXPECT_EQ(r.header, crlf.header);
        EXPECT_TRUE(r.failures.isEmpty());
        ASSERT_EQ(r.MarkerCount(), 1);
        ASSERT_EQ(r.PictureCount(), 1);
        EXPECT_EQ(r.markers[0].caption, u"見出し"_qs);
        // The break inside a link is kept as the body has it and is not turned into CR LF. That is
        // why the marker is checked by its parts here, while the picture, whose link is a single
        // line, can be compared whole.
        EXPECT_EQ(r.markers[0].link, u"メモ一"_qs + end + u"メモ二"_qs);
        EXPECT_EQ(r.pictures[0], crlf.pictures[0]);
        EXPECT_EQ(r.memoText, u"本文"_qs + end);
    }
}

TEST(ParseHyperRecord, BodyWithoutRecordIsReportedAndKeptAsText) {
    const HyperRecord r = ParseHyperRecord(u"ただのメモ\r\n<POP> 0, 0,F, 12,0,x"_qs, u"★x"_qs);
    EXPECT_FALSE(r.hasRecord);
    // Without a header nothing is searched for items, so the "<POP>" line stays in the memo text.
    EXPECT_EQ(r.memoText, u"ただのメモ\r\n<POP> 0, 0,F, 12,0,x"_qs);
    EXPECT_EQ(r.MarkerCount(), 0);
    // The header is in no list, so its failures carry the index -1.
    EXPECT_EQ(r.failures, (QList<ReadFailure>{{RecordPart::Header, -1, RecordField::Record}}));
}

// A missing field is one failed step; the fields before it are read, the
// ones after it keep the window's starting values, and the next lines are
// read as usual.
TEST(ParseHyperRecord, MissingFieldsAreReportedStepByStep) {
    struct Case {
        QString line;
        QList<ReadFailure> failures;
    };
    const Case cases[] = {
        {u"<LNK>"_qs, {{RecordPart::Header, -1, RecordField::Height}}},
        {u"<LNK> 3255"_qs, {{RecordPart::Header, -1, RecordField::Width}}},
        {u"<LNK> 3255, 5235"_qs, {{RecordPart::Header, -1, RecordField::FontName}}},
        {u"<LNK> 3255, 5235,ＭＳ 明朝"_qs, {{RecordPart::Header, -1, RecordField::FontSize}}},
        {kHeader + u"\r\n<POP>"_qs, {{RecordPart::Marker, 0, RecordField::Top}}},
        {kHeader + u"\r\n<POP> 1, 2"_qs, {{RecordPart::Marker, 0, RecordField::FontName}}},
        {kHeader + u"\r\n<POP> 1, 2,F, 12,FF"_qs, {{RecordPart::Marker, 0, RecordField::Caption}}},
        {kHeader + u"\r\n<PIC> 1, 2, 3"_qs, {{RecordPart::Picture, 0, RecordField::Width}}},
        {kHeader + u"\r\n<MOV> 1, 2, 3, 4"_qs, {{RecordPart::Picture, 0, RecordField::File}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // The same sound marker follows each damaged line, to show that a failure does not reach
        // past its own line.
        const HyperRecord r =
            ParseHyperRecord(c.line + u"\r\n<POP> 7, 8,G, 10,FF,次\r\nリンク"_qs, u"★"_qs);
        // Fields are read from left to right and only the first missing one is reported. "<POP> 1,
        // 2" lacks font name, size, colour and caption, yet gives the one failure FontName.
        EXPECT_EQ(r.failures, c.failures);
        // The well-formed item after the damaged line is read whole.
        ASSERT_GE(r.MarkerCount(), 1);
        const LabelItem& last = r.markers.last();
        EXPECT_EQ(last.top, 7);
        EXPECT_EQ(last.caption, u"次"_qs);
        EXPECT_EQ(last.link, u"リンク"_qs);
    }
    const HyperRecord header = ParseHyperRecord(u"<LNK> 3255\r\n"_qs, u"★"_qs);
    EXPECT_EQ(header.header.height, 3255);
    // The width is missing, so it keeps the design value, while the height read before it stands.
    // The font name, also never reached, stays empty.
    EXPECT_EQ(header.header.width, kDesignTextWidth);
    EXPECT_EQ(header.header.fontName, QString());

    const HyperRecord marker = ParseHyperRecord(kHeader + u"\r\n<POP> 1, 2"_qs, u"★"_qs);
    EXPECT_EQ(marker.markers[0].left, 2);
    EXPECT_EQ(marker.markers[0].fontName, u"ＭＳ 明朝"_qs);  // the header's font
    EXPECT_EQ(marker.markers[0].fontSize, 12);
    EXPECT_EQ(marker.markers[0].colour, kDesignMarkerColour);
    // Caption and underline as the window starts its markers: numbered and
    // underlined, until a size field says otherwise.
    const struct {
        QString lines;
        QString caption;
        bool underline;
    } markers[] = {
        {u"<POP> 1, 2"_qs, u"1"_qs, true},
        {u"<POP> 1, 2,F, 12,FF"_qs, u"1"_qs, false},
        {u"<POP> 1, 2,F, 12U,FF"_qs, u"1"_qs, true},
        {u"<POP> 1, 2,F, 12,FF,\r\n<POP> 3, 4,F, 12,FF,x"_qs, u"x"_qs, false},
        {u"<POP> 1, 2,F, 12,FF,a\r\n<POP> 3, 4,F"_qs, u"2"_qs, true},
    };
    // The starting caption is the marker's position counted from 1. In the last case the first
    // marker is complete, and the second, which stops after its font name, is captioned "2". It
    // also stays underlined, because no size field was read to clear that.
    for (const auto& c : markers) {
        SCOPED_TRACE(c.lines.toStdString());
        const HyperRecord r = ParseHyperRecord(kHeader + u"\r\n"_qs + c.lines, u"★"_qs);
        ASSERT_GE(r.MarkerCount(), 1);
        EXPECT_EQ(r.markers.last().caption, c.caption);
        EXPECT_EQ(r.markers.last().underline, c.underline);
    }
    // A caption field that is there but empty stays empty.
    EXPECT_EQ(
        ParseHyperRecord(kHeader + u"\r\n<POP> 1, 2,F, 12,FF,"_qs, u"★"_qs).markers[0].caption,
        QString());

    const HyperRecord picture = ParseHyperRecord(kHeader + u"\r\n<PIC> 1, 2, 3"_qs, u"★"_qs);
    EXPECT_EQ(picture.pictures[0].height, 3);
    // The third number of "<PIC> 1, 2, 3" is the height, so the width is the first missing field
    // and falls back to the design size.
    EXPECT_EQ(picture.pictures[0].width, kDesignPictureSize);
}

TEST(ParseHyperRecord, NonNumericFieldsReadAsZero) {
    const HyperRecord r = ParseHyperRecord(
        u"<LNK>高さ,幅,ＭＳ 明朝,大\r\n<POP>上,左,F,BU,青,c\r\n\r\n<PIC>a,b,c,d,e.bmp\r\n"_qs,
        u"★"_qs);
    // A field that is there but holds no number counts as read: it gives 0 and no failure. Only an
    // absent field, or a frame interval out of range, is reported.
    EXPECT_TRUE(r.failures.isEmpty());
    EXPECT_EQ(r.header.height, 0);
    EXPECT_EQ(r.header.width, 0);
    EXPECT_EQ(r.header.fontSize, 0);
    ASSERT_EQ(r.MarkerCount(), 1);
    EXPECT_EQ(r.markers[0].top, 0);
    EXPECT_EQ(r.markers[0].fontSize, 0);
    // The size field is "BU": the number part is empty and gives 0, but the style letters still
    // count.
    EXPECT_TRUE(r.markers[0].bold);
    EXPECT_EQ(r.markers[0].colour, 0u);
    ASSERT_EQ(r.PictureCount(), 1);
    // The third field is "c". It would be a digit in hexadecimal, but sizes are not read that way,
    // so it gives 0.
    EXPECT_EQ(r.pictures[0].height, 0);
    EXPECT_EQ(r.pictures[0].file, u"e.bmp"_qs);
}

// Beyond fifteen of a kind the slots run out: the first fifteen are read,
// the others are counted and left in the body, and the fifteenth item's
// link ends where the sixteenth item begins.
TEST(ParseHyperRecord, MoreThanFifteenItemsOfAKind) {
    QStringList lines = {kHeader};
    // Markers and pictures alternate, 17 of each, numbered 0 to 16. arg() replaces both places of
    // %1 in a line, so the number appears in the position and in the name.
    for (int i = 0; i < 17; ++i) {
        lines << u"<POP> %1, 0,F, 12,0,m%1"_qs.arg(i) << u"ML%1"_qs.arg(i);
        lines << u"<PIC> %1, 0, 9, 9,p%1.bmp"_qs.arg(i) << u"PL%1"_qs.arg(i);
    }
    const HyperRecord r = ParseHyperRecord(Lines(lines), u"★"_qs);
    EXPECT_EQ(r.MarkerCount(), 15);
    EXPECT_EQ(r.PictureCount(), 15);  // "画像" then has no slot left to offer
    // 17 - 15 = 2 of each kind find no slot. They are counted but, as the check below shows, give
    // no failures.
    EXPECT_EQ(r.extraMarkers, 2);
    EXPECT_EQ(r.extraPictures, 2);
    EXPECT_TRUE(r.HasExtraItems());
    EXPECT_TRUE(r.failures.isEmpty());
    EXPECT_EQ(r.markers[14].caption, u"m14"_qs);
    EXPECT_EQ(r.markers[14].link, u"ML14"_qs);
    EXPECT_EQ(r.pictures[14].file, u"p14.bmp"_qs);
    // The item after this link is the sixteenth marker, which has no slot. It must still end the
    // link, or "PL14" would run on into the following lines.
    EXPECT_EQ(r.pictures[14].link, u"PL14"_qs);

    // Fifteen exactly is not too many.
    QStringList fifteen = {kHeader};
    // Each QString() is an empty line, and so an empty link for the picture above it.
    for (int i = 0; i < 15; ++i) fifteen << u"<PIC> 0, 0, 9, 9,p.bmp"_qs << QString();
    const HyperRecord full = ParseHyperRecord(Lines(fifteen), u"★"_qs);
    EXPECT_EQ(full.PictureCount(), 15);
    EXPECT_FALSE(full.HasExtraItems());
}

// Only "<POP>", "<PIC>", "<MOV>" and "<LNK>" are tags. Any other "<" or ">"
// in a link text is text: it neither cuts the link before it nor hides the
// item after it.
TEST(ParseHyperRecord, AngleBracketsAndUnknownTagsInLinkTexts) {
    const struct {
        QString link;
    } cases[] = {
        {u"a < b"_qs}, {u"x > y"_qs}, {u"<ABC> の項"_qs},
        {u"<>"_qs},    {u"<<POP"_qs}, {u"矢印 -> ここ\r\n<pop> は小文字"_qs},
        {u"<ABC>"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        // The text under test stands between two markers. One body thus shows both that the first
        // link is kept whole and that the second marker is still found.
        const HyperRecord r = ParseHyperRecord(Lines({kHeader, u"<POP> 1, 1,F, 12,0,一"_qs, c.link,
                                                      u"<POP> 2, 2,F, 12,0,二"_qs, u"次"_qs}),
                                               u"★"_qs);
        ASSERT_EQ(r.MarkerCount(), 2);
        // Tags are matched with their case and their closing ">", so "<pop>" and "<<POP" remain
        // part of the link.
        EXPECT_EQ(r.markers[0].link, c.link);
        EXPECT_EQ(r.markers[1].caption, u"二"_qs);
        EXPECT_EQ(r.markers[1].link, u"次"_qs);
        EXPECT_EQ(r.PictureCount(), 0);
        EXPECT_TRUE(r.failures.isEmpty());
    }
}

// A record appended to a record (a body registered twice): the second
// header ends the link before it and is passed over; its items go on
// filling the slots, and the first header stays in force.
TEST(ParseHyperRecord, SecondRecordHeaderKeepsTheLinkBeforeIt) {
    const HyperRecord r = ParseHyperRecord(Lines({
                                               u"本文"_qs,
                                               kHeader,
                                               u"<POP> 1, 1,F, 12,0,一"_qs,
                                               u"リンク一"_qs,
                                               u"<LNK> 999, 888,Arial, 20"_qs,
                                               u"<POP> 2, 2,F, 12,0,二"_qs,
                                               u"リンク二"_qs,
                                           }),
                                           u"★"_qs);
    ASSERT_EQ(r.MarkerCount(), 2);
    EXPECT_EQ(r.markers[0].link, u"リンク一"_qs);
    EXPECT_EQ(r.markers[1].link, u"リンク二"_qs);
    // Each field of the second header differs from the first, so a value taken over from it would
    // show.
    EXPECT_EQ(r.header.height, 3255);
    EXPECT_EQ(r.header.fontName, u"ＭＳ 明朝"_qs);
    EXPECT_EQ(r.PictureCount(), 0);
    // The memo text ends at the first header, not at the last one.
    EXPECT_EQ(r.memoText, u"本文\r\n"_qs);
}

TEST(ParseHyperRecord, TextBetweenHeaderAndFirstItemBelongsToNoItem) {
    const HyperRecord r = ParseHyperRecord(
        Lines({kHeader, u"迷子の行"_qs, u"<POP> 1, 1,F, 12,0,一"_qs, u"L"_qs}), u"★"_qs);
    ASSERT_EQ(r.MarkerCount(), 1);
    // The stray line is neither put in front of this link nor made into an item.
    EXPECT_EQ(r.markers[0].link, u"L"_qs);
    // With no item at all the rest is nobody's link either.
    const HyperRecord none = ParseHyperRecord(Lines({kHeader, u"残り"_qs}), u"★"_qs);
    for (const QString& link : none.LinkTable()) EXPECT_TRUE(link.isEmpty());
}

TEST(ParseHyperRecord, MemoTextMayHoldAngleBracketsButNotTheRecordMarker) {
    const HyperRecord r = ParseHyperRecord(
        Lines({u"<POP> は記録の外"_qs, kHeader, u"<POP> 1, 1,F, 12,0,一"_qs, u"L"_qs}), u"★"_qs);
    // Item tags count only after the header. The "<POP>" that opens the body is plain text, which
    // leaves one marker and not two.
    EXPECT_EQ(r.memoText, u"<POP> は記録の外\r\n"_qs);
    EXPECT_EQ(r.MarkerCount(), 1);
}

TEST(ParseHyperRecord, TenThousandItemsAndTwentyMegabytes) {
    QString many = Lines({u"本文"_qs, kHeader});
    for (int i = 0; i < 5000; ++i) {
        many += u"<POP> %1, 0,F, 12,0,m\r\nlink\r\n<PIC> 0, 0, 9, 9,p.bmp\r\n\r\n"_qs.arg(i);
    }
    QElapsedTimer timer;
    // Started once the body of 10,000 items is built. The time of building the three large bodies
    // further down is included in the limit.
    timer.start();
    const HyperRecord r = ParseHyperRecord(many, u"★"_qs);
    EXPECT_EQ(r.MarkerCount(), 15);
    // 5000 - 15 = 4985 for each kind.
    EXPECT_EQ(r.extraMarkers, 4985);
    EXPECT_EQ(r.extraPictures, 4985);

    // 20 MB of memo text, of link text full of "<", and of one line.
    const QString text(10'000'000, u'あ');
    QString links = Lines({kHeader, u"<POP> 1, 1,F, 12,0,一"_qs});
    // Each "<" could begin a tag, so the parser has to test and pass over every one of them.
    links += QString(10'000'000, u'<');
    // The commas come after the colour field and so all belong to the caption; they must not be
    // split into further fields.
    const QString longLine = kHeader + u"\r\n<POP> 1, 1,F, 12,0,"_qs + QString(10'000'000, u',');
    for (const QString& body : {text + u"\r\n"_qs + kHeader, links, longLine}) {
        const HyperRecord big = ParseHyperRecord(body, u"★"_qs);
        // The first body has no marker and the other two have one each, hence the upper bound.
        EXPECT_LE(big.MarkerCount(), 1);
    }
    // Loosely: each is one pass over the text (well under a second here).
    EXPECT_LT(timer.elapsed(), 20'000);
}

TEST(ClassifyLink, FirstRuleThatAppliesDecides) {
    const struct {
        // The sign or "*" must be the very first character: " +2" with a space in front is a note.
        // After the sign a space is allowed, so "+ 4" goes forward 4.
        QString link;
        // A count of 0 means Close with either sign. A sign without a number after it makes a
        // note, while "-5度" counts as Back 5 because the digits are read up to the first other
        // character.
        LinkKind kind;
        // The count has no sign; the direction is in the kind. It is 0 for the kinds that do not
        // move.
        int rows;
        // The text after the first "*", of which only one is removed: "**x" gives "*x". It is
        // empty for the other kinds.
        QString command;
    } cases[] = {
        {u""_qs, LinkKind::None, 0, {}},
        {u"*notepad.exe a.txt"_qs, LinkKind::Command, 0, u"notepad.exe a.txt"_qs},
        {u"**x"_qs, LinkKind::Command, 0, u"*x"_qs},
        {u"+2"_qs, LinkKind::Forward, 2, {}},
        {u"+3 行下へ"_qs, LinkKind::Forward, 3, {}},
        {u"+ 4"_qs, LinkKind::Forward, 4, {}},
        {u"-1"_qs, LinkKind::Back, 1, {}},
        {u"+0"_qs, LinkKind::Close, 0, {}},
        {u"-0 閉じる"_qs, LinkKind::Close, 0, {}},
        {u"+05"_qs, LinkKind::Forward, 5, {}},
        {u"+"_qs, LinkKind::Note, 0, {}},
        {u"+abc"_qs, LinkKind::Note, 0, {}},
        {u"-5度"_qs, LinkKind::Back, 5, {}},
        {u"--3"_qs, LinkKind::Note, 0, {}},
        {u"メモです"_qs, LinkKind::Note, 0, {}},
        {u" +2"_qs, LinkKind::Note, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        const LinkAction action = ClassifyLink(c.link);
        EXPECT_EQ(action.kind, c.kind);
        EXPECT_EQ(action.rows, c.rows);
        EXPECT_EQ(action.command, c.command);
    }
}

}  // namespace
