#pragma once

#include <functional>

class AllFilesDialog;
class IndexSorter;
class MemoFinder;
class MemoHost;
class QAction;
class RowReorder;

// Puts the memo list operations on the main window: the sorts, the search
// commands, reordering by dragging a row onto the index, and the search
// across every memo file (an item of its own under the Search menu).
struct MemoList {
    IndexSorter* sorter = nullptr;
    MemoFinder* finder = nullptr;
    RowReorder* reorder = nullptr;
    // The search across every memo file, built the first time it is asked
    // for (mnFindAll, or a caller): nothing of it is seen before then, and
    // the first window shows sooner without it.
    std::function<AllFilesDialog*()> allFiles;
    QAction* findAll = nullptr;  // mnFindAll "全ファイル検索(&A)"
};
MemoList AttachMemoList(MemoHost* host);
