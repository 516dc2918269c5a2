/*
 * Builds the search dialog and drives one AllFilesSearch from a timer, so the search runs in
 * slices on the window's own thread. Start makes the search and starts the timer; each timeout
 * runs Slice, which advances the search, lists the new hits and ends in Finish. An active timer is
 * the one sign of a running search, while search_ outlives it so that Finish can read its skipped
 * files. hits_ and the top-level rows of results_ grow together, so a row number serves Preview
 * and Pick as an index into hits_.
 */
#include "memo/list/all_files_dialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>
#include <QTreeWidget>

#include "common/platform/ui/prompt_service.h"
#include "common/platform/ui/twips.h"
#include "memo/document/memo_document.h"
#include "memo/list/core/memo_search.h"
#include "memo/list/core/search_rules.h"
#include "memo/store/memo_store.h"
#include "memo/window/edit_rules.h"
#include "memo/window/edit_state.h"
#include "memo/window/index_grid.h"
#include "memo/window/memo_file_list.h"
#include "memo/window/memo_host.h"

namespace {
// The first move sets the anchor, the second drags the position away from it: at 4 with length 3
// selects 4 to 7. textCursor() gives a copy, so nothing changes in the box until it is set back.
void SelectIn(QPlainTextEdit* box, qsizetype at, qsizetype length) {
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(int(at));
    cursor.setPosition(int(at + length), QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
}
}  // namespace

AllFilesDialog::AllFilesDialog(MemoHost* host) : QDialog(host->HostWidget()), host_(host) {
    setObjectName(QStringLiteral("FormFindAll"));
    setWindowTitle(QStringLiteral("全ファイル検索"));
    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("FindAllText"));
    matchCase_ = new QCheckBox(QStringLiteral("大文字／小文字の区別"), this);
    matchCase_->setObjectName(QStringLiteral("FindAllCase"));
    start_ = new QPushButton(QStringLiteral("検索開始"), this);
    start_->setObjectName(QStringLiteral("FindAllStart"));
    start_->setDefault(true);
    stop_ = new QPushButton(QStringLiteral("中止"), this);
    stop_->setObjectName(QStringLiteral("FindAllStop"));
    stop_->setEnabled(false);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("FindAllProgress"));
    // The bar counts thousandths, not bytes, because byte totals are 64-bit and the bar takes an
    // int.
    progress_->setRange(0, 1000);
    progress_->setValue(0);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("FindAllStatus"));
    status_->setWordWrap(true);
    results_ = new QTreeWidget(this);
    results_->setObjectName(QStringLiteral("FindAllResults"));
    results_->setHeaderLabels({QStringLiteral("ファイル"), QStringLiteral("タイトル"),
                               QStringLiteral("日付"), QStringLiteral("該当行")});
    results_->setRootIsDecorated(false);
    results_->setUniformRowHeights(true);
    preview_ = new QPlainTextEdit(this);
    preview_->setObjectName(QStringLiteral("FindAllPreview"));
    preview_->setReadOnly(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("検索："), this), 0, 0);
    layout->addWidget(text_, 0, 1);
    layout->addWidget(start_, 0, 2);
    layout->addWidget(matchCase_, 1, 1);
    layout->addWidget(stop_, 1, 2);
    layout->addWidget(progress_, 2, 0, 1, 3);
    layout->addWidget(status_, 3, 0, 1, 3);
    layout->addWidget(results_, 4, 0, 1, 3);
    layout->addWidget(preview_, 5, 0, 1, 3);
    layout->setRowStretch(4, 3);
    layout->setRowStretch(5, 2);
    resize(twips::ToPixels(9000), twips::ToPixels(6600));

    timer_ = new QTimer(this);
    // With interval 0 the timer fires each time the event loop has handled what was waiting, so
    // clicks and repaints get in between two slices.
    timer_->setInterval(0);
    connect(timer_, &QTimer::timeout, this, &AllFilesDialog::Slice);
    connect(start_, &QPushButton::clicked, this, &AllFilesDialog::Start);
    connect(text_, &QLineEdit::returnPressed, this, &AllFilesDialog::Start);
    connect(stop_, &QPushButton::clicked, this, &AllFilesDialog::Stop);
    // The item is null when no row is current any more, as after the list is cleared.
    connect(results_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item) Preview(results_->indexOfTopLevelItem(item));
    });
    connect(results_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { Pick(results_->indexOfTopLevelItem(item)); });
}

AllFilesDialog::~AllFilesDialog() = default;

void AllFilesDialog::hideEvent(QHideEvent* event) {
    // A search nobody can watch or stop any more would go on eating the
    // window's time; the window minimised with its owner is only out of sight.
    if (!event->spontaneous()) Stop();
    QDialog::hideEvent(event);
}

bool AllFilesDialog::Running() const {
    return timer_->isActive();
}

void AllFilesDialog::Start() {
    // Return in the text field can arrive both as returnPressed and through the default button;
    // once a search has started, the second call ends here.
    if (Running()) return;
    const QString text = text_->text();
    if (text.isEmpty() || memo_list::IsBlankSearch(text)) {
        Prompts().Warn(
            QStringLiteral("検索する文字を入力してください（空白だけでは検索できません）。"));
        return;
    }
    // The text and case choice are kept apart from the widgets, since Preview and Pick must look
    // for what was searched even after the user has typed something else.
    searched_ = text;
    searchedCase_ = matchCase_->isChecked();
    const QStringList files = memo_list::MemoFilesIn(host_->Document().MemoFileDir());
    search_ = std::make_unique<memo_list::AllFilesSearch>(files, searched_, searchedCase_);
    // The new search counts its hits from zero and ShowNewHits starts at hits_.size(), so old hits
    // left here would hide the new ones.
    hits_.clear();
    results_->clear();
    preview_->clear();
    progress_->setValue(0);
    status_->setText(QStringLiteral("検索中…"));
    start_->setEnabled(false);
    stop_->setEnabled(true);
    timer_->start();
}

void AllFilesDialog::Stop() {
    // Hiding the dialog calls this too; without the check it would overwrite the result text of a
    // search that had already ended.
    if (!Running()) return;
    Finish(QStringLiteral("中止しました。"));
}

void AllFilesDialog::Slice() {
    if (!search_) return;
    const bool more = search_->Step(sliceBytes_);
    // At least 1, so that no files, or only empty ones, do not divide by zero.
    const qint64 total = std::max<qint64>(1, search_->BytesTotal());
    // 3 MB done of 12 MB gives 250. The cap is for files that grew after the total was taken,
    // which can push the bytes done past it.
    progress_->setValue(int(std::min<qint64>(1000, search_->BytesDone() * 1000 / total)));
    // This comes before the end is handled, because Finish counts hits_ and would miss the hits of
    // the last slice.
    ShowNewHits();
    if (!more) {
        // The bytes done can fall short of the total at the end, for instance when the hit limit
        // cuts the search off, so the bar is filled by hand.
        progress_->setValue(1000);
        Finish(QString());
        return;
    }
    status_->setText(
        QStringLiteral("検索中… %1").arg(QFileInfo(search_->CurrentFile()).fileName()));
}

void AllFilesDialog::ShowNewHits() {
    const QList<memo_list::SearchHit>& hits = search_->Hits();
    // hits_.size() is the number already listed: with 3 listed and 5 found, hits 3 and 4 are
    // added.
    for (qsizetype i = hits_.size(); i < hits.size(); ++i) {
        const memo_list::SearchHit& hit = hits[i];
        hits_.append(hit);
        // Only the cell shows the line trimmed; the hit keeps it whole, since Pick looks for it in
        // the body text.
        auto* item = new QTreeWidgetItem(
            {QFileInfo(hit.file).fileName(), hit.title, hit.stamp, hit.line.trimmed()});
        results_->addTopLevelItem(item);
    }
}

// A finished and a stopped search both end here, so either one reports its count and the files it
// skipped; `how` is put before the count and is empty for a normal end.
void AllFilesDialog::Finish(const QString& how) {
    timer_->stop();
    start_->setEnabled(true);
    stop_->setEnabled(false);
    QString text = how + QStringLiteral("%1 件見つかりました。").arg(hits_.size());
    if (search_ && search_->HitLimitReached()) {
        text += QStringLiteral(
                    "\n該当が %1 件を超えたため、そこで検索を打ち切りました。"
                    "続きを探すには、検索する文字を絞ってください。")
                    .arg(memo_list::AllFilesSearch::kMaxHits);
    }
    if (search_) {
        for (const memo_list::SkippedFile& skipped : search_->Skipped()) {
            text += QStringLiteral("\n読まなかったファイル: %1（%2）")
                        .arg(QFileInfo(skipped.file).fileName(), skipped.reason);
        }
    }
    status_->setText(text);
}

// The memo is read from its file again at each call, as a hit holds only the matching line and not
// the body.
void AllFilesDialog::Preview(int index) {
    if (index < 0 || index >= hits_.size()) return;
    const memo_list::SearchHit& hit = hits_[index];
    const std::optional<memo_list::PlacedMemo> placed =
        memo_list::LocateMemo(hit.file, hit.record, hit.title, hit.stamp);
    if (!placed) {
        preview_->setPlainText(QStringLiteral("（このメモはもうファイルにありません）"));
        return;
    }
    preview_->setPlainText(edit_rules::ToBoxText(placed->body));
    // The text is looked for in what the box returns, not in placed->body, so that the position
    // fits the box's own document. A text that stands only in the title is not found, and nothing
    // is selected.
    const qsizetype at = memo_list::FindText(preview_->toPlainText(), searched_, 0, searchedCase_);
    if (at >= 0) SelectIn(preview_, at, searched_.size());
}

// The reasons are tried in order and each relies on those before it: the last one is reached only
// for a file that exists, lies in the current folder and would still fit under the tab limit.
// Paths are compared in absolute form, so a relative and an absolute spelling match.
QString AllFilesDialog::WhyNoTab(const QString& file) const {
    const QString path = QFileInfo(file).absoluteFilePath();
    const QStringList tabs = host_->Document().OpenFiles();
    for (const QString& tab : tabs) {
        if (QFileInfo(tab).absoluteFilePath() == path) return QString();
    }
    if (!QFileInfo::exists(file)) return QStringLiteral("ファイルがもうありません。");
    if (QFileInfo(file).absolutePath() !=
        QFileInfo(host_->Document().MemoFileDir()).absoluteFilePath()) {
        return QStringLiteral("いま開いているフォルダのファイルではありません。");
    }
    if (tabs.size() >= memo_files::kMaxFileTabs) {
        return QStringLiteral("タブは %1 個までで、このファイルの分はありません。")
            .arg(memo_files::kMaxFileTabs);
    }
    return QStringLiteral("タブを作った後にできたファイルです。");
}

void AllFilesDialog::Pick(int index) {
    if (index < 0 || index >= hits_.size()) return;
    // A copy, because hits_ may grow or be cleared if events are handled while a prompt is open.
    const memo_list::SearchHit hit = hits_[index];
    // Asked before ShowMemoFile, so a file without a tab leaves the main window as it is and the
    // memo appears only in the preview.
    if (const QString why = WhyNoTab(hit.file); !why.isEmpty()) {
        Preview(index);
        Prompts().Inform(
            QStringLiteral("「%1」はタブにないため、メインウィンドウには表示できません。"
                           "\n%2\nメモは検索結果の下に表示しています。")
                .arg(QFileInfo(hit.file).fileName(), why));
        return;
    }
    switch (host_->ShowMemoFile(hit.file)) {
        case FileShown::Shown:
            break;
        case FileShown::Kept:
            return;  // the user keeps the memo being edited
        case FileShown::NotAmongTabs:
            Prompts().Warn(QStringLiteral("「%1」を表示できませんでした。")
                               .arg(QFileInfo(hit.file).fileName()));
            return;
    }
    // The file may have changed since the search: the memo is found again
    // by its title and stamp, and its row by the same, since the index may
    // be sorted without its file.
    const std::optional<memo_list::PlacedMemo> placed =
        memo_list::LocateMemo(hit.file, hit.record, hit.title, hit.stamp);
    if (!placed) {
        Preview(index);
        Prompts().Inform(
            QStringLiteral("このメモは検索の後に変更されたか削除されたため、"
                           "もうファイルにありません。"));
        return;
    }
    IndexGrid* grid = host_->Index();
    // Title and stamp are all that identify a memo here, so two memos sharing both cannot be told
    // apart.
    const auto rowHolds = [&](int row) {
        return row < grid->rowCount() && grid->CellText(row, 0) == hit.title &&
               grid->CellText(row, 1) == hit.stamp;
    };
    // The row `near` wins if it holds the memo; otherwise the first match from the top is taken,
    // or -1 when there is none.
    const auto listedRow = [&](int near) {
        int row = rowHolds(near) ? near : -1;
        for (int r = 0; row < 0 && r < grid->rowCount(); ++r) {
            if (rowHolds(r)) row = r;
        }
        return row;
    };
    const auto previewOnly = [&] {
        Preview(index);
        Prompts().Inform(
            placed->record >= memo::kIndexLimit
                ? QStringLiteral("このメモはメモの一覧（先頭の100件）にないため、"
                                 "検索結果の下に表示しています。")
                : QStringLiteral("メモの一覧を読んだ後にメモファイルが変わったため、"
                                 "このメモは一覧にありません。検索結果の下に表示しています。"));
    };
    // The place in the file is only a first guess at the row: it fits an index in file order, and
    // a sorted one is scanned.
    int row = listedRow(placed->record);
    if (row < 0) {
        previewOnly();
        return;
    }
    // A hit in the file already current replaces the boxes just the same.
    if (!host_->AskSaveFirst(QStringLiteral("メモを表示する前にメモを"), &row)) return;
    // A memo registered at the top can push the hit down or out of the index.
    row = listedRow(row);
    if (row < 0) {
        previewOnly();
        return;
    }
    // The row is made current first, since ShowSelectedMemo is given no row.
    grid->setCurrentCell(row, 0);
    host_->ShowSelectedMemo();
    QPlainTextEdit* title = host_->TitleBox();
    QPlainTextEdit* body = host_->BodyBox();
    // A header hit may match outside the title, in the stamp for example; the result is then -1
    // and the body is tried instead.
    const qsizetype inTitle =
        hit.inHeader ? memo_list::FindText(title->toPlainText(), searched_, 0, searchedCase_) : -1;
    if (inTitle >= 0) {
        SelectIn(title, inTitle, searched_.size());
        title->setFocus(Qt::OtherFocusReason);
    } else {
        // The occurrence on the hit's line, not an earlier one.
        const QString text = body->toPlainText();
        // With the line at 120 the search starts at 120; if the line is not in the box, -1 becomes
        // 0 and the first occurrence in the body is taken.
        const qsizetype line = text.indexOf(hit.line);
        const qsizetype at =
            memo_list::FindText(text, searched_, std::max<qsizetype>(0, line), searchedCase_);
        if (at >= 0) {
            SelectIn(body, at, searched_.size());
            body->setFocus(Qt::OtherFocusReason);
        }
    }
    host_->Edit().SetFlag(EditState::Flag::Nothing);
}
