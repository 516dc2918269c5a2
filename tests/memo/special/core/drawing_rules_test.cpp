/*
 * Checks three small drawing rules on plain values: which stroke a mouse move draws, the colour
 * for each ribbon number, and the picture path found in a memo body.
 */
#include "memo/special/core/drawing_rules.h"

#include <gtest/gtest.h>

namespace {

// The left or right button draws only when held alone; a second button stops the stroke rather
// than being ignored.
TEST(DrawingRules, WhatAMoveDraws) {
    struct Case {
        Qt::MouseButtons buttons;
        special::PenStroke stroke;
    } cases[] = {
        {Qt::LeftButton, special::PenStroke::Pen},
        {Qt::RightButton, special::PenStroke::Eraser},
        {Qt::NoButton, special::PenStroke::None},
        {Qt::LeftButton | Qt::RightButton, special::PenStroke::None},
        {Qt::MiddleButton, special::PenStroke::None},
        {Qt::LeftButton | Qt::MiddleButton, special::PenStroke::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(special::PenStrokeFor(c.buttons), c.stroke) << int(c.buttons);
    }
}

TEST(DrawingRules, RibbonColours) {
    const quint32 expected[special::kRibbonCount] = {0x000000, 0xFF0000, 0x00FF00, 0xFFFF00,
                                                     0x0000FF, 0xFF00FF, 0x00FFFF};
    for (int i = 0; i < special::kRibbonCount; ++i) {
        EXPECT_EQ(special::RibbonColour(i), expected[i]) << i;
    }
}

// The search for .BMP is case-sensitive, and the body is cut right after it. The folder goes in
// front only of a bare name: 97051001.BMP followed by a note becomes /home/k/97051001.BMP, while a
// path with a leading slash or a drive stays unchanged.
TEST(DrawingRules, PictureNamedByTheBody) {
    const QString dir = QStringLiteral("/home/k/");
    struct Case {
        const char* name;
        QString body;
        QString expected;
    } cases[] = {
        {"bare name in the program folder", "97051001.BMP", "/home/k/97051001.BMP"},
        {"full path as it stands", "/data/絵/97051001.BMP", "/data/絵/97051001.BMP"},
        {"Windows path as it stands", "C:\\KANVO\\97051001.BMP", "C:\\KANVO\\97051001.BMP"},
        {"lower case is no picture", "97051001.bmp", ""},
        {"mixed case is no picture", "97051001.Bmp", ""},
        {"text after the name is cut", "97051001.BMP\r\nnote", "/home/k/97051001.BMP"},
        {"no picture at all", "買い物", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(special::DrawingPicturePath(c.body, dir), c.expected) << c.name;
    }
}

}  // namespace
