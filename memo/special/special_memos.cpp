#include "memo/special/special_memos.h"

#include <QAction>

#include "memo/special/dialer.h"
#include "memo/special/memo_opener.h"
#include "memo/special/sound_memo.h"
#include "memo/special/special_toolbar.h"
#include "memo/window/main_menu.h"
#include "memo/window/memo_host.h"

namespace {

constexpr int kSoundMemoAction = 0;
constexpr int kDialAction = 3;

// The menu item runs the same toolbar action as its image.
void ConnectMenuItem(QAction* item, SpecialToolbar* toolbar, int index) {
    item->setEnabled(true);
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
    ConnectMenuItem(host->Menu().soundMemo, memos.toolbar, kSoundMemoAction);
    memos.dialer = new Dialer(host);
    memos.toolbar->SetAction(kDialAction, [dialer = memos.dialer] { dialer->Dial(); });
    ConnectMenuItem(host->Menu().dial, memos.toolbar, kDialAction);
    return memos;
}
