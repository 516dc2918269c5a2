#pragma once

#include <QString>

#include "common/atomic_file.h"

// Deleting a memo from its file, and deleting a whole memo file so that undo
// can bring it back.
namespace special {

struct DeleteResult {
    bool found = false;  // a record with that header was in the file
    FileError error;
};

// Removes the first record whose header line begins with "[" title "] "
// stamp: its header and body lines up to the next header line. Every other
// line keeps its bytes. The undo copy is saved first. When no such record is
// in the file, the file is left as it is (found = false, no error).
DeleteResult DeleteMemoRecord(const QString& memoFile, const QString& title, const QString& stamp);

// Moves a memo file to its undo copy (an older copy is replaced), so that
// undo can rename it back. A missing file is no error and moves nothing;
// *moved tells whether a file was moved. A file whose undo copy name may not
// be touched (MayTouchCopy) is refused and stays.
FileError MoveMemoFileToUndoCopy(const QString& memoFile, bool* moved = nullptr);

}  // namespace special
