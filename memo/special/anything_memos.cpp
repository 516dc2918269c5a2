#include "memo/special/anything_memos.h"

#include <QDir>
#include <QPlainTextEdit>

#include "common/platform/ui/prompt_service.h"
#include "memo/document/memo_document.h"
#include "memo/special/core/special_marks.h"
#include "memo/special/popup_window.h"
#include "memo/window/edit_rules.h"
#include "memo/window/memo_host.h"

namespace {

const char16_t kDialogTitle[] = u"何でもメモ登録";
const char16_t kDialogFilter[] =
    u"All Files (*.*)|*.*|WAVE File (*.WAV)|*.WAV|JPeg File (*.JPG)|*.JPG|"
    u"MPeg File (*.MPG)|*.MPG|";

}  // namespace

AnythingMemos::AnythingMemos(MemoHost* host)
    : QObject(host->HostWidget()), host_(host), popups_(PopupWindow::kCount) {}

void AnythingMemos::NewAnythingMemo() {
    int filterIndex = 1;
    const std::optional<QString> chosen =
        Prompts().OpenFileName(QString::fromUtf16(kDialogTitle), QDir::currentPath(),
                               QString::fromUtf16(kDialogFilter), &filterIndex);
    // The new memo takes the place of whatever the boxes hold.
    if (chosen && !chosen->isEmpty() &&
        host_->AskSaveFirst(QStringLiteral("クリアする前にメモを"))) {
        // The body first: with the title still empty it marks nothing, and
        // the mark that follows marks the memo as changed.
        host_->BodyBox()->setPlainText(edit_rules::ToBoxText(*chosen + QStringLiteral("\r\n")));
        host_->TitleBox()->setPlainText(QString(QChar(special::kAnythingMark)));
    }
    // The dialog may have moved the working folder; the memo files are found
    // relative to it.
    QDir::setCurrent(host_->Document().MemoFileDir());
}

void AnythingMemos::ShowPopup() {
    const QString title = host_->TitleBox()->toPlainText();
    const QString body = host_->BodyBox()->toPlainText();
    if (title.isEmpty() || body.isEmpty()) return;
    QPointer<PopupWindow>& slot = popups_[popupCounter_ - 1];
    // Opened anew, so a window the user moved or resized starts over.
    if (slot) {
        slot->close();
        delete slot.data();
    }
    slot = new PopupWindow(popupCounter_, title, body, host_->HostWidget());
    slot->show();
    popupCounter_ = popupCounter_ % PopupWindow::kCount + 1;
}

PopupWindow* AnythingMemos::Popup(int number) const {
    if (number < 1 || number > PopupWindow::kCount) return nullptr;
    return popups_[number - 1].data();
}
