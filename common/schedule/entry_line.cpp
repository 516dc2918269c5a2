/*
 * Splits schedule lines at their first space and decides whether a line continues the entry above
 * it. Both extent rules start from ShortFirstWord and count a line without a short first word as
 * continuation.
 */
#include "common/schedule/entry_line.h"

namespace schedule {
namespace {

// The latest first space that still leaves a short first word: position 9.
constexpr qsizetype kLastShortSpace = 8;

// Leading zeros are accepted, so 05 counts as 5, while 0, 00 and 32 are refused.
bool IsMonthlyWord(QStringView word) {
    if (word.isEmpty() || word.size() > 2) return false;
    int value = 0;
    for (QChar c : word) {
        if (c < u'0' || c > u'9') return false;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value >= 1 && value <= 31;
}

}  // namespace

std::optional<EntryLine> SplitEntryLine(QStringView line) {
    const qsizetype space = line.indexOf(u' ');
    if (space < 0) return std::nullopt;
    return EntryLine{line.left(space), line.mid(space + 1)};
}

std::optional<QStringView> ShortFirstWord(QStringView line) {
    const qsizetype space = line.left(kLastShortSpace + 1).indexOf(u' ');
    if (space < 0) return std::nullopt;
    return line.left(space);
}

bool BelongsToEntryForEdit(QStringView line) {
    const auto word = ShortFirstWord(line);
    if (!word) return true;
    // IsDateWord accepts times too, so without this test a note line starting with 10:00 would end
    // the entry.
    if (word->contains(u':') && !word->contains(u'/')) return true;
    return !IsDateWord(*word);
}

bool BelongsToEntryForCleanup(QStringView line) {
    const auto word = ShortFirstWord(line);
    if (!word) return true;
    return !IsDateWord(*word) && !IsMonthlyWord(*word);
}

}  // namespace schedule
