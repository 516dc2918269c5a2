/*
 * Connects the memo window's print button and print menu item to one print path. The button asks
 * for confirmation first, while the menu item goes straight to PrintMemo, which reads the title
 * and the body or drawing from the host and hands PrintDocument a callback that draws them. The
 * object is a child of the host's widget and goes away with it.
 */
#include "memo/print/memo_printer.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/platform/ui/busy_cursor.h"
#include "common/platform/ui/prompt_service.h"
#include "common/platform/ui/twips.h"
#include "memo/print/memo_page.h"
#include "memo/window/main_menu.h"
#include "memo/window/memo_host.h"

MemoPrinter::MemoPrinter(MemoHost* host) : QObject(host->HostWidget()), host_(host) {
    QPushButton* button = host_->PrintButton();
    button->setEnabled(true);
    connect(button, &QPushButton::clicked, this, &MemoPrinter::PrintButtonClicked);
    QAction* item = host_->Menu().print;
    item->setEnabled(true);
    // The outcome can be dropped here because PrintDocument has already told the user about a
    // failure.
    connect(item, &QAction::triggered, this, [this] { PrintMemo(); });
}

void MemoPrinter::PrintButtonClicked() {
    host_->HideTooltipPanel();
    const PromptAnswer answer =
        Prompts().Message(QStringLiteral("メモの内容を印刷します"), QStringLiteral("メモ印刷"),
                          PromptButtons::OkCancel, PromptIcon::Warning);
    if (answer != PromptAnswer::Ok) return;
    PrintMemo();
}

PrintOutcome MemoPrinter::PrintMemo() {
    const QString title = host_->TitleBox()->toPlainText();
    // The body box shows line breaks as LF; printed lines are split the way
    // the stored CR LF body would be.
    const QString body = host_->BodyBox()->toPlainText();
    if (!host_->DrawingMode()) {
        // The preview calls this for each repaint and again for the printout, so it holds its own
        // copies of the texts and every rendering shows the same memo.
        return PrintDocument(host_->HostWidget(), title,
                             [title, body](QPrinter& printer, QPainter& painter) {
                                 return memo_page::DrawTextMemo(printer, painter, title, body);
                             });
    }
    const QString fontName = host_->TitleBox()->font().family();
    const QImage picture = host_->DrawingPicture();
    const double twipsPerPixel = twips::TwipsPerPixel();
    return PrintDocument(host_->HostWidget(), title, [=](QPrinter& printer, QPainter& painter) {
        // Busy while drawing, not while the preview waits for the user.
        BusyCursor busy;
        return memo_page::DrawDrawingMemo(printer, painter, title, fontName, picture,
                                          twipsPerPixel);
    });
}
