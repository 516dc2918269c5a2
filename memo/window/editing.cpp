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
#include "common/two_digit_date.h"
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
// Asked before undo or revert would empty boxes holding unregistered edits.
const char16_t kDiscardEditsQuestion[] =
    u"編集中のメモはまだ登録されていません。\n"
    u"元に戻すと、入力した内容は消えます。元に戻しますか？";

const char16_t kOutsideChangeQuestion[] =
    u"メモファイルはほかのプログラムで変更されています。\n"
    u"元に戻すと、その変更も失われます。元に戻しますか？";

// A byte the code page could not decode is kept as it was read; typed text
// right after it could form a character with it once written.
const char16_t kJoiningKeptByte[] =
    u"%1で、文字として読めなかったバイトのすぐ後に文字が続いています。\n"
    u"このまま登録すると、そのバイトと続く文字が別の文字に変わってしまいます。\n\n"
    u"間に空白を入れるか、そのバイトを消してから登録してください。";

// Where a kept byte would join what follows it ("タイトル" or "本文のn行目"),
// empty when none would. The title is checked with the "]" written after it.
QString JoiningKeptBytePlace(const QString& title, const QString& body) {
    if (cp932::FirstJoiningKeptByte(title + u']') >= 0) return QStringLiteral("タイトル");
    const qsizetype at = cp932::FirstJoiningKeptByte(body);
    if (at < 0) return {};
    return QStringLiteral("本文の%1行目").arg(QStringView(body).left(at).count(u'\n') + 1);
}

bool AskYes(const char16_t* question) {
    return Prompts().Message(QString::fromUtf16(question), ProgramTitle(), PromptButtons::YesNo,
                             PromptIcon::Question) == PromptAnswer::Yes;
}

}  // namespace

void MainWindow::UpdateEditState(bool bodyChanged) {
    const QString title = titleBox_->toPlainText();
    // "更新" names the memo the boxes hold, wherever the grid's selection has gone.
    const std::optional<memo::ShownMemo>& shown = document_.Shown();
    editState_.SetUpdate(renamableMemo_ || (shown && title == shown->title));
    editedRow_ = index_->currentRow();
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
        Prompts().Warn(edit_rules::UnencodableMessage(unencodable));
        return RegisterResult::Failed;
    }
    if (const QString where = JoiningKeptBytePlace(title, body); !where.isEmpty()) {
        Prompts().Warn(QString::fromUtf16(kJoiningKeptByte).arg(where));
        return RegisterResult::Failed;
    }
    if (!ConfirmHeaderLikeLines(body)) return RegisterResult::Stopped;

    BusyCursor busy;
    const QString path = document_.Path();
    bool made = false;
    if (FileError error = memo::MakeInitialCopy(path, &made); !error.Ok()) {
        Prompts().Warn(QStringLiteral("メモを登録できませんでした。\n%1").arg(error.ToString()));
        return RegisterResult::Failed;
    }
    if (made) menu_.revert->setEnabled(true);

    // An update goes to the memo the boxes were filled from; when the boxes
    // no longer stand for one, it is offered as a new memo.
    const std::optional<memo::ShownMemo> shown = document_.Shown();
    // Another program's change not yet in the index: after an update the
    // index is read again, so it is never taken as current while it is not.
    const bool indexBehindFile = document_.ChangedOnDisk();
    bool addNew = !editState_.IsUpdate();
    if (!addNew) {
        switch (shown ? UpdateShownMemo(*shown, title, body) : UpdateOutcome::Gone) {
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
    NoteBoxesShown();
    if (indexBehindFile && !addNew) ReloadIndexKeepingBoxes();
    return RegisterResult::Registered;
}

MainWindow::UpdateOutcome MainWindow::UpdateShownMemo(const memo::ShownMemo& shown,
                                                      const QString& title, const QString& body) {
    const QString path = document_.Path();
    const QString oldTitle = shown.title;
    const QString stamp = shown.stamp;
    const int row = index_->RowOfRecord(shown.position, oldTitle, stamp);
    if (row >= 0) index_->setCurrentCell(row, 0);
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
    if (renamableMemo_) {
        if (row >= 0) index_->item(row, 0)->setText(title);
        document_.SetShown({shown.position, title, stamp});
    }
    return UpdateOutcome::Updated;
}

RegisterResult MainWindow::AddNewMemo(const QString& title, const QString& body) {
    const QString path = document_.Path();
    QString header;
    QString deadline;
    if (title.startsWith(QStringLiteral("〆")) && hooks_.askDeadline) {
        const std::optional<QString> asked = hooks_.askDeadline(title, body);
        if (!asked || asked->isEmpty()) return RegisterResult::Stopped;
        // A stamp that is no "yy/mm/dd hh:nn" makes no header line: the memo
        // would vanish into the one before it.
        if (!twodigit::ParseStampText(*asked)) {
            Prompts().Warn(
                QStringLiteral("締め切り日時「%1」が正しくないので、登録しませんでした。")
                    .arg(*asked));
            return RegisterResult::Failed;
        }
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

bool MainWindow::HasUnsavedEdits() const {
    // The colour alone misses a body typed under an empty title, and a
    // search may grey it; what the boxes hold is what counts.
    return editState_.IsUnsaved() || titleBox_->toPlainText() != shownTitleBox_ ||
           bodyBox_->toPlainText() != shownBodyBox_;
}

void MainWindow::NoteBoxesShown() {
    shownTitleBox_ = titleBox_->toPlainText();
    shownBodyBox_ = bodyBox_->toPlainText();
}

bool MainWindow::AskSaveFirst(const QString& lead, int* row) {
    if (!HasUnsavedEdits()) return true;
    const PromptAnswer answer =
        Prompts().Message(edit_rules::SavePromptText(lead, editState_.Caption()), ProgramTitle(),
                          PromptButtons::YesNoCancel, PromptIcon::Question);
    if (answer == PromptAnswer::No) return true;
    // The boxes keep the edited memo, so the index goes back to its row:
    // an update must not land on the memo the action was heading for.
    SelectShownRow();
    if (answer != PromptAnswer::Yes) return false;
    // Anything short of a written memo keeps the edits and ends the action.
    if (RegisterMemo() != RegisterResult::Registered) return false;
    // A new memo went in at the top and pushed the others down.
    if (row && lastRegisterAdded_ && *row + 1 <= lastMemoRow_) ++*row;
    return true;
}

bool MainWindow::ConfirmDiscardEdits() {
    if (!HasUnsavedEdits()) return true;
    return AskYes(kDiscardEditsQuestion);
}

void MainWindow::ClearMemo() {
    if (newButton_->text() == QStringLiteral("終了")) {
        if (close()) return;
    }
    if (!AskSaveFirst(QStringLiteral("クリアする前にメモを"))) return;
    drawingBox_->Clear();
    EmptyBoxes();
    newButton_->setText(QStringLiteral("終了"));
    titleBox_->setFocus(Qt::OtherFocusReason);
    renamableMemo_ = false;
}

void MainWindow::ClearBoxes() {
    if (!AskSaveFirst(QStringLiteral("クリアする前にメモを"))) return;
    EmptyBoxes();
}

void MainWindow::EmptyBoxes() {
    SetBoxText(bodyBox_, QString());
    SetBoxText(titleBox_, QString());
    NoteBoxesShown();
    // Whatever was kept for the memo that was there (an outline view's full
    // body) must not come back over what is typed next.
    for (const auto& cleared : hooks_.memoCleared) cleared();
}

void MainWindow::UndoLastChange() {
    if (document_.Undo() == UndoState::None) return;
    // The reload after the undo empties the boxes.
    if (!ConfirmDiscardEdits()) return;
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
    if (outcome.fileRestored) {
        BuildFileTabs();
        // The file is back with its initial copy: 最初に戻す goes there.
        menu_.revert->setEnabled(document_.HasInitialCopy());
    }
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

// A body line shaped like a header ("[" with "/", "] " and ":" after it)
// would start a memo of its own the next time the file is read. The user
// may mean it, so this asks rather than refuses; No goes back to the boxes.
bool MainWindow::ConfirmHeaderLikeLines(const QString& body) {
    const std::optional<memo::HeaderLikeLine> line = memo::FindHeaderLikeLine(body);
    if (!line) return true;
    return Prompts().Message(edit_rules::HeaderLikeLineQuestion(line->number, line->text),
                             ProgramTitle(), PromptButtons::YesNo,
                             PromptIcon::Warning) == PromptAnswer::Yes;
}
