/*
 * Sorts row numbers instead of the rows, so a caller can carry other per-row data along by the
 * same result.
 */
#include "memo/list/core/sort_rules.h"

#include <utility>

namespace memo_list {

bool KeyBefore(const QString& a, const QString& b) {
    // QString orders by UTF-16 code units, which is the comparison wanted.
    return QStringView(a).compare(QStringView(b), Qt::CaseSensitive) < 0;
}

QList<int> ExchangeSort(const QList<memo::IndexEntry>& rows, SortColumn column, SortOrder order) {
    const auto key = [&](int row) -> const QString& {
        return column == SortColumn::Title ? rows[row].title : rows[row].stamp;
    };
    QList<int> at(rows.size());
    for (int i = 0; i < rows.size(); ++i) at[i] = i;
    const int n = int(rows.size());
    for (int i = 0; i + 1 < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            // Looked up again for each j, since a swap changes at[i].
            const QString& a = key(at[i]);
            const QString& b = key(at[j]);
            // Equal keys do not swap, yet can still change order: titles b, b, a ascending give 2,
            // 1, 0.
            const bool swap = order == SortOrder::Ascending ? KeyBefore(b, a) : KeyBefore(a, b);
            if (swap) std::swap(at[i], at[j]);
        }
    }
    return at;
}

}  // namespace memo_list
