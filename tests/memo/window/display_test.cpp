// The five index display modes (from the menu and from the settings file),
// the resize rule and the two font commands.
#include <QTest>

#include "tests/memo/window/window_fixture.h"

namespace {

struct Geometry {
    int column0;
    int column1;
    int gridWidth;
    int bodyLeft;
    int bodyWidth;
};

}  // namespace

Q_DECLARE_METATYPE(Geometry)

class DisplayTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<WindowFixture> f_;

    void CheckGeometry(const Geometry& g) {
        IndexGrid* grid = f_->Grid2();
        QCOMPARE_TWIPS(twips::FromPixels(grid->columnWidth(0)), g.column0);
        QCOMPARE_TWIPS(twips::FromPixels(grid->columnWidth(1)), g.column1);
        QCOMPARE_TWIPS(f_->Twips("Grid2").width(), g.gridWidth);
        for (const char* box : {"Text1", "Picture2"}) {
            QCOMPARE_TWIPS(f_->Twips(box).x(), g.bodyLeft);
            QCOMPARE_TWIPS(f_->Twips(box).width(), g.bodyWidth);
        }
    }

private slots:
    void init() { f_ = std::make_unique<WindowFixture>(); }
    void cleanup() { f_.reset(); }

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
        QFETCH(QString, item);
        QFETCH(QString, mode);
        QFETCH(Geometry, geometry);
        MainWindow* w = f_->Start();
        // Start from the narrowest index so every mode has to move the boxes.
        f_->Action("mnNon2")->trigger();
        f_->Window()->findChild<QAction*>(item)->trigger();
        QCOMPARE(w->TitleColumnMode(), mode);
        CheckGeometry(geometry);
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
        QTest::newRow("N1") << "TimeStamp=N1"
                            << "N1" << Geometry{3199, 1, 3560, 3760, 4730};
        QTest::newRow("N2") << "TimeStamp=N2"
                            << "N2" << Geometry{2499, 1, 2840, 3010, 5430};
        QTest::newRow("MID") << "TimeStamp=MID"
                             << "MID" << Geometry{3200, 1030, 4575, 4740, 3700};
        QTest::newRow("Yes") << "TimeStamp=Yes"
                             << "Yes" << Geometry{2500, 1730, 4575, 4740, 3700};
        QTest::newRow("YES") << "TIMESTAMP=YES"
                             << "Yes" << Geometry{2500, 1730, 4575, 4740, 3700};
    }
    void modesFromTheSettingsFile() {
        QFETCH(QString, line);
        QFETCH(QString, mode);
        QFETCH(Geometry, geometry);
        WindowFixture::WriteCp932(f_->Path(QStringLiteral("Kanvo.ini")),
                                  QStringLiteral("[Kanvo]\nWidth=8745\n") + line + "\n");
        MainWindow* w = f_->Start();
        QCOMPARE(w->TitleColumnMode(), mode);
        CheckGeometry(geometry);
    }

    void theMenuAfterTheStartUpModeUsesTheMenuNumbers() {
        WindowFixture::WriteCp932(f_->Path(QStringLiteral("Kanvo.ini")),
                                  QStringLiteral("TimeStamp=N1\n"));
        f_->Start();
        CheckGeometry({3199, 1, 3560, 3760, 4730});
        f_->Action("mnNon1")->trigger();
        CheckGeometry({3199, 1, 3550, 3710, 4730});
        f_->Action("mnNon2")->trigger();
        f_->Action("mnNon0")->trigger();
        CheckGeometry({4229, 1, 4575, 4740, 3700});
    }

    void resizingMovesTheControlsUntilTheWindowIsTooSmall() {
        MainWindow* w = f_->StartShown();
        w->resize(twips::ToPixels(9645), twips::ToPixels(5400));  // dW 900, dH 600
        QCOMPARE_TWIPS(f_->Twips("TabStrip1").width(), 9645 - 250);
        QCOMPARE_TWIPS(f_->Twips("TabStrip1").height(), 5400 - 1170);
        QCOMPARE_TWIPS(f_->Twips("SSCommand3").x(), 8750);
        QCOMPARE_TWIPS(f_->Twips("Text1").width(), 4600);
        QCOMPARE_TWIPS(f_->Twips("Text1").height(), 3640);
        QCOMPARE_TWIPS(f_->Twips("Grid2").height(), 3640);
        QCOMPARE_TWIPS(f_->Twips("Picture2").height(), 3260);
        QCOMPARE_TWIPS(f_->Twips("Text2").width(), 3900);
        QCOMPARE_TWIPS(f_->Twips("HScroll1").y(), 4340);
        QCOMPARE_TWIPS(f_->Twips("SSRibbon1(6)").y(), 4340);

        // At width 5745 only the tab strip follows.
        w->resize(twips::ToPixels(5745), twips::ToPixels(5400));
        QCOMPARE_TWIPS(f_->Twips("TabStrip1").width(), 5745 - 250);
        QCOMPARE_TWIPS(f_->Twips("SSCommand3").x(), 8750);
        QCOMPARE_TWIPS(f_->Twips("Text1").width(), 4600);
    }

    void titleFontGoesToTheGridAndCancelChangesNothing() {
        MainWindow* w = f_->Start();
        const memo::FontSpec before = w->GridFont();
        f_->Prompts().Font(std::nullopt);
        f_->Action("mnTFont")->trigger();
        QCOMPARE(w->GridFont(), before);
        QCOMPARE(f_->Prompts().Records().first().title, QStringLiteral("ﾀｲﾄﾙ文字"));

        QFont gothic(QStringLiteral("ＭＳ ゴシック"));
        gothic.setPointSizeF(9);
        gothic.setUnderline(true);
        f_->Prompts().Font(FontChoice{gothic, QColor(0, 0x80, 0)});
        f_->Action("mnTFont")->trigger();
        QCOMPARE(f_->Grid2()->font().family(), QStringLiteral("ＭＳ ゴシック"));
        QCOMPARE(f_->Grid2()->font().pointSizeF(), 9.0);
        QVERIFY(f_->Grid2()->font().underline());
        QCOMPARE(w->GridFont().color, 0x8000u);
        QCOMPARE(w->Text1Font(), before);  // the boxes keep the memo font
        QCOMPARE(w->Text2Font(), before);
    }

    void memoFontGoesToBothBoxesAndAnUnchangedColourStaysASystemColour() {
        MainWindow* w = f_->Start();
        const memo::FontSpec grid = w->GridFont();
        QFont mincho(QStringLiteral("ＭＳ 明朝"));
        mincho.setPointSizeF(14);
        f_->Prompts().Font(FontChoice{mincho, vbcolor::ToColor(0x80000008)});
        f_->Action("mnMFont")->trigger();
        for (QPlainTextEdit* box : {f_->Text1(), f_->Text2()}) {
            QCOMPARE(box->font().pointSizeF(), 14.0);
        }
        QCOMPARE(w->Text1Font().color, 0x80000008u);
        QCOMPARE(w->Text2Font(), w->Text1Font());
        QCOMPARE(w->GridFont(), grid);
        // Cancelling the memo font keeps it.
        f_->Prompts().Font(std::nullopt);
        f_->Action("mnMFont")->trigger();
        QCOMPARE(f_->Text1()->font().pointSizeF(), 14.0);
    }
};

QTEST_MAIN(DisplayTest)
#include "display_test.moc"
