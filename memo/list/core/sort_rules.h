#pragma once

#include <QList>
#include <QString>

#include "memo/store/memo_store.h"

// Sorting the memo index: which column is the key and which way it runs.
namespace memo_list {

enum class SortColumn { Title = 0, Stamp = 1 };
enum class SortOrder { Ascending, Descending };

// Keys compare by their UTF-16 code values, case apart, with no locale:
// "A" < "a" < "b", Latin letters < "★" < hiragana.
bool KeyBefore(const QString& a, const QString& b);

// The exchange sort of the index rows: for each row i, every later row j
// whose key comes before (ascending) or after (descending) the key now at i
// trades places with it. Not stable. Returns, for each row after the sort,
// the row it stood in before.
QList<int> ExchangeSort(const QList<memo::IndexEntry>& rows, SortColumn column, SortOrder order);

}  // namespace memo_list
