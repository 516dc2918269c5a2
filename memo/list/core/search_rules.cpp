/*
 * Finds text by code units, upper-casing copies of both sides when case is ignored, and keeps
 * search texts in fixed slots.
 */
#include "memo/list/core/search_rules.h"

namespace memo_list {

namespace {
// One-to-one upper case (no "ß" to "SS"), so positions line up.
QString Upper(QStringView text) {
    QString out(text.size(), Qt::Uninitialized);
    QChar* to = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) to[i] = text[i].toUpper();
    return out;
}
}  // namespace

qsizetype FindText(QStringView text, QStringView search, qsizetype from, bool matchCase) {
    // A start equal to the text's length is accepted and finds nothing; an empty search never
    // matches.
    if (search.isEmpty() || from < 0 || from > text.size()) return -1;
    if (matchCase) return text.indexOf(search, from, Qt::CaseSensitive);
    return QStringView(Upper(text)).indexOf(Upper(search), from, Qt::CaseSensitive);
}

bool IsBlankSearch(QStringView search) {
    for (QChar c : search) {
        if (c != u' ' && c != u'\t' && c != QChar(0x3000)) return false;
    }
    // An empty text counts as blank too.
    return true;
}

QStringList SearchHistory::Offered() const {
    QStringList out;
    for (int i = 0; i < kOffered; ++i) {
        if (!slots_[i].isEmpty()) out << slots_[i];
    }
    return out;
}

void SearchHistory::Store(const QStringList& comboItems) {
    // Slots past a shorter list keep their old text. After five offered texts, a sixth lands in
    // slot 5, which Offered does not read.
    for (int i = 0; i < kSlots && i < comboItems.size(); ++i) slots_[i] = comboItems[i];
}

}  // namespace memo_list
