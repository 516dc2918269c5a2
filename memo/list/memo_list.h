#pragma once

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
    AllFilesDialog* allFiles = nullptr;
    QAction* findAll = nullptr;  // mnFindAll "全ファイル検索(&A)"
};
MemoList AttachMemoList(MemoHost* host);
