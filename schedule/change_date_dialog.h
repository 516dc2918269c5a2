#pragma once

#include <QDate>
#include <QDialog>

class MonthGrid;

// Form2, "表示日変更": a day picked in the month grid becomes the view's base
// date. The caller applies the pick and closes the dialog.
class ChangeDateDialog : public QDialog {
    Q_OBJECT
public:
    // Opens on the given month (the month of the view's first day).
    ChangeDateDialog(int year, int month, QWidget* parent);

    MonthGrid* Grid() const { return grid_; }

signals:
    void DatePicked(const QDate& day);

private:
    MonthGrid* grid_;
};
