/*
 * Builds the sorter, the finder and the row reordering for one host and adds the all-files search
 * to its Search menu. The menu item and other callers reach the dialog through the same allFiles
 * function, so they share one instance.
 */
#include "memo/list/memo_list.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <memory>

#include "memo/list/all_files_dialog.h"
#include "memo/list/index_sorter.h"
#include "memo/list/memo_finder.h"
#include "memo/list/row_reorder.h"
#include "memo/window/main_menu.h"
#include "memo/window/memo_host.h"

MemoList AttachMemoList(MemoHost* host) {
    MemoList list;
    list.sorter = new IndexSorter(host);
    list.finder = new MemoFinder(host);
    list.reorder = new RowReorder(host);
    // One dialog for the window's life, owned by the window once built.
    auto built = std::make_shared<QPointer<AllFilesDialog>>();
    // Copies of this lambda share the pointer through built. QPointer turns null when the dialog
    // is destroyed, so the next call builds a new one instead of returning a dangling pointer.
    list.allFiles = [host, built] {
        if (!*built) *built = new AllFilesDialog(host);
        return built->data();
    };
    QMenu* search = host->Menu().searchMenu;
    search->addSeparator();
    list.findAll = search->addAction(QStringLiteral("全ファイル検索(&A)"));
    list.findAll->setObjectName(QStringLiteral("mnFindAll"));
    QObject::connect(list.findAll, &QAction::triggered, host->HostWidget(),
                     [dialogOf = list.allFiles] {
                         AllFilesDialog* dialog = dialogOf();
                         dialog->show();
                         dialog->raise();
                         dialog->activateWindow();
                     });
    return list;
}
