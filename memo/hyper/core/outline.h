#pragma once

#include <QString>
#include <QStringView>

// The outline view of a memo body: a line's depth is the number of
// full-width spaces at its start; each left click shows one level more,
// each right click one less, and a line that hides deeper lines gets " ▼".
// A view is only shown, never saved.
namespace hyper {

inline constexpr char16_t kOutlineIndentChar = u'\u3000';  // "　"
inline constexpr QStringView kOutlineMark = u" \u25BC";    // " ▼"
inline constexpr int kOutlineLineHeight = 240;             // twips of one line at 12 points

// The main window's outline state.
struct OutlineState {
    int level = 1;      // OutlineLevel: the level the next left click shows; 1 = no view
    QString body;       // OutlineBody: the full body, saved when a view begins
    int lineCount = 0;  // OutlineLineCount: lines of the previous view
};

enum class OutlineButton { Left, Right };

// What one step puts on screen.
struct OutlineStepResult {
    bool acted = false;          // false: nothing changes (a right click with no view)
    QString bodyText;            // the body box's new text
    QString titleText;           // the title box's new text
    bool nothingToSave = false;  // the register button shows that there is nothing to save
};

// The view of `body` at `level`: lines beginning with `level` full-width
// spaces left out, lines that hide the next line marked with " ▼".
struct OutlineView {
    QString text;
    int visibleLines = 0;
    bool anyMarked = false;
};
OutlineView BuildOutlineView(QStringView body, int level);

// One step of the outline button (toolbar 9). `bodyBoxText` is the body
// box's text (taken as the full body when a view begins), `indexTitle` the
// title in the index. A level that shows the same number of lines as the
// one before is passed over in the same direction. A left click that passes
// the deepest level shows the whole body once, with the plain title, and
// ends there: it never begins a new view by itself, so a body whose every
// line is indented, or an empty one, ends too.
OutlineStepResult OutlineStep(OutlineState& state, OutlineButton button, const QString& bodyBoxText,
                              const QString& indexTitle);

struct OutlineConversion {
    QString body;
    QString title;
    int markers = 0;  // lines given a marker; the window shows the first kSlotCount
    // Refused: the first hidden line (1-based in the full body) whose text
    // holds "<" or ">", which a link text cannot; nothing else is set and
    // the view stays on show.
    int bracketLine = 0;
    QString bracketText;
};

// Turns the view on show (state.level >= 2) into a new hyper memo: the view
// text, a CR LF when it does not end with one, a "<LNK>" header of the body
// box's size in ＭＳ 明朝 12, and per visible line that hides the lines
// below it a blue marker at its line's height whose link is those lines,
// less their indent. That is every marked line, and also a line the view
// leaves unmarked because its own text holds the indent. Hidden lines above
// the first visible line belong to no marker and are left out.
// `viewText` is the body box's text, `titleBoxText` the title box's (title,
// " - " and level); the result's title has "★" in front. state.level
// becomes 1.
OutlineConversion ConvertOutlineToHyper(OutlineState& state, const QString& viewText,
                                        const QString& titleBoxText, double bodyBoxHeight,
                                        double bodyBoxWidth);

}  // namespace hyper
