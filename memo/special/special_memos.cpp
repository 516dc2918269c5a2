/*
 * Creates the special-memo objects for one host and ties them to toolbar indexes, so that a click
 * on an image and its menu item both end in ToolbarAction. The toolbar comes before the features
 * because SetAction stores their functions in it and enables their images. The stored lambdas hold
 * raw pointers, so each feature object has to live as long as the toolbar can still run its
 * action.
 */
#include "memo/special/special_memos.h"

#include <QAction>

#include "memo/special/anything_memos.h"
#include "memo/special/dialer.h"
#include "memo/special/drawing_memo.h"
#include "memo/special/memo_opener.h"
#include "memo/special/settings_dialog.h"
#include "memo/special/sound_memo.h"
#include "memo/special/special_toolbar.h"
#include "memo/window/main_menu.h"
#include "memo/window/memo_host.h"

namespace {

// Positions in the toolbar's image row, in the order of the names in toolbar_art. 5 and 8 must
// stay out: ToolbarAction handles those itself and would never call a function set for them.
constexpr int kSoundMemoAction = 0;
constexpr int kAnythingAction = 1;
constexpr int kDialAction = 3;
constexpr int kPopupAction = 4;
constexpr int kDrawingAction = 7;

// A menu item that runs the same action as its toolbar image.
void RunsAction(QAction* item, SpecialToolbar* toolbar, int index) {
    item->setEnabled(true);
    // With the toolbar as context object, Qt drops the connection when the toolbar is destroyed,
    // so the captured pointer is not used afterwards.
    QObject::connect(item, &QAction::triggered, toolbar,
                     [toolbar, index] { toolbar->ToolbarAction(index); });
}

}  // namespace

SpecialMemos AttachSpecialMemos(MemoHost* host) {
    SpecialMemos memos;
    memos.toolbar = new SpecialToolbar(host);
    memos.opener = new MemoOpener(host);
    memos.sound = new SoundMemo(host);
    memos.toolbar->SetAction(kSoundMemoAction, [sound = memos.sound] { sound->NewSoundMemo(); });
    memos.dialer = new Dialer(host);
    memos.toolbar->SetAction(kDialAction, [dialer = memos.dialer] { dialer->Dial(); });

    memos.anything = new AnythingMemos(host);
    AnythingMemos* anything = memos.anything;
    memos.toolbar->SetAction(kAnythingAction, [anything] { anything->NewAnythingMemo(); });
    memos.toolbar->SetAction(kPopupAction, [anything] { anything->ShowPopup(); });
    memos.drawing = new DrawingMemo(host);
    DrawingMemo* drawing = memos.drawing;
    memos.toolbar->SetAction(kDrawingAction, [drawing] { drawing->ToggleDrawingMode(); });

    MainMenu& menu = host->Menu();
    RunsAction(menu.soundMemo, memos.toolbar, kSoundMemoAction);
    RunsAction(menu.dial, memos.toolbar, kDialAction);
    RunsAction(menu.anythingMemo, memos.toolbar, kAnythingAction);
    RunsAction(menu.anythingFile, memos.toolbar, kAnythingAction);
    RunsAction(menu.drawingMemo, memos.toolbar, kDrawingAction);
    menu.settings->setEnabled(true);
    // Settings has no toolbar image and bypasses ToolbarAction; the toolbar only bounds the
    // connection's life.
    QObject::connect(menu.settings, &QAction::triggered, memos.toolbar,
                     [host] { EditSettings(host); });
    return memos;
}
