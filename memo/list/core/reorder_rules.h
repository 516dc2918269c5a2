#pragma once

#include <QString>

// Where a dragged index row goes and what the confirmation says.
namespace memo_list {

// RowPitch-based row boundary of a y coordinate (twips, index coordinates):
// floor((y - pitch / 2) / pitch).
int RowBoundary(double y, double rowPitch);

// ReorderTarget: the row after which the memo is to be put; below 0 means the top.
int ReorderTarget(int currentRow, int startBoundary, int dropBoundary);

struct ReorderDecision {
    enum class Kind { Top, OneDown, SamePlace, Last, ToPlace };
    Kind kind = Kind::SamePlace;
    QString message;
    // OK and Cancel with the exclamation icon; the same-place message has OK only.
    bool asks = false;
    // The memo's place among the index rows once moved (0-based); equal to
    // the current row when nothing moves.
    int newRow = 0;
};

// The confirmation rules for moving row `currentRow` of `rowCount` rows
// after row `target`. The memo lands where the message says; the same-place
// message is given whenever it would stay where it is, except for the top,
// which rewrites the file with the first memo still first.
ReorderDecision DecideReorder(int currentRow, int rowCount, int target);

}  // namespace memo_list
