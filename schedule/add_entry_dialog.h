#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

class MonthGrid;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// What the add dialog hands to its caller on "登録".
struct NewScheduleEntry {
    QString dateText;      // the date box as typed; nothing checks it
    QString scheduleText;  // one line
    QString noteText;      // may be empty or hold several lines
};

// Form1, "スケジュール追加": one new entry with an optional note. The caller
// writes it and closes the dialog when that worked; when it did not, the
// dialog stays open with everything typed still in it.
class AddEntryDialog : public QDialog {
    Q_OBJECT
public:
    AddEntryDialog(const QDate& day, QWidget* parent);

    MonthGrid* Grid() const { return grid_; }
    // A schedule text or a note has been typed (the date alone is no entry).
    bool HoldsTypedText() const;

signals:
    void RegisterRequested(const NewScheduleEntry& entry);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StepDate(int days);
    void Register();
    void CutScheduleAtLineBreak();

    QLineEdit* dateBox_;           // Text2: the date text
    QPlainTextEdit* scheduleBox_;  // Text1: the schedule text, kept to one line
    QPlainTextEdit* noteBox_;      // Text3: the note
    MonthGrid* grid_;              // picks the date
};
