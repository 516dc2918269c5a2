/*
 * Drives the drawing mode of a running window with synthetic mouse events and checks pixels, the
 * saved bitmap and the memo file byte by byte. Tests write their files before Start(), then enter
 * the mode through image 7, the menu item or a memo row whose body names a bitmap. Strokes go into
 * the box Picture2, RegisterMemo() turns them into a file on disk, and the result is read back
 * through the fixture. The fixture also records every prompt, so unexpected messages can be ruled
 * out. Expected file names and date lines rest on its clock standing at 97/05/10 14:25.
 */
#include "memo/special/drawing_memo.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include "common/atomic_file.h"
#include "common/codepage.h"
#include "kanvo_fixture.h"
#include "memo/window/drawing_box.h"
#include "memo/window/edit_state.h"

namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kRed = qRgb(255, 0, 0);  // SSRibbon1(4), &H0000FF

// Delivers one event synchronously, so its effect can be checked as soon as this returns. `button`
// is the one that changed and `held` the state after the event, as Qt reports them: a press
// includes its own button in `held`, a release does not.
void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button,
           Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}
// A stroke from `from` to `to` in a few moves with these buttons held.
void Stroke(QWidget* box, QPoint from, QPoint to, Qt::MouseButtons held) {
    // Left wins when both buttons are held. The middle button alone is reported as NoButton, with
    // only `held` naming it.
    const Qt::MouseButton first = held & Qt::LeftButton
                                      ? Qt::LeftButton
                                      : (held & Qt::RightButton ? Qt::RightButton : Qt::NoButton);
    Mouse(box, QEvent::MouseButtonPress, from, first, held);
    // From (10,20) to (90,20) the moves land on x = 30, 50, 70 and 90, so the last one already
    // reaches `to` and the release adds no distance.
    for (int step = 1; step <= 4; ++step) {
        Mouse(box, QEvent::MouseMove, from + (to - from) * step / 4, Qt::NoButton, held);
    }
    Mouse(box, QEvent::MouseButtonRelease, to, first, Qt::NoButton);
}
void ClickImage(QWidget* image) {
    QTest::mousePress(image, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(image, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

// One memo as the file stores it: title in brackets and date, then the body, each line ended by CR
// LF. It is encoded in code page 932 because the tests compare raw bytes.
const QByteArray kTextMemo = cp932::Encode(u"[買い物] 97/05/04 12:30\r\n牛乳\r\n");

}  // namespace

class DrawingMemoTest : public QObject {
    Q_OBJECT
private slots:
    void init() { kanvo_ = std::make_unique<KanvoFixture>(); }
    void cleanup() {
        // The hook is global and outlives the fixture. A failed check leaves its test early, so it
        // is removed here, or the next test would inherit the fault.
        SetFileFaultHook({});
        kanvo_.reset();
    }

    void DrawingModeOnAndOff() {
        kanvo_->Write("KANVO.KVN", kTextMemo);
        Start();
        kanvo_->SelectRow(0);
        // The selected memo has filled both boxes, so finding them empty below shows that entering
        // the mode clears them.
        ClickImage(kanvo_->Image(7));
        QVERIFY(kanvo_->Window()->DrawingMode());
        QVERIFY(Shown(true));
        QCOMPARE(kanvo_->Window()->TitleBox()->toPlainText(), QString());
        QCOMPARE(kanvo_->Window()->BodyBox()->toPlainText(), QString());
        // The menu item and image 7 are the same toggle: what the image turned on, the item turns
        // off.
        auto* item = kanvo_->Find<QAction>(QStringLiteral("mnDr"));
        item->trigger();
        QVERIFY(!kanvo_->Window()->DrawingMode());
        QVERIFY(Shown(false));
        // Unsaved edits are asked about first; Cancel ends the action.
        kanvo_->Type(QStringLiteral("下書き"), QStringLiteral("本文"));
        // The answer is queued before the trigger because the question is asked while the trigger
        // is still running.
        kanvo_->Prompts().Answer(PromptAnswer::Cancel);
        item->trigger();
        QCOMPARE(kanvo_->Prompts().Texts(),
                 QStringList{QStringLiteral("クリアする前にメモを登録しますか？")});
        QVERIFY(!kanvo_->Window()->DrawingMode());
        QCOMPARE(kanvo_->Window()->TitleBox()->toPlainText(), QStringLiteral("下書き"));
    }

    void PenEraserAndBothButtons() {
        Start();
        ClickImage(kanvo_->Image(7));
        DrawingBox* box = Box();
        auto* width = kanvo_->Find<QScrollBar>(QStringLiteral("HScroll1"));
        // Starting at 3 and moving by 2 between 1 and 11 gives odd widths, which lie evenly around
        // the pixel the pen is on.
        QCOMPARE(width->minimum(), 1);
        QCOMPARE(width->maximum(), 11);
        QCOMPARE(width->singleStep(), 2);
        QCOMPARE(width->value(), 3);
        QCOMPARE(kanvo_->Memos().drawing->PenWidth(), 3);

        // Left: black, 3 pixels wide.
        Stroke(box, {10, 20}, {90, 20}, Qt::LeftButton);
        QImage drawn = box->Picture();
        // Width 3 around y = 20 covers rows 19 to 21. Rows 18 and 22 are left unchecked, and 17
        // and 23 must stay white.
        for (int y : {19, 20, 21}) QCOMPARE(drawn.pixel(50, y), kBlack);
        for (int y : {17, 23}) QCOMPARE(drawn.pixel(50, y), kWhite);
        QCOMPARE(kanvo_->Memos().drawing->LastPenPoint(), QPoint(90, 20));

        // Ribbon 4 and a wider pen: red, 7 pixels wide.
        QTest::mouseClick(kanvo_->Find<QPushButton>(QStringLiteral("SSRibbon1(4)")),
                          Qt::LeftButton);
        // Each step adds 2, so two of them take the width from 3 through 5 to 7.
        width->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        width->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(kanvo_->Memos().drawing->PenWidth(), 7);
        Stroke(box, {150, 10}, {150, 100}, Qt::LeftButton);
        drawn = box->Picture();
        // Width 7 around x = 150 reaches 3 pixels to either side, 147 to 153.
        for (int x = 147; x <= 153; ++x) QCOMPARE(drawn.pixel(x, 60), kRed);
        for (int x : {145, 155}) QCOMPARE(drawn.pixel(x, 60), kWhite);

        // Right: erases in white.
        Stroke(box, {50, 5}, {50, 40}, Qt::RightButton);
        drawn = box->Picture();
        // The eraser crosses the black line at x = 50 only, so the line must survive at x = 30.
        QCOMPARE(drawn.pixel(50, 20), kWhite);
        QCOMPARE(drawn.pixel(30, 20), kBlack);

        // Both buttons, the middle one, or none: nothing at all.
        const QImage before = box->Picture();
        // The whole picture is compared afterwards, so a single stray pixel from one of these
        // three attempts would fail the test.
        Stroke(box, {10, 60}, {120, 60}, Qt::LeftButton | Qt::RightButton);
        Stroke(box, {10, 70}, {120, 70}, Qt::MiddleButton);
        Mouse(box, QEvent::MouseMove, {60, 80}, Qt::NoButton, Qt::NoButton);
        QCOMPARE(box->Picture(), before);
        // The screen shows what is kept, at the screen's own resolution.
        const QImage screen = box->grab().toImage();
        const qreal ratio = screen.devicePixelRatio();
        QCOMPARE(screen.size(), box->size() * ratio);
        // Turns logical coordinates into device pixels: at a ratio of 2, (30.5, 20.5) is read at
        // (61, 41).
        const auto onScreen = [&](double x, double y) {
            return screen.pixel(int(x * ratio), int(y * ratio));
        };
        // The points cover the black line and both its sides, the erased crossing, the red line
        // and its side, and the end of the refused two-button stroke. Adding 0.5 samples the
        // middle of each logical pixel.
        for (const QPoint p : {QPoint(30, 20), QPoint(30, 17), QPoint(30, 23), QPoint(50, 20),
                               QPoint(150, 60), QPoint(145, 60), QPoint(120, 60)}) {
            QCOMPARE(onScreen(p.x() + 0.5, p.y() + 0.5), before.pixel(p));
        }
        // On a HiDPI screen the line's edge is drawn finer than a logical
        // pixel: half of logical row 18 is black, not a blown-up white row.
        if (ratio >= 2) {
            // The line spans 18.5 to 21.5 in logical units. At a ratio of 2, y = 18.75 falls in
            // device row 37, inside it, and y = 18.25 in row 36, just outside.
            QCOMPARE(onScreen(30.5, 18.75), kBlack);
            QCOMPARE(onScreen(30.5, 18.25), kWhite);
        }
    }

    void MouseDownMarksTheMemoChanged() {
        Start();
        ClickImage(kanvo_->Image(7));
        auto* newButton = kanvo_->Find<QPushButton>(QStringLiteral("SSCommand3"));
        // The caption tells whether anything was touched: it reads 終了 for an untouched memo and 新規
        // once there is something to clear.
        QCOMPARE(newButton->text(), QStringLiteral("終了"));
        Mouse(Box(), QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(newButton->text(), QStringLiteral("新規"));
        QVERIFY(!kanvo_->Window()->Edit().IsUnsaved());  // no title yet
        kanvo_->Window()->TitleBox()->setPlainText(QStringLiteral("地図"));
        // Setting the title may itself mark the memo as changed. Resetting the flag makes sure
        // that the next press alone accounts for the unsaved state.
        kanvo_->Window()->Edit().SetFlag(EditState::Flag::Nothing);
        Mouse(Box(), QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
        QVERIFY(kanvo_->Window()->Edit().IsUnsaved());
    }

    void RegisterSavesShowsAndUpdatesTheBitmap() {
        kanvo_->Write("KANVO.KVN", kTextMemo);
        Start();
        ClickImage(kanvo_->Image(7));
        Stroke(Box(), {10, 20}, {90, 60}, Qt::LeftButton);
        const QImage drawn = Box()->Picture();
        kanvo_->Window()->TitleBox()->setPlainText(QStringLiteral("地図"));
        QCOMPARE(kanvo_->Window()->RegisterMemo(), RegisterResult::Registered);

        // The name is the date as yymmdd and a two-digit number, here the first of 97/05/10.
        const QString picture = kanvo_->Path("97051001.BMP");
        QCOMPARE(kanvo_->Read("97051001.BMP").left(2), QByteArray("BM"));
        // QImage equality also compares the pixel format, and the loader may pick another one for
        // a BMP, so the file's image is converted first.
        QCOMPARE(QImage(picture).convertToFormat(QImage::Format_RGB32), drawn);
        QCOMPARE(QImage(picture).size(), Box()->size());
        // The title was typed without a mark; registering puts ≡ in front of it.
        QCOMPARE(kanvo_->Cell(0, 0), QStringLiteral("≡地図"));
        // The body of a drawing memo is the full path of its bitmap, and the new memo goes before
        // the old one.
        QCOMPARE(
            kanvo_->Read("KANVO.KVN"),
            cp932::Encode(u"[≡地図] 97/05/10 14:25\r\n"_qs + picture + u"\r\n"_qs) + kTextMemo);

        // Another memo leaves drawing mode; selecting the drawing shows it again.
        kanvo_->SelectRow(1);
        QVERIFY(!kanvo_->Window()->DrawingMode());
        QVERIFY(Shown(false));
        // With the box emptied, the picture seen after selecting the memo again can only have come
        // from the file.
        Box()->Clear();
        kanvo_->SelectRow(0);
        QVERIFY(kanvo_->Window()->DrawingMode());
        QVERIFY(Shown(true));
        QCOMPARE(Box()->Picture(), drawn);
        QCOMPARE(kanvo_->Memos().drawing->ShownPicturePath(), picture);

        // An update writes the same file and keeps the body.
        Stroke(Box(), {100, 10}, {100, 80}, Qt::LeftButton);
        const QImage changed = Box()->Picture();
        // Guards the check after the update: if the stroke had drawn nothing, an unwritten file
        // would pass as well.
        QVERIFY(changed != drawn);
        QVERIFY(kanvo_->Window()->Edit().IsUpdate());
        QCOMPARE(kanvo_->Window()->RegisterMemo(), RegisterResult::Registered);
        QCOMPARE(QImage(picture).convertToFormat(QImage::Format_RGB32), changed);
        // A second number would mean that the update had been stored as a new drawing.
        QVERIFY(!QFile::exists(kanvo_->Path("97051002.BMP")));
        QCOMPARE(
            kanvo_->Read("KANVO.KVN"),
            cp932::Encode(u"[≡地図] 97/05/10 14:25\r\n"_qs + picture + u"\r\n"_qs) + kTextMemo);
        QCOMPARE(kanvo_->Prompts().Records().size(), 0);
    }

    // A picture larger than the box, the window made smaller in between:
    // what is saved keeps all of it, the shown memo's picture and a new
    // drawing alike.
    void ASmallerWindowNeverCropsTheDrawing() {
        QImage picture(772, 684, QImage::Format_RGB32);
        picture.fill(kWhite);
        picture.setPixel(760, 670, kRed);  // the far corner, outside any small box
        const QString path = kanvo_->Path("97050901.BMP");
        QVERIFY(picture.save(path, "BMP"));
        // The memo is dated the day before the fixture's clock, so its bitmap leaves number 01 of
        // 97/05/10 free for the new drawing below.
        kanvo_->Write("KANVO.KVN",
                      cp932::Encode(u"[≡地図] 97/05/09 10:00\r\n"_qs + path + u"\r\n"_qs));
        Start();
        QVERIFY(Resize(QSize(500, 400)));
        // Without a box smaller than the picture in both directions, nothing could be cropped and
        // the test would prove nothing.
        QVERIFY(Box()->width() < 772 && Box()->height() < 684);
        kanvo_->SelectRow(0);
        QVERIFY(kanvo_->Window()->DrawingMode());
        Stroke(Box(), {10, 20}, {40, 20}, Qt::LeftButton);
        QVERIFY(kanvo_->Window()->Edit().IsUpdate());
        QCOMPARE(kanvo_->Window()->RegisterMemo(), RegisterResult::Registered);
        QImage saved(path);
        QCOMPARE(saved.size(), QSize(772, 684));
        QCOMPARE(saved.pixel(760, 670), kRed);
        // The stroke must have been merged into the full-size picture, not merely left out to
        // preserve it.
        QCOMPARE(saved.pixel(25, 20), kBlack);

        // A new drawing made in a larger window, registered after it shrank
        // (out of the shown drawing's mode, into a new drawing).
        ClickImage(kanvo_->Image(7));
        ClickImage(kanvo_->Image(7));
        QVERIFY(kanvo_->Window()->DrawingMode());
        QVERIFY(Resize(QSize(1000, 700)));
        const QSize large = Box()->size();
        const QPoint corner(large.width() - 10, large.height() - 10);
        Stroke(Box(), corner - QPoint(30, 0), corner, Qt::LeftButton);
        QVERIFY(Resize(QSize(500, 400)));
        // Puts the stroke's end beyond the right edge of the shrunken box before registering.
        QVERIFY(Box()->width() < corner.x());
        kanvo_->Window()->TitleBox()->setPlainText(QStringLiteral("新しい絵"));
        QCOMPARE(kanvo_->Window()->RegisterMemo(), RegisterResult::Registered);
        QImage drawn(kanvo_->Path("97051001.BMP"));
        QCOMPARE(drawn.size(), large);
        // The stroke is 30 pixels long, so this is its middle.
        QCOMPARE(drawn.pixel(corner - QPoint(15, 0)), kBlack);
    }

    void PicturesThatAreNotShown_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QByteArray>("content");  // of 97051001.BMP/.bmp; empty = no file
        QTest::addColumn<QString>("message");     // the start of the message, empty = none
        // A valid bitmap exists under this name, yet it is neither shown nor complained about: the
        // body is matched against .BMP with case.
        QTest::newRow("lower-case .bmp") << "97051001.bmp" << QByteArray("picture") << QString();
        QTest::newRow("no .BMP in the body") << "手書き" << QByteArray() << QString();
        QTest::newRow("missing file")
            << "97051001.BMP" << QByteArray() << QStringLiteral("画像ファイルが見つかりません");
        // An empty but non-null array asks for a file of zero bytes, while a null one, as in the
        // row above, asks for no file.
        QTest::newRow("zero bytes")
            << "97051001.BMP" << QByteArray("") << QStringLiteral("画像ファイルを読み込めません");
        // The length is given because the data holds NUL bytes; without it the array would end
        // after RIFF.
        QTest::newRow("not a picture") << "97051001.BMP" << QByteArray("RIFF\0\0\0\0WAVE", 12)
                                       << QStringLiteral("画像ファイルを読み込めません");
    }
    void PicturesThatAreNotShown() {
        QFETCH(QString, body);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        kanvo_->Write(
            "KANVO.KVN",
            cp932::Encode(u"[≡地図] 97/05/09 10:00\r\n"_qs + body + u"\r\n"_qs) + kTextMemo);
        // The word "picture" is not written as content; it asks for a real 8 by 8 bitmap under the
        // name given in the body.
        if (content == "picture") {
            QVERIFY(QImage(8, 8, QImage::Format_RGB32).save(kanvo_->Path(body), "BMP"));
        } else if (!content.isNull()) {
            kanvo_->Write("97051001.BMP", content);
        }
        Start();
        // Going to the other memo first makes selecting row 0 a real change of row.
        kanvo_->SelectRow(1);
        kanvo_->SelectRow(0);
        QVERIFY(!kanvo_->Window()->DrawingMode());
        QVERIFY(Shown(false));
        QCOMPARE(kanvo_->Window()->BodyBox()->toPlainText(), body);
        if (message.isEmpty()) {
            QCOMPARE(kanvo_->Prompts().Records().size(), 0);
        } else {
            QCOMPARE(kanvo_->Prompts().Records().size(), 1);
            QVERIFY2(kanvo_->Prompts().Records()[0].text.startsWith(message),
                     qPrintable(kanvo_->Prompts().Records()[0].text));
            QCOMPARE(kanvo_->Prompts().Records()[0].buttons, PromptButtons::Ok);
        }
    }

    void DrawingThatCannotBeWrittenIsNotRegistered() {
        kanvo_->Write("KANVO.KVN", kTextMemo);
        Start();
        ClickImage(kanvo_->Image(7));
        Stroke(Box(), {10, 20}, {90, 60}, Qt::LeftButton);
        const QImage drawn = Box()->Picture();
        kanvo_->Window()->TitleBox()->setPlainText(QStringLiteral("地図"));
        // Returning true makes the step fail. Only the bitmap's rename is hit, so the memo file
        // could still be written, and its unchanged bytes show that registering stopped before it.
        SetFileFaultHook([](FileStep step, const QString& path) {
            return step == FileStep::Rename && path.endsWith(u".BMP");
        });
        QCOMPARE(kanvo_->Window()->RegisterMemo(), RegisterResult::Stopped);
        QCOMPARE(kanvo_->Prompts().Records().size(), 1);
        QVERIFY(kanvo_->Prompts().Records()[0].text.startsWith(
            QStringLiteral("手書きメモを保存できませんでした。")));
        QCOMPARE(kanvo_->Read("KANVO.KVN"), kTextMemo);
        // At the rename the data is already in a temporary file, so that one must be gone too, not
        // just the bitmap.
        QVERIFY(QDir(kanvo_->Dir()).entryList({"*.BMP", "*.$$$"}, QDir::Files).isEmpty());
        // The drawing and the boxes stay for another try.
        QVERIFY(kanvo_->Window()->DrawingMode());
        QCOMPARE(Box()->Picture(), drawn);
        QCOMPARE(kanvo_->Window()->TitleBox()->toPlainText(), QStringLiteral("地図"));
        QCOMPARE(kanvo_->Window()->BodyBox()->toPlainText(), QString());
        SetFileFaultHook({});
        // The second try uses the drawing and title that were kept, without a new stroke.
        QCOMPARE(kanvo_->Window()->RegisterMemo(), RegisterResult::Registered);
        QCOMPARE(kanvo_->Cell(0, 0), QStringLiteral("≡地図"));
    }

    void NoNameLeftForTheDay() {
        for (int n = 1; n <= 99; ++n) {
            // Fills every number from 01 to 99, padded to two digits. The content is no picture,
            // as only the names matter.
            kanvo_->Write(QStringLiteral("970510%1.BMP").arg(n, 2, 10, QLatin1Char('0')), "x");
        }
        Start();
        ClickImage(kanvo_->Image(7));
        Stroke(Box(), {10, 20}, {90, 60}, Qt::LeftButton);
        kanvo_->Window()->TitleBox()->setPlainText(QStringLiteral("地図"));
        QCOMPARE(kanvo_->Window()->RegisterMemo(), RegisterResult::Stopped);
        QCOMPARE(kanvo_->Prompts().Texts(),
                 QStringList{QStringLiteral("ファイルが１００を越えました")});
        // "<missing>" is what the fixture reads for an absent file. No memo file was written
        // beforehand, so the stopped registration must not have created one.
        QCOMPARE(kanvo_->Read("KANVO.KVN"), QByteArray("<missing>"));
    }

private:
    // Files a test needs must exist before this call. The window has to be on screen because
    // isVisible() is false for widgets of a hidden window.
    void Start() {
        kanvo_->Start();
        kanvo_->Window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(kanvo_->Window()));
    }
    // The window resized until its drawing box has followed.
    bool Resize(QSize size) {
        // Returns false if the box keeps its size until the wait runs out, so the requested size
        // must lead to a different box.
        const QSize before = Box()->size();
        kanvo_->Window()->resize(size);
        return QTest::qWaitFor([&] { return Box()->size() != before; });
    }
    DrawingBox* Box() const { return kanvo_->Find<DrawingBox>(QStringLiteral("Picture2")); }
    // The drawing display (Picture2, HScroll1, SSRibbon1) or the body box.
    bool Shown(bool drawing) const {
        // Each widget must match the mode, so a half-switched display fails both Shown(true) and
        // Shown(false). One is therefore not simply the negation of the other.
        bool ok = kanvo_->Find(QStringLiteral("Text1"))->isVisible() == !drawing &&
                  kanvo_->Find(QStringLiteral("Picture2"))->isVisible() == drawing &&
                  kanvo_->Find(QStringLiteral("HScroll1"))->isVisible() == drawing;
        for (int i = 0; i < 7; ++i) {
            ok = ok && kanvo_->Find(QStringLiteral("SSRibbon1(%1)").arg(i))->isVisible() == drawing;
        }
        return ok;
    }

    std::unique_ptr<KanvoFixture> kanvo_;
};

QTEST_MAIN(DrawingMemoTest)
#include "drawing_memo_test.moc"
