#pragma once

#include <QDate>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;

// The month grid from which a day is picked: the shown year and month with
// "▲"/"▼" to step months, a row of weekday headings and six rows of seven day
// cells, Sunday first. Several dialogs of both programs place it at their own
// spots, so its pieces are positioned from a placement in the dialog's twips.
//
// The grid widget itself covers the bounding box of its pieces; the pieces
// carry the control names the dialogs use: Label5(0..3), Label3(0..6),
// Label4(0..41), Command7 and Command8.
class MonthGrid : public QWidget {
    Q_OBJECT
public:
    // Where the pieces stand, in twips of the dialog that holds the grid.
    struct Placement {
        int cellLeft = 0;              // x of the Sunday column
        int cellTop = 0;               // y of the first row of day cells
        int headingTop = 0;            // y of the weekday headings
        int captionTop = 0;            // y of the year and month
        int buttonLeft = 0;            // x of "▲" and "▼"
        bool yearLeadingSpace = true;  // " 1996" rather than "1996"
    };

    static constexpr int kCellSize = 255;  // twips, square
    static constexpr int kColumnStep = 300;
    static constexpr int kRowStep = 240;
    static constexpr int kCellCount = 42;

    // Extra colouring for single days (a holiday list, for instance); nullopt
    // keeps the column's colour. The grid itself knows no calendar rules.
    using DayColour = std::function<std::optional<QColor>(const QDate&)>;

    // Places the grid inside parent; the caller still calls ShowMonth.
    MonthGrid(const Placement& placement, QWidget* parent);

    // Fills the grid with the given month (month 1..12).
    void ShowMonth(int year, int month);
    void ShowNextMonth();
    void ShowPreviousMonth();

    int Year() const { return first_.year(); }
    int Month() const { return first_.month(); }
    // The 1st of the shown month and its weekday, Sunday 1 .. Saturday 7.
    QDate First() const { return first_; }
    int FirstWeekday() const { return firstWeekday_; }
    // The date a cell stands for, nullopt for an empty cell.
    std::optional<QDate> DateOfCell(int index) const;
    // The last day picked by a click, if any.
    std::optional<QDate> SelectedDate() const { return selected_; }

    void SetDayColour(DayColour colour);

    QLabel* Cell(int index) const { return cells_.at(index); }

signals:
    void DayClicked(const QDate& day);
    void MonthShown(int year, int month);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ColourCells();
    QColor ColumnColour(int column) const;

    Placement placement_;
    QPoint originTwips_;
    QList<QLabel*> captions_;          // Label5: year, month, "年", "月"
    QList<QLabel*> headings_;          // Label3
    QList<QLabel*> cells_;             // Label4
    QPushButton* next_ = nullptr;      // Command7 "▲"
    QPushButton* previous_ = nullptr;  // Command8 "▼"
    QDate first_;
    int firstWeekday_ = 1;
    std::optional<QDate> selected_;
    DayColour dayColour_;
};
