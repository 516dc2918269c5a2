// Memo editing: the edit state, registering, the save prompts, clear, undo and revert.
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/clock.h"
#include "common/codepage.h"
#include "common/platform/ui/busy_cursor.h"
#include "common/platform/ui/prompt_service.h"
#include "memo/store/memo_format.h"
#include "memo/store/memo_store.h"
#include "memo/window/edit_rules.h"
#include "memo/window/index_grid.h"
#include "memo/window/main_window.h"

namespace {
constexpr quint32 kUndoGrey = 0xE0E0E0;
constexpr quint32 kUndoBlue = 0xFF0000;

void Warn(const QString& text) {
    Prompts().Message(text, QStringLiteral("Kanvo"), PromptButtons::Ok, PromptIcon::Warning);
}
}  // namespace

void MainWindow::UpdateEditState(bool bodyChanged) {
    const QString title = text2_->toPlainText();
    const int row = grid2_->currentRow();
    editState_.SetUpdate(renamableMemo_ || title == GridCellText(row, 0));
    editedRow_ = row;
    editState_.SetFlag(title.isEmpty() ? EditState::Flag::Nothing : EditState::Flag::Unsaved);
    if (!title.isEmpty() || !text1_->toPlainText().isEmpty()) {
        ssCommand3_->setText(QStringLiteral("新規"));
    }
    if (!bodyChanged || enterCaret_ <= 0) return;
    if (!settings_.autoIndent) {
        enterCaret_ = 0;
        return;
    }
    const std::optional<edit_rules::Indent> indent =
        edit_rules::AutoIndentAfterEnter(text1_->toPlainText(), enterCaret_);
    if (!indent) return;
    enterCaret_ = 0;  // the insertion below must not indent again
    QTextCursor cursor = text1_->textCursor();
    cursor.setPosition(indent->position);
    if (!indent->text.isEmpty()) cursor.insertText(indent->text);
    cursor.setPosition(indent->caret);
    text1_->setTextCursor(cursor);
}

RegisterResult MainWindow::RegisterMemo() {
    lastRegisterAdded_ = false;
    // 1. A drawing is saved first (handwritten memos).
    if (drawingMode_ && hooks_.saveDrawing && !hooks_.saveDrawing()) {
        return RegisterResult::Stopped;
    }
    const QString boxBody = text1_->toPlainText();
    // 2.-4. Nothing to write yet.
    if (boxBody.isEmpty()) return RegisterResult::Stopped;
    if (text2_->toPlainText().isEmpty()) {
        SetBoxText(text2_, edit_rules::TitleFromBody(boxBody));
        return RegisterResult::Stopped;
    }
    if (editState_.GetFlag() == EditState::Flag::Nothing) return RegisterResult::Stopped;

    // A pasted title may carry line breaks; a header line holds only the first line.
    const QString title = edit_rules::FirstLine(text2_->toPlainText());
    const QString body = edit_rules::ToStoredBody(boxBody);
    const QString unencodable = cp932::Unencodable(title + body);
    if (!unencodable.isEmpty()) {
        Warn(QStringLiteral("次の文字はメモファイルに保存できません：\n%1\n\n"
                            "別の文字に書き換えてから登録してください。")
                 .arg(unencodable));
        return RegisterResult::Failed;
    }

    BusyCursor busy;
    bool made = false;
    if (FileError error = memo::MakeInitialCopy(currentPath_, &made); !error.Ok()) {
        Warn(QStringLiteral("メモを登録できませんでした。\n%1").arg(error.ToString()));
        return RegisterResult::Failed;
    }
    if (made) actions_.value(QStringLiteral("mnOrg"))->setEnabled(true);

    const int row = grid2_->currentRow();
    const bool memoRow = row >= 0 && row <= lastMemoRow_;
    // An update needs a listed memo to update; without one the memo is new.
    if (editState_.IsUpdate() && memoRow) {
        const QString oldTitle = GridCellText(row, 0);
        const QString stamp = GridCellText(row, 1);
        grid2_->setCurrentCell(row, 0);
        const FileError error = memo::ReplaceMemo(currentPath_, oldTitle, stamp, title, body);
        if (!error.Ok()) {
            Warn(QStringLiteral("メモを更新できませんでした。\n%1").arg(error.ToString()));
            return RegisterResult::Failed;
        }
        if (renamableMemo_) grid2_->item(row, 0)->setText(title);
    } else {
        QString header;
        if (title.startsWith(QStringLiteral("〆")) && hooks_.deadlineStep) {
            const std::optional<QString> deadline = hooks_.deadlineStep(title, body);
            if (!deadline || deadline->isEmpty()) return RegisterResult::Stopped;
            header = memo::ComposeHeader(title, *deadline);
        } else {
            header = memo::ComposeNewHeader(title, clock_source::Now());
        }
        const FileError error = memo::AddMemo(currentPath_, header, body);
        if (!error.Ok()) {
            Warn(QStringLiteral("メモを登録できませんでした。\n%1").arg(error.ToString()));
            return RegisterResult::Failed;
        }
        lastRegisterAdded_ = true;
        LoadMemoIndex();
        SelectRow(0);
        ShowSelectedMemo();
    }
    if (QFileInfo::exists(memo::InitialCopyName(currentPath_))) {
        EditState::SetForeColor(ssCommand1_, kUndoGrey);
        undoState_ = ::UndoState::Change;
        editState_.SetFlag(EditState::Flag::Nothing);
    }
    return RegisterResult::Registered;
}

bool MainWindow::AskSaveFirst(const QString& lead) {
    if (!editState_.IsUnsaved()) return true;
    const PromptAnswer answer = Prompts().Message(
        edit_rules::SavePromptText(lead, editState_.Caption()), QStringLiteral("Kanvo"),
        PromptButtons::YesNoCancel, PromptIcon::Question);
    if (answer == PromptAnswer::Cancel) return false;
    if (answer == PromptAnswer::No) return true;
    // A registration that failed has told the user why; the edits stay.
    return RegisterMemo() != RegisterResult::Failed;
}

void MainWindow::ClearMemo() {
    if (ssCommand3_->text() == QStringLiteral("終了")) {
        if (close()) return;
    }
    if (!AskSaveFirst(QStringLiteral("クリアする前にメモを"))) return;
    SetBoxText(text1_, QString());
    SetBoxText(text2_, QString());
    ssCommand3_->setText(QStringLiteral("終了"));
    text2_->setFocus(Qt::OtherFocusReason);
    renamableMemo_ = false;
    picture2_->clear();
}

void MainWindow::UndoLastChange() {
    if (undoState_ == ::UndoState::FileDeleted) {
        const QString copy = memo::UndoCopyName(deletedFilePath_);
        if (!QFile::rename(copy, deletedFilePath_)) {
            Warn(QStringLiteral("元に戻せませんでした。\n%1").arg(deletedFilePath_));
            return;
        }
        currentPath_ = deletedFilePath_;
        BuildFileTabs();
        LoadMemoIndex();
        EditState::SetForeColor(ssCommand1_, kUndoBlue);
        undoState_ = ::UndoState::None;
        return;
    }
    const QString copy = memo::UndoCopyName(currentPath_);
    if (undoState_ != ::UndoState::Change || !QFileInfo::exists(copy)) return;
    if (FileError error = AtomicCopy(copy, currentPath_, memo::TempFileName(currentPath_));
        !error.Ok()) {
        Warn(QStringLiteral("元に戻せませんでした。\n%1").arg(error.ToString()));
        return;
    }
    QFile::remove(copy);
    LoadMemoIndex();
    EditState::SetForeColor(ssCommand1_, kUndoGrey);
    undoState_ = ::UndoState::None;
}

void MainWindow::RevertToInitial() {
    const QString initial = memo::InitialCopyName(currentPath_);
    if (QFileInfo::exists(initial)) {
        if (FileError error = AtomicCopy(initial, currentPath_, memo::TempFileName(currentPath_));
            !error.Ok()) {
            Warn(QStringLiteral("最初の状態に戻せませんでした。\n%1").arg(error.ToString()));
            return;
        }
        QFile::remove(initial);
    }
    if (undoState_ != ::UndoState::None) QFile::remove(memo::UndoCopyName(currentPath_));
    undoState_ = ::UndoState::None;
    LoadMemoIndex();
}
