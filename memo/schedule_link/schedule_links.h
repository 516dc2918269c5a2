#pragma once

#include <QObject>
#include <QString>
#include <optional>

class MemoHost;

// The deadline links of the memo program on its main window: the deadline
// step of registering a "〆" memo, the menu item mnSetHZ, and the start-up
// check of today's and tomorrow's schedule entries.
class ScheduleLinks : public QObject {
    Q_OBJECT
public:
    explicit ScheduleLinks(MemoHost* host);

    // Asks for the deadline and returns it as the memo's stamp; nullopt
    // when cancelled.
    std::optional<QString> AskDeadline();
    // Appends the written memo's entry to HOZU.DAT; false when it could not
    // be written (the user has been told; the memo is then taken back).
    bool RecordDeadline(const QString& deadline, const QString& title, const QString& body);

    // mnSetHZ: the title gets the mark when it lacks it, then registers.
    void SetSchedule();

    // Lists today's and tomorrow's entries of HOZU.DAT in a message; a file
    // that exists but cannot be read is told once.
    void CheckTodaySchedule();

    // The deadline chosen last; empty after a cancel.
    QString DeadlineText() const { return deadlineText_; }

private:
    MemoHost* host_;
    QString deadlineText_;
    bool unreadableTold_ = false;
};
