#pragma once

#include <QObject>
#include <QString>
#include <optional>

class MainWindow;

// The deadline links of the memo program on its main window: the deadline
// step of registering a "〆" memo, the menu item mnSetHZ, and the start-up
// check of today's and tomorrow's schedule entries.
class ScheduleLinks : public QObject {
    Q_OBJECT
public:
    explicit ScheduleLinks(MainWindow* window);

    // Asks for the deadline, appends the entry to HOZU.DAT and returns the
    // deadline as the memo's stamp; nullopt when cancelled or when the entry
    // could not be written (the user has been told; nothing is registered).
    std::optional<QString> DeadlineStep(const QString& title, const QString& body);

    // mnSetHZ: the title gets the mark when it lacks it, then registers.
    void SetSchedule();

    // Lists today's and tomorrow's entries of HOZU.DAT in a message; a file
    // that exists but cannot be read is told once.
    void CheckTodaySchedule();

    // The deadline chosen last; empty after a cancel.
    QString DeadlineText() const { return deadlineText_; }

private:
    MainWindow* window_;
    QString deadlineText_;
    bool unreadableTold_ = false;
};
