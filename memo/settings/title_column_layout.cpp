/*
 * Turns a display mode name, a window size or a saved window rectangle into plain numbers in
 * twips, and touches no widget. ApplyTitleColumnMode produces the column geometry and says whether
 * the main layout must follow; ComputeMainLayout then derives control sizes from how far the
 * window differs from the base size, with the mode deciding the body width. The functions share no
 * mutable state, so each result depends on the arguments and the constants alone.
 */
#include "memo/settings/title_column_layout.h"

#include <algorithm>

namespace memo {

namespace {

constexpr int T = kTitleColumnWidth;
constexpr int S = kStampColumnWidth;

// The "NO" row of the menu: the widest title column, the stamp hidden.
TitleColumnGeometry WideTitle() {
    return TitleColumnGeometry{T + S - 1, 1, 4575, 4740};
}

}  // namespace

TitleColumnChange ApplyTitleColumnMode(const TitleColumnGeometry& current, const QString& mode,
                                       bool atStartup) {
    // The geometry starts as a copy of the current one, so a branch that sets just the column
    // widths leaves gridWidth and bodyLeft as they were.
    TitleColumnChange change{current, mode, !atStartup};
    TitleColumnGeometry& g = change.geometry;
    const bool yes = mode == u"YES" || mode == u"Yes";
    if (mode == u"NO") {
        if (atStartup) {
            g.column0Width = T + S - 1;
            g.column1Width = 1;
        } else {
            g = WideTitle();
        }
    } else if (mode == u"N1") {
        g = TitleColumnGeometry{T - 1, 1, T + 350, 4740 - S};
        if (atStartup) {
            g.gridWidth = T + 360;
            g.bodyLeft = 4740 - S + 50;
        }
    } else if (mode == u"N2") {
        g = TitleColumnGeometry{T - 1 - 700, 1, T - 360, 4740 - S - 700};
    } else if (mode == u"MID" || yes) {
        // From the menu the grid width and left edge must be reset first, since "N1" or "N2" may
        // have narrowed them. "YES" then moves 700 from title to stamp: 2500 + 1730, the same 4230
        // as 3200 + 1030.
        if (!atStartup) g = WideTitle();
        g.column0Width = yes ? T - 700 : T;
        g.column1Width = yes ? S + 700 : S;
        if (yes) change.mode = atStartup ? QStringLiteral("Yes") : QStringLiteral("YES");
    } else {
        change.runLayout = false;
    }
    return change;
}

TitleColumnGeometry GeometryForMode(const QString& mode, bool atStartup) {
    return ApplyTitleColumnMode(TitleColumnGeometry{}, mode, atStartup).geometry;
}

StampShown StampShownAt(int column1Width) {
    if (column1Width <= 1) return StampShown::Nothing;
    return column1Width >= S + 700 ? StampShown::DateAndTime : StampShown::Date;
}

// Example: {3200, 1030} with 1200 needed grows the stamp by 170 and gives {3030, 1200}.
ColumnWidths FitStampColumn(ColumnWidths described, int neededStamp) {
    if (described.stamp <= 1 || neededStamp <= described.stamp) return described;
    const int grow = neededStamp - described.stamp;
    return ColumnWidths{std::max(1, described.title - grow), neededStamp};
}

// The extra widths mirror the smaller bodyLeft values, so the right edge stays put: 4740 + 3700,
// 3710 + 4730 and 3010 + 5430 all make 8440.
int BodyBoxWidth(const QString& mode, int dW) {
    if (mode == u"N1") return 4730 + dW;
    if (mode == u"N2") return 5430 + dW;
    return 3700 + dW;
}

MainLayout ComputeMainLayout(int W, int H, const QString& mode, bool normalState) {
    MainLayout layout;
    if (normalState) {
        layout.tabStripSized = true;
        layout.tabStripWidth = std::max(0, W - 250);
        layout.tabStripHeight = std::max(0, H - 1170);
    }
    const int dW = W - kBaseWidth;
    const int dH = H - kBaseHeight;
    // Below this limit the control fields stay 0 and controlsPlaced stays false, so a caller must
    // test the flag before using them. At the smallest accepted width, dW = -2999, titleWidth is
    // still 1.
    if (!(dW > -3000 && dH > -2600)) return layout;
    layout.controlsPlaced = true;
    layout.newButtonLeft = 7850 + dW;
    layout.bodyBoxWidth = BodyBoxWidth(mode, dW);
    layout.titleWidth = 3000 + dW;
    layout.bodyHeight = 3040 + dH;
    layout.indexHeight = 3040 + dH;
    layout.drawingHeight = 2660 + dH;
    layout.bottomRowTop = 3740 + dH;
    return layout;
}

// A client area of 8625 x 4110 counts as the 8745 x 4800 window, so dW and dH are 0.
MainLayout ComputeClientLayout(int clientW, int clientH, const QString& mode, bool normalState) {
    return ComputeMainLayout(clientW + kReferenceFrameWidth, clientH + kReferenceFrameHeight, mode,
                             normalState);
}

WindowRect InitialWindowRect(int screenWidth, int screenHeight) {
    return WindowRect{(screenWidth - 11475) / 2, (screenHeight - 6180) / 2, kBaseWidth,
                      kBaseHeight};
}

WindowRect KeepOnScreen(WindowRect r, int screenWidth, int screenHeight) {
    // A size kept from a larger screen would centre the window with its menu
    // bar and toolbar beyond this screen's edges; the desktop would not let a
    // window grow past the screen either, so it is cut to the screen first.
    r.width = std::min(r.width, screenWidth);
    r.height = std::min(r.height, screenHeight);
    // After the cut above, screenWidth - r.width cannot be negative, so the centred position is
    // never left of the screen.
    if (r.left > screenWidth - r.width) r.left = (screenWidth - r.width) / 2;
    if (r.top > screenHeight - r.height) r.top = (screenHeight - r.height) / 2;
    if (r.width < 4215) r.width = kBaseWidth;
    if (r.height < 2600) r.height = kBaseHeight;
    // A window wholly left of or above the screen could never be reached.
    if (r.left + r.width <= 0) r.left = (screenWidth - r.width) / 2;
    if (r.top + r.height <= 0) r.top = (screenHeight - r.height) / 2;
    return r;
}

}  // namespace memo
