/*
 * Connects the drawing box to the memo window: mouse events on the box become line segments, the
 * host's save hook writes the picture to a bitmap file, and its show hook loads one back. The
 * constructor sets up the hooks, the colour buttons, the width bar and the event filter, so the
 * host and Qt drive the rest. A successful ShowDrawing remembers the picture's path, and
 * SaveDrawing lets an update write only to that path, so a memo has to be shown before it can be
 * updated.
 */
#include "memo/special/drawing_memo.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include "common/atomic_file.h"
#include "common/clock.h"
#include "common/platform/program_dir.h"
#include "common/platform/ui/prompt_service.h"
#include "common/platform/ui/twips.h"
#include "memo/special/core/drawing_rules.h"
#include "memo/special/core/media_files.h"
#include "memo/special/core/special_marks.h"
#include "memo/window/drawing_box.h"
#include "memo/window/edit_state.h"
#include "memo/window/memo_host.h"

namespace {

const char16_t kPictureMissing[] = u"画像ファイルが見つかりません";

void Tell(const QString& text) {
    Prompts().Message(text, ProgramTitle(), PromptButtons::Ok, PromptIcon::None);
}

// The drawing as a Windows bitmap, written whole or not at all.
FileError WriteBitmap(const QImage& picture, const QString& path) {
    // The image is encoded in memory first, so a failed encoding returns before any file is
    // opened.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "BMP")) {
        return FileError::Of(path, FileStep::Write, QStringLiteral("BMP"));
    }
    AtomicFile file(path, TempPathFor(path));
    // Each step runs only if the one before it succeeded, so Commit is never reached after a
    // failed Write.
    if (!file.Open() || !file.Write(bytes) || !file.Commit()) return file.Error();
    return {};
}

}  // namespace

DrawingMemo::DrawingMemo(MemoHost* host) : QObject(host->HostWidget()), host_(host) {
    const DrawingControls drawing = host_->Drawing();
    box_ = drawing.box;
    box_->installEventFilter(this);
    // The index picks both the button and its colour, so the order of drawing.colours must match
    // what RibbonColour expects.
    for (int i = 0; i < drawing.colours.size(); ++i) {
        QPushButton* ribbon = drawing.colours[i];
        const QColor colour = vbcolor::ToColor(special::RibbonColour(i));
        ribbon->setStyleSheet(QStringLiteral("background-color: %1;").arg(colour.name()));
        connect(ribbon, &QPushButton::clicked, this, [this, colour] { penColor_ = colour; });
    }
    // valueChanged reports later changes only; without this read the pen would keep its initial
    // width of 3 until the bar is moved.
    penWidth_ = drawing.penWidth->value();
    connect(drawing.penWidth, &QScrollBar::valueChanged, this,
            [this](int value) { penWidth_ = value; });

    // The hooks capture this, so they may be called only while this object lives.
    MemoHooks& hooks = host_->Hooks();
    hooks.saveDrawing = [this] { return SaveDrawing(); };
    hooks.showDrawing = [this](const QString& body) { ShowDrawing(body); };
}

void DrawingMemo::ToggleDrawingMode() {
    // Asked before either branch, so a refusal leaves the mode, the boxes and the drawing as they
    // were.
    if (!host_->AskSaveFirst(QStringLiteral("クリアする前にメモを"))) return;
    if (host_->DrawingMode()) {
        host_->SetDrawingDisplay(false);
        return;
    }
    box_->Clear();
    host_->EmptyBoxes();
    host_->SetDrawingDisplay(true);
}

bool DrawingMemo::eventFilter(QObject* watched, QEvent* event) {
    // Compared before anything else: the box sends events while the window
    // takes it down.
    if (watched != box_) return false;
    DrawingBox* box = box_;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        // Qt delivers the second press of a quick pair as a double click. Without this case that
        // stroke would start at the old lastPenPoint_ and draw a stray line.
        case QEvent::MouseButtonDblClick: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            lastPenPoint_ = mouse->position().toPoint();
            // A press marks the memo unsaved only when the title box holds text.
            if (!host_->TitleBox()->toPlainText().isEmpty()) {
                host_->Edit().SetFlag(EditState::Flag::Unsaved);
            }
            QPushButton* newButton = host_->NewButton();
            if (newButton->text() == QStringLiteral("終了")) {
                newButton->setText(QStringLiteral("新規"));
            }
            return true;
        }
        case QEvent::MouseMove: {
            host_->HideTooltipPanel();
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const special::PenStroke stroke = special::PenStrokeFor(mouse->buttons());
            // A move without a drawing button is consumed but leaves lastPenPoint_ alone; the next
            // press sets it anew.
            if (stroke == special::PenStroke::None) return true;
            const QPoint at = mouse->position().toPoint();
            box->DrawLine(lastPenPoint_, at, penWidth_,
                          stroke == special::PenStroke::Pen
                              ? penColor_
                              : vbcolor::ToColor(special::kEraserColour));
            // The end of this segment starts the next, which keeps the stroke joined: a press at
            // (10,10) and moves to (14,12) and (20,15) draw (10,10) to (14,12), then (14,12) to
            // (20,15).
            lastPenPoint_ = at;
            return true;
        }
        default:
            return false;
    }
}

bool DrawingMemo::SaveDrawing() {
    QPlainTextEdit* title = host_->TitleBox();
    QPlainTextEdit* body = host_->BodyBox();
    const bool update = host_->Edit().IsUpdate();
    QString path;
    if (update) {
        // An update overwrites the picture the shown memo names, and no
        // other: a body that no longer names it would put this drawing over
        // another memo's.
        path = shownPicturePath_;
        // The empty test has to stay: a body that names no picture gives an empty path, which
        // would equal a shownPicturePath_ that was never set.
        if (path.isEmpty() ||
            special::DrawingPicturePath(body->toPlainText(), ProgramDir()) != path) {
            Tell(
                QStringLiteral("この手書きメモの画像ファイルがわかりません。"
                               "新しいメモとして登録してください。"));
            return false;
        }
    } else {
        const special::MediaName name =
            special::NewMediaName(ProgramDir(), clock_source::Now().date(), QStringLiteral(".BMP"));
        if (!name.Ok()) {
            Tell(name.error);
            return false;
        }
        path = name.path;
    }
    const FileError error = WriteBitmap(box_->Picture(), path);
    if (!error.Ok()) {
        // Nothing is registered and the drawing stays, so the user can try again.
        Tell(QStringLiteral("手書きメモを保存できませんでした。メモは登録していません。\n%1")
                 .arg(error.ToString()));
        return false;
    }
    // The boxes change only once the file is written. An update skips this, since a title that
    // already bears the mark would get a second one.
    if (!update) {
        body->setPlainText(path);
        title->setPlainText(QChar(special::kDrawingMark) + title->toPlainText());
    }
    return true;
}

void DrawingMemo::ShowDrawing(const QString& body) {
    const QString path = special::DrawingPicturePath(body, ProgramDir());
    if (path.isEmpty()) return;
    if (!QFileInfo(path).isFile()) {
        Tell(QString::fromUtf16(kPictureMissing));
        return;
    }
    QImageReader reader(path);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        Tell(QStringLiteral("画像ファイルを読み込めません。\n%1\n%2")
                 .arg(path, reader.errorString()));
        return;
    }
    // Reached only with a decoded picture, so the box and shownPicturePath_ change together. Each
    // return above keeps the earlier pair, and SaveDrawing then refuses an update whose body names
    // another picture.
    box_->SetPicture(picture);
    shownPicturePath_ = path;
    host_->SetDrawingDisplay(true);
}
