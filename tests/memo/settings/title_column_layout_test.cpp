/*
 * Checks the window geometry rules on plain numbers, without opening a window. A title column mode
 * gives a column geometry and says whether a layout run must follow; the body box width then comes
 * from the mode and the window's growth over the reference width, and feeds the main layout. The
 * last tests cover the stamp column and the window's place on the screen. Window sizes are in
 * twips, and the tables depend on each other: a mode's left edge and its box width must change
 * together.
 */
#include "memo/settings/title_column_layout.h"

#include <gtest/gtest.h>

#include "tests/memo/settings/settings_test_support.h"

namespace memo {
namespace {

using namespace Qt::StringLiterals;

// The menu and start-up tables differ in N1's grid width and left edge, 3550 and 3710 against 3560
// and 3760, and in the stored spelling of YES. Only a known mode from the menu asks for a layout
// run. An empty mode, or WIDE from the menu, is kept as text and leaves the geometry alone.
TEST(ApplyTitleColumnMode, MenuAndStartupTables) {
    const struct {
        QString mode;
        bool atStartup;
        TitleColumnGeometry geometry;
        QString newMode;
        bool runLayout;
    } cases[] = {
        {u"NO"_s, false, {4229, 1, 4575, 4740}, u"NO"_s, true},
        {u"N1"_s, false, {3199, 1, 3550, 3710}, u"N1"_s, true},
        {u"N2"_s, false, {2499, 1, 2840, 3010}, u"N2"_s, true},
        {u"MID"_s, false, {3200, 1030, 4575, 4740}, u"MID"_s, true},
        {u"YES"_s, false, {2500, 1730, 4575, 4740}, u"YES"_s, true},
        {u"Yes"_s, false, {2500, 1730, 4575, 4740}, u"YES"_s, true},
        {u""_s, false, {3200, 1030, 4575, 4740}, u""_s, false},
        {u"WIDE"_s, false, {3200, 1030, 4575, 4740}, u"WIDE"_s, false},
        {u"NO"_s, true, {4229, 1, 4575, 4740}, u"NO"_s, false},
        {u"N1"_s, true, {3199, 1, 3560, 3760}, u"N1"_s, false},
        {u"N2"_s, true, {2499, 1, 2840, 3010}, u"N2"_s, false},
        {u"MID"_s, true, {3200, 1030, 4575, 4740}, u"MID"_s, false},
        {u"YES"_s, true, {2500, 1730, 4575, 4740}, u"Yes"_s, false},
        {u""_s, true, {3200, 1030, 4575, 4740}, u""_s, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.mode.toStdString() << (c.atStartup ? " start-up" : " menu"));
        // Each row starts from the default geometry, so a field the mode does not set shows its
        // default; start-up NO gets its grid width and left edge this way.
        const TitleColumnChange change =
            ApplyTitleColumnMode(TitleColumnGeometry{}, c.mode, c.atStartup);
        EXPECT_EQ(change.geometry, c.geometry);
        EXPECT_EQ(change.mode, c.newMode);
        EXPECT_EQ(change.runLayout, c.runLayout);
        EXPECT_EQ(GeometryForMode(c.mode, c.atStartup), c.geometry);
    }
}

TEST(ApplyTitleColumnMode, MenuModesSetEveryFieldWhateverCameBefore) {
    const QString modes[] = {u"NO"_s, u"N1"_s, u"N2"_s, u"MID"_s, u"YES"_s};
    for (const QString& from : modes) {
        for (const QString& to : modes) {
            SCOPED_TRACE((from + u" -> "_s + to).toStdString());
            // Starting from what another mode left exposes a field that is not set: if MID forgot
            // the grid width, it would pass from the defaults, but after N2 it would keep 2840
            // instead of 4575.
            const TitleColumnGeometry before = ApplyTitleColumnMode({}, from, false).geometry;
            EXPECT_EQ(ApplyTitleColumnMode(before, to, false).geometry, GeometryForMode(to, false));
        }
    }
    // The start-up N1 geometry is left by choosing N1 from the menu.
    const TitleColumnGeometry started = GeometryForMode(u"N1"_s, true);
    EXPECT_EQ(ApplyTitleColumnMode(started, u"N1"_s, false).geometry,
              (TitleColumnGeometry{3199, 1, 3550, 3710}));
    // N2 back to NO restores the grid width and the body's left edge.
    const TitleColumnGeometry narrow = GeometryForMode(u"N2"_s, false);
    const TitleColumnGeometry wide = ApplyTitleColumnMode(narrow, u"NO"_s, false).geometry;
    EXPECT_EQ(wide.gridWidth, 4575);
    EXPECT_EQ(wide.bodyLeft, 4740);
}

TEST(ApplyTitleColumnMode, BodyBoxEnds305InsideTheRightEdgeInEveryMenuMode) {
    for (const QString& mode : {u"NO"_s, u"N1"_s, u"N2"_s, u"MID"_s, u"YES"_s}) {
        for (const int W : {5746, 8745, 12000}) {
            SCOPED_TRACE(testing::Message() << mode.toStdString() << " " << W);
            const int left = GeometryForMode(mode, false).bodyLeft;
            // For N2 at 12000 the growth is 3255, so the box is 5430 + 3255 = 8685 wide and ends
            // at 3010 + 8685 = 11695, which is 12000 - 305.
            EXPECT_EQ(left + BodyBoxWidth(mode, W - kBaseWidth), W - 305);
        }
    }
    // At start-up N1 leaves the box 50 twips further right.
    EXPECT_EQ(GeometryForMode(u"N1"_s, true).bodyLeft + BodyBoxWidth(u"N1"_s, 0), 8745 - 255);
}

// The width is a base for the mode plus dW, which may be negative: N2 with 1255 gives 5430 + 1255
// = 6685. The match is case-sensitive, so n1 gets the same 3700 base as NO.
TEST(BodyBoxWidth, ByMode) {
    const struct {
        QString mode;
        int dW;
        int width;
    } cases[] = {
        {u"N1"_s, 0, 4730},    {u"N2"_s, 0, 5430}, {u"NO"_s, 0, 3700}, {u"MID"_s, 100, 3800},
        {u"Yes"_s, -50, 3650}, {u""_s, 0, 3700},   {u"n1"_s, 0, 3700}, {u"N2"_s, 1255, 6685},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BodyBoxWidth(c.mode, c.dW), c.width) << c.mode.toStdString() << " " << c.dW;
    }
}

TEST(ComputeMainLayout, ReferenceSizeAndGrownWindow) {
    // At the reference size the growth is zero, so these are the base values. The second call adds
    // 1255 to the widths and 1200 to the heights, with N1's 4730 as the body box base.
    MainLayout l = ComputeMainLayout(8745, 4800, u"NO"_s, true);
    ASSERT_TRUE(l.tabStripSized);
    ASSERT_TRUE(l.controlsPlaced);
    EXPECT_EQ(l.tabStripWidth, 8495);
    EXPECT_EQ(l.tabStripHeight, 3630);
    EXPECT_EQ(l.newButtonLeft, 7850);
    EXPECT_EQ(l.bodyBoxWidth, 3700);
    EXPECT_EQ(l.titleWidth, 3000);
    EXPECT_EQ(l.bodyHeight, 3040);
    EXPECT_EQ(l.indexHeight, 3040);
    EXPECT_EQ(l.drawingHeight, 2660);
    EXPECT_EQ(l.bottomRowTop, 3740);

    l = ComputeMainLayout(10000, 6000, u"N1"_s, true);  // dW 1255, dH 1200
    EXPECT_EQ(l.tabStripWidth, 9750);
    EXPECT_EQ(l.tabStripHeight, 4830);
    EXPECT_EQ(l.newButtonLeft, 9105);
    EXPECT_EQ(l.bodyBoxWidth, 5985);
    EXPECT_EQ(l.titleWidth, 4255);
    EXPECT_EQ(l.bodyHeight, 4240);
    EXPECT_EQ(l.indexHeight, 4240);
    EXPECT_EQ(l.drawingHeight, 3860);
    EXPECT_EQ(l.bottomRowTop, 4940);
}

TEST(ComputeMainLayout, SmallWindowsMoveOnlyTheTabStrip) {
    // The two flags are independent. A normal window gets its strip at each of these sizes, while
    // a maximized one does not; the controls need a width above 5745 and a height above 2200.
    const struct {
        int W;
        int H;
        bool normal;
        bool tabStrip;
        bool controls;
    } cases[] = {
        {5745, 4800, true, true, false},   {5746, 4800, true, true, true},
        {8745, 2200, true, true, false},   {8745, 2201, true, true, true},
        {5000, 2000, true, true, false},   {9000, 6000, false, false, true},
        {5000, 6000, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.W << " x " << c.H << (c.normal ? "" : " maximized"));
        const MainLayout l = ComputeMainLayout(c.W, c.H, u"NO"_s, c.normal);
        EXPECT_EQ(l.tabStripSized, c.tabStrip);
        EXPECT_EQ(l.controlsPlaced, c.controls);
        if (c.tabStrip) {
            EXPECT_EQ(l.tabStripWidth, c.W - 250);
            EXPECT_EQ(l.tabStripHeight, c.H - 1170);
        }
    }
    // 100 - 250 and 100 - 1170 are negative, so both sizes stop at 0.
    const MainLayout tiny = ComputeMainLayout(100, 100, u"NO"_s, true);
    EXPECT_EQ(tiny.tabStripWidth, 0);
    EXPECT_EQ(tiny.tabStripHeight, 0);
}

// The client area is laid out as the described window's: whatever frame
// this desktop draws, the tab strip reaches the client area's bottom edge.
TEST(ComputeClientLayout, TabStripFillsTheClientArea) {
    for (const int clientW : {8625, 8745, 12000}) {
        for (const int clientH : {4110, 4425, 7000}) {
            SCOPED_TRACE(testing::Message() << clientW << " x " << clientH);
            const MainLayout l = ComputeClientLayout(clientW, clientH, u""_s, true);
            // The layout expects a window 690 higher than the client area: a client height of 4425
            // gives a strip of 4425 + 690 - 1170 = 3945, and 480 + 3945 is the bottom edge again.
            EXPECT_EQ(480 + l.tabStripHeight, clientH);
            EXPECT_EQ(60 + l.tabStripWidth, clientW - 70);
            EXPECT_EQ(960 + l.indexHeight, clientH - 110);
            EXPECT_EQ(l, ComputeMainLayout(clientW + 120, clientH + 690, u""_s, true));
        }
    }
}

TEST(StampColumn, WhatItShowsAndHowItGrows) {
    // A width of 1 stands for a hidden column. The extra 700 below is also the step from MID's
    // 1030 to YES's 1730.
    EXPECT_EQ(StampShownAt(1), StampShown::Nothing);
    EXPECT_EQ(StampShownAt(kStampColumnWidth), StampShown::Date);
    EXPECT_EQ(StampShownAt(kStampColumnWidth + 700), StampShown::DateAndTime);
    // Growing keeps the sum of both widths: 213 + 69 = 282, so a stamp of 72 leaves 210. In the
    // last row the title would fall to -8 and stops at 1, so there the sum rises from 72 to 81.
    const struct {
        ColumnWidths described;
        int needed;
        ColumnWidths fitted;
    } cases[] = {
        {{213, 69}, 60, {213, 69}},  // the text fits: the described widths
        {{213, 69}, 69, {213, 69}},  // exactly
        {{213, 69}, 72, {210, 72}},  // grows, the title column gives as much
        {{167, 115}, 121, {161, 121}}, {{282, 1}, 72, {282, 1}},  // a hidden stamp stays hidden
        {{3, 69}, 80, {1, 80}},                                   // the title column keeps one unit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.described.title << "+" << c.described.stamp << " needs " << c.needed);
        const ColumnWidths got = FitStampColumn(c.described, c.needed);
        EXPECT_EQ(got.title, c.fitted.title);
        EXPECT_EQ(got.stamp, c.fitted.stamp);
    }
}

TEST(WindowPlacement, CentredStartAndKeptOnScreen) {
    const int sw = 15360;  // 1024 x 768 at 15 twips per pixel
    const int sh = 11520;
    // The start position has its own rule: KeepOnScreen centres this size at 3307, 3360, yet
    // leaves this rectangle where it is.
    EXPECT_EQ(InitialWindowRect(sw, sh), (WindowRect{1942, 2670, 8745, 4800}));

    // Left and top are judged separately: 6616 + 8745 = 15361 passes 15360, so left becomes (15360
    // - 8745) / 2 = 3307 while top stays 100. Centring uses the corrected size, so the zero-width
    // window at -20000 also lands on 3307, not on 7680.
    const struct {
        WindowRect in;
        WindowRect out;
    } cases[] = {
        {{1942, 2670, 8745, 4800}, {1942, 2670, 8745, 4800}},
        {{6615, 6720, 8745, 4800}, {6615, 6720, 8745, 4800}},  // touching both edges
        {{6616, 100, 8745, 4800}, {3307, 100, 8745, 4800}},    // off to the right
        {{100, 6721, 8745, 4800}, {100, 3360, 8745, 4800}},    // off the bottom
        {{20000, 20000, 8745, 4800}, {3307, 3360, 8745, 4800}},
        {{-100, -100, 8745, 4800}, {-100, -100, 8745, 4800}},    // partly off: kept
        {{-8745, -4800, 8745, 4800}, {3307, 3360, 8745, 4800}},  // wholly off: centred
        // A small width is raised after the screen test, which used it.
        {{100, 100, 3000, 4800}, {100, 100, 8745, 4800}},
        {{0, 0, 0, 0}, {0, 0, 8745, 4800}},
        {{-20000, 0, 0, 0}, {3307, 0, 8745, 4800}},
        {{100, 100, 4215, 2600}, {100, 100, 4215, 2600}},
        // A size kept from a larger screen: cut to this screen, then centred
        // from there, so the menu bar and toolbar stay on it.
        {{0, 0, 30000, 4800}, {0, 0, 15360, 4800}},
        {{2000, 0, 8745, 20000}, {2000, 0, 8745, 11520}},
        {{-50000, -50000, 99999999, 99999999}, {0, 0, 15360, 11520}},
        {{15360, 11520, 15360, 11520}, {0, 0, 15360, 11520}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.in));
        EXPECT_EQ(KeepOnScreen(c.in, sw, sh), c.out);
    }
}

}  // namespace
}  // namespace memo
