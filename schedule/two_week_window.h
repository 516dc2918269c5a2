#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

#include "schedule/add_entry_dialog.h"
#include "schedule/change_date_dialog.h"
#include "schedule/core/day_edit.h"
#include "schedule/core/two_week_view.h"
#include "schedule/edit_day_dialog.h"

class QAction;
class QLabel;
class QMenu;
class QListWidget;
class QPushButton;
class WindowChannelServer;

// JogFrm, caption "Hozu": fourteen days from the Monday of the base week, in
// two columns of seven, each with its date, weekday, fortune label and the
// day's entries from HOZU.DAT. The window holds the program state; the view
// itself is computed by BuildTwoWeekView and only drawn here.
class TwoWeekWindow : public QWidget {
    Q_OBJECT
public:
    // commandLine: everything after the program name; a text that is not a
    // date counts as empty, and the view then starts on the current date.
    explicit TwoWeekWindow(const QString& commandLine, QWidget* parent = nullptr);
    ~TwoWeekWindow() override;

    // Redraws the fourteen panes and the title from the state and the file.
    void ShowWeeks();

    const QString& ScheduleFilePath() const { return scheduleFilePath_; }
    QDateTime BaseDate() const { return baseDate_; }
    int WeekOffset() const { return weekOffset_; }
    int BaseOffset() const { return view_.baseOffset; }
    int ClickedPane() const { return clickedPane_; }
    QDate PaneDate(int pane) const { return view_.panes[pane].date; }
    const schedule::TwoWeekView& View() const { return view_; }

    AddEntryDialog* AddDialog() const { return addDialog_; }
    ChangeDateDialog* ChangeDialog() const { return changeDialog_; }
    EditDayDialog* EditDialog() const { return editDialog_; }

    // The button actions, also reachable without a click.
    void GoBack();     // "≪"
    void GoForward();  // "≫"
    void GoToday();    // "∥"
    void ShowHelp();   // "?"
    void SearchSchedule();
    void CleanUpSchedule();
    void OpenAddDialog(int pane);
    void OpenChangeDateDialog();
    // Switches between the described calendar tables and the current
    // holiday law with computed labels, remembers the choice in its file and
    // redraws. When the file cannot be written the user is told and the
    // choice still holds until the program ends.
    void SetCurrentCalendar(bool on);
    schedule::CalendarRules CalendarRules() const { return calendarRules_; }
    // The schedule as an iCalendar file, and events of one as entries: each
    // asks for its file; the import shows everything it would add, and what
    // it leaves out, in one question before anything is written.
    void ExportIcs();
    void ImportIcs();
    // Keeps one iCalendar file up to date after every change Hozu makes to
    // HOZU.DAT; turning it on asks for the file and writes it at once.
    void SetAutoExportIcs(bool on);
    const QString& AutoIcsFile() const { return autoIcsFile_; }
    // Pulls the day's lines out of HOZU.DAT into the edit dialog.
    void EditDayEntries(const QDate& day);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void SaveNewEntry(const NewScheduleEntry& entry);
    void ApplyPickedDate(const QDate& day);
    void WriteBackEdit(const QString& editedText);
    void CancelEdit();
    void ReportFileError(const QString& what, const FileError& error);
    // Called after each change this window makes to HOZU.DAT.
    void ScheduleChanged();

    QString scheduleFilePath_;
    QDateTime baseDate_;
    int weekOffset_ = 0;
    int clickedPane_ = 0;
    schedule::TwoWeekView view_;
    QString reportedViewError_;  // the view's file error last told, empty when none

    QList<QLabel*> dateLabels_;              // Label1: "MM/DD"
    QList<QLabel*> weekdayLabels_;           // Label15: 月 .. 日
    QList<QLabel*> fortuneLabels_;           // Label2: the six-day label
    QList<QListWidget*> lists_;              // List1: the day's entry texts
    QLabel* title_ = nullptr;                // Label29: year and month of pane 0
    QMenu* titleMenu_ = nullptr;             // the title's context menu
    QAction* currentCalendarAct_ = nullptr;  // mnCurrentCalendar, checkable
    schedule::CalendarRules calendarRules_ = schedule::CalendarRules::Described;
    QAction* exportIcsAct_ = nullptr;      // mnExportIcs
    QAction* importIcsAct_ = nullptr;      // mnImportIcs
    QAction* autoExportIcsAct_ = nullptr;  // mnAutoExportIcs, checkable
    QString autoIcsFile_;                  // empty: not kept up to date
    QString reportedIcsError_;             // the automatic export's error last told

    QPointer<AddEntryDialog> addDialog_;
    QPointer<ChangeDateDialog> changeDialog_;
    QPointer<EditDayDialog> editDialog_;
    // The day under edit and the lines that were pulled out for it.
    std::optional<schedule::DayEntriesCollection> pendingEdit_;

    WindowChannelServer* channel_ = nullptr;
};
