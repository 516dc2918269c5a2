#include "memo/settings/font_spec.h"

#include <gtest/gtest.h>

#include "tests/memo/settings/settings_test_support.h"

namespace memo {

using namespace Qt::StringLiterals;
namespace {

FontSpec Font(const QString& name, double size, quint32 color, const QString& styles = {}) {
    FontSpec f;
    f.name = name;
    f.size = size;
    f.color = color;
    f.bold = styles.contains(u'B');
    f.italic = styles.contains(u'I');
    f.underline = styles.contains(u'U');
    f.strike = styles.contains(u'S');
    return f;
}

TEST(FontValueText, WritesNameStrSizeHexColourAndStyleLetters) {
    const struct {
        FontSpec font;
        QString text;
    } cases[] = {
        {DefaultFontSpec(), u"ＭＳ 明朝, 12,80000008,"_s},
        {Font(u"Arial"_s, 10.5, 0xFF, u"BI"_s), u"Arial, 10.5,FF,BI"_s},
        // Letters keep their order B I U S whatever was switched on first.
        {Font(u"Arial"_s, 9, 0x8000, u"SUIB"_s), u"Arial, 9,8000,BIUS"_s},
        {Font(u"ＭＳ ゴシック"_s, 20, 0, u"U"_s), u"ＭＳ ゴシック, 20,0,U"_s},
        {Font(u"Arial"_s, 11.25, 0xABCDEF), u"Arial, 11.25,ABCDEF,"_s},
    };
    for (const auto& c : cases) EXPECT_EQ(FontValueText(c.font), c.text);
    EXPECT_EQ(DefaultFontValueText(), u"ＭＳ 明朝, 12,80000008,"_s);
}

TEST(ParseFontValue, SplitsTheUpperCasedLineAtItsCommas) {
    const struct {
        QString line;
        QString name;
        double size;
        bool hasColor;
        quint32 color;
        QString styles;
    } cases[] = {
        {u"MFONT =ARIAL, 10.5,FF,BI"_s, u"ARIAL"_s, 10.5, true, 0xFF, u"BI"_s},
        {u"TFONT =ＭＳ 明朝, 12,80000008,"_s, u"ＭＳ 明朝"_s, 12, true, 0x80000008, {}},
        // Colours are 32-bit values whatever the number of digits.
        {u"TFONT =A, 9,8000,"_s, u"A"_s, 9, true, 0x8000, {}},
        {u"TFONT =A, 9,FFFF,"_s, u"A"_s, 9, true, 0xFFFF, {}},
        {u"TFONT =A, 9,123456789,"_s, u"A"_s, 9, true, 0x12345678, {}},
        {u"TFONT =A, 9, 0FF,"_s, u"A"_s, 9, true, 0xFF, {}},
        {u"TFONT =A, 9,XYZ,S"_s, u"A"_s, 9, true, 0, u"S"_s},
        // A name holding "," cannot be stored: the rest is read as the size.
        {u"TFONT =FOO, BAR, 12,FF,"_s, u"FOO"_s, 0, true, 0x12, {}},
        // Style letters count in any order.
        {u"TFONT =A, 9,FF,SB"_s, u"A"_s, 9, true, 0xFF, u"BS"_s},
        // Missing fields.
        {u"TFONT =ARIAL"_s, u"ARIAL"_s, 0, false, 0, {}},
        {u"TFONT =ARIAL, 14"_s, u"ARIAL"_s, 14, false, 0, {}},
        {u"TFONT =ARIAL, 14,FF"_s, u"ARIAL"_s, 14, true, 0xFF, {}},
        // A "," before the "=" leaves no name.
        {u"TFONT,A=B, 9,FF,"_s, {}, 0, true, 0x9, {}},
        // No "=": the name starts the line.
        {u"TFONT ARIAL, 9,FF,I"_s, u"TFONT ARIAL"_s, 9, true, 0xFF, u"I"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const FontValue v = ParseFontValue(c.line);
        EXPECT_EQ(v.name, c.name);
        EXPECT_DOUBLE_EQ(v.size, c.size);
        EXPECT_EQ(v.hasColor, c.hasColor);
        EXPECT_EQ(v.color, c.color);
        EXPECT_EQ(v.bold, c.styles.contains(u'B'));
        EXPECT_EQ(v.italic, c.styles.contains(u'I'));
        EXPECT_EQ(v.underline, c.styles.contains(u'U'));
        EXPECT_EQ(v.strike, c.styles.contains(u'S'));
    }
}

TEST(ApplyFontValue, KeepsWhatTheValueDoesNotGive) {
    const FontSpec start = Font(u"ＭＳ 明朝"_s, 12, 0x80000008, u"BU"_s);
    const struct {
        QString line;
        FontSpec expected;
    } cases[] = {
        // Styles not named stay switched on.
        {u"MFONT =ARIAL, 10.5,FF,I"_s, Font(u"ARIAL"_s, 10.5, 0xFF, u"BIU"_s)},
        {u"MFONT =ARIAL, 10.5,FF,"_s, Font(u"ARIAL"_s, 10.5, 0xFF, u"BU"_s)},
        // Sizes no font can have keep the size.
        {u"MFONT =ARIAL, 0,FF,"_s, Font(u"ARIAL"_s, 12, 0xFF, u"BU"_s)},
        {u"MFONT =ARIAL, -3,FF,"_s, Font(u"ARIAL"_s, 12, 0xFF, u"BU"_s)},
        {u"MFONT =ARIAL, 99999,FF,"_s, Font(u"ARIAL"_s, 12, 0xFF, u"BU"_s)},
        {u"MFONT =ARIAL, JUNK,FF,"_s, Font(u"ARIAL"_s, 12, 0xFF, u"BU"_s)},
        // So do sizes too small to be written back: Str gives 0 for them.
        {u"MFONT =ARIAL, 0.0000001,FF,"_s, Font(u"ARIAL"_s, 12, 0xFF, u"BU"_s)},
        // An empty name keeps the face; a missing colour field keeps the colour.
        {u"MFONT =, 9,FF,"_s, Font(u"ＭＳ 明朝"_s, 9, 0xFF, u"BU"_s)},
        {u"MFONT =ARIAL, 9"_s, Font(u"ARIAL"_s, 9, 0x80000008, u"BU"_s)},
        // A colour field without digits is colour 0.
        {u"MFONT =ARIAL, 9,,"_s, Font(u"ARIAL"_s, 9, 0, u"BU"_s)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        FontSpec font = start;
        ApplyFontValue(ParseFontValue(c.line), font);
        EXPECT_EQ(font, c.expected);
    }
}

}  // namespace
}  // namespace memo
