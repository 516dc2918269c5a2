#include "memo/hyper/hyper_memos.h"

#include <QAction>

#include "memo/hyper/core/hyper_record.h"
#include "memo/hyper/hyper_window.h"
#include "memo/special/special_toolbar.h"
#include "memo/window/main_menu.h"
#include "memo/window/memo_host.h"

namespace {
constexpr int kHyperImage = 2;
}  // namespace

HyperMemos::HyperMemos(MemoHost* host, MemoOpener* opener, SpecialToolbar* toolbar)
    : QObject(host->HostWidget()), host_(host), opener_(opener) {
    if (toolbar) {
        toolbar->SetAction(kHyperImage, [this] { OpenNew(); });
        if (QAction* item = host_->Menu().hyperMemo) {
            item->setEnabled(true);
            connect(item, &QAction::triggered, this,
                    [toolbar] { toolbar->ToolbarAction(kHyperImage); });
        }
    }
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

void HyperMemos::OpenNew() {
    if (window_) {
        window_->StopAnimations();
        window_->hide();
        window_->deleteLater();
    }
    window_ = new HyperWindow(host_, opener_);
    window_->EditNew();
}

void HyperMemos::Close() {
    if (window_ && window_->isVisible()) window_->close();
}
