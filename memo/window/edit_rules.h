#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// Rules of memo editing that need no widgets. Texts here use the boxes' own
// line break, a single LF; the files' CR LF is put back when a memo is written.
namespace edit_rules {

// The title box holds one line: its text before the first line break.
QString FirstLine(QStringView text);

// The title an empty title box gets from the body: the body's first line
// without leading and trailing half-width spaces (tabs and full-width spaces stay).
QString TitleFromBody(QStringView body);

// Full-width auto-indent after Enter. `text` is the body right after the
// line break went in; `enterCaret` is where the caret stood before it
// (0 = nothing pending). When the character at enterCaret is the new line
// break, the indent is the run of full-width spaces (U+3000) that starts the
// line the break was typed in, up to the caret; it goes right after the
// break. Half-width spaces and tabs do not count.
struct Indent {
    int position = 0;  // where the indent is inserted
    QString text;      // the full-width spaces to insert (may be empty)
    int caret = 0;     // the caret afterwards
};
std::optional<Indent> AutoIndentAfterEnter(QStringView text, int enterCaret);

// Body box text (LF) to the stored body (CR LF) and back.
QString ToStoredBody(QStringView boxText);
QString ToBoxText(QStringView storedBody);

// A grid drag starts once the pointer has travelled more than this far,
// measured as a squared distance in twips.
constexpr long long kDragThresholdSquaredTwips = 20000;
bool ExceedsDragThreshold(long long dxTwips, long long dyTwips);

// The text of the save prompt: lead text + the register button's caption + "しますか？".
QString SavePromptText(const QString& lead, const QString& caption);

// What the title box shows for a memo: its title, and for a schedule memo
// ("〆") the deadline after it.
QString TitleBoxText(const QString& title, const QString& stamp);

// Told when a memo holds characters code page 932 has no code for; the memo
// is not written.
QString UnencodableMessage(const QString& characters);

// Asked before writing a body with a line that the next read of the file
// takes for a header (`number` 1-based): Yes writes it anyway, No goes back
// to the boxes.
QString HeaderLikeLineQuestion(int number, const QString& line);

}  // namespace edit_rules
