#pragma once

#include <QString>
#include <QtGlobal>

// A font as the settings file and the main window exchange it: face name as
// stored, point size, 0x00BBGGRR colour (&H8000000n = system colour) and the
// four styles. Widget-free; the window maps it onto QFont and palettes.
namespace memo {

struct FontSpec {
    QString name;
    double size = 12;
    quint32 color = 0x80000008;  // system window-text colour
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;

    bool operator==(const FontSpec&) const = default;
};

// ＭＳ 明朝 12 point in the window-text colour, no styles: the font of the
// title and body boxes at start-up, and the font the settings file leaves out.
FontSpec DefaultFontSpec();

// name + "," + Str(size) + "," + colour in upper-case hex + "," + style
// letters "B", "I", "U", "S" in that order: "ＭＳ 明朝, 12,80000008,",
// "Arial, 10.5,FF,BI".
QString FontValueText(const FontSpec& font);

// The value of the default font, "ＭＳ 明朝, 12,80000008,".
QString DefaultFontValueText();

// The fields a TFont/MFont line carries, as read from the (upper-cased) line.
struct FontValue {
    QString name;           // empty when the line has none: the face is kept
    double size = 0;        // not IsSaneFontSize: the size is kept
    bool hasColor = false;  // a second "," exists: the colour field is there
    quint32 color = 0;      // its hex digits; 0 when it holds none
    bool bold = false;      // style letters switch styles on, never off
    bool italic = false;
    bool underline = false;
    bool strike = false;
};

// The point sizes a stored or chosen font may have, the same for every font
// key and for the font dialog. Smaller sizes collapse the index rows and
// leave the title box blank; larger ones leave no room for a line of text.
// A size outside the range is not taken: the font keeps the size it had.
constexpr double kMinFontSize = 6;
constexpr double kMaxFontSize = 72;
bool IsSaneFontSize(double size);

// Splits a font line: name between the first "=" and the first ",", size
// before the next ",", colour before the one after that (hexadecimal, at
// most eight digits, a 32-bit value: "8000" is &H8000 dark green), style
// letters in the rest. Missing commas leave the later fields empty.
FontValue ParseFontValue(const QString& upperLine);

// Gives a parsed value to a font: name, size and colour replace the font's
// own (except an empty name, a size IsSaneFontSize refuses or a missing
// colour field), named styles are switched on, styles not named stay as
// they were.
void ApplyFontValue(const FontValue& value, FontSpec& font);

}  // namespace memo
