#pragma once

class AnythingMemos;
class Dialer;
class DrawingMemo;
class MemoHost;
class MemoOpener;
class SoundMemo;
class SpecialToolbar;

// Puts the special-memo features on the main window: the toolbar with its
// actions and menu items, and opening a memo by its mark (double-click).
struct SpecialMemos {
    SpecialToolbar* toolbar = nullptr;
    MemoOpener* opener = nullptr;
    SoundMemo* sound = nullptr;
    Dialer* dialer = nullptr;
    AnythingMemos* anything = nullptr;
    DrawingMemo* drawing = nullptr;
};
SpecialMemos AttachSpecialMemos(MemoHost* host);
