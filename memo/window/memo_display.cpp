// The memo store on the widgets: the index grid and the title and body boxes.
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include "common/platform/ui/prompt_service.h"
#include "memo/store/memo_format.h"
#include "memo/store/memo_store.h"
#include "memo/window/edit_rules.h"
#include "memo/window/index_grid.h"
#include "memo/window/main_window.h"

namespace {
// Error number of the start-up report for a memo file that cannot be read.
constexpr int kFileAccessError = 75;
}  // namespace

void MainWindow::SetBoxText(QPlainTextEdit* box, const QString& text) {
    // Like the original boxes, setting the text they already hold is no change.
    if (box->toPlainText() != text) box->setPlainText(text);
}

void MainWindow::SelectRow(int row, int column) {
    if (row >= 0 && row < index_->rowCount()) index_->setCurrentCell(row, column);
}

void MainWindow::LoadMemoIndex() {
    index_->setEnabled(true);
    index_->show();
    const bool keepBoxes = !movingHeader_.isEmpty() || keepBoxes_;
    if (!keepBoxes) {
        document_.ForgetShown();
        EmptyBoxes();
    }
    // A new index is a new listing: no row is a renamable new memo any more.
    renamableMemo_ = false;
    const memo::MemoIndex index = memo::ReadMemoIndex(document_.Path());
    document_.NoteSeen();
    toldOfOutsideChange_ = false;
    WatchCurrentFile();
    if (!index.error.Ok()) {
        ReportFileError(index.error, QStringLiteral("メモファイルを読み込めません。"),
                        kFileAccessError);
    }
    const int count = int(index.entries.size());
    index_->setRowCount(count);
    for (int row = 0; row < count; ++row) {
        index_->setItem(row, 0, new QTableWidgetItem(index.entries[row].title));
        index_->setItem(row, 1, new QTableWidgetItem(index.entries[row].stamp));
        index_->SetRecordPosition(row, row);
    }
    lastMemoRow_ = count - 1;
    if (count == 0) {
        index_->setEnabled(false);
        index_->hide();
    }
    SelectRow(0, 0);
    if (keepBoxes) FindShownMemoAgain();
}

void MainWindow::FindShownMemoAgain() {
    const std::optional<memo::ShownMemo> shown = document_.Shown();
    if (!shown) return;
    const int row = index_->RowOfRecord(shown->position, shown->title, shown->stamp);
    if (row < 0) {
        document_.ForgetShown();
        return;
    }
    document_.SetShown({index_->RecordPosition(row), shown->title, shown->stamp});
    SelectRow(row);
}

void MainWindow::SelectShownRow() {
    const std::optional<memo::ShownMemo>& shown = document_.Shown();
    if (!shown) return;
    SelectRow(index_->RowOfRecord(shown->position, shown->title, shown->stamp));
}

bool MainWindow::BoxesHoldShownMemo() const {
    const std::optional<memo::ShownMemo>& shown = document_.Shown();
    if (!shown) return titleBox_->toPlainText().isEmpty() && bodyBox_->toPlainText().isEmpty();
    return !editState_.IsUnsaved() &&
           titleBox_->toPlainText() == edit_rules::TitleBoxText(shown->title, shown->stamp) &&
           bodyBox_->toPlainText() == edit_rules::ToBoxText(shownBody_);
}

void MainWindow::ReloadIndexKeepingBoxes() {
    const bool typed = !BoxesHoldShownMemo();
    keepBoxes_ = true;
    LoadMemoIndex();
    keepBoxes_ = false;
    const std::optional<memo::ShownMemo> shown = document_.Shown();
    if (!shown) {
        // The memo shown is gone; only what was typed stays.
        if (!typed) EmptyBoxes();
        return;
    }
    const memo::MemoBody onDisk = memo::ReadMemoBody(document_.Path(), shown->title, shown->stamp);
    if (onDisk.error.Ok() && onDisk.found && onDisk.body == shownBody_) return;
    if (!typed) {
        ShowSelectedMemo();  // another program changed it: show it as it is now
    } else {
        // Another program changed the memo being edited: an update would
        // overwrite that, so the boxes no longer stand for it (an update
        // asks whether to register them as a new memo).
        document_.ForgetShown();
    }
}

void MainWindow::ShowSelectedMemo() {
    for (const auto& shown : hooks_.memoShown) shown();
    SetBoxText(bodyBox_, QString());
    SetBoxText(titleBox_, QString());
    if (index_->currentColumn() == 1) index_->setCurrentCell(index_->currentRow(), 0);
    const int row = index_->currentRow();
    QString title;
    QString body;
    if (row >= 0 && row <= lastMemoRow_) {
        title = index_->CellText(row, 0);
        const QString stamp = index_->CellText(row, 1);
        renamableMemo_ = memo::IsFixedStamp(stamp);
        const memo::MemoBody found = memo::ReadMemoBody(document_.Path(), title, stamp);
        shownBody_ = found.body;
        if (found.error.Ok() && found.found) {
            document_.SetShown({index_->RecordPosition(row), title, stamp});
        } else {
            document_.ForgetShown();
        }
        if (!found.error.Ok()) {
            // An unreadable file leaves both boxes empty.
            ReportFileError(found.error, QStringLiteral("メモを読み込めません。"),
                            kFileAccessError);
        } else if (found.found) {
            SetBoxText(titleBox_, edit_rules::TitleBoxText(title, stamp));
            if (title.startsWith(QStringLiteral("〆"))) KeepDeadlineInView();
            body = found.body;
            SetBoxText(bodyBox_, edit_rules::ToBoxText(body));
        }
        // After the boxes are filled, so their change events leave no unsaved mark.
        editState_.SetFlag(EditState::Flag::Nothing);
    } else {
        document_.ForgetShown();
    }
    NoteBoxesShown();
    if (!title.startsWith(QStringLiteral("≡"))) {
        SetDrawingDisplay(false);
    } else if (hooks_.showDrawing) {
        hooks_.showDrawing(body);
    }
}

void MainWindow::RowPressed() {
    if (hooks_.closeHyperEditor) hooks_.closeHyperEditor();
    int clicked = index_->currentRow();
    if (!AskSaveFirst(QStringLiteral("メモを表示する前にメモを"), &clicked)) return;
    SelectRow(clicked);
    ShowSelectedMemo();
}

void MainWindow::WatchCurrentFile() {
    const QStringList watched = watcher_->files();
    if (!watched.isEmpty()) watcher_->removePaths(watched);
    if (QFileInfo::exists(document_.Path())) watcher_->addPath(document_.Path());
    // The folder as well, for a file that is not there for a moment.
    const QString folder = QFileInfo(document_.Path()).absolutePath();
    if (watcher_->directories() != QStringList{folder}) {
        if (!watcher_->directories().isEmpty()) watcher_->removePaths(watcher_->directories());
        watcher_->addPath(folder);
    }
}

void MainWindow::CurrentFileChangedOnDisk() {
    // Editors and our own rewrites replace the file: the watch goes with the
    // old one, so it is set on the file now under the name.
    WatchCurrentFile();
    if (!document_.ChangedOnDisk()) return;  // our own write
    // A quiet reload would empty the boxes: anything typed keeps them.
    if (HasUnsavedEdits() || !movingHeader_.isEmpty()) {
        if (toldOfOutsideChange_) return;
        toldOfOutsideChange_ = true;
        Prompts().Warn(QStringLiteral("メモファイル「%1」がほかのプログラムで変更されました。\n"
                                      "編集中のメモはまだ登録されていません。登録するときは、"
                                      "ほかのプログラムの変更を上書きしないように確かめます。")
                           .arg(document_.FileName()));
        return;
    }
    // Nothing is being edited: show the file as it is now, on the memo the
    // boxes showed (not the grid's current row, which keys may have moved).
    const std::optional<memo::ShownMemo> shown = document_.Shown();
    LoadMemoIndex();
    if (!shown) return;
    const int row = index_->RowOfRecord(shown->position, shown->title, shown->stamp);
    if (row < 0) return;
    SelectRow(row);
    ShowSelectedMemo();
}
