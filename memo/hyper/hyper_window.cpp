#include "memo/hyper/hyper_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include "common/platform/program_dir.h"
#include "common/platform/ui/busy_cursor.h"
#include "common/platform/ui/control_name.h"
#include "common/platform/ui/prompt_service.h"
#include "common/platform/ui/twips.h"
#include "common/platform/ui/window_frame.h"
#include "memo/document/memo_document.h"
#include "memo/hyper/core/frame_names.h"
#include "memo/hyper/core/record_number.h"
#include "memo/hyper/hyper_print_dialog.h"
#include "memo/hyper/item_dialog.h"
#include "memo/hyper/picture_file.h"
#include "memo/print/hyper_page.h"
#include "memo/special/memo_opener.h"
#include "memo/window/index_grid.h"
#include "memo/window/memo_host.h"

namespace {

constexpr quint32 kTextAreaColour = 0xC0C0C0;
constexpr quint32 kMarkerColour = 0xFF0000;
// Where the free marker and the free picture slot wait beside the text.
constexpr int kStagedMarkerTop = 1440;
constexpr int kStagedPictureTopViewing = 2760;
constexpr int kPictureSize = 1215;
constexpr int kStagedPictureTop = 3120;
constexpr double kScaleTwips = 12.15;  // slot width per percent of the scale bar
const char* const kDragFormat = "application/x-kanvo-hyper-item";
const char* const kAutoDrag = "kanvoAutoDrag";

void SetColours(QWidget* widget, quint32 text, quint32 background) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, vbcolor::ToColor(text));
    palette.setColor(QPalette::Window, vbcolor::ToColor(background));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QFont MarkerDesignFont() {
    QFont font(QStringLiteral("System"));
    font.setPointSizeF(13.5);
    font.setUnderline(true);
    return font;
}

// Moves an auto-sized control so its top left is at the twips point.
void MoveTo(QWidget* widget, double left, double top) {
    widget->move(twips::ToPixels(qRound(left)), twips::ToPixels(qRound(top)));
}

QImage ReadPicture(const QString& file) {
    const QString path = HyperPicturePath(file);
    if (path.isEmpty()) return {};
    return ReadPictureFile(path);
}

// A marker as the record writes it: place, font, colour and caption.
hyper::LabelItem MarkerItem(const QLabel* marker) {
    const QRect at = twips::GeometryInTwips(marker);
    hyper::LabelItem item;
    item.top = at.top();
    item.left = at.left();
    const QFont font = marker->font();
    item.fontName = font.family();
    item.fontSize = font.pointSizeF();
    item.bold = font.bold();
    item.underline = font.underline();
    item.italic = font.italic();
    item.strike = font.strikeOut();
    item.colour = vbcolor::FromColor(marker->palette().color(QPalette::WindowText));
    item.caption = marker->text();
    return item;
}

int ClampTwips(double value) {
    return int(qBound(-1e7, value, 1e7));
}

QString FieldName(hyper::RecordField field) {
    switch (field) {
        case hyper::RecordField::Record:
            return QStringLiteral("<LNK>");
        case hyper::RecordField::Height:
            return QStringLiteral("高さ");
        case hyper::RecordField::Width:
            return QStringLiteral("幅");
        case hyper::RecordField::FontName:
            return QStringLiteral("書体名");
        case hyper::RecordField::FontSize:
            return QStringLiteral("文字の大きさ");
        case hyper::RecordField::Top:
            return QStringLiteral("上端");
        case hyper::RecordField::Left:
            return QStringLiteral("左端");
        case hyper::RecordField::SizeAndStyle:
            return QStringLiteral("大きさと書式");
        case hyper::RecordField::Colour:
            return QStringLiteral("色");
        case hyper::RecordField::Caption:
            return QStringLiteral("文字列");
        case hyper::RecordField::File:
            return QStringLiteral("ファイル名");
        case hyper::RecordField::Interval:
            return QStringLiteral("コマ送りの間隔");
    }
    return {};
}

// One line per reading step that failed, saying where.
QString FailureText(const hyper::ReadFailure& failure) {
    if (failure.field == hyper::RecordField::Record) {
        return QStringLiteral("「<LNK>」で始まる記録がありません（本文だけを表示します）");
    }
    QString where = QStringLiteral("見出し行");
    if (failure.part == hyper::RecordPart::Marker) {
        where = QStringLiteral("印 %1").arg(failure.slot + 1);
    } else if (failure.part == hyper::RecordPart::Picture) {
        where = QStringLiteral("画像 %1").arg(failure.slot + 1);
    }
    if (failure.field == hyper::RecordField::Interval) {
        return QStringLiteral("%1: コマ送りの間隔が 1～65535 の外です（500 ミリ秒で動かします）")
            .arg(where);
    }
    return QStringLiteral("%1: 「%2」から後がありません").arg(where, FieldName(failure.field));
}

}  // namespace

QString HyperPicturePath(const QString& file) {
    QString name = QString(file).replace(u'\\', u'/').trimmed();
    if (name.isEmpty()) return {};
    const QFileInfo info(name);
    if (info.isAbsolute()) return name;
    if (name.contains(u'/')) return QDir::current().absoluteFilePath(name);
    const QString here = QDir::current().absoluteFilePath(name);
    if (QFileInfo::exists(here)) return here;
    return FindNoCase(ProgramDir(), name);
}

HyperWindow::HyperWindow(MemoHost* host, MemoOpener* opener)
    : QWidget(nullptr, Qt::Window), host_(host), opener_(opener) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Hyper Note"));
    setAcceptDrops(true);
    BuildControls();
    dialog_ = new ItemDialog(this);
    dialog_->registered = [this](const QString& itemText, const QString& link, bool animation) {
        RegisterItem(itemText, link, animation);
    };
}

HyperWindow::~HyperWindow() {
    StopAnimations();
}

void HyperWindow::BuildControls() {
    textArea_ = new QLabel(this);
    textArea_->setObjectName(QStringLiteral("Label1"));
    textArea_->setWordWrap(true);
    textArea_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    textArea_->setTextFormat(Qt::PlainText);
    SetColours(textArea_, 0, kTextAreaColour);
    twips::Place(textArea_, 0, 0, int(hyper::kDesignTextWidth), int(hyper::kDesignTextHeight));
    textArea_->installEventFilter(this);

    for (int i = 0; i < hyper::kSlotCount; ++i) {
        QLabel* slot = new QLabel(this);
        slot->setObjectName(ControlArrayName("Image1", i));
        slot->setScaledContents(true);
        twips::Place(slot, 0, 0, kPictureSize, kPictureSize);
        slot->installEventFilter(this);
        slots_[i] = slot;

        QLabel* natural = new QLabel(this);
        natural->setObjectName(ControlArrayName("Picture2", i));
        SetColours(natural, 0, kTextAreaColour);
        natural->hide();
        natural->installEventFilter(this);
        natural_[i] = natural;

        QLabel* marker = new QLabel(QString::number(i + 1), this);
        marker->setObjectName(ControlArrayName("Label2", i));
        marker->setFont(MarkerDesignFont());
        SetColours(marker, kMarkerColour, kTextAreaColour);
        marker->adjustSize();
        marker->installEventFilter(this);
        markers_[i] = marker;

        QTimer* timer = new QTimer(this);
        timer->setObjectName(ControlArrayName("Timer1", i));
        connect(timer, &QTimer::timeout, this, [this, i] { ShowFrame(i); });
        timers_[i] = timer;
    }

    workBox_ = new QLabel(this);
    workBox_->setObjectName(QStringLiteral("Picture1"));
    workBox_->hide();

    auto button = [this](const char* name, const QString& caption) {
        QPushButton* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    registerButton_ = button("Command1", QStringLiteral("登録"));
    cancelButton_ = button("Command2", QStringLiteral("中止"));
    pictureButton_ = button("Command4", QStringLiteral("画像"));
    captionButton_ = button("Command5", QStringLiteral("文字"));
    fontButton_ = button("Command6", QStringLiteral("ﾌｫﾝﾄ"));
    connect(registerButton_, &QPushButton::clicked, this, &HyperWindow::Register);
    connect(cancelButton_, &QPushButton::clicked, this, &QWidget::close);
    connect(captionButton_, &QPushButton::clicked, this, &HyperWindow::SetCaption);
    connect(fontButton_, &QPushButton::clicked, this, &HyperWindow::SetFont);
    connect(pictureButton_, &QPushButton::clicked, this, &HyperWindow::AddPicture);

    slotNumber_ = new QLabel(QStringLiteral("1"), this);
    slotNumber_->setObjectName(QStringLiteral("Label3"));
    slotNumber_->setAlignment(Qt::AlignCenter);
    QPalette blue = slotNumber_->palette();
    blue.setColor(QPalette::WindowText, vbcolor::ToColor(kMarkerColour));
    slotNumber_->setPalette(blue);

    sizeBox_ = new QCheckBox(QStringLiteral("ｻｲｽﾞ変更"), this);
    sizeBox_->setObjectName(QStringLiteral("Check1"));
    sizeBox_->setChecked(true);

    scaleBar_ = new QScrollBar(Qt::Horizontal, this);
    scaleBar_->setObjectName(QStringLiteral("HScroll1"));
    scaleBar_->setRange(1, 500);
    scaleBar_->setSingleStep(2);
    scaleBar_->setValue(100);
    connect(scaleBar_, &QScrollBar::valueChanged, this, &HyperWindow::SizeByScale);
    connect(sizeBox_, &QCheckBox::toggled, this, &HyperWindow::SizeBoxToggled);

    textArea_->lower();
}

void HyperWindow::LayOutControlColumn(int textWidth) {
    const int w = textWidth;
    twips::Place(registerButton_, w + 100, 60, 855, 435);
    twips::Place(cancelButton_, w + 100, 540, 855, 435);
    twips::Place(captionButton_, w + 100, 1020, 855, 375);
    twips::Place(fontButton_, w + 1000, 1020, 855, 375);
    twips::Place(pictureButton_, w + 100, 2040, 855, 375);
    twips::Place(slotNumber_, w + 1000, 2100, 495, 255);
    twips::Place(sizeBox_, w + 100, 2460, 1335, 255);
    twips::Place(scaleBar_, w + 1500, 2460, 615, 255);
    twips::Place(slots_[0], w + 100, 3120, kPictureSize, kPictureSize);
    for (int i = 0; i < hyper::kSlotCount; ++i) {
        if (i < 5) {
            MoveTo(markers_[i], w + 1000 + 200 * i, 120);
        } else {
            MoveTo(markers_[i], w + 200 * i, 540);
        }
    }
}

void HyperWindow::View(const hyper::HyperRecord& record) {
    BusyCursor busy;
    viewMode_ = true;
    setWindowTitle(record.windowTitle);

    const int h = ClampTwips(record.header.height);
    const int w = ClampTwips(record.header.width);
    textWidth_ = w;
    textHeight_ = h;
    QFont textFont = host_->BodyBox()->font();
    if (!record.header.fontName.isEmpty()) textFont.setFamily(record.header.fontName);
    if (record.header.fontSize > 0) textFont.setPointSizeF(record.header.fontSize);
    textArea_->setFont(textFont);
    textArea_->setText(record.memoText);
    twips::Place(textArea_, 0, 0, w, h);

    // The free markers of the palette take the body box's font, as a new
    // hyper memo's do.
    LayOutControlColumn(w);
    for (QLabel* marker : markers_) {
        QFont font = host_->BodyBox()->font();
        font.setUnderline(true);
        marker->setFont(font);
        marker->adjustSize();
    }

    markerCount_ = int(record.markers.size());
    pictureCount_ = int(record.pictures.size());
    const std::array<QString, hyper::kLinkTableSize> links = record.LinkTable();
    links_ = links;
    for (int i = 0; i < markerCount_; ++i) ApplyMarker(i, record.markers[i], textFont);
    QStringList unreadable;
    for (int i = 0; i < pictureCount_; ++i) ApplyPicture(i, record.pictures[i], &unreadable);
    for (int i = 0; i < hyper::kSlotCount; ++i) {
        const Qt::CursorShape marker =
            links_[i].isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor;
        const Qt::CursorShape picture =
            links_[hyper::kSlotCount + i].isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor;
        markers_[i]->setCursor(marker);
        slots_[i]->setCursor(picture);
        natural_[i]->setCursor(picture);
    }

    // The next free marker and slot wait beside the text for an addition.
    StageMarker();
    StagePicture(kStagedPictureTopViewing);
    for (int i = 0; i < hyper::kSlotCount; ++i) {
        markers_[i]->raise();
        if (!naturalSize_[i]) slots_[i]->raise();
    }

    // The control column lies outside the window while viewing.
    PlaceCentred(w + 100, h + 400);

    QWidget* main = host_->HostWidget();
    main->hide();
    main->showMinimized();
    show();
    activateWindow();

    if (!record.failures.isEmpty()) {
        QStringList lines;
        for (const hyper::ReadFailure& failure : record.failures) lines << FailureText(failure);
        Prompts().Warn(QStringLiteral("ハイパーメモの記録を一部読めませんでした。\n%1")
                           .arg(lines.join(QLatin1Char('\n'))));
    }
    if (!unreadable.isEmpty()) {
        Prompts().Warn(QStringLiteral("次の画像を読み込めませんでした。\n%1")
                           .arg(unreadable.join(QLatin1Char('\n'))));
    }
    if (record.HasExtraItems()) {
        Prompts().Warn(
            QStringLiteral("このハイパーメモには表示できる数（マーカー、画像とも15個）を"
                           "超える項目があります。16個目からは表示されません。"));
    }
}

void HyperWindow::ApplyMarker(int slot, const hyper::LabelItem& item, const QFont& headerFont) {
    QLabel* marker = markers_[slot];
    QFont font = headerFont;
    if (!item.fontName.isEmpty()) font.setFamily(item.fontName);
    if (item.fontSize > 0) font.setPointSizeF(item.fontSize);
    font.setBold(item.bold);
    font.setItalic(item.italic);
    font.setUnderline(item.underline);
    font.setStrikeOut(item.strike);
    marker->setFont(font);
    SetColours(marker, item.colour, kTextAreaColour);
    marker->setText(item.caption);
    marker->adjustSize();
    MoveTo(marker, item.left, item.top);
}

void HyperWindow::ApplyPicture(int slot, const hyper::PictureItem& item, QStringList* unreadable) {
    QLabel* picture = slots_[slot];
    twips::Place(picture, ClampTwips(item.left), ClampTwips(item.top), ClampTwips(item.width),
                 ClampTwips(item.height));
    picture->clear();
    pictureFiles_[slot] = item.file;
    if (item.kind == hyper::PictureKind::Animation) {
        animationFiles_[slot] = item.file;
        frameCounters_[slot] = 0;
        naturalSize_[slot] = item.NaturalSize();
        if (naturalSize_[slot]) {
            MoveTo(natural_[slot], item.left, item.top);
            natural_[slot]->show();
            natural_[slot]->raise();
            picture->hide();
        }
        timers_[slot]->start(item.intervalMs);
        return;
    }
    const QImage image = ReadPicture(item.file);
    if (image.isNull()) {
        // The slot keeps its place, size and link without a picture.
        unreadable->append(item.file.isEmpty() ? QStringLiteral("（ファイル名なし）") : item.file);
        return;
    }
    picture->setPixmap(QPixmap::fromImage(image));
}

void HyperWindow::ShowFrame(int slot) {
    const QString& last = animationFiles_[slot];
    const hyper::FrameTick tick =
        hyper::NextFrame(last, frameCounters_[slot], [](const QString& name) {
            const QString path = HyperPicturePath(name);
            return !path.isEmpty() && QFileInfo(path).isFile();
        });
    frameCounters_[slot] = tick.nextCounter;
    // A frame that cannot be shown is passed over; the next tick goes on.
    const QImage image = ReadPicture(tick.frame);
    if (image.isNull()) return;
    if (naturalSize_[slot]) {
        natural_[slot]->setPixmap(QPixmap::fromImage(image));
        natural_[slot]->adjustSize();
    } else {
        slots_[slot]->setPixmap(QPixmap::fromImage(image));
    }
}

void HyperWindow::StopAnimations() {
    for (QTimer* timer : timers_) {
        if (timer) timer->stop();
    }
}

void HyperWindow::closeEvent(QCloseEvent* event) {
    StopAnimations();
    QWidget* main = host_->HostWidget();
    main->showNormal();
    main->show();
    QWidget::closeEvent(event);
}

bool HyperWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == textArea_ && event->type() == QEvent::MouseButtonDblClick) {
        PrintShown();
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && AutoDrag(watched)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            StartDrag(static_cast<QLabel*>(watched), mouse->position().toPoint());
            return true;
        }
    }
    if (event->type() != QEvent::MouseButtonRelease || AutoDrag(watched)) {
        return QWidget::eventFilter(watched, event);
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    QWidget* widget = qobject_cast<QWidget*>(watched);
    if (mouse->button() != Qt::LeftButton || !widget ||
        !widget->rect().contains(mouse->position().toPoint())) {
        return QWidget::eventFilter(watched, event);
    }
    for (int i = 0; i < hyper::kSlotCount; ++i) {
        if (watched == markers_[i]) {
            if (viewMode_) {
                FollowLink(links_[i], markers_[i]->text());
            } else if (appendMode_) {
                // A registered marker is registered again from its place.
                markerCount_ = i;
                dialog_->SetItemText(markers_[i]->text());
                ShowDialog(true);
            }
            return true;
        }
        if (watched == slots_[i] || watched == natural_[i]) {
            FollowLink(links_[hyper::kSlotCount + i], ProgramTitle());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void HyperWindow::FollowLink(const QString& link, const QString& noteTitle) {
    const hyper::LinkAction action = hyper::ClassifyLink(link);
    switch (action.kind) {
        case hyper::LinkKind::None:
            return;
        case hyper::LinkKind::Command:
            if (!opener_->OpenFileReference(action.command, special::LookupKind::WinIni)) {
                Prompts().Warn(
                    QStringLiteral("リンク先「%1」を開けません。\n"
                                   "ファイル名に拡張子がないか、拡張子に対応するプログラムが"
                                   "登録されていません。")
                        .arg(action.command.section(QLatin1Char('\n'), 0, 0).trimmed()));
            }
            return;
        case hyper::LinkKind::Forward:
            Jump(action.rows);
            return;
        case hyper::LinkKind::Back:
            Jump(-action.rows);
            return;
        case hyper::LinkKind::Close:
            CloseByLink();
            return;
        case hyper::LinkKind::Note:
            Prompts().Message(link, noteTitle, PromptButtons::Ok, PromptIcon::None);
            return;
    }
}

void HyperWindow::Jump(int rows) {
    IndexGrid* grid = host_->Index();
    const int from = grid->currentRow();
    const qint64 target = qint64(from) + rows;
    if (from < 0 || target < 0 || target >= grid->rowCount()) {
        Prompts().Warn(QStringLiteral("リンク先のメモがありません。\n"
                                      "%1行%2のメモは目次の範囲の外です。")
                           .arg(qAbs(rows))
                           .arg(rows > 0 ? QStringLiteral("下") : QStringLiteral("上")));
        return;
    }
    BusyCursor busy;
    grid->setCurrentCell(int(target), 0);
    if (host_->Hooks().openSelectedMemo) host_->Hooks().openSelectedMemo();
}

void HyperWindow::CloseByLink() {
    memo::MemoDocument& document = host_->Document();
    if (document.LeaveHelp()) {
        QDir::setCurrent(document.MemoFileDir());
        host_->LoadMemoIndex();
    }
    close();
}

void HyperWindow::SetAutoDrag(QLabel* control, bool automatic) {
    control->setProperty(kAutoDrag, automatic);
    if (automatic) control->setCursor(Qt::ArrowCursor);
}

bool HyperWindow::AutoDrag(const QObject* control) const {
    return control->property(kAutoDrag).toBool();
}

void HyperWindow::EditNew() {
    viewMode_ = false;
    appendMode_ = false;
    setWindowTitle(QStringLiteral("Hyper Note"));
    QPlainTextEdit* body = host_->BodyBox();
    const QRect box = twips::GeometryInTwips(body);
    textWidth_ = box.width();
    textHeight_ = box.height() - 50;
    textArea_->setFont(body->font());
    textArea_->setText(body->toPlainText());
    twips::Place(textArea_, 0, 0, textWidth_, textHeight_);
    LayOutControlColumn(textWidth_);
    for (int i = 0; i < hyper::kSlotCount; ++i) {
        QFont font = body->font();
        font.setUnderline(true);
        markers_[i]->setFont(font);
        markers_[i]->adjustSize();
        SetAutoDrag(markers_[i], true);
        SetAutoDrag(slots_[i], true);
        markers_[i]->raise();
        slots_[i]->raise();
    }
    markerCount_ = 0;
    pictureCount_ = 0;
    StageMarker();
    StagePicture(kStagedPictureTop);

    PlaceCentred(box.width() + 2200, qMax(4400, box.height()) + 500);
    show();
    activateWindow();
}

void HyperWindow::PlaceCentred(int width, int height) {
    // A text area larger than this screen (a record from a larger one, or a
    // damaged size) would put the title bar and the buttons out of reach, and
    // a size below nothing would give a window that never appears; the window
    // is kept between a small one and the screen, and the text area keeps the
    // record's size inside it.
    constexpr int kSmallestSide = 1500;
    const QSize screen = screen_source::ScreenSizeTwips();
    width = qBound(kSmallestSide, width, qMax(kSmallestSide, screen.width()));
    height = qBound(kSmallestSide, height, qMax(kSmallestSide, screen.height()));
    window_frame::PlaceOuterTwips(
        this, QRect((screen.width() - width) / 2, (screen.height() - height) / 2, width, height));
}

namespace {

HyperWindow::DragStarter& DragStarterOverride() {
    static HyperWindow::DragStarter starter;
    return starter;
}

}  // namespace

void HyperWindow::SetDragStarterForTesting(DragStarter starter) {
    DragStarterOverride() = std::move(starter);
}

void HyperWindow::StartDrag(QLabel* control, QPoint pressed) {
    dragKind_ = 0;  // every drag starts afresh
    auto data = std::make_unique<QMimeData>();
    data->setData(QLatin1String(kDragFormat), control->objectName().toUtf8());
    // The control itself follows the pointer, held where it was pressed.
    const QPixmap pixmap =
        control->pixmap().isNull() ? control->grab() : control->pixmap().scaled(control->size());
    if (DragStarterOverride()) {
        DragStarterOverride()(control, std::move(data), pixmap, pressed);
        return;
    }
    auto* drag = new QDrag(control);
    drag->setMimeData(data.release());
    drag->setPixmap(pixmap);
    drag->setHotSpot(pressed);
    drag->exec(Qt::MoveAction);
}

void HyperWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!event->mimeData()->hasFormat(QLatin1String(kDragFormat))) return;
    event->acceptProposedAction();
    NoteDragOver(event->position().toPoint());
}

void HyperWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (!event->mimeData()->hasFormat(QLatin1String(kDragFormat))) return;
    event->acceptProposedAction();
    NoteDragOver(event->position().toPoint());
}

void HyperWindow::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasFormat(QLatin1String(kDragFormat))) return;
    event->acceptProposedAction();
    Drop(event->position().toPoint());
}

// The first drag-over of a drag says what is dragged and where it was held.
void HyperWindow::NoteDragOver(const QPoint& pos) {
    if (dragKind_ != 0) return;
    QWidget* under = childAt(pos);
    if (!under) return;
    const bool marker = std::find(markers_.begin(), markers_.end(), under) != markers_.end();
    const bool slot = std::find(slots_.begin(), slots_.end(), under) != slots_.end() ||
                      std::find(natural_.begin(), natural_.end(), under) != natural_.end();
    if (!marker && !slot && under != textArea_) return;
    dragKind_ = marker ? 2 : slot ? 1 : -1;
    grab_ =
        QPoint(twips::FromPixels(pos.x() - under->x()), twips::FromPixels(pos.y() - under->y()));
}

void HyperWindow::Drop(const QPoint& pos) {
    // The target is a placed picture slot under the point, else the text.
    int target = -1;
    for (int j = 0; j < pictureCount_ && j < hyper::kSlotCount; ++j) {
        if (slots_[j]->isVisible() && slots_[j]->geometry().contains(pos)) target = j;
    }
    const bool onText = target < 0 && textArea_->geometry().contains(pos);
    if (target < 0 && !onText) return;
    if (dragKind_ != 1 && dragKind_ != 2) return;
    const QPoint at(twips::FromPixels(pos.x()) - grab_.x(), twips::FromPixels(pos.y()) - grab_.y());
    dialog_->ClearLink();
    if (dragKind_ == 1) {
        if (pictureCount_ >= hyper::kSlotCount) return;
        dragKind_ = 0;
        QLabel* slot = slots_[pictureCount_];
        MoveTo(slot, at.x(), at.y());
        if (onText) {
            const QString file = dialog_->ItemText();
            const qsizetype dot = file.indexOf(u'.');
            if (dot <= 0) {
                Prompts().Message(QStringLiteral("登録した画像は移動できません"), ProgramTitle(),
                                  PromptButtons::Ok, PromptIcon::Warning);
                return;
            }
            const QChar before = file.at(dot - 1);
            dialog_->ShowAnimationBox(before >= u'1' && before <= u'9');
        }
        ShowDialog(false);
        return;
    }
    if (markerCount_ >= hyper::kSlotCount) return;
    dragKind_ = 0;
    QLabel* marker = markers_[markerCount_];
    MoveTo(marker, at.x(), at.y());
    dialog_->SetItemText(onText ? marker->text() : host_->BodyBox()->textCursor().selectedText());
    ShowDialog(true);
}

void HyperWindow::ShowDialog(bool labelMode) {
    dialog_->SetMode(labelMode ? ItemDialog::Mode::Label : ItemDialog::Mode::Picture);
    dialog_->SetAppending(appendMode_);
    dialog_->show();
    dialog_->activateWindow();
}

void HyperWindow::SwitchToAppend(bool markersToo) {
    if (!appendMode_ && !viewMode_) return;
    if (viewMode_) {
        // Viewing leaves the control column outside the window; appending
        // needs it, so the window grows to the size a new memo gets.
        const QRect outer = window_frame::OuterTwips(this);
        const int width = textWidth_ + 2200;
        const int height = qMax(4400, textHeight_ + 50) + 500;
        window_frame::PlaceOuterTwips(this, QRect(outer.left(), outer.top(), width, height));
    }
    viewMode_ = false;
    appendMode_ = true;
    dialog_->SetAppending(true);
    if (markersToo) {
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
        slotNumber_->setText(QString::number(pictureCount_ + 1));
    } else {
        slotNumber_->clear();
    }
    // Only the placed slots and the one waiting are there; the rest would
    // lie on the text and catch its clicks and drops.
    for (int i = 0; i < hyper::kSlotCount; ++i) {
        slots_[i]->setVisible(i <= pictureCount_ && !naturalSize_[i]);
    }
}

void HyperWindow::SetCaption() {
    SwitchToAppend(true);
    if (markerCount_ >= hyper::kSlotCount) return;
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
    QDir::setCurrent(host_->Document().MemoFileDir());
    if (!file) return;
    const QImage image = ReadPicture(*file);
    if (image.isNull() || image.width() == 0) {
        Prompts().Warn(QStringLiteral("画像「%1」を読み込めません。").arg(*file));
        return;
    }
    dialog_->SetItemText(QDir::toNativeSeparators(*file));
    workFile_ = *file;
    workPicture_ = image;
    workBox_->setPixmap(QPixmap::fromImage(image));
    pictureAspect_ = double(image.height()) / image.width();
    QLabel* slot = slots_[pictureCount_];
    slot->setPixmap(QPixmap::fromImage(image));
    const QRect at = twips::GeometryInTwips(slot);
    if (sizeBox_->isChecked()) {
        const int width = qRound(kScaleTwips * scaleBar_->value());
        twips::Place(slot, at.left(), at.top(), width, qRound(width * pictureAspect_));
    } else {
        twips::Place(slot, at.left(), at.top(), twips::FromPixels(image.width()),
                     twips::FromPixels(image.height()));
        scaleBar_->hide();
    }
}

void HyperWindow::SizeByScale() {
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

void HyperWindow::RegisterItem(const QString& itemText, const QString& link, bool animation) {
    if (dialog_->CurrentMode() == ItemDialog::Mode::Label) {
        if (markerCount_ >= hyper::kSlotCount) return;
        QLabel* marker = markers_[markerCount_];
        hyper::LabelItem item = MarkerItem(marker);
        item.caption = itemText;
        const hyper::ItemEntry entry{hyper::ComposeLabelItemLine(item), link};
        markerEntries_[markerCount_] = entry;
        if (appendMode_) AppendToBody(entry);
        links_[markerCount_] = link;
        SetAutoDrag(marker, false);
        marker->setCursor(link.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
        ++markerCount_;
        StageMarker();
        return;
    }
    if (pictureCount_ >= hyper::kSlotCount) return;
    QLabel* slot = slots_[pictureCount_];
    const QRect at = twips::GeometryInTwips(slot);
    const hyper::ItemEntry entry{
        hyper::ComposePictureItemLine(
            animation ? hyper::PictureKind::Animation : hyper::PictureKind::Still, at.top(),
            at.left(), at.height(), at.width(), sizeBox_->isChecked(), itemText),
        link};
    pictureEntries_[pictureCount_] = entry;
    pictureFiles_[pictureCount_] = itemText;
    if (appendMode_) AppendToBody(entry);
    links_[hyper::kSlotCount + pictureCount_] = link;
    SetAutoDrag(slot, false);
    slot->setCursor(link.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    ++pictureCount_;
    StagePicture(kStagedPictureTop);
}

void HyperWindow::AppendToBody(const hyper::ItemEntry& entry) {
    QPlainTextEdit* body = host_->BodyBox();
    QString text = body->toPlainText();
    // The item line must start a line of its own.
    if (!text.isEmpty() && !text.endsWith(u'\n')) text += u'\n';
    text += hyper::AppendedItemText(entry).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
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
    for (int i = 0; i < markerCount_; ++i) markers << markerEntries_[i];
    for (int i = 0; i < pictureCount_; ++i) pictures << pictureEntries_[i];
    hyper::RecordHeader header;
    header.height = textHeight_;
    header.width = textWidth_;
    header.fontName = textArea_->font().family();
    header.fontSize = textArea_->font().pointSizeF();
    const hyper::ComposedMemo memo = hyper::ComposeHyperRecord(
        body->toPlainText(), host_->TitleBox()->toPlainText(), header, markers, pictures);
    body->setPlainText(QString(memo.body).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    host_->TitleBox()->setPlainText(memo.title);
    close();
}

hyper::HyperRecord HyperWindow::ShownRecord() const {
    hyper::HyperRecord record;
    record.windowTitle = windowTitle();
    record.memoText = textArea_->text();
    record.hasRecord = true;
    record.header.width = textWidth_;
    record.header.height = textHeight_;
    record.header.fontName = textArea_->font().family();
    record.header.fontSize = textArea_->font().pointSizeF();
    for (int i = 0; i < markerCount_; ++i) {
        hyper::LabelItem item = MarkerItem(markers_[i]);
        item.link = links_[i];
        record.markers << item;
    }
    for (int i = 0; i < pictureCount_; ++i) {
        hyper::PictureItem item;
        item.file = pictureFiles_[i];
        item.link = links_[hyper::kSlotCount + i];
        if (naturalSize_[i]) {
            const QRect at = twips::GeometryInTwips(natural_[i]);
            item.kind = hyper::PictureKind::Animation;
            item.top = at.top();
            item.left = at.left();
            item.width = item.height = hyper::kNaturalSizeMark;
        } else {
            const QRect at = twips::GeometryInTwips(slots_[i]);
            item.top = at.top();
            item.left = at.left();
            item.width = at.width();
            item.height = at.height();
        }
        record.pictures << item;
    }
    return record;
}

void HyperWindow::PrintShown() {
    const std::optional<hyper::HyperPrintOptions> options = HyperPrintDialog::Ask(this);
    update();
    if (!options) return;
    hyper_page::HyperPrintJob job;
    job.record = ShownRecord();
    job.window = window_frame::OuterTwips(this).size();
    job.caption = windowTitle();
    job.options = *options;
    job.twipsPerPixel = twips::TwipsPerPixel();
    // Each slot prints the picture it shows (an animation its frame of the
    // moment); a file no slot shows is read.
    QHash<QString, QImage> shown;
    for (int i = 0; i < pictureCount_; ++i) {
        const QLabel* box = naturalSize_[i] ? natural_[i] : slots_[i];
        if (!box->pixmap().isNull()) shown.insert(pictureFiles_[i], box->pixmap().toImage());
    }
    job.loadPicture = [shown](const QString& file) {
        const auto it = shown.constFind(file);
        return it != shown.constEnd() ? *it : ReadPicture(file);
    };
    job.showCaption = [this](const QString& caption) { setWindowTitle(caption); };
    hyper_page::PrintHyperMemo(this, job);
}
