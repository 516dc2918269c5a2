#pragma once

class MemoHost;
class MemoOpener;
class SpecialToolbar;

// Puts the special-memo features on the main window: the toolbar with its
// actions and menu items, and opening a memo by its mark (double-click).
struct SpecialMemos {
    SpecialToolbar* toolbar = nullptr;
    MemoOpener* opener = nullptr;
};
SpecialMemos AttachSpecialMemos(MemoHost* host);
