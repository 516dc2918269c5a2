#include "memo/list/memo_list.h"

#include "memo/list/index_sorter.h"
#include "memo/list/memo_finder.h"
#include "memo/list/row_reorder.h"

MemoList AttachMemoList(MemoHost* host) {
    MemoList list;
    list.sorter = new IndexSorter(host);
    list.finder = new MemoFinder(host);
    list.reorder = new RowReorder(host);
    return list;
}
