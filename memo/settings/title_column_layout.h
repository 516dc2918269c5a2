#pragma once

#include <QString>

// Geometry of the index display modes and of LayoutMainWindow, in twips,
// without widgets: the window asks for numbers and places its controls.
namespace memo {

constexpr int kTitleColumnWidth = 3200;  // T, fixed at start-up
constexpr int kStampColumnWidth = 1030;  // S, fixed at start-up
constexpr int kBaseWidth = 8745;         // reference size of the resize rule
constexpr int kBaseHeight = 4800;

// Column 0 (title) and column 1 (stamp) widths of Grid2, its width and the
// left edge shared by Text1 and Picture2. Defaults are the start-up values.
struct TitleColumnGeometry {
    int column0Width = kTitleColumnWidth;
    int column1Width = kStampColumnWidth;
    int gridWidth = 4575;
    int bodyLeft = 4740;

    bool operator==(const TitleColumnGeometry&) const = default;
};

struct TitleColumnChange {
    TitleColumnGeometry geometry;
    QString mode;            // the new TitleColumnMode text
    bool runLayout = false;  // run LayoutMainWindow afterwards
};

// ApplyTitleColumnMode. mode is "NO", "N1", "N2", "MID" or "YES" ("Yes" is
// taken as "YES"). From the menu (atStartup false) every field is set and the
// layout runs; "MID" and "YES" give the "NO" geometry with their own column
// widths. At start-up (from the TimeStamp entry) "NO", "MID" and "YES" set
// the column widths only, "N1" uses grid width 3560 and left edge 3760,
// "YES" becomes "Yes", and the layout does not run (start-up runs it later).
// Any other mode changes nothing and keeps the given text.
TitleColumnChange ApplyTitleColumnMode(const TitleColumnGeometry& current, const QString& mode,
                                       bool atStartup);
// The same, starting from the start-up geometry.
TitleColumnGeometry GeometryForMode(const QString& mode, bool atStartup);

// What the stamp column shows at a described width: nothing (1 twip), the
// date "yy/mm/dd" (S) or the whole "yy/mm/dd hh:nn" (S + 700 and wider).
enum class StampShown { Nothing, Date, DateAndTime };
StampShown StampShownAt(int column1Width);

// Column widths (in any one unit) that show whole stamps: when the stamp
// column is narrower than `neededStamp`, the text it shows in this font,
// it grows to that, and the title column gives up as much (never below 1)
// so that the two still fit the grid. A hidden stamp column stays hidden.
struct ColumnWidths {
    int title = 0;
    int stamp = 0;
    bool operator==(const ColumnWidths&) const = default;
};
ColumnWidths FitStampColumn(ColumnWidths described, int neededStamp);

// Width of Text1 and Picture2: "N1" 4730 + dW, "N2" 5430 + dW, else 3700 + dW.
int BodyBoxWidth(const QString& mode, int dW);

// What LayoutMainWindow changes for a window of outer size W x H (twips).
struct MainLayout {
    bool tabStripSized = false;  // only in the normal window state
    int tabStripWidth = 0;       // W - 250 (never below 0)
    int tabStripHeight = 0;      // H - 1170 (never below 0)

    bool controlsPlaced = false;  // only when W > 5745 and H > 2200
    int newButtonLeft = 0;        // 7850 + dW
    int bodyBoxWidth = 0;         // Text1 and Picture2, BodyBoxWidth(mode, dW)
    int titleWidth = 0;           // 3000 + dW
    int bodyHeight = 0;           // 3040 + dH
    int indexHeight = 0;          // 3040 + dH
    int drawingHeight = 0;        // 2660 + dH
    int bottomRowTop = 0;         // SSRibbon1(0..6) and HScroll1 top, 3740 + dH

    bool operator==(const MainLayout&) const = default;
};
MainLayout ComputeMainLayout(int W, int H, const QString& mode, bool normalState);

// The numbers above were drawn for a window whose outer size exceeds its
// client area (below the menu bar) by a sizable frame, a caption and a
// one-line menu bar: 120 twips across, 690 down. So at 8745 x 4800 the tab
// strip ends at the client area's bottom edge. Frames differ between
// desktops; laying out the client area as that window's keeps the controls
// filling it whatever this desktop draws around it.
constexpr int kReferenceFrameWidth = 120;
constexpr int kReferenceFrameHeight = 690;
// ComputeMainLayout for a client area of clientW x clientH twips.
MainLayout ComputeClientLayout(int clientW, int clientH, const QString& mode, bool normalState);

// Window rectangle in twips.
struct WindowRect {
    int left = 0;
    int top = 0;
    int width = kBaseWidth;
    int height = kBaseHeight;

    bool operator==(const WindowRect&) const = default;
};

// Start-up placement before reading the settings: centred at 11475 x 6180,
// then sized 8745 x 4800 with the top-left corner kept.
WindowRect InitialWindowRect(int screenWidth, int screenHeight);

// Start-up placement after reading the settings: a width or height beyond the
// screen's is cut to the screen's; then a window whose left edge is
// beyond screen width - width is centred horizontally, likewise vertically;
// then a width below 4215 becomes 8745 and a height below 2600 becomes 4800.
// Last, a window that lies wholly left of or above the screen (right or
// bottom edge at or before 0) is centred on that axis, so it cannot be lost.
WindowRect KeepOnScreen(WindowRect rect, int screenWidth, int screenHeight);

}  // namespace memo
