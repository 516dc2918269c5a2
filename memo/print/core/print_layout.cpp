/*
 * Computes where the text and pictures of a printed memo go, without touching a printer.
 * LayoutTextMemo feeds the title, a gap and the indented body lines to a LineSetter, which wraps
 * them by measured width, keeps the running page and height, and hands the result over through
 * Take. LayoutDrawing only converts pixel sizes to twips.
 */
#include "memo/print/core/print_layout.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace memo_print {

QString MemoFontName() {
    return QStringLiteral("ＭＳ 明朝");
}

QString TitleLine(const QString& title) {
    return QStringLiteral("　　　　【　") + title + QStringLiteral("　】");
}

QString BodyIndent() {
    return QStringLiteral("　　　　　");
}

QStringList SplitBodyLines(const QString& body) {
    QStringList lines;
    qsizetype start = 0;
    for (;;) {
        const qsizetype lf = body.indexOf(QLatin1Char('\n'), start);
        if (lf < 0) break;
        qsizetype end = lf;
        // The end > start test keeps an LF at the very beginning from reading in front of the
        // string.
        if (end > start && body.at(end - 1) == QLatin1Char('\r')) --end;
        lines.append(body.mid(start, end - start));
        start = lf + 1;
    }
    // "a\r\nb\n" ends with start equal to the size, so it gives "a" and "b" with no empty third
    // line; an empty body still gives one empty line.
    if (start < body.size() || lines.isEmpty()) lines.append(body.mid(start));
    return lines;
}

namespace {

// Lays out lines one under the other, breaking those too wide and starting
// new pages, and remembering each character's width once.
class LineSetter {
public:
    // charWidth is kept as a reference, so it must outlive the setter.
    LineSetter(const PageMetrics& page, const CharWidth& charWidth)
        : page_(page), charWidth_(charWidth) {
        std::fill(std::begin(ascii_), std::end(ascii_), -1.0);
    }

    // Breaks between characters, not words: with room for 100 and characters 30 wide, three fit
    // and the fourth, reaching 120, starts the next line. Empty text still takes up one line.
    void Add(int x, const QString& text) {
        const double room = page_.width - x;
        qsizetype start = 0;
        double used = 0;
        qsizetype i = 0;
        while (i < text.size()) {
            // A surrogate pair is measured and moved as one character, so a break cannot split it.
            const qsizetype step = (text.at(i).isHighSurrogate() && i + 1 < text.size() &&
                                    text.at(i + 1).isLowSurrogate())
                                       ? 2
                                       : 1;
            const double w = Width(text, i, step);
            // At least one character per line, so a page narrower than one
            // character still ends.
            if (i > start && used + w > room) {
                Emit(x, text.mid(start, i - start));
                start = i;
                used = 0;
            }
            used += w;
            i += step;
        }
        Emit(x, text.mid(start));
    }
    // Uses up a line's height, and may turn the page, without adding an entry to the layout.
    void Skip() { Emit(0, QString(), /*blank=*/true); }

    // Moves the layout out, so this must be the last call on the setter.
    TextMemoLayout Take() {
        layout_.pageCount = page_index_ + 1;
        return std::move(layout_);
    }

private:
    double Width(const QString& text, qsizetype at, qsizetype length) {
        const char32_t code = length == 2 ? QChar::surrogateToUcs4(text.at(at), text.at(at + 1))
                                          : text.at(at).unicode();
        if (code < 128 && ascii_[code] >= 0) return ascii_[code];
        auto it = widths_.constFind(code);
        if (it != widths_.constEnd()) return *it;
        const double w = charWidth_(text.mid(at, length));
        if (code < 128) {
            ascii_[code] = w;
        } else {
            widths_.insert(code, w);
        }
        return w;
    }
    void Emit(int x, const QString& text, bool blank = false) {
        // With height 1000 and line height 300, lines stand at 0, 300 and 600; the next would end
        // at 1200 and goes to a new page. The y_ > 0 test lets a page shorter than one line still
        // take a line, instead of leaving the first page empty.
        if (y_ > 0 && y_ + page_.lineHeight > page_.height) {
            ++page_index_;
            y_ = 0;
        }
        if (!blank) layout_.lines.append({page_index_, x, y_, text});
        y_ += page_.lineHeight;
    }

    PageMetrics page_;
    const CharWidth& charWidth_;
    QHash<char32_t, double> widths_;
    double ascii_[128];  // widths of ASCII characters, -1 until measured
    TextMemoLayout layout_;
    int page_index_ = 0;
    int y_ = 0;
};

}  // namespace

TextMemoLayout LayoutTextMemo(const QString& title, const QString& body, const PageMetrics& page,
                              const CharWidth& charWidth) {
    LineSetter setter(page, charWidth);
    setter.Add(0, TitleLine(title));
    setter.Skip();
    // One LF anywhere, even at the very end, selects the other branch, which starts at x 0.
    if (!body.contains(QLatin1Char('\n'))) {
        setter.Add(kOneLineBodyOffset, BodyIndent() + body);
    } else {
        for (const QString& line : SplitBodyLines(body)) setter.Add(0, BodyIndent() + line);
    }
    return setter.Take();
}

DrawingLayout LayoutDrawing(const QString& title, QSize boxPixels, QSize picturePixels,
                            double twipsPerPixel) {
    auto twips = [twipsPerPixel](int pixels) {
        return static_cast<int>(std::lround(pixels * twipsPerPixel));
    };
    DrawingLayout layout;
    layout.title = {0, 0, 0, title};
    layout.frame = QRect(0, 0, twips(boxPixels.width()), twips(boxPixels.height()));
    // Pixels outside the box are not the box's: the picture is cut to it.
    const QSize shown = picturePixels.boundedTo(boxPixels);
    layout.picture = QRect(0, 0, twips(shown.width()), twips(shown.height()));
    return layout;
}

}  // namespace memo_print
