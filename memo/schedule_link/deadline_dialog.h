#pragma once

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

class MonthGrid;
class QLabel;
class QLineEdit;
class QPushButton;

// Form13 "締め切り日設定": asks for the deadline of a deadline memo. It opens
// on the month of `now` with today's date and the current hour; OK returns
// "yy/mm/dd hh:nn" (empty hour and minute boxes count as 00), cancel and the
// window frame return an empty text.
class DeadlineDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidthTwips = 6585;
    static constexpr int kHeightTwips = 3135;

    DeadlineDialog(const QDateTime& now, QWidget* parent = nullptr);

    // DeadlineText: empty until OK, and after cancel.
    QString DeadlineText() const { return deadlineText_; }

    // Shows the dialog modally and returns its DeadlineText.
    static QString Ask(const QDateTime& now, QWidget* parent);
    // Tests replace the dialog with an answer of their own (an empty text is
    // a cancel); an empty function brings the dialog back.
    using Asker = std::function<QString(const QDateTime& now, QWidget* parent)>;
    static void SetAskerForTesting(Asker asker);

    MonthGrid* Grid() const { return grid_; }

private:
    QPushButton* Button(const QString& name, const QString& caption, int left, int top, int width,
                        int height);
    void Accept();
    void Cancel();

    MonthGrid* grid_;
    QLabel* label1_;                // heading
    QLineEdit* text1_;              // deadline date "yy/mm/dd"
    QLineEdit* text2_;              // hour, two digits
    QLineEdit* text3_;              // minute, two digits
    QList<QPushButton*> command3_;  // date one day later / earlier
    QList<QPushButton*> command4_;  // hour up / down
    QList<QPushButton*> command5_;  // minute up / down
    QPushButton* command6_;         // "時刻不要": no time
    QPushButton* command1_;         // OK
    QPushButton* command2_;         // cancel
    QString deadlineText_;
    int referenceYear_;
};
