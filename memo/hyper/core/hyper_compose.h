#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include "memo/hyper/core/hyper_record.h"

// Writing a hyper memo record: the item lines the item dialog composes, and
// the whole body the hyper memo window's register button writes.
namespace hyper {

inline constexpr QStringView kLineBreak = u"\r\n";

// "<LNK>" height "," width "," font name "," font size (no line end).
QString ComposeHeaderLine(const RecordHeader& header);

// "<POP>" top "," left "," font name "," size + "B" "U" "I" "S" for the
// styles that are on "," colour in upper-case hexadecimal "," caption.
// The item's link is not part of the line.
QString ComposeLabelItemLine(const LabelItem& marker);

// "<MOV>" for an animation, else "<PIC>"; top "," left ","; then " 1, 1,"
// (natural size) for an animation the window's size box does not size,
// else height "," width ","; then the file box's text as it stands (an
// animation's ", 250" interval included).
QString ComposePictureItemLine(PictureKind kind, double top, double left, double height,
                               double width, bool sizedByScale, const QString& fileText);

// The dialog's link text, with "*" in front when the command option is on
// (a text that already began with "*" then begins with two).
QString ComposeLinkText(const QString& text, bool command);

// One registered item: its line and its link text, as the window's tables
// (`MarkerLines`/`MarkerLinks`, `PictureLines`/`PictureLinks`) hold them.
struct ItemEntry {
    QString line;
    QString link;
};

// What the body box gets in append mode for one item: the line, CR LF,
// the link, CR LF.
QString AppendedItemText(const ItemEntry& item);

struct ComposedMemo {
    QString body;
    QString title;
};

// The whole body: the memo text, CR LF, the header line, CR LF, then each
// marker's line and link and each picture's line and link, every one
// followed by CR LF; the title gets "★" in front (even when it has one).
ComposedMemo ComposeHyperRecord(const QString& memoText, const QString& title,
                                const RecordHeader& header, const QList<ItemEntry>& markers,
                                const QList<ItemEntry>& pictures);

// The item dialog's texts, made safe to write into a record.
enum class ItemTextProblem {
    None,
    BracketInLink,  // "<" or ">" in the link text: it could open or hide an item tag
};

struct CheckedItemTexts {
    QString caption;  // line breaks (CR LF, LF, CR, U+2028, U+2029) each turned into one space
    QString link;     // U+2028 and U+2029 turned into LF
    ItemTextProblem problem = ItemTextProblem::None;
};

// The caption (or picture file name) ends its item line, so a line break in
// it would cut the line; it becomes a space. A link text may span lines but
// must not hold "<" or ">": the dialog refuses it with kBracketInLinkMessage.
CheckedItemTexts CheckItemTexts(const QString& caption, const QString& link);

inline constexpr QStringView kBracketInLinkMessage = u"リンクの文字列に「<」「>」は使えません。";

}  // namespace hyper
