#include "memo/special/special_memos.h"

#include "memo/special/memo_opener.h"
#include "memo/special/special_toolbar.h"

SpecialMemos AttachSpecialMemos(MainWindow* window) {
    SpecialMemos memos;
    memos.toolbar = new SpecialToolbar(window);
    memos.opener = new MemoOpener(window);
    return memos;
}
