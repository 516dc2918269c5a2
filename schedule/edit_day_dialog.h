#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;

// Sed, "スケジュール編集": the lines of one day's entries in one text box.
// "登録" hands the edited text to the caller, which writes it back and closes
// the dialog (or, when the file could not be written, leaves it open with
// the text); "ｷｬﾝｾﾙ" asks the caller to leave the file as it is. Closing by
// the window frame asks for nothing.
class EditDayDialog : public QDialog {
    Q_OBJECT
public:
    EditDayDialog(const QString& collectedText, QWidget* parent);

    QString Text() const;
    // The day's lines were changed in the box (typed, cleared, pasted).
    bool HoldsTypedText() const { return Text() != shown_; }

signals:
    void RegisterRequested(const QString& editedText);
    void CancelRequested();

private:
    QPlainTextEdit* text_;  // Text1: the day's lines
    QString shown_;         // the lines as they were collected
};
