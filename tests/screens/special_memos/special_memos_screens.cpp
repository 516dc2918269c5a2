// Sticky popups with Japanese memos, drawing mode with a drawing, and the
// settings dialog, rendered offscreen as PNG files to look at.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <memory>

#include "common/codepage.h"
#include "common/platform/ui/japanese_fonts.h"
#include "common/platform/ui/prompt_service.h"
#include "common/platform/ui/twips.h"
#include "memo/special/anything_memos.h"
#include "memo/special/popup_window.h"
#include "memo/special/settings_dialog.h"
#include "memo/special/special_memos.h"
#include "memo/special/special_toolbar.h"
#include "memo/window/drawing_box.h"
#include "memo/window/main_window.h"
#include "tests/support/screens.h"
#include "tests/support/test_world.h"

namespace {

using screens::BlankControls;
using screens::IsUniform;
using screens::ScreenPath;

// Renders three memo popups on one sheet, a map drawn with simulated mouse strokes, and the
// settings dialog with two sets of values. The popup and drawing tests each build a main window on
// the memo file written by initTestCase and drive it through toolbar actions, as given by their
// numbers. The settings tests need no main window: they fill a KanvoSettings, turn it into the
// values to show and pass those to the dialog. Pictures are saved after the checks for blank
// output.
const char16_t kMemoFile[] =
    u"[会議のメモ] 97/05/09 10:00\r\n議題：新製品の発表日\r\n出席：営業部、開発部\r\n"
    u"結論：６月２日に決定\r\n"
    u"[買い物リスト] 97/05/07 09:15\r\n牛乳　２本\r\n食パン\r\n卵　１パック\r\n"
    u"[電話番号] 97/05/06 18:00\r\n山田さん ℡03-1234-5678\r\n";

// Sends one mouse event and returns when the widget has handled it. `button` is the one that
// caused the event and `held` are those down after it: a press has the left button in both, a move
// only in `held`, a release only in `button`.
void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button,
           Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

// A stroke through the points with the left button held.
void Stroke(QWidget* box, const QList<QPoint>& points) {
    // The list must not be empty, since first() and last() need an element. The first point is
    // sent twice, as the press and as the first move, and the release repeats the last point.
    Mouse(box, QEvent::MouseButtonPress, points.first(), Qt::LeftButton, Qt::LeftButton);
    for (const QPoint& p : points) Mouse(box, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
    Mouse(box, QEvent::MouseButtonRelease, points.last(), Qt::LeftButton, Qt::NoButton);
}

}  // namespace

class SpecialMemosScreens : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { world_.reset(); }

    void initTestCase() {
        world_ = std::make_unique<TestWorld>(QDateTime(QDate(1997, 5, 10), QTime(14, 25)));
        QVERIFY(QDir().mkpath(QStringLiteral(KANVO_SCREENS_DIR)));
        RegisterJapaneseFontSubstitutions();
        QFile memo(world_->Path(QStringLiteral("KANVO.KVN")));
        QVERIFY(memo.open(QIODevice::WriteOnly));
        memo.write(cp932::Encode(kMemoFile));
    }

    void Popups() {
        MainWindow window;
        const SpecialMemos memos = AttachSpecialMemos(&window);
        window.Startup(QString());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The action works on the memo being shown, so each row is selected and shown before it is
        // called. The three calls leave three popups, numbered from 1 although the rows start at
        // 0.
        for (int row = 0; row < 3; ++row) {
            window.SelectRow(row);
            window.ShowSelectedMemo();
            memos.toolbar->ToolbarAction(4);
        }
        // The popups side by side, as they would be spread on the screen.
        QList<QImage> shots;
        for (int i = 1; i <= 3; ++i) {
            PopupWindow* popup = memos.anything->Popup(i);
            QVERIFY(popup);
            QVERIFY(QTest::qWaitForWindowExposed(popup));
            shots << popup->grab().toImage();
            QVERIFY(!IsUniform(shots.last()));
            QCOMPARE(BlankControls(popup, shots.last(), {"Text1"}), QStringList());
        }
        int width = 0, height = 0;
        for (const QImage& shot : shots) {
            // Each popup brings a gap of 10 px, and the sheet adds one more at the left. Three
            // popups of 200 by 100 px would give 3 * 210 + 10 = 640 by 120, drawn at x = 10, 220
            // and 430.
            width += shot.width() + 10;
            height = std::max(height, shot.height());
        }
        QImage sheet(width + 10, height + 20, QImage::Format_RGB32);
        // A new QImage has undefined pixels, so the gaps need a colour before anything is drawn.
        sheet.fill(QColor(0x60, 0x60, 0x70));
        QPainter painter(&sheet);
        int x = 10;
        for (const QImage& shot : shots) {
            painter.drawImage(x, 10, shot);
            x += shot.width() + 10;
        }
        // Painting has to be finished before the sheet is read for saving.
        painter.end();
        QVERIFY(sheet.save(ScreenPath("special_popups.png")));
    }

    void DrawingMode() {
        MainWindow window;
        const SpecialMemos memos = AttachSpecialMemos(&window);
        window.Startup(QString());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        memos.toolbar->ToolbarAction(7);
        auto* box = window.findChild<DrawingBox*>(QStringLiteral("Picture2"));
        // The null test comes first, so a missing box fails the check instead of crashing it.
        QVERIFY(box && box->isVisible());
        // A small map: roads in black, the station in red, a river in blue.
        Stroke(box, {{20, 120}, {120, 120}, {200, 60}});
        Stroke(box, {{70, 30}, {70, 170}});
        // The ribbon buttons are clicked between strokes because a choice counts for the strokes
        // that follow. The roads above keep the starting colour.
        window.findChild<QPushButton*>(QStringLiteral("SSRibbon1(1)"))->click();
        Stroke(box, {{10, 40}, {60, 60}, {120, 50}, {180, 90}, {230, 100}});
        window.findChild<QPushButton*>(QStringLiteral("SSRibbon1(4)"))->click();
        auto* width = window.findChild<QScrollBar*>(QStringLiteral("HScroll1"));
        // Set after the river and before the station, so that it can affect the last stroke only.
        // That stroke moves just 6 by 4 px.
        width->setValue(9);
        Stroke(box, {{140, 100}, {146, 104}});
        window.TitleBox()->setPlainText(QStringLiteral("駅までの地図"));
        const QImage shot = window.grab().toImage();
        QVERIFY(!IsUniform(shot));
        // The window's other controls would keep the whole shot from being uniform even with an
        // empty drawing, so the drawing is checked by itself.
        QVERIFY(!IsUniform(box->Picture()));
        QCOMPARE(BlankControls(&window, shot,
                               {"Picture2", "HScroll1", "SSRibbon1(0)", "SSRibbon1(4)", "Text2"}),
                 QStringList());
        QVERIFY(shot.save(ScreenPath("special_drawing_mode.png")));
    }

    void SettingsDialogForm3() {
        memo::KanvoSettings settings;
        settings.editorProgram = QStringLiteral("/usr/bin/mousepad");
        settings.commSettings = QStringLiteral("COM2:9600");
        settings.dialPrefix = QStringLiteral("ATDT");
        // The dialog gets the values prepared for display, not the settings themselves. Fields not
        // set above keep their defaults.
        SettingsDialog dialog(special::ShownSettingsValues(settings), world_->Home());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QImage shot = dialog.grab().toImage();
        QVERIFY(!IsUniform(shot));
        QCOMPARE(BlankControls(&dialog, shot,
                               {"Text1(0)", "Command3", "Check2", "Frame1", "Option1(0)",
                                "Command1", "Command2"}),
                 QStringList());
        QVERIFY(shot.save(ScreenPath("special_form3.png")));
    }

    // Programs as a settings file read upper-cased hands them back, one
    // picked by "参照" in a folder with blanks, quoted.
    void SettingsDialogForm3QuotedProgram() {
        memo::KanvoSettings settings;
        // The inner quotes are part of the value: they hold the path with its two blanks together
        // and leave -N outside as an argument.
        settings.editorProgram = QStringLiteral("\"/HOME/U/MY TOOLS/EDIT ME\" -N");
        settings.soundProgram = QStringLiteral("~/BIN/MYREC");
        SettingsDialog dialog(special::ShownSettingsValues(settings), world_->Home());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QImage shot = dialog.grab().toImage();
        // Only a completely blank dialog fails here. Whether the program names look right has to
        // be judged from the PNG.
        QVERIFY(!IsUniform(shot));
        QVERIFY(shot.save(ScreenPath("special_form3_quoted.png")));
    }

private:
    std::unique_ptr<TestWorld> world_;
};

// The class is declared in this source file, so the moc output has to be included after it.
// Without that include its meta-object code would be missing at link time.
QTEST_MAIN(SpecialMemosScreens)
#include "special_memos_screens.moc"
