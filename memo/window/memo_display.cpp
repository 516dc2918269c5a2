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
    if (movingHeader_.isEmpty()) {
        SetBoxText(bodyBox_, QString());
        SetBoxText(titleBox_, QString());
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
    }
    lastMemoRow_ = count - 1;
    if (count == 0) {
        index_->setEnabled(false);
        index_->hide();
    }
    SelectRow(0, 0);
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
        if (!found.error.Ok()) {
            // An unreadable file leaves both boxes empty.
            ReportFileError(found.error, QStringLiteral("メモを読み込めません。"),
                            kFileAccessError);
        } else if (found.found) {
            SetBoxText(titleBox_, title.startsWith(QStringLiteral("〆"))
                                      ? title + QLatin1Char(' ') + stamp
                                      : title);
            if (title.startsWith(QStringLiteral("〆"))) KeepDeadlineInView();
            body = found.body;
            SetBoxText(bodyBox_, edit_rules::ToBoxText(body));
        }
        // After the boxes are filled, so their change events leave no unsaved mark.
        editState_.SetFlag(EditState::Flag::Nothing);
    }
    if (!title.startsWith(QStringLiteral("≡"))) {
        SetDrawingDisplay(false);
    } else if (hooks_.showDrawing) {
        hooks_.showDrawing(body);
    }
}

void MainWindow::RowPressed() {
    if (hooks_.closeHyperEditor) hooks_.closeHyperEditor();
    if (editState_.IsUnsaved()) {
        const int clicked = index_->currentRow();
        const PromptAnswer answer = Prompts().Message(
            edit_rules::SavePromptText(QStringLiteral("メモを表示する前にメモを"),
                                       editState_.Caption()),
            QStringLiteral("Kanvo"), PromptButtons::YesNoCancel, PromptIcon::Question);
        if (answer == PromptAnswer::Cancel) {
            // The boxes keep the edited memo, so the selection goes back to
            // it: an update must not land on the clicked memo.
            SelectRow(editedRow_);
            return;
        }
        if (answer == PromptAnswer::Yes) {
            SelectRow(editedRow_);
            if (RegisterMemo() != RegisterResult::Registered) return;
            // A new memo went in at the top and pushed the clicked one down.
            const int shown =
                lastRegisterAdded_ && clicked + 1 <= lastMemoRow_ ? clicked + 1 : clicked;
            SelectRow(shown);
        }
    }
    ShowSelectedMemo();
}

void MainWindow::WatchCurrentFile() {
    const QStringList watched = watcher_->files();
    if (!watched.isEmpty()) watcher_->removePaths(watched);
    if (QFileInfo::exists(document_.Path())) watcher_->addPath(document_.Path());
}

void MainWindow::CurrentFileChangedOnDisk() {
    // Editors and our own rewrites replace the file: the watch goes with the
    // old one, so it is set on the file now under the name.
    WatchCurrentFile();
    if (!document_.ChangedOnDisk()) return;  // our own write
    if (editState_.IsUnsaved() || !movingHeader_.isEmpty()) {
        if (toldOfOutsideChange_) return;
        toldOfOutsideChange_ = true;
        Prompts().Warn(QStringLiteral("メモファイル「%1」がほかのプログラムで変更されました。\n"
                                      "編集中のメモはまだ登録されていません。登録するときは、"
                                      "ほかのプログラムの変更を上書きしないように確かめます。")
                           .arg(document_.FileName()));
        return;
    }
    // Nothing is being edited: show the file as it is now, on the same memo.
    const int row = index_->currentRow();
    const bool shown = row >= 0 && row <= lastMemoRow_ && !titleBox_->toPlainText().isEmpty();
    const QString title = index_->CellText(row, 0);
    const QString stamp = index_->CellText(row, 1);
    LoadMemoIndex();
    if (!shown) return;
    for (int r = 0; r <= lastMemoRow_; ++r) {
        if (index_->CellText(r, 0) == title && index_->CellText(r, 1) == stamp) {
            SelectRow(r);
            ShowSelectedMemo();
            return;
        }
    }
}
