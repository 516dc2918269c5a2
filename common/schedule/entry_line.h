#pragma once

#include <QStringView>
#include <optional>

#include "common/schedule/date_word.h"

// Entry lines of HOZU.DAT and how far an entry reaches. An entry line is a
// date word, one space and the entry text; the lines after it that belong to
// it (a note, a memo body) are not marked in the file, so each reader decides
// by one of the two extent rules below.
namespace schedule {

// " ▼" at the end of an entry text: note or memo body lines follow.
inline constexpr char16_t kNoteMark[] = u" \u25BC";

struct EntryLine {
    QStringView dateWord;  // everything before the first space
    QStringView text;      // everything after it; may be empty or hold spaces
};

// Nothing for a line without a space. A line that begins with a space gives
// an empty date word (which has no form, so it never shows).
std::optional<EntryLine> SplitEntryLine(QStringView line);

// The first word as the extent rules see it: the characters before a first
// space at position 1 to 9 (index 0 to 8). Nothing when the line has no
// space or its first space is at position 10 or later; an empty word when the
// line begins with a space.
std::optional<QStringView> ShortFirstWord(QStringView line);

// Edit extent (the day editor): the line belongs to the entry being collected
// when it has no space or a first space at position 10 or later, when its
// first word holds ":" and no "/" (a time such as 10:00), or when its first
// word is not a date (an empty word is not a date). Otherwise it ends the
// entry and is itself read as an entry line.
bool BelongsToEntryForEdit(QStringView line);

// Clean-up extent: as the edit extent, except that a time (10:00) counts as a
// date and so ends the removed entry, and so does a monthly word (1 or 2
// digits, 1 to 31): a line such as "05 rent" that directly follows a removed
// entry is an entry of its own and stays in the file rather than going to
// the archive with the entry before it.
bool BelongsToEntryForCleanup(QStringView line);

}  // namespace schedule
