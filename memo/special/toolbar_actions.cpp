// The actions behind the toolbar images: the schedule calendar and delete.
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/platform/program_dir.h"
#include "common/platform/ui/busy_cursor.h"
#include "common/platform/ui/prompt_service.h"
#include "memo/document/memo_document.h"
#include "memo/special/core/media_files.h"
#include "memo/special/core/memo_delete.h"
#include "memo/special/core/special_marks.h"
#include "memo/special/schedule_program.h"
#include "memo/special/special_toolbar.h"
#include "memo/store/memo_store.h"
#include "memo/window/edit_state.h"
#include "memo/window/index_grid.h"
#include "memo/window/main_menu.h"
#include "memo/window/memo_host.h"

void SpecialToolbar::ShowSchedule() {
    StartSchedule(QString());
}

void SpecialToolbar::StartSchedule(const QString& date) {
    const LaunchResult result = launcher_ ? launcher_(date) : schedule_program::Start(date);
    // Toolbar steps skip failures, but a calendar that silently never
    // appears leaves the user guessing; say why.
    if (!result.started) {
        Prompts().Warn(QStringLiteral("スケジュールプログラムを起動できませんでした。\r\n\r\n%1")
                           .arg(result.error));
    }
}

void SpecialToolbar::ScheduleCalendarAction() {
    EditState& edit = host_->Edit();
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
    QPlainTextEdit* title = host_->TitleBox();
    if (!title->toPlainText().startsWith(QChar(special::kScheduleMark))) {
        title->setPlainText(QChar(special::kScheduleMark) + title->toPlainText());
    }
    // Only a registration that went through chose a deadline; a cancelled
    // dialog, an empty body or a failed write start nothing.
    if (host_->RegisterMemo() != RegisterResult::Registered) return;
    IndexGrid* grid = host_->Index();
    const int row = grid->currentRow();
    const QString stamp = grid->CellText(row, 1);
    grid->setCurrentCell(row, 0);
    if (closer_) {
        closer_();
    } else {
        schedule_program::CloseRunning();
    }
    StartSchedule(stamp.left(8));
}

void SpecialToolbar::DeleteAction() {
    const QString title = host_->TitleBox()->toPlainText();
    if (title.isEmpty()) {
        DeleteWholeMemoFile();
    } else {
        DeleteSelectedMemo(title);
    }
}

void SpecialToolbar::DeleteSelectedMemo(const QString& title) {
    memo::MemoDocument& document = host_->Document();
    // The memo in the boxes is the one deleted, wherever the grid's
    // selection has gone since it was shown (a sort, the arrow keys).
    const std::optional<memo::ShownMemo> shown = document.Shown();
    if (!shown) {
        Prompts().Warn(
            QStringLiteral("削除するメモが表示されていません。\r\n"
                           "一覧でメモをクリックして表示してから削除してください。"));
        return;
    }
    const PromptAnswer sure =
        Prompts().Message(QStringLiteral("「") + title + QStringLiteral("」を削除していいですか？"),
                          QStringLiteral("Kanvo"), PromptButtons::OkCancel, PromptIcon::Question);
    if (sure != PromptAnswer::Ok) return;

    BusyCursor busy;
    const QString memoFile = document.Path();
    bool made = false;
    if (memo::MakeInitialCopy(memoFile, &made).Ok() && made) host_->Menu().revert->setEnabled(true);

    const QString indexTitle = shown->title;
    const QString stamp = shown->stamp;

    bool mediaAnswerYes = false;
    QString question;
    // The file ends at its own extension, as when it is played or shown: the
    // first "." of a body may stand in a folder name (~/.local/share/kanvo/).
    QString marker;
    Qt::CaseSensitivity markerCase = Qt::CaseSensitive;
    if (special::StartsWithMark(indexTitle, special::kSoundMark)) {
        question = QStringLiteral("音声ファイルも消しますか");
        marker = QStringLiteral(".WAV");
        markerCase = Qt::CaseInsensitive;
    } else if (special::StartsWithMark(indexTitle, special::kDrawingMark)) {
        question = QStringLiteral("手書きメモファイルも消しますか");
        marker = QStringLiteral(".BMP");
    }
    QString media;
    if (!question.isEmpty()) {
        mediaAnswerYes = Prompts().Message(question, QStringLiteral("Kanvo"), PromptButtons::YesNo,
                                           PromptIcon::Question) == PromptAnswer::Yes;
        if (mediaAnswerYes) {
            // The file the memo names as stored, not what the body box holds
            // now: an edit there may name another memo's file.
            const memo::MemoBody stored = memo::ReadMemoBody(memoFile, indexTitle, stamp);
            if (stored.found) {
                media = special::MediaPath(stored.body, ProgramDir(), marker, markerCase);
            }
        }
    }

    const special::DeleteResult result = special::DeleteMemoRecord(memoFile, indexTitle, stamp);
    if (!result.error.Ok()) {
        Prompts().Warn(
            QStringLiteral("メモを削除できませんでした。\r\n%1").arg(result.error.ToString()));
        return;
    }
    if (!result.found) {
        Prompts().Warn(QStringLiteral("「%1」はメモファイルにありません。何も削除していません。")
                           .arg(indexTitle.isEmpty() ? title : indexTitle));
        return;
    }
    document.NoteChange();
    // Only once the memo is gone: a memo still in the file never points at
    // a deleted file.
    if (!media.isEmpty() && QFileInfo::exists(media)) QFile::remove(media);
    if (mediaAnswerYes) {
        // The media file is gone, so undo could bring back only a dangling memo.
        document.ForgetUndo();
    } else {
        host_->SetUndoButtonColor(EditState::kUndoBlue);
    }
    host_->LoadMemoIndex();
}

void SpecialToolbar::DeleteWholeMemoFile() {
    const PromptAnswer sure =
        Prompts().Message(QStringLiteral("メモファイル「") + host_->Document().FileName() +
                              QStringLiteral("」を削除します！"),
                          QStringLiteral("Kanvo"), PromptButtons::OkCancel, PromptIcon::Warning);
    if (sure != PromptAnswer::Ok) return;

    BusyCursor busy;
    memo::MemoDocument& document = host_->Document();
    const QString memoFile = document.Path();
    // Without a file there is nothing for undo to bring back.
    const QString next = memo::MemoDocument::DefaultFileIn(document.MemoFileDir());
    if (!QFileInfo::exists(memoFile)) {
        document.MakeCurrent(next, memo::MemoDocument::Entry::AfterFileDeletion);
    } else {
        bool made = false;
        if (memo::MakeInitialCopy(memoFile, &made).Ok() && made) {
            host_->Menu().revert->setEnabled(true);
        }
        bool moved = false;
        const FileError error = special::MoveMemoFileToUndoCopy(memoFile, &moved);
        if (!error.Ok()) {
            Prompts().Warn(
                QStringLiteral("メモファイルを削除できませんでした。\r\n%1").arg(error.ToString()));
            return;
        }
        if (moved) {
            host_->SetUndoButtonColor(EditState::kUndoBlue);
            document.NoteFileDeleted(next);
        } else {
            document.MakeCurrent(next, memo::MemoDocument::Entry::AfterFileDeletion);
        }
    }
    // Another file is current now; 最初に戻す belongs to the deleted one.
    host_->Menu().revert->setEnabled(document.HasInitialCopy());
    host_->BuildFileTabs();
    host_->LoadMemoIndex();
}
