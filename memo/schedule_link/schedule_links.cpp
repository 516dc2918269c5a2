/*
 * Connects the memo window to the deadline dialog and the schedule file. The constructor hands
 * three callbacks to the host's hooks and ties a menu item to SetSchedule, so the work here starts
 * from the host or the menu. Asking and recording are separate steps that share deadlineText_,
 * while the schedule check reads the file that recording appends to and keeps only its own
 * told-once flag.
 */
#include "memo/schedule_link/schedule_links.h"

#include <QAction>
#include <QPlainTextEdit>

#include "common/clock.h"
#include "common/platform/program_dir.h"
#include "common/platform/ui/prompt_service.h"
#include "common/schedule/schedule_file.h"
#include "memo/schedule_link/core/deadline_entry.h"
#include "memo/schedule_link/core/today_schedule_message.h"
#include "memo/schedule_link/deadline_dialog.h"
#include "memo/window/main_menu.h"
#include "memo/window/memo_host.h"

namespace {
const QString kMark = QStringLiteral("〆");
}

ScheduleLinks::ScheduleLinks(MemoHost* host) : QObject(host->HostWidget()), host_(host) {
    MemoHooks& hooks = host_->Hooks();
    // The two texts the hook passes are dropped, since the dialog needs only the current time and
    // a parent.
    hooks.askDeadline = [this](const QString&, const QString&) { return AskDeadline(); };
    hooks.recordDeadline = [this](const QString& deadline, const QString& title,
                                  const QString& body) {
        return RecordDeadline(deadline, title, body);
    };
    hooks.scheduleCheck = [this] { CheckTodaySchedule(); };
    QAction* setHz = host_->Menu().scheduleMemo;
    setHz->setEnabled(true);
    connect(setHz, &QAction::triggered, this, &ScheduleLinks::SetSchedule);
}

std::optional<QString> ScheduleLinks::AskDeadline() {
    // The member is overwritten before the cancel test, so a cancel also forgets the deadline
    // chosen earlier.
    deadlineText_ = DeadlineDialog::Ask(clock_source::Now(), host_->HostWidget());
    if (deadlineText_.isEmpty()) return std::nullopt;
    return deadlineText_;
}

bool ScheduleLinks::RecordDeadline(const QString& deadline, const QString& title,
                                   const QString& body) {
    const QString scheduleFile = schedule::ScheduleFilePath(ProgramDir());
    const FileError error = deadline::AppendDeadlineEntry(scheduleFile, deadline, title, body);
    if (!error.Ok()) {
        Prompts().Warn(deadline::AppendFailureText(error));
        // Without this, DeadlineText() would go on reporting a deadline whose entry was not
        // written.
        deadlineText_.clear();
        return false;
    }
    return true;
}

void ScheduleLinks::SetSchedule() {
    QPlainTextEdit* title = host_->TitleBox();
    // A title that already carries the mark registers as it is.
    if (!title->toPlainText().startsWith(kMark)) title->setPlainText(kMark + title->toPlainText());
    host_->RegisterMemo();
}

void ScheduleLinks::CheckTodaySchedule() {
    const QString scheduleFile = schedule::ScheduleFilePath(ProgramDir());
    const schedule::DueEntries due =
        schedule::DueScheduleEntries(scheduleFile, clock_source::Today());
    if (!due.error.Ok()) {
        // A missing file is no news, but one that is there and cannot be read
        // hides the day's schedule: the user hears of it, once.
        if (unreadableTold_) return;
        // Set before the message goes out, so a check started while Warn is still running stays
        // silent. Nothing here resets it, which makes it one warning per object.
        unreadableTold_ = true;
        Prompts().Warn(deadline::UnreadableScheduleText(due.error));
        return;
    }
    const QString message = deadline::TodayScheduleMessage(due);
    if (message.isEmpty()) return;
    Prompts().Warn(message);
}
