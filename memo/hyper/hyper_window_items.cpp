/*
 * Takes a marker or picture from a drag to a stored memo item. A press starts the drag, the first
 * drag-over works out what is held and where, and the drop places the control and opens the item
 * dialog; registering there composes and stores the item line and stages the next control.
 * markerCount_ and pictureCount_ join these steps: each is the index of the control being worked
 * on, so it goes up only after entry and link are stored. While appending, an item enters the body
 * at once; a new memo's items wait in arrays until Register composes the record.
 */
#include <QCheckBox>
#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "common/platform/ui/prompt_service.h"
#include "common/platform/ui/twips.h"
#include "common/platform/ui/window_frame.h"
#include "memo/document/memo_document.h"
#include "memo/hyper/core/frame_names.h"
#include "memo/hyper/hyper_window.h"
#include "memo/hyper/hyper_window_parts.h"
#include "memo/hyper/item_dialog.h"
#include "memo/window/memo_host.h"

// The hyper memo window's editing side: markers and picture slots dragged
// onto the text, the item dialog that registers them, and the record the
// register button writes into the main window's body box.

using namespace hyper_window_parts;

namespace {
constexpr double kScaleTwips = 12.15;  // slot width per percent of the scale bar
const char* const kDragFormat = "application/x-kanvo-hyper-item";
const char* const kAutoDrag = "kanvoAutoDrag";
}  // namespace

// The event filter reads this mark: with it, a left press starts a drag and releases are not taken
// as clicks. Turning it off leaves the cursor alone, so the caller sets one.
void HyperWindow::SetAutoDrag(QLabel* control, bool automatic) {
    control->setProperty(kAutoDrag, automatic);
    if (automatic) control->setCursor(Qt::ArrowCursor);
}

// An object that never got the property yields an invalid variant, which reads as false, so the
// event filter can ask about any object it watches.
bool HyperWindow::AutoDrag(const QObject* control) const {
    return control->property(kAutoDrag).toBool();
}

namespace {

// Empty until a test sets it; StartDrag takes an empty starter to mean a real drag.
HyperWindow::DragStarter& DragStarterOverride() {
    static HyperWindow::DragStarter starter;
    return starter;
}

}  // namespace

void HyperWindow::SetDragStarterForTesting(DragStarter starter) {
    DragStarterOverride() = std::move(starter);
}

// `pressed` is in the control's own coordinates, as the event filter gets it from the mouse event.
void HyperWindow::StartDrag(QLabel* control, QPoint pressed) {
    // Drop can return without clearing the kind, and NoteDragOver ignores a kind that is already
    // set, so a leftover value would give this drag the last one's kind and grab point.
    dragKind_ = 0;  // every drag starts afresh
    auto data = std::make_unique<QMimeData>();
    // The drop handlers here test only that the format is present; the kind of item comes from the
    // widget under the first drag-over, not from this name.
    data->setData(QLatin1String(kDragFormat), control->objectName().toUtf8());
    // The control itself follows the pointer, held where it was pressed.
    const QPixmap pixmap =
        control->pixmap().isNull() ? control->grab() : control->pixmap().scaled(control->size());
    // The override takes ownership of the data and stands in for the whole drag, so no QDrag is
    // made.
    if (DragStarterOverride()) {
        DragStarterOverride()(control, std::move(data), pixmap, pressed);
        return;
    }
    // Created on the heap because Qt deletes the drag object itself once the drag is over.
    auto* drag = new QDrag(control);
    // QDrag takes ownership of the data, so the unique_ptr has to let go of it here.
    drag->setMimeData(data.release());
    drag->setPixmap(pixmap);
    drag->setHotSpot(pressed);
    // exec returns only when the drag has ended: the enter, move and drop handlers below run
    // inside this call.
    drag->exec(Qt::MoveAction);
}

// Qt sends no moves and no drop to a widget that does not accept the enter, so foreign drags end
// here.
void HyperWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!event->mimeData()->hasFormat(QLatin1String(kDragFormat))) return;
    event->acceptProposedAction();
    NoteDragOver(event->position().toPoint());
}

void HyperWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (!event->mimeData()->hasFormat(QLatin1String(kDragFormat))) return;
    event->acceptProposedAction();
    // Noted again on moves because the entry point may have been over nothing recognised, which
    // leaves the kind at 0.
    NoteDragOver(event->position().toPoint());
}

void HyperWindow::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasFormat(QLatin1String(kDragFormat))) return;
    event->acceptProposedAction();
    Drop(event->position().toPoint());
}

// The first drag-over of a drag says what is dragged and where it was held.
void HyperWindow::NoteDragOver(const QPoint& pos) {
    // Later moves pass over other widgets, so only the first recognised one may set the kind and
    // grab point.
    if (dragKind_ != 0) return;
    QWidget* under = childAt(pos);
    if (!under) return;
    const bool marker = std::find(markers_.begin(), markers_.end(), under) != markers_.end();
    const bool slot = std::find(slots_.begin(), slots_.end(), under) != slots_.end() ||
                      std::find(natural_.begin(), natural_.end(), under) != natural_.end();
    if (!marker && !slot && under != textArea_) return;
    // 2 is a marker, 1 a picture slot. A drag first noticed over the text gets -1: what was held
    // can no longer be told, and Drop refuses it.
    dragKind_ = marker ? 2 : slot ? 1 : -1;
    // The distance from the control's corner to the pointer, in twips. With the pointer at x 300
    // and the control at x 280, 20 pixels are converted.
    grab_ =
        QPoint(twips::FromPixels(pos.x() - under->x()), twips::FromPixels(pos.y() - under->y()));
}

void HyperWindow::Drop(const QPoint& pos) {
    // The target is a placed picture slot under the point, else the text.
    int target = -1;
    // Only registered slots count as targets, not the one waiting at pictureCount_. Where slots
    // overlap, the highest index wins because later matches overwrite earlier ones.
    for (int j = 0; j < pictureCount_ && j < hyper::kSlotCount; ++j) {
        if (slots_[j]->isVisible() && slots_[j]->geometry().contains(pos)) target = j;
    }
    const bool onText = target < 0 && textArea_->geometry().contains(pos);
    if (target < 0 && !onText) return;
    if (dragKind_ != 1 && dragKind_ != 2) return;
    // Taking off the grab offset turns the pointer position into the control's top left: a drop at
    // 3000 twips held 300 in places the control at 2700.
    const QPoint at(twips::FromPixels(pos.x()) - grab_.x(), twips::FromPixels(pos.y()) - grab_.y());
    dialog_->ClearLink();
    if (dragKind_ == 1) {
        if (pictureCount_ >= hyper::kSlotCount) return;
        dragKind_ = 0;
        // The control that moves is the one at the count, whichever control of that kind was
        // dragged.
        QLabel* slot = slots_[pictureCount_];
        MoveTo(slot, at.x(), at.y());
        if (onText) {
            const QString file = dialog_->ItemText();
            // AddPicture puts the file name into the dialog and registering clears it, so a text
            // without a usable dot means no new picture is waiting.
            if (hyper::FileNameDot(file) <= 0) {
                Prompts().Message(QStringLiteral("登録した画像は移動できません"), ProgramTitle(),
                                  PromptButtons::Ok, PromptIcon::Warning);
                return;
            }
            dialog_->ShowAnimationBox(hyper::NamesAnAnimation(file));
        }
        ShowDialog(false);
        return;
    }
    if (markerCount_ >= hyper::kSlotCount) return;
    dragKind_ = 0;
    QLabel* marker = markers_[markerCount_];
    MoveTo(marker, at.x(), at.y());
    // Dropped on the text, a marker offers its own caption; dropped on a placed picture, it offers
    // what is selected in the main window's body box.
    dialog_->SetItemText(onText ? marker->text() : host_->BodyBox()->textCursor().selectedText());
    ShowDialog(true);
}

// The dialog is not modal, so this returns at once and the registration arrives later through the
// dialog's callback.
void HyperWindow::ShowDialog(bool labelMode) {
    dialog_->SetMode(labelMode ? ItemDialog::Mode::Label : ItemDialog::Mode::Picture);
    dialog_->SetAppending(appendMode_);
    dialog_->show();
    dialog_->activateWindow();
}

void HyperWindow::SwitchToAppend(bool markersToo) {
    // Neither flag set means a new memo is being made, and that has to stay so: Register writes
    // the full record only in that state.
    if (!appendMode_ && !viewMode_) return;
    if (viewMode_) {
        // Viewing leaves the control column outside the window; appending
        // needs it, so the window grows to the size a new memo gets.
        const QRect outer = window_frame::OuterTwips(this);
        const int width = textWidth_ + 2200;
        // The height never falls below 4900 twips: a text height of 3000 gives 4400 + 500, while
        // 5000 gives 5050 + 500 = 5550.
        const int height = qMax(4400, textHeight_ + 50) + 500;
        window_frame::PlaceOuterTwips(this, QRect(outer.left(), outer.top(), width, height));
    }
    viewMode_ = false;
    appendMode_ = true;
    dialog_->SetAppending(true);
    if (markersToo) {
        // Starts at the count so that markers already registered keep answering clicks.
        for (int i = markerCount_; i < hyper::kSlotCount; ++i) SetAutoDrag(markers_[i], true);
    }
    for (int i = pictureCount_; i < hyper::kSlotCount; ++i) SetAutoDrag(slots_[i], true);
}

void HyperWindow::StageMarker() {
    if (markerCount_ < hyper::kSlotCount) {
        MoveTo(markers_[markerCount_], textWidth_ + 100, kStagedMarkerTop);
    }
}

void HyperWindow::StagePicture(int top) {
    if (pictureCount_ < hyper::kSlotCount) {
        twips::Place(slots_[pictureCount_], textWidth_ + 100, top, kPictureSize, kPictureSize);
        // The number shown counts from 1. An empty label means that all slots are used, and
        // AddPicture relies on that.
        slotNumber_->setText(QString::number(pictureCount_ + 1));
    } else {
        slotNumber_->clear();
    }
    // Only the placed slots and the one waiting are there; the rest would
    // lie on the text and catch its clicks and drops.
    for (int i = 0; i < hyper::kSlotCount; ++i) {
        // With two pictures placed, slots 0 to 2 may show. A natural-size picture is drawn by its
        // natural_ label, so its slot stays hidden.
        slots_[i]->setVisible(i <= pictureCount_ && !naturalSize_[i]);
    }
}

void HyperWindow::SetCaption() {
    SwitchToAppend(true);
    if (markerCount_ >= hyper::kSlotCount) return;
    // selectedText marks line breaks with the paragraph separator character instead of a newline,
    // hence the replacement further down.
    QString caption = host_->BodyBox()->textCursor().selectedText();
    if (caption.isEmpty()) {
        const std::optional<QString> typed =
            Prompts().Input(QStringLiteral("文字が選択されていません。\r\nキー入力してください"),
                            ProgramTitle(), {});
        if (!typed || typed->isEmpty()) return;
        caption = *typed;
    }
    // A selection over several lines would cut the item line.
    caption.replace(QChar::ParagraphSeparator, u' ');
    markers_[markerCount_]->setText(caption);
    markers_[markerCount_]->adjustSize();
}

// The font and colour are kept on the marker itself; MarkerItem reads them back when the item is
// registered.
void HyperWindow::SetFont() {
    if (markerCount_ >= hyper::kSlotCount) return;
    QLabel* marker = markers_[markerCount_];
    const std::optional<FontChoice> choice = Prompts().ChooseFont(
        FontChoice{marker->font(), marker->palette().color(QPalette::WindowText)}, QString());
    if (!choice) return;
    marker->setFont(choice->font);
    SetColours(marker, vbcolor::FromColor(choice->color), kTextAreaColour);
    marker->adjustSize();
}

void HyperWindow::AddPicture() {
    if (slotNumber_->text().isEmpty()) {
        Prompts().Warn(QStringLiteral("画像はこれ以上登録できません"));
        return;
    }
    SwitchToAppend(false);
    int filterIndex = 1;
    const std::optional<QString> file = Prompts().OpenFileName(
        QStringLiteral("画像ﾌｧｲﾙ参照"), QDir::currentPath(),
        QStringLiteral("すべてのピクチャー|*.bmp;*.wmf;*.ico;*.dib|ビットマップ|*.bmp;*.dib|"
                       "メタファイル|*.wmf|アイコン|*.ico|All Files (*.*)|*.*|"),
        &filterIndex);
    // Done before the cancel test, so the current directory is the memo file's folder again
    // whether or not a file was chosen.
    QDir::setCurrent(host_->Document().MemoFileDir());
    if (!file) return;
    const QImage image = ReadPicture(*file);
    // The width test also guards the division that gives the aspect below.
    if (image.isNull() || image.width() == 0) {
        Prompts().Warn(QStringLiteral("画像「%1」を読み込めません。").arg(*file));
        return;
    }
    dialog_->SetItemText(QDir::toNativeSeparators(*file));
    workFile_ = *file;
    workPicture_ = image;
    workBox_->setPixmap(QPixmap::fromImage(image));
    // Height over width: a picture 200 wide and 100 high gives 0.5.
    pictureAspect_ = double(image.height()) / image.width();
    QLabel* slot = slots_[pictureCount_];
    slot->setPixmap(QPixmap::fromImage(image));
    const QRect at = twips::GeometryInTwips(slot);
    if (sizeBox_->isChecked()) {
        // At scale 100 the width is 1215 twips, the same as kPictureSize; an aspect of 0.5 then
        // gives a height of 608 after rounding.
        const int width = qRound(kScaleTwips * scaleBar_->value());
        twips::Place(slot, at.left(), at.top(), width, qRound(width * pictureAspect_));
    } else {
        twips::Place(slot, at.left(), at.top(), twips::FromPixels(image.width()),
                     twips::FromPixels(image.height()));
        scaleBar_->hide();
    }
}

void HyperWindow::SizeByScale() {
    // An aspect of zero or less is taken to mean that no picture has been loaded, so there is
    // nothing to scale.
    if (pictureAspect_ <= 0) {
        Prompts().Message(QStringLiteral("画像を取り込んでからサイズを変更してください"),
                          ProgramTitle(), PromptButtons::Ok, PromptIcon::Warning);
        return;
    }
    if (pictureCount_ >= hyper::kSlotCount) return;
    QLabel* slot = slots_[pictureCount_];
    const QRect at = twips::GeometryInTwips(slot);
    const int width = qRound(kScaleTwips * scaleBar_->value());
    twips::Place(slot, at.left(), at.top(), width, qRound(width * pictureAspect_));
}

void HyperWindow::SizeBoxToggled(bool checked) {
    if (pictureCount_ >= hyper::kSlotCount) return;
    QLabel* slot = slots_[pictureCount_];
    const QRect at = twips::GeometryInTwips(slot);
    int width = at.width();
    int height = at.height();
    if (checked) {
        scaleBar_->show();
        if (!workPicture_.isNull()) {
            pictureAspect_ = double(workPicture_.height()) / workPicture_.width();
            // Read from the file again for the slot; if that fails, the slot keeps the pixmap it
            // has.
            const QImage image = ReadPicture(workFile_);
            if (!image.isNull()) slot->setPixmap(QPixmap::fromImage(image));
            width = qRound(kScaleTwips * scaleBar_->value());
            height = qRound(width * pictureAspect_);
        }
        width *= 2;
        height *= 2;
    } else {
        if (!workPicture_.isNull()) {
            width = twips::FromPixels(workPicture_.width());
            height = twips::FromPixels(workPicture_.height());
        }
        scaleBar_->hide();
        width /= 2;
        height /= 2;
    }
    twips::Place(slot, at.left(), at.top(), width, height);
}

// Works on the control at the count, and the dialog's current mode decides which kind, so the mode
// must not change before this runs.
void HyperWindow::RegisterItem(const QString& itemText, const QString& link, bool animation) {
    if (dialog_->CurrentMode() == ItemDialog::Mode::Label) {
        if (markerCount_ >= hyper::kSlotCount) return;
        QLabel* marker = markers_[markerCount_];
        hyper::LabelItem item = MarkerItem(marker);
        // Place, font and colour come from the marker, but the caption is the text checked by the
        // dialog.
        item.caption = itemText;
        const hyper::ItemEntry entry{hyper::ComposeLabelItemLine(item), link};
        markerEntries_[markerCount_] = entry;
        if (appendMode_) AppendToBody(entry);
        links_[markerCount_] = link;
        SetRegisteredControl(marker, link);
        ++markerCount_;
        StageMarker();
        return;
    }
    if (pictureCount_ >= hyper::kSlotCount) return;
    QLabel* slot = slots_[pictureCount_];
    const QRect at = twips::GeometryInTwips(slot);
    // The measures go in as top, left, height, width, in twips. All are plain numbers, so a
    // swapped pair would still compile.
    const hyper::ItemEntry entry{
        hyper::ComposePictureItemLine(
            animation ? hyper::PictureKind::Animation : hyper::PictureKind::Still, at.top(),
            at.left(), at.height(), at.width(), sizeBox_->isChecked(), itemText),
        link};
    pictureEntries_[pictureCount_] = entry;
    pictureFiles_[pictureCount_] = itemText;
    if (appendMode_) AppendToBody(entry);
    // Markers use the first kSlotCount links and pictures the rest, so picture 0 has its link at
    // kSlotCount; the event filter looks them up the same way.
    links_[hyper::kSlotCount + pictureCount_] = link;
    SetRegisteredControl(slot, link);
    ++pictureCount_;
    StagePicture(kStagedPictureTop);
}

void HyperWindow::SetRegisteredControl(QLabel* control, const QString& link) {
    // While appending, registered items answer clicks (markers are
    // registered again, pictures follow their links). A new memo's items
    // keep taking drags only: nothing in the editor may jump away from it.
    if (!appendMode_) return;
    SetAutoDrag(control, false);
    control->setCursor(link.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

void HyperWindow::AppendToBody(const hyper::ItemEntry& entry) {
    QPlainTextEdit* body = host_->BodyBox();
    QString text = body->toPlainText();
    // The item line must start a line of its own.
    if (!text.isEmpty() && !text.endsWith(u'\n')) text += u'\n';
    text += hyper::AppendedItemText(entry).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Replaces the whole text, which also drops the box's selection and undo history.
    body->setPlainText(text);
}

void HyperWindow::Register() {
    // Viewing and appending leave the body as it stands (appending has
    // written each item already): only a new memo writes its record.
    if (viewMode_ || appendMode_) {
        close();
        return;
    }
    QPlainTextEdit* body = host_->BodyBox();
    QList<hyper::ItemEntry> markers;
    QList<hyper::ItemEntry> pictures;
    // Uses the lines composed when each item was registered; the controls are not measured again
    // here.
    for (int i = 0; i < markerCount_; ++i) markers << markerEntries_[i];
    for (int i = 0; i < pictureCount_; ++i) pictures << pictureEntries_[i];
    hyper::RecordHeader header;
    header.height = textHeight_;
    header.width = textWidth_;
    header.fontName = textArea_->font().family();
    header.fontSize = textArea_->font().pointSizeF();
    const hyper::ComposedMemo memo = hyper::ComposeHyperRecord(
        body->toPlainText(), host_->TitleBox()->toPlainText(), header, markers, pictures);
    // The composed text can hold CRLF line ends, while the edit box works with plain newlines.
    body->setPlainText(QString(memo.body).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    host_->TitleBox()->setPlainText(memo.title);
    close();
}
