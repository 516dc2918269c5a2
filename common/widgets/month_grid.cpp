/*
 * Shows one month as six rows of seven labels and reports the day clicked. The constructor builds
 * the labels and buttons once; ShowMonth then writes the numbers, and both buttons end there too.
 * The first of the month and its weekday are the shared state: DateOfCell turns a cell back into a
 * date from them, for colouring as well as for clicks. Until ShowMonth has run, the cells are
 * empty and clicks pick nothing.
 */
#include "common/widgets/month_grid.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>

#include "common/platform/ui/control_name.h"
#include "common/platform/ui/twips.h"

namespace {

constexpr quint32 kRed = 0x0000FF;
constexpr quint32 kBlue = 0xFF0000;
constexpr quint32 kWindowText = 0x80000008;

// Caption pieces, from the left edge of the grid: year, "年", month, "月".
constexpr int kYearWidth = 555;
constexpr int kUnitWidth = 255;
constexpr int kMonthWidth = 330;
constexpr int kButtonWidth = 300;
constexpr int kButtonHeight = 240;
constexpr int kCaptionHeight = 255;

void SetTextColour(QLabel* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

}  // namespace

MonthGrid::MonthGrid(const Placement& placement, QWidget* parent)
    : QWidget(parent), placement_(placement) {
    setObjectName(QStringLiteral("MonthGrid"));
    // The widget clips its children, so the box must take in each piece. The cells span 6 * 300 +
    // 255 = 2055 twips across; the top lies 120 above the caption because "▲" starts there. The
    // headings are not measured and have to fall inside.
    const int left = std::min(placement.cellLeft, placement.buttonLeft);
    const int top = placement.captionTop - kButtonHeight / 2;
    const int right = std::max(placement.cellLeft + 6 * kColumnStep + kCellSize,
                               placement.buttonLeft + kButtonWidth);
    const int bottom = placement.cellTop + 5 * kRowStep + kCellSize;
    originTwips_ = QPoint(left, top);
    twips::Place(this, left, top, right - left, bottom - top);

    // Children are placed by their position in the dialog, less the grid's origin.
    auto place = [this](QWidget* w, int x, int y, int width, int height) {
        twips::Place(w, x - originTwips_.x(), y - originTwips_.y(), width, height);
    };

    const int cx = placement.cellLeft;
    const int cy = placement.captionTop;
    // Index order, not left to right: ShowMonth writes to entries 0 and 1, so the two number
    // labels come first although "年" stands between them.
    const struct {
        int x;
        int width;
        const char16_t* text;
        Qt::Alignment align;
    } captionSpec[] = {
        {cx, kYearWidth, u"", Qt::AlignRight | Qt::AlignVCenter},
        {cx + kYearWidth + kUnitWidth, kMonthWidth, u"", Qt::AlignRight | Qt::AlignVCenter},
        {cx + kYearWidth, kUnitWidth, u"年", Qt::AlignCenter},
        {cx + kYearWidth + kUnitWidth + kMonthWidth, kUnitWidth, u"月", Qt::AlignCenter},
    };
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(QString::fromUtf16(captionSpec[i].text), this);
        label->setObjectName(ControlArrayName("Label5", i));
        label->setAlignment(captionSpec[i].align);
        place(label, captionSpec[i].x, cy, captionSpec[i].width, kCaptionHeight);
        captions_.append(label);
    }

    static const char16_t* const kWeekdays[] = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};
    for (int c = 0; c < 7; ++c) {
        auto* label = new QLabel(QString::fromUtf16(kWeekdays[c]), this);
        label->setObjectName(ControlArrayName("Label3", c));
        label->setAlignment(Qt::AlignCenter);
        SetTextColour(label, ColumnColour(c));
        place(label, cx + kColumnStep * c, placement.headingTop, kCellSize, kCellSize);
        headings_.append(label);
    }

    for (int i = 0; i < kCellCount; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(ControlArrayName("Label4", i));
        label->setAlignment(Qt::AlignCenter);
        place(label, cx + kColumnStep * (i % 7), placement.cellTop + kRowStep * (i / 7), kCellSize,
              kCellSize);
        // A QLabel has no clicked signal, so eventFilter watches for the mouse release.
        label->installEventFilter(this);
        cells_.append(label);
    }

    next_ = new QPushButton(QStringLiteral("▲"), this);
    next_->setObjectName(QStringLiteral("Command7"));
    place(next_, placement.buttonLeft, cy - kButtonHeight / 2, kButtonWidth, kButtonHeight);
    previous_ = new QPushButton(QStringLiteral("▼"), this);
    previous_->setObjectName(QStringLiteral("Command8"));
    place(previous_, placement.buttonLeft, cy + kButtonHeight / 2, kButtonWidth, kButtonHeight);
    // Stepping months leaves the keyboard focus where it was.
    for (QPushButton* b : {next_, previous_}) b->setFocusPolicy(Qt::NoFocus);
    connect(next_, &QPushButton::clicked, this, &MonthGrid::ShowNextMonth);
    connect(previous_, &QPushButton::clicked, this, &MonthGrid::ShowPreviousMonth);
}

QColor MonthGrid::ColumnColour(int column) const {
    if (column == 0) return vbcolor::ToColor(kRed);
    if (column == 6) return vbcolor::ToColor(kBlue);
    return vbcolor::ToColor(kWindowText);
}

void MonthGrid::ShowMonth(int year, int month) {
    const QString yearText = QString::number(year);
    captions_[0]->setText(placement_.yearLeadingSpace ? u' ' + yearText : yearText);
    captions_[1]->setText(u' ' + QString::number(month));

    first_ = QDate(year, month, 1);
    // The remainder turns Qt's Sunday 7 into 0, so Sunday becomes 1. 1 May 1996 is a Wednesday: 3
    // % 7 + 1 = 4, which puts day 1 in cell 4 + 1 - 2 = 3 and day 31 in cell 33. At worst day 31
    // lands in cell 36, within the 42.
    firstWeekday_ = first_.dayOfWeek() % 7 + 1;  // Qt: Monday 1 .. Sunday 7
    // DateOfCell takes any text as a day, so numbers left from the month before would count as
    // dates.
    for (QLabel* cell : cells_) cell->clear();
    const int days = first_.daysInMonth();
    for (int i = 1; i <= days; ++i) cells_[firstWeekday_ + i - 2]->setNum(i);
    // Colouring asks DateOfCell and so needs the numbers in place; the signal goes last, when the
    // grid is complete.
    ColourCells();
    emit MonthShown(year, month);
}

void MonthGrid::ShowNextMonth() {
    if (Month() == 12) {
        ShowMonth(Year() + 1, 1);
    } else {
        ShowMonth(Year(), Month() + 1);
    }
}

void MonthGrid::ShowPreviousMonth() {
    if (Month() == 1) {
        ShowMonth(Year() - 1, 12);
    } else {
        ShowMonth(Year(), Month() - 1);
    }
}

std::optional<QDate> MonthGrid::DateOfCell(int index) const {
    if (index < 0 || index >= kCellCount || cells_[index]->text().isEmpty()) return std::nullopt;
    // Cell 3 in a month starting on weekday 4 gives 3 + 1 - 4 = 0 days after the 1st.
    return first_.addDays(index + 1 - firstWeekday_);
}

void MonthGrid::SetDayColour(DayColour colour) {
    dayColour_ = std::move(colour);
    // Before the first ShowMonth the function is only kept; that call applies it.
    if (first_.isValid()) ColourCells();
}

void MonthGrid::ColourCells() {
    for (int i = 0; i < kCellCount; ++i) {
        // Starting from the column's colour wipes what an earlier month or function left.
        QColor colour = ColumnColour(i % 7);
        if (dayColour_) {
            if (const auto day = DateOfCell(i)) {
                if (const auto extra = dayColour_(*day)) colour = *extra;
            }
        }
        SetTextColour(cells_[i], colour);
    }
}

bool MonthGrid::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const int index = cells_.indexOf(qobject_cast<QLabel*>(watched));
        if (index >= 0 && mouse->button() == Qt::LeftButton) {
            if (const auto day = DateOfCell(index)) {
                // Stored before the signal, so a slot that calls SelectedDate gets the new day.
                selected_ = day;
                emit DayClicked(*day);
            }
            // A left release on an empty cell ends here too, without a signal.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
