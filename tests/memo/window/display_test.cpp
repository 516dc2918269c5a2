// The five index display modes (from the menu and from the settings file),
// the resize rule and the two font commands.
#include <QColorDialog>
#include <QFontDialog>
#include <QStyle>
#include <QTest>

#include "tests/common/platform/ui/modal_driver.h"
#include "tests/memo/window/window_fixture.h"

namespace {

// Expected widths and offsets in twips, with column0 for the titles and column1 for the stamps of
// the index grid. The test tables fill it in member order with brace initialisation, so reordering
// the members would silently change every row.
struct Geometry {
    int column0;
    int column1;
    int gridWidth;
    int bodyLeft;
    int bodyWidth;
};

}  // namespace

// Lets Geometry be stored as a column of the test data and fetched back by type. The macro belongs
// at global scope, after the full definition of the struct.
Q_DECLARE_METATYPE(Geometry)

class DisplayTest : public QObject {
    Q_OBJECT

private:
    // Lives for one test function or one data row: init() builds it and cleanup() destroys it.
    std::unique_ptr<WindowFixture> f_;

    // The described geometry at the reference client area. The stamp column
    // may be wider than described where the grid's font needs it (see
    // stampColumnShowsWholeStamps); the title column then gives up as much.
    void CheckGeometry(const Geometry& g) {
        // A failing check macro returns only from this helper. The test is still marked as failed,
        // but its caller goes on with the next statement.
        IndexGrid* grid = f_->Grid2();
        // The sum is checked instead of the title column alone, because a stamp column that grew
        // takes its extra pixels from the titles. Each width is converted to pixels separately
        // before adding, so the rounding is done per column.
        QCOMPARE(grid->columnWidth(0) + grid->columnWidth(1),
                 twips::ToPixels(g.column0) + twips::ToPixels(g.column1));
        // A stamp width of 1 belongs to the NO, N1 and N2 modes, which leave the stamp column as a
        // sliver. There the width must match exactly, since no font may widen it.
        if (g.column1 == 1) {
            QCOMPARE(grid->columnWidth(1), twips::ToPixels(1));
        } else {
            QVERIFY(grid->columnWidth(1) >= twips::ToPixels(g.column1));
        }
        QCOMPARE_TWIPS(f_->Twips("Grid2").width(), g.gridWidth);
        // The body and the picture box share one left edge and one width, so a mode that moves
        // only one of them fails here.
        for (const char* box : {"Text1", "Picture2"}) {
            QCOMPARE_TWIPS(f_->Twips(box).x(), g.bodyLeft);
            QCOMPARE_TWIPS(f_->Twips(box).width(), g.bodyWidth);
        }
    }

private slots:
    // Qt Test calls this before every data row too, so no row starts with the mode or fonts the
    // previous one left behind.
    void init() { f_ = std::make_unique<WindowFixture>(); }
    // Runs even when a check has ended the test early, so the window is always gone before the
    // next init().
    void cleanup() { f_.reset(); }

    // The column names and types must match the QFETCH calls in modesFromTheMenu(). In each row
    // bodyLeft plus bodyWidth gives 8440, for example 3710 + 4730 for N1.
    void modesFromTheMenu_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<Geometry>("geometry");
        // At the reference size the body box's right edge stays at 8440 (305 inside).
        QTest::newRow("mnNon0") << "mnNon0"
                                << "NO" << Geometry{4229, 1, 4575, 4740, 3700};
        QTest::newRow("mnNon1") << "mnNon1"
                                << "N1" << Geometry{3199, 1, 3550, 3710, 4730};
        QTest::newRow("mnNon2") << "mnNon2"
                                << "N2" << Geometry{2499, 1, 2840, 3010, 5430};
        QTest::newRow("mnD") << "mnD"
                             << "MID" << Geometry{3200, 1030, 4575, 4740, 3700};
        QTest::newRow("mnDT") << "mnDT"
                              << "YES" << Geometry{2500, 1730, 4575, 4740, 3700};
    }
    void modesFromTheMenu() {
        // In the mnNon2 row the same action fires twice, so this also proves that choosing the
        // current mode again leaves the layout as it was.
        QFETCH(QString, item);
        QFETCH(QString, mode);
        QFETCH(Geometry, geometry);
        MainWindow* w = f_->Start();
        QVERIFY(f_->SetClientTwips(8625, 4110));
        // Start from the narrowest index so every mode has to move the boxes.
        f_->Action("mnNon2")->trigger();
        f_->Window()->findChild<QAction*>(item)->trigger();
        QCOMPARE(w->TitleColumnMode(), mode);
        CheckGeometry(geometry);
        // The modes are plain commands: the menu does not show the current one with a check mark.
        QVERIFY(!w->findChild<QAction*>(item)->isCheckable());
    }

    void modesFromTheSettingsFile_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<Geometry>("geometry");
        QTest::newRow("none") << ""
                              << "" << Geometry{3200, 1030, 4575, 4740, 3700};
        QTest::newRow("NO") << "TimeStamp=NO"
                            << "NO" << Geometry{4229, 1, 4575, 4740, 3700};
        // N1 read at start-up differs from N1 chosen in the menu: the grid is 3560 wide instead of
        // 3550 and the body starts at 3760 instead of 3710. Its right edge is therefore at 8490,
        // not 8440.
        QTest::newRow("N1") << "TimeStamp=N1"
                            << "N1" << Geometry{3199, 1, 3560, 3760, 4730};
        QTest::newRow("N2") << "TimeStamp=N2"
                            << "N2" << Geometry{2499, 1, 2840, 3010, 5430};
        QTest::newRow("MID") << "TimeStamp=MID"
                             << "MID" << Geometry{3200, 1030, 4575, 4740, 3700};
        QTest::newRow("Yes") << "TimeStamp=Yes"
                             << "Yes" << Geometry{2500, 1730, 4575, 4740, 3700};
        // The key is found whatever its case, and the value YES is reported as "Yes". The menu
        // reports the same layout as "YES", so the two tables must not share their mode texts.
        QTest::newRow("YES") << "TIMESTAMP=YES"
                             << "Yes" << Geometry{2500, 1730, 4575, 4740, 3700};
    }
    void modesFromTheSettingsFile() {
        QFETCH(QString, line);
        QFETCH(QString, mode);
        QFETCH(Geometry, geometry);
        // The file has to exist before Start(), as the mode under test is the one the window comes
        // up with.
        WindowFixture::WriteCp932(f_->Path(QStringLiteral("Kanvo.ini")),
                                  QStringLiteral("[Kanvo]\nWidth=8745\n") + line + "\n");
        MainWindow* w = f_->Start();
        QVERIFY(f_->SetClientTwips(8625, 4110));
        QCOMPARE(w->TitleColumnMode(), mode);
        CheckGeometry(geometry);
    }

    void theMenuAfterTheStartUpModeUsesTheMenuNumbers() {
        // The key stands here without a section line, and the start-up N1 layout is still
        // expected.
        WindowFixture::WriteCp932(f_->Path(QStringLiteral("Kanvo.ini")),
                                  QStringLiteral("TimeStamp=N1\n"));
        f_->Start();
        QVERIFY(f_->SetClientTwips(8625, 4110));
        CheckGeometry({3199, 1, 3560, 3760, 4730});
        // The mode is N1 already, yet the widths must change from 3560 and 3760 to 3550 and 3710.
        // A shortcut that ignores a mode already in force would break this.
        f_->Action("mnNon1")->trigger();
        CheckGeometry({3199, 1, 3550, 3710, 4730});
        f_->Action("mnNon2")->trigger();
        f_->Action("mnNon0")->trigger();
        CheckGeometry({4229, 1, 4575, 4740, 3700});
    }

    void resizingMovesTheControlsUntilTheWindowIsTooSmall() {
        f_->StartShown();
        // The client area of a window of 9645 x 5400: dW 900, dH 600.
        QVERIFY(f_->SetClientTwips(9645 - 120, 5400 - 690));
        QCOMPARE_TWIPS(f_->Twips("TabStrip1").width(), 9645 - 250);
        QCOMPARE_TWIPS(f_->Twips("TabStrip1").height(), 5400 - 1170);
        QCOMPARE_TWIPS(f_->Twips("SSCommand3").x(), 8750);
        // The reference body width of 3700 plus the 900 gained by the window.
        QCOMPARE_TWIPS(f_->Twips("Text1").width(), 4600);
        QCOMPARE_TWIPS(f_->Twips("Text1").height(), 3640);
        QCOMPARE_TWIPS(f_->Twips("Grid2").height(), 3640);
        QCOMPARE_TWIPS(f_->Twips("Picture2").height(), 3260);
        QCOMPARE_TWIPS(f_->Twips("Text2").width(), 3900);
        QCOMPARE_TWIPS(f_->Twips("HScroll1").y(), 4340);
        QCOMPARE_TWIPS(f_->Twips("SSRibbon1(6)").y(), 4340);

        // At width 5745 only the tab strip follows.
        QVERIFY(f_->SetClientTwips(5745 - 120, 5400 - 690));
        // The strip shrinks to 5495, while the button and the body box keep the values of the
        // earlier, wider size.
        QCOMPARE_TWIPS(f_->Twips("TabStrip1").width(), 5745 - 250);
        QCOMPARE_TWIPS(f_->Twips("SSCommand3").x(), 8750);
        QCOMPARE_TWIPS(f_->Twips("Text1").width(), 4600);
    }

    void titleFontGoesToTheGridAndCancelChangesNothing() {
        MainWindow* w = f_->Start();
        // Also serves as the expected memo and title box font further down, which works because
        // all three fonts start out equal.
        const memo::FontSpec before = w->TitleFont();
        // An empty optional scripts a cancelled dialog.
        f_->Prompts().Font(std::nullopt);
        f_->Action("mnTFont")->trigger();
        QCOMPARE(w->TitleFont(), before);
        QCOMPARE(f_->Prompts().Records().first().title, QStringLiteral("ﾀｲﾄﾙ文字"));

        QFont gothic(QStringLiteral("ＭＳ ゴシック"));
        gothic.setPointSizeF(9);
        gothic.setUnderline(true);
        f_->Prompts().Font(FontChoice{gothic, QColor(0, 0x80, 0)});
        f_->Action("mnTFont")->trigger();
        QCOMPARE(f_->Grid2()->font().family(), QStringLiteral("ＭＳ ゴシック"));
        QCOMPARE(f_->Grid2()->font().pointSizeF(), 9.0);
        QVERIFY(f_->Grid2()->font().underline());
        // The green part 0x80 sits in the second byte of the stored number, which gives 0x8000.
        QCOMPARE(w->TitleFont().color, 0x8000u);
        QCOMPARE(w->MemoFont(), before);  // the boxes keep the memo font
        QCOMPARE(w->TitleBoxFont(), before);
    }

    void memoFontGoesToBothBoxesAndAnUnchangedColourStaysASystemColour() {
        MainWindow* w = f_->Start();
        const memo::FontSpec grid = w->TitleFont();
        QFont mincho(QStringLiteral("ＭＳ 明朝"));
        mincho.setPointSizeF(14);
        // The prompt hands back the very colour that the system colour 0x80000008 resolves to, as
        // if the user had left it alone. The window must then keep the code with its high bit, not
        // the resolved colour value.
        f_->Prompts().Font(FontChoice{mincho, vbcolor::ToColor(0x80000008)});
        f_->Action("mnMFont")->trigger();
        for (QPlainTextEdit* box : {f_->Text1(), f_->Text2()}) {
            QCOMPARE(box->font().pointSizeF(), 14.0);
        }
        QCOMPARE(w->MemoFont().color, 0x80000008u);
        QCOMPARE(w->TitleBoxFont(), w->MemoFont());
        QCOMPARE(w->TitleFont(), grid);
        // Cancelling the memo font keeps it.
        f_->Prompts().Font(std::nullopt);
        f_->Action("mnMFont")->trigger();
        QCOMPARE(f_->Text1()->font().pointSizeF(), 14.0);
    }

    // The stamp column shows whole stamps in the grid's font: the date in the
    // date view (without the time), date and time in the date-and-time view.
    // A font they fit keeps the described widths; a larger one widens the
    // stamp column and narrows the title column by as much.
    void stampColumnShowsWholeStamps_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("pointSize");
        // Two views by three sizes give six rows. Size 6 must fit the described width, size 20
        // must outgrow it, and size 12 may do either.
        for (const char* item : {"mnD", "mnDT"}) {
            for (const int size : {6, 12, 20}) {
                QTest::addRow("%s, %d points", item, size) << QString::fromLatin1(item) << size;
            }
        }
    }
    void stampColumnShowsWholeStamps() {
        QFETCH(QString, item);
        QFETCH(int, pointSize);
        WindowFixture::WriteCp932(f_->Path(QStringLiteral("KANVO.KVN")),
                                  QStringLiteral("[買い物] 97/08/28 18:48\n牛乳\n"
                                                 "[予定] 00/10/10 10:10\n会議\n"));
        MainWindow* w = f_->Start();
        QFont font(QStringLiteral("IPAMincho"));
        font.setPointSize(pointSize);
        f_->Prompts().Font(FontChoice{font, QColor()});
        // The font is set before the view is chosen, so the column has to be measured with the new
        // font when the mode changes.
        f_->Action("mnTFont")->trigger();
        w->findChild<QAction*>(item)->trigger();

        IndexGrid* grid = f_->Grid2();
        const bool dateOnly = item == QStringLiteral("mnD");
        const int described0 = twips::ToPixels(dateOnly ? 3200 : 2500);
        const int described1 = twips::ToPixels(dateOnly ? 1030 : 1730);
        const QFontMetrics metrics(grid->font());
        // Matches the space that the item view leaves on each side of a cell's text.
        const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
        for (int row = 0; row < grid->rowCount(); ++row) {
            const QString stamp = grid->item(row, 1)->text();
            // The cell holds the whole stamp in both views. For "97/08/28 18:48" the date view
            // needs the first 8 characters, "97/08/28", and a widened column must still be too
            // narrow for the first 11, "97/08/28 18:".
            const QString shown = dateOnly ? stamp.left(8) : stamp;
            // The cell without its grid line, the text between its margins.
            const int room = grid->visualRect(grid->model()->index(row, 1)).width() - 2 * margin;
            QVERIFY2(metrics.horizontalAdvance(shown) <= room, qPrintable(shown));
            // Grown just enough, the column leaves the time out of the date view.
            if (dateOnly && grid->columnWidth(1) > described1)
                QVERIFY(metrics.horizontalAdvance(stamp.left(11)) > room + margin);
        }
        // Both views share out 4230 twips, as 3200 + 1030 or 2500 + 1730, so whatever the stamps
        // gain the titles lose.
        QCOMPARE(grid->columnWidth(0) + grid->columnWidth(1), described0 + described1);
        if (pointSize == 6) QCOMPARE(grid->columnWidth(1), described1);
        if (pointSize == 20) QVERIFY(grid->columnWidth(1) > described1);
    }

    // The real dialogs, not the scripted prompt: the colour chosen after the
    // font reaches the grid and the stored title font.
    void titleColourComesFromTheRealDialogs() {
        MainWindow* w = f_->Start();
        // Each handler returns false for a dialog that is not its own and true once it has dealt
        // with it.
        ModalDriver driver({
            [](QWidget* dialog) {
                if (!qobject_cast<QFontDialog*>(dialog)) return false;
                QMetaObject::invokeMethod(dialog, "accept");
                return true;
            },
            [](QWidget* dialog) {
                auto* colours = qobject_cast<QColorDialog*>(dialog);
                if (!colours) return false;
                // The colour must be set before accept(), which closes the dialog with the current
                // colour as its result.
                colours->setCurrentColor(QColor(0, 0x80, 0));
                colours->accept();
                return true;
            },
        });
        InstallPrompts(nullptr);
        f_->Action("mnTFont")->trigger();
        // The scripted prompts return before the first check, because a failing check leaves the
        // function at once and would skip this line.
        InstallPrompts(&f_->Prompts());
        // Exactly two dialogs, the font one and the colour one, and none that the handlers turned
        // down.
        QCOMPARE(driver.Seen().size(), 2);
        QCOMPARE(driver.Refused(), 0);
        QCOMPARE(w->TitleFont().color, 0x8000u);
        QCOMPARE(f_->Grid2()->palette().color(QPalette::Text), QColor(0, 0x80, 0));
        // The title colour must not leak into the boxes, which keep their system colour.
        QCOMPARE(w->MemoFont(), w->TitleBoxFont());
        QCOMPARE(w->MemoFont().color, 0x80000008u);
    }
};

QTEST_MAIN(DisplayTest)
#include "display_test.moc"
