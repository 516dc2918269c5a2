/*
 * Takes a memo body apart into memo text, header, markers and pictures, and sorts link texts by
 * what a click should do. ParseHyperRecord runs a Reader once over the body: the header comes
 * first, because markers start from its font, then each item tag leads to its line and the link
 * text after it. Damage does not stop the reading; it is noted in the record's failures, and items
 * beyond the slots are only counted.
 */
#include "memo/hyper/core/hyper_record.h"

#include <cmath>

#include "memo/hyper/core/record_number.h"

namespace hyper {

namespace {

// Where a line ends: the first CR or LF from `from`, or the end.
qsizetype LineEnd(QStringView text, qsizetype from) {
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') return i;
    }
    return text.size();
}

// The position after the line end at `end` (CR LF, LF or CR).
qsizetype AfterLineEnd(QStringView text, qsizetype end) {
    if (end >= text.size()) return end;
    if (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') return end + 2;
    return end + 1;
}

// The writer ends every link text with CR LF; one LF and then one CR come
// off, so a link that itself ended with a line break keeps it.
QString LinkText(QStringView text) {
    // A link "a" LF is stored as "a" LF CR LF; taking off one LF and one CR leaves "a" LF again.
    if (text.endsWith(u'\n')) text.chop(1);
    if (text.endsWith(u'\r')) text.chop(1);
    return text.toString();
}

enum class Tag { None, Record, Marker, Picture, Animation };

Tag TagAt(QStringView text, qsizetype at) {
    // All the tags are five characters long. The length test keeps both the look at the fifth
    // character and the slice inside the text.
    if (at + 5 > text.size() || text[at + 4] != u'>') return Tag::None;
    const QStringView tag = text.sliced(at, 5);
    if (tag == kMarkerTag) return Tag::Marker;
    if (tag == kPictureTag) return Tag::Picture;
    if (tag == kAnimationTag) return Tag::Animation;
    if (tag == kRecordTag) return Tag::Record;
    return Tag::None;
}

// The next item tag at or after `from`, or text.size().
qsizetype NextTag(QStringView text, qsizetype from, Tag* tag) {
    for (qsizetype at = text.indexOf(u'<', from); at >= 0; at = text.indexOf(u'<', at + 1)) {
        *tag = TagAt(text, at);
        // A "<" that opens no known tag is stepped over and stays part of the text around it.
        if (*tag != Tag::None) return at;
    }
    *tag = Tag::None;
    return text.size();
}

// The fields of one line: the first `count` - 1 end at a ",", the last runs
// to the end of the line and may hold ",". `present` says how many the
// line has; the ones after it are empty.
struct Fields {
    // Six is the field count of a marker line, the longest one. The views point into the body and
    // own nothing.
    QStringView field[6];
    int present = 0;
};

Fields SplitFields(QStringView line, int count) {
    Fields fields;
    qsizetype start = 0;
    for (int i = 0; i < count - 1; ++i) {
        const qsizetype comma = line.indexOf(u',', start);
        if (comma < 0) {
            // The rest stands in this field; the later ones are missing.
            if (start < line.size()) {
                fields.field[i] = line.sliced(start);
                fields.present = i + 1;
            }
            return fields;
        }
        fields.field[i] = line.sliced(start, comma - start);
        start = comma + 1;
    }
    // A caption "a,b" stays whole here. When the line ends at its last expected comma, this field
    // is empty but still counts as present.
    fields.field[count - 1] = line.sliced(start);
    fields.present = count;
    return fields;
}

QString WindowTitle(QStringView title) {
    if (title.isEmpty()) return {};
    // The first character is dropped without checking that it is a star. One stored as a surrogate
    // pair takes two units, and cutting only the first would leave half a character.
    const qsizetype mark = title.size() > 1 && title[0].isHighSurrogate() ? 2 : 1;
    return title.sliced(mark).toString();
}

// Fills a fresh record in one pass; Run appends, so it is meant to be called once per record. The
// body must outlive the reader, which holds only a view of it.
class Reader {
public:
    Reader(QStringView body, HyperRecord& record) : body_(body), record_(record) {}

    void Run() {
        const qsizetype start = body_.indexOf(kRecordTag);
        if (start < 0) {
            // Without a record tag the whole body is plain memo text, and no items are looked for.
            record_.memoText = body_.toString();
            Fail(RecordPart::Header, -1, RecordField::Record);
            return;
        }
        record_.hasRecord = true;
        // The line break written in front of the tag stays at the end of the memo text.
        record_.memoText = body_.first(start).toString();
        qsizetype at = ReadHeader(start + kRecordTag.size());

        // Text before the first item belongs to no item and is passed over.
        Tag tag = Tag::None;
        at = NextTag(body_, at, &tag);
        while (tag != Tag::None) {
            const qsizetype lineEnd = LineEnd(body_, at + 5);
            const QStringView line = body_.sliced(at + 5, lineEnd - at - 5);
            const qsizetype next = AfterLineEnd(body_, lineEnd);
            // Stays null for items without a slot and for a further record tag; their text is then
            // passed over. Otherwise it points into the list's newest element, so it must be used
            // before the next item is appended.
            QString* link = nullptr;
            if (tag == Tag::Marker) link = ReadMarker(line);
            if (tag == Tag::Picture || tag == Tag::Animation) link = ReadPicture(tag, line);
            Tag nextTag = Tag::None;
            // The search starts after the item's own line, so a caption holding "<PIC>" opens no
            // item. The link runs to the next tag or the end of the body and may span several
            // lines.
            const qsizetype following = NextTag(body_, next, &nextTag);
            if (link) *link = LinkText(body_.sliced(next, following - next));
            at = following;
            tag = nextTag;
        }
    }

private:
    void Fail(RecordPart part, int slot, RecordField field) {
        record_.failures.append({part, slot, field});
    }

    // The header line from `from` on; returns where the items part starts.
    qsizetype ReadHeader(qsizetype from) {
        const qsizetype end = LineEnd(body_, from);
        const Fields f = SplitFields(body_.sliced(from, end - from), 4);
        RecordHeader& h = record_.header;
        static constexpr RecordField kOrder[] = {RecordField::Height, RecordField::Width,
                                                 RecordField::FontName, RecordField::FontSize};
        // present serves as the index of the field to report: for " 100, 200" it is 2, so the
        // failure names FontName, while height and width are still taken over.
        if (f.present < 4) Fail(RecordPart::Header, -1, kOrder[f.present]);
        if (f.present > 0) h.height = RecordNumber(f.field[0]);
        if (f.present > 1) h.width = RecordNumber(f.field[1]);
        if (f.present > 2) h.fontName = f.field[2].toString();
        if (f.present > 3) h.fontSize = RecordNumber(f.field[3]);
        return AfterLineEnd(body_, end);
    }

    QString* ReadMarker(QStringView line) {
        // Returning null here also drops the link, so it cannot end up on another marker.
        if (record_.markers.size() >= kSlotCount) {
            ++record_.extraMarkers;
            return nullptr;
        }
        const int slot = int(record_.markers.size());
        LabelItem& m = record_.markers.emplace_back();
        m.fontName = record_.header.fontName;
        m.fontSize = record_.header.fontSize;
        // A line cut short leaves the marker as the window starts it:
        // numbered and underlined, so it can still be seen and clicked.
        m.caption = QString::number(slot + 1);
        m.underline = true;
        const Fields f = SplitFields(line, 6);
        static constexpr RecordField kOrder[] = {RecordField::Top,      RecordField::Left,
                                                 RecordField::FontName, RecordField::SizeAndStyle,
                                                 RecordField::Colour,   RecordField::Caption};
        if (f.present < 6) Fail(RecordPart::Marker, slot, kOrder[f.present]);
        if (f.present > 0) m.top = RecordNumber(f.field[0]);
        if (f.present > 1) m.left = RecordNumber(f.field[1]);
        if (f.present > 2) m.fontName = f.field[2].toString();
        if (f.present > 3) {
            const QStringView size = f.field[3];
            m.fontSize = RecordNumber(size);
            // The letters replace the starting style completely: " 12B" turns off the underline
            // set above.
            m.bold = size.contains(u'B');
            m.underline = size.contains(u'U');
            m.italic = size.contains(u'I');
            m.strike = size.contains(u'S');
        }
        if (f.present > 4) m.colour = RecordColour(f.field[4]);
        if (f.present > 5) m.caption = f.field[5].toString();
        return &m.link;
    }

    QString* ReadPicture(Tag tag, QStringView line) {
        if (record_.pictures.size() >= kSlotCount) {
            ++record_.extraPictures;
            return nullptr;
        }
        const int slot = int(record_.pictures.size());
        PictureItem& p = record_.pictures.emplace_back();
        p.kind = tag == Tag::Animation ? PictureKind::Animation : PictureKind::Still;
        const Fields f = SplitFields(line, 5);
        static constexpr RecordField kOrder[] = {RecordField::Top, RecordField::Left,
                                                 RecordField::Height, RecordField::Width,
                                                 RecordField::File};
        if (f.present < 5) Fail(RecordPart::Picture, slot, kOrder[f.present]);
        if (f.present > 0) p.top = RecordNumber(f.field[0]);
        if (f.present > 1) p.left = RecordNumber(f.field[1]);
        if (f.present > 2) p.height = RecordNumber(f.field[2]);
        if (f.present > 3) p.width = RecordNumber(f.field[3]);
        if (f.present > 4) {
            const QStringView file = f.field[4];
            const qsizetype comma = file.indexOf(u',');
            // Only an animation gives a comma in the file field a meaning: "a9.bmp, 250" becomes
            // the file "a9.bmp" and 250 ms.
            if (p.kind == PictureKind::Animation && comma >= 0) {
                p.file = file.first(comma).toString();
                const double interval = std::round(RecordNumber(file.sliced(comma + 1)));
                // The range is tested while the value is still a double, so the cast to int cannot
                // overflow. An interval of 0.4 rounds to 0 and fails, leaving intervalMs as it was
                // made.
                if (interval >= 1 && interval <= kMaxFrameInterval) {
                    p.intervalMs = int(interval);
                } else {
                    Fail(RecordPart::Picture, slot, RecordField::Interval);
                }
            } else {
                p.file = file.toString();
            }
        }
        return &p.link;
    }

    QStringView body_;
    HyperRecord& record_;
};

}  // namespace

std::array<QString, kLinkTableSize> HyperRecord::LinkTable() const {
    // Markers fill the table from 0 and pictures from kSlotCount, so picture slot 2 sits at
    // kSlotCount + 2; unused places stay empty. Neither list may be longer than kSlotCount, or its
    // links would run past its half. The reader keeps to that limit.
    std::array<QString, kLinkTableSize> table;
    for (qsizetype i = 0; i < markers.size(); ++i) table[i] = markers[i].link;
    for (qsizetype i = 0; i < pictures.size(); ++i) table[kSlotCount + i] = pictures[i].link;
    return table;
}

HyperRecord ParseHyperRecord(QStringView body, QStringView title) {
    HyperRecord record;
    record.windowTitle = WindowTitle(title);
    // The record gets its own copies of the strings, so body and title need to live only for this
    // call.
    Reader(body, record).Run();
    return record;
}

LinkAction ClassifyLink(QStringView link) {
    LinkAction action;
    if (link.isEmpty()) return action;
    if (link.startsWith(u'*')) {
        action.kind = LinkKind::Command;
        // Just one star comes off, so "**run" gives the command "*run".
        action.command = link.sliced(1).toString();
        return action;
    }
    if (link.startsWith(u'+') || link.startsWith(u'-')) {
        const double rows = RecordNumber(link.sliced(1));
        // A positive count is tried first: "+3" goes forward 3 rows and "-2" back 2. What remains
        // with a zero after the sign, such as "+0", closes.
        if (rows > 0) {
            action.kind = link.startsWith(u'+') ? LinkKind::Forward : LinkKind::Back;
            action.rows = int(std::lround(rows));
            return action;
        }
        if (link.startsWith(u"+0") || link.startsWith(u"-0")) {
            action.kind = LinkKind::Close;
            return action;
        }
    }
    // Anything else is a note, including a sign followed by neither a positive count nor a zero.
    // The action carries no text for it, so the caller still needs the link itself.
    action.kind = LinkKind::Note;
    return action;
}

}  // namespace hyper
