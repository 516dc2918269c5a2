// Reads arbitrary bytes as a hyper memo (first line the title, the rest the
// body) and checks what must always hold: the value stays within its slots,
// the memo text is the body's start, and a record written from what was read
// reads back to itself. The outline view and its conversion run on the same
// body.
#include <QByteArrayView>
#include <QString>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "common/codepage.h"
#include "memo/hyper/core/hyper_compose.h"
#include "memo/hyper/core/hyper_record.h"
#include "memo/hyper/core/outline.h"
#include "memo/hyper/core/record_number.h"

namespace {

void Check(bool ok, int line = __builtin_LINE()) {
    if (ok) return;
    std::fprintf(stderr, "hyper record invariant broken at line %d\n", line);
    std::abort();
}

bool Number(double value) {
    return std::isfinite(value) && std::fabs(value) <= hyper::kMaxRecordNumber;
}

bool OneLine(const QString& text) {
    return !text.contains(u'\r') && !text.contains(u'\n');
}

void CheckValue(const hyper::HyperRecord& r, QStringView body) {
    Check(r.MarkerCount() <= hyper::kSlotCount && r.PictureCount() <= hyper::kSlotCount);
    Check(r.extraMarkers == 0 || r.MarkerCount() == hyper::kSlotCount);
    Check(r.extraPictures == 0 || r.PictureCount() == hyper::kSlotCount);
    Check(body.startsWith(r.memoText));
    Check(r.hasRecord == body.contains(hyper::kRecordTag));
    Check(!r.memoText.contains(hyper::kRecordTag));
    Check(Number(r.header.height) && Number(r.header.width) && Number(r.header.fontSize));
    Check(OneLine(r.header.fontName));
    for (const hyper::LabelItem& m : r.markers) {
        Check(Number(m.top) && Number(m.left) && Number(m.fontSize));
        Check(OneLine(m.fontName) && OneLine(m.caption) && !m.fontName.contains(u','));
    }
    for (const hyper::PictureItem& p : r.pictures) {
        Check(Number(p.top) && Number(p.left) && Number(p.height) && Number(p.width));
        Check(OneLine(p.file));
        Check(p.intervalMs >= 1 && p.intervalMs <= hyper::kMaxFrameInterval);
        if (p.kind == hyper::PictureKind::Animation) Check(!p.file.contains(u','));
    }
    for (const hyper::ReadFailure& f : r.failures) {
        if (f.part == hyper::RecordPart::Marker) Check(f.slot >= 0 && f.slot < r.MarkerCount());
        if (f.part == hyper::RecordPart::Picture) Check(f.slot >= 0 && f.slot < r.PictureCount());
        if (f.part == hyper::RecordPart::Header) Check(f.slot == -1);
    }
}

// What the item dialog would have let through.
bool Writable(const hyper::HyperRecord& r) {
    if (!r.hasRecord || r.header.fontName.contains(u',')) return false;
    for (const hyper::LabelItem& m : r.markers) {
        if (hyper::CheckItemTexts(m.caption, m.link).problem != hyper::ItemTextProblem::None) {
            return false;
        }
    }
    for (const hyper::PictureItem& p : r.pictures) {
        if (hyper::CheckItemTexts(p.file, p.link).problem != hyper::ItemTextProblem::None) {
            return false;
        }
    }
    return true;
}

hyper::ComposedMemo Write(const hyper::HyperRecord& r) {
    QList<hyper::ItemEntry> markers;
    for (const hyper::LabelItem& m : r.markers) markers.append({ComposeLabelItemLine(m), m.link});
    QList<hyper::ItemEntry> pictures;
    for (const hyper::PictureItem& p : r.pictures) {
        QString file = p.file;
        if (p.kind == hyper::PictureKind::Animation &&
            p.intervalMs != hyper::kDefaultFrameInterval) {
            file += u',' + QString::number(p.intervalMs);
        }
        pictures.append({ComposePictureItemLine(p.kind, p.top, p.left, p.height, p.width,
                                                !p.NaturalSize(), file),
                         p.link});
    }
    return ComposeHyperRecord(r.memoText, r.windowTitle, r.header, markers, pictures);
}

void CheckOutline(const QString& body) {
    // Counts and text of a view come from separate passes; they agree.
    for (int level = 1; level <= 3; ++level) {
        const hyper::OutlineView view = hyper::BuildOutlineView(body, level);
        Check(view.anyMarked == view.text.contains(u" \u25BC\r\n"));
    }
    // Clicks end, whatever the body.
    hyper::OutlineState state;
    QString box = body;
    for (hyper::OutlineButton button : {hyper::OutlineButton::Left, hyper::OutlineButton::Left,
                                        hyper::OutlineButton::Right, hyper::OutlineButton::Left}) {
        const hyper::OutlineStepResult step = hyper::OutlineStep(state, button, box, u"t"_qs);
        if (step.acted) box = step.bodyText;
        Check(state.level >= 1);
    }
    // A conversion of a level-1 view reads back with one marker per marked
    // line, when the body holds nothing the reader takes for a tag.
    if (body.contains(u'<')) return;
    hyper::OutlineState fresh;
    const hyper::OutlineStepResult first =
        hyper::OutlineStep(fresh, hyper::OutlineButton::Left, body, u"t"_qs);
    if (fresh.level < 2) return;
    const hyper::OutlineConversion c =
        hyper::ConvertOutlineToHyper(fresh, first.bodyText, first.titleText, 3255, 5235);
    // A hidden line with ">" would be a link that hides the next tag: refused.
    if (c.bracketLine > 0) {
        Check(c.body.isEmpty() && fresh.level >= 2 && c.bracketText.contains(u'>'));
        return;
    }
    const hyper::HyperRecord r = hyper::ParseHyperRecord(c.body, c.title);
    Check(r.failures.isEmpty());
    Check(r.memoText.endsWith(u"\r\n"));
    Check(r.MarkerCount() + r.extraMarkers == c.body.count(hyper::kMarkerTag));
    Check(r.MarkerCount() + r.extraMarkers == c.markers);
    for (int i = 0; i < r.MarkerCount(); ++i) {
        Check(r.markers[i].left == 0 && r.markers[i].colour == 0xFF0000);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString input = cp932::Decode(
        QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const qsizetype end = input.indexOf(u'\n');
    const QString title = end < 0 ? QString() : input.first(end);
    const QString body = end < 0 ? input : input.sliced(end + 1);

    const hyper::HyperRecord read = hyper::ParseHyperRecord(body, title);
    CheckValue(read, body);
    for (const hyper::LabelItem& m : read.markers) {
        const hyper::LinkAction action = hyper::ClassifyLink(m.link);
        if (action.kind == hyper::LinkKind::Forward || action.kind == hyper::LinkKind::Back) {
            Check(action.rows >= 0);
        }
        Check((action.kind == hyper::LinkKind::None) == m.link.isEmpty());
    }

    // One writing makes the record regular (complete fields, no extras,
    // seven-digit numbers); from then on it reads back to itself.
    if (Writable(read)) {
        const hyper::ComposedMemo once = Write(read);
        const hyper::HyperRecord first = hyper::ParseHyperRecord(once.body, once.title);
        CheckValue(first, once.body);
        Check(first.failures.isEmpty() && !first.HasExtraItems());
        Check(first.memoText == read.memoText + u"\r\n"_qs);
        Check(first.MarkerCount() == read.MarkerCount());
        Check(first.PictureCount() == read.PictureCount());
        for (int i = 0; i < read.MarkerCount(); ++i) {
            Check(first.markers[i].caption == read.markers[i].caption);
            Check(first.markers[i].link == read.markers[i].link);
        }
        for (int i = 0; i < read.PictureCount(); ++i) {
            Check(first.pictures[i].link == read.pictures[i].link);
        }
        const hyper::ComposedMemo twice = Write(first);
        const hyper::HyperRecord second = hyper::ParseHyperRecord(twice.body, twice.title);
        Check(second.header == first.header);
        Check(second.markers == first.markers);
        Check(second.pictures == first.pictures);
    }

    CheckOutline(body);
    return 0;
}
