// The actions behind the toolbar images: the schedule calendar and delete.
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/platform/program_dir.h"
#include "common/platform/ui/busy_cursor.h"
#include "common/platform/ui/prompt_service.h"
#include "memo/special/core/media_files.h"
#include "memo/special/core/memo_delete.h"
#include "memo/special/core/special_marks.h"
#include "memo/special/schedule_program.h"
#include "memo/special/special_toolbar.h"
#include "memo/store/memo_store.h"
#include "memo/window/edit_state.h"
#include "memo/window/index_grid.h"
#include "memo/window/main_window.h"

namespace {

constexpr quint32 kUndoBlue = 0xFF0000;

QString CellText(IndexGrid* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

void Warn(const QString& text) {
    Prompts().Message(text, QStringLiteral("Kanvo"), PromptButtons::Ok, PromptIcon::Warning);
}

}  // namespace

void SpecialToolbar::ShowSchedule() {
    StartSchedule(QString());
}

void SpecialToolbar::StartSchedule(const QString& date) {
    const LaunchResult result = launcher_ ? launcher_(date) : schedule_program::Start(date);
    // Toolbar steps skip failures, but a calendar that silently never
    // appears leaves the user guessing; say why.
    if (!result.started) {
        Warn(QStringLiteral("スケジュールプログラムを起動できませんでした。\r\n\r\n%1")
                 .arg(result.error));
    }
}

void SpecialToolbar::ScheduleCalendarAction() {
    EditState& edit = window_->Edit();
    const bool registerNew = !rightButtonDown_ && !edit.IsUpdate() && edit.IsUnsaved();
    if (!registerNew) {
        if (closer_) {
            closer_();
        } else {
            schedule_program::CloseRunning();
        }
        StartSchedule(QString());
        return;
    }
    QPlainTextEdit* title = window_->TitleBox();
    if (!title->toPlainText().startsWith(QChar(special::kScheduleMark))) {
        title->setPlainText(QChar(special::kScheduleMark) + title->toPlainText());
    }
    // Only a registration that went through chose a deadline; a cancelled
    // dialog, an empty body or a failed write start nothing.
    if (window_->RegisterMemo() != RegisterResult::Registered) return;
    IndexGrid* grid = window_->Grid();
    const int row = grid->currentRow();
    const QString stamp = CellText(grid, row, 1);
    grid->setCurrentCell(row, 0);
    if (closer_) {
        closer_();
    } else {
        schedule_program::CloseRunning();
    }
    StartSchedule(stamp.left(8));
}

void SpecialToolbar::DeleteAction() {
    const QString title = window_->TitleBox()->toPlainText();
    if (title.isEmpty()) {
        DeleteWholeMemoFile();
    } else {
        DeleteSelectedMemo(title);
    }
}

void SpecialToolbar::SetUndoButtonBlue() {
    if (auto* undo = window_->findChild<QPushButton*>(QStringLiteral("SSCommand1"))) {
        EditState::SetForeColor(undo, kUndoBlue);
    }
}

void SpecialToolbar::DeleteSelectedMemo(const QString& title) {
    const PromptAnswer sure =
        Prompts().Message(QStringLiteral("「") + title + QStringLiteral("」を削除していいですか？"),
                          QStringLiteral("Kanvo"), PromptButtons::OkCancel, PromptIcon::Question);
    if (sure != PromptAnswer::Ok) return;

    BusyCursor busy;
    const QString memoFile = window_->CurrentMemoPath();
    bool made = false;
    if (memo::MakeInitialCopy(memoFile, &made).Ok() && made) EnableMenuItem("mnOrg");

    IndexGrid* grid = window_->Grid();
    const int row = grid->currentRow();
    const QString indexTitle = CellText(grid, row, 0);
    const QString stamp = CellText(grid, row, 1);

    bool mediaAnswerYes = false;
    QString question;
    if (special::StartsWithMark(indexTitle, special::kSoundMark)) {
        question = QStringLiteral("音声ファイルも消しますか");
    } else if (special::StartsWithMark(indexTitle, special::kDrawingMark)) {
        question = QStringLiteral("手書きメモファイルも消しますか");
    }
    if (!question.isEmpty()) {
        mediaAnswerYes = Prompts().Message(question, QStringLiteral("Kanvo"), PromptButtons::YesNo,
                                           PromptIcon::Question) == PromptAnswer::Yes;
        if (mediaAnswerYes) {
            const QString media =
                special::MediaPath(window_->BodyBox()->toPlainText(), ProgramDir());
            if (!media.isEmpty() && QFileInfo::exists(media)) QFile::remove(media);
        }
    }

    const special::DeleteResult result = special::DeleteMemoRecord(memoFile, indexTitle, stamp);
    if (!result.error.Ok()) {
        Warn(QStringLiteral("メモを削除できませんでした。\r\n%1").arg(result.error.ToString()));
        return;
    }
    if (!result.found) {
        Warn(QStringLiteral("「%1」はメモファイルにありません。何も削除していません。")
                 .arg(indexTitle.isEmpty() ? title : indexTitle));
        return;
    }
    if (mediaAnswerYes) {
        // The media file is gone, so undo could bring back only a dangling memo.
        window_->SetUndoState(UndoState::None);
    } else {
        SetUndoButtonBlue();
        window_->SetUndoState(UndoState::Change);
    }
    window_->LoadMemoIndex();
}

void SpecialToolbar::DeleteWholeMemoFile() {
    const PromptAnswer sure =
        Prompts().Message(QStringLiteral("メモファイル「") + window_->CurrentMemoFile() +
                              QStringLiteral("」を削除します！"),
                          QStringLiteral("Kanvo"), PromptButtons::OkCancel, PromptIcon::Warning);
    if (sure != PromptAnswer::Ok) return;

    BusyCursor busy;
    const QString memoFile = window_->CurrentMemoPath();
    if (QFileInfo::exists(memoFile)) {
        bool made = false;
        if (memo::MakeInitialCopy(memoFile, &made).Ok() && made) EnableMenuItem("mnOrg");
        bool moved = false;
        const FileError error = special::MoveMemoFileToUndoCopy(memoFile, &moved);
        if (!error.Ok()) {
            Warn(
                QStringLiteral("メモファイルを削除できませんでした。\r\n%1").arg(error.ToString()));
            return;
        }
        if (moved) {
            SetUndoButtonBlue();
            window_->SetUndoState(UndoState::FileDeleted);
            window_->SetDeletedFileName(memoFile);
        }
    }
    window_->SetCurrentMemoPath(window_->MemoFileDir() + QStringLiteral("/KANVO.KVN"));
    window_->BuildFileTabs();
    window_->LoadMemoIndex();
}
