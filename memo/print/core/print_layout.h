#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

// What a printed memo puts where, without a printer: positions in twips from
// the top left of a page's printable area. The printer side only draws what
// these functions return, so the rules can be checked as tables.
namespace memo_print {

inline constexpr int kOneLineBodyOffset = 500;  // twips, a body without LF
inline constexpr int kMemoFontPoints = 11;
QString MemoFontName();  // "ＭＳ 明朝"
QString TitleLine(const QString& title);
QString BodyIndent();  // five full-width spaces

// The body's lines as printed: split on LF, the CR in front of each LF
// dropped; text after the last LF is a last line, an LF at the very end
// adds none. A body without LF is one line.
QStringList SplitBodyLines(const QString& body);

// The printable area and the printer font's metrics, in twips.
struct PageMetrics {
    int width = 0;       // printable width
    int height = 0;      // printable height
    int lineHeight = 0;  // one printed line, leading included
};

// Width in twips of one character (a code point, given as a string) in the
// printer font. Called once per distinct character.
using CharWidth = std::function<double(const QString&)>;

struct PrintedLine {
    int page = 0;  // 0-based
    int x = 0;     // twips
    int y = 0;     // top of the line, twips
    QString text;
    bool operator==(const PrintedLine&) const = default;
};

struct TextMemoLayout {
    QList<PrintedLine> lines;
    int pageCount = 1;
};

// A text memo: the title line, an empty line, then the indented body lines
// (a one-line body 500 twips in). A line wider than the space left of it is
// continued on the next line at the same left; a line that would cross the
// page's bottom starts a new page.
TextMemoLayout LayoutTextMemo(const QString& title, const QString& body, const PageMetrics& page,
                              const CharWidth& charWidth);

// A handwritten memo: the title at the top left and, from the same corner,
// the frame of the drawing box and its picture, pixel for pixel at the
// screen's twips per pixel.
struct DrawingLayout {
    PrintedLine title;
    QRect frame;    // twips, drawing box size
    QRect picture;  // twips, where the picture's pixels go
};
DrawingLayout LayoutDrawing(const QString& title, QSize boxPixels, QSize picturePixels,
                            double twipsPerPixel);

}  // namespace memo_print
