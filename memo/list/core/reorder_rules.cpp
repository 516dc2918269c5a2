#include "memo/list/core/reorder_rules.h"

#include <cmath>

namespace memo_list {

int RowBoundary(double y, double rowPitch) {
    return int(std::floor((y - rowPitch / 2) / rowPitch));
}

int ReorderTarget(int currentRow, int startBoundary, int dropBoundary) {
    return currentRow + dropBoundary - startBoundary - 1;
}

namespace {
ReorderDecision SamePlace(int row) {
    return {ReorderDecision::Kind::SamePlace, QStringLiteral("移動先が移動元と同じ場所です。"),
            false, row};
}
}  // namespace

ReorderDecision DecideReorder(int r, int n, int t) {
    using Kind = ReorderDecision::Kind;
    // Even the first row goes "to the top": the file is written with it
    // still first, and with the edits of its body.
    if (t < 0) return {Kind::Top, QStringLiteral("データを先頭に移動します。"), true, 0};
    if (t == r) {
        if (r >= n - 1) return SamePlace(r);
        return {Kind::OneDown, QStringLiteral("データを１つ下に移動します。"), true, r + 1};
    }
    if (t == r - 1) return SamePlace(r);
    if (t >= n - 1) {
        if (r == n - 1) return SamePlace(r);
        return {Kind::Last, QStringLiteral("データを最後に移動します。"), true, n - 1};
    }
    // "t + 2 番目": the memo becomes the (t + 2)-th row, moving up or down.
    const int place = t + 2;
    return {Kind::ToPlace,
            QStringLiteral("データを") + QLatin1Char(' ') + QString::number(place) +
                QStringLiteral("番目に移動します。"),
            true, place - 1};
}

}  // namespace memo_list
