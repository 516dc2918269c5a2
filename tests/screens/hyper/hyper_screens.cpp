/*
 * Runs the hyper memo windows and dialogs, the print preview and the outline view on sample memos,
 * and saves a picture of each. Before every test a new fixture gets the memo file and the pictures
 * it names, is started, and only then is the hyper memo object built on its window, opener and
 * toolbar. The tests act through clicks, toolbar actions and made-up drops. After each one the
 * fixture is dropped and the test fails if a prompt is left in its record, so a test that expects
 * a prompt has to clear it.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QTest>

#include "common/codepage.h"
#include "common/platform/ui/japanese_fonts.h"
#include "memo/hyper/hyper_memos.h"
#include "memo/hyper/hyper_print_dialog.h"
#include "memo/hyper/item_dialog.h"
#include "memo/print/printer_output.h"
#include "memo/special/memo_opener.h"
#include "memo/special/special_toolbar.h"
#include "tests/memo/special/kanvo_fixture.h"
#include "tests/support/screens.h"
#include "tests/support/wmf_fixture.h"

namespace {

using screens::IsUniform;

// A trip memo as a user makes one: notes on words, a jump to the next
// memo, a command, and the map of the route stretched over the text.
const char16_t kMemoFile[] =
    u"[★箱根旅行の計画] 97/05/10 09:15\r\n"
    u"箱根一泊二日（５月３日～４日）\r\n"
    u"\r\n"
    u"１日目　小田原から登山電車で強羅へ\r\n"
    u"　　　　ケーブルカーとロープウェイで大涌谷\r\n"
    u"　　　　芦ノ湖の遊覧船、宿は元箱根\r\n"
    u"２日目　箱根神社、旧街道を歩いて湯本へ\r\n"
    u"\r\n"
    u"費用の目安　ひとり２万５千円\r\n"
    u"<LNK> 3975, 7995,ＭＳ 明朝, 12\r\n"
    u"<POP> 30, 4500,ＭＳ ゴシック, 12BU,FF0000,宿の予約\r\n"
    u"電話　0460-12-3456\r\n夕食は６時から\r\n"
    u"<POP> 765, 5400,ＭＳ 明朝, 10.5I,8000,温泉卵\r\n"
    u"大涌谷の名物。ひとつ食べると７年長生き。\r\n"
    u"<POP> 1500, 5700,ＭＳ ゴシック, 14B,FF,持ち物\r\n"
    u"+1\r\n"
    u"<POP> 2700, 120,ＭＳ 明朝, 12US,800080,旧街道の地図\r\n"
    u"*地図.bmp\r\n"
    u"<PIC> 2100, 4800, 1500, 2700,route.bmp\r\n"
    u"箱根登山電車の路線図\r\n"
    u"<PIC> 2250, 2400, 900, 900,sun.bmp\r\n"
    u"\r\n"
    u"<PIC> 2970, 3330, 840, 1400,lake.wmf\r\n"
    u"芦ノ湖\r\n"
    u"[旅行の持ち物] 97/04/28 08:00\r\n"
    u"着替え、洗面用具、カメラ、フィルム２本\r\n"
    u"[会議メモ] 97/05/09 14:00\r\n"
    u"議題\r\n　価格\r\n　　見積もりは来週\r\n　　競合と比べる\r\n　発売日\r\n"
    u"　　６月中旬\r\n決まったこと\r\n　次回は５月１６日\r\n";

// Takes the file name without its extension. A failed check returns from here only: the failure is
// recorded, but the calling test carries on with its next step. The null test comes first, so
// IsUniform isn't given an image without pixels.
void Save(QWidget* widget, const char* name) {
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget));
    const QImage image = widget->grab().toImage();
    QVERIFY2(!image.isNull() && !IsUniform(image), name);
    const QString path =
        QStringLiteral(KANVO_SCREENS_DIR "/") + QLatin1String(name) + QStringLiteral(".png");
    QFile::remove(path);
    QVERIFY2(image.save(path), qPrintable(path));
}

// Imitates a drag by sending the form its two events directly, with no real drag loop. The data
// carries the object name of the source, such as "Label2(0)". The enter event sits 2 pixels inside
// the source, converted to form coordinates, while the drop point is already in them. Both events
// are handled before sendEvent returns, so the data can live on the stack.
void Drop(QWidget* form, QWidget* source, QPoint at) {
    QMimeData data;
    data.setData(QStringLiteral("application/x-kanvo-hyper-item"), source->objectName().toUtf8());
    const QPoint start = source->mapTo(form, QPoint(2, 2));
    QDragEnterEvent enter(start, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form, &enter);
    QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form, &drop);
}

}  // namespace

class HyperScreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(QDir().mkpath(QStringLiteral(KANVO_SCREENS_DIR))); }
    void init() {
        RegisterJapaneseFontSubstitutions();
        kanvo_ = std::make_unique<KanvoFixture>();
        // The memo file and the pictures have to be in the fixture's folder before Start. The
        // picture names below must match those in the PIC lines of the sample.
        kanvo_->Write("KANVO.KVN", cp932::Encode(QString::fromUtf16(kMemoFile)));
        // The route: a line of stations over green hills.
        QImage route(180, 100, QImage::Format_RGB32);
        route.fill(QColor(250, 250, 235));
        QPainter paint(&route);
        paint.setRenderHint(QPainter::Antialiasing);
        paint.setBrush(QColor(120, 180, 110));
        paint.setPen(Qt::NoPen);
        // The ellipses run past the image and are clipped, leaving only hilltops. This one reaches
        // from y 55 to 145 in a picture 100 pixels high.
        paint.drawEllipse(QRect(-40, 55, 160, 90));
        paint.drawEllipse(QRect(70, 50, 170, 100));
        paint.setPen(QPen(QColor(200, 40, 40), 4));
        paint.drawPolyline(QPolygon({{10, 85}, {55, 60}, {100, 70}, {150, 30}}));
        paint.setBrush(Qt::white);
        paint.setPen(QPen(Qt::black, 2));
        // The stations sit on the corners of the line and are drawn after it, so that their white
        // discs cover it.
        for (QPoint p : {QPoint(10, 85), QPoint(55, 60), QPoint(100, 70), QPoint(150, 30)}) {
            paint.drawEllipse(p, 5, 5);
        }
        paint.end();
        route.save(kanvo_->Path("route.bmp"), "BMP");
        QImage sun(32, 32, QImage::Format_RGB32);
        sun.fill(QColor(192, 192, 192));
        QPainter sunPaint(&sun);
        sunPaint.setRenderHint(QPainter::Antialiasing);
        sunPaint.setBrush(QColor(255, 170, 0));
        sunPaint.setPen(QPen(QColor(230, 90, 0), 2));
        sunPaint.drawEllipse(QRect(6, 6, 20, 20));
        sunPaint.end();
        sun.save(kanvo_->Path("sun.bmp"), "BMP");
        // The lake as a metafile: sky, a blue lake between two green hills.
        wmf_fixture::Builder lake;
        lake.WindowOrg(0, 0);
        lake.WindowExt(1500, 900);
        lake.SolidFill(0xF5E6C8);
        lake.Rectangle(0, 0, 1500, 900);
        lake.SolidFill(0x3C9650);
        lake.Diamond(-300, 150, 700, 1050);
        lake.Diamond(800, 100, 1800, 1100);
        // Metafile colours keep red in the lowest byte: 0xC86428 is red 0x28, green 0x64, blue
        // 0xC8, hence a blue lake. It is drawn last to lie over the feet of the hills.
        lake.SolidFill(0xC86428);
        lake.Rectangle(300, 650, 1200, 900);
        QVERIFY(wmf_fixture::WriteFile(kanvo_->Path("lake.wmf"),
                                       lake.Placeable(0, 0, 1500, 900, 1440)));
        kanvo_->Start();
        hyper_ = new HyperMemos(kanvo_->Window(), kanvo_->Memos().opener, kanvo_->Memos().toolbar);
    }
    void cleanup() {
        // Nothing on the way was told to the user.
        const QStringList told = kanvo_->Prompts().Texts();
        kanvo_.reset();
        QCOMPARE(told, QStringList{});
    }

    void HyperMemoWithMarkersAndPictures() {
        kanvo_->SelectRow(0);
        kanvo_->Memos().opener->OpenSelectedMemo();
        HyperWindow* form = hyper_->Window();
        QVERIFY(form && form->isVisible());
        // The first memo of the sample has four POP lines and three PIC lines. Its LNK line is not
        // counted as a marker.
        QCOMPARE(form->MarkerCount(), 4);
        QCOMPARE(form->PictureCount(), 3);
        Save(form, "hyper_memo_view");
    }

    // The shipped help's hyper memo with its two pictures, as a new user
    // meets it: help opened from the menu, its table of contents followed.
    void HelpHyperMemoWithPictures() {
        kanvo_->Window()->findChild<QAction*>(QStringLiteral("mnHELP"))->trigger();
        HyperWindow* form = hyper_->Window();
        QVERIFY(form && form->isVisible());
        QTest::mouseClick(form->findChild<QLabel*>(QStringLiteral("Label2(11)")), Qt::LeftButton);
        // The window is asked for again, since following a link may not leave the same one
        // current.
        form = hyper_->Window();
        QCOMPARE(form->windowTitle(), u"ハイパーメモと≡手書きメモ"_qs);
        QCOMPARE(form->PictureCount(), 2);
        Save(form, "hyper_help_pictures");
    }

    void ItemDialogInBothModes() {
        kanvo_->Window()->show();
        kanvo_->SelectRow(1);
        kanvo_->Memos().toolbar->ToolbarAction(2);
        HyperWindow* form = hyper_->Window();
        QVERIFY(form && form->isVisible());
        Drop(form, form->findChild<QLabel*>("Label2(0)"), QPoint(200, 10));
        // The form uses one dialog for both drops: the pointer taken here is used again after
        // reject(), when the picture is dropped.
        ItemDialog* dialog = form->Dialog();
        QVERIFY(dialog->isVisible());
        dialog->findChild<QLineEdit*>("Text1")->setText(u"カメラ"_qs);
        dialog->findChild<QPlainTextEdit*>("Text2")->setPlainText(
            u"フィルムは２４枚撮りを２本。\n電池の予備も。"_qs);
        Save(form, "hyper_new_memo_marker_dropped");
        Save(dialog, "hyper_item_dialog_label");
        dialog->reject();

        // The answer for the file dialog has to be set before the click that asks for it.
        kanvo_->Prompts().File(kanvo_->Path("route.bmp"));
        QTest::mouseClick(form->findChild<QPushButton*>("Command4"), Qt::LeftButton);
        QCOMPARE(kanvo_->Prompts().Records().size(), 1);  // the file dialog
        // The expected record is cleared here, or cleanup could take it for an unwanted prompt.
        kanvo_->Prompts().Clear();
        Drop(form, form->findChild<QLabel*>("Image1(0)"), QPoint(150, 60));
        QVERIFY(dialog->isVisible());
        dialog->findChild<QRadioButton*>("Option2")->setChecked(true);
        dialog->findChild<QPlainTextEdit*>("Text2")->setPlainText(u"mspaint.exe route.bmp"_qs);
        Save(dialog, "hyper_item_dialog_picture");
        Save(form, "hyper_new_memo_picture_dropped");
        dialog->reject();
    }

    // Form5 with a box ticked, then the preview a double click on the text
    // area leads to for the trip memo.
    void PrintDialogAndPreview() {
        HyperPrintDialog dialog;
        dialog.findChild<QCheckBox*>("Check3")->setChecked(true);
        Save(&dialog, "hyper_print_dialog");
        dialog.reject();

        kanvo_->SelectRow(0);
        kanvo_->Memos().opener->OpenSelectedMemo();
        HyperWindow* form = hyper_->Window();
        QVERIFY(form && form->isVisible());
        // Both hooks outlive the test unless they are cleared, and the preview hook refers to a
        // local counter. A destructor clears them even when a failed check returns early.
        struct Reset {
            ~Reset() {
                HyperPrintDialog::SetAskerForTesting({});
                SetPreviewRunnerForTesting({});
            }
        } reset;
        HyperPrintDialog::SetAskerForTesting([] { return hyper::HyperPrintOptions{}; });
        int previews = 0;
        // Stands in for running the preview: it counts the call, saves the picture and answers
        // Rejected without waiting for a user. The count is checked after the double click because
        // a hook that was never called would otherwise go unnoticed.
        SetPreviewRunnerForTesting([&previews](QPrintPreviewDialog& preview) {
            ++previews;
            preview.resize(900, 700);
            Save(&preview, "print_preview_hyper_window");
            return int(QDialog::Rejected);
        });
        QTest::mouseDClick(form->findChild<QLabel*>("Label1"), Qt::LeftButton, Qt::NoModifier,
                           QPoint(20, 20));
        QCOMPARE(previews, 1);
        // Without a printer the preview is offered with a word that a PDF can be saved.
        if (QPrinterInfo::availablePrinterNames().isEmpty()) {
            // With a printer present no prompt is expected, and the check in cleanup covers that
            // case.
            QCOMPARE(kanvo_->Prompts().Texts().size(), 1);
            kanvo_->Prompts().Clear();
        }
    }

    void OutlineAtTwoLevels() {
        kanvo_->Window()->show();
        kanvo_->SelectRow(2);
        // The same action is used twice, and the number in the title goes from 1 to 2. The meeting
        // memo suits this because its lines start with no, one or two full-width spaces.
        kanvo_->Memos().toolbar->ToolbarAction(9);
        QCOMPARE(kanvo_->Window()->TitleBox()->toPlainText(), u"会議メモ - 1"_qs);
        Save(kanvo_->Window(), "outline_level_1");
        kanvo_->Memos().toolbar->ToolbarAction(9);
        QCOMPARE(kanvo_->Window()->TitleBox()->toPlainText(), u"会議メモ - 2"_qs);
        Save(kanvo_->Window(), "outline_level_2");
    }

private:
    std::unique_ptr<KanvoFixture> kanvo_;
    // Set anew by init for each test. It was built on parts of the fixture, so it must not be used
    // once cleanup has reset kanvo_.
    HyperMemos* hyper_ = nullptr;
};

QTEST_MAIN(HyperScreens)
#include "hyper_screens.moc"
