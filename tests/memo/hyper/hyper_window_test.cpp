/*
 * Drives the hyper memo window through its widgets and checks what the user would see: controls,
 * prompts, printed pages and the bytes of the memo file. A case writes memo files and pictures
 * into the fixture's folder, calls Start(), opens a memo by double click or through the toolbar,
 * then acts on controls found by name. Form() and Child() go through the pointer that Start()
 * sets, so nothing may call them earlier. Prompts are answered from the fixture, program launches
 * land in a list, and print output is sent to a PDF that external tools turn back into text and
 * pixels. Sizes are in twips, 15 to a pixel here.
 */
#include "memo/hyper/hyper_window.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <functional>
#include <thread>

#include "common/codepage.h"
#include "common/platform/ui/control_name.h"
#include "memo/document/memo_document.h"
#include "memo/hyper/core/hyper_record.h"
#include "memo/hyper/hyper_memos.h"
#include "memo/hyper/hyper_print_dialog.h"
#include "memo/hyper/item_dialog.h"
#include "memo/special/memo_opener.h"
#include "memo/special/special_toolbar.h"
#include "memo/window/file_tab_strip.h"
#include "tests/common/platform/ui/modal_driver.h"
#include "tests/memo/special/kanvo_fixture.h"
#include "tests/support/pdf_pages.h"
#include "tests/support/screens.h"
#include "tests/support/wmf_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with a macro, Clang through __has_feature. The Clang test sits on
// its own nested line because a preprocessor without __has_feature cannot parse the call, even
// behind a defined() check.
#define KANVO_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KANVO_TEST_ASAN 1
#endif
#endif
#ifdef KANVO_TEST_ASAN
// From the sanitizer runtime (its header is not installed with every compiler).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

// One memo for a test file. The cases put "★" before the title of a memo that is to open as a
// hyper memo; the window caption then leaves it out, so "★ハイパー" shows as "ハイパー".
struct Memo {
    QString title;
    QString body;  // lines separated by "\n"
};

// Builds the bytes of a memo file: a "[title] date time" line for each memo, then its body, with
// CRLF line ends. The minute counts up from 10, so the memos of one file carry different times and
// stay two digits wide for up to 50 memos.
QByteArray MemoFile(const QList<Memo>& memos) {
    QString text;
    int minute = 10;
    for (const Memo& memo : memos) {
        text +=
            u"["_qs + memo.title + u"] 97/05/04 12:"_qs + QString::number(minute++) + u"\r\n"_qs;
        // The line end added here closes the body and is not part of it: a body that already ends
        // in "\n" comes back from the file with that "\n" still there. The replacement works on a
        // copy because QString::replace changes the string it is called on.
        text += QString(memo.body).replace(u"\n"_qs, u"\r\n"_qs) + u"\r\n"_qs;
    }
    return cp932::Encode(text);
}

// A picture of one colour as BMP bytes. BMP loses nothing, so a test can compare a pixel shown on
// screen with the exact colour given here. The default 4 x 4 pixels are 60 x 60 twips at natural
// size.
QByteArray Bitmap(QColor colour, QSize size = QSize(4, 4)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

using pdf_pages::Run;

// Bytes the heap holds now.
size_t HeapInUse() {
#ifdef KANVO_TEST_ASAN
    // The sanitizer brings its own allocator, so glibc's counters would not see these blocks; its
    // runtime is asked instead.
    return __sanitizer_get_current_allocated_bytes();
#else
    // uordblks counts blocks in use inside the heap proper, hblkhd those that malloc maps
    // separately. Large image buffers are of the second kind, so the first number alone would miss
    // the very copies the test looks for.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// The bounding box of the page pixels of one colour (within a small tolerance).
QRect ColourBox(const QImage& page, QRgb colour) {
    return pdf_pages::ColourBox(page, colour, 40);
}

// The bounding box of the pixels of a hue (anti-aliased text on white
// included: the paler pixels of a glyph keep its hue).
QRect HueBox(const QImage& page, QColor colour) {
    QRect box;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor p = page.pixelColor(x, y);
            // Hue is an angle, so the distance has to be taken the short way round: 350 against
            // red's 0 gives 350 here, and the smaller of 350 and 10 below lets it pass as red.
            const int apart = qAbs(p.hsvHue() - colour.hsvHue());
            // The saturation test drops black, grey and white, which have no hue. Blue half
            // blended with white, about (127, 127, 255), still has a saturation near 128 and hue
            // 240, so the soft edge of a glyph counts. Uniting with the null start rectangle
            // yields the pixel's own rectangle.
            if (p.hsvSaturation() > 60 && qMin(apart, 360 - apart) < 20) box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// The bounding box of everything printed (the frame's hairlines included).
QRect InkBox(const QImage& page) {
    QRect box;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QRgb p = page.pixel(x, y);
            // The darkest channel decides, so a pure colour such as yellow (blue channel 0) is ink
            // just as black is. Values from 250 up count as paper, and a blank page leaves the box
            // null.
            if (qMin(qRed(p), qMin(qGreen(p), qBlue(p))) < 250) box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Sets $KANVO_PRINT_PDF for one test and puts it back.
struct PdfTarget {
    // The path goes in as file system bytes, since names such as 図.pdf are used. The object has to
    // live until printing is over, because its destructor removes the variable.
    explicit PdfTarget(const QString& path) { qputenv("KANVO_PRINT_PDF", QFile::encodeName(path)); }
    ~PdfTarget() { qunsetenv("KANVO_PRINT_PDF"); }
};

// Every caption a window takes, in order.
class CaptionLog : public QObject {
public:
    // Watches the window as an event filter, which catches captions that stand only for a moment
    // while a print runs. Reading windowTitle() afterwards would show just the last one.
    explicit CaptionLog(QWidget* window) : window_(window) { window->installEventFilter(this); }
    QStringList captions;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::WindowTitleChange) {
            // Qt sends this event after the title has changed, so the new caption can be read from
            // the window. Returning false below lets the window handle the event as usual.
            captions << window_->windowTitle();
        }
        return false;
    }

private:
    // Not owned; the log is meant to be a local of a test while the window is on show.
    QWidget* window_;
};

// Twips go through whole pixels (15 twips each here).
bool NearTwips(const QRect& actual, const QRect& expected) {
    // Strictly less than one pixel apart. A height of 608 twips is 40.5 pixels and reads back as
    // 600 or 615, and both pass, while a control one whole pixel off fails.
    const auto near = [](int a, int b) { return qAbs(a - b) < 15; };
    return near(actual.left(), expected.left()) && near(actual.top(), expected.top()) &&
           near(actual.width(), expected.width()) && near(actual.height(), expected.height());
}

}  // namespace

// Qt Test runs the private slots as tests, with init() and cleanup() around each test and each
// data row; a slot ending in _data supplies the rows. The plain private methods are helpers. A
// QVERIFY or QCOMPARE that fails inside a helper or a lambda returns only from there by default,
// so the calling test runs on although it is marked as failed.
class HyperWindowTest : public QObject {
    Q_OBJECT
private slots:
    // A fresh fixture for every row, and an empty launch list, so that neither files nor started
    // programs carry over. UnsavedEditsAreAskedAboutOrKept() calls this by hand between its cases.
    void init() {
        kanvo_ = std::make_unique<KanvoFixture>();
        started_.clear();
    }
    // The pointer is dropped before the fixture, whose window the HyperMemos was built on, so that
    // no later code reaches an object of the old fixture.
    void cleanup() {
        hyper_ = nullptr;
        kanvo_.reset();
    }

    // Traces one record through the window. The fields run top before left and height before
    // width: "<POP> 1440, 120" stands at x 120, y 1440, and "<PIC> 300, 4005, 900, 1200" becomes a
    // 1200 x 900 slot at (4005, 300). The lines after an item, up to the next tag, are its link.
    void ShowsTheRecordWithoutChangingTheMemo() {
        const QString body =
            u"本文です\n"
            "<LNK> 4275, 7995,ＭＳ 明朝, 12\n"
            "<POP> 1440, 120,ＭＳ ゴシック, 12BU,FF0000,目次\n"
            "メモです\n"
            "<POP> 600, 2010,ＭＳ 明朝, 9.75I,FF,赤, 字\n"
            "+2\n"
            "<PIC> 300, 4005, 900, 1200,pic.bmp\n"_qs;
        const QByteArray file = MemoFile({{u"★ハイパー"_qs, body}});
        kanvo_->Write("KANVO.KVN", file);
        kanvo_->Write("pic.bmp", Bitmap(Qt::red));
        Start();
        DoubleClickRow(0);

        HyperWindow* form = Form();
        QVERIFY(form->isVisible());
        QCOMPARE(form->windowTitle(), u"ハイパー"_qs);
        QCOMPARE(kanvo_->Prompts().Records().size(), 0);
        // Every control of the window, by name.
        QStringList names{"Label1",   "Picture1", "Command1", "Command2", "Command4",
                          "Command5", "Command6", "Label3",   "Check1",   "HScroll1"};
        // All 15 elements of each control array must exist from the start, whether or not the
        // record uses them: 60 names besides the ten single controls. Tests can therefore ask for
        // a free slot by its index.
        for (int i = 0; i < 15; ++i) {
            for (const char* array : {"Label2", "Image1", "Picture2", "Timer1"}) {
                names << ControlArrayName(array, i);
            }
        }
        for (const QString& name : names) {
            QVERIFY2(form->findChild<QObject*>(name), qPrintable(name));
        }

        // The header's 7995 x 4275 text area; the window leaves the control column out.
        QVERIFY(NearTwips(window_frame::OuterTwips(form),
                          QRect(window_frame::OuterTwips(form).topLeft(), QSize(8095, 4675))));
        // The size comes straight from "<LNK> 4275, 7995", height first. Both numbers are
        // multiples of 15, so the comparison can be exact.
        QCOMPARE(twips::GeometryInTwips(Child<QLabel>("Label1")), QRect(0, 0, 7995, 4275));
        // The text area shows what stands before the <LNK> line, with the line end kept. "メモです"
        // belongs to the first marker's link and must not appear here.
        QCOMPARE(Child<QLabel>("Label1")->text(), u"本文です\n"_qs);
        QCOMPARE(Child<QLabel>("Label1")->font().family(), u"ＭＳ 明朝"_qs);

        QLabel* first = Child<QLabel>("Label2(0)");
        QCOMPARE(first->text(), u"目次"_qs);
        QCOMPARE(twips::GeometryInTwips(first).topLeft(), QPoint(120, 1440));
        QCOMPARE(first->font().family(), u"ＭＳ ゴシック"_qs);
        QCOMPARE(first->font().pointSizeF(), 12.0);
        // The letters behind the size are styles: "12BU" is 12 points, bold and underlined, and
        // "9.75I" further down is 9.75 points, italic.
        QVERIFY(first->font().bold() && first->font().underline() && !first->font().italic());
        // Colours are hex with red in the lowest byte, so FF0000 is blue and the second marker's
        // FF is red.
        QCOMPARE(first->palette().color(QPalette::WindowText), QColor(Qt::blue));
        QCOMPARE(first->cursor().shape(), Qt::PointingHandCursor);

        QLabel* second = Child<QLabel>("Label2(1)");
        // The caption is the last field of its line and keeps its own comma; splitting at every
        // comma would cut it down to "赤".
        QCOMPARE(second->text(), u"赤, 字"_qs);
        QCOMPARE(second->font().pointSizeF(), 9.75);
        QVERIFY(second->font().italic() && !second->font().underline() && !second->font().bold());
        QCOMPARE(second->palette().color(QPalette::WindowText), QColor(Qt::red));

        QLabel* picture = Child<QLabel>("Image1(0)");
        QCOMPARE(twips::GeometryInTwips(picture), QRect(4005, 300, 1200, 900));
        QVERIFY(!picture->pixmap().isNull());
        QCOMPARE(picture->pixmap().toImage().pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(picture->cursor().shape(), Qt::ArrowCursor);  // no link

        // The next free marker and slot wait beside the text.
        QVERIFY(
            NearTwips(twips::GeometryInTwips(Child<QLabel>("Label2(2)")),
                      QRect(8095, 1440, twips::GeometryInTwips(Child<QLabel>("Label2(2)")).width(),
                            twips::GeometryInTwips(Child<QLabel>("Label2(2)")).height())));
        QVERIFY(NearTwips(twips::GeometryInTwips(Child<QLabel>("Image1(1)")),
                          QRect(8095, 2760, 1215, 1215)));
        // Label3 reads 2 with one picture on the memo, as it does after the first picture is
        // registered in NewHyperMemoByDragging(). The two markers here do not raise it.
        QCOMPARE(Child<QLabel>("Label3")->text(), u"2"_qs);
        QVERIFY(Child<QCheckBox>("Check1")->isChecked());
        QCOMPARE(Child<QScrollBar>("HScroll1")->value(), 100);

        // The main window waits as an icon; the memo is as it was.
        QVERIFY(kanvo_->Window()->isMinimized());
        // Viewing must not rewrite the file: the bytes are compared, so even a record written back
        // with other spacing would show.
        QCOMPARE(kanvo_->Read("KANVO.KVN"), file);
        QCOMPARE(kanvo_->Window()->BodyBox()->toPlainText(), body);

        // Registering while only viewing writes nothing: it closes.
        QTest::mouseClick(Child<QPushButton>("Command1"), Qt::LeftButton);
        QVERIFY(!form->isVisible());
        QVERIFY(!kanvo_->Window()->isMinimized());
        QVERIFY(kanvo_->Window()->isVisible());
        QCOMPARE(kanvo_->Window()->BodyBox()->toPlainText(), body);
        QCOMPARE(kanvo_->Read("KANVO.KVN"), file);
    }

    // Row 3 holds the links; rows 2 and 5 are hyper memos of their own.
    void LinksOfMarkersAndPictures_data() {
        // Markers and pictures share one column: 0 to 6 stand for Label2(0) to Label2(6), and 100
        // and 101 for Image1(0) and Image1(1).
        QTest::addColumn<int>("control");           // marker i, or 100 + picture slot i
        QTest::addColumn<int>("row");               // current row afterwards
        QTest::addColumn<QString>("title");         // window title afterwards; empty: closed
        QTest::addColumn<QStringList>("messages");  // "text|title"
        QTest::addColumn<QStringList>("started");
        QTest::newRow("note on a marker: its caption is the title")
            << 0 << 3 << u"三"_qs << QStringList{u"会議は三階|目次"_qs} << QStringList{};
        // Jumps count from the current row, so row 3 with "+2" is row 5. Its title "★五" makes it a
        // hyper memo, and the window stays open with the new caption.
        QTest::newRow("+2 from row 3 opens row 5")
            << 1 << 5 << u"五"_qs << QStringList{} << QStringList{};
        QTest::newRow("-1 from row 3 opens row 2")
            << 2 << 2 << u"二"_qs << QStringList{} << QStringList{};
        // The index has six rows, so 9 down from row 3 is outside it. The link text is "+9 先": the
        // words behind the number do not spoil the jump, and the message names the 9.
        QTest::newRow("a jump past the index is told")
            << 3 << 3 << u"三"_qs
            << QStringList{u"リンク先のメモがありません。\n9行下のメモは目次の範囲の外です。|Kanvo"_qs}
            << QStringList{};
        // A jump of zero is the closing link. CloseLinkLeavesHelp() covers the same link inside
        // the help file, where it also goes back to the user's own file.
        QTest::newRow("+0 in the user's own file only closes")
            << 4 << 3 << QString() << QStringList{} << QStringList{};
        // The quotes group an argument and are taken off: -x "a b" reaches the starter as two
        // arguments, the second one with its space.
        QTest::newRow("command: a program with its arguments")
            << 5 << 3 << u"三"_qs << QStringList{} << QStringList{"tool.exe", "-x", "a b"};
        QTest::newRow("command naming nothing that can open is told")
            << 6 << 3 << u"三"_qs
            << QStringList{u"リンク先「readme」を開けません。\nファイル名に拡張子がないか、拡張子に対応するプログラムが登録されていません。|Kanvo"_qs}
            << QStringList{};
        // A picture has no caption to lend to the message box, so its note appears under the
        // program's name, where a marker's note takes the marker's caption.
        QTest::newRow("note on a picture: the program's title")
            << 100 << 3 << u"三"_qs << QStringList{u"写真の説明|Kanvo"_qs} << QStringList{};
        // Row 4 carries no "★", so there is nothing to show in the window: it closes, while the
        // index still moves to that row.
        QTest::newRow("a jump onto a plain memo closes the window")
            << 101 << 4 << QString() << QStringList{} << QStringList{};
    }
    void LinksOfMarkersAndPictures() {
        QFETCH(int, control);
        QFETCH(int, row);
        QFETCH(QString, title);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, started);
        // Seven markers, each 300 twips below the last, then two pictures. The order of the tags
        // fixes the array index, and so the control numbers in the data rows.
        const QString links =
            u"項目\n<LNK> 3000, 6000,ＭＳ 明朝, 12\n"
            "<POP> 0, 0,ＭＳ 明朝, 12,0,目次\n会議は三階\n"
            "<POP> 300, 0,ＭＳ 明朝, 12,0,次\n+2\n"
            "<POP> 600, 0,ＭＳ 明朝, 12,0,前\n-1\n"
            "<POP> 900, 0,ＭＳ 明朝, 12,0,遠く\n+9 先\n"
            "<POP> 1200, 0,ＭＳ 明朝, 12,0,閉じる\n+0\n"
            "<POP> 1500, 0,ＭＳ 明朝, 12,0,道具\n*tool.exe -x \"a b\"\n"
            "<POP> 1800, 0,ＭＳ 明朝, 12,0,説明\n*readme\n"
            "<PIC> 0, 3000, 600, 600,none.bmp\n写真の説明\n"
            "<PIC> 900, 3000, 600, 600,none.bmp\n+1"_qs;
        const QString plainHyper = u"本文\n<LNK> 3000, 6000,ＭＳ 明朝, 12\n"_qs;
        kanvo_->Write("KANVO.KVN", MemoFile({{u"零"_qs, u"a"_qs},
                                             {u"一"_qs, u"b"_qs},
                                             {u"★二"_qs, plainHyper},
                                             {u"★三"_qs, links},
                                             {u"四"_qs, u"c"_qs},
                                             {u"★五"_qs, plainHyper}}));
        // In spite of its name this file exists. Were it absent, opening the memo would raise a
        // prompt and the check for no prompts below would fail.
        kanvo_->Write("none.bmp", Bitmap(Qt::green));
        Start();
        DoubleClickRow(3);
        QCOMPARE(Form()->windowTitle(), u"三"_qs);
        QCOMPARE(kanvo_->Prompts().Records().size(), 0);

        QWidget* target = control >= 100 ? Child<QWidget>(ControlArrayName("Image1", control - 100))
                                         : Child<QWidget>(ControlArrayName("Label2", control));
        QTest::mouseClick(target, Qt::LeftButton);

        QCOMPARE(kanvo_->Window()->Index()->currentRow(), row);
        if (title.isEmpty()) {
            // A window that was closed may be hidden or gone altogether; either counts as closed.
            QVERIFY(!Form() || !Form()->isVisible());
            QVERIFY(!kanvo_->Window()->isMinimized());
        } else {
            QVERIFY(Form()->isVisible());
            QCOMPARE(Form()->windowTitle(), title);
        }
        // Text and title are joined with "|" so that a single list comparison covers the number,
        // the order and the wording of the prompts.
        QStringList seen;
        for (const PromptRecord& record : kanvo_->Prompts().Records()) {
            seen << record.text + u'|' + record.title;
        }
        QCOMPARE(seen, messages);
        // The starter set in Start() adds the program and then each argument, so this list is the
        // whole command line in order.
        QCOMPARE(started_, started);
    }

    void CloseLinkLeavesHelp() {
        kanvo_->Write("KANVO.KVN", MemoFile({{u"買い物"_qs, u"牛乳"_qs}}));
        kanvo_->Write("KanvoHLP.KVN", MemoFile({{u"★目次"_qs,
                                                 u"使い方\n<LNK> 3000, 6000,ＭＳ 明朝, 12\n"
                                                 "<POP> 0, 0,ＭＳ 明朝, 12,0,戻る\n+0"_qs}}));
        Start();
        // Opening help swaps the memo file under the main window. Its first memo has the "★", so
        // it comes up in the hyper window without a double click.
        kanvo_->Window()->findChild<QAction*>(QStringLiteral("mnHELP"))->trigger();
        QVERIFY(kanvo_->Window()->Document().HelpShown());
        QVERIFY(Form()->isVisible());
        QCOMPARE(Form()->windowTitle(), u"目次"_qs);

        // "+0" in help does three things that are checked in turn: the user's file is loaded
        // again, the hyper window closes, and the main window is no longer an icon.
        QTest::mouseClick(Child<QWidget>("Label2(0)"), Qt::LeftButton);
        QVERIFY(!kanvo_->Window()->Document().HelpShown());
        QCOMPARE(QFileInfo(kanvo_->Window()->Document().Path()).fileName(), u"KANVO.KVN"_qs);
        QCOMPARE(kanvo_->Cell(0, 0), u"買い物"_qs);
        QVERIFY(!Form()->isVisible());
        QVERIFY(!kanvo_->Window()->isMinimized());
    }

    // A <MOV> item names one numbered file and an interval in milliseconds. The number in the name
    // is the last frame: the loop starts at frame 0 if that file exists, otherwise at frame 1,
    // runs up to the registered number and begins again.
    void AnimationsCycleOnTheirTimer_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QList<int>>("frames");  // files made, numbered
        QTest::addColumn<QList<int>>("shown");
        QTest::addColumn<bool>("natural");
        QTest::addColumn<QString>("folder");  // where the frames are, under the program folder
        QTest::newRow("five frames, the fifth registered")
            << u"<MOV> 0, 0, 600, 600,f5.bmp, 20"_qs << QList<int>{1, 2, 3, 4, 5}
            << QList<int>{1, 2, 3, 4, 5, 1, 2} << false << QString();
        // Five files exist but f3.bmp is registered, so frames 4 and 5 must never come up: 1, 2,
        // 3, then 1 again.
        QTest::newRow("the third registered")
            << u"<MOV> 0, 0, 600, 600,f3.bmp, 20"_qs << QList<int>{1, 2, 3, 4, 5}
            << QList<int>{1, 2, 3, 1, 2} << false << QString();
        // A size of 1, 1 asks for the natural size. Such an animation is shown in Picture2, while
        // one with a real size is shown in Image1.
        QTest::newRow("frame 0 starts the loop, natural size")
            << u"<MOV> 0, 0, 1, 1,f2.bmp, 20"_qs << QList<int>{0, 1, 2} << QList<int>{0, 1, 2, 0}
            << true << QString();
        // Only the file name is numbered, not the folders on the way.
        QTest::newRow("frames in a folder whose name holds a dot")
            << u"<MOV> 0, 0, 600, 600,v1.2\\f3.bmp, 20"_qs << QList<int>{1, 2, 3}
            << QList<int>{1, 2, 3, 1} << false << u"v1.2"_qs;
    }
    void AnimationsCycleOnTheirTimer() {
        QFETCH(QString, item);
        QFETCH(QList<int>, frames);
        QFETCH(QList<int>, shown);
        QFETCH(bool, natural);
        QFETCH(QString, folder);
        // Gives every frame number its own colour, for example (0, 255, 7) for frame 0 and (200,
        // 55, 7) for frame 5, so a single pixel tells which frame is up. The channels stay within
        // range up to frame 6.
        const auto colour = [](int frame) { return QColor(40 * frame, 255 - 40 * frame, 7); };
        if (!folder.isEmpty()) QDir(kanvo_->Dir()).mkpath(folder);
        for (int frame : frames) {
            const QString name = QStringLiteral("f%1.bmp").arg(frame);
            kanvo_->Write(folder.isEmpty() ? name : folder + u'/' + name, Bitmap(colour(frame)));
        }
        kanvo_->Write("KANVO.KVN",
                      MemoFile({{u"★動く"_qs, u"絵\n<LNK> 3000, 6000,ＭＳ 明朝, 12\n"_qs + item}}));
        Start();
        DoubleClickRow(0);
        // The timer has the index of its slot. Timer1(1) belongs to no item and must stay idle.
        QTimer* timer = Child<QTimer>("Timer1(0)");
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 20);
        QVERIFY(!Child<QTimer>("Timer1(1)")->isActive());
        QLabel* box = Child<QLabel>(natural ? "Picture2(0)" : "Image1(0)");
        QCOMPARE(Child<QLabel>("Picture2(0)")->isVisible(), natural);
        QCOMPARE(Child<QLabel>("Image1(0)")->isVisible(), !natural);

        QList<QColor> seen;
        // This slot is connected after the memo was opened, and Qt calls slots in the order they
        // were connected, so one that the window connected to the timer earlier has already drawn
        // the frame of this tick.
        connect(timer, &QTimer::timeout, box, [&] {
            // Recording stops at the expected length, because more ticks can arrive before the
            // wait below notices that the list is full.
            if (seen.size() < shown.size()) seen << box->pixmap().toImage().pixelColor(0, 0);
        });
        QTRY_COMPARE_WITH_TIMEOUT(seen.size(), shown.size(), 5000);
        QList<QColor> expected;
        for (int frame : shown) expected << colour(frame);
        QCOMPARE(seen, expected);
        // The 4 x 4 pixel bitmap at 15 twips a pixel gives 60 x 60, not the 1 x 1 of the record.
        if (natural) QCOMPARE(twips::GeometryInTwips(box).size(), QSize(60, 60));

        // The lambda above refers to locals of this function. Closing must stop the timer, both as
        // the behaviour under test and so that no tick calls it later.
        Form()->close();
        QVERIFY(!timer->isActive());
    }

    // Four ways a picture can fail: no file, no bytes, bytes that are no picture, and a picture
    // cut short. All are named in one message in record order, and the rest of the memo still
    // opens.
    void PicturesThatCannotBeReadAreTold() {
        kanvo_->Write("empty.bmp", QByteArray());
        kanvo_->Write("text.bmp", "not a picture at all");
        // A BMP starts with 54 bytes of headers, so 40 bytes end inside them and the size of the
        // picture cannot be read in full.
        kanvo_->Write("cut.bmp", Bitmap(Qt::blue, QSize(64, 64)).left(40));
        const QByteArray file = MemoFile({{u"★壊れ"_qs,
                                           u"絵\n<LNK> 3000, 6000,ＭＳ 明朝, 12\n"
                                           "<PIC> 0, 0, 600, 600,missing.bmp\n注\n"
                                           "<PIC> 0, 900, 600, 600,empty.bmp\n"
                                           "<PIC> 0, 1800, 600, 600,text.bmp\n"
                                           "<PIC> 0, 2700, 600, 600,cut.bmp\n"
                                           "<MOV> 900, 0, 600, 600,gone9.bmp\n"_qs}});
        kanvo_->Write("KANVO.KVN", file);
        Start();
        DoubleClickRow(0);
        QCOMPARE(kanvo_->Prompts().Texts(),
                 QStringList{u"次の画像を読み込めませんでした。\nmissing.bmp\nempty.bmp\n"
                             "text.bmp\ncut.bmp"_qs});
        // Each slot keeps its place, size and link.
        QCOMPARE(twips::GeometryInTwips(Child<QLabel>("Image1(2)")), QRect(1800, 0, 600, 600));
        // The first item carries the note "注", so the hand cursor shows that the empty slot still
        // answers a click.
        QCOMPARE(Child<QLabel>("Image1(0)")->cursor().shape(), Qt::PointingHandCursor);
        kanvo_->Prompts().Clear();
        QTest::mouseClick(Child<QWidget>("Image1(0)"), Qt::LeftButton);
        QCOMPARE(kanvo_->Prompts().Texts(), QStringList{u"注"_qs});
        // An animation without any frame file shows nothing and says nothing.
        kanvo_->Prompts().Clear();
        // The animation's line gives no interval. More than a second of running events leaves room
        // for a late tick to show something or raise a prompt.
        QTest::qWait(1200);
        QVERIFY(Child<QLabel>("Image1(4)")->pixmap().isNull());
        QCOMPARE(kanvo_->Prompts().Records().size(), 0);
        QCOMPARE(kanvo_->Read("KANVO.KVN"), file);
    }

    // A record naming a pipe or a device as its picture never blocks the
    // window or reads without end: only regular files are opened.
    void PicturesNamingAPipeOrADeviceAreTold() {
        // Opening a FIFO for reading blocks until someone opens it for writing, so a plain open of
        // this picture would hang the window and the test with it.
        QVERIFY(::mkfifo(QFile::encodeName(kanvo_->Path("fifo.bmp")).constData(), 0600) == 0);
        // A symbolic link with an ordinary picture name that leads to a device without an end. The
        // name gives nothing away, so the kind of file has to be looked at behind the link.
        QVERIFY(QFile::link("/dev/zero", kanvo_->Path("zero.wmf")));
        const QByteArray file = MemoFile({{u"★管"_qs,
                                           u"絵\n<LNK> 3000, 6000,ＭＳ 明朝, 12\n"
                                           "<PIC> 0, 0, 600, 600,fifo.bmp\n"
                                           "<PIC> 0, 900, 600, 600,zero.wmf\n"_qs}});
        kanvo_->Write("KANVO.KVN", file);
        Start();
        // Should the open wait on the FIFO after all, a writer lets it go.
        std::atomic<bool> done = false;
        // A thread of its own, because the GUI thread would be the one that is stuck. It waits
        // until the memo has opened or five seconds have passed.
        std::thread rescue([&] {
            QDeadlineTimer limit(5000);
            while (!done && !limit.hasExpired()) std::this_thread::yield();
            if (done) return;
            // With O_NONBLOCK this open fails at once if nobody is reading the FIFO, so the rescue
            // cannot hang itself. If a reader is waiting, the open succeeds and frees it, and the
            // close gives it an end of file.
            const int fd = ::open(QFile::encodeName(kanvo_->Path("fifo.bmp")).constData(),
                                  O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        });
        DoubleClickRow(0);
        done = true;
        // Joined before the first comparison: a failing QCOMPARE returns from the test, and
        // destroying a thread that can still be joined ends the whole program.
        rescue.join();
        QCOMPARE(kanvo_->Prompts().Texts(),
                 QStringList{u"次の画像を読み込めませんでした。\nfifo.bmp\nzero.wmf"_qs});
    }

    // Metafiles are drawn at their natural size (two inches by one here, at
    // 15 twips a pixel), stretched into their slot and printed from it; one
    // the metafile library refuses is told like any unreadable picture.
    void MetafilePicturesShowAndPrint() {
        // Four files under a metafile name: a good one, one cut after 30 bytes, plain text, and a
        // bitmap. Only the second and third may be reported.
        kanvo_->Write("chart.wmf", wmf_fixture::RedSquareBlueDiamond());
        kanvo_->Write("cut.wmf", wmf_fixture::RedSquareBlueDiamond().left(30));
        kanvo_->Write("junk.WMF", "not a metafile\r\n");
        kanvo_->Write("bitmap.wmf", Bitmap(Qt::green));
        const QByteArray file = MemoFile({{u"★図"_qs,
                                           u"図です\n<LNK> 4275, 7995,ＭＳ 明朝, 12\n"
                                           "<PIC> 300, 900, 1440, 2880,chart.wmf\n"
                                           "<PIC> 2010, 900, 600, 600,cut.wmf\n注\n"
                                           "<PIC> 2010, 2010, 600, 600,junk.WMF\n"
                                           "<PIC> 2010, 3000, 600, 600,bitmap.wmf\n"_qs}});
        kanvo_->Write("KANVO.KVN", file);
        Start();
        DoubleClickRow(0);
        QCOMPARE(kanvo_->Prompts().Texts(),
                 QStringList{u"次の画像を読み込めませんでした。\ncut.wmf\njunk.WMF"_qs});
        kanvo_->Prompts().Clear();

        QLabel* chart = Child<QLabel>("Image1(0)");
        // "300, 900, 1440, 2880" is top, left, height, width. The slot is 192 x 96 pixels, the
        // same as two inches by one at 96 dpi, so the pixel positions probed below need no
        // scaling.
        QCOMPARE(twips::GeometryInTwips(chart), QRect(900, 300, 2880, 1440));
        const QImage shown = chart->pixmap().toImage();
        QCOMPARE(shown.size(), QSize(192, 96));
        // The drawing has two 96 pixel halves. (48, 48) is the middle of the red square and (144,
        // 48) the middle of the blue diamond; (190, 2) lies in the corner that the diamond leaves
        // free and must be white.
        QCOMPARE(shown.pixelColor(48, 48), QColor(Qt::red));
        QCOMPARE(shown.pixelColor(144, 48), QColor(Qt::blue));
        QCOMPARE(shown.pixelColor(190, 2), QColor(Qt::white));
        // A bitmap under a metafile's name is read by what it holds.
        QCOMPARE(Child<QLabel>("Image1(3)")->pixmap().toImage().pixelColor(0, 0),
                 QColor(Qt::green));
        // The refused ones keep their place, size and link.
        QCOMPARE(twips::GeometryInTwips(Child<QLabel>("Image1(1)")), QRect(900, 2010, 600, 600));
        QCOMPARE(twips::GeometryInTwips(Child<QLabel>("Image1(2)")), QRect(2010, 2010, 600, 600));
        QTest::mouseClick(Child<QWidget>("Image1(1)"), Qt::LeftButton);
        QCOMPARE(kanvo_->Prompts().Texts(), QStringList{u"注"_qs});
        kanvo_->Prompts().Clear();

        // A failed check returns early, and the asker outlives this test. The destructor takes it
        // out on every way out of the function.
        struct BoxReset {
            ~BoxReset() { HyperPrintDialog::SetAskerForTesting({}); }
        } reset;
        // Answers in place of the print dialog, with options that leave nothing out, so the double
        // click below prints without stopping for a modal window.
        HyperPrintDialog::SetAskerForTesting(
            [] { return std::optional<hyper::HyperPrintOptions>(hyper::HyperPrintOptions{}); });
        const QString pdf = kanvo_->Path(u"図.pdf"_qs);
        PdfTarget target(pdf);
        QTest::mouseDClick(Child<QLabel>("Label1"), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        const QString png = kanvo_->Path(u"figure"_qs);
        // With -singlefile pdftoppm adds no page number, so the result is exactly figure.png. At
        // 96 dpi one page pixel is 15 twips, the same as on screen.
        Run(u"pdftoppm"_qs, {u"-r"_qs, u"96"_qs, u"-png"_qs, u"-singlefile"_qs, pdf, png});
        const QImage page(png + u".png"_qs);
        QVERIFY(!page.isNull());
        const QRect frame = InkBox(page);
        // The red half of the slot at (900, 300 + 325), 1440 twips square.
        const QRect red = ColourBox(page, qRgb(255, 0, 0));
        // All positions count from the frame's corner, which makes the page margin irrelevant. 900
        // / 15 is 60 pixels across; 300 twips plus the 325 of the caption band is 625, or 41
        // pixels down. Two pixels either way allow for rounding.
        QVERIFY2(qAbs(red.left() - frame.left() - 900 / 15) <= 2 &&
                     qAbs(red.top() - frame.top() - 625 / 15) <= 2 && qAbs(red.width() - 96) <= 2 &&
                     qAbs(red.height() - 96) <= 2,
                 qPrintable(u"%1,%2 %3x%4"_qs.arg(red.left() - frame.left())
                                .arg(red.top() - frame.top())
                                .arg(red.width())
                                .arg(red.height())));
        const QRect blue = ColourBox(page, qRgb(0, 0, 255));
        QVERIFY(!blue.isEmpty());
        // The diamond's centre lies one half of the drawing, 1440 twips or 96 pixels, to the right
        // of the square's.
        QVERIFY2(qAbs(blue.center().x() - red.center().x() - 96) <= 3,
                 qPrintable(u"%1"_qs.arg(blue.center().x())));
        QCOMPARE(kanvo_->Prompts().Records().size(), 0);
        QCOMPARE(kanvo_->Read("KANVO.KVN"), file);
    }

    void ExtraItemsAreToldOnce() {
        QString body = u"多い\n<LNK> 3000, 6000,ＭＳ 明朝, 12\n"_qs;
        // Seventeen markers, two more than the window has places for. Each stands 15 twips lower
        // than the last, and the empty line after each leaves it without a link.
        for (int i = 0; i < 17; ++i) {
            body += QStringLiteral("<POP> %1, 0,ＭＳ 明朝, 12,0,m%2\n\n").arg(i * 15).arg(i);
        }
        kanvo_->Write("KANVO.KVN", MemoFile({{u"★多い"_qs, body}}));
        Start();
        DoubleClickRow(0);
        QCOMPARE(Form()->MarkerCount(), 15);
        QCOMPARE(Child<QLabel>("Label2(14)")->text(), u"m14"_qs);
        // One message for both surplus markers, not one each; it says that everything from the
        // sixteenth on is left out.
        QCOMPARE(kanvo_->Prompts().Records().size(), 1);
        QVERIFY(kanvo_->Prompts().Texts().first().contains(u"16個目からは表示されません"_qs));
    }

    // A new hyper memo: a marker and a picture dragged onto the text, each
    // registered through the item dialog, the record written into the
    // boxes, then into the memo file, and shown again from there.
    void NewHyperMemoByDragging() {
        kanvo_->Write("KANVO.KVN", MemoFile({{u"買い物"_qs, u"牛乳"_qs}}));
        QImage wide(8, 4, QImage::Format_RGB32);
        wide.fill(Qt::yellow);
        wide.save(kanvo_->Path("wide.bmp"), "BMP");
        Start();
        kanvo_->Window()->show();
        // The editor takes its text area from the body box, so the box gets a known size: 5235
        // wide gives a text area just as wide, and 3255 high gives 3205.
        kanvo_->Window()->BodyBox()->resize(twips::ToPixels(5235), twips::ToPixels(3255));
        kanvo_->Type(u"リンク"_qs, u"一行目\n二行目"_qs);
        kanvo_->Memos().toolbar->ToolbarAction(2);

        HyperWindow* form = Form();
        QVERIFY(form->isVisible());
        QCOMPARE(form->windowTitle(), u"Hyper Note"_qs);
        // Making a memo leaves the main window open, whereas viewing one turns it into an icon.
        QVERIFY(!kanvo_->Window()->isMinimized());
        QVERIFY(NearTwips(window_frame::OuterTwips(form),
                          QRect(window_frame::OuterTwips(form).topLeft(), QSize(7435, 4900))));
        QVERIFY(
            NearTwips(twips::GeometryInTwips(Child<QLabel>("Label1")), QRect(0, 0, 5235, 3205)));
        QCOMPARE(Child<QLabel>("Label1")->text(), u"一行目\n二行目"_qs);
        // The free marker waits at 5335, which is 100 twips to the right of the 5235 wide text
        // area, until it is dragged onto the text.
        QLabel* marker = Child<QLabel>("Label2(0)");
        QVERIFY(NearTwips(twips::GeometryInTwips(marker),
                          QRect(5335, 1440, twips::GeometryInTwips(marker).width(),
                                twips::GeometryInTwips(marker).height())));

        // The marker held 30 twips into it lands with that point under the drop.
        DragAndDrop(marker, QPoint(30, 30), QPoint(1500, 900));
        // The pointer keeps its place on the marker: (1500, 900) less the grab point (30, 30) is
        // (1470, 870). These are whole pixels (98 and 58), so the comparison is exact.
        QCOMPARE(twips::GeometryInTwips(marker).topLeft(), QPoint(1470, 870));
        ItemDialog* dialog = form->Dialog();
        QVERIFY(dialog->isVisible());
        QCOMPARE(DialogChild<QLabel>("Label1")->text(), u"文字列"_qs);
        QCOMPARE(DialogChild<QPushButton>("Command1")->text(), u"登   録"_qs);
        DialogChild<QLineEdit>("Text1")->setText(u"会議"_qs);
        DialogChild<QPlainTextEdit>("Text2")->setPlainText(u"三階の\n会議室"_qs);
        QTest::mouseClick(DialogChild<QPushButton>("Command1"), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(form->MarkerCount(), 1);

        // A picture from a file, sized by the scale bar, dragged onto the text.
        kanvo_->Prompts().File(kanvo_->Path("wide.bmp"));
        QTest::mouseClick(Child<QPushButton>("Command4"), Qt::LeftButton);
        QLabel* slot = Child<QLabel>("Image1(0)");
        // The picture is 8 x 4 pixels, and at scale 100 the slot is 1215 twips wide whatever the
        // picture's own size. The proportion is kept, so the height is 607.5, rounded to 608.
        QVERIFY(NearTwips(twips::GeometryInTwips(slot),
                          QRect(twips::GeometryInTwips(slot).topLeft(), QSize(1215, 608))));
        DragAndDrop(slot, QPoint(15, 15), QPoint(3015, 315));
        QCOMPARE(twips::GeometryInTwips(slot).topLeft(), QPoint(3000, 300));
        QVERIFY(dialog->isVisible());
        QCOMPARE(DialogChild<QLabel>("Label1")->text(), u"画像ﾌｧｲﾙ"_qs);
        QVERIFY(DialogChild<QCheckBox>("Check1")->isHidden());
        // Option2 makes the link a command. The dialog's text stays "tool.exe" and the record gets
        // "*tool.exe", as the parsed record shows further down.
        DialogChild<QRadioButton>("Option2")->setChecked(true);
        DialogChild<QPlainTextEdit>("Text2")->setPlainText(u"tool.exe"_qs);
        QTest::mouseClick(DialogChild<QPushButton>("Command1"), Qt::LeftButton);
        QCOMPARE(form->PictureCount(), 1);
        QCOMPARE(Child<QLabel>("Label3")->text(), u"2"_qs);

        QTest::mouseClick(Child<QPushButton>("Command1"), Qt::LeftButton);
        QVERIFY(!form->isVisible());
        QCOMPARE(kanvo_->Window()->TitleBox()->toPlainText(), u"★リンク"_qs);
        const QString body = kanvo_->Window()->BodyBox()->toPlainText();
        // The body typed above has no line end, so one is added before the record. The header
        // holds the text area's size with the height first.
        QVERIFY(body.startsWith(u"一行目\n二行目\n<LNK> 3205, 5235,"_qs));
        // Reading the text back through the parser checks the values without depending on the font
        // names and sizes of the machine.
        const hyper::HyperRecord record = hyper::ParseHyperRecord(body, u"★リンク"_qs);
        QCOMPARE(record.failures.size(), 0);
        QCOMPARE(record.MarkerCount(), 1);
        QCOMPARE(record.markers[0].caption, u"会議"_qs);
        QCOMPARE(record.markers[0].link, u"三階の\n会議室"_qs);
        QCOMPARE(QPoint(record.markers[0].left, record.markers[0].top), QPoint(1470, 870));
        QCOMPARE(record.PictureCount(), 1);
        QCOMPARE(record.pictures[0].link, u"*tool.exe"_qs);
        QCOMPARE(record.pictures[0].file, kanvo_->Path("wide.bmp"));

        // Until this call the record is only in the boxes of the main window. The next check looks
        // for "870, 1470," in the file itself, top before left.
        QCOMPARE(kanvo_->Window()->RegisterMemo(), RegisterResult::Registered);
        QVERIFY(cp932::Decode(kanvo_->Read("KANVO.KVN")).contains(u"<POP> 870, 1470,"_qs));
        // The place of the new memo in the index is looked up and not assumed; with two memos it
        // is row 0 or row 1.
        const int row = kanvo_->Cell(0, 0) == u"★リンク"_qs ? 0 : 1;
        DoubleClickRow(row);
        QCOMPARE(Form()->windowTitle(), u"リンク"_qs);
        QCOMPARE(twips::GeometryInTwips(Child<QLabel>("Label2(0)")).topLeft(), QPoint(1470, 870));
        QVERIFY(NearTwips(twips::GeometryInTwips(Child<QLabel>("Image1(0)")),
                          QRect(3000, 300, 1215, 608)));
        QTest::mouseClick(Child<QWidget>("Label2(0)"), Qt::LeftButton);
        QCOMPARE(kanvo_->Prompts().Records().last().title, u"会議"_qs);
    }

    void AppendModeAddsToTheBody() {
        kanvo_->Write("KANVO.KVN", MemoFile({{u"★追記"_qs,
                                              u"本文\n<LNK> 3000, 6000,ＭＳ 明朝, 12\n"
                                              "<POP> 0, 0,ＭＳ 明朝, 12,0,前\n注\n"_qs}}));
        Start();
        DoubleClickRow(0);
        HyperWindow* form = Form();
        // Command5 asks for the text of a new marker, so the answer has to be waiting before the
        // click.
        kanvo_->Prompts().Input(u"足す"_qs);
        QTest::mouseClick(Child<QPushButton>("Command5"), Qt::LeftButton);
        QVERIFY(form->AppendMode());
        QVERIFY(!form->ViewMode());
        // The record already holds one marker, so the new one takes the next free index.
        QLabel* marker = Child<QLabel>("Label2(1)");
        QCOMPARE(marker->text(), u"足す"_qs);
        DragAndDrop(marker, QPoint(0, 0), QPoint(600, 450));
        QCOMPARE(DialogChild<QPushButton>("Command1")->text(), u"追　加"_qs);
        QCOMPARE(DialogChild<QLineEdit>("Text1")->text(), u"足す"_qs);
        DialogChild<QPlainTextEdit>("Text2")->setPlainText(u"+0"_qs);
        QTest::mouseClick(DialogChild<QPushButton>("Command1"), Qt::LeftButton);
        const QString body = kanvo_->Window()->BodyBox()->toPlainText();
        // Dropped at (600, 450), it is written as "450, 600". The font and size are read from the
        // label because they depend on the system, while underline and the blue FF0000 are what a
        // new marker starts with.
        QVERIFY2(
            body.endsWith(u"注\n<POP> 450, 600,"_qs + marker->font().family() + u", "_qs +
                          QString::number(marker->font().pointSizeF()) + u"U,FF0000,足す\n+0\n"_qs),
            qPrintable(body));
        // The registered marker keeps answering clicks: it is registered again.
        QTest::mouseClick(Child<QWidget>("Label2(0)"), Qt::LeftButton);
        // While viewing, this click would show the note "注". In append mode it opens the item
        // dialog with the marker's values instead.
        QVERIFY(form->Dialog()->isVisible());
        QCOMPARE(DialogChild<QLineEdit>("Text1")->text(), u"前"_qs);
        // Rejected so that nothing further is added: the body is compared with the text captured
        // above once the window has closed.
        form->Dialog()->reject();
        // Appending closes with the register button and writes nothing more.
        QTest::mouseClick(Child<QPushButton>("Command1"), Qt::LeftButton);
        QVERIFY(!form->isVisible());
        QCOMPARE(kanvo_->Window()->BodyBox()->toPlainText(), body);
        // The title already had its "★" and must not get a second one.
        QCOMPARE(kanvo_->Window()->TitleBox()->toPlainText(), u"★追記"_qs);
    }

    // A real press on a staged marker or picture starts the drag at once
    // (the controls drag themselves). The platform's drag loop needs a real
    // pointer, so the starter the window hands the drag to is taken over:
    // it sees the data, picture and hot spot the window built, and drives
    // the drag over the text and the drop with that same data.
    void PressStartsADragThatLandsOnTheText_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("mode");  // the item dialog's first label
        QTest::newRow("marker") << u"Label2(0)"_qs << u"文字列"_qs;
        QTest::newRow("picture") << u"Image1(0)"_qs << u"画像ﾌｧｲﾙ"_qs;
    }
    void PressStartsADragThatLandsOnTheText() {
        QFETCH(QString, control);
        QFETCH(QString, mode);
        const bool picture = control.startsWith(u"Image1"_qs);
        HyperWindow* form = NewMemoWithItemToDrag(picture);
        QVERIFY(form);
        QLabel* source = Child<QLabel>(control);
        // In pixels, unlike the twips that DragAndDrop() takes. The two coordinates differ, so
        // exchanged axes would show in the landing place.
        const QPoint grab(4, 3);
        const QPoint target(twips::ToPixels(1500), twips::ToPixels(900));
        // Makes sure that the control is not at the target already; otherwise the position check
        // at the end could pass without any move.
        QVERIFY(!source->geometry().contains(target));

        // Takes the starter out again even when a check returns early. The starter refers to
        // locals of this function, so it must not outlive them.
        struct StarterReset {
            ~StarterReset() { HyperWindow::SetDragStarterForTesting({}); }
        } reset;
        int started = 0;
        // The starter receives ownership of the data. Events are sent synchronously here, so the
        // data lives through enter, move and drop and is freed when the lambda returns.
        HyperWindow::SetDragStarterForTesting([&](QWidget* from, std::unique_ptr<QMimeData> data,
                                                  const QPixmap& pixmap, QPoint hotSpot) {
            ++started;
            QCOMPARE(from, source);
            // The data is just the object name of the control, which is how the form knows at the
            // drop which item is meant.
            QCOMPARE(data->data(u"application/x-kanvo-hyper-item"_qs), control.toUtf8());
            QCOMPARE(hotSpot, grab);
            QCOMPARE(pixmap.size(), source->size());
            const QImage image = pixmap.toImage();
            if (picture) {
                // The chosen bitmap is all magenta, so any pixel proves that the drag picture
                // shows it. A marker's look depends on fonts, so there only a non-uniform image is
                // asked for.
                QCOMPARE(image.pixelColor(hotSpot), QColor(Qt::magenta));
            } else {
                QVERIFY(!screens::IsUniform(image));  // the marker's caption
            }
            // The hot spot is relative to the control, while the events go to the form and need
            // form coordinates.
            const QPoint start = from->mapTo(form, hotSpot);
            QDragEnterEvent enter(start, Qt::MoveAction, data.get(), Qt::LeftButton,
                                  Qt::NoModifier);
            QApplication::sendEvent(form, &enter);
            QVERIFY(enter.isAccepted());
            QDragMoveEvent move((start + target) / 2, Qt::MoveAction, data.get(), Qt::LeftButton,
                                Qt::NoModifier);
            QApplication::sendEvent(form, &move);
            QDropEvent drop(target, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(form, &drop);
            QVERIFY(drop.isAccepted());
        });
        // A press without any movement has to be enough. The count is read right after it, before
        // the release, to show that the press itself started the drag.
        QTest::mousePress(source, Qt::LeftButton, Qt::NoModifier, grab);
        QCOMPARE(started, 1);
        QTest::mouseRelease(source, Qt::LeftButton, Qt::NoModifier, grab);

        // Landed with the grab point under the drop, and asked for its link.
        QCOMPARE(source->pos(), target - grab);
        QVERIFY(form->Dialog()->isVisible());
        QCOMPARE(DialogChild<QLabel>("Label1")->text(), mode);
        QCOMPARE(kanvo_->Prompts().Records().size(), 0);
        // Another button starts nothing.
        QTest::mousePress(Child<QLabel>("Label2(1)"), Qt::RightButton);
        QCOMPARE(started, 1);
    }

    // On a display server the platform's own drag loop runs: the press starts
    // QDrag::exec, and mouse moves and the release sent while it runs carry
    // the control over the text and drop it there. Offscreen, QDrag::exec
    // returns at once (that platform has no drag), so this runs under X.
    void PlatformDragLandsOnTheText_data() { PressStartsADragThatLandsOnTheText_data(); }
    void PlatformDragLandsOnTheText() {
        if (QGuiApplication::platformName() != u"xcb"_qs) QSKIP("needs a display server");
        QFETCH(QString, control);
        QFETCH(QString, mode);
        HyperWindow* form = NewMemoWithItemToDrag(control.startsWith(u"Image1"_qs));
        QVERIFY(form);
        QLabel* source = Child<QLabel>(control);
        const QPoint grab(4, 3);
        const QPoint pressed = source->mapTo(form, grab);
        const QPoint target(twips::ToPixels(1500), twips::ToPixels(900));
        bool released = false;
        // Set up before the press, because the press does not return until the drag is over. The
        // timer fires inside the drag's own event loop and plays the user's part.
        QTimer::singleShot(50, form, [&] {
            // The first steps stay near the press, then the pointer goes by way of the middle to
            // the target. The short waits let the platform deliver each move before the next one
            // is sent.
            for (const QPoint& at :
                 {pressed, pressed + QPoint(8, 8), (pressed + target) / 2, target}) {
                QTest::mouseMove(form, at);
                QTest::qWait(20);
            }
            QTest::mouseRelease(form, Qt::LeftButton, Qt::NoModifier, target);
            released = true;
        });
        QTest::mousePress(source, Qt::LeftButton, Qt::NoModifier, grab);
        // If the press came back before the timer had run, no drag loop took place, and the later
        // checks would be about nothing.
        QVERIFY(released);
        QTRY_VERIFY(form->Dialog()->isVisible());
        QCOMPARE(DialogChild<QLabel>("Label1")->text(), mode);
        QCOMPARE(source->pos(), target - grab);
    }

    void ItemDialogRefusesBracketsAndMovedPictures() {
        kanvo_->Write("KANVO.KVN", MemoFile({{u"買い物"_qs, u"牛乳"_qs}}));
        Start();
        kanvo_->Window()->show();
        kanvo_->Memos().toolbar->ToolbarAction(2);
        // A picture dropped before any file was chosen.
        DragAndDrop(Child<QLabel>("Image1(0)"), QPoint(0, 0), QPoint(300, 300));
        QCOMPARE(kanvo_->Prompts().Texts(), QStringList{u"登録した画像は移動できません"_qs});
        QVERIFY(!Form()->Dialog()->isVisible());
        // A link holding "<" would break the record: refused, the dialog stays.
        kanvo_->Prompts().Clear();
        DragAndDrop(Child<QLabel>("Label2(0)"), QPoint(0, 0), QPoint(600, 600));
        DialogChild<QLineEdit>("Text1")->setText(u"a"_qs);
        // Tags in a record begin with "<", so a link text with one would be read as the start of
        // another item. The dialog stays open so that the user can correct the text.
        DialogChild<QPlainTextEdit>("Text2")->setPlainText(u"x<y"_qs);
        QTest::mouseClick(DialogChild<QPushButton>("Command1"), Qt::LeftButton);
        QCOMPARE(kanvo_->Prompts().Texts(),
                 QStringList{u"リンクの文字列に「<」「>」は使えません。"_qs});
        QVERIFY(Form()->Dialog()->isVisible());
        QCOMPARE(Form()->MarkerCount(), 0);
        // Cancel stores nothing.
        QTest::mouseClick(DialogChild<QPushButton>("Command2"), Qt::LeftButton);
        QVERIFY(!Form()->Dialog()->isVisible());
        QCOMPARE(Form()->MarkerCount(), 0);
        // The scale bar before any picture.
        kanvo_->Prompts().Clear();
        // Moving the bar has no picture to act on yet, and the user is told so.
        Child<QScrollBar>("HScroll1")->setValue(120);
        QCOMPARE(kanvo_->Prompts().Texts(),
                 QStringList{u"画像を取り込んでからサイズを変更してください"_qs});
    }

    // Toolbar image 9 folds the body; image 2 turns the view into a hyper memo.
    void OutlineViewAndConversion() {
        // Each full-width space at the start of a line is one level: 親 at level 0, 子 at level 1, 孫
        // at level 2.
        const QString body = u"親1\n　子a\n　子b\n親2\n　子c\n　　孫\n　子d"_qs;
        const QByteArray file = MemoFile({{u"木"_qs, body}});
        kanvo_->Write("KANVO.KVN", file);
        Start();
        kanvo_->SelectRow(0);
        QPlainTextEdit* bodyBox = kanvo_->Window()->BodyBox();
        QPlainTextEdit* titleBox = kanvo_->Window()->TitleBox();
        // Each press unfolds one level more. The first shows the two parents with "▼" for hidden
        // lines, and the second shows the children, where only 子c still hides something. The title
        // carries the number of the step.
        kanvo_->Memos().toolbar->ToolbarAction(9);
        QCOMPARE(bodyBox->toPlainText(), u"親1 ▼\n親2 ▼\n"_qs);
        QCOMPARE(titleBox->toPlainText(), u"木 - 1"_qs);
        kanvo_->Memos().toolbar->ToolbarAction(9);
        QCOMPARE(bodyBox->toPlainText(), u"親1\n　子a\n　子b\n親2\n　子c ▼\n　子d"_qs);
        QCOMPARE(titleBox->toPlainText(), u"木 - 2"_qs);
        // Right: one level back.
        hyper_->OutlineStepAction(true);
        QCOMPARE(titleBox->toPlainText(), u"木 - 1"_qs);

        // With an outline view on show this image converts the boxes directly. Without one it
        // opens the editor, as in NewHyperMemoByDragging().
        kanvo_->Memos().toolbar->ToolbarAction(2);
        QVERIFY(!Form() || !Form()->isVisible());
        QCOMPARE(titleBox->toPlainText(), u"★木 - 1"_qs);
        const hyper::HyperRecord record =
            hyper::ParseHyperRecord(bodyBox->toPlainText(), titleBox->toPlainText());
        // The folded text becomes the memo text, and each "▼" line gets a marker whose link is
        // what that line was hiding.
        QCOMPARE(record.memoText, u"親1 ▼\n親2 ▼\n"_qs);
        QCOMPARE(record.MarkerCount(), 2);
        QCOMPARE(record.markers[0].top, 0.0);
        // The marker of the second line stands 240 twips down, one text line below the first.
        QCOMPARE(record.markers[1].top, 240.0);
        QCOMPARE(record.markers[0].link, u"子a\n子b"_qs);
        QCOMPARE(record.markers[1].link, u"子c\n　孫\n子d"_qs);
        // A level of 1 means that no view is on. It is 2 while "木 - 1" is shown, one more than the
        // number in the title.
        QCOMPARE(hyper_->Outline().level, 1);
        // The folded memo in the file is as it was.
        QCOMPARE(kanvo_->Read("KANVO.KVN"), file);

        // Showing a memo ends a view: the next right click does nothing.
        kanvo_->Memos().toolbar->ToolbarAction(9);
        kanvo_->SelectRow(0);
        QCOMPARE(hyper_->Outline().level, 1);
        hyper_->OutlineStepAction(true);
        QCOMPARE(bodyBox->toPlainText(), body);
    }

    // The shipped help file opens on its table of contents, whose markers
    // lead to the help memos and back out of help.
    void ShippedHelpTableOfContents() {
        kanvo_->Write("KANVO.KVN", MemoFile({{u"買い物"_qs, u"牛乳"_qs}}));
        // The real help file from beside the test program, not a sample, so a change to its text
        // or its links is checked here as well.
        QFile shipped(QCoreApplication::applicationDirPath() + u"/data/KanvoHLP.KVN"_qs);
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        kanvo_->Write("KanvoHLP.KVN", shipped.readAll());
        Start();
        kanvo_->Window()->findChild<QAction*>(QStringLiteral("mnHELP"))->trigger();
        QCOMPARE(Form()->windowTitle(), u"目次"_qs);
        QCOMPARE(Form()->MarkerCount(), 15);
        CheckNothingCoversTheText();
        QCOMPARE(kanvo_->Prompts().Records().size(), 0);
        const int rows = kanvo_->Rows();
        // The first fourteen markers lead to help memos; the last one leaves help and is clicked
        // at the end.
        for (int i = 0; i < 14; ++i) {
            const hyper::LinkAction link = hyper::ClassifyLink(Form()->LinkTable()[i]);
            QCOMPARE(link.kind, hyper::LinkKind::Forward);
            QVERIFY(link.rows < rows);
            // The marker names the memo it opens.
            const QString caption = Child<QLabel>(ControlArrayName("Label2", i))->text();
            // The contents are in row 0, so the distance of the jump is also the row it reaches.
            // Only the first two characters are compared, since the caption need not repeat the
            // whole title.
            const QString title = kanvo_->Cell(link.rows, 0);
            QVERIFY2(title.contains(caption.left(2)), qPrintable(caption + u" -> "_qs + title));
        }
        QTest::mouseClick(Child<QWidget>("Label2(11)"), Qt::LeftButton);
        QCOMPARE(Form()->windowTitle(), u"ハイパーメモと≡手書きメモ"_qs);
        // Its two pictures come with the help file (copied into the program
        // folder when help opened) and show, none told missing.
        QCOMPARE(kanvo_->Prompts().Records().size(), 0);
        QCOMPARE(Form()->PictureCount(), 2);
        CheckNothingCoversTheText();
        for (const char* name : {"KanvoHLP1.BMP", "KanvoHLP2.WMF"}) {
            QVERIFY2(QFileInfo::exists(kanvo_->Path(name)), name);
        }
        for (int slot = 0; slot < 2; ++slot) {
            // A picture that failed to load would be null, and one drawn as an empty area would be
            // uniform. Both are ruled out for the bitmap and for the metafile.
            const QImage shown =
                Child<QLabel>(ControlArrayName("Image1", slot))->pixmap().toImage();
            QVERIFY2(!shown.isNull() && !screens::IsUniform(shown),
                     qPrintable(QString::number(slot)));
        }
        QTest::mouseClick(Child<QWidget>("Image1(0)"), Qt::LeftButton);
        QVERIFY(kanvo_->Prompts().Texts().last().startsWith(u"ハイパーメモの画面です。"_qs));
        QTest::mouseClick(Child<QWidget>("Label2(0)"), Qt::LeftButton);
        QCOMPARE(kanvo_->Prompts().Records().last().title, u"印とは？"_qs);
        // This marker goes back to the contents, so the way out of help is tested from there.
        QTest::mouseClick(Child<QWidget>("Label2(2)"), Qt::LeftButton);
        QCOMPARE(Form()->windowTitle(), u"目次"_qs);
        QTest::mouseClick(Child<QWidget>("Label2(14)"), Qt::LeftButton);
        QVERIFY(!Form()->isVisible());
        QVERIFY(!kanvo_->Window()->Document().HelpShown());
        QCOMPARE(kanvo_->Cell(0, 0), u"買い物"_qs);
    }

    // Steps of the record that cannot be read are told; the rest is shown.
    void RecordFaultsAreTold_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");  // what the text area shows
        // Without a <LNK> line the whole body counts as text, so the user still sees the memo
        // along with the message.
        QTest::newRow("no record") << u"本文だけ\n"_qs
                                   << u"ハイパーメモの記録を一部読めませんでした。\n"
                                      "「<LNK>」で始まる記録がありません（本文だけを表示します）"_qs
                                   << u"本文だけ\n"_qs;
        // "<POP> 120" has its top but nothing from the left edge on. The message names the item
        // and the first field that could not be read.
        QTest::newRow("a marker line cut short")
            << u"本文\n<LNK> 3000, 6000,ＭＳ 明朝, 12\n<POP> 120\n注\n"_qs
            << u"ハイパーメモの記録を一部読めませんでした。\n印 1: 「左端」から後がありません"_qs
            << u"本文\n"_qs;
    }
    void RecordFaultsAreTold() {
        QFETCH(QString, body);
        QFETCH(QString, message);
        QFETCH(QString, text);
        const QByteArray file = MemoFile({{u"★欠け"_qs, body}});
        kanvo_->Write("KANVO.KVN", file);
        Start();
        DoubleClickRow(0);
        QVERIFY(Form()->isVisible());
        QCOMPARE(kanvo_->Prompts().Texts(), QStringList{message});
        QCOMPARE(Child<QLabel>("Label1")->text(), text);
        // Reporting a damaged record must not lead to writing it back: the file keeps its bytes.
        QCOMPARE(kanvo_->Read("KANVO.KVN"), file);
    }

    // A record whose text area is larger than the screen (written on a larger
    // one) or not a size at all (damaged) still opens a window the user can
    // see, reach and close.
    void WindowLargerThanTheScreenIsKeptOnIt_data() {
        QTest::addColumn<QString>("header");
        QTest::newRow("larger") << u"<LNK> 99999999, 30000,ＭＳ 明朝, 12"_qs;
        // Negative sizes, an empty font name and a negative font size, all in one header.
        QTest::newRow("negative") << u"<LNK> -3000, -5000,, -12"_qs;
    }
    void WindowLargerThanTheScreenIsKeptOnIt() {
        QFETCH(QString, header);
        const QByteArray file = MemoFile({{u"★巨大"_qs, u"本文\n"_qs + header + u"\n"_qs}});
        kanvo_->Write("KANVO.KVN", file);
        Start();
        DoubleClickRow(0);
        QVERIFY(Form()->isVisible());
        const QRect screen(QPoint(0, 0), screen_source::ScreenSizeTwips());
        const QRect outer = window_frame::OuterTwips(Form());
        // Checks both sides: the window has an area that can be seen, and its outer frame, caption
        // included, lies wholly on the screen. The screen's corner is taken as (0, 0).
        QVERIFY2(!Form()->geometry().isEmpty() && screen.contains(outer),
                 qPrintable(u"%1,%2 %3x%4"_qs.arg(outer.x())
                                .arg(outer.y())
                                .arg(outer.width())
                                .arg(outer.height())));
        QCOMPARE(kanvo_->Read("KANVO.KVN"), file);
    }

    // The size box: off gives half the natural size, on again twice the scaled size.
    void SizeBoxAndScaleBar() {
        kanvo_->Write("KANVO.KVN", MemoFile({{u"買い物"_qs, u"牛乳"_qs}}));
        // 40 x 20 pixels are 600 x 300 twips at natural size, which is where the halved 300 x 150
        // below comes from.
        QImage wide(40, 20, QImage::Format_RGB32);
        wide.fill(Qt::yellow);
        wide.save(kanvo_->Path("wide.bmp"), "BMP");
        Start();
        kanvo_->Window()->show();
        kanvo_->Memos().toolbar->ToolbarAction(2);
        kanvo_->Prompts().File(kanvo_->Path("wide.bmp"));
        QTest::mouseClick(Child<QPushButton>("Command4"), Qt::LeftButton);
        QLabel* slot = Child<QLabel>("Image1(0)");
        const auto size = [slot] { return twips::GeometryInTwips(slot).size(); };
        QVERIFY(qAbs(size().width() - 1215) < 15 && qAbs(size().height() - 608) < 15);
        // The bar is a percentage of the 1215 wide slot: 200 gives 2430 x 1215.
        Child<QScrollBar>("HScroll1")->setValue(200);
        QVERIFY(qAbs(size().width() - 2430) < 15 && qAbs(size().height() - 1215) < 15);
        Child<QCheckBox>("Check1")->setChecked(false);
        QCOMPARE(size(), QSize(300, 150));  // 600 x 300 natural, halved
        QVERIFY(Child<QScrollBar>("HScroll1")->isHidden());
        Child<QCheckBox>("Check1")->setChecked(true);
        // Twice the size that the bar's 200 gives, so 4860 x 2430. The tolerance is doubled as
        // well, because a rounding error of up to a pixel is doubled with it.
        QVERIFY(qAbs(size().width() - 4860) < 30 && qAbs(size().height() - 2430) < 30);
        QVERIFY(!Child<QScrollBar>("HScroll1")->isHidden());
        QCOMPARE(kanvo_->Prompts().Records().size(), 1);  // the file dialog only
    }

    // Form5 as the user sees it: its controls, every box clear each time,
    // "実行" handing back the boxes, "ｷｬﾝｾﾙ" nothing.
    void PrintDialogHandsBackItsBoxes() {
        const struct {
            bool frame, pictures, markers;
        } cases[] = {{false, false, false},
                     {true, false, false},
                     {false, true, false},
                     {false, false, true},
                     {true, true, true}};
        for (const auto& c : cases) {
            HyperPrintDialog dialog;
            QCOMPARE(dialog.objectName(), u"Form5"_qs);
            QCOMPARE(dialog.windowTitle(), u"Hyper Print"_qs);
            QCOMPARE(dialog.findChild<QLabel*>("Label1")->text(), u"ハイパーメモを印刷します"_qs);
            const QStringList captions{u"外枠を印刷しない"_qs, u"画像を印刷しない"_qs,
                                       u"付加文字を印刷しない"_qs};
            // The three arrays run in parallel in the order frame, pictures, markers, which is not
            // the order of the control names: the frame is Check3.
            const char* names[] = {"Check3", "Check1", "Check2"};
            const bool wanted[] = {c.frame, c.pictures, c.markers};
            for (int i = 0; i < 3; ++i) {
                QCheckBox* box = dialog.findChild<QCheckBox*>(names[i]);
                QCOMPARE(box->text(), captions.at(i));
                QVERIFY(!box->isChecked());
                box->setChecked(wanted[i]);
            }
            QCOMPARE(dialog.findChild<QPushButton*>("Command1")->text(), u"実行"_qs);
            // The dialog is never shown or run. The click alone sets its result and its choice, so
            // both can be read straight afterwards.
            QTest::mouseClick(dialog.findChild<QPushButton*>("Command1"), Qt::LeftButton);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QVERIFY(dialog.Choice().has_value());
            QCOMPARE(dialog.Choice()->skipFrame, c.frame);
            QCOMPARE(dialog.Choice()->skipPictures, c.pictures);
            QCOMPARE(dialog.Choice()->skipMarkers, c.markers);
        }
        HyperPrintDialog dialog;
        // A box is ticked before cancelling to show that the choice stays empty whatever the boxes
        // say.
        dialog.findChild<QCheckBox*>("Check1")->setChecked(true);
        QCOMPARE(dialog.findChild<QPushButton*>("Command2")->text(), u"ｷｬﾝｾﾙ"_qs);
        QTest::mouseClick(dialog.findChild<QPushButton*>("Command2"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.Choice().has_value());
    }

    // A double click on the text area opens Form5; "実行" prints the memo as
    // shown: frame and caption band, texts, markers in their colours, the
    // picture, the progress in the window caption. Cancelling prints nothing.
    void DoubleClickOnTheTextPrintsThroughForm5() {
        OpenPrintableMemo();
        HyperWindow* form = Form();
        const QString pdf = kanvo_->Path(u"印刷.pdf"_qs);
        PdfTarget target(pdf);

        // Cancelled in the real dialog: nothing printed, nothing asked.
        {
            // The double click does not return while the dialog is open, so whatever closes it
            // must be in place first. Each driver has its own block, so the first is gone before
            // the second print begins.
            ModalDriver driver({[](QWidget* modal) {
                if (modal->objectName() != u"Form5"_qs) return false;
                QTest::mouseClick(modal->findChild<QPushButton*>("Command2"), Qt::LeftButton);
                return true;
            }});
            QTest::mouseDClick(Child<QLabel>("Label1"), Qt::LeftButton, Qt::NoModifier,
                               QPoint(20, 20));
            // Exactly one modal window came up, and it was the print dialog.
            QCOMPARE(driver.Seen(), QStringList{u"HyperPrintDialog Hyper Print"_qs});
            QCOMPARE(driver.Refused(), 0);
        }
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(kanvo_->Prompts().Records().size(), 0);

        // "実行" in the real dialog, boxes as they start.
        CaptionLog log(form);
        {
            ModalDriver driver({[](QWidget* modal) {
                if (modal->objectName() != u"Form5"_qs) return false;
                QTest::mouseClick(modal->findChild<QPushButton*>("Command1"), Qt::LeftButton);
                return true;
            }});
            QTest::mouseDClick(Child<QLabel>("Label1"), Qt::LeftButton, Qt::NoModifier,
                               QPoint(20, 20));
            QCOMPARE(driver.Refused(), 0);
        }
        QVERIFY(QFile::exists(pdf));
        QCOMPARE(kanvo_->Prompts().Records().size(), 0);
        // The log was attached after the cancelled attempt, so its first entry is the first
        // caption that the print itself sets.
        QCOMPARE(log.captions.first(), u" 1画像"_qs);
        QVERIFY(log.captions.contains(u" 1画像　( 100 % )"_qs));
        // The progress captions replace the window's title only for the length of the print.
        QCOMPARE(form->windowTitle(), u"ハイパー"_qs);

        // The trailing "-" sends the text to standard output, and -layout keeps the order of the
        // page, so the caption in the band becomes the first line.
        const QStringList lines =
            QString::fromUtf8(Run(u"pdftotext"_qs, {u"-layout"_qs, pdf, u"-"_qs}))
                .split(u'\n', Qt::SkipEmptyParts);
        QVERIFY2(lines.size() >= 3, qPrintable(lines.join(u'|')));
        QCOMPARE(lines.at(0).trimmed(), u"ハイパー"_qs);  // the caption, in the band
        const QString all = lines.join(u'\n');
        for (const QString& text : {u"本文です"_qs, u"目次"_qs, u"赤, 字"_qs}) {
            QVERIFY2(all.contains(text), qPrintable(text));
        }

        // At 96 dpi a twip is 1/15 of a page pixel.
        const QString png = kanvo_->Path(u"page"_qs);
        Run(u"pdftoppm"_qs, {u"-r"_qs, u"96"_qs, u"-png"_qs, u"-singlefile"_qs, pdf, png});
        const QImage page(png + u".png"_qs);
        QVERIFY(!page.isNull());
        // The frame is the outermost thing printed, so the box round all ink gives its edges;
        // everything below is measured from its corner.
        const QRect frame = InkBox(page);
        const QSize window = window_frame::OuterTwips(form).size();
        QVERIFY2(qAbs(frame.width() - window.width() / 15) <= 2 &&
                     qAbs(frame.height() - window.height() / 15) <= 2,
                 qPrintable(u"%1x%2"_qs.arg(frame.width()).arg(frame.height())));
        // The caption centred in the title band, between its frame lines.
        const QRect band(frame.left() + 3, frame.top() + 3, frame.width() - 6, 325 / 15 - 5);
        // The strip starts 3 pixels inside the frame and is 325 / 15 - 5 = 16 high, which keeps
        // the frame lines out. The copy has its own origin, so the caption's centre is compared
        // with half the strip's width.
        const QRect caption = InkBox(page.copy(band));
        QVERIFY(!caption.isEmpty());
        QVERIFY2(qAbs(caption.center().x() - band.width() / 2) <= 3,
                 qPrintable(u"%1 of %2"_qs.arg(caption.center().x()).arg(band.width())));
        // The markers are thin, smoothed text with few pixels of the full colour, so they are
        // found by hue. The picture's green is 120 degrees from both and does not interfere.
        const QRect blue = HueBox(page, Qt::blue);
        const QRect red = HueBox(page, Qt::red);
        QVERIFY(!blue.isEmpty() && !red.isEmpty());
        // Markers at their window places, 325 twips (about 22 pixels) down.
        QVERIFY2(qAbs(blue.left() - frame.left() - 120 / 15) <= 3,
                 qPrintable(u"%1"_qs.arg(blue.left())));
        QVERIFY2(qAbs(red.left() - frame.left() - 2010 / 15) <= 3,
                 qPrintable(u"%1"_qs.arg(red.left())));
        // The picture at its slot (4005, 300 + 325) and displayed size 1200 x 900.
        const QRect green = ColourBox(page, qRgb(0, 160, 0));
        // 4005 / 15 = 267 across and 625 / 15 = 41 down; 1200 x 900 twips are 80 x 60 pixels. This
        // is the displayed size, not the 4 x 4 pixels of the file.
        QVERIFY2(qAbs(green.left() - frame.left() - 4005 / 15) <= 2 &&
                     qAbs(green.top() - frame.top() - 625 / 15) <= 2 &&
                     qAbs(green.width() - 80) <= 2 && qAbs(green.height() - 60) <= 2,
                 qPrintable(u"%1,%2 %3x%4"_qs.arg(green.left() - frame.left())
                                .arg(green.top() - frame.top())
                                .arg(green.width())
                                .arg(green.height())));
    }

    // The three boxes of Form5 leave out what they say; with all three on
    // only the memo text prints.
    void PrintBoxesLeaveOutFramePicturesAndMarkers() {
        OpenPrintableMemo();
        struct BoxReset {
            ~BoxReset() { HyperPrintDialog::SetAskerForTesting({}); }
        } reset;
        // The options are in the order frame, pictures, markers; the three flags after them say
        // what the page must still show.
        const struct {
            const char* name;
            hyper::HyperPrintOptions options;
            bool caption, markers, picture;
        } cases[] = {
            {"frame", {true, false, false}, false, true, true},
            {"pictures", {false, true, false}, true, true, false},
            {"markers", {false, false, true}, true, false, true},
            {"all", {true, true, true}, false, false, false},
        };
        for (const auto& c : cases) {
            const QString pdf = kanvo_->Path(QLatin1String(c.name) + u".pdf"_qs);
            PdfTarget target(pdf);
            int asked = 0;
            // Set anew in each pass, because the lambda refers to that pass's counter and case.
            HyperPrintDialog::SetAskerForTesting([&] {
                ++asked;
                return std::optional<hyper::HyperPrintOptions>(c.options);
            });
            QTest::mouseDClick(Child<QLabel>("Label1"), Qt::LeftButton, Qt::NoModifier,
                               QPoint(20, 20));
            QCOMPARE(asked, 1);
            const QString text =
                QString::fromUtf8(Run(u"pdftotext"_qs, {u"-layout"_qs, pdf, u"-"_qs}));
            QVERIFY2(text.contains(u"本文です"_qs), c.name);
            // The caption belongs to the frame's band and goes with it, so "ハイパー" appears only
            // where the frame is printed.
            QCOMPARE(text.contains(u"ハイパー"_qs), c.caption);
            QCOMPARE(text.contains(u"目次"_qs), c.markers);
            const QString png = kanvo_->Path(QLatin1String(c.name));
            Run(u"pdftoppm"_qs, {u"-r"_qs, u"96"_qs, u"-png"_qs, u"-singlefile"_qs, pdf, png});
            const QImage page(png + u".png"_qs);
            QVERIFY(!page.isNull());
            QCOMPARE(!ColourBox(page, qRgb(0, 160, 0)).isEmpty(), c.picture);
            if (!c.caption) {
                // No frame: the black is the memo text alone, narrower than the window.
                QVERIFY2(InkBox(page).width() < window_frame::OuterTwips(Form()).width() / 15 - 20,
                         c.name);
            }
        }
        QCOMPARE(kanvo_->Prompts().Records().size(), 0);
    }

    // Edits in the main window's boxes that are not stored yet, and every
    // hyper memo action that could put other text there: each one either
    // asks first (answered Cancel, so the edits stay) or leaves the typed
    // text where it is.
    void UnsavedEditsAreAskedAboutOrKept() {
        // Every memo that takes part has a neighbour to jump to: row 0 leads to row 1, and row 1
        // to row 2. A jump that wrongly goes through would therefore really change the boxes.
        const QString hyperBody =
            u"目次\n<LNK> 3000, 6000,ＭＳ 明朝, 12\n"
            "<POP> 0, 0,ＭＳ 明朝, 12,0,次へ\n+1\n"
            "<PIC> 600, 0, 600, 600,pic.bmp\n+1\n"_qs;
        const QByteArray file = MemoFile(
            {{u"★目次"_qs, hyperBody}, {u"木"_qs, u"親\n　子"_qs}, {u"次"_qs, u"三行"_qs}});
        const QString typed = u"打った\n二行目"_qs;
        // Shows what the case starts from and types the edits; the action follows.
        const auto showHyper = [this] { DoubleClickRow(0); };
        const auto showHelp = [this] {
            kanvo_->Write("KanvoHLP.KVN", MemoFile({{u"★使い方"_qs,
                                                     u"説明\n<LNK> 3000, 6000,ＭＳ 明朝, 12\n"
                                                     "<POP> 0, 0,ＭＳ 明朝, 12,0,戻る\n+0"_qs}}));
            kanvo_->Window()->findChild<QAction*>(QStringLiteral("mnHELP"))->trigger();
        };
        // Leaves the boxes empty after a fold, which is the state in which the full body of an
        // earlier view must not come back.
        const auto foldThenNew = [this] {
            kanvo_->SelectRow(1);
            kanvo_->Memos().toolbar->ToolbarAction(9);
            kanvo_->Window()->ClearMemo();
        };
        // Returns a function and does not click at once. The table below is built before any
        // window exists, so the control can only be looked up when the case runs.
        const auto click = [this](const char* control) {
            return [this, control] { QTest::mouseClick(Child<QWidget>(control), Qt::LeftButton); };
        };
        const auto outline = [this](bool right) {
            return [this, right] { hyper_->OutlineStepAction(right); };
        };
        const auto hyperImage = [this] { kanvo_->Memos().toolbar->ToolbarAction(2); };
        struct Typing {
            const char* name;
            QString title;  // empty: the title shown is kept
            bool intoView;  // typed after a view of the outline memo is on show
        };
        const Typing typings[] = {
            {"title and body", u"打った題"_qs, false},
            {"body only", QString(), false},
        };
        // One sequence: before() sets the scene, the loop types the edits, action() runs with
        // Cancel waiting as the answer.
        struct Case {
            const char* name;
            std::function<void()> before;
            std::function<void()> action;
            // Kept means the body box holds exactly what was typed, unless
            // the action only adds to it (a conversion appends its record).
            bool addsToBody = false;
        };
        const Case cases[] = {
            {"a marker's jump link while viewing", showHyper, click("Label2(0)")},
            {"a picture's jump link while viewing", showHyper, click("Image1(0)")},
            {"a close link leaving help", showHelp, click("Label2(0)")},
            {"a picture with a jump link in the new-memo editor",
             [this] {
                 kanvo_->SelectRow(1);  // its "+1" leads to row 2
                 kanvo_->Window()->show();
                 kanvo_->Memos().toolbar->ToolbarAction(2);
                 kanvo_->Prompts().File(kanvo_->Path("pic.bmp"));
                 QTest::mouseClick(Child<QPushButton>("Command4"), Qt::LeftButton);
                 DragAndDrop(Child<QLabel>("Image1(0)"), QPoint(0, 0), QPoint(600, 600));
                 DialogChild<QPlainTextEdit>("Text2")->setPlainText(u"+1"_qs);
                 QTest::mouseClick(DialogChild<QPushButton>("Command1"), Qt::LeftButton);
             },
             click("Image1(0)")},
            {"outline left on the typed body", [this] { kanvo_->SelectRow(1); }, outline(false)},
            {"outline right after a fold and 新規", foldThenNew, outline(true)},
            {"outline left after a fold and 新規", foldThenNew, outline(false)},
            {"hyper image after a fold and 新規", foldThenNew, hyperImage},
            {"outline right over typing into a view",
             [this] {
                 kanvo_->SelectRow(1);
                 hyper_->OutlineStepAction(false);
             },
             outline(true)},
            {"outline left over typing into a view",
             [this] {
                 kanvo_->SelectRow(1);
                 hyper_->OutlineStepAction(false);
             },
             outline(false)},
            {"hyper image over typing into a view",
             [this] {
                 kanvo_->SelectRow(1);
                 hyper_->OutlineStepAction(false);
             },
             hyperImage, true},
        };
        // No real drag loop here: a press on a new memo's item is a drag.
        HyperWindow::SetDragStarterForTesting(
            [](QWidget*, std::unique_ptr<QMimeData>, const QPixmap&, QPoint) {});
        for (const Typing& typing : typings) {
            for (const Case& c : cases) {
                const QString name = QLatin1String(c.name) + u" / "_qs + QLatin1String(typing.name);
                // All cases share one test function, so Qt does not reset the fixture between
                // them. Doing it by hand keeps the boxes, prompts and files of one case out of the
                // next.
                cleanup();
                init();
                kanvo_->Write("KANVO.KVN", file);
                kanvo_->Write("pic.bmp", Bitmap(Qt::green));
                Start();
                c.before();
                // Read after before() has run, so for a view this is the title with its step
                // number, such as "木 - 1".
                const QString title = typing.title.isEmpty()
                                          ? kanvo_->Window()->TitleBox()->toPlainText()
                                          : typing.title;
                kanvo_->Type(title, typed);
                // Cleared after the typing and before the answer is queued: only prompts raised by
                // the action itself may count as having asked.
                kanvo_->Prompts().Clear();
                kanvo_->Prompts().Answer(PromptAnswer::Cancel);

                c.action();

                bool asked = false;
                for (const PromptRecord& record : kanvo_->Prompts().Records()) {
                    // The question about storing edits is the one with Yes, No and Cancel. A plain
                    // message does not count, since it gives the user no way to stop.
                    asked |= record.buttons == PromptButtons::YesNoCancel;
                }
                const QString body = kanvo_->Window()->BodyBox()->toPlainText();
                // A conversion may add its record behind the typed text and "★" before the title;
                // any other action must leave the body exactly as typed.
                const bool kept = (c.addsToBody ? body.startsWith(typed) : body == typed) &&
                                  kanvo_->Window()->TitleBox()->toPlainText().startsWith(
                                      c.addsToBody ? u"★"_qs + title : title);
                QVERIFY2(asked || kept, qPrintable(name + u": the body box holds "_qs + body));
            }
        }
        HyperWindow::SetDragStarterForTesting({});
    }

    // The item dialog appends to the memo its window was opened on: it goes
    // when the window closes (中止) and when another memo is put into the
    // boxes or they are emptied while the window stays, and its register
    // button ("追　加") then adds nothing to what the boxes hold.
    void ItemDialogGoesWithItsWindowAndMemo_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("中止") << u"Command2"_qs;
        QTest::newRow("another memo shown") << u"row"_qs;
        QTest::newRow("another file's tab") << u"tab"_qs;
    }
    // Opens a memo, stages a marker and drops it, so that the item dialog is waiting, then takes
    // the memo away from under it in one of three ways.
    void ItemDialogGoesWithItsWindowAndMemo() {
        QFETCH(QString, way);
        kanvo_->Write("KANVO.KVN",
                      MemoFile({{u"★追記"_qs, u"本文\n<LNK> 3000, 6000,ＭＳ 明朝, 12\n"_qs},
                                {u"別"_qs, u"別の本文"_qs}}));
        kanvo_->Write("OTHER.KVN", MemoFile({{u"他"_qs, u"他の本文"_qs}}));
        Start();
        DoubleClickRow(0);
        kanvo_->Prompts().Input(u"足す"_qs);
        QTest::mouseClick(Child<QPushButton>("Command5"), Qt::LeftButton);
        DragAndDrop(Child<QLabel>("Label2(0)"), QPoint(0, 0), QPoint(600, 450));
        // The dialog and its button are held by pointer, because the check has to press the button
        // after the window may have closed.
        ItemDialog* dialog = Form()->Dialog();
        QVERIFY(dialog->isVisible());
        auto* add = dialog->findChild<QPushButton*>(QStringLiteral("Command1"));
        QCOMPARE(add->text(), u"追　加"_qs);

        if (way == u"Command2"_qs) {
            QTest::mouseClick(Child<QPushButton>(way), Qt::LeftButton);
            QVERIFY(!Form()->isVisible());
            kanvo_->SelectRow(1);
        } else if (way == u"row"_qs) {
            kanvo_->SelectRow(1);
            QVERIFY(Form()->isVisible());
        } else {
            QTabBar* bar = kanvo_->Find<FileTabStrip>(u"TabStrip1"_qs)->Bar();
            // Switches to whichever tab is not the current one, so the order of the two files does
            // not matter.
            bar->setCurrentIndex(bar->currentIndex() == 0 ? 1 : 0);
            kanvo_->SelectRow(0);
            QVERIFY(Form()->isVisible());
        }
        // Noted now but checked last: the text that a leftover dialog would add is the more
        // telling failure and is compared first.
        const bool gone = !dialog->isVisible();
        const QString shown = kanvo_->Window()->BodyBox()->toPlainText();
        QCOMPARE(shown, way == u"tab"_qs ? u"他の本文"_qs : u"別の本文"_qs);
        // click() works on a button that is not visible, which a simulated mouse click would not
        // do reliably.
        add->click();
        QCOMPARE(kanvo_->Window()->BodyBox()->toPlainText(), shown);
        QVERIFY(gone);
    }

    // Every way of emptying the boxes ends an outline view: the full body
    // it keeps belongs to the memo that was there. What is typed next is
    // then neither written over by toolbar 9's right button (the old body
    // coming back) nor converted by toolbar 2 together with the old memo's
    // hidden lines (the editor opens instead). Questions are answered No,
    // the answer that lets each action go on; a view is no edit, so none
    // is asked at all.
    void OutlineViewEndsWhenTheBoxesAreEmptied_data() {
        // The names are buttons, menu actions, methods of the main window and two other routes.
        // The test tells them apart by name.
        QTest::addColumn<QString>("way");
        for (const char* way :
             {"SSCommand3", "mnClear", "ClearMemo", "ClearBoxes", "mnReview", "tab", "drawing"}) {
            QTest::newRow(way) << QString::fromLatin1(way);
        }
    }
    void OutlineViewEndsWhenTheBoxesAreEmptied() {
        QFETCH(QString, way);
        kanvo_->Write("KANVO.KVN",
                      MemoFile({{u"木"_qs, u"親\n　子\n　　孫"_qs}, {u"次"_qs, u"三行"_qs}}));
        kanvo_->Write("OTHER.KVN", MemoFile({{u"別"_qs, u"別の本文"_qs}}));
        Start();
        MainWindow* w = kanvo_->Window();
        w->show();
        kanvo_->SelectRow(0);
        kanvo_->Memos().toolbar->ToolbarAction(9);
        // One press puts the view at level 2 with "- 1" in the title. The full body is now held
        // outside the boxes, and that copy is what must not survive.
        QCOMPARE(hyper_->Outline().level, 2);
        QCOMPARE(w->TitleBox()->toPlainText(), u"木 - 1"_qs);
        // More answers than any of the ways should need. That none is used is checked at the end
        // by the empty list of prompts.
        for (int i = 0; i < 4; ++i) kanvo_->Prompts().Answer(PromptAnswer::No);

        if (way == u"SSCommand3"_qs) {
            QTest::mouseClick(kanvo_->Find<QPushButton>(way), Qt::LeftButton);
        } else if (way.startsWith(u"mn"_qs)) {
            kanvo_->Find<QAction>(way)->trigger();
        } else if (way == u"ClearMemo"_qs) {
            w->ClearMemo();
        } else if (way == u"ClearBoxes"_qs) {
            w->ClearBoxes();
        } else if (way == u"tab"_qs) {
            QTabBar* bar = kanvo_->Find<FileTabStrip>(u"TabStrip1"_qs)->Bar();
            bar->setCurrentIndex(bar->currentIndex() == 0 ? 1 : 0);
        } else {
            kanvo_->Memos().toolbar->ToolbarAction(7);  // drawing mode
            QVERIFY(w->DrawingMode());
        }
        // Each way must really have emptied the boxes; otherwise the typing below would not start
        // from a clean state.
        QCOMPARE(w->TitleBox()->toPlainText(), QString());
        QCOMPARE(w->BodyBox()->toPlainText(), QString());

        const QString title = u"新しい題"_qs;
        const QString body = u"新しい本文\n二行目"_qs;
        kanvo_->Type(title, body);
        // With the view still alive, this step would put 木 and its body over the new text.
        hyper_->OutlineStepAction(true);
        QCOMPARE(w->TitleBox()->toPlainText(), title);
        QCOMPARE(w->BodyBox()->toPlainText(), body);
        // With no view the image opens the editor and leaves the boxes alone. A conversion would
        // have changed both title and body without opening a window.
        kanvo_->Memos().toolbar->ToolbarAction(2);
        QCOMPARE(w->TitleBox()->toPlainText(), title);
        QCOMPARE(w->BodyBox()->toPlainText(), body);
        QVERIFY(Form() && Form()->isVisible() && !Form()->ViewMode());
        QCOMPARE(kanvo_->Prompts().Texts(), QStringList());
        QCOMPARE(hyper_->Outline().level, 1);
    }

    // Toolbar image 2 says why it makes nothing, or what the memo made
    // cannot show.
    void HyperImageRefusesOrTells_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("fold");  // toolbar 9 first: the conversion
        QTest::addColumn<QString>("told");
        QTest::addColumn<bool>("made");  // a window or a converted body
        QTest::newRow("a body that holds a record already")
            << u"本文\n<LNK> 3000, 6000,ＭＳ 明朝, 12\n"_qs << false
            << u"本文にはすでにハイパーメモの記録（<LNK> の行から後）があります。\n"
               "記録を二つ持つメモは正しく読めないため、ハイパーメモを作りません。"_qs
            << false;
        QTest::newRow("a folded body that holds a record already")
            << u"親\n　子\n<LNK> 3000, 6000,ＭＳ 明朝, 12\n"_qs << true
            << u"本文にはすでにハイパーメモの記録（<LNK> の行から後）があります。\n"
               "記録を二つ持つメモは正しく読めないため、ハイパーメモを作りません。"_qs
            << false;
        QTest::newRow("a hidden line with a bracket")
            << u"親\n　a < b"_qs << true
            << u"リンクの文字列に「<」「>」は使えません。\n"
               "2行目「　a < b」がリンクの文字列になるため、ハイパーメモにできません。"_qs
            << false;
        QString sixteen;
        // Each parent has a child to hide, so each gets a marker: sixteen, one more than can be
        // shown. The memo is still made, and the message only tells what will be left out.
        for (int i = 1; i <= 16; ++i) sixteen += u"親%1\n　子\n"_qs.arg(i);
        QTest::newRow("sixteen parents")
            << sixteen << true
            << u"16行に印を付けました。ハイパーメモに表示できる印は15個までなので、"
               "16個目からは表示されません。"_qs
            << true;
    }
    void HyperImageRefusesOrTells() {
        QFETCH(QString, body);
        QFETCH(bool, fold);
        QFETCH(QString, told);
        QFETCH(bool, made);
        kanvo_->Write("KANVO.KVN", MemoFile({{u"木"_qs, body}}));
        Start();
        kanvo_->SelectRow(0);
        if (fold) kanvo_->Memos().toolbar->ToolbarAction(9);
        // Taken after the fold, so that a difference can only come from the image pressed next.
        const QString before = kanvo_->Window()->BodyBox()->toPlainText();
        kanvo_->Memos().toolbar->ToolbarAction(2);
        QCOMPARE(kanvo_->Prompts().Texts(), QStringList{told});
        const bool opened = Form() && Form()->isVisible();
        const bool converted = kanvo_->Window()->BodyBox()->toPlainText() != before;
        QCOMPARE(opened || converted, made);
        // A refusal must not cost the user the view: the level is still 2, as it was after the
        // fold.
        if (!made && fold) QCOMPARE(hyper_->Outline().level, 2);  // the view stays
    }

    // Records carried over from Windows name folders that are not here; the
    // file is found by its name beside the memo file, then in the program
    // folder, without regard to case.
    void PicturePathsFromWindows() {
        QDir(kanvo_->Dir()).mkpath(u"memos"_qs);
        const QString memos = kanvo_->Path(u"memos"_qs);
        const auto touch = [](const QString& path) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        };
        touch(memos + u"/beside.bmp"_qs);
        touch(memos + u"/both.bmp"_qs);
        // The same name in both folders. The case with BOTH.BMP shows that the one beside the memo
        // wins over the one in the program folder.
        touch(kanvo_->Path(u"both.bmp"_qs));
        touch(kanvo_->Path(u"Program.BMP"_qs));
        const QString previous = QDir::currentPath();
        // The current folder stands for the memo file's folder here, since HyperPicturePath() is
        // given only the name from the record. It is restored at the end for the tests that
        // follow.
        QDir::setCurrent(memos);
        const struct {
            QString file;
            QString path;  // empty: not found
        } cases[] = {
            {u"C:\\絵\\BESIDE.bmp"_qs, memos + u"/beside.bmp"_qs},
            {u"C:\\Windows\\program.bmp"_qs, kanvo_->Path(u"Program.BMP"_qs)},
            {u"D:\\x\\BOTH.BMP"_qs, memos + u"/both.bmp"_qs},
            {u"Beside.Bmp"_qs, memos + u"/beside.bmp"_qs},
            {u"sub\\program.bmp"_qs, kanvo_->Path(u"Program.BMP"_qs)},
            {memos + u"/beside.bmp"_qs, memos + u"/beside.bmp"_qs},
            {u"C:\\絵\\none.bmp"_qs, QString()},
        };
        for (const auto& c : cases) {
            // The folders in the recorded name, with backslashes or not, do not lead anywhere
            // here; only the last part is matched, in any case of letters. A full path that exists
            // is found as it stands.
            const QString found = HyperPicturePath(c.file);
            const QString expected =
                c.path.isEmpty() ? QString() : QFileInfo(c.path).canonicalFilePath();
            // Both sides are made canonical, so a symbolic link on the way to the test folder does
            // not count as a difference. A result that does not exist is treated as not found.
            QCOMPARE(QFileInfo(found).exists() ? QFileInfo(found).canonicalFilePath() : QString(),
                     expected);
        }
        QDir::setCurrent(previous);
    }

    // A record may give a slot any size; the slot paints its part of the
    // picture without keeping a copy at its own size (60000 twips is 4000
    // pixels a side, 64 MB for one copy).
    void HugeSlotKeepsNoScaledCopy() {
        kanvo_->Write("KANVO.KVN", MemoFile({{u"★大"_qs,
                                              u"絵\n<LNK> 3000, 6000,ＭＳ 明朝, 12\n"
                                              "<PIC> 0, 0, 60000, 60000,pic.bmp\n"_qs}}));
        kanvo_->Write("pic.bmp", Bitmap(Qt::red));
        Start();
        DoubleClickRow(0);
        QVERIFY(Form()->isVisible());
        const size_t before = HeapInUse();
        // Grabbing makes every visible control paint. The image is still held when the heap is
        // read again, so the 16 MB allowed must cover it, yet stay well below the 64 MB of a
        // scaled copy.
        const QImage shown = Form()->grab().toImage();
        const size_t after = HeapInUse();
        QVERIFY(!shown.isNull());
        QVERIFY2(after < before + 16 * 1024 * 1024,
                 qPrintable(u"%1 MB more in use"_qs.arg(double(after - before) / (1 << 20))));
        // Only a corner is grabbed, since an image of the whole slot would itself be 4000 pixels a
        // side. It shows that the large slot does paint its picture.
        const QImage corner = Child<QLabel>("Image1(0)")->grab(QRect(0, 0, 20, 20)).toImage();
        QCOMPARE(corner.pixelColor(10, 10), QColor(Qt::red));
    }

    // Frames are looked up once for the memo on show: a frame missing when
    // first asked for stays missing until the memo is opened again.
    void MissingFramesAreLookedUpOncePerMemo() {
        // Frame 1 is (60, 0, 195), frame 2 (120, 0, 135) and frame 3 (180, 0, 75), so one pixel
        // names the frame.
        const auto colour = [](int frame) { return QColor(60 * frame, 0, 255 - 60 * frame); };
        kanvo_->Write("f1.bmp", Bitmap(colour(1)));
        kanvo_->Write("f3.bmp", Bitmap(colour(3)));
        kanvo_->Write("KANVO.KVN", MemoFile({{u"★動く"_qs,
                                              u"絵\n<LNK> 3000, 6000,ＭＳ 明朝, 12\n"
                                              "<MOV> 0, 0, 600, 600,f3.bmp, 5\n"_qs}}));
        Start();
        DoubleClickRow(0);
        QTimer* timer = Child<QTimer>("Timer1(0)");
        QLabel* slot = Child<QLabel>("Image1(0)");
        int ticks = 0;
        QSet<QRgb> seen;
        connect(timer, &QTimer::timeout, slot, [&] {
            ++ticks;
            if (!slot->pixmap().isNull()) seen << slot->pixmap().toImage().pixel(0, 0);
        });
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= 3, 5000);
        // Frame 2 missing: the loop goes back to frame 1 each time.
        QCOMPARE(seen, QSet<QRgb>{colour(1).rgb()});
        kanvo_->Write("f2.bmp", Bitmap(colour(2)));
        const int now = ticks;
        // Six more ticks would take a three-frame loop past frame 2 twice, so had the new file
        // been noticed, its colour would be in the set.
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= now + 6, 5000);
        QCOMPARE(seen, QSet<QRgb>{colour(1).rgb()});

        // Opened again, the memo finds it.
        DoubleClickRow(0);
        // The controls are looked up again after the second opening, so the check does not depend
        // on the window and its timers being the same objects.
        QTimer* again = Child<QTimer>("Timer1(0)");
        QLabel* slotAgain = Child<QLabel>("Image1(0)");
        QSet<QRgb> seenAgain;
        connect(again, &QTimer::timeout, slotAgain, [&] {
            if (!slotAgain->pixmap().isNull())
                seenAgain << slotAgain->pixmap().toImage().pixel(0, 0);
        });
        QTRY_VERIFY_WITH_TIMEOUT(seenAgain.contains(colour(2).rgb()), 5000);
    }

private:
    // A new hyper memo on show, its free marker staged, and with picture a
    // magenta bitmap chosen for the free slot: ready for a drag onto the text.
    // Null when the window did not come up.
    HyperWindow* NewMemoWithItemToDrag(bool picture) {
        kanvo_->Write("KANVO.KVN", MemoFile({{u"買い物"_qs, u"牛乳"_qs}}));
        kanvo_->Write("pic.bmp", Bitmap(Qt::magenta, QSize(30, 20)));
        Start();
        kanvo_->Window()->show();
        kanvo_->Type(u"引く"_qs, u"本文"_qs);
        kanvo_->Memos().toolbar->ToolbarAction(2);
        HyperWindow* form = Form();
        // The platform's drag needs a window that is really on the screen. The caller checks for
        // null, so a failure is reported in the test itself.
        if (!form || !QTest::qWaitForWindowExposed(form)) return nullptr;
        if (picture) {
            kanvo_->Prompts().File(kanvo_->Path("pic.bmp"));
            QTest::mouseClick(Child<QPushButton>("Command4"), Qt::LeftButton);
            // The file question counts as a prompt, and the calling test goes on to check that the
            // drag raised none.
            kanvo_->Prompts().Clear();
        }
        return form;
    }

    // A shown marker or picture that lies on the memo's text hides it: the
    // text area drawn alone must be bare wherever one of them stands.
    void CheckNothingCoversTheText() {
        // Grabbing the label draws it without the markers and pictures lying over it, which are
        // not its children. What remains is the bare text, so every pixel unlike the background
        // belongs to a glyph.
        QLabel* text = Child<QLabel>("Label1");
        const QImage drawn = text->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb bare = text->palette().color(text->backgroundRole()).rgb();
        for (int i = 0; i < hyper::kSlotCount; ++i) {
            for (const char* array : {"Label2", "Image1"}) {
                const QWidget* item = Child<QWidget>(ControlArrayName(array, i));
                if (!item->isVisible()) continue;
                // Moves the item into the label's coordinates and cuts it to the label. An item
                // beside the text leaves an empty rectangle, and the loops below do not run.
                const QRect over =
                    item->geometry().translated(-text->pos()).intersected(drawn.rect());
                for (int y = over.top(); y <= over.bottom(); ++y) {
                    for (int x = over.left(); x <= over.right(); ++x) {
                        QVERIFY2(drawn.pixel(x, y) == bare,
                                 qPrintable(Form()->windowTitle() + u" "_qs +
                                            ControlArrayName(array, i) + u" covers text"_qs));
                    }
                }
            }
        }
    }

    // The viewed hyper memo the print tests use: a blue and a red marker
    // and a green picture stretched to 1200 x 900.
    void OpenPrintableMemo() {
        // The same record as in the first test, with a green picture, so that it cannot be
        // confused with the blue and red markers on the printed page.
        const QString body =
            u"本文です\n"
            "<LNK> 4275, 7995,ＭＳ 明朝, 12\n"
            "<POP> 1440, 120,ＭＳ ゴシック, 12BU,FF0000,目次\n"
            "メモです\n"
            "<POP> 600, 2010,ＭＳ 明朝, 9.75I,FF,赤, 字\n"
            "+2\n"
            "<PIC> 300, 4005, 900, 1200,pic.bmp\n"_qs;
        kanvo_->Write("KANVO.KVN", MemoFile({{u"★ハイパー"_qs, body}}));
        kanvo_->Write("pic.bmp", Bitmap(QColor(0, 160, 0)));
        Start();
        DoubleClickRow(0);
        QVERIFY(Form() && Form()->isVisible());
    }

    // The drag events the form gets from a drag of `source` held at
    // `grabTwips`: over the source first, then on to `dropTwips` (form
    // coordinates), dropped there.
    void DragAndDrop(QLabel* source, QPoint grabTwips, QPoint dropTwips) {
        // Sends the events straight to the form, without a press and without the platform's drag
        // loop, so it also works offscreen.
        QWidget* form = Form();
        const QPoint grab(twips::ToPixels(grabTwips.x()), twips::ToPixels(grabTwips.y()));
        const QPoint drop(twips::ToPixels(dropTwips.x()), twips::ToPixels(dropTwips.y()));
        // The place of the first event matters: nothing else in the data or the events tells the
        // form where the item is held, and the landing place is the drop less this grab point.
        const QPoint start = source->mapTo(form, grab);
        // A local is enough, because sendEvent() returns only after the form has handled the
        // event.
        QMimeData data;
        data.setData(QStringLiteral("application/x-kanvo-hyper-item"),
                     source->objectName().toUtf8());
        QDragEnterEvent enter(start, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form, &enter);
        QVERIFY(enter.isAccepted());
        QDragMoveEvent move((start + drop) / 2, Qt::MoveAction, &data, Qt::LeftButton,
                            Qt::NoModifier);
        QApplication::sendEvent(form, &move);
        QDropEvent dropped(drop, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form, &dropped);
    }
    // Finds a control of the item dialog by name. A wrong name ends the run with that name in the
    // output, so callers can use the result without a null check.
    template <typename T>
    T* DialogChild(const QString& name) const {
        T* child = Form()->Dialog()->findChild<T*>(name);
        if (!child) qFatal("no %s", qPrintable(name));
        return child;
    }

    // Brings up the main window and attaches a HyperMemos to it. The pictures and memo files a
    // case opens first have to be written before this; the opener and toolbar come from the
    // fixture and exist only after its own Start().
    void Start() {
        kanvo_->Start();
        MemoOpener* opener = kanvo_->Memos().opener;
        // Records the command line and reports success, so no real program is started by a link.
        opener->SetStarterForTesting([this](const QString& program, const QStringList& args) {
            started_ << program << args;
            return LaunchResult{true, program, {}};
        });
        // Says that no program is registered for any file, so the results do not depend on how the
        // machine is set up. This is why the link to "readme" is refused.
        opener->SetLookupForTesting([](const QString&) { return QString(); });
        hyper_ = new HyperMemos(kanvo_->Window(), opener, kanvo_->Memos().toolbar);
    }
    // Opens a memo the way a user does. The row is selected first and the cell's place is read
    // afterwards, because selecting may scroll the grid. The click goes to the viewport, which is
    // where an item view takes its mouse events.
    void DoubleClickRow(int row) {
        IndexGrid* grid = kanvo_->Window()->Index();
        kanvo_->Window()->SelectRow(row, 1);
        const QRect cell = grid->visualItemRect(grid->item(row, 0));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }
    // May be null as long as no hyper window has been opened; tests that can meet that state check
    // for it before using the result.
    HyperWindow* Form() const { return hyper_->Window(); }
    // Like DialogChild(), but for the hyper window itself. It needs a window: it may be called
    // only after a memo was opened or the editor was started.
    template <typename T>
    T* Child(const QString& name) const {
        T* child = Form()->findChild<T*>(name);
        if (!child) qFatal("no %s", qPrintable(name));
        return child;
    }

    std::unique_ptr<KanvoFixture> kanvo_;
    // Set by Start() and cleared by cleanup(); null in between tests.
    HyperMemos* hyper_ = nullptr;
    // Program and arguments of every launch in one flat list, in the order they were started.
    QStringList started_;
};

QTEST_MAIN(HyperWindowTest)
#include "hyper_window_test.moc"
