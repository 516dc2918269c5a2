/*
 * Checks a calendar widget that shows one month in rows of seven day cells, Sunday first. Each
 * test puts a MonthGrid on a bare host widget, calls ShowMonth or clicks, and finds the pieces by
 * object name: Label4 for the day cells, Label3 for the weekday heads, Label5 for the year and
 * month captions, Command7 and Command8 for the step buttons. Clicks are followed through the
 * MonthShown and DayClicked signals. The position checks rely on the scale that initTestCase sets
 * for the whole run.
 */
#include "common/widgets/month_grid.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "common/clock.h"
#include "common/platform/program_dir.h"
#include "common/platform/ui/twips.h"

namespace {

// Measures are in twips. PiecesStandAtTheirTwips expects cell 0 at 3960, 1200, the weekday heads
// at height 960 and Command7 at x 6060. The flag at the end puts a blank before the year.
const MonthGrid::Placement kAddDialogPlacement{3960, 1200, 960, 660, 6060, true};

QLabel* Cell(QWidget* host, int i) {
    // findChild gives null when no label has the name, so i must be the index of a cell the grid
    // has made.
    return host->findChild<QLabel*>(QStringLiteral("Label4(%1)").arg(i));
}
QString CellText(QWidget* host, int i) {
    return Cell(host, i)->text();
}
QColor TextColour(QLabel* label) {
    // Reads the palette instead of pixels, so the label need not have been painted.
    return label->palette().color(QPalette::WindowText);
}
QRect TwipsInHost(QWidget* host, QWidget* w) {
    // Mapping the corner to the host first keeps the result right even if the piece sits inside
    // another widget.
    return twips::RectInTwips(QRect(w->mapTo(host, QPoint(0, 0)), w->size()));
}

}  // namespace

class MonthGridTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(home_.isValid());
        qputenv("KANVO_HOME", home_.path().toLocal8Bit());
        ResetProgramDirForTesting();
        clock_source::SetNowForTesting(QDateTime(QDate(1997, 5, 10), QTime(10, 0)));
        // At 15 twips a pixel the measures used here convert without rounding: 255 twips are 17
        // pixels, 3960 are 264.
        twips::SetTwipsPerPixelForTesting(15);
    }

    void FillsSixRowsSundayFirst_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("firstCell");  // cell of the 1st
        QTest::addColumn<int>("lastDay");
        QTest::addColumn<int>("weekday");  // of the 1st, Sunday 1 .. Saturday 7
        // In each row firstCell is weekday less 1, because cell 0 is a Sunday: Monday is weekday 2
        // and cell 1.
        QTest::newRow("April 1996 starts on Monday") << 1996 << 4 << 1 << 30 << 2;
        QTest::newRow("February 1998 starts on Sunday") << 1998 << 2 << 0 << 28 << 1;
        // Six empty cells and 31 days take 37 cells, two more than five rows hold.
        QTest::newRow("August 1998 needs the sixth row") << 1998 << 8 << 6 << 31 << 7;
        QTest::newRow("February 2000 is a leap month") << 2000 << 2 << 2 << 29 << 3;
    }
    void FillsSixRowsSundayFirst() {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, firstCell);
        QFETCH(int, lastDay);
        QFETCH(int, weekday);
        // The host is declared before the grid, so the grid is destroyed first, while the host it
        // was given still exists.
        QWidget host;
        MonthGrid grid(kAddDialogPlacement, &host);
        grid.ShowMonth(year, month);
        QCOMPARE(grid.FirstWeekday(), weekday);
        QCOMPARE(grid.First(), QDate(year, month, 1));
        for (int i = 0; i < MonthGrid::kCellCount; ++i) {
            // For April 1996 cell 0 gives day 0 and cell 31 gives day 31, both outside 1 to 30, so
            // these cells must be blank and have no date; cell 30 gives the 30th.
            const int day = i - firstCell + 1;
            const QString expected = day >= 1 && day <= lastDay ? QString::number(day) : QString();
            QCOMPARE(CellText(&host, i), expected);
            if (expected.isEmpty()) {
                QVERIFY(!grid.DateOfCell(i));
            } else {
                QCOMPARE(grid.DateOfCell(i), QDate(year, month, day));
            }
        }
        auto* yearLabel = host.findChild<QLabel*>(QStringLiteral("Label5(0)"));
        auto* monthLabel = host.findChild<QLabel*>(QStringLiteral("Label5(1)"));
        QCOMPARE(yearLabel->text(), u' ' + QString::number(year));
        QCOMPARE(monthLabel->text(), u' ' + QString::number(month));
    }

    void RefillClearsCellsOfTheLongerMonth() {
        QWidget host;
        MonthGrid grid(kAddDialogPlacement, &host);
        grid.ShowMonth(1998, 8);  // 31 in cell 36
        // February 1998 starts in cell 0 and ends in cell 27, so the 31 that August left in cell
        // 36 has to be wiped, not just overwritten.
        grid.ShowMonth(1998, 2);
        QCOMPARE(CellText(&host, 36), QString());
        QCOMPARE(CellText(&host, 27), QStringLiteral("28"));
    }

    void YearCaptionWithoutLeadingSpace() {
        QWidget host;
        MonthGrid::Placement p = kAddDialogPlacement;
        // The flag governs the year alone; the month caption keeps its blank.
        p.yearLeadingSpace = false;
        MonthGrid grid(p, &host);
        grid.ShowMonth(1996, 12);
        QCOMPARE(host.findChild<QLabel*>(QStringLiteral("Label5(0)"))->text(),
                 QStringLiteral("1996"));
        QCOMPARE(host.findChild<QLabel*>(QStringLiteral("Label5(1)"))->text(),
                 QStringLiteral(" 12"));
    }

    void ButtonsStepAcrossYearEnds() {
        QWidget host;
        MonthGrid grid(kAddDialogPlacement, &host);
        // The spy is set up before ShowMonth, so the count of four below is that call and the
        // three clicks.
        QSignalSpy shown(&grid, &MonthGrid::MonthShown);
        grid.ShowMonth(1996, 12);
        auto* up = host.findChild<QPushButton*>(QStringLiteral("Command7"));
        auto* down = host.findChild<QPushButton*>(QStringLiteral("Command8"));
        QCOMPARE(up->text(), QStringLiteral("▲"));
        QCOMPARE(down->text(), QStringLiteral("▼"));
        up->click();
        QCOMPARE(grid.Year(), 1997);
        QCOMPARE(grid.Month(), 1);
        down->click();
        QCOMPARE(grid.Year(), 1996);
        QCOMPARE(grid.Month(), 12);
        down->click();
        QCOMPARE(grid.Month(), 11);
        QCOMPARE(shown.count(), 4);
        // The signal's second argument is the month.
        QCOMPARE(shown.last().at(1).toInt(), 11);
    }

    void ClickPicksTheCellsDateAndIgnoresEmptyCells() {
        QWidget host;
        MonthGrid grid(kAddDialogPlacement, &host);
        host.show();
        grid.ShowMonth(1996, 4);  // the 1st in cell 1
        QSignalSpy clicked(&grid, &MonthGrid::DayClicked);
        // April 1996 starts on a Monday, so cell 0 is blank, and a click on it must neither signal
        // nor select.
        QTest::mouseClick(Cell(&host, 0), Qt::LeftButton);
        QCOMPARE(clicked.count(), 0);
        QVERIFY(!grid.SelectedDate());
        QTest::mouseClick(Cell(&host, 15), Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).toDate(), QDate(1996, 4, 15));
        QCOMPARE(grid.SelectedDate(), QDate(1996, 4, 15));
        QTest::mouseClick(Cell(&host, 31), Qt::LeftButton);  // after the 30th
        QCOMPARE(clicked.count(), 1);
    }

    void ColoursByColumnAndByDay() {
        QWidget host;
        MonthGrid grid(kAddDialogPlacement, &host);
        grid.ShowMonth(1996, 4);
        const QColor red(255, 0, 0), blue(0, 0, 255);
        // The colour expected of a day that is neither Saturday nor Sunday and that the callback
        // leaves alone.
        const QColor text = vbcolor::ToColor(0x80000008);
        QCOMPARE(TextColour(host.findChild<QLabel*>(QStringLiteral("Label3(0)"))), red);
        QCOMPARE(TextColour(host.findChild<QLabel*>(QStringLiteral("Label3(6)"))), blue);
        QCOMPARE(host.findChild<QLabel*>(QStringLiteral("Label3(0)"))->text(),
                 QStringLiteral("日"));
        QCOMPARE(host.findChild<QLabel*>(QStringLiteral("Label3(6)"))->text(),
                 QStringLiteral("土"));
        // The remainder by 7 is the column: cell 7 is in column 0, Sunday, cell 13 in column 6,
        // Saturday, and cell 29 in column 1, Monday.
        QCOMPARE(TextColour(Cell(&host, 7)), red);
        QCOMPARE(TextColour(Cell(&host, 13)), blue);
        QCOMPARE(TextColour(Cell(&host, 29)), text);  // Monday 29 April
        // The colours are checked right after this call with no new ShowMonth, so setting the
        // callback must recolour the month on show. An empty result leaves the day its usual
        // colour, as cell 30 shows.
        grid.SetDayColour([&](const QDate& d) -> std::optional<QColor> {
            if (d == QDate(1996, 4, 29)) return red;
            return std::nullopt;
        });
        QCOMPARE(TextColour(Cell(&host, 29)), red);
        QCOMPARE(TextColour(Cell(&host, 30)), text);
        grid.ShowMonth(1996, 5);                      // the callback stays in force, on other cells
        // 1 May 1996 is in cell 3, so cell 29 is day 29 - 3 + 1 = 27. The callback has no colour
        // for that day, and the red of 29 April must be gone.
        QCOMPARE(TextColour(Cell(&host, 29)), text);  // 27 May
    }

    void PiecesStandAtTheirTwips() {
        QWidget host;
        host.resize(twips::ToPixels(7275), twips::ToPixels(4425));
        MonthGrid grid(kAddDialogPlacement, &host);
        QCOMPARE(TwipsInHost(&host, Cell(&host, 0)), QRect(3960, 1200, 255, 255));
        // Columns are 300 twips apart and rows 240. Cell 8 is row 1, column 1: 3960 + 300 and 1200
        // + 240. Cell 41 is row 5, column 6: 3960 + 1800 and 1200 + 1200.
        QCOMPARE(TwipsInHost(&host, Cell(&host, 8)), QRect(4260, 1440, 255, 255));
        QCOMPARE(TwipsInHost(&host, Cell(&host, 41)), QRect(5760, 2400, 255, 255));
        QCOMPARE(TwipsInHost(&host, host.findChild<QLabel*>(QStringLiteral("Label3(3)"))).topLeft(),
                 QPoint(4860, 960));
        QCOMPARE(TwipsInHost(&host, host.findChild<QPushButton*>(QStringLiteral("Command7"))).x(),
                 6060);
    }

private:
    QTemporaryDir home_;
};

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(MonthGridTest)
#include "month_grid_test.moc"
