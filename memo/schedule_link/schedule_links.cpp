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
#include "memo/window/main_window.h"

namespace {
const QString kMark = QStringLiteral("〆");
}

ScheduleLinks::ScheduleLinks(MainWindow* window) : QObject(window), window_(window) {
    MainWindow::Hooks& hooks = window_->GetHooks();
    hooks.deadlineStep = [this](const QString& title, const QString& body) {
        return DeadlineStep(title, body);
    };
    hooks.scheduleCheck = [this] { CheckTodaySchedule(); };
    if (QAction* setHz = window_->MenuAction(QStringLiteral("mnSetHZ"))) {
        setHz->setEnabled(true);
        connect(setHz, &QAction::triggered, this, &ScheduleLinks::SetSchedule);
    }
}

std::optional<QString> ScheduleLinks::DeadlineStep(const QString& title, const QString& body) {
    deadlineText_ = DeadlineDialog::Ask(clock_source::Now(), window_);
    if (deadlineText_.isEmpty()) return std::nullopt;
    const QString scheduleFile = schedule::ScheduleFilePath(ProgramDir());
    const FileError error = deadline::AppendDeadlineEntry(scheduleFile, deadlineText_, title, body);
    if (!error.Ok()) {
        Prompts().Message(deadline::AppendFailureText(error), QStringLiteral("Kanvo"),
                          PromptButtons::Ok, PromptIcon::Warning);
        deadlineText_.clear();
        return std::nullopt;
    }
    return deadlineText_;
}

void ScheduleLinks::SetSchedule() {
    QPlainTextEdit* title = window_->TitleBox();
    // A title that already carries the mark registers as it is.
    if (!title->toPlainText().startsWith(kMark)) title->setPlainText(kMark + title->toPlainText());
    window_->RegisterMemo();
}

void ScheduleLinks::CheckTodaySchedule() {
    const QString scheduleFile = schedule::ScheduleFilePath(ProgramDir());
    const schedule::DueEntries due =
        schedule::DueScheduleEntries(scheduleFile, clock_source::Today());
    if (!due.error.Ok()) {
        // A missing file is no news, but one that is there and cannot be read
        // hides the day's schedule: the user hears of it, once.
        if (unreadableTold_) return;
        unreadableTold_ = true;
        Prompts().Message(deadline::UnreadableScheduleText(due.error), QStringLiteral("Kanvo"),
                          PromptButtons::Ok, PromptIcon::Warning);
        return;
    }
    const QString message = deadline::TodayScheduleMessage(due);
    if (message.isEmpty()) return;
    Prompts().Message(message, QStringLiteral("Kanvo"), PromptButtons::Ok, PromptIcon::Warning);
}
