/*
 * Opens the memo in the index's current row: the host shows it, then the mark in its title decides
 * whether a sound is played, a file or program is opened, the hyper memo hook is called, the
 * schedule program is started or the main window is raised. The host reaches this through the
 * openSelectedMemo hook set in the constructor. Programs are launched through Start, and a failed
 * launch goes to ReportLaunchFailure, which picks an error number for Report to show. A starter,
 * player or lookup set on the object takes precedence over the real one.
 */
#include "memo/special/memo_opener.h"

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QUrl>

#include "common/platform/program_dir.h"
#include "common/platform/sound.h"
#include "common/platform/ui/busy_cursor.h"
#include "common/platform/ui/prompt_service.h"
#include "common/two_digit_date.h"
#include "memo/special/core/file_association.h"
#include "memo/special/core/media_files.h"
#include "memo/special/core/open_errors.h"
#include "memo/special/core/special_marks.h"
#include "memo/special/schedule_program.h"
#include "memo/window/index_grid.h"
#include "memo/window/memo_host.h"

MemoOpener::MemoOpener(MemoHost* host) : QObject(host->HostWidget()), host_(host) {
    host_->Hooks().openSelectedMemo = [this] { OpenSelectedMemo(); };
}

void MemoOpener::OpenSelectedMemo() {
    // Opening shows the memo again from the file: a double click whose
    // press kept the edits must not drop them now.
    IndexGrid* grid = host_->Index();
    // The row is passed by address and read again afterwards, so if it is changed during the save,
    // the changed row is the one selected.
    int chosen = grid->currentRow();
    if (!host_->AskSaveFirst(QStringLiteral("メモを表示する前にメモを"), &chosen)) return;
    grid->setCurrentCell(chosen, 0);
    BusyCursor busy;
    host_->ShowSelectedMemo();
    grid->viewport()->update();

    // Read from the grid again after the memo is shown, so title and date come from the row that
    // is current now.
    const int row = grid->currentRow();
    const QString title = grid->CellText(row, 0);
    // Only a hyper memo keeps the hyper memo window open.
    if (!special::StartsWithMark(title, special::kHyperMark) && host_->Hooks().closeHyperEditor) {
        host_->Hooks().closeHyperEditor();
    }
    // The body is taken from the box and not from the grid, so ShowSelectedMemo has to run first.
    const QString body = host_->BodyBox()->toPlainText();
    switch (special::OpenKindOf(title)) {
        case special::OpenKind::PlaySound:
            PlaySound(body);
            break;
        case special::OpenKind::OpenFile:
            OpenFileReference(body, special::LookupKind::Registry);
            break;
        case special::OpenKind::Hyper:
            // The hook is optional; while it is unset, a hyper memo is shown and nothing more
            // happens.
            if (host_->Hooks().openHyperMemo) host_->Hooks().openHyperMemo(title, body);
            break;
        case special::OpenKind::Schedule: {
            const QString stamp = grid->CellText(row, 1);
            grid->setCurrentCell(row, 0);
            StartSchedule(stamp);
            break;
        }
        case special::OpenKind::ShowOnly:
            ShowMainWindow();
            break;
    }
}

void MemoOpener::PlaySound(const QString& body) {
    // Backslashes become slashes before the path is tested or played: SND\A.WAV turns into
    // SND/A.WAV. An empty path ends the routine without a message.
    const QString path =
        special::MediaPath(body, ProgramDir(), u".WAV", Qt::CaseInsensitive).replace(u'\\', u'/');
    if (path.isEmpty()) return;
    // Zero means the file can be used; any other value is the error number to report.
    if (const int error = special::MissingFileError(path)) {
        Report(error, QStringLiteral("音声ファイル: %1").arg(path));
        return;
    }
    if (player_) {
        player_(path);
        return;
    }
    // Played asynchronously: the routine returns while the sound goes on.
    if (const QString why = PlaySoundAsync(path); !why.isEmpty()) {
        Report(special::kErrInvalidCall, why);
    }
}

bool MemoOpener::OpenFileReference(const QString& text, special::LookupKind kind) {
    // A lookup set on the object replaces both sources, whichever kind was asked for.
    const special::OpenCommandLookup lookup = [this, kind](const QString& extension) {
        if (lookup_) return lookup_(extension);
        return kind == special::LookupKind::Registry ? special::RegistryOpenCommand(extension)
                                                     : special::WinIniOpenCommand(extension);
    };
    const special::FileReferencePlan plan =
        special::PlanFileReference(text, ProgramDir(), kind, lookup);
    switch (plan.kind) {
        case special::FileReferencePlan::Kind::Nothing:
            return false;
        case special::FileReferencePlan::Kind::Program: {
            // The program is the first element and the rest are its arguments, so argv must not be
            // empty. Kept as a list, an argument such as "A B.TXT" stays one argument.
            const LaunchResult result = Start(plan.argv.first(), plan.argv.mid(1));
            if (!result.started) ReportLaunchFailure(plan.argv.first(), plan.commandLine, result);
            return true;
        }
        case special::FileReferencePlan::Kind::Document: {
            // The associated program would open with an error of its own;
            // saying which file is missing is clearer.
            const QString path = QString(plan.path).replace(u'\\', u'/');
            if (const int error = special::MissingFileError(path)) {
                Report(error, QStringLiteral("開こうとしたファイル: %1").arg(plan.path));
                return true;
            }
            QStringList argv = plan.argv;
            // The document is the last argument and is swapped for the slashed path just tested,
            // so argv must hold the program and at least one argument. A failure message still
            // shows the planned command line.
            argv.last() = path;
            const LaunchResult result = Start(argv.first(), argv.mid(1));
            if (!result.started) ReportLaunchFailure(argv.first(), plan.commandLine, result);
            return true;
        }
    }
    // The three cases above all return, so this is reached only for a kind none of them names.
    return false;
}

void MemoOpener::StartSchedule(const QString& stamp) {
    // The date is the first eight characters: "99/04/01 12:30" gives "99/04/01". Parsing only
    // tests it; the text itself is passed on.
    const QString date = stamp.left(8);
    if (!twodigit::ParseDateText(date)) {
        Prompts().Warn(
            QStringLiteral(
                "このメモの日付「%1」は日付として読めないため、スケジュールを表示できません。")
                .arg(stamp));
        return;
    }
    const QString program = ProgramDir() + QStringLiteral("HOZU.EXE");
    // Uses this class's Start and not schedule_program::Start, so that a starter set on the object
    // is honoured.
    const LaunchResult result = Start(program, {date});
    if (!result.started) {
        ReportLaunchFailure(program, schedule_program::CommandLine(date), result);
    }
}

void MemoOpener::ShowMainWindow() {
    QWidget* window = host_->HostWidget();
    // show() alone would leave a minimised window minimised.
    if (window->isMinimized()) window->showNormal();
    window->show();
    window->raise();
}

LaunchResult MemoOpener::Start(const QString& program, const QStringList& arguments) {
    return starter_ ? starter_(program, arguments) : StartDetached(program, arguments);
}

void MemoOpener::ReportLaunchFailure(const QString& program, const QString& commandLine,
                                     const LaunchResult& result) {
    // The path reported by the launcher, if there is one, is the one checked on disk.
    const QString resolved = result.program.isEmpty() ? program : result.program;
    const QFileInfo info(resolved);
    if (!info.exists()) {
        // Only a name with a slash can point to a missing folder. "/apps/x/RUN" without a folder
        // "/apps/x" gives the path error; a bare "RUN", or a file missing from an existing folder,
        // gives the file error.
        const bool folderMissing = resolved.contains(u'/') && !info.absoluteDir().exists();
        Report(folderMissing ? special::kErrPathNotFound : special::kErrFileNotFound,
               QStringLiteral("起動しようとしたコマンド: %1").arg(commandLine));
        return;
    }
    // The program exists but did not start, so neither of the not-found numbers fits.
    Report(special::kErrInvalidCall, commandLine);
}

void MemoOpener::Report(int number, const QString& detail) {
    Prompts().Warn(special::OpenErrorText(number, detail));
}
