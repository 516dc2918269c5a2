// The outline view of a memo body from arbitrary bytes: every level's view
// and its counts (worked out for all levels at once, with separate paths for
// deep indents) against a plain reading of the lines, a run of clicks on
// the outline button, and the conversion of the view on show.
//
// Input: the first byte is the clicks, one a bit (set = left), low bit
// first; the rest is the body in code page 932. A byte 0x07 followed by a
// count n stands for 32 x n full-width spaces (8,192 at most in all), so a
// short input reaches the indents thousands deep that the counting treats
// apart.
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

#include "common/codepage.h"
#include "common/line_reader.h"
#include "memo/hyper/core/hyper_record.h"
#include "memo/hyper/core/outline.h"

namespace {

void Check(bool ok, int line = __builtin_LINE()) {
    if (ok) return;
    std::fprintf(stderr, "outline invariant broken at line %d\n", line);
    std::abort();
}

// Full-width spaces the deep-indent bytes may add to one body in all: enough
// for a few lines past the 4,096 levels the counting treats apart.
constexpr qsizetype kMaxDeep = 8192;

QString Body(const uint8_t* data, size_t size) {
    QString body;
    size_t from = 0;
    qsizetype deep = 0;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] != 0x07) continue;
        body += cp932::Decode(
            QByteArrayView(reinterpret_cast<const char*>(data) + from, qsizetype(i - from)));
        // Capped, so that an input stays a few milliseconds' work.
        const int count = std::min(i + 1 < size ? data[i + 1] : 0, int(kMaxDeep - deep) / 32);
        body += QString(32 * count, hyper::kOutlineIndentChar);
        deep += 32 * count;
        i += 1;
        from = std::min(size, i + 1);
    }
    if (from < size) {
        body += cp932::Decode(
            QByteArrayView(reinterpret_cast<const char*>(data) + from, qsizetype(size - from)));
    }
    return body;
}

// How a marked line ends in a view.
const QString& MarkedEnd() {
    static const QString end = hyper::kOutlineMark.toString() + u"\r\n"_qs;
    return end;
}

struct Line {
    int lead = 0;    // full-width spaces at its start
    int maxRun = 0;  // its longest run of them
};

// The body's lines as a text box holds them: a last line break ends the
// last line rather than starting an empty one.
std::vector<Line> Lines(const QString& body) {
    QStringList texts = SplitTextLines(body);
    if (texts.last().isEmpty()) texts.removeLast();
    std::vector<Line> lines;
    for (const QString& text : texts) {
        Line line;
        int run = 0;
        bool leading = true;
        for (QChar c : text) {
            if (c == hyper::kOutlineIndentChar) {
                line.maxRun = std::max(line.maxRun, ++run);
                if (leading) ++line.lead;
            } else {
                run = 0;
                leading = false;
            }
        }
        lines.push_back(line);
    }
    return lines;
}

// Lines in a view's text, read the way the body box reads them.
int ShownLines(const QString& text) {
    if (text.isEmpty()) return 0;
    const QStringList lines = SplitTextLines(text);
    return int(lines.size()) - (lines.last().isEmpty() ? 1 : 0);
}

void CheckViews(const QString& body, const std::vector<Line>& lines) {
    std::set<int> levels = {1, 2, 3};
    for (const Line& line : lines) {
        for (int level : {line.lead, line.lead + 1, line.maxRun, line.maxRun + 1}) {
            if (levels.size() < 12) levels.insert(std::max(level, 1));
        }
    }
    for (int level : levels) {
        int visible = 0;
        int marked = 0;
        for (size_t k = 0; k < lines.size(); ++k) {
            if (lines[k].lead >= level) continue;
            ++visible;
            if (lines[k].maxRun < level && k + 1 < lines.size() && lines[k + 1].lead >= level) {
                ++marked;
            }
        }
        const hyper::OutlineView view = hyper::BuildOutlineView(body, level);
        Check(view.visibleLines == visible);
        Check(view.anyMarked == (marked > 0));
        Check(view.text.count(MarkedEnd()) == marked);
        Check(ShownLines(view.text) == visible);
    }
}

void CheckClicks(const QString& body, uint8_t clicks) {
    const QString title = QStringLiteral("題名");
    hyper::OutlineState state;
    QString box = body;
    int shownBefore = -1;
    for (int n = 0; n < 8; ++n) {
        const bool left = (clicks >> n) & 1;
        const int levelBefore = state.level;
        const hyper::OutlineStepResult step = hyper::OutlineStep(
            state, left ? hyper::OutlineButton::Left : hyper::OutlineButton::Right, box, title);
        Check(state.level >= 1);
        if (!step.acted) {
            Check(!left && levelBefore <= 1);
            continue;
        }
        box = step.bodyText;
        if (state.level == 1) {
            // The view ended: the whole body is back, with the plain title.
            Check(step.bodyText == state.body && step.titleText == title);
            shownBefore = -1;
            continue;
        }
        const int shown = state.level - 1;
        const hyper::OutlineView view = hyper::BuildOutlineView(state.body, shown);
        Check(step.bodyText == view.text && view.anyMarked);
        Check(step.titleText == title + QStringLiteral(" - ") + QString::number(shown));
        // Each left click shows more lines than the view before it.
        if (left && shownBefore >= 0) Check(view.visibleLines > shownBefore);
        shownBefore = view.visibleLines;

        // The view on show converts to a record with one marker a marked line.
        hyper::OutlineState copy = state;
        const hyper::OutlineConversion c =
            hyper::ConvertOutlineToHyper(copy, step.bodyText, step.titleText, 3255, 5235);
        if (c.bracketLine > 0) {
            // Refused: a hidden line would break the record it went into.
            Check(state.body.contains(u'<') || state.body.contains(u'>'));
            continue;
        }
        Check(copy.level == 1);
        Check(c.title == u'\u2605' + step.titleText);
        Check(c.body.startsWith(step.bodyText));
        if (state.body.contains(u'<') || state.body.contains(u'>')) continue;
        const hyper::HyperRecord r = hyper::ParseHyperRecord(c.body, c.title);
        Check(r.hasRecord && r.failures.isEmpty());
        // A marker for every shown line with hidden lines under it, marked in
        // the view or not (a line holding the indent, such as a full name).
        const std::vector<Line> lines = Lines(state.body);
        int linked = 0;
        for (size_t k = 0; k + 1 < lines.size(); ++k) {
            if (lines[k].lead < shown && lines[k + 1].lead >= shown) ++linked;
        }
        Check(r.MarkerCount() + r.extraMarkers == linked);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QString body = Body(data + 1, size - 1);
    CheckViews(body, Lines(body));
    CheckClicks(body, data[0]);
    return 0;
}
