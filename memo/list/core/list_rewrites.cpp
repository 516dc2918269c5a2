#include "memo/list/core/list_rewrites.h"

#include <QByteArray>
#include <algorithm>

#include "common/codepage.h"
#include "common/line_reader.h"
#include "memo/store/memo_records.h"

namespace memo_list {

namespace {

// What a pass reads of the file before it writes: the lines before the
// first header, each index row's record, and the records between them that
// no row claims. The rest of the file is left to be copied in bulk.
struct ClaimedRecords {
    QByteArray lead;
    QList<std::optional<memo::StoredRecord>> byRow;
    QList<memo::StoredRecord> unclaimed;
    int missing = 0;
};

bool SameKey(const memo::StoredRecord& record, const memo::IndexEntry& row) {
    return record.title == row.title && record.stamp == row.stamp;
}

// Record k of the file belongs to row k when it still has that row's title
// and stamp. A file another program changed since the index was read is
// matched row by row on title and stamp instead, each record claimed once,
// so nothing it wrote is dropped.
void ClaimRows(memo::RecordReader& reader, const QList<memo::IndexEntry>& rows,
               ClaimedRecords* out) {
    const int n = int(rows.size());
    out->byRow = QList<std::optional<memo::StoredRecord>>(n);
    int claimed = 0;
    int position = 0;
    memo::StoredRecord record;
    while (claimed < n && reader.Next(&record)) {
        if (!record.hasHeader) {
            out->lead = record.bytes;
            continue;
        }
        int row = -1;
        if (position < n && !out->byRow[position] && SameKey(record, rows[position])) {
            row = position;
        } else {
            for (int j = 0; j < n; ++j) {
                if (!out->byRow[j] && SameKey(record, rows[j])) {
                    row = j;
                    break;
                }
            }
        }
        ++position;
        if (row < 0) {
            out->unclaimed.append(record);
            continue;
        }
        out->byRow[row] = record;
        ++claimed;
    }
    out->missing = n - claimed;
}

bool PutAll(memo::RecordWriter& writer, const QList<memo::StoredRecord>& records) {
    for (const memo::StoredRecord& record : records) {
        if (!writer.Put(record)) return false;
    }
    return true;
}

}  // namespace

QString BodyOf(const memo::StoredRecord& record) {
    LineReader lines(LineReader::InMemory{}, record.bytes);
    if (record.hasHeader && !lines.Next()) return QString();
    QByteArray body;
    bool first = true;
    while (lines.Next()) {
        if (!first) body.append("\r\n");
        body.append(lines.LineData(), lines.LineLength());
        first = false;
    }
    return cp932::Decode(body);
}

ListRewriteResult RewriteInIndexOrder(const QString& memoFile, const QList<memo::IndexEntry>& rows,
                                      const QList<int>& order) {
    return MoveMemoInOrder(memoFile, rows, order, -1, std::nullopt);
}

QList<int> MatchRowsToFile(const QList<memo::IndexEntry>& shown,
                           const QList<memo::IndexEntry>& fileRows, const QList<int>& places) {
    QList<int> out(shown.size(), -1);
    QList<bool> taken(fileRows.size(), false);
    const auto same = [&](int i, int j) {
        return fileRows[j].title == shown[i].title && fileRows[j].stamp == shown[i].stamp;
    };
    // Every row's own place first, so no row takes another's record with the same header.
    for (int i = 0; i < shown.size(); ++i) {
        const int own = i < places.size() ? places[i] : i;
        if (own >= 0 && own < fileRows.size() && !taken[own] && same(i, own)) {
            out[i] = own;
            taken[own] = true;
        }
    }
    for (int i = 0; i < shown.size(); ++i) {
        if (out[i] >= 0) continue;
        for (int j = 0; j < fileRows.size(); ++j) {
            if (!taken[j] && same(i, j)) {
                out[i] = j;
                taken[j] = true;
                break;
            }
        }
    }
    return out;
}

QList<int> MovedOrder(int count, int from, int to) {
    QList<int> order;
    for (int i = 0; i < count; ++i) {
        if (i != from) order.append(i);
    }
    if (from >= 0 && from < count) order.insert(std::clamp(to, 0, int(order.size())), from);
    return order;
}

QList<int> MovedFileOrder(int fileCount, const QList<int>& placed, int from, int to) {
    QList<int> order;
    for (int k = 0; k < fileCount; ++k) order.append(k);
    if (from < 0 || from >= placed.size() || placed[from] < 0 || placed[from] >= fileCount) {
        return order;
    }
    const int moved = placed[from];
    order.removeOne(moved);
    const int n = int(placed.size());
    if (to <= 0) {
        order.prepend(moved);
        return order;
    }
    if (to >= n - 1) {
        order.append(moved);
        return order;
    }
    // The shown row it now follows; a row the file lacks gives way to the one above it.
    const QList<int> shownAfter = MovedOrder(n, from, to);
    for (int i = to - 1; i >= 0; --i) {
        const int before = placed[shownAfter[i]];
        if (before >= 0 && before < fileCount) {
            order.insert(order.indexOf(before) + 1, moved);
            return order;
        }
    }
    order.prepend(moved);
    return order;
}

namespace {
// The body as written by a move: as a register writes it, each line ends in
// CR LF, so a body that ends in a line break keeps its empty last line.
QByteArray MovedBodyBytes(const QString& body) {
    return memo::EncodeBody(body);
}
}  // namespace

ListRewriteResult MoveMemo(const QString& memoFile, const QList<memo::IndexEntry>& rows, int from,
                           int to, const std::optional<QString>& body) {
    const int n = int(rows.size());
    if (from < 0 || from >= n || to < 0 || to >= n) {
        return {FileError::Of(memoFile, FileStep::Abandoned, QStringLiteral("行がありません")), 0};
    }
    return MoveMemoInOrder(memoFile, rows, MovedOrder(n, from, to), from, body);
}

ListRewriteResult MoveMemoInOrder(const QString& memoFile, const QList<memo::IndexEntry>& rows,
                                  const QList<int>& order, int moved,
                                  const std::optional<QString>& body) {
    ListRewriteResult result;
    result.error = memo::RewriteWithUndoCopy(
        memoFile, [&](memo::RecordReader& reader, memo::RecordWriter& writer) {
            ClaimedRecords claimed;
            ClaimRows(reader, rows, &claimed);
            if (reader.Failed()) return false;
            result.missingRows = claimed.missing;
            // Without its own record a move has nothing to move.
            if (moved >= 0 && (moved >= claimed.byRow.size() || !claimed.byRow[moved])) {
                return false;
            }
            if (!writer.PutBytes(claimed.lead)) return false;
            QList<bool> written(claimed.byRow.size(), false);
            const auto put = [&](int row) {
                if (row < 0 || row >= claimed.byRow.size() || written[row] || !claimed.byRow[row]) {
                    return true;
                }
                written[row] = true;
                const memo::StoredRecord& record = *claimed.byRow[row];
                if (row != moved || !body || *body == BodyOf(record)) return writer.Put(record);
                // The header line keeps its own bytes; the body is the edited one.
                QByteArray bytes = record.bytes.left(record.headerLength);
                bytes.append("\r\n");
                bytes.append(MovedBodyBytes(*body));
                return writer.PutBytes(bytes);
            };
            for (int row : order) {
                if (!put(row)) return false;
            }
            for (int row = 0; row < claimed.byRow.size(); ++row) {
                if (!put(row)) return false;
            }
            return PutAll(writer, claimed.unclaimed) && reader.CopyRest(&writer);
        });
    return result;
}

}  // namespace memo_list
