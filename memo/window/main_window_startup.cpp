// Start-up and the settings file on the widgets.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>

#include "common/platform/program_dir.h"
#include "common/platform/ui/prompt_service.h"
#include "common/platform/ui/twips.h"
#include "common/platform/ui/window_frame.h"
#include "common/regular_file.h"
#include "memo/store/memo_store.h"
#include "memo/window/file_tab_strip.h"
#include "memo/window/index_grid.h"
#include "memo/window/main_window.h"
#include "memo/window/memo_file_list.h"

namespace {
// Error number of the start-up report for a command line naming a pipe or a device.
constexpr int kNotAMemoFile = 75;
}  // namespace

void MainWindow::StartupErrorReport(const QString& description, int number) {
    Prompts().Warn(QStringLiteral("%1(%2)").arg(description).arg(number));
}

void MainWindow::Startup(const QString& commandLine) {
    inStartup_ = true;

    // 1. Initial state.
    movingHeader_.clear();
    drawingMode_ = false;
    penWidthBar_->setValue(3);
    settings_.autoIndent = true;
    settings_.scheduleCheck = true;
    enterCaret_ = 0;

    // 2.-3. Program folder (ProgramDir() resolves it) and the current folder.
    document_.SetMemoFileDir(QDir::currentPath());
    menu_.revert->setEnabled(false);

    // 4.-5. Centred placement and the start-up column widths.
    InitialPlacement();
    ApplyColumnGeometry(memo::TitleColumnGeometry{});

    // 6.-9. Defaults, the settings file, then kept on the screen.
    ReadSettingsStep();

    // 10. Layout at the reference size.
    LayoutMainWindow();

    // 11.-12. The memo file and its stale copies.
    QString memoFile =
        commandLine.isEmpty()
            ? QString()
            : ResolveNoCase(memo_files::Locate(commandLine, document_.MemoFileDir()).Path());
    if (regular_file::ExistsButNotRegular(memoFile)) {
        StartupErrorReport(regular_file::NotRegularText(memoFile), kNotAMemoFile);
        memoFile.clear();
    }
    if (memoFile.isEmpty())
        memoFile = ResolveNoCase(memo::MemoDocument::DefaultFileIn(ProgramDir()));
    document_.MakeCurrent(memoFile, memo::MemoDocument::Entry::Startup);

    // 13.-14. Tabs and index.
    BuildFileTabs();
    RemoveStartupPlaceholderTab();
    LoadMemoIndex();

    // 15. Today's schedule, once that feature is in.
    if (settings_.scheduleCheck && hooks_.scheduleCheck) hooks_.scheduleCheck();

    inStartup_ = false;
}

void MainWindow::InitialPlacement() {
    const memo::WindowRect rect = memo::InitialWindowRect(
        screen_source::ScreenSizeTwips().width(), screen_source::ScreenSizeTwips().height());
    window_frame::PlaceOuterTwips(this, QRect(rect.left, rect.top, rect.width, rect.height));
}

void MainWindow::ReadSettingsStep() {
    memo::KanvoSettings start = settings_;
    const QRect outer = window_frame::OuterTwips(this);
    start.left = outer.x();
    start.top = outer.y();
    start.width = outer.width();
    start.height = outer.height();
    start.titleColumns = columns_;
    const QString path = memo::SettingsReadPath();
    if (!path.isEmpty()) {
        const memo::SettingsReadResult result = memo::ReadSettingsFile(path, start);
        settings_ = result.settings;
        if (!result.ok) StartupErrorReport(result.description, result.number);
    } else {
        settings_ = start;
    }
    ApplySettingsToWidgets();
}

void MainWindow::ApplySettingsToWidgets() {
    const QSize screen = screen_source::ScreenSizeTwips();
    const memo::WindowRect rect = memo::KeepOnScreen(
        memo::WindowRect{settings_.left, settings_.top, settings_.width, settings_.height},
        screen.width(), screen.height());
    window_frame::PlaceOuterTwips(this, QRect(rect.left, rect.top, rect.width, rect.height));
    ApplyColumnGeometry(settings_.titleColumns);
    menu_.autoIndent->setChecked(settings_.autoIndent);
    ApplyFont(index_, settings_.titleFont);
    ApplyFont(bodyBox_, settings_.memoFont);
    ApplyFont(titleBox_, settings_.titleBoxFont);
}

QString MainWindow::SettingsFilePath() const {
    return memo::SettingsPath();
}

bool MainWindow::WriteSettings() {
    // The outer rectangle, frame included, as Windows kept it.
    const QRect outer = window_frame::OuterTwips(this);
    settings_.left = outer.x();
    settings_.top = outer.y();
    settings_.width = outer.width();
    settings_.height = outer.height();
    const memo::SettingsWriteResult saved = memo::SaveSettings(settings_);
    if (saved.path.isEmpty()) {
        Prompts().Warn(
            QStringLiteral("設定ファイルを書き込めませんでした。\n%1").arg(saved.error.ToString()));
        return false;
    }
    if (!saved.error.Ok()) {
        // Saved in the per-user folder, where the next start reads it.
        Prompts().Message(
            QStringLiteral("設定ファイルを書き込めなかったため、%1 に保存しました。\n%2")
                .arg(QDir::toNativeSeparators(saved.path), saved.error.ToString()),
            QStringLiteral("Kanvo"), PromptButtons::Ok, PromptIcon::Information);
    }
    const QString& unencodable = saved.unencodable;
    if (!unencodable.isEmpty()) {
        Prompts().Warn(QStringLiteral("次の文字は設定ファイルに保存できないため、その設定は"
                                      "保存しませんでした：%1")
                           .arg(unencodable));
    }
    return true;
}
