#include "memo/hyper/core/outline.h"

#include <algorithm>
#include <vector>

#include "memo/hyper/core/hyper_compose.h"

namespace hyper {

namespace {

const QString kOutlineFont = QStringLiteral("ＭＳ 明朝");
constexpr double kOutlineFontSize = 12;
constexpr quint32 kOutlineMarkerColour = 0xFF0000;  // blue

struct LineInfo {
    qsizetype start = 0;
    qsizetype textEnd = 0;  // where its line end (or the body) begins
    qsizetype end = 0;      // after its line end
    int lead = 0;           // full-width spaces at its start
    int maxRun = 0;         // its longest run of full-width spaces
};

// One line from `start` (a line ends with CR LF, LF or CR; the last may
// have none). Raw characters: this runs over every character of a body
// that may be megabytes long, a few times a click.
LineInfo ScanLine(const char16_t* text, qsizetype size, qsizetype start) {
    LineInfo line;
    line.start = start;
    qsizetype i = start;
    while (i < size && text[i] == kOutlineIndentChar) ++i;
    int run = int(i - start);
    line.lead = line.maxRun = run;
    for (; i < size && text[i] != u'\r' && text[i] != u'\n'; ++i) {
        if (text[i] == kOutlineIndentChar) {
            if (++run > line.maxRun) line.maxRun = run;
        } else {
            run = 0;
        }
    }
    line.textEnd = i;
    if (i < size) i += (text[i] == u'\r' && i + 1 < size && text[i + 1] == u'\n') ? 2 : 1;
    line.end = i;
    return line;
}

// Walks the lines of a body, each with the one after it, so that whether a
// line is marked is known when it is reached.
class LineWalk {
public:
    explicit LineWalk(QStringView body)
        : text_(body.utf16()), size_(body.size()), pending_(!body.isEmpty()) {
        if (pending_) next_ = ScanLine(text_, size_, 0);
    }
    bool Next() {
        if (!pending_) return false;
        line_ = next_;
        pending_ = line_.end < size_;
        if (pending_) next_ = ScanLine(text_, size_, line_.end);
        return true;
    }
    const LineInfo& Line() const { return line_; }
    bool HasNext() const { return pending_; }
    const LineInfo& Following() const { return next_; }
    bool Hidden(int level) const { return line_.lead >= level; }
    // The first indent from the line's start is where the next line begins.
    bool Marked(int level) const { return line_.maxRun < level && pending_ && next_.lead >= level; }
    QStringView Text() const {
        return QStringView(text_ + line_.start, line_.textEnd - line_.start);
    }
    QStringView WithBreak() const {
        return QStringView(text_ + line_.start, line_.end - line_.start);
    }

private:
    const char16_t* text_;
    qsizetype size_;
    bool pending_;
    LineInfo line_;
    LineInfo next_;
};

QString ViewText(QStringView body, int level) {
    QString view;
    view.reserve(body.size() + 16);
    LineWalk walk(body);
    while (walk.Next()) {
        if (walk.Hidden(level)) continue;
        if (walk.Marked(level)) {
            view += walk.Text();
            view += kOutlineMark;
            view += kLineBreak;
        } else {
            // Every break in a view is CR LF: a lone CR kept as it was would
            // meet a lone LF after a hidden line and the two would read as
            // one break, losing an empty line from the view.
            view += walk.Text();
            if (walk.WithBreak().size() > walk.Text().size()) view += kLineBreak;
        }
    }
    return view;
}

// How many lines each level shows and whether it marks any, for every level
// at once. Line k is marked at the levels maxRun(k) + 1 .. lead(k + 1).
// Indents below the deepest one, or below kDirectLimit, are counted in
// arrays indexed by level; the few deeper ones (each a line of at least
// kDirectLimit characters) sit in sorted lists, so even a body megabytes
// long costs two passes and no sort of it.
class OutlineLevels {
public:
    explicit OutlineLevels(QStringView body) {
        // The arrays need go no deeper than the deepest indent.
        int deepest = 0;
        for (LineWalk walk(body); walk.Next();) deepest = std::max(deepest, walk.Line().lead);
        direct_ = std::min(deepest + 1, kDirectLimit);
        std::vector<int> leadCount(direct_ + 1, 0);
        std::vector<int> coverDelta(direct_ + 2, 0);
        LineWalk walk(body);
        while (walk.Next()) {
            const LineInfo& line = walk.Line();
            if (line.lead < direct_) {
                ++leadCount[line.lead];
            } else {
                deepLeads_.push_back(line.lead);
            }
            if (!walk.HasNext() || line.maxRun >= walk.Following().lead) continue;
            const int first = line.maxRun + 1;
            const int last = walk.Following().lead;
            if (first <= direct_) {
                ++coverDelta[first];
                --coverDelta[std::min(last, direct_) + 1];
            }
            if (last > direct_) deepMarks_.push_back({std::max(first, direct_ + 1), last, 0});
        }
        // visibleBelow_[n]: lines with an indent below n, for n <= direct_.
        visibleBelow_.assign(direct_ + 1, 0);
        for (int n = 1; n <= direct_; ++n)
            visibleBelow_[n] = visibleBelow_[n - 1] + leadCount[n - 1];
        marked_.assign(direct_ + 1, 0);
        int cover = 0;
        for (int n = 1; n <= direct_; ++n) marked_[n] = (cover += coverDelta[n]) > 0;
        std::sort(deepLeads_.begin(), deepLeads_.end());
        std::sort(deepMarks_.begin(), deepMarks_.end());
        int reach = 0;
        for (Range& range : deepMarks_) range.reach = reach = std::max(reach, range.last);
    }

    int VisibleCount(int level) const {
        if (level <= direct_) return visibleBelow_[std::max(level, 0)];
        return visibleBelow_[direct_] + DeepLeadsBelow(level);
    }

    bool AnyMarked(int level) const {
        if (level < 1) return false;
        if (level <= direct_) return marked_[level] != 0;
        const auto after = std::upper_bound(deepMarks_.begin(), deepMarks_.end(), level,
                                            [](int n, const Range& r) { return n < r.first; });
        return after != deepMarks_.begin() && std::prev(after)->reach >= level;
    }

private:
    static constexpr int kDirectLimit = 4096;
    struct Range {
        int first = 0;
        int last = 0;
        int reach = 0;  // the largest `last` of this range and those before it
        bool operator<(const Range& other) const { return first < other.first; }
    };

    // Lines at least direct_ deep whose indent is below `level`.
    int DeepLeadsBelow(int level) const {
        return int(std::lower_bound(deepLeads_.begin(), deepLeads_.end(), level) -
                   deepLeads_.begin());
    }

    std::vector<int> visibleBelow_;
    int direct_ = 1;
    std::vector<char> marked_;
    std::vector<int> deepLeads_;
    std::vector<Range> deepMarks_;
};

QString LevelTitle(const QString& indexTitle, int level) {
    return indexTitle + QStringLiteral(" - ") + QString::number(level);
}

}  // namespace

OutlineView BuildOutlineView(QStringView body, int level) {
    const OutlineLevels levels(body);
    return {ViewText(body, level), levels.VisibleCount(level), levels.AnyMarked(level)};
}

OutlineStepResult OutlineStep(OutlineState& state, OutlineButton button, const QString& bodyBoxText,
                              const QString& indexTitle) {
    OutlineStepResult result;
    const bool right = button == OutlineButton::Right;
    if (right && state.level <= 1) return result;  // no view on show
    result.acted = true;
    if (!right && state.level <= 1) {
        state.body = bodyBoxText;
        state.lineCount = 0;
        state.level = 1;
    }
    const OutlineLevels lines(state.body);
    for (;;) {
        if (right) {
            state.level -= 2;
            if (state.level < 1) {
                state.level = 1;
                result.bodyText = state.body;
                result.titleText = indexTitle;
                return result;
            }
        }
        const int level = state.level;
        const int count = lines.VisibleCount(level);
        result.nothingToSave = true;
        if (!lines.AnyMarked(level)) {
            // Nothing folds at this level: the view ends showing every line
            // once. It ends here in either direction, so a body whose every
            // line is indented (no line visible, none marked) or an empty
            // body does not start over for ever.
            state.level = 1;
            state.lineCount = count;
            result.bodyText = state.body;
            result.titleText = indexTitle;
            return result;
        }
        state.level = level + 1;
        if (count != state.lineCount) {
            state.lineCount = count;
            result.bodyText = ViewText(state.body, level);
            result.titleText = LevelTitle(indexTitle, level);
            return result;
        }
        // This level shows what the one before showed: go on.
    }
}

OutlineConversion ConvertOutlineToHyper(OutlineState& state, const QString& viewText,
                                        const QString& titleBoxText, double bodyBoxHeight,
                                        double bodyBoxWidth) {
    if (state.level < 2) return {viewText, titleBoxText, 0, 0, {}};  // no view on show
    const int level = state.level - 1;

    QString body = viewText;
    body.reserve(viewText.size() + state.body.size() * 2 + 64);
    // The record must start a line of its own, or its marker would be glued
    // onto the view's last line and read as memo text.
    if (!body.isEmpty() && !body.endsWith(kLineBreak)) body += kLineBreak;
    body += ComposeHeaderLine({bodyBoxHeight, bodyBoxWidth, kOutlineFont, kOutlineFontSize});
    body += kLineBreak;
    LabelItem marker;
    marker.left = 0;
    marker.fontName = kOutlineFont;
    marker.fontSize = kOutlineFontSize;
    marker.colour = kOutlineMarkerColour;
    int visible = 0;
    int lineNumber = 0;
    int markers = 0;
    // Hidden lines before any visible line belong to no marker.
    bool inLink = false;
    LineWalk walk(state.body);
    while (walk.Next()) {
        ++lineNumber;
        if (walk.Hidden(level)) {
            if (!inLink) continue;
            const QStringView link = walk.WithBreak().sliced(level);
            // The record reads "<" and ">" as the start of its next item.
            if (link.contains(u'<') || link.contains(u'>')) {
                OutlineConversion refused;
                refused.bracketLine = lineNumber;
                refused.bracketText = walk.Text().toString();
                return refused;
            }
            body += link;
            continue;
        }
        // A line that hides the lines below it gets a marker for them, also
        // when its own text holds the indent and the view left it unmarked
        // (a name such as "山田　太郎"): its lines are its own, not those of
        // the marker above it.
        inLink = walk.HasNext() && walk.Following().lead >= level;
        if (inLink) {
            marker.top = visible * kOutlineLineHeight;
            marker.caption = walk.Text().toString() + QStringLiteral(" \u3000");
            body += ComposeLabelItemLine(marker);
            body += kLineBreak;
            ++markers;
        }
        ++visible;
    }
    state.level = 1;
    OutlineConversion converted;
    converted.body = body;
    converted.title = u'\u2605' + titleBoxText;
    converted.markers = markers;
    return converted;
}

}  // namespace hyper
