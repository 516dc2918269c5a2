#include "memo/list/core/memo_search.h"

#include <QHash>
#include <QSet>
#include <algorithm>

#include "memo/list/core/list_rewrites.h"
#include "memo/list/core/search_rules.h"
#include "memo/store/memo_records.h"

namespace memo_list {

namespace {
FileError Unreadable(const QString& memoFile) {
    return FileError::Of(memoFile, FileStep::Read, QStringLiteral("ファイルを読み込めません"));
}

// Rows that no longer stand in their own places (an index sorted without
// its file, or a file another program changed): each row is matched to its
// record by title and stamp, and the bodies of all the rows searched are
// read in one pass.
FindResult FindMatchedRows(const QString& memoFile, const QList<memo::IndexEntry>& rows,
                           int startRow, const QString& search, bool matchCase) {
    FindResult result;
    const memo::MemoIndex file =
        memo::ReadMemoIndex(memoFile, int(rows.size()) + memo::kIndexLimit);
    if (!file.error.Ok()) {
        result.error = file.error;
        return result;
    }
    const QList<int> places = MatchRowsToFile(rows, file.entries);
    QHash<int, QString> bodies;
    int last = -1;
    for (int row = startRow; row < rows.size(); ++row) last = std::max(last, places[row]);
    memo::RecordReader reader(memoFile);
    memo::StoredRecord record;
    int position = -1;
    QSet<int> wanted;
    for (int row = startRow; row < rows.size(); ++row) {
        if (places[row] >= 0) wanted.insert(places[row]);
    }
    while (position < last && reader.Next(&record)) {
        if (!record.hasHeader) continue;
        ++position;
        if (wanted.contains(position)) bodies.insert(position, BodyOf(record));
    }
    if (reader.Failed()) {
        result.error = Unreadable(memoFile);
        return result;
    }
    for (int row = startRow; row < rows.size(); ++row) {
        if (ContainsText(rows[row].title, search, matchCase) ||
            (places[row] >= 0 && ContainsText(bodies.value(places[row]), search, matchCase))) {
            result.row = row;
            return result;
        }
    }
    return result;
}
}  // namespace

FindResult FindMemoRow(const QString& memoFile, const QList<memo::IndexEntry>& rows, int startRow,
                       const QString& search, bool matchCase) {
    FindResult result;
    const int n = int(rows.size());
    if (startRow < 0) startRow = 0;
    memo::RecordReader reader(memoFile);
    memo::StoredRecord record;
    int position = -1;  // header records read so far - 1
    for (int row = startRow; row < n; ++row) {
        if (ContainsText(rows[row].title, search, matchCase)) {
            result.row = row;
            return result;
        }
        // On to this row's own record, in the same pass.
        while (position < row) {
            if (!reader.Next(&record)) break;
            if (!record.hasHeader) continue;
            ++position;
        }
        if (reader.Failed()) {
            result.error = Unreadable(memoFile);
            return result;
        }
        const bool inPlace = position == row && record.hasHeader &&
                             record.title == rows[row].title && record.stamp == rows[row].stamp;
        if (!inPlace) return FindMatchedRows(memoFile, rows, row, search, matchCase);
        if (ContainsText(BodyOf(record), search, matchCase)) {
            result.row = row;
            return result;
        }
    }
    return result;
}

std::optional<PlacedMemo> ReadMemoAt(const QString& memoFile, int record) {
    memo::RecordReader reader(memoFile);
    memo::StoredRecord stored;
    int position = -1;
    while (reader.Next(&stored)) {
        if (!stored.hasHeader || ++position < record) continue;
        return PlacedMemo{stored.title, stored.stamp, BodyOf(stored), position};
    }
    return std::nullopt;
}

std::optional<PlacedMemo> LocateMemo(const QString& memoFile, int record, const QString& title,
                                     const QString& stamp) {
    memo::RecordReader reader(memoFile);
    memo::StoredRecord stored;
    std::optional<PlacedMemo> first;  // the first with the title and stamp
    int position = -1;
    while (reader.Next(&stored)) {
        if (!stored.hasHeader) continue;
        ++position;
        if (first && position > record) break;
        if (stored.title != title || stored.stamp != stamp) continue;
        // Its own place wins over an earlier twin; past it, the first found is the answer.
        if (position == record || !first) {
            first = PlacedMemo{stored.title, stored.stamp, BodyOf(stored), position};
        }
        if (position >= record) break;
    }
    return first;
}

}  // namespace memo_list
