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
#include "memo/store/memo_store.h"
#include "memo/window/file_tab_strip.h"
#include "memo/window/index_grid.h"
#include "memo/window/main_window.h"
#include "memo/window/memo_file_list.h"

void MainWindow::StartupErrorReport(const QString& description, int number) {
    Prompts().Warn(QStringLiteral("%1(%2)").arg(description).arg(number));
}

void MainWindow::Startup(const QString& commandLine) {
    inStartup_ = true;

    // 1. Initial state.
    movingHeader_.clear();
    drawingMode_ = false;
    hScroll1_->setValue(3);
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
    const QString memoFile =
        commandLine.isEmpty()
            ? ResolveNoCase(memo::MemoDocument::DefaultFileIn(ProgramDir()))
            : ResolveNoCase(memo_files::Locate(commandLine, document_.MemoFileDir()).Path());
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
    move(twips::ToPixels(rect.left), twips::ToPixels(rect.top));
    resize(twips::ToPixels(rect.width), twips::ToPixels(rect.height));
}

void MainWindow::ReadSettingsStep() {
    memo::KanvoSettings start = settings_;
    start.left = twips::FromPixels(x());
    start.top = twips::FromPixels(y());
    start.width = twips::FromPixels(width());
    start.height = twips::FromPixels(height());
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
    move(twips::ToPixels(rect.left), twips::ToPixels(rect.top));
    resize(twips::ToPixels(rect.width), twips::ToPixels(rect.height));
    ApplyColumnGeometry(settings_.titleColumns);
    menu_.autoIndent->setChecked(settings_.autoIndent);
    ApplyFont(grid2_, settings_.gridFont);
    ApplyFont(text1_, settings_.text1Font);
    ApplyFont(text2_, settings_.text2Font);
}

QString MainWindow::SettingsFilePath() const {
    return memo::SettingsPath();
}

bool MainWindow::WriteSettings() {
    settings_.left = twips::FromPixels(x());
    settings_.top = twips::FromPixels(y());
    settings_.width = twips::FromPixels(width());
    settings_.height = twips::FromPixels(height());
    QString unencodable;
    const QString path = memo::SettingsPath();
    const FileError error = memo::WriteSettingsFile(path, settings_, &unencodable);
    if (!error.Ok()) {
        Prompts().Warn(
            QStringLiteral("設定ファイルを書き込めませんでした。\n%1").arg(error.ToString()));
        return false;
    }
    if (!unencodable.isEmpty()) {
        Prompts().Warn(QStringLiteral("次の文字は設定ファイルに保存できないため、その設定は"
                                      "保存しませんでした：%1")
                           .arg(unencodable));
    }
    return true;
}
