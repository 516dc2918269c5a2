#include "memo/hyper/hyper_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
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
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

int ClampTwips(double value) {
    return int(qBound(-1e7, value, 1e7));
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
    BuildControls();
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
    // While viewing, registering has nothing to write: it closes.
    connect(registerButton_, &QPushButton::clicked, this, &QWidget::close);
    connect(cancelButton_, &QPushButton::clicked, this, &QWidget::close);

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
    if (markerCount_ < hyper::kSlotCount) MoveTo(markers_[markerCount_], w + 100, kStagedMarkerTop);
    if (pictureCount_ < hyper::kSlotCount) {
        twips::Place(slots_[pictureCount_], w + 100, kStagedPictureTopViewing, kPictureSize,
                     kPictureSize);
        slotNumber_->setText(QString::number(pictureCount_ + 1));
    } else {
        slotNumber_->clear();
    }
    for (int i = 0; i < hyper::kSlotCount; ++i) {
        markers_[i]->raise();
        if (!naturalSize_[i]) slots_[i]->raise();
    }

    // The control column lies outside the window while viewing.
    const QSize screen = screen_source::ScreenSizeTwips();
    const int width = w + 100;
    const int height = h + 400;
    window_frame::PlaceOuterTwips(
        this, QRect((screen.width() - width) / 2, (screen.height() - height) / 2, width, height));

    QWidget* main = host_->HostWidget();
    main->hide();
    main->showMinimized();
    show();
    activateWindow();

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
    if (event->type() != QEvent::MouseButtonRelease) return QWidget::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    QWidget* widget = qobject_cast<QWidget*>(watched);
    if (mouse->button() != Qt::LeftButton || !widget ||
        !widget->rect().contains(mouse->position().toPoint())) {
        return QWidget::eventFilter(watched, event);
    }
    for (int i = 0; i < hyper::kSlotCount; ++i) {
        if (watched == markers_[i]) {
            if (viewMode_) FollowLink(links_[i], markers_[i]->text());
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
