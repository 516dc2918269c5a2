/*
 * Turns a font into the comma-separated text of a settings line and back. Reading takes two steps:
 * ParseFontValue cuts the line into a FontValue that records what was present, and ApplyFontValue
 * lays it over an existing FontSpec, so a partial line changes only part of the font. Writing goes
 * straight from FontSpec to text.
 */
#include "memo/settings/font_spec.h"

#include "memo/settings/kanvo_settings.h"

namespace memo {

namespace {

// The part of a text before its first ",", and what follows that comma.
struct Cut {
    QString part;
    QString rest;
    bool hadComma = false;
};

// For " 12,FF,BI" the part is " 12" and the rest "FF,BI". hadComma tells a text that ends in its
// only comma from one without any, as both have an empty rest.
Cut CutAtComma(const QString& text) {
    const qsizetype comma = text.indexOf(u',');
    if (comma < 0) return Cut{text, QString(), false};
    return Cut{text.left(comma), text.mid(comma + 1), true};
}

// Stops at the first character that is no hex digit; "FF" gives 15 * 16 + 15 = 255. Eight digits
// of four bits just fill the 32 bits, so the value cannot overflow.
quint32 HexColour(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ') ++i;
    quint32 value = 0;
    for (int digits = 0; i < text.size() && digits < 8; ++i, ++digits) {
        const char16_t c = text[i].unicode();
        int d = -1;
        if (c >= u'0' && c <= u'9') d = c - u'0';
        if (c >= u'A' && c <= u'F') d = c - u'A' + 10;
        if (c >= u'a' && c <= u'f') d = c - u'a' + 10;
        if (d < 0) break;
        value = value * 16 + quint32(d);
    }
    return value;
}

}  // namespace

bool IsSaneFontSize(double size) {
    // Also false for NaN.
    return size >= kMinFontSize && size <= kMaxFontSize;
}

FontSpec DefaultFontSpec() {
    FontSpec font;
    font.name = QStringLiteral("ＭＳ 明朝");
    return font;
}

QString FontValueText(const FontSpec& font) {
    QString styles;
    if (font.bold) styles += u'B';
    if (font.italic) styles += u'I';
    if (font.underline) styles += u'U';
    if (font.strike) styles += u'S';
    return font.name + u',' + StrNumber(font.size) + u',' +
           QString::number(font.color, 16).toUpper() + u',' + styles;
}

QString DefaultFontValueText() {
    // Every settings write compares both fonts with it.
    static const QString text = FontValueText(DefaultFontSpec());
    return text;
}

FontValue ParseFontValue(const QString& upperLine) {
    FontValue value;
    const qsizetype p = upperLine.indexOf(u'=');  // -1: the name starts the line
    const qsizetype c1 = upperLine.indexOf(u',');
    if (c1 < 0) {
        value.name = upperLine.mid(p + 1);
        return value;
    }
    // A comma ahead of the "=" leaves the name empty, and the font keeps its face. Without "=", p
    // is -1 and the length comes out as c1.
    if (c1 > p) value.name = upperLine.mid(p + 1, c1 - p - 1);
    const Cut size = CutAtComma(upperLine.mid(c1 + 1));
    value.size = SettingsNumber(size.part);
    if (!size.hadComma) return value;  // no colour field: the colour is kept
    const Cut colour = CutAtComma(size.rest);
    value.hasColor = true;
    value.color = HexColour(colour.part);
    const QString& styles = colour.rest;
    value.bold = styles.contains(u'B');
    value.italic = styles.contains(u'I');
    value.underline = styles.contains(u'U');
    value.strike = styles.contains(u'S');
    return value;
}

void ApplyFontValue(const FontValue& value, FontSpec& font) {
    if (!value.name.isEmpty()) font.name = value.name;
    // An empty size field parses as 0, which is below kMinFontSize, so the font's size survives
    // it.
    if (IsSaneFontSize(value.size)) font.size = value.size;
    if (value.hasColor) font.color = value.color;
    if (value.bold) font.bold = true;
    if (value.italic) font.italic = true;
    if (value.underline) font.underline = true;
    if (value.strike) font.strike = true;
}

}  // namespace memo
