#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "common/atomic_file.h"
#include "memo/store/memo_store.h"

// FindMemo without widgets: the first index row, from a given one on, whose
// title or body holds the search text. One pass over the file serves every
// row, and it stops at the answer.
namespace memo_list {

struct FindResult {
    int row = -1;  // -1: no row from `startRow` on holds the text
    FileError error;
};

// Row k stands for the k-th record of the file. When the file no longer has
// that row's title and stamp in that place (an index sorted without its
// file, or a file another program changed), rows are matched to records by
// title and stamp, each record once, still in one pass.
FindResult FindMemoRow(const QString& memoFile, const QList<memo::IndexEntry>& rows, int startRow,
                       const QString& search, bool matchCase);

// The memo at a place of a file (0-based among its headers), beyond the
// index's hundred rows too; nullopt when the file has no such memo.
struct PlacedMemo {
    QString title;
    QString stamp;
    QString body;     // CR LF between lines
    int record = -1;  // its place among the file's headers, 0-based
};
std::optional<PlacedMemo> ReadMemoAt(const QString& memoFile, int record);

// The memo found at `record` by a search, as the file holds it now: that
// place while the memo there still has this title and stamp, else the first
// memo that has them (the file changed since: a memo registered above it
// moves it down); nullopt when none has. One pass over the file.
std::optional<PlacedMemo> LocateMemo(const QString& memoFile, int record, const QString& title,
                                     const QString& stamp);

}  // namespace memo_list
