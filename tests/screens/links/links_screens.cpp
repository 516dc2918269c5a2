// The toolbar with a tooltip showing and the deadline dialog, with
// Japanese sample data, rendered offscreen as PNG files to look at.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>

#include "common/codepage.h"
#include "common/platform/ui/japanese_fonts.h"
#include "common/platform/ui/prompt_service.h"
#include "common/platform/ui/twips.h"
#include "memo/schedule_link/deadline_dialog.h"
#include "memo/schedule_link/schedule_links.h"
#include "memo/special/special_memos.h"
#include "memo/special/toolbar_art.h"
#include "memo/window/main_window.h"
#include "tests/support/screens.h"
#include "tests/support/test_world.h"

namespace {

using screens::BlankControls;
using screens::IsUniform;
using screens::ScreenPath;

// Renders three pictures: the main window with its toolbar hint showing, a sheet of the toolbar
// pictures, and the deadline dialog. The memo text below is written into the TestWorld's folder
// first, so that the window has rows to show. Both widget tests show their widget, wait until it
// is exposed and grab it, and they save the PNG only after the image and the named controls have
// proved not to be blank.
const char16_t kMemoFile[] =
    u"[〆企画書の提出] 97/05/20 17:00\r\n新製品の企画書を提出する。\r\n"
    u"[♪留守番電話の伝言] 97/05/09 08:40\r\n97050901.WAV\r\n"
    u"[☆見積書のひな形] 97/05/08 11:20\r\nC:\\文書\\見積書.xls\r\n"
    u"[買い物リスト] 97/05/07 09:15\r\n牛乳　２本\r\n";

}  // namespace

class LinksScreens : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { world_.reset(); }

    // Qt Test runs this before the first test and cleanupTestCase after the last one, whatever
    // their order in the class.
    void initTestCase() {
        world_ = std::make_unique<TestWorld>(QDateTime(QDate(1997, 5, 10), QTime(14, 25)));
        QVERIFY(QDir().mkpath(QStringLiteral(KANVO_SCREENS_DIR)));
        RegisterJapaneseFontSubstitutions();
        QFile memo(world_->Path(QStringLiteral("KANVO.KVN")));
        QVERIFY(memo.open(QIODevice::WriteOnly));
        // The bytes reach the disk when memo goes out of scope and closes, before a test opens a
        // window.
        memo.write(cp932::Encode(kMemoFile));
    }

    void ToolbarWithTooltip() {
        MainWindow window;
        AttachSpecialMemos(&window);
        new ScheduleLinks(&window);
        window.Startup(QString());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.SelectRow(0);
        window.ShowSelectedMemo();
        auto* image = window.findChild<QLabel*>(QStringLiteral("Image3(5)"));
        // The pointer is only simulated: no button is pressed, and the local and global positions
        // name the same spot. sendEvent delivers the move before it returns, so the panel can be
        // checked at once without a wait, and the event may live on the stack.
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), image->mapToGlobal(QPointF(5, 5)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(image, &move);
        auto* panel = window.findChild<QLabel*>(QStringLiteral("SSPanel1"));
        QVERIFY(!panel->isHidden());
        const QImage shot = window.grab().toImage();
        QVERIFY(!IsUniform(shot));
        // Comparing the list of blank controls with an empty one makes a failure print their
        // names.
        QCOMPARE(BlankControls(&window, shot,
                               {"Image3(0)", "Image3(5)", "Image3(9)", "SSPanel1", "Grid2", "Text1",
                                "Text2", "SSCommand2"}),
                 QStringList());
        QVERIFY(shot.save(ScreenPath("links_toolbar_tooltip.png")));
        // The toolbar strip enlarged, to judge the pictures themselves.
        const QRect strip(0, 0, twips::ToPixels(5000), twips::ToPixels(1000));
        const QImage part = window.grab(strip).toImage();
        QVERIFY(part.scaled(part.size() * 3).save(ScreenPath("links_toolbar_zoom.png")));
    }

    void PicturesAtDoubleResolution() {
        // Every picture, normal above pressed, as a HiDPI screen shows them.
        const int size = 25;
        // A cell is 2 * 25 + 8 = 58 px, so the sheet is 580 by 116. Picture 9 starts at x = 4 + 9
        // * 58 = 526, and the pressed row at y = 62.
        QImage sheet(10 * (2 * size + 8), 2 * (2 * size + 8), QImage::Format_ARGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        for (int i = 0; i < 10; ++i) {
            for (int pressed = 0; pressed < 2; ++pressed) {
                const QPixmap picture = toolbar_art::Picture(i, size, 2.0, pressed == 1);
                QVERIFY(!picture.isNull());
                // QPixmap::width() counts device pixels, so a picture of size 25 at ratio 2.0 must
                // report 50.
                QCOMPARE(picture.width(), 2 * size);
                painter.drawImage(QPoint(4 + i * (2 * size + 8), 4 + pressed * (2 * size + 8)),
                                  picture.toImage());
            }
        }
        painter.end();
        QVERIFY(sheet.save(ScreenPath("links_toolbar_hidpi.png")));
    }

    // This slot has the same name as the dialog class and hides it here, hence the leading :: on
    // the type.
    void DeadlineDialog() {
        ::DeadlineDialog dialog(clock_source::Now());
        dialog.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("97/05/20"));
        dialog.findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(QStringLiteral("17"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QImage shot = dialog.grab().toImage();
        QVERIFY(!IsUniform(shot));
        QCOMPARE(BlankControls(&dialog, shot,
                               {"Label1", "Text1", "Command3(0)", "Text2", "Label2(0)", "Text3"}),
                 QStringList());
        QVERIFY(shot.save(ScreenPath("links_form13.png")));
    }

private:
    std::unique_ptr<TestWorld> world_;
};

QTEST_MAIN(LinksScreens)
#include "links_screens.moc"
