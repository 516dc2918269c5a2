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
#include "memo/window/drawing_box.h"
#include "memo/window/edit_rules.h"
#include "memo/window/index_grid.h"
#include "memo/window/main_window.h"

namespace {

// Asked when the memo being updated is no longer in the file as it was shown.
const char16_t kMemoGoneQuestion[] =
    u"このメモはメモファイルにないか、ほかのプログラムで書き換えられています。\n"
    u"更新すると、ほかのプログラムの変更を上書きするおそれがあります。\n\n"
    u"入力した内容を新しいメモとして登録しますか？";

// Asked before undo or revert would replace what another program wrote.
const char16_t kOutsideChangeQuestion[] =
    u"メモファイルはほかのプログラムで変更されています。\n"
    u"元に戻すと、その変更も失われます。元に戻しますか？";

bool AskYes(const char16_t* question) {
    return Prompts().Message(QString::fromUtf16(question), ProgramTitle(), PromptButtons::YesNo,
                             PromptIcon::Question) == PromptAnswer::Yes;
}

}  // namespace

void MainWindow::UpdateEditState(bool bodyChanged) {
    const QString title = titleBox_->toPlainText();
    const int row = index_->currentRow();
    editState_.SetUpdate(renamableMemo_ || title == index_->CellText(row, 0));
    editedRow_ = row;
    editState_.SetFlag(title.isEmpty() ? EditState::Flag::Nothing : EditState::Flag::Unsaved);
    if (!title.isEmpty() || !bodyBox_->toPlainText().isEmpty()) {
        newButton_->setText(QStringLiteral("新規"));
    }
    if (!bodyChanged || enterCaret_ <= 0) return;
    if (!settings_.autoIndent) {
        enterCaret_ = 0;
        return;
    }
    const std::optional<edit_rules::Indent> indent =
        edit_rules::AutoIndentAfterEnter(bodyBox_->toPlainText(), enterCaret_);
    if (!indent) return;
    enterCaret_ = 0;  // the insertion below must not indent again
    QTextCursor cursor = bodyBox_->textCursor();
    cursor.setPosition(indent->position);
    if (!indent->text.isEmpty()) cursor.insertText(indent->text);
    cursor.setPosition(indent->caret);
    bodyBox_->setTextCursor(cursor);
}

RegisterResult MainWindow::RegisterMemo() {
    lastRegisterAdded_ = false;
    // 1. A drawing is saved first (handwritten memos).
    if (drawingMode_ && hooks_.saveDrawing && !hooks_.saveDrawing()) {
        return RegisterResult::Stopped;
    }
    const QString boxBody = bodyBox_->toPlainText();
    // 2.-4. Nothing to write yet.
    if (boxBody.isEmpty()) return RegisterResult::Stopped;
    if (titleBox_->toPlainText().isEmpty()) {
        SetBoxText(titleBox_, edit_rules::TitleFromBody(boxBody));
        return RegisterResult::Stopped;
    }
    if (editState_.GetFlag() == EditState::Flag::Nothing) return RegisterResult::Stopped;

    // A pasted title may carry line breaks; a header line holds only the first line.
    const QString title = edit_rules::FirstLine(titleBox_->toPlainText());
    const QString body = edit_rules::ToStoredBody(boxBody);
    const QString unencodable = cp932::Unencodable(title + body);
    if (!unencodable.isEmpty()) {
        Prompts().Warn(QStringLiteral("次の文字はメモファイルに保存できません：\n%1\n\n"
                                      "別の文字に書き換えてから登録してください。")
                           .arg(unencodable));
        return RegisterResult::Failed;
    }

    BusyCursor busy;
    const QString path = document_.Path();
    bool made = false;
    if (FileError error = memo::MakeInitialCopy(path, &made); !error.Ok()) {
        Prompts().Warn(QStringLiteral("メモを登録できませんでした。\n%1").arg(error.ToString()));
        return RegisterResult::Failed;
    }
    if (made) menu_.revert->setEnabled(true);

    const int row = index_->currentRow();
    const bool memoRow = row >= 0 && row <= lastMemoRow_;
    // An update needs a listed memo to update; without one the memo is new.
    bool addNew = !(editState_.IsUpdate() && memoRow);
    if (!addNew) {
        switch (UpdateShownMemo(row, title, body)) {
            case UpdateOutcome::Updated:
                break;
            case UpdateOutcome::Failed:
                return RegisterResult::Failed;
            case UpdateOutcome::Gone:
                // The boxes keep the text either way; only a yes writes it.
                if (!AskYes(kMemoGoneQuestion)) return RegisterResult::Failed;
                addNew = true;
                break;
        }
    }
    if (addNew) {
        const RegisterResult added = AddNewMemo(title, body);
        if (added != RegisterResult::Registered) return added;
    }
    if (document_.HasInitialCopy()) {
        EditState::SetForeColor(undoButton_, EditState::kLightGrey);
        editState_.SetFlag(EditState::Flag::Nothing);
    }
    document_.NoteChange();
    return RegisterResult::Registered;
}

MainWindow::UpdateOutcome MainWindow::UpdateShownMemo(int row, const QString& title,
                                                      const QString& body) {
    const QString path = document_.Path();
    const QString oldTitle = index_->CellText(row, 0);
    const QString stamp = index_->CellText(row, 1);
    index_->setCurrentCell(row, 0);
    // Another program wrote the file since it was read: update only a memo
    // that is still as it was shown, never over what the other program wrote.
    if (document_.ChangedOnDisk()) {
        const memo::MemoBody onDisk = memo::ReadMemoBody(path, oldTitle, stamp);
        if (!onDisk.error.Ok()) {
            Prompts().Warn(
                QStringLiteral("メモを更新できませんでした。\n%1").arg(onDisk.error.ToString()));
            return UpdateOutcome::Failed;
        }
        if (!onDisk.found || onDisk.body != shownBody_) return UpdateOutcome::Gone;
    }
    int replaced = 0;
    const FileError error = memo::ReplaceMemo(path, oldTitle, stamp, title, body, &replaced);
    if (!error.Ok()) {
        Prompts().Warn(QStringLiteral("メモを更新できませんでした。\n%1").arg(error.ToString()));
        return UpdateOutcome::Failed;
    }
    if (replaced == 0) return UpdateOutcome::Gone;
    shownBody_ = body;
    if (renamableMemo_) index_->item(row, 0)->setText(title);
    return UpdateOutcome::Updated;
}

RegisterResult MainWindow::AddNewMemo(const QString& title, const QString& body) {
    const QString path = document_.Path();
    QString header;
    QString deadline;
    if (title.startsWith(QStringLiteral("〆")) && hooks_.askDeadline) {
        const std::optional<QString> asked = hooks_.askDeadline(title, body);
        if (!asked || asked->isEmpty()) return RegisterResult::Stopped;
        deadline = *asked;
        header = memo::ComposeHeader(title, deadline);
    } else {
        header = memo::ComposeNewHeader(title, clock_source::Now());
    }
    const bool existedBefore = QFileInfo::exists(path);
    const FileError error = memo::AddMemo(path, header, body);
    if (!error.Ok()) {
        Prompts().Warn(QStringLiteral("メモを登録できませんでした。\n%1").arg(error.ToString()));
        return RegisterResult::Failed;
    }
    // The memo is written before its schedule entry, so a failed write leaves
    // no entry behind; an entry that cannot be written takes the memo back
    // out (its undo copy is the file as it was), so each memo has one entry.
    if (!deadline.isEmpty() && hooks_.recordDeadline &&
        !hooks_.recordDeadline(deadline, title, body)) {
        memo::MemoDocument::UndoOutcome back;
        if (!existedBefore) {
            if (!QFile::remove(path)) back.error = FileError::Of(path, FileStep::Remove, {});
            document_.NoteSeen();
        } else {
            document_.NoteChange();
            back = document_.UndoLastChange();
        }
        if (!back.error.Ok()) {
            Prompts().Warn(QStringLiteral("登録したメモを取り消せませんでした。\n%1")
                               .arg(back.error.ToString()));
        }
        // The file is as it was, so the index and the typed boxes stay.
        return RegisterResult::Failed;
    }
    lastRegisterAdded_ = true;
    LoadMemoIndex();
    SelectRow(0);
    ShowSelectedMemo();
    return RegisterResult::Registered;
}

bool MainWindow::AskSaveFirst(const QString& lead) {
    if (!editState_.IsUnsaved()) return true;
    const PromptAnswer answer =
        Prompts().Message(edit_rules::SavePromptText(lead, editState_.Caption()), ProgramTitle(),
                          PromptButtons::YesNoCancel, PromptIcon::Question);
    if (answer == PromptAnswer::Cancel) return false;
    if (answer == PromptAnswer::No) return true;
    // Anything short of a written memo keeps the edits and ends the action.
    return RegisterMemo() == RegisterResult::Registered;
}

void MainWindow::ClearMemo() {
    if (newButton_->text() == QStringLiteral("終了")) {
        if (close()) return;
    }
    if (!AskSaveFirst(QStringLiteral("クリアする前にメモを"))) return;
    SetBoxText(bodyBox_, QString());
    SetBoxText(titleBox_, QString());
    newButton_->setText(QStringLiteral("終了"));
    titleBox_->setFocus(Qt::OtherFocusReason);
    renamableMemo_ = false;
    drawingBox_->Clear();
}

void MainWindow::UndoLastChange() {
    if (document_.Undo() == UndoState::None) return;
    if (document_.Undo() == UndoState::Change && document_.ChangedOnDisk() &&
        !AskYes(kOutsideChangeQuestion)) {
        return;
    }
    const memo::MemoDocument::UndoOutcome outcome = document_.UndoLastChange();
    if (!outcome.error.Ok()) {
        Prompts().Warn(QStringLiteral("元に戻せませんでした。\n%1").arg(outcome.error.ToString()));
        return;
    }
    if (!outcome.done) return;
    if (outcome.fileRestored) BuildFileTabs();
    LoadMemoIndex();
    EditState::SetForeColor(undoButton_,
                            outcome.fileRestored ? EditState::kUndoBlue : EditState::kLightGrey);
}

void MainWindow::RevertToInitial() {
    if (document_.HasInitialCopy() && document_.ChangedOnDisk() &&
        !AskYes(kOutsideChangeQuestion)) {
        return;
    }
    if (FileError error = document_.RevertToInitial(); !error.Ok()) {
        Prompts().Warn(QStringLiteral("最初の状態に戻せませんでした。\n%1").arg(error.ToString()));
        return;
    }
    LoadMemoIndex();
}
