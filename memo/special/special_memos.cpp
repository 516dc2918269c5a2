#include "memo/special/special_memos.h"

#include "memo/special/memo_opener.h"
#include "memo/special/special_toolbar.h"

SpecialMemos AttachSpecialMemos(MemoHost* host) {
    SpecialMemos memos;
    memos.toolbar = new SpecialToolbar(host);
    memos.opener = new MemoOpener(host);
    return memos;
}
