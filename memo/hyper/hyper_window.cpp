/*
 * Shows a hyper memo as a text area with markers and pictures laid over it, either from a stored
 * record or as a new memo taken from the body box, and gathers what is on show for printing.
 * BuildControls makes one fixed set of controls, which View and EditNew then fill and place. The
 * same slot number picks a marker, a picture label, its natural-size label and its timer, and the
 * two counts say how many slots hold registered items. Positions are kept in twips. View turns the
 * main window into an icon, and closing this window brings it back.
 */
#include "memo/hyper/hyper_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QHideEvent>
#include <QLabel>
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
#include "memo/hyper/hyper_print_dialog.h"
#include "memo/hyper/hyper_window_parts.h"
#include "memo/hyper/item_dialog.h"
#include "memo/hyper/picture_slot.h"
#include "memo/print/hyper_page.h"
#include "memo/window/memo_host.h"

using namespace hyper_window_parts;

namespace {

// Only a starting font: View and EditNew both give each marker a font based on the body box's
// before the window is shown.
QFont MarkerDesignFont() {
    QFont font(QStringLiteral("System"));
    font.setPointSizeF(13.5);
    font.setUnderline(true);
    return font;
}

// Bounds the value before the cast, because converting a double outside the range of int is
// undefined. A record size of 3e10 becomes 10000000, and -3e10 becomes -10000000.
int ClampTwips(double value) {
    return int(qBound(-1e7, value, 1e7));
}

// Gives the wording FailureText puts in its message. The switch has no default, so a compiler can
// point out a field added to the enum without a name here; a value outside the enum gives an empty
// string.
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
    // A missing record has no part, slot or field to name, so it is answered before the place is
    // worked out.
    if (failure.field == hyper::RecordField::Record) {
        return QStringLiteral("「<LNK>」で始まる記録がありません（本文だけを表示します）");
    }
    // The header line is the place unless the part says otherwise. Slots count from 0 but are
    // shown from 1, so marker slot 0 reads "印 1".
    QString where = QStringLiteral("見出し行");
    if (failure.part == hyper::RecordPart::Marker) {
        where = QStringLiteral("印 %1").arg(failure.slot + 1);
    } else if (failure.part == hyper::RecordPart::Picture) {
        where = QStringLiteral("画像 %1").arg(failure.slot + 1);
    }
    // Here a value is out of range and nothing is cut off, so the general "missing from here on"
    // wording below would mislead.
    if (failure.field == hyper::RecordField::Interval) {
        return QStringLiteral("%1: コマ送りの間隔が 1～65535 の外です（500 ミリ秒で動かします）")
            .arg(where);
    }
    // For picture slot 0 failing at the width this reads "画像 1: 「幅」から後がありません".
    return QStringLiteral("%1: 「%2」から後がありません").arg(where, FieldName(failure.field));
}

}  // namespace

QString HyperPicturePath(const QString& file) {
    // Separators are changed before QFileInfo splits the name: outside Windows a backslash is an
    // ordinary character, and the whole path would count as the file name.
    const QString name = QString(file).replace(u'\\', u'/').trimmed();
    if (name.isEmpty()) return {};
    const QString written = QDir::current().absoluteFilePath(name);
    if (QFileInfo::exists(written)) return written;
    // Records carried over from Windows name their pictures by folders that
    // are not here ("C:\\絵\\x.bmp"), and names there are case-blind; the
    // pictures travel with the memo file or into the program folder.
    const QString fileName = QFileInfo(name).fileName();
    // A name that ends in a separator, such as "絵/", has no file part to look for elsewhere.
    if (fileName.isEmpty()) return written;
    const QString beside = FindNoCase(QDir::currentPath(), fileName);
    if (QFileInfo::exists(beside)) return beside;
    // The last place is returned without an existence check, so a caller must still expect that
    // reading the file can fail.
    return FindNoCase(ProgramDir(), fileName);
}

// The window is top-level and has no parent, so its creator has to delete it. The host is kept as
// a bare pointer and must stay alive while the window is in use; the item dialog is a child and
// goes with the window.
HyperWindow::HyperWindow(MemoHost* host, MemoOpener* opener)
    : QWidget(nullptr, Qt::Window), host_(host), opener_(opener) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Hyper Note"));
    setAcceptDrops(true);
    BuildControls();
    dialog_ = new ItemDialog(this);
    dialog_->registered = [this](const QString& itemText, const QString& link, bool animation) {
        // Items belong to the window on show and to a dialog on show; once
        // either is gone the body box holds another memo.
        if (!isVisible() || !dialog_->isVisible()) return;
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
    // Mouse events of the text area, the markers and both kinds of picture label reach this
    // window's eventFilter, so the labels need no handlers of their own.
    textArea_->installEventFilter(this);

    for (int i = 0; i < hyper::kSlotCount; ++i) {
        QLabel* slot = new PictureSlot(this);
        slot->setObjectName(ControlArrayName("Image1", i));
        twips::Place(slot, 0, 0, kPictureSize, kPictureSize);
        slot->installEventFilter(this);
        slots_[i] = slot;

        // The second label of the slot stands in for the first when an animation is shown at its
        // natural size. ApplyPicture shows one and hides the other.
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
        // The slot number is captured by value, so each timer keeps driving its own slot after the
        // loop has moved on. No timer runs until ApplyPicture starts it.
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
    // Both signals are connected after the starting values are set; otherwise setting 100 and the
    // tick would call SizeByScale and SizeBoxToggled while the window is still being built.
    connect(scaleBar_, &QScrollBar::valueChanged, this, &HyperWindow::SizeByScale);
    connect(sizeBox_, &QCheckBox::toggled, this, &HyperWindow::SizeBoxToggled);

    // The text area covers the whole page, so it has to lie beneath the markers and pictures for
    // them to be seen and clicked.
    textArea_->lower();
}

// Places everything relative to the right edge of the text, so the column follows whatever width
// the record or the body box gives. Only slot 0 of the pictures gets a place here.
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
        // The markers stand in two rows, 200 twips apart. The first five run from w + 1000 to w +
        // 1800; marker 5 starts the lower row at w + 200 * 5, again w + 1000.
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
    // The body box's font is the base. An empty font name or a size of zero or less in the header
    // keeps that part of it, so an incomplete record still gets a usable font.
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

    // These counts index arrays of kSlotCount elements below, so the record must not hold more
    // markers or pictures than that.
    markerCount_ = int(record.markers.size());
    pictureCount_ = int(record.pictures.size());
    const std::array<QString, hyper::kLinkTableSize> links = record.LinkTable();
    links_ = links;
    for (int i = 0; i < markerCount_; ++i) ApplyMarker(i, record.markers[i], textFont);
    // Files that fail to load are collected while the slots are filled and reported in one warning
    // at the end, not one by one.
    QStringList unreadable;
    for (int i = 0; i < pictureCount_; ++i) ApplyPicture(i, record.pictures[i], &unreadable);
    // The link table holds the marker links first and the picture links after them, so with 15
    // slots picture 2 uses entry 17. The hand cursor goes only to items that have a link; both
    // labels of a picture slot get the same one.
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
    // Within a pair the slot ends up above its marker, and later pairs lie above earlier ones. The
    // slot of a natural-size animation is hidden, so it is passed over.
    for (int i = 0; i < hyper::kSlotCount; ++i) {
        markers_[i]->raise();
        if (!naturalSize_[i]) slots_[i]->raise();
    }

    // The control column lies outside the window while viewing.
    PlaceCentred(w + 100, h + 400);

    QWidget* main = host_->HostWidget();
    // Iconified where it stands: hiding it first and showing it minimised
    // would map it again and, where the platform paints minimised windows,
    // repaint the whole main window before the hyper memo is on the screen.
    if (main->isVisible()) {
        main->setWindowState(main->windowState() | Qt::WindowMinimized);
    } else {
        main->showMinimized();
    }
    show();
    activateWindow();

    // The warnings wait until the window is up, so the reader already sees what could be loaded.
    // None of them stops the memo from being shown.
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

// Starts from the header's font, and an empty name or a size of zero or less keeps the header's.
// The four style flags are set either way, so a marker without underline loses the one View gave
// it earlier.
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
    // Measured after the font and the caption are set, since both decide the size of the label.
    marker->adjustSize();
    MoveTo(marker, item.left, item.top);
}

// Fills one slot from the record. A still picture is read at once, while an animation only gets
// its state set up and is then drawn by ShowFrame as its timer fires.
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
        // The natural-size label takes over the place and the fixed-size slot is hidden, so only
        // one of the two is seen. ShownRecord and PrintShown use the same flag to pick the label.
        if (naturalSize_[slot]) {
            MoveTo(natural_[slot], item.left, item.top);
            natural_[slot]->show();
            natural_[slot]->raise();
            picture->hide();
        }
        // The first frame comes with the first tick: with an interval of 500 the place stays
        // without a new picture for half a second.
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

// Undoes the minimising done by View, and also runs for the cancel button, which is connected to
// close(). Merely hiding this window does not bring the main window back.
void HyperWindow::closeEvent(QCloseEvent* event) {
    StopAnimations();
    QWidget* main = host_->HostWidget();
    main->showNormal();
    main->show();
    QWidget::closeEvent(event);
}

// A spontaneous hide comes from the window system, for example when the user minimises the window;
// the item dialog is left alone then, because the memo has not changed.
void HyperWindow::hideEvent(QHideEvent* event) {
    // The item dialog works on this window's items and the body box behind
    // them: left open, it would append to whatever memo is shown next.
    if (!event->spontaneous() && dialog_) dialog_->hide();
    QWidget::hideEvent(event);
}

// Takes text, font and size from the body box as they are now. Later typing in the body box does
// not reach the text area through this method, which copies the text once.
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
    // Every slot is prepared, not just the first, so later items need no further font or drag
    // set-up from here.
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
    // With both counts at zero ShownRecord returns the text without any items, even though markers
    // and a slot are on view in the column.
    markerCount_ = 0;
    pictureCount_ = 0;
    StageMarker();
    StagePicture(kStagedPictureTop);

    // The extra 2200 twips make room for the control column beside the text. The column also needs
    // height, so a body box 3000 high still gives a window of 4400 + 500 = 4900.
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
    // The inner qMax keeps the upper bound from falling below the lower one, which qBound
    // requires. On a screen 15360 wide, 20000 becomes 15360 and -300 becomes 1500.
    width = qBound(kSmallestSide, width, qMax(kSmallestSide, screen.width()));
    height = qBound(kSmallestSide, height, qMax(kSmallestSide, screen.height()));
    window_frame::PlaceOuterTwips(
        this, QRect((screen.width() - width) / 2, (screen.height() - height) / 2, width, height));
}

// Reads places and sizes back from the controls and not from the record View was given, so items
// that have been moved are reported where they stand now.
hyper::HyperRecord HyperWindow::ShownRecord() const {
    hyper::HyperRecord record;
    record.windowTitle = windowTitle();
    record.memoText = textArea_->text();
    record.hasRecord = true;
    record.header.width = textWidth_;
    record.header.height = textHeight_;
    record.header.fontName = textArea_->font().family();
    // pointSizeF() gives -1 for a font whose size was set in pixels; View treats such a value as
    // no size given.
    record.header.fontSize = textArea_->font().pointSizeF();
    // Goes up to the count only, which leaves out the free marker waiting in the column.
    // MarkerItem works from the label, so the link is added from the table.
    for (int i = 0; i < markerCount_; ++i) {
        hyper::LabelItem item = MarkerItem(markers_[i]);
        item.link = links_[i];
        record.markers << item;
    }
    for (int i = 0; i < pictureCount_; ++i) {
        hyper::PictureItem item;
        item.file = pictureFiles_[i];
        item.link = links_[hyper::kSlotCount + i];
        // A natural-size animation has no box of its own, so both sides carry the mark in place of
        // a measured size; its position comes from the label that is really showing.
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

// Gathers everything the page needs into one job: the record as shown, the outer window size, the
// title and the chosen options. An empty answer from the dialog ends it before any of that is
// collected.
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
        // A label without a picture is left out, so the loader below goes to the file instead of
        // returning an empty image.
        if (!box->pixmap().isNull()) shown.insert(pictureFiles_[i], box->pixmap().toImage());
    }
    // The lambda holds its own copy of the hash, so it does not depend on the local variable.
    // Names are compared exactly as the record writes them.
    job.loadPicture = [shown](const QString& file) {
        const auto it = shown.constFind(file);
        return it != shown.constEnd() ? *it : ReadPicture(file);
    };
    // This one captures the window itself, so the job must not be used after the window is gone.
    // The title was copied into job.caption earlier and is not affected by these changes.
    job.showCaption = [this](const QString& caption) { setWindowTitle(caption); };
    hyper_page::PrintHyperMemo(this, job);
}
