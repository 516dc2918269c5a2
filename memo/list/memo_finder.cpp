/*
 * Runs a text search over the memo index and marks the match in the edit boxes. Find starts at row
 * 0, while FindNext first goes on in the body on screen and then in the rows below. Both then work
 * in a fixed order: FindMemo moves the current row, ShowFoundMemo loads it once unsaved edits are
 * settled, and SelectFirstOccurrence marks the text. nextSearchStart_ carries the place between
 * calls: a positive value is the 1-based body position to go on from, and 0 means that body is
 * done.
 */
#include "memo/list/memo_finder.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "common/platform/ui/busy_cursor.h"
#include "common/platform/ui/prompt_service.h"
#include "memo/document/memo_document.h"
#include "memo/list/core/memo_search.h"
#include "memo/list/index_sorter.h"
#include "memo/list/search_dialog.h"
#include "memo/window/edit_state.h"
#include "memo/window/index_grid.h"
#include "memo/window/main_menu.h"
#include "memo/window/memo_host.h"

namespace {
// The first call sets the anchor and the second moves only the cursor end, so at 4 with length 3
// selects offsets 4 up to 7.
void SelectIn(QPlainTextEdit* box, qsizetype at, qsizetype length) {
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(int(at));
    cursor.setPosition(int(at + length), QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
    box->setFocus(Qt::OtherFocusReason);
}
}  // namespace

MemoFinder::MemoFinder(MemoHost* host) : QObject(host->HostWidget()), host_(host) {
    beep = [] { QApplication::beep(); };
    MainMenu& menu = host->Menu();
    menu.find->setEnabled(true);
    menu.findNext->setEnabled(true);
    connect(menu.find, &QAction::triggered, this, &MemoFinder::Find);
    connect(menu.findNext, &QAction::triggered, this, &MemoFinder::FindNext);
    // A newly shown memo has an unsearched body, so FindNext starts at its first character.
    host->Hooks().memoShown.append([this] { nextSearchStart_ = 1; });
}

void MemoFinder::NothingToSave() {
    // Edits the search did not replace are still the user's to register.
    if (!host_->HasUnsavedEdits()) host_->Edit().SetFlag(EditState::Flag::Nothing);
}

bool MemoFinder::ShowFoundMemo() {
    IndexGrid* grid = host_->Index();
    int row = grid->currentRow();
    // The gate gets the address of row, and row is read back afterwards, so the selection follows
    // whatever value the gate leaves there.
    if (!host_->AskSaveFirst(QStringLiteral("メモを表示する前にメモを"), &row)) return false;
    grid->setCurrentCell(row, 0);
    host_->ShowSelectedMemo();
    return true;
}

void MemoFinder::Tell(const QString& text) {
    Prompts().Message(text, ProgramTitle(), PromptButtons::Ok, PromptIcon::None);
}

void MemoFinder::Find() {
    const SearchDialog::Result asked = SearchDialog::Ask(history_.Offered(), host_->HostWidget());
    switch (asked.outcome) {
        case SearchDialog::Result::Outcome::Search:
            searchText_ = asked.text;
            history_.Store(asked.items);
            matchCase_ = asked.matchCase;
            break;
        case SearchDialog::Result::Outcome::Cancel:
            searchText_.clear();
            break;
        case SearchDialog::Result::Outcome::Closed:
            break;  // SearchText stays as it was
    }
    // Closing the dialog without a button keeps the earlier text, so that search runs again;
    // cancelling empties it, and FindNext then returns at once as well.
    if (searchText_.isEmpty()) return;
    if (memo_list::IsBlankSearch(searchText_)) {
        // Blanks stand in nearly every memo; a search for them shows nothing useful.
        Prompts().Warn(QStringLiteral("空白だけの文字列は検索できません。"));
        // Emptied so that a later FindNext does not run on the blanks.
        searchText_.clear();
        return;
    }
    IndexGrid* grid = host_->Index();
    if (!grid->isEnabled() || grid->rowCount() == 0) {
        NothingToSave();
        if (beep) beep();
        Tell(QStringLiteral("該当する文字は見つかりません"));
        return;
    }
    const int before = grid->currentRow();
    // FindMemo begins at the current row, so row 0 makes it cover the whole index.
    grid->setCurrentCell(0, 0);
    if (!FindMemo() && host_->HasUnsavedEdits()) {
        // No memo to go to: the one being written stays, with its row.
        grid->setCurrentCell(before, 0);
        nextSearchStart_ = 0;
        return;
    }
    // With no match and no unsaved edits, this shows the last row, where FindMemo left the
    // selection.
    if (!ShowFoundMemo()) return;
    if (!SelectFirstOccurrence()) nextSearchStart_ = 0;
}

bool MemoFinder::FindMemo() {
    IndexGrid* grid = host_->Index();
    const int last = grid->rowCount() - 1;
    memo_list::FindResult found;
    {
        // Scoped to this block so that it is destroyed before a message box opens below.
        BusyCursor busy;
        found = memo_list::FindMemoRow(host_->Document().Path(), ShownRows(host_),
                                       grid->currentRow(), searchText_, matchCase_);
    }
    // An error does not end the search: a row that was found is still used, and otherwise the
    // not-found message follows the warning.
    if (!found.error.Ok()) {
        Prompts().Warn(
            QStringLiteral("メモファイルを読み込めません。\n%1").arg(found.error.ToString()));
    }
    if (found.row >= 0) {
        grid->setCurrentCell(found.row, 0);
        return true;
    }
    // The current row moves even without a match, so callers that want the old row must put it
    // back themselves.
    grid->setCurrentCell(last, 0);
    NothingToSave();
    if (beep) beep();
    Tell(QStringLiteral("該当する文字は見つかりません"));
    return false;
}

bool MemoFinder::SelectFirstOccurrence() {
    QPlainTextEdit* title = host_->TitleBox();
    QPlainTextEdit* body = host_->BodyBox();
    const qsizetype inTitle = memo_list::FindText(title->toPlainText(), searchText_, 0, matchCase_);
    if (inTitle >= 0) {
        SelectIn(title, inTitle, searchText_.size());
        // A title match leaves the whole body unsearched, so FindNext starts at its beginning.
        nextSearchStart_ = 1;
        return true;
    }
    const qsizetype inBody = memo_list::FindText(body->toPlainText(), searchText_, 0, matchCase_);
    if (inBody >= 0) {
        SelectIn(body, inBody, searchText_.size());
        // Continues behind the match: found at offset 4 with 3 characters, this gives 8, and
        // FindNext searches from offset 7.
        nextSearchStart_ = int(inBody + 1 + searchText_.size());
        return true;
    }
    return false;
}

void MemoFinder::FindNext() {
    if (searchText_.isEmpty()) return;
    QPlainTextEdit* body = host_->BodyBox();
    if (nextSearchStart_ > 0) {
        const qsizetype at =
            memo_list::FindText(body->toPlainText(), searchText_, nextSearchStart_ - 1, matchCase_);
        if (at >= 0) {
            SelectIn(body, at, searchText_.size());
            nextSearchStart_ = int(at + 1 + searchText_.size());
            return;
        }
        nextSearchStart_ = 0;
    }
    IndexGrid* grid = host_->Index();
    QPlainTextEdit* titleBox = host_->TitleBox();
    const QString keptTitle = titleBox->toPlainText();
    const QString keptBody = body->toPlainText();
    const int keptRow = grid->currentRow();
    const int last = grid->isEnabled() ? grid->rowCount() - 1 : -1;
    bool putBack = false;
    if (keptRow < last) {
        grid->setCurrentCell(keptRow + 1, 0);
        if (!FindMemo()) {
            // Nothing further: the memo on screen stays as it is, edits and all.
            grid->setCurrentCell(keptRow, 0);
            if (!SelectFirstOccurrence()) nextSearchStart_ = 0;
            NothingToSave();
            return;
        }
        if (!ShowFoundMemo()) return;
        if (!SelectFirstOccurrence()) {
            // Nothing further: the memo that was on screen comes back.
            grid->setCurrentCell(keptRow, 0);
            // Compared first because setPlainText resets the cursor and the undo history even when
            // the text is the same.
            if (titleBox->toPlainText() != keptTitle) titleBox->setPlainText(keptTitle);
            if (body->toPlainText() != keptBody) body->setPlainText(keptBody);
            if (!SelectFirstOccurrence()) nextSearchStart_ = 0;
            putBack = true;
        }
    }
    // A memo registered on the way changed the number of rows.
    const int lastNow = grid->isEnabled() ? grid->rowCount() - 1 : -1;
    // This also runs after a successful match in the last row, to say that nothing follows it.
    if (!putBack && grid->currentRow() == lastNow) {
        if (beep) beep();
        Tell(QStringLiteral("該当する文字はもう見つかりません"));
    }
    NothingToSave();
}
