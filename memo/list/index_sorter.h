#pragma once

#include <QList>
#include <QObject>

#include "memo/list/core/sort_rules.h"
#include "memo/store/memo_store.h"

class MemoHost;

// The three sorts of the View menu (mnSort, mnOld, mnN): SortIndex orders
// the index rows, then asks whether the memo file is to follow.
class IndexSorter : public QObject {
    Q_OBJECT
public:
    explicit IndexSorter(MemoHost* host);

    void SortIndex(memo_list::SortColumn column, memo_list::SortOrder order);

private:
    // The memo file in the order the index shows; false after telling why not.
    // `places`: each row's record as the index listed it.
    bool RewriteInIndexOrder(const QList<memo::IndexEntry>& shown, const QList<int>& places);

    MemoHost* host_;
};

// The index rows as shown (title, stamp); none while the index is disabled.
QList<memo::IndexEntry> ShownRows(MemoHost* host);
// Selects the row that lists the memo in the boxes, when one does.
void SelectShownRow(MemoHost* host);
// After a change of the memo file: undo can take it back, as after registering.
void NoteListChange(MemoHost* host, bool initialCopyMade);
