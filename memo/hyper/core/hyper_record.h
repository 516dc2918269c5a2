#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <array>

// The record a hyper memo carries after its text: a "<LNK>" header line with
// the text area's size and font, then marker items ("<POP>") and picture
// items ("<PIC>" still, "<MOV>" animated), each followed by its link text.
// Reading is a pure function from body and title to a value; the window only
// applies that value.
namespace hyper {

inline constexpr int kSlotCount = 15;  // markers, and picture slots
inline constexpr int kLinkTableSize = 2 * kSlotCount;
inline constexpr int kDefaultFrameInterval = 500;  // ms, when an animation names none
inline constexpr int kMaxFrameInterval = 65535;
inline constexpr double kNaturalSizeMark = 1;  // height and width of a natural-size animation
// The window's design size of the text area and of a picture slot: what a
// field the record lacks leaves in place.
inline constexpr double kDesignTextHeight = 4275;
inline constexpr double kDesignTextWidth = 7995;
inline constexpr double kDesignPictureSize = 1215;
inline constexpr quint32 kDesignMarkerColour = 0xFF0000;  // blue

inline constexpr QStringView kRecordTag = u"<LNK>";
inline constexpr QStringView kMarkerTag = u"<POP>";
inline constexpr QStringView kPictureTag = u"<PIC>";
inline constexpr QStringView kAnimationTag = u"<MOV>";

struct RecordHeader {
    double height = kDesignTextHeight;  // twips
    double width = kDesignTextWidth;
    QString fontName;     // empty: the record names none, keep the window's
    double fontSize = 0;  // points; 0 when the record names none

    bool operator==(const RecordHeader&) const = default;
};

// A marker (`Label2`) as the record places it.
struct LabelItem {
    double top = 0;
    double left = 0;
    QString fontName;  // the header's font unless the item names one
    double fontSize = 0;
    bool bold = false;
    bool underline = false;
    bool italic = false;
    bool strike = false;
    quint32 colour = kDesignMarkerColour;  // 0x00BBGGRR
    QString caption;
    QString link;  // LinkText, without the line end the writer adds

    bool operator==(const LabelItem&) const = default;
};

enum class PictureKind { Still, Animation };

// A picture slot (`Image1`) as the record places it.
struct PictureItem {
    PictureKind kind = PictureKind::Still;
    double top = 0;
    double left = 0;
    double height = kDesignPictureSize;  // displayed (stretched) size
    double width = kDesignPictureSize;
    QString file;                            // an animation's last frame, without its interval
    int intervalMs = kDefaultFrameInterval;  // animations only
    QString link;

    // An animation shown at its frames' own size in the natural-size box
    // (`Picture2`) at the slot's top and left.
    bool NaturalSize() const { return kind == PictureKind::Animation && width == kNaturalSizeMark; }

    bool operator==(const PictureItem&) const = default;
};

// The fields of the record, named for the failures that point at them.
enum class RecordField {
    Record,  // the "<LNK>" marker itself
    Height,
    Width,
    FontName,
    FontSize,
    Top,
    Left,
    SizeAndStyle,
    Colour,
    Caption,
    File,
    Interval,
};

enum class RecordPart { Header, Marker, Picture };

// One reading step that failed; the steps after it still ran. `field` is
// Record when the body holds no "<LNK>" (no record: the whole body is memo
// text); Interval when an animation's interval is not in 1..65535 (500 ms is
// used); otherwise the first field its line lacks: that field and the ones
// after it keep the values the window starts with.
struct ReadFailure {
    RecordPart part = RecordPart::Header;
    int slot = -1;  // marker or picture slot 0..14; -1 for the header
    RecordField field = RecordField::Record;

    bool operator==(const ReadFailure&) const = default;
};

struct HyperRecord {
    QString windowTitle;  // the title without its "★"
    // The body up to the first "<LNK>", the line end before it included:
    // the caption of the text area. The whole body when there is no record.
    QString memoText;
    bool hasRecord = false;
    RecordHeader header;
    QList<LabelItem> markers;     // MarkerCount = markers.size(), at most 15
    QList<PictureItem> pictures;  // PictureCount = pictures.size(), at most 15
    // Items past the fifteenth of their kind: not read, left in the body as
    // they are; the window says once that they are not shown.
    int extraMarkers = 0;
    int extraPictures = 0;
    QList<ReadFailure> failures;

    int MarkerCount() const { return int(markers.size()); }
    int PictureCount() const { return int(pictures.size()); }
    bool HasExtraItems() const { return extraMarkers > 0 || extraPictures > 0; }
    // Slot i (0..14) the link of marker i, slot 15 + i that of picture i.
    std::array<QString, kLinkTableSize> LinkTable() const;
};

// Reads a hyper memo body. Line ends may be CR LF, LF or CR. Items are
// recognised by their tag wherever the link-text part holds it; a "<" that
// does not open "<POP>", "<PIC>", "<MOV>" or "<LNK>" is link text like any
// other character. A further "<LNK>" line (a record appended to a record)
// ends the link before it and is skipped; the items after it go on filling
// the slots.
HyperRecord ParseHyperRecord(QStringView body, QStringView title);

// What a click on a link does.
enum class LinkKind {
    None,     // empty
    Command,  // "*" + command line or file
    Forward,  // "+N", N > 0: the memo N rows below
    Back,     // "-N", N > 0: the memo N rows above
    Close,    // "+0" or "-0": close (and leave the help memo file)
    Note,     // anything else: shown in a message box
};

struct LinkAction {
    LinkKind kind = LinkKind::None;
    int rows = 0;     // Forward and Back
    QString command;  // Command: the text after "*"
};

LinkAction ClassifyLink(QStringView link);

}  // namespace hyper
