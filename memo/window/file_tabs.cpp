// Memo files as tabs: building the tab list, switching, New, Open, Save as, help.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTimer>
#include <utility>

#include "common/platform/program_dir.h"
#include "common/platform/ui/busy_cursor.h"
#include "common/platform/ui/prompt_service.h"
#include "common/regular_file.h"
#include "memo/store/memo_format.h"
#include "memo/store/memo_store.h"
#include "memo/window/file_tab_strip.h"
#include "memo/window/main_window.h"
#include "memo/window/memo_file_list.h"

namespace {

// Error number of the start-up report for a memo folder that is not there.
constexpr int kPathNotFound = 76;

QString KvnFilter() {
    return QStringLiteral("Kanvo File (*.KVN)|*.KVN|All Files (*.*)|*.*|");
}

// The dialogs' default extension: a name without one gets ".KVN".
QString WithDefaultExtension(const QString& path) {
    const QFileInfo info(path);
    if (!info.fileName().contains(u'.') && !info.exists()) return path + QStringLiteral(".KVN");
    return path;
}

// New and Open take the chosen name in upper case; only the file name is
// changed, since the folders of a path here keep their case.
QString UpperCaseName(const QString& path) {
    const QFileInfo info(path);
    return QDir(info.absolutePath()).filePath(info.fileName().toUpper());
}

}  // namespace

QString MainWindow::ResolveNoCase(const QString& path) const {
    if (QFileInfo::exists(path)) return path;
    const QFileInfo info(path);
    return FindNoCase(info.absolutePath(), info.fileName());
}

bool MainWindow::RefusedAsNotRegular(const QString& path) {
    if (!regular_file::ExistsButNotRegular(path)) return false;
    Prompts().Warn(regular_file::NotRegularText(path));
    return true;
}

void MainWindow::RemoveStartupPlaceholderTab() {
    QTabBar* bar = fileTabs_->Bar();
    const QSignalBlocker quiet(bar);
    const int last = bar->count() - 1;
    if (last >= 0 && !bar->tabData(last).isValid()) bar->removeTab(last);
}

void MainWindow::BuildFileTabs() {
    QTabBar* bar = fileTabs_->Bar();
    // Rebuilding the row moves its current tab; that is no choice of the user's.
    const QSignalBlocker quiet(bar);
    for (int i = 0; i < fileTabCount_ && bar->count() > 0; ++i) bar->removeTab(0);
    fileTabCount_ = 0;
    memoFileNames_.clear();

    const QFileInfo info(document_.Path());
    const QString dir = info.absolutePath();
    if (!QDir(dir).exists() || !QDir::setCurrent(dir)) {
        const QString text =
            QStringLiteral("パスが見つかりません: %1").arg(QDir::toNativeSeparators(dir));
        if (inStartup_) {
            StartupErrorReport(text, kPathNotFound);
        } else {
            Prompts().Warn(text);
        }
        return;
    }
    document_.SetMemoFileDir(dir);
    document_.SetPathSpelling(ResolveNoCase(document_.Path()));
    const QStringList names = memo_files::MemoFileNames(dir, document_.FileName());
    for (int i = 0; i < names.size(); ++i) {
        const QString path = QDir(dir).filePath(names[i]);
        bar->insertTab(i, memo_files::TabCaption(names[i]));
        bar->setTabData(i, path);
        memoFileNames_ << path;
    }
    fileTabCount_ = int(names.size());
    document_.SetOpenFiles(memoFileNames_);
    if (!names.isEmpty() && memoFileNames_.first() == document_.Path()) bar->setCurrentIndex(0);
}

void MainWindow::TabChosen(int index) {
    if (index < 0 || index >= memoFileNames_.size()) return;
    if (!document_.HelpShown() && memoFileNames_[index] == document_.Path()) return;
    // The reload empties the boxes, so a memo being written is offered for
    // registering first, as before showing another row.
    if (!AskSaveFirst(QStringLiteral("メモを表示する前にメモを"))) {
        const QSignalBlocker quiet(fileTabs_->Bar());
        const int shown = int(memoFileNames_.indexOf(document_.Path()));
        if (shown >= 0) fileTabs_->Bar()->setCurrentIndex(shown);
        return;
    }
    SwitchToTab(index);
}

void MainWindow::SwitchToTab(int index) {
    if (index < 0 || index >= memoFileNames_.size()) return;
    const QString path = memoFileNames_[index];
    if (document_.HelpShown()) {
        // The tabs name files of the user's folder: back there first.
        QDir::setCurrent(document_.MemoFileDir());
    } else if (path == document_.Path()) {
        return;
    }
    BusyCursor busy;
    document_.MakeCurrent(path, memo::MemoDocument::Entry::Tab);
    LoadMemoIndex();
    menu_.revert->setEnabled(false);
}

FileShown MainWindow::ShowMemoFile(const QString& path) {
    const auto same = [](const QString& a, const QString& b) {
        return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
    };
    // The current file stays as it is: what the caller shows in it next
    // goes through the gate there.
    if (!document_.HelpShown() && same(path, document_.Path())) return FileShown::Shown;
    for (int i = 0; i < memoFileNames_.size(); ++i) {
        if (!same(memoFileNames_[i], path)) continue;
        if (!AskSaveFirst(QStringLiteral("メモを表示する前にメモを"))) return FileShown::Kept;
        {
            const QSignalBlocker quiet(fileTabs_->Bar());
            fileTabs_->Bar()->setCurrentIndex(i);
        }
        SwitchToTab(i);
        return same(path, document_.Path()) ? FileShown::Shown : FileShown::NotAmongTabs;
    }
    return FileShown::NotAmongTabs;
}

void MainWindow::NewMemoFile() {
    int filterIndex = 1;
    const std::optional<QString> chosen = Prompts().OpenFileName(
        QStringLiteral("新規作成"), document_.MemoFileDir(),
        QStringLiteral("Kvn File (*.KVN)|*.KVN|All Files (*.*)|*.*|"), &filterIndex);
    if (!chosen || chosen->isEmpty()) return;
    // The default file becomes current and its index empties the boxes.
    if (!AskSaveFirst(QStringLiteral("ファイルを開く前にメモを"))) return;
    const QString target = ResolveNoCase(WithDefaultExtension(UpperCaseName(*chosen)));
    const QFileInfo existing(target);
    if (existing.exists() && existing.size() > 0) {
        const PromptAnswer answer = Prompts().Message(
            QStringLiteral("%1 はすでにあります。\n中のメモを消して空のメモファイルにしますか？")
                .arg(QDir::toNativeSeparators(target)),
            QStringLiteral("新規作成"), PromptButtons::YesNo, PromptIcon::Question);
        if (answer != PromptAnswer::Yes) return;
    }
    AtomicFile empty(target, TempPathFor(target));
    if (!(empty.Open() && empty.Commit())) {
        Prompts().Warn(
            QStringLiteral("メモファイルを作れませんでした。\n%1").arg(empty.Error().ToString()));
    }
    document_.MakeCurrent(ResolveNoCase(memo::MemoDocument::DefaultFileIn(ProgramDir())),
                          memo::MemoDocument::Entry::NewFile);
    BuildFileTabs();
    LoadMemoIndex();
    menu_.revert->setEnabled(false);
}

void MainWindow::OpenHandedFile(const QString& path) {
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
    if (path.isEmpty()) return;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this) {
        modal->raise();
        modal->activateWindow();
        const bool waiting = !pendingHandedFile_.isEmpty();
        pendingHandedFile_ = path;
        if (!waiting)
            QTimer::singleShot(kHandedFileRetryMs, this, &MainWindow::OpenPendingHandedFile);
        return;
    }
    if (RefusedAsNotRegular(ResolveNoCase(path))) return;
    if (!AskSaveFirst(QStringLiteral("ファイルを開く前にメモを"))) return;
    document_.MakeCurrent(ResolveNoCase(path), memo::MemoDocument::Entry::Open);
    BuildFileTabs();
    LoadMemoIndex();
    menu_.revert->setEnabled(false);
}

void MainWindow::OpenPendingHandedFile() {
    OpenHandedFile(std::exchange(pendingHandedFile_, QString()));
}

void MainWindow::OpenMemoFile() {
    int filterIndex = 1;
    const std::optional<QString> chosen = Prompts().OpenFileName(
        QStringLiteral("ファイル読込"), document_.MemoFileDir(), KvnFilter(), &filterIndex);
    if (!chosen || chosen->isEmpty()) return;
    const QString path = ResolveNoCase(WithDefaultExtension(UpperCaseName(*chosen)));
    if (RefusedAsNotRegular(path)) return;
    if (!AskSaveFirst(QStringLiteral("ファイルを開く前にメモを"))) return;
    document_.MakeCurrent(path, memo::MemoDocument::Entry::Open);
    BuildFileTabs();
    LoadMemoIndex();
    menu_.revert->setEnabled(false);
}

void MainWindow::SaveMemoFileAs() {
    int filterIndex = 1;
    const std::optional<QString> chosen = Prompts().OpenFileName(
        QStringLiteral("ファイル保存"), document_.MemoFileDir(), KvnFilter(), &filterIndex);
    if (!chosen || chosen->isEmpty()) return;
    // The current file goes back to its initial state and its index empties
    // the boxes; a memo registered now is saved with the others.
    if (!AskSaveFirst(QStringLiteral("保存する前にメモを"))) return;
    const QString target = WithDefaultExtension(*chosen);
    const QString current = document_.Path();
    // The revert that ends a Save As consumes the current file's copies;
    // saved under one of their names, the memos would go with them.
    if (document_.IsCopyNameOfCurrent(target)) {
        Prompts().Warn(
            QStringLiteral("「%1」は %2 の控えに使う名前なので、この名前では保存できません。\n"
                           "別の名前を付けてください。")
                .arg(QFileInfo(target).fileName(), document_.FileName()));
        return;
    }
    const memo::MemoDocument::SavingAs saving(document_, target);
    // Saving a file onto itself keeps its memos: no copy, and no return to
    // its initial state, which would take them away again.
    if (QFileInfo(target).absoluteFilePath() != QFileInfo(current).absoluteFilePath()) {
        FileError error;
        if (QFileInfo::exists(current)) {
            error = AtomicCopy(current, target, TempPathFor(target));
        } else {
            AtomicFile empty(target, TempPathFor(target));
            if (!(empty.Open() && empty.Commit())) error = empty.Error();
        }
        if (!error.Ok()) {
            // The edits stay in the current file when they could not be saved elsewhere.
            Prompts().Warn(
                QStringLiteral("メモファイルを保存できませんでした。\n%1").arg(error.ToString()));
            return;
        }
        RevertToInitial();
    }
    Prompts().Message(QStringLiteral("メモを") + *chosen + QStringLiteral("で保存しました"),
                      ProgramTitle(), PromptButtons::Ok, PromptIcon::None);
    BuildFileTabs();
}

void MainWindow::ShowHelp() {
    if (!AskSaveFirst(QStringLiteral("ヘルプを表示する前にメモを"))) return;
    const QString programDir = ProgramDir();
    QDir::setCurrent(programDir);
    memo_files::InstallShippedHelp();
    const QString help = FindNoCase(programDir, QStringLiteral("KanvoHLP.KVN"));
    if (!QFileInfo::exists(help)) {
        Prompts().Warn(QStringLiteral("ヘルプファイル（KanvoHLP.KVN）が見つかりません"));
        QDir::setCurrent(document_.MemoFileDir());
        return;
    }
    document_.EnterHelp(help);
    LoadMemoIndex();
    SelectRow(0);
    ShowSelectedMemo();
    if (hooks_.openSelectedMemo) hooks_.openSelectedMemo();
}

void MainWindow::LeaveHelp() {
    if (!document_.LeaveHelp()) return;
    QDir::setCurrent(document_.MemoFileDir());
    LoadMemoIndex();
}
