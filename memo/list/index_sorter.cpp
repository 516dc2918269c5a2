#include "memo/list/index_sorter.h"

#include <QAction>
#include <QMenu>

#include "common/platform/ui/busy_cursor.h"
#include "common/platform/ui/prompt_service.h"
#include "memo/document/memo_document.h"
#include "memo/list/core/list_rewrites.h"
#include "memo/window/edit_state.h"
#include "memo/window/index_grid.h"
#include "memo/window/main_menu.h"
#include "memo/window/memo_host.h"

using memo_list::SortColumn;
using memo_list::SortOrder;

QList<memo::IndexEntry> ShownRows(MemoHost* host) {
    QList<memo::IndexEntry> rows;
    IndexGrid* grid = host->Index();
    if (!grid->isEnabled()) return rows;
    for (int row = 0; row < grid->rowCount(); ++row) {
        rows.append({grid->CellText(row, 0), grid->CellText(row, 1)});
    }
    return rows;
}

void NoteListChange(MemoHost* host, bool initialCopyMade) {
    if (initialCopyMade) host->Menu().revert->setEnabled(true);
    memo::MemoDocument& document = host->Document();
    document.NoteChange();
    if (document.Undo() == memo::UndoState::Change) {
        host->SetUndoButtonColor(EditState::kLightGrey);
    }
}

IndexSorter::IndexSorter(MemoHost* host) : QObject(host->HostWidget()), host_(host) {
    MainMenu& menu = host->Menu();
    for (QAction* action : {menu.sortByTitle, menu.oldestFirst, menu.newestFirst}) {
        action->setEnabled(true);
    }
    menu.dateSortMenu->menuAction()->setEnabled(true);
    connect(menu.sortByTitle, &QAction::triggered, this,
            [this] { SortIndex(SortColumn::Title, SortOrder::Ascending); });
    connect(menu.oldestFirst, &QAction::triggered, this,
            [this] { SortIndex(SortColumn::Stamp, SortOrder::Ascending); });
    connect(menu.newestFirst, &QAction::triggered, this,
            [this] { SortIndex(SortColumn::Stamp, SortOrder::Descending); });
}

void SelectShownRow(MemoHost* host) {
    const std::optional<memo::ShownMemo>& shown = host->Document().Shown();
    if (!shown) return;
    IndexGrid* grid = host->Index();
    const int row = grid->RowOfRecord(shown->position, shown->title, shown->stamp);
    if (row >= 0) grid->setCurrentCell(row, 0);
}

void IndexSorter::SortIndex(SortColumn column, SortOrder order) {
    const QList<memo::IndexEntry> before = ShownRows(host_);
    if (before.isEmpty()) return;  // no memo listed: nothing to order or to write
    IndexGrid* grid = host_->Index();
    QList<memo::IndexEntry> sorted;
    QList<int> places;  // each sorted row's record, carried along with its cells
    {
        BusyCursor busy;
        QList<int> placesBefore;
        for (int row = 0; row < before.size(); ++row)
            placesBefore.append(grid->RecordPosition(row));
        const QList<int> at = memo_list::ExchangeSort(before, column, order);
        for (int row = 0; row < at.size(); ++row) {
            sorted.append(before[at[row]]);
            places.append(placesBefore[at[row]]);
            grid->item(row, 0)->setText(sorted.last().title);
            grid->item(row, 1)->setText(sorted.last().stamp);
            grid->SetRecordPosition(row, places.last());
        }
        // The boxes still hold the memo they showed: its row is selected
        // wherever the sort put it, so an update or a delete lands on it.
        SelectShownRow(host_);
    }
    const PromptAnswer answer =
        Prompts().Message(QStringLiteral("ファイルも変更しますか"), ProgramTitle(),
                          PromptButtons::YesNo, PromptIcon::Question);
    if (answer != PromptAnswer::Yes) return;
    RewriteInIndexOrder(sorted, places);
}

bool IndexSorter::RewriteInIndexOrder(const QList<memo::IndexEntry>& shown,
                                      const QList<int>& places) {
    BusyCursor busy;
    memo::MemoDocument& document = host_->Document();
    const QString path = document.Path();
    const bool changedOutside = document.ChangedOnDisk();
    // The file as it is now: another program may have written it since the
    // index was read, and the index may show an earlier sort not written.
    const memo::MemoIndex file = memo::ReadMemoIndex(path);
    if (!file.error.Ok()) {
        Prompts().Warn(
            QStringLiteral("メモファイルを読み込めないため、並べ替えを書き込めません。\n%1")
                .arg(file.error.ToString()));
        return false;
    }
    const QList<int> order = memo_list::MatchRowsToFile(shown, file.entries, places);
    bool made = false;
    if (FileError error = memo::MakeInitialCopy(path, &made); !error.Ok()) {
        Prompts().Warn(
            QStringLiteral("メモファイルを並べ替えられませんでした。ファイルは元のままです。\n%1")
                .arg(error.ToString()));
        return false;
    }
    const memo_list::ListRewriteResult result =
        memo_list::RewriteInIndexOrder(path, file.entries, order);
    if (!result.error.Ok()) {
        Prompts().Warn(
            QStringLiteral("メモファイルを並べ替えられませんでした。ファイルは元のままです。\n%1")
                .arg(result.error.ToString()));
        if (made) host_->Menu().revert->setEnabled(true);
        return false;
    }
    NoteListChange(host_, made);
    // The index shows the file only when the file held what the index did;
    // otherwise it is read again, with what is typed kept in the boxes.
    if (changedOutside || order.contains(-1) || file.entries.size() != shown.size()) {
        host_->ReloadIndexKeepingBoxes();
        return true;
    }
    // Row i is now the file's i-th record, the shown memo's among them.
    IndexGrid* grid = host_->Index();
    const std::optional<memo::ShownMemo> shownMemo = document.Shown();
    for (int row = 0; row < grid->rowCount(); ++row) {
        if (shownMemo && row < places.size() && places[row] == shownMemo->position &&
            grid->CellText(row, 0) == shownMemo->title &&
            grid->CellText(row, 1) == shownMemo->stamp) {
            document.SetShown({row, shownMemo->title, shownMemo->stamp});
        }
        grid->SetRecordPosition(row, row);
    }
    return true;
}
