#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>

#include "common/platform/ui/busy_cursor.h"
#include "common/platform/ui/prompt_service.h"
#include "memo/document/memo_document.h"
#include "memo/hyper/core/frame_names.h"
#include "memo/hyper/hyper_window.h"
#include "memo/hyper/hyper_window_parts.h"
#include "memo/hyper/item_dialog.h"
#include "memo/special/memo_opener.h"
#include "memo/window/index_grid.h"
#include "memo/window/memo_host.h"

// The hyper memo window's links and animations: what a click on a marker or
// picture follows, and the frames each animated slot plays.

using namespace hyper_window_parts;

void HyperWindow::ShowFrame(int slot) {
    const QString& last = animationFiles_[slot];
    const hyper::FrameTick tick =
        hyper::NextFrame(last, frameCounters_[slot],
                         [this](const QString& name) { return !FramePath(name).isEmpty(); });
    frameCounters_[slot] = tick.nextCounter;
    // A frame that cannot be shown is passed over; the next tick goes on.
    const QString path = FramePath(tick.frame);
    if (path.isEmpty()) return;
    const QImage image = ReadPictureFile(path);
    if (image.isNull()) return;
    if (naturalSize_[slot]) {
        natural_[slot]->setPixmap(QPixmap::fromImage(image));
        natural_[slot]->adjustSize();
    } else {
        slots_[slot]->setPixmap(QPixmap::fromImage(image));
    }
}

QString HyperWindow::FramePath(const QString& name) {
    const auto known = framePaths_.constFind(name);
    if (known != framePaths_.constEnd()) return *known;
    QString path = HyperPicturePath(name);
    if (!path.isEmpty() && !QFileInfo(path).isFile()) path.clear();
    framePaths_.insert(name, path);
    return path;
}

void HyperWindow::StopAnimations() {
    for (QTimer* timer : timers_) {
        if (timer) timer->stop();
    }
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
            // A new memo's pictures take drags, never clicks: a link
            // followed from the editor would leave its unsaved items behind.
            if (viewMode_ || appendMode_) {
                FollowLink(links_[hyper::kSlotCount + i], ProgramTitle());
            }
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

bool MayReplaceMemoBoxes(MemoHost* host, int* row) {
    return host->AskSaveFirst(QStringLiteral("メモを表示する前にメモを"), row);
}

namespace {

// The row `rows` away from the current one, or -1 (after telling) when
// the index has none there.
int JumpTarget(IndexGrid* grid, int rows) {
    const int from = grid->currentRow();
    const qint64 target = qint64(from) + rows;
    if (from >= 0 && target >= 0 && target < grid->rowCount()) return int(target);
    Prompts().Warn(QStringLiteral("リンク先のメモがありません。\n"
                                  "%1行%2のメモは目次の範囲の外です。")
                       .arg(qAbs(rows))
                       .arg(rows > 0 ? QStringLiteral("下") : QStringLiteral("上")));
    return -1;
}

}  // namespace

void HyperWindow::Jump(int rows) {
    IndexGrid* grid = host_->Index();
    int target = JumpTarget(grid, rows);
    if (target < 0) return;
    // The link leads to a memo, not to a row: a new memo registered on the
    // way goes in above it, and the gate moves the target down with it.
    if (!MayReplaceMemoBoxes(host_, &target)) return;
    BusyCursor busy;
    grid->setCurrentCell(target, 0);
    if (host_->Hooks().openSelectedMemo) host_->Hooks().openSelectedMemo();
}

void HyperWindow::CloseByLink() {
    memo::MemoDocument& document = host_->Document();
    if (document.HelpShown()) {
        // Leaving help puts the user's file back into the boxes.
        if (!MayReplaceMemoBoxes(host_)) return;
        document.LeaveHelp();
        QDir::setCurrent(document.MemoFileDir());
        host_->LoadMemoIndex();
    }
    close();
}
