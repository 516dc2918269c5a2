#include "memo/hyper/hyper_memos.h"

#include <QAction>
#include <QPlainTextEdit>

#include "common/platform/ui/prompt_service.h"
#include "common/platform/ui/twips.h"
#include "memo/hyper/core/hyper_compose.h"
#include "memo/hyper/core/hyper_record.h"
#include "memo/hyper/hyper_window.h"
#include "memo/hyper/item_dialog.h"
#include "memo/special/special_toolbar.h"
#include "memo/window/edit_state.h"
#include "memo/window/index_grid.h"
#include "memo/window/main_menu.h"
#include "memo/window/memo_host.h"

namespace {
constexpr int kHyperImage = 2;
constexpr int kOutlineImage = 9;

// The boxes hold lines ending in LF; memo text ends its lines with CR LF.
QString BoxTextWithCrLf(const QPlainTextEdit* box) {
    return box->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}
}  // namespace

HyperMemos::HyperMemos(MemoHost* host, MemoOpener* opener, SpecialToolbar* toolbar)
    : QObject(host->HostWidget()), host_(host), opener_(opener) {
    if (toolbar) {
        toolbar->SetAction(kHyperImage, [this] {
            // A second record after the first would mix its items with the
            // first one's when the memo is read.
            if (host_->BodyBox()->toPlainText().contains(hyper::kRecordTag)) {
                Prompts().Warn(QStringLiteral(
                    "本文にはすでにハイパーメモの記録（<LNK> の行から後）があります。\n"
                    "記録を二つ持つメモは正しく読めないため、ハイパーメモを作りません。"));
                return;
            }
            if (outline_.level >= 2) {
                ConvertOutline();
            } else {
                OpenNew();
            }
        });
        toolbar->SetAction(kOutlineImage,
                           [this, toolbar] { OutlineStepAction(toolbar->RightButtonDown()); });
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
    // A memo put into the boxes, or boxes emptied, end any outline view:
    // its saved body belongs to the memo that was there. The item dialog
    // goes too: it appends to the memo in the boxes, which is no longer the
    // one its window was opened on.
    const auto memoGone = [this] {
        outline_.level = 1;
        if (window_) window_->Dialog()->hide();
    };
    host_->Hooks().memoShown.append(memoGone);
    host_->Hooks().memoCleared.append(memoGone);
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

void HyperMemos::OutlineStepAction(bool right) {
    // A view puts the index title in the title box and offers nothing to
    // register, and a step rebuilds the view from the body saved when it
    // began: edits not stored yet, made before the view or typed into it
    // (title or body), are asked about first. A right click with no view
    // on show does nothing and asks nothing.
    const bool noView = right && outline_.level <= 1;
    if (!noView && !MayReplaceMemoBoxes(host_)) return;
    IndexGrid* grid = host_->Index();
    const QString indexTitle = grid->CellText(grid->currentRow(), 0);
    const hyper::OutlineStepResult step = hyper::OutlineStep(
        outline_, right ? hyper::OutlineButton::Right : hyper::OutlineButton::Left,
        host_->BodyBox()->toPlainText(), indexTitle);
    if (!step.acted) return;
    host_->BodyBox()->setPlainText(
        QString(step.bodyText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    host_->TitleBox()->setPlainText(step.titleText);
    // A view is for reading: it offers nothing to register, and leaving it
    // (新規, another memo) asks nothing. Nor does the body given back when a
    // view ends: it is the body the view began from, asked about then.
    if (step.nothingToSave || outline_.level <= 1) host_->Edit().SetFlag(EditState::Flag::Nothing);
    host_->NoteBoxesShown();
}

void HyperMemos::ConvertOutline() {
    const QRect box = twips::GeometryInTwips(host_->BodyBox());
    const hyper::OutlineConversion converted =
        hyper::ConvertOutlineToHyper(outline_, BoxTextWithCrLf(host_->BodyBox()),
                                     host_->TitleBox()->toPlainText(), box.height(), box.width());
    if (converted.bracketLine > 0) {
        Prompts().Warn(QStringLiteral("%1\n%2行目「%3」がリンクの文字列になるため、"
                                      "ハイパーメモにできません。")
                           .arg(hyper::kBracketInLinkMessage.toString())
                           .arg(converted.bracketLine)
                           .arg(converted.bracketText));
        return;
    }
    host_->BodyBox()->setPlainText(
        QString(converted.body).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    host_->TitleBox()->setPlainText(converted.title);
    if (converted.markers > hyper::kSlotCount) {
        Prompts().Warn(QStringLiteral("%1行に印を付けました。ハイパーメモに表示できる印は"
                                      "%2個までなので、%3個目からは表示されません。")
                           .arg(converted.markers)
                           .arg(hyper::kSlotCount)
                           .arg(hyper::kSlotCount + 1));
    }
}
