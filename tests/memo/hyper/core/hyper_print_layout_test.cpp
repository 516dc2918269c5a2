/*
 * Checks the printed layout of a hyper memo and the progress text for its pictures. A record is
 * parsed from text and passed to LayoutHyperPrint with a measuring function of fixed character
 * sizes, which makes every expected position computable by hand. The result lists frames, texts
 * and pictures in page coordinates, with the contents moved down by the height of the title band.
 */
#include "memo/hyper/core/hyper_print_layout.h"

#include <gtest/gtest.h>

namespace hyper {
namespace {

// 100 twips a character, lines 200 high: easy to centre by hand.
QSizeF FakeExtent(const QString& text, const PrintFont&) {
    return QSizeF(100.0 * text.size(), 200);
}

// Item lines give top before left and height before width, while the expected points and
// rectangles take x before y and width before height. The second marker leaves its font name empty
// on purpose.
const QString kBody = QStringLiteral(
    "地図\r\n駅から\r\n<LNK> 3255, 5235,ＭＳ 明朝, 12\r\n"
    "<POP> 100, 200,ＭＳ ゴシック, 9.75BU,FF,①\r\n+1\r\n"
    "<POP> 300, 400,, 10,FF0000,②\r\n\r\n"
    "<PIC> 500, 600, 1215, 2430,MAP.BMP\r\n*MAP.BMP\r\n"
    "<MOV> 50, 60, 1, 1,A1.BMP,250\r\n\r\n");

const PrintFont kCaptionFont{QStringLiteral("ＭＳ Ｐゴシック"), 9};

TEST(LayoutHyperPrint, EverythingAtItsWindowPlaceBelowTheTitleBand) {
    const HyperRecord record = ParseHyperRecord(kBody, QStringLiteral("★地図"));
    const HyperPrintLayout layout = LayoutHyperPrint(
        record, QSizeF(6000, 4000), QStringLiteral("地図"), kCaptionFont, {}, FakeExtent);

    EXPECT_EQ(layout.frames, (QList<QRectF>{QRectF(0, 0, 6000, 4000), QRectF(0, 0, 6000, 325)}));
    const PrintFont text{QStringLiteral("ＭＳ 明朝"), 12};
    // "BU" sets the first and third flags, and the colour "FF" is read as hex.
    const PrintFont first{QStringLiteral("ＭＳ ゴシック"), 9.75, true, false, true, 0xFF};
    const PrintFont second{QStringLiteral("ＭＳ 明朝"), 10, false, false, false, 0xFF0000};
    const QList<PrintedText> texts = {
        // Caption centred in the band: (6000 - 200) / 2, (325 - 200) / 2.
        {QPointF(2900, 62.5), QStringLiteral("地図"), kCaptionFont},
        {QPointF(0, 325), QStringLiteral("地図"), text},
        {QPointF(0, 525), QStringLiteral("駅から"), text},
        {QPointF(200, 425), QStringLiteral("①"), first},
        // A marker naming no font takes the text area's.
        {QPointF(400, 625), QStringLiteral("②"), second},
    };
    EXPECT_EQ(layout.texts, texts);
    ASSERT_EQ(layout.pictures.size(), 2);
    // Top 500 plus the band of 325 gives y 825. The label's number is the picture's index plus
    // one.
    EXPECT_EQ(layout.pictures.at(0),
              (PrintedPicture{0, QRectF(600, 825, 2430, 1215), false, QStringLiteral("MAP.BMP"),
                              QStringLiteral(" 1画像")}));
    // The stored 1, 1 is passed on as the size, and the interval 250 is no part of the file name.
    EXPECT_EQ(layout.pictures.at(1),
              (PrintedPicture{1, QRectF(60, 375, 1, 1), true, QStringLiteral("A1.BMP"),
                              QStringLiteral(" 2画像")}));
}

TEST(LayoutHyperPrint, AllThreeSkipBoxesLeaveTheTextAlone325BelowTheTop) {
    const HyperRecord record = ParseHyperRecord(kBody, QStringLiteral("★地図"));
    const HyperPrintLayout layout = LayoutHyperPrint(
        record, QSizeF(6000, 4000), QStringLiteral("地図"), kCaptionFont,
        {.skipFrame = true, .skipPictures = true, .skipMarkers = true}, FakeExtent);
    EXPECT_TRUE(layout.frames.isEmpty());
    EXPECT_TRUE(layout.pictures.isEmpty());
    // Of the five texts in the full layout, the title goes with the frame and the two markers with
    // their own switch. The body keeps its offset although no band is drawn.
    ASSERT_EQ(layout.texts.size(), 2);
    EXPECT_EQ(layout.texts.at(0).at, QPointF(0, 325));
    EXPECT_EQ(layout.texts.at(0).text, QStringLiteral("地図"));
    EXPECT_EQ(layout.texts.at(1).at, QPointF(0, 525));
}

// The last row, rows - 1, counts as 100 percent: row 1 of 3 is 1 / 2, so 50. With one row or none
// that divisor would not be positive, and the answer is 100.
TEST(PictureProgress, CaptionAndTheOneRowPicture) {
    const struct {
        int row, rows, percent;
    } cases[] = {{0, 1, 100}, {0, 0, 100},     {0, 2, 0},     {1, 2, 100},
                 {1, 3, 50},  {399, 400, 100}, {200, 400, 50}};
    for (const auto& c : cases) {
        EXPECT_EQ(PictureProgressPercent(c.row, c.rows), c.percent) << c.row << "/" << c.rows;
    }
    EXPECT_EQ(PictureProgressCaption(QStringLiteral(" 3画像"), 1, 3),
              QStringLiteral(" 3画像　( 50 % )"));
    EXPECT_EQ(PictureProgressCaption(QStringLiteral(" 1画像"), 0, 1),
              QStringLiteral(" 1画像　( 100 % )"));
}

}  // namespace
}  // namespace hyper
