#include "memo/hyper/hyper_memos.h"

#include "memo/hyper/core/hyper_record.h"
#include "memo/hyper/hyper_window.h"
#include "memo/window/memo_host.h"

HyperMemos::HyperMemos(MemoHost* host, MemoOpener* opener)
    : QObject(host->HostWidget()), host_(host), opener_(opener) {
    host_->Hooks().openHyperMemo = [this](const QString& title, const QString& body) {
        OpenForViewing(title, body);
    };
    host_->Hooks().closeHyperEditor = [this] { Close(); };
}

HyperMemos::~HyperMemos() {
    delete window_.data();
}

void HyperMemos::OpenForViewing(const QString& title, const QString& body) {
    // The window starts afresh for every memo. A jump link opens the next
    // memo from inside the old window's click, so that one goes later.
    if (window_) {
        window_->StopAnimations();
        window_->hide();
        window_->deleteLater();
    }
    window_ = new HyperWindow(host_, opener_);
    window_->setAttribute(Qt::WA_DeleteOnClose, false);
    window_->View(hyper::ParseHyperRecord(body, title));
}

void HyperMemos::Close() {
    if (window_ && window_->isVisible()) window_->close();
}
