/*
 * Pure text and number rules for the memo boxes, holding no state between calls. Titles are cut
 * from the first line, and body text passes through ToStoredBody on its way to the file format and
 * ToBoxText on its way back. The rest computes the indent after Enter, tests a drag distance and
 * puts together prompt texts.
 */
#include "memo/window/edit_rules.h"

#include "common/unencodable_message.h"

namespace edit_rules {

namespace {
constexpr QChar kFullWidthSpace = QChar(0x3000);

bool IsLineBreak(QChar c) {
    return c == u'\n' || c == u'\r';
}
}  // namespace

QString FirstLine(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (IsLineBreak(text[i])) return text.left(i).toString();
    }
    return text.toString();
}

QString TitleFromBody(QStringView body) {
    const QString line = FirstLine(body);
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && line[begin] == u' ') ++begin;
    while (end > begin && line[end - 1] == u' ') --end;
    // A line of nothing but spaces leaves begin equal to end and gives an empty title.
    return line.mid(begin, end - begin);
}

std::optional<Indent> AutoIndentAfterEnter(QStringView text, int enterCaret) {
    // The character test makes sure a line break really went in at the remembered caret; otherwise
    // nothing is indented.
    if (enterCaret <= 0 || enterCaret >= text.size() || text[enterCaret] != u'\n') {
        return std::nullopt;
    }
    // Walks back to just after the previous LF. For two full-width spaces, "ab" and the break,
    // enterCaret is 4, lineStart 0 and the run 2, so the indent goes in at 5 and the caret ends at
    // 7.
    qsizetype lineStart = enterCaret;
    while (lineStart > 0 && text[lineStart - 1] != u'\n') --lineStart;
    Indent indent;
    // The run cannot pass the caret: the new line break ends that line.
    qsizetype run = lineStart;
    while (run < enterCaret && text[run] == kFullWidthSpace) ++run;
    indent.text = QString(run - lineStart, kFullWidthSpace);
    indent.position = enterCaret + 1;
    indent.caret = indent.position + int(indent.text.size());
    return indent;
}

QString ToStoredBody(QStringView boxText) {
    QString out;
    out.reserve(boxText.size() + boxText.count(u'\n'));
    for (qsizetype i = 0; i < boxText.size(); ++i) {
        const QChar c = boxText[i];
        if (c == u'\r') {
            // A CR LF pasted in whole, or a lone CR: either way one line break.
            out += QStringLiteral("\r\n");
            // Skips the LF of a CR LF pair, which would otherwise be stored as a second line
            // break.
            if (i + 1 < boxText.size() && boxText[i + 1] == u'\n') ++i;
        } else if (c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
            out += QStringLiteral("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

QString ToBoxText(QStringView storedBody) {
    QString out = storedBody.toString();
    // Pairs must go first; replacing lone CRs first would turn each CR LF into two breaks.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(u'\r', u'\n');
    return out;
}

bool ExceedsDragThreshold(long long dxTwips, long long dyTwips) {
    // Comparing squares avoids a root. The limit itself is not enough: (100, 100) gives exactly
    // 20000 and is no drag, (101, 100) gives 20201 and is.
    return dxTwips * dxTwips + dyTwips * dyTwips > kDragThresholdSquaredTwips;
}

QString SavePromptText(const QString& lead, const QString& caption) {
    return lead + caption + QStringLiteral("しますか？");
}

QString TitleBoxText(const QString& title, const QString& stamp) {
    return title.startsWith(QStringLiteral("〆")) ? title + QLatin1Char(' ') + stamp : title;
}

QString UnencodableMessage(const QString& characters) {
    // The leading :: is needed, as the plain name would find this one-argument function instead of
    // the global one.
    return ::UnencodableMessage(QStringLiteral("メモファイル"), characters);
}

QString HeaderLikeLineQuestion(int number, const QString& line) {
    // The line is filled in last, so a "%1" inside the user's text stays as typed.
    return QStringLiteral(
               "本文の%1行目「%2」はメモの見出しと同じ形をしています。\n"
               "このまま登録すると、次にメモファイルを読むときに、この行から後が"
               "別のメモになります。\n\nこのまま登録しますか？")
        .arg(number)
        .arg(line);
}

}  // namespace edit_rules
