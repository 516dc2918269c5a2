#pragma once

class IndexSorter;
class MemoFinder;
class MemoHost;
class RowReorder;

// Puts the memo list operations on the main window: the sorts, the search
// commands and reordering by dragging a row onto the index.
struct MemoList {
    IndexSorter* sorter = nullptr;
    MemoFinder* finder = nullptr;
    RowReorder* reorder = nullptr;
};
MemoList AttachMemoList(MemoHost* host);
