/*
 * Builds the text of a hyper memo, from a single header or item line up to the whole body and its
 * title. The line functions join a tag and their fields with commas; ComposeHyperRecord strings
 * finished item lines and links together without looking inside them. CheckItemTexts works on the
 * raw dialog texts, so it belongs before composing. Nothing is kept between calls.
 */
#include "memo/hyper/core/hyper_compose.h"

#include "memo/hyper/core/record_number.h"

namespace hyper {

QString ComposeHeaderLine(const RecordHeader& header) {
    return kRecordTag.toString() + RecordNumberText(header.height) + u',' +
           RecordNumberText(header.width) + u',' + header.fontName + u',' +
           RecordNumberText(header.fontSize);
}

QString ComposeLabelItemLine(const LabelItem& marker) {
    QString styles;
    // The letters follow the size with no comma between, so a bold, underlined 12-point label gets
    // the one field " 12BU". The reader looks for each letter by itself, so their order carries no
    // meaning.
    if (marker.bold) styles += u'B';
    if (marker.underline) styles += u'U';
    if (marker.italic) styles += u'I';
    if (marker.strike) styles += u'S';
    return kMarkerTag.toString() + RecordNumberText(marker.top) + u',' +
           RecordNumberText(marker.left) + u',' + marker.fontName + u',' +
           RecordNumberText(marker.fontSize) + styles + u',' + RecordColourText(marker.colour) +
           u',' + marker.caption;
}

QString ComposePictureItemLine(PictureKind kind, double top, double left, double height,
                               double width, bool sizedByScale, const QString& fileText) {
    const bool animation = kind == PictureKind::Animation;
    QString line = (animation ? kAnimationTag : kPictureTag).toString() + RecordNumberText(top) +
                   u',' + RecordNumberText(left) + u',';
    if (!animation || sizedByScale) {
        line += RecordNumberText(height) + u',' + RecordNumberText(width) + u',';
    } else {
        line +=
            RecordNumberText(kNaturalSizeMark) + u',' + RecordNumberText(kNaturalSizeMark) + u',';
    }
    // The file text comes last because the reader stops splitting after four commas; a comma in a
    // still picture's file name survives.
    return line + fileText;
}

QString ComposeLinkText(const QString& text, bool command) {
    return command ? u'*' + text : text;
}

QString AppendedItemText(const ItemEntry& item) {
    QString text;
    text.reserve(item.line.size() + item.link.size() + 4);
    text += item.line;
    text += kLineBreak;
    text += item.link;
    text += kLineBreak;
    return text;
}

ComposedMemo ComposeHyperRecord(const QString& memoText, const QString& title,
                                const RecordHeader& header, const QList<ItemEntry>& markers,
                                const QList<ItemEntry>& pictures) {
    ComposedMemo memo;
    qsizetype size = memoText.size() + 64;
    for (const ItemEntry& item : markers) size += item.line.size() + item.link.size() + 4;
    for (const ItemEntry& item : pictures) size += item.line.size() + item.link.size() + 4;
    memo.body.reserve(size);
    memo.body += memoText;
    memo.body += kLineBreak;
    memo.body += ComposeHeaderLine(header);
    memo.body += kLineBreak;
    for (const ItemEntry& item : markers) memo.body += AppendedItemText(item);
    for (const ItemEntry& item : pictures) memo.body += AppendedItemText(item);
    // Reading drops one leading character from the title, whatever it is, so the star goes on
    // without a test: "★Plan" is stored as "★★Plan" and shown as "★Plan".
    memo.title = u'\u2605' + title;
    return memo;
}

namespace {
// A selection copied from a text box separates its lines with U+2029, and
// a pasted text may hold U+2028; a text box shows both as line breaks.
bool IsLineBreak(QChar c) {
    return c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}
}  // namespace

CheckedItemTexts CheckItemTexts(const QString& caption, const QString& link) {
    CheckedItemTexts checked;
    checked.caption.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption[i];
        // The CR of a CR LF pair is skipped and its LF becomes the space, so the pair gives one
        // space, not two.
        if (c == u'\r' && i + 1 < caption.size() && caption[i + 1] == u'\n') continue;
        checked.caption += IsLineBreak(c) ? QChar(u' ') : c;
    }
    checked.link = link;
    // Text boxes turn the separators into line breaks of their own.
    checked.link.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
    // Both texts are filled in even when a problem is reported, so a caller must look at the
    // problem before using the link.
    if (link.contains(u'<') || link.contains(u'>'))
        checked.problem = ItemTextProblem::BracketInLink;
    return checked;
}

}  // namespace hyper
