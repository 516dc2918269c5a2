#include "memo/special/special_toolbar.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWindow>
#include <algorithm>

#include "common/platform/ui/prompt_service.h"
#include "common/platform/ui/twips.h"
#include "memo/document/memo_document.h"
#include "memo/special/schedule_program.h"
#include "memo/special/toolbar_art.h"
#include "memo/window/index_grid.h"
#include "memo/window/main_menu.h"
#include "memo/window/memo_host.h"

namespace {

constexpr int kImageSizeTwips = 375;

}  // namespace

SpecialToolbar::SpecialToolbar(MemoHost* host)
    : QObject(host->HostWidget()), host_(host), window_(host->HostWidget()) {
    const ToolbarControls controls = host_->Toolbar();
    images3_ = controls.images;
    images4_ = controls.pressed;
    image5_ = controls.held;
    surface_ = controls.surface;

    InstallPictures();
    window_->installEventFilter(this);
    for (QLabel* image : images3_) {
        image->setMouseTracking(true);
        image->installEventFilter(this);
    }
    surface_->setMouseTracking(true);
    surface_->installEventFilter(this);
    for (int index : {kScheduleCalendar, kDelete}) {
        images3_[index]->setEnabled(true);
        images3_[index]->setAcceptDrops(true);
    }

    MainMenu& menu = host_->Menu();
    menu.deleteMemo->setEnabled(true);
    menu.schedule->setEnabled(true);
    connect(menu.deleteMemo, &QAction::triggered, this, [this] { ToolbarAction(kDelete); });
    connect(menu.schedule, &QAction::triggered, this, &SpecialToolbar::ShowSchedule);
}

void SpecialToolbar::InstallPictures() {
    const int size = twips::ToPixels(kImageSizeTwips);
    // The screen the window will show on decides the pixel ratio; offscreen
    // and before the first show it is the primary screen's.
    const qreal ratio = window_->devicePixelRatioF();
    if (ratio == picturesRatio_) return;
    picturesRatio_ = ratio;
    for (int i = 0; i < images3_.size(); ++i) {
        images3_[i]->setPixmap(toolbar_art::Picture(i, size, ratio, false));
        images4_[i]->setPixmap(toolbar_art::Picture(i, size, ratio, true));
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
            host_->HideTooltipPanel();
            lastTooltipIndex_ = -1;
        }
        return false;
    }
    int index = -1;
    for (int i = 0; i < images3_.size(); ++i) {
        if (images3_[i] == watched) index = i;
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
            // A double click is one click that the user made twice as fast:
            // its first release already ran the action.
            doubleClickPress_ = event->type() == QEvent::MouseButtonDblClick;
            Press(index, mouse->button() == Qt::RightButton);
            return true;
        }
        case QEvent::MouseButtonRelease: {
            if (!enabled) return true;
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const bool inside = images3_[index]->rect().contains(mouse->position().toPoint());
            const bool second = doubleClickPress_;
            doubleClickPress_ = false;
            Release(index);
            if (inside && !second) ToolbarAction(index);
            return true;
        }
        case QEvent::DragEnter: {
            auto* drag = static_cast<QDragEnterEvent*>(event);
            if (host_->Index()->DraggedRow(drag->mimeData())) {
                drag->acceptProposedAction();
                return true;
            }
            break;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const std::optional<int> row = host_->Index()->DraggedRow(drop->mimeData());
            if (!row) break;
            drop->acceptProposedAction();
            DropRow(index, *row);
            return true;
        }
        default:
            break;
    }
    return false;
}

void SpecialToolbar::ShowTooltip(int index) {
    if (index == lastTooltipIndex_) return;
    host_->ShowTooltipPanel(images3_[index], toolbar_art::TooltipText(index));
    lastTooltipIndex_ = index;
}

void SpecialToolbar::Press(int index, bool right) {
    rightButtonDown_ = right;
    host_->HideTooltipPanel();
    pressedIndex_ = index;
    image5_->setPixmap(images3_[index]->pixmap());
    images3_[index]->setPixmap(images4_[index]->pixmap());
    images3_[index]->repaint();
}

void SpecialToolbar::Release(int index) {
    if (pressedIndex_ == index) images3_[index]->setPixmap(image5_->pixmap());
    pressedIndex_ = -1;
    images3_[index]->repaint();
}

bool SpecialToolbar::DropRow(int index, int row) {
    if (index != kDelete) return false;
    IndexGrid* grid = host_->Index();
    // The press that began the drag showed the row's memo; when the boxes
    // hold another one (the question before showing it was cancelled), the
    // memo deleted would not be the one dropped, so nothing is.
    const std::optional<memo::ShownMemo>& shown = host_->Document().Shown();
    if (!shown || grid->RowOfRecord(shown->position, shown->title, shown->stamp) != row) {
        Prompts().Warn(
            QStringLiteral("ドラッグしたメモは表示されていないため、削除しません。\r\n"
                           "一覧でメモをクリックして表示してから削除してください。"));
        return false;
    }
    grid->setCurrentCell(row, 0);
    // A dropped row always means that memo, never the whole file an empty
    // title box would.
    const QString title = host_->TitleBox()->toPlainText();
    DeleteSelectedMemo(title.isEmpty() ? shown->title : title);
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
            if (index >= 0 && index < actions_.size() && actions_[index]) actions_[index]();
            break;
    }
}

void SpecialToolbar::SetAction(int index, std::function<void()> action) {
    if (index < 0 || index >= images3_.size()) return;
    actions_.resize(images3_.size());
    actions_[index] = std::move(action);
    images3_[index]->setEnabled(true);
}
