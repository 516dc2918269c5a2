#include "memo/list/row_reorder.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>

#include "common/platform/ui/busy_cursor.h"
#include "common/platform/ui/prompt_service.h"
#include "common/platform/ui/twips.h"
#include "memo/document/memo_document.h"
#include "memo/list/core/list_rewrites.h"
#include "memo/list/core/reorder_rules.h"
#include "memo/list/index_sorter.h"
#include "memo/store/memo_format.h"
#include "memo/window/edit_rules.h"
#include "memo/window/edit_state.h"
#include "memo/window/index_grid.h"
#include "memo/window/main_menu.h"
#include "memo/window/memo_host.h"

RowReorder::RowReorder(MemoHost* host) : QObject(host->HostWidget()), host_(host) {
    IndexGrid* grid = host->Index();
    grid->setAcceptDrops(true);
    grid->viewport()->setAcceptDrops(true);
    grid->viewport()->installEventFilter(this);
}

int RowReorder::RowPitch() const {
    IndexGrid* grid = host_->Index();
    const int pixels = grid->rowCount() > 0 ? grid->rowHeight(0) : grid->fontMetrics().height();
    return std::max(1, twips::FromPixels(pixels));
}

bool RowReorder::eventFilter(QObject* watched, QEvent* event) {
    const auto fromIndex = [this](const QDropEvent* drop) {
        return drop->mimeData()->hasFormat(QLatin1String(IndexGrid::kMemoRowMimeType)) &&
               (drop->source() == nullptr || drop->source() == host_->Index());
    };
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (!fromIndex(drag)) return false;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (!fromIndex(drop)) return false;
            drop->acceptProposedAction();
            DropAt(twips::FromPixels(int(drop->position().y())));
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
    }
}

void RowReorder::DropAt(int yTwips) {
    IndexGrid* grid = host_->Index();
    const QList<memo::IndexEntry> shown = ShownRows(host_);
    const int r = grid->currentRow();
    const int n = int(shown.size());
    if (r < 0 || r >= n) return;
    const int h = RowPitch();
    const int s = memo_list::RowBoundary(grid->DragStartTwips().y(), h);
    const int d = memo_list::RowBoundary(yTwips, h);
    const int target = memo_list::ReorderTarget(r, s, d);  // ReorderTarget
    const memo_list::ReorderDecision decision = memo_list::DecideReorder(r, n, target);
    if (!decision.asks) {
        Prompts().Message(decision.message, ProgramTitle(), PromptButtons::Ok, PromptIcon::None);
        return;
    }
    if (Prompts().Message(decision.message, ProgramTitle(), PromptButtons::OkCancel,
                          PromptIcon::Warning) != PromptAnswer::Ok) {
        return;
    }

    BusyCursor busy;
    const memo::IndexEntry moving = shown[r];
    host_->SetMovingHeader(memo::ComposeHeader(moving.title, moving.stamp));
    const auto done = [this] { host_->SetMovingHeader(QString()); };
    memo::MemoDocument& document = host_->Document();
    const QString path = document.Path();
    // The file as it is now; the index may also show a sort not written.
    const memo::MemoIndex file = memo::ReadMemoIndex(path);
    if (!file.error.Ok()) {
        Prompts().Warn(QStringLiteral("メモファイルを読み込めないため、メモを移動できません。\n%1")
                           .arg(file.error.ToString()));
        return done();
    }
    const QList<int> newOrder = memo_list::MovedOrder(n, r, decision.newRow);
    QList<memo::IndexEntry> after;
    for (int row : newOrder) after.append(shown[row]);
    const QList<int> order = memo_list::MatchRowsToFile(after, file.entries);
    const int moved = order[decision.newRow];
    if (moved < 0) {
        Prompts().Warn(QStringLiteral("「%1」はメモファイルにありません。何も移動していません。")
                           .arg(moving.title));
        done();
        host_->LoadMemoIndex();
        return;
    }
    // Unsaved edits of the moved memo's body go with it.
    std::optional<QString> body;
    if (host_->Edit().IsUnsaved()) {
        body = edit_rules::ToStoredBody(host_->BodyBox()->toPlainText());
    }
    bool made = false;
    FileError error = memo::MakeInitialCopy(path, &made);
    memo_list::ListRewriteResult result;
    if (error.Ok()) {
        result = memo_list::MoveMemoInOrder(path, file.entries, order, moved, body);
        error = result.error;
    }
    if (!error.Ok()) {
        if (made) host_->Menu().revert->setEnabled(true);
        Prompts().Warn(QStringLiteral("メモを移動できませんでした。ファイルは元のままです。\n%1")
                           .arg(error.ToString()));
        return done();
    }
    NoteListChange(host_, made);
    host_->LoadMemoIndex();
    // The boxes still hold the moved memo: its row is the one selected, so
    // an update lands on it and not on the first memo.
    for (int row = 0; row < grid->rowCount(); ++row) {
        if (grid->CellText(row, 0) == moving.title && grid->CellText(row, 1) == moving.stamp &&
            (row == decision.newRow || file.entries.size() != shown.size())) {
            grid->setCurrentCell(row, 0);
            break;
        }
    }
    if (body) host_->Edit().SetFlag(EditState::Flag::Nothing);
    done();
}
