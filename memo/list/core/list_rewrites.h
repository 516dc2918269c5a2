#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "common/atomic_file.h"
#include "memo/store/memo_records.h"
#include "memo/store/memo_store.h"

// The rewrites of the memo list: the file in the index's new order, and one
// memo moved to another place. Each is one pass through the store's rewrite
// (one atomic replace, the undo copy kept first). Index rows stand for their
// own records by position; records the index does not hold (beyond its
// hundred rows, or written by another program since the index was read) are
// never dropped, and every record not rewritten keeps its bytes.
namespace memo_list {

struct ListRewriteResult {
    FileError error;
    // Rows whose memo is no longer in the file (another program removed it).
    int missingRows = 0;
};

// `rows`: the index as it was read (row i = the i-th record of the file);
// `order`: for each row of the sorted index, the row it stood in before.
// The file becomes: the lines before its first header, the rows' records in
// the new order, the rows `order` does not name, then the records the index
// does not hold in file order.
ListRewriteResult RewriteInIndexOrder(const QString& memoFile, const QList<memo::IndexEntry>& rows,
                                      const QList<int>& order);

// For each row shown (an index that may have been sorted without the file),
// the row of `fileRows` (the file's own order) it stands for; -1 for a row
// the file lacks. A row claims its own place first (`places[i]`, the record
// it was listed from; i when not given) while that record still has its
// title and stamp, so two memos with one header keep apart; the rows left
// take the first free record with their title and stamp, in file order.
QList<int> MatchRowsToFile(const QList<memo::IndexEntry>& shown,
                           const QList<memo::IndexEntry>& fileRows, const QList<int>& places = {});

// The order of `count` rows once row `from` has become row `to`.
QList<int> MovedOrder(int count, int from, int to);

// The file's own order of `fileCount` records once the record of shown row
// `from` has become shown row `to`; `placed` is MatchRowsToFile of the shown
// rows. Only that record moves: first for the top, after the last listed
// record for the end, else right after the record of the shown row it now
// follows. The others keep the file's order, whatever order the rows show.
QList<int> MovedFileOrder(int fileCount, const QList<int>& placed, int from, int to);

// Moves the record of row `from` so that it becomes row `to` among the index
// rows; records after the index rows stay where they are. `body` (stored
// form, CR LF) is the moved memo's body as the body box holds it: when it
// differs from the stored body it is written in its place, as a register
// writes a body (a line break at its end keeps its empty last line). A moved memo that is no longer
// in the file abandons the move (FileStep::Abandoned, missingRows = 1).
ListRewriteResult MoveMemo(const QString& memoFile, const QList<memo::IndexEntry>& rows, int from,
                           int to, const std::optional<QString>& body);
// The same move, with the rows written in `order` (MovedOrder of an index
// that may have been sorted without the file); `moved` is the moved memo's
// row of `rows`.
ListRewriteResult MoveMemoInOrder(const QString& memoFile, const QList<memo::IndexEntry>& rows,
                                  const QList<int>& order, int moved,
                                  const std::optional<QString>& body);

// The stored body of a record (its lines after the header joined with CR LF).
QString BodyOf(const memo::StoredRecord& record);

}  // namespace memo_list
