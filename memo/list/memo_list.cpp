#include "memo/list/memo_list.h"

#include <QAction>
#include <QMenu>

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
    list.allFiles = new AllFilesDialog(host);
    QMenu* search = host->Menu().searchMenu;
    search->addSeparator();
    list.findAll = search->addAction(QStringLiteral("全ファイル検索(&A)"));
    list.findAll->setObjectName(QStringLiteral("mnFindAll"));
    AllFilesDialog* dialog = list.allFiles;
    QObject::connect(list.findAll, &QAction::triggered, dialog, [dialog] {
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
    });
    return list;
}
