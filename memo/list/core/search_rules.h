#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The comparison of the memo search and the remembered search texts.
namespace memo_list {

// Where `search` first occurs in `text` at or after `from` (0-based), or -1.
// Without matchCase both sides are compared in upper case, character by
// character, so positions in the text stay what they are.
qsizetype FindText(QStringView text, QStringView search, qsizetype from, bool matchCase);
inline bool ContainsText(QStringView text, QStringView search, bool matchCase) {
    return FindText(text, search, 0, matchCase) >= 0;
}

// A search text that holds nothing but blanks (half- or full-width spaces,
// tabs) finds nothing worth showing and is refused.
bool IsBlankSearch(QStringView search);

// SearchHistory: eleven slots; the dialog offers the non-empty ones of
// slots 0 to 4 and, on a search, stores its list with the new text appended
// from slot 0 on. So the first five texts of a run stay offered.
class SearchHistory {
public:
    static constexpr int kSlots = 11;
    static constexpr int kOffered = 5;

    QStringList Offered() const;
    // The dialog's list after a search: what it offered and the text searched.
    void Store(const QStringList& comboItems);
    QString Slot(int i) const { return slots_[i]; }

private:
    QString slots_[kSlots];
};

}  // namespace memo_list
