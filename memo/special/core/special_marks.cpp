/*
 * Decides from the marks in a title what opening the memo does.
 */
#include "memo/special/core/special_marks.h"

namespace special {

bool StartsWithMark(QStringView title, char16_t mark) {
    // The empty test must come first, since front() needs a character.
    return !title.isEmpty() && title.front() == QChar(mark);
}

OpenKind OpenKindOf(QStringView title) {
    if (StartsWithMark(title, kSoundMark)) return OpenKind::PlaySound;
    if (StartsWithMark(title, kAnythingMark) || StartsWithMark(title, kDrawingMark)) {
        return OpenKind::OpenFile;
    }
    if (StartsWithMark(title, kHyperMark)) return OpenKind::Hyper;
    // Searches the whole title, so it must follow the first-character tests.
    if (title.contains(QChar(kScheduleMark))) return OpenKind::Schedule;
    return OpenKind::ShowOnly;
}

}  // namespace special
