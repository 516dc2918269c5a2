#include "memo/special/special_toolbar.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>
#include <algorithm>

#include "common/platform/ui/control_name.h"
#include "common/platform/ui/prompt_service.h"
#include "common/platform/ui/twips.h"
#include "memo/special/schedule_program.h"
#include "memo/special/toolbar_art.h"
#include "memo/window/index_grid.h"
#include "memo/window/main_window.h"

namespace {

constexpr int kImageSizeTwips = 375;
constexpr int kPanelWidthTwips = 990;

}  // namespace

SpecialToolbar::SpecialToolbar(MainWindow* window) : QObject(window), window_(window) {
    for (int i = 0; i < 10; ++i) {
        images3_ << window_->findChild<QLabel*>(ControlArrayName("Image3", i));
        images4_ << window_->findChild<QLabel*>(ControlArrayName("Image4", i));
    }
    image5_ = window_->findChild<QLabel*>(QStringLiteral("Image5"));
    panel_ = window_->findChild<QLabel*>(QStringLiteral("SSPanel1"));
    surface_ = images3_[0] ? images3_[0]->parentWidget() : nullptr;

    InstallPictures();
    window_->installEventFilter(this);
    for (int i = 0; i < 10; ++i) {
        QLabel* image = images3_[i];
        if (!image) continue;
        image->setMouseTracking(true);
        image->installEventFilter(this);
    }
    if (surface_) {
        surface_->setMouseTracking(true);
        surface_->installEventFilter(this);
    }
    for (int index : {kScheduleCalendar, kDelete}) {
        if (images3_[index]) {
            images3_[index]->setEnabled(true);
            images3_[index]->setAcceptDrops(true);
        }
    }

    EnableMenuItem("mnDel");
    EnableMenuItem("mnHozu");
    if (QAction* del = window_->MenuAction(QStringLiteral("mnDel"))) {
        connect(del, &QAction::triggered, this, [this] { ToolbarAction(kDelete); });
    }
    if (QAction* hozu = window_->MenuAction(QStringLiteral("mnHozu"))) {
        connect(hozu, &QAction::triggered, this, &SpecialToolbar::ShowSchedule);
    }
}

void SpecialToolbar::EnableMenuItem(const char* name) {
    if (QAction* action = window_->MenuAction(QLatin1String(name))) action->setEnabled(true);
}

void SpecialToolbar::InstallPictures() {
    const int size = twips::ToPixels(kImageSizeTwips);
    // The screen the window will show on decides the pixel ratio; offscreen
    // and before the first show it is the primary screen's.
    const qreal ratio = window_->devicePixelRatioF();
    for (int i = 0; i < 10; ++i) {
        if (images3_[i]) images3_[i]->setPixmap(toolbar_art::Picture(i, size, ratio, false));
        if (images4_[i]) images4_[i]->setPixmap(toolbar_art::Picture(i, size, ratio, true));
    }
}

bool SpecialToolbar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        // The pictures are drawn for the pixel ratio of the screen the
        // window is on; showing it or moving it to another screen redraws them.
        if (event->type() == QEvent::Show || event->type() == QEvent::ScreenChangeInternal) {
            if (pressedIndex_ < 0) InstallPictures();
        }
        return false;
    }
    if (watched == surface_) {
        // Over the window background the tooltip goes and is forgotten, so
        // coming back onto the same image shows it again.
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
            if (panel_) panel_->hide();
            lastTooltipIndex_ = -1;
        }
        return false;
    }
    int index = -1;
    for (int i = 0; i < images3_.size(); ++i) {
        if (images3_[i] && images3_[i] == watched) index = i;
    }
    if (index < 0) return false;
    // Images whose actions are not there yet still show their tooltips.
    const bool enabled = images3_[index]->isEnabled();
    switch (event->type()) {
        case QEvent::Enter:
            ShowTooltip(index);
            break;
        case QEvent::MouseMove:
            ShowTooltip(index);
            // Unhandled, the move would travel on to the background, which
            // hides the panel again.
            event->accept();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            if (!enabled) return true;
            const auto* mouse = static_cast<QMouseEvent*>(event);
            Press(index, mouse->button() == Qt::RightButton);
            return true;
        }
        case QEvent::MouseButtonRelease: {
            if (!enabled) return true;
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const bool inside = images3_[index]->rect().contains(mouse->position().toPoint());
            Release(index);
            if (inside) ToolbarAction(index);
            return true;
        }
        case QEvent::DragEnter: {
            auto* drag = static_cast<QDragEnterEvent*>(event);
            if (drag->mimeData()->hasFormat(QLatin1String(IndexGrid::kMemoRowMimeType))) {
                drag->acceptProposedAction();
                return true;
            }
            break;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QByteArray row =
                drop->mimeData()->data(QLatin1String(IndexGrid::kMemoRowMimeType));
            if (row.isEmpty()) break;
            drop->acceptProposedAction();
            DropRow(index, row);
            return true;
        }
        default:
            break;
    }
    return false;
}

void SpecialToolbar::ShowTooltip(int index) {
    if (index == lastTooltipIndex_ || !panel_) return;
    const QRect image = twips::GeometryInTwips(images3_[index]);
    const QRect panel = twips::GeometryInTwips(panel_);
    const QString text = toolbar_art::TooltipText(index);
    // The panel keeps its size unless the text would be cut: the fonts here
    // are wider than the ones it was laid out for.
    const int needed = twips::FromPixels(panel_->fontMetrics().horizontalAdvance(text) + 8);
    twips::Place(panel_, image.x(), panel.y(), std::max(kPanelWidthTwips, needed), panel.height());
    panel_->setText(text);
    panel_->show();
    panel_->raise();
    lastTooltipIndex_ = index;
}

void SpecialToolbar::Press(int index, bool right) {
    rightButtonDown_ = right;
    if (panel_) panel_->hide();
    pressedIndex_ = index;
    if (image5_) image5_->setPixmap(images3_[index]->pixmap());
    if (images4_[index]) images3_[index]->setPixmap(images4_[index]->pixmap());
    images3_[index]->repaint();
}

void SpecialToolbar::Release(int index) {
    if (pressedIndex_ == index && image5_) images3_[index]->setPixmap(image5_->pixmap());
    pressedIndex_ = -1;
    images3_[index]->repaint();
}

bool SpecialToolbar::DropRow(int index, const QByteArray& row) {
    if (index != kDelete) return false;
    bool ok = false;
    const int number = row.toInt(&ok);
    IndexGrid* grid = window_->Grid();
    if (!ok || number < 0 || number >= grid->rowCount()) return false;
    grid->setCurrentCell(number, 0);
    ToolbarAction(kDelete);
    return true;
}

void SpecialToolbar::ToolbarAction(int index) {
    switch (index) {
        case kScheduleCalendar:
            ScheduleCalendarAction();
            break;
        case kDelete:
            DeleteAction();
            break;
        default:
            // The other actions come with their features.
            break;
    }
}
