#include "memo/list/row_reorder.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>

#include "common/codepage.h"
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
    // Only rows of this window's own grid: a row dragged from another
    // running Kanvo names a row of another file.
    const auto fromIndex = [this](const QDropEvent* drop) {
        return host_->Index()->DraggedRow(drop->mimeData()).has_value();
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
    memo::MemoDocument& document = host_->Document();
    const QString path = document.Path();
    // The file as it is now; the index may also show a sort not written.
    const memo::MemoIndex file = memo::ReadMemoIndex(path);
    if (!file.error.Ok()) {
        Prompts().Warn(QStringLiteral("メモファイルを読み込めないため、メモを移動できません。\n%1")
                           .arg(file.error.ToString()));
        return;
    }
    // Rows stand for records by position: each shown row finds its own
    // record first, and only then does the dragged one move, in the file's
    // own order.
    QList<int> places;
    for (int row = 0; row < n; ++row) places.append(grid->RecordPosition(row));
    const QList<int> placed = memo_list::MatchRowsToFile(shown, file.entries, places);
    const int moved = placed[r];
    if (moved < 0) {
        Prompts().Warn(QStringLiteral("「%1」はメモファイルにありません。何も移動していません。")
                           .arg(moving.title));
        host_->ReloadIndexKeepingBoxes();
        return;
    }
    const QList<int> order =
        memo_list::MovedFileOrder(int(file.entries.size()), placed, r, decision.newRow);

    // The boxes' edits go with the move only when they hold the dragged memo.
    const std::optional<memo::ShownMemo> shownMemo = document.Shown();
    int shownAt = -1;  // the shown memo's record in the file as read now
    if (shownMemo) {
        const int row = grid->RowOfRecord(shownMemo->position, shownMemo->title, shownMemo->stamp);
        if (row >= 0) shownAt = placed[row];
    }
    std::optional<QString> body;
    if (shownAt == moved && host_->Edit().IsUnsaved()) {
        const QString typed = edit_rules::ToStoredBody(host_->BodyBox()->toPlainText());
        // Checked as a register checks it: the move writes the body too.
        if (const QString unencodable = cp932::Unencodable(typed); !unencodable.isEmpty()) {
            Prompts().Warn(edit_rules::UnencodableMessage(unencodable) +
                           QStringLiteral("\n\nメモは移動していません。"));
            return;
        }
        if (const std::optional<memo::HeaderLikeLine> line = memo::FindHeaderLikeLine(typed)) {
            if (Prompts().Message(edit_rules::HeaderLikeLineQuestion(line->number, line->text),
                                  ProgramTitle(), PromptButtons::YesNo,
                                  PromptIcon::Warning) != PromptAnswer::Yes) {
                return;
            }
        }
        // An emptied body is not registered either; the memo moves as stored.
        if (!typed.isEmpty()) body = typed;
    }

    host_->SetMovingHeader(memo::ComposeHeader(moving.title, moving.stamp));
    const auto done = [this] { host_->SetMovingHeader(QString()); };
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
    // Only a body went with the move, under the header the index had: a
    // title typed in the box is still unsaved.
    const bool titleKept = shownMemo && host_->TitleBox()->toPlainText() ==
                                            edit_rules::TitleBoxText(moving.title, moving.stamp);
    if (body && titleKept) host_->Edit().SetFlag(EditState::Flag::Nothing);
    host_->LoadMemoIndex();
    // The shown memo keeps its place in the boxes and gets its new place in
    // the file; its row is the one selected, so an update lands on it.
    if (shownAt >= 0) {
        const int now = int(order.indexOf(shownAt));
        document.SetShown({now, shownMemo->title, shownMemo->stamp});
        if (now < grid->rowCount()) grid->setCurrentCell(now, 0);
    } else {
        const int now = int(order.indexOf(moved));
        if (now < grid->rowCount()) grid->setCurrentCell(now, 0);
    }
    done();
}
