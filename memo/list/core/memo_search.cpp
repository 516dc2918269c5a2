#include "memo/list/core/memo_search.h"

#include "memo/list/core/list_rewrites.h"
#include "memo/list/core/search_rules.h"
#include "memo/store/memo_records.h"

namespace memo_list {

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
        bool inStep = false;
        while (position < row) {
            if (!reader.Next(&record)) break;
            if (!record.hasHeader) continue;
            ++position;
        }
        inStep = position == row && record.hasHeader && record.title == rows[row].title &&
                 record.stamp == rows[row].stamp;
        QString body;
        if (inStep) {
            body = BodyOf(record);
        } else {
            const memo::MemoBody found =
                memo::ReadMemoBody(memoFile, rows[row].title, rows[row].stamp);
            if (!found.error.Ok()) {
                result.error = found.error;
                return result;
            }
            body = found.body;
        }
        if (ContainsText(body, search, matchCase)) {
            result.row = row;
            return result;
        }
    }
    if (reader.Failed()) {
        result.error =
            FileError::Of(memoFile, FileStep::Read, QStringLiteral("ファイルを読み込めません"));
    }
    return result;
}

std::optional<PlacedMemo> ReadMemoAt(const QString& memoFile, int record) {
    memo::RecordReader reader(memoFile);
    memo::StoredRecord stored;
    int position = -1;
    while (reader.Next(&stored)) {
        if (!stored.hasHeader || ++position < record) continue;
        return PlacedMemo{stored.title, stored.stamp, BodyOf(stored)};
    }
    return std::nullopt;
}

}  // namespace memo_list
