/*
 * Prints memos for real and inspects what comes out. Most tests point KANVO_PRINT_PDF at a file
 * through PdfTarget, print through the window, MemoPrinter or the page functions, then read the
 * PDF back as text with pdftotext or as pixels with pdftoppm. Positions are compared at 384 dpi,
 * where one screen pixel is four page pixels, with a little play for edges. The environment
 * variable and the preview runner are shared by the whole process, so a test sets them before
 * printing and a destructor clears them, even when a check ends the test early.
 */
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <functional>

#include "memo/print/hyper_page.h"
#include "memo/print/memo_page.h"
#include "memo/print/memo_printer.h"
#include "memo/print/printer_output.h"
#include "memo/window/drawing_box.h"
#include "tests/memo/special/kanvo_fixture.h"
#include "tests/support/pdf_pages.h"
#include "tests/support/screens.h"

namespace {

// Sets $KANVO_PRINT_PDF for one test and puts it back.
class PdfTarget {
public:
    // The variable must be set before printing starts and stay set until it ends, so the object
    // has to live across the print call. Two at once would share the one variable, and the later
    // path would win.
    explicit PdfTarget(const QString& path) : path_(path) {
        // encodeName gives the bytes the file system uses for the name, which matters for paths
        // with Japanese letters such as the one in the first test.
        qputenv("KANVO_PRINT_PDF", QFile::encodeName(path));
    }
    ~PdfTarget() { qunsetenv("KANVO_PRINT_PDF"); }
    const QString& Path() const { return path_; }

private:
    // Kept so that a test looks for the output under the same path it asked for.
    QString path_;
};

using pdf_pages::Run;

// The -layout option keeps columns, so an indent comes out as leading blanks. The last argument, a
// dash, sends the text to standard output, whose bytes Run returns.
QString PdfText(const QString& pdf) {
    return QString::fromUtf8(
        Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
}

// The text lines of a pdftotext output, trailing blanks dropped, empty lines left out.
QStringList TextLines(const QString& text) {
    QStringList lines;
    for (QString line : text.split(QLatin1Char('\n'))) {
        // pdftotext ends a page with a form feed, which lands in front of the next page's first
        // line. There the loop below, which trims only the end, would not reach it.
        line.remove(QLatin1Char('\f'));
        while (!line.isEmpty() && line.back().isSpace()) line.chop(1);
        // Leading blanks stay, so a test can still see the indent. A body line that is an indent
        // alone is empty by now and drops out, which is why line counts leave such lines out.
        if (!line.isEmpty()) lines << line;
    }
    return lines;
}

// The bounding box of the page pixels of exactly one colour (within a small tolerance).
QRect ColourBox(const QImage& page, QRgb colour) {
    return pdf_pages::ColourBox(page, colour, 16);
}

}  // namespace

// Qt Test runs the private slots one after another in this order. The class has no fields: a test
// builds the window, folder or pictures it needs and passes nothing on to the next.
class MemoPrintTest : public QObject {
    Q_OBJECT
private slots:
    void textMemoPrintsTitleAndIndentedLinesInOrder();
    void printButtonAsksAndCancelPrintsNothing();
    void fortyPageMemoPrintsEveryLine();
    void drawingPrintsItsPixelsAtTheirPlace();
    void printedPartIsTheRectangleAroundPrintedPixels();
    void fullColourDrawingPrintsEveryPixelExactly();
    void printerThatRefusesIsToldAndNothingIsLeft();
    void hyperMemoPrintsFrameCaptionMarkersAndPicture();
    void hyperPictureMarginsAreLeftOutAroundPixelsInPlace();
    void previewClosedPrintsNothingAndAFailedPrintoutIsTold();
    void previewScreenshots();
    void pdfPagesKeepUsualMargins();
};

void MemoPrintTest::textMemoPrintsTitleAndIndentedLinesInOrder() {
    KanvoFixture f;
    f.Start();
    // The pointer is not kept, because this test reaches the printer only through the menu item.
    new MemoPrinter(f.Window());
    // Georgian letters are not in the Japanese printer font: they come from a fallback font.
    f.Type(QStringLiteral("買い物"), QStringLiteral("牛乳２本\r\n\r\n卵とパン\r\nქართული ①\r\n"));
    // A space and Japanese letters in the file name check that the path comes through the
    // environment variable and the tool's arguments unbroken.
    PdfTarget pdf(f.Path(QStringLiteral("印刷 結果.pdf")));

    f.Window()->Menu().print->trigger();  // the menu item asks nothing

    QVERIFY(f.Prompts().Records().isEmpty());
    QVERIFY(QFile::exists(pdf.Path()));
    // Title, 牛乳２本, 卵とパン and the Georgian line make four. The break at the end of the body adds no
    // line.
    const QStringList lines = TextLines(PdfText(pdf.Path()));
    QCOMPARE(lines.size(), 4);  // the empty body line is an indent alone
    // pdftotext -layout gives the full-width spaces as runs of blanks.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\s*【\\s+買い物\\s+】$"))
                 .match(lines.at(0))
                 .hasMatch(),
             qPrintable(lines.at(0)));
    QVERIFY2(lines.at(1).trimmed().startsWith(QStringLiteral("牛乳２本")), qPrintable(lines.at(1)));
    QVERIFY2(lines.at(2).trimmed().startsWith(QStringLiteral("卵とパン")), qPrintable(lines.at(2)));
    QVERIFY2(lines.at(3).contains(QStringLiteral("ქართული ①")), qPrintable(lines.at(3)));
    // Body lines are indented past the title's opening bracket's left.
    QVERIFY(lines.at(1).indexOf(QStringLiteral("牛乳")) > 0);
}

// The button asks before it prints, while the menu item does not. Cancel comes first, so that the
// file found after OK can only come from the second click.
void MemoPrintTest::printButtonAsksAndCancelPrintsNothing() {
    KanvoFixture f;
    f.Start();
    new MemoPrinter(f.Window());
    auto* button = f.Find<QPushButton>(QStringLiteral("SSCommand4"));
    QVERIFY(button->isEnabled());
    QVERIFY(f.Window()->Menu().print->isEnabled());
    f.Type(QStringLiteral("題"), QStringLiteral("本文"));
    PdfTarget pdf(f.Path(QStringLiteral("out.pdf")));

    // The answer is set before the click because the question is asked and answered inside
    // click(); the checks that follow run when it is already over.
    f.Prompts().Answer(PromptAnswer::Cancel);
    button->click();
    QCOMPARE(f.Prompts().Records().size(), 1);
    const PromptRecord& asked = f.Prompts().Records().first();
    QCOMPARE(asked.text, QStringLiteral("メモの内容を印刷します"));
    QCOMPARE(asked.title, QStringLiteral("メモ印刷"));
    QCOMPARE(asked.buttons, PromptButtons::OkCancel);
    QCOMPARE(asked.icon, PromptIcon::Warning);
    // The target path is set at this point, so a printout made in spite of Cancel would show up as
    // a file.
    QVERIFY(!QFile::exists(pdf.Path()));

    f.Prompts().Answer(PromptAnswer::Ok);
    button->click();
    QVERIFY(QFile::exists(pdf.Path()));
    QVERIFY(PdfText(pdf.Path()).contains(QStringLiteral("本文")));
    QCOMPARE(f.Prompts().Unexpected(), 0);
}

void MemoPrintTest::fortyPageMemoPrintsEveryLine() {
    KanvoFixture f;
    f.Start();
    auto* printer = new MemoPrinter(f.Window());
    QStringList body;
    // Four digits with leading zeros make the lines unique and equally long, so a lost, doubled or
    // swapped line shows in the list comparison.
    for (int i = 1; i <= 3200; ++i) body << QStringLiteral("行%1").arg(i, 4, 10, QLatin1Char('0'));
    f.Type(QStringLiteral("長いメモ"), body.join(QStringLiteral("\r\n")));
    PdfTarget pdf(f.Path(QStringLiteral("long.pdf")));

    QCOMPARE(printer->PrintMemo(), PrintOutcome::Printed);

    const QString text = PdfText(pdf.Path());
    // One form feed a page. With the title and the empty line there are 3202 lines to place, which
    // need at least 40 pages as long as no more than 82 fit on one.
    QVERIFY2(text.count(QLatin1Char('\f')) >= 40, qPrintable(QString::number(text.count('\f'))));
    QStringList printed;
    // mid(1) skips the title and trimmed() takes the indent away, which leaves exactly the strings
    // that were typed, across the page breaks too.
    for (const QString& line : TextLines(text).mid(1)) printed << line.trimmed();
    QCOMPARE(printed, body);
}

void MemoPrintTest::drawingPrintsItsPixelsAtTheirPlace() {
    KanvoFixture f;
    f.Start();
    auto* printer = new MemoPrinter(f.Window());
    // The shapes are a red block of 20 x 10, a blue one of 10 x 10 and a single green pixel. Red
    // is the one that locates the drawing on the page, so it must be found whole.
    QImage drawing(60, 40, QImage::Format_RGB32);
    drawing.fill(Qt::white);
    // Below the title's line, so the comparison sees the drawing alone.
    for (int y = 22; y < 32; ++y)
        for (int x = 10; x < 30; ++x) drawing.setPixel(x, y, qRgb(255, 0, 0));
    // The blue block reaches row 39, the drawing's last, so a picture cut short at the bottom
    // would lose part of it.
    for (int y = 30; y < 40; ++y)
        for (int x = 40; x < 50; ++x) drawing.setPixel(x, y, qRgb(0, 0, 255));
    // A lone pixel is the hardest to keep: smoothing would mix its colour with the white around
    // it.
    drawing.setPixel(55, 25, qRgb(0, 255, 0));
    f.Window()->SetDrawingDisplay(true);
    DrawingBox* box = f.Window()->Drawing().box;
    box->SetPicture(drawing);
    // The test saves no file under this path, so the pixels on the page come from the picture
    // given to the box.
    f.Type(QStringLiteral("≡手書き"), f.Path(QStringLiteral("97051001.BMP")));
    PdfTarget pdf(f.Path(QStringLiteral("drawing.pdf")));

    QCOMPARE(printer->PrintMemo(), PrintOutcome::Printed);

    // At 384 dpi one screen pixel (15 twips) is four page pixels.
    const QString png = f.Path(QStringLiteral("page"));
    // With -singlefile only the first page is written and no page number is added, so the result
    // is the given name with .png after it.
    Run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("384"), QStringLiteral("-png"),
         QStringLiteral("-singlefile"), pdf.Path(), png});
    const QImage page(png + QStringLiteral(".png"));
    QVERIFY(!page.isNull());
    const QRect red = ColourBox(page, qRgb(255, 0, 0));
    // An empty rectangle means that red was not found. The origin worked out from it would then be
    // meaningless.
    QVERIFY(!red.isEmpty());
    // Edges may fall between page pixels: two of them either way.
    QVERIFY2(qAbs(red.width() - 80) <= 2 && qAbs(red.height() - 40) <= 2,
             qPrintable(QStringLiteral("%1x%2").arg(red.width()).arg(red.height())));
    // Red begins at drawing pixel (10, 22), which is (40, 88) in page pixels. Taking that off its
    // corner gives the origin for the samples below, so they test places relative to the red
    // block.
    const QPoint origin = red.topLeft() - QPoint(40, 88);  // the drawing's pixel (0, 0)

    // Every coloured pixel of the drawing is on the page in its colour at its place.
    int compared = 0;
    for (int y = 0; y < drawing.height(); ++y) {
        for (int x = 0; x < drawing.width(); ++x) {
            const QRgb want = drawing.pixel(x, y);
            // White is left out because nothing is printed for it: the title may show through at
            // that spot.
            if (want == qRgb(255, 255, 255)) continue;
            // A drawing pixel covers 4 x 4 page pixels. Sampling at offset 2 stays inside the
            // right cell even when the origin is one page pixel off.
            const QRgb got = page.pixel(origin + QPoint(4 * x + 2, 4 * y + 2));
            QVERIFY2(qAbs(qRed(got) - qRed(want)) < 16 && qAbs(qGreen(got) - qGreen(want)) < 16 &&
                         qAbs(qBlue(got) - qBlue(want)) < 16,
                     qPrintable(QStringLiteral("pixel %1,%2 is %3").arg(x).arg(y).arg(got, 0, 16)));
            ++compared;
        }
    }
    // Guards the loop itself: 200 red, 100 blue and one green pixel must have been compared, or
    // the checks above proved less than they seem to.
    QCOMPARE(compared, 200 + 100 + 1);
    // The title stays readable under the white pixels, and the frame is the box's size.
    QVERIFY(PdfText(pdf.Path()).contains(QStringLiteral("≡手書き")));
    // The box's size counts here, not the picture's: its right edge lies 4 * width from the
    // origin, and 2 * height is half way down, clear of the corners.
    const int frameRight = origin.x() + 4 * box->width();
    const int middle = origin.y() + 2 * box->height();
    bool frame = false;
    for (int x = frameRight - 3; x <= frameRight + 3; ++x)
        frame |= qGray(page.pixel(x, middle)) < 128;
    // The line may fall between page pixels, so one dark pixel in the seven columns around the
    // edge is enough.
    QVERIFY2(frame, "no frame at the drawing box's right edge");
}

// What goes to the printer of a picture: the rectangle around its printed
// pixels, opaque only when no background pixel is left inside it (an opaque
// white pixel would hide the title under the drawing).
void MemoPrintTest::printedPartIsTheRectangleAroundPrintedPixels() {
    // '.' white, 'g' light grey (both background here), 'r' red, 'b' blue.
    const struct {
        const char* name;
        // One letter a pixel. The rows of a case must be equally long, as the picture's width is
        // taken from the first one and the same columns are read from the others.
        QStringList rows;
        // In picture pixels from the top left. For "ragged rows" the red runs cover columns 1 to 3
        // and 2 to 4, so the rectangle starts at column 1 and is 4 wide. Empty when nothing is
        // printed.
        QRect bounds;
        // Whether the cut-out has no alpha channel. "ragged rows" is false because the corners (4,
        // 0) and (1, 1) lie inside the rectangle but are background. Not looked at when the bounds
        // are empty.
        bool opaque;
    } cases[] = {
        {"no background", {"rrbb", "bbrr"}, QRect(0, 0, 4, 2), true},
        {"all background", {"..g.", "g..."}, QRect(), true},
        {"block in margins", {"......", "..rb..", "..br..", "......"}, QRect(2, 1, 2, 2), true},
        {"hole inside", {".....", ".rrr.", ".r.r.", ".rrr."}, QRect(1, 1, 3, 3), false},
        {"grey hole inside", {"rgr", "rrr"}, QRect(0, 0, 3, 2), false},
        {"ragged rows", {".rrr..", "..rrr."}, QRect(1, 0, 4, 2), false},
        {"empty row between", {"rr", "..", "bb"}, QRect(0, 0, 2, 3), false},
        {"single pixel", {"...", ".b.", "..."}, QRect(1, 1, 1, 1), true},
        // 't' transparent: paper, as white is.
        {"transparent around", {"tttt", "trbt", "tttt"}, QRect(1, 1, 2, 1), true},
        {"transparent hole", {"rtr", "rrr"}, QRect(0, 0, 3, 2), false},
    };
    const auto colour = [](char c) {
        switch (c) {
            case '.':
                return qRgb(255, 255, 255);
            case 'g':
                return qRgb(0xC0, 0xC0, 0xC0);
            case 'r':
                return qRgb(255, 0, 0);
            case 't':
                return qRgba(0, 0, 0, 0);
            default:
                return qRgb(0, 0, 255);
        }
    };
    for (const auto& c : cases) {
        // RGB32 cannot hold alpha, so a 't' pixel would turn into opaque black there. Only the
        // cases that use it get a format with alpha.
        const bool transparent = c.rows.join(QString()).contains(u't');
        QImage picture(c.rows.first().size(), c.rows.size(),
                       transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, colour(c.rows[y].at(x).toLatin1()));
        // The two colours passed are the background. A fully transparent pixel counts as
        // background as well, though it is not in the list.
        const memo_page::PrintedPart part =
            memo_page::PrintedPartOf(picture, {qRgb(255, 255, 255), qRgb(0xC0, 0xC0, 0xC0)});
        QVERIFY2(part.bounds == c.bounds, c.name);
        // With nothing to print there is no image either, and the size and pixel checks below
        // would have nothing to work on.
        if (c.bounds.isEmpty()) {
            QVERIFY2(part.image.isNull(), c.name);
            continue;
        }
        QVERIFY2(part.image.size() == c.bounds.size(), c.name);
        QVERIFY2(part.image.hasAlphaChannel() == !c.opaque, c.name);
        for (int y = 0; y < part.image.height(); ++y) {
            for (int x = 0; x < part.image.width(); ++x) {
                // The cut-out's pixel (0, 0) is the picture's pixel at the top left of the bounds,
                // so both offsets are added to find the expected letter.
                const char want = c.rows[c.bounds.y() + y].at(c.bounds.x() + x).toLatin1();
                const QRgb got = part.image.pixel(x, y);
                const bool printed = want == 'r' || want == 'b';
                // A printed pixel must keep its exact colour. Background inside the rectangle must
                // be fully transparent, not white: in "grey hole inside" the pixel (1, 0) has
                // alpha 0.
                QVERIFY2(printed ? got == colour(want) : qAlpha(got) == 0,
                         qPrintable(QStringLiteral("%1: pixel %2,%3 is %4")
                                        .arg(QLatin1String(c.name))
                                        .arg(x)
                                        .arg(y)
                                        .arg(got, 0, 16)));
            }
        }
    }
}

// A drawing with no white pixel at all is embedded opaque; every pixel must
// still come out in its own colour (no lossy compression, no smoothing).
void MemoPrintTest::fullColourDrawingPrintsEveryPixelExactly() {
    // No window is needed: PrintDocument is given a null parent and a renderer that draws this one
    // picture.
    TestWorld world;
    QImage drawing(30, 20, QImage::Format_RGB32);
    for (int y = 0; y < drawing.height(); ++y) {
        for (int x = 0; x < drawing.width(); ++x) {
            // Modulo 250 keeps the channels at 249 or below, so no pixel is white. One step to the
            // right moves them by 37, 13 and 97, so neighbours differ enough for smoothing or
            // lossy compression to show.
            drawing.setPixel(
                x, y,
                qRgb((x * 37 + y * 11) % 250, (x * 13 + y * 71) % 250, (x * 97 + y * 29) % 250));
        }
    }
    PdfTarget pdf(world.Path(QStringLiteral("colours.pdf")));
    QCOMPARE(PrintDocument(nullptr, QStringLiteral("≡色"),
                           [&drawing](QPrinter& printer, QPainter& painter) {
                               return memo_page::DrawDrawingMemo(
                                   printer, painter, QStringLiteral("≡色"),
                                   QStringLiteral("ＭＳ 明朝"), drawing, 15);
                           }),
             PrintOutcome::Printed);

    const QString png = world.Path(QStringLiteral("colours"));
    Run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("384"), QStringLiteral("-png"),
         QStringLiteral("-singlefile"), pdf.Path(), png});
    const QImage page(png + QStringLiteral(".png"));
    QVERIFY(!page.isNull());
    // The drawing's top left: inside the frame's outer half (one screen pixel wide).
    QRect ink;
    // Collects whatever is not pure white in the top left part of the page, where the small
    // drawing lies. Only the top left corner of the result is used.
    for (int y = 0; y < page.height() / 4; ++y) {
        for (int x = 0; x < page.width() / 2; ++x) {
            if (page.pixel(x, y) != qRgb(255, 255, 255)) ink |= QRect(x, y, 1, 1);
        }
    }
    // The frame line is four page pixels wide and centred on the drawing's edge, so two of them
    // lie outside. The ink therefore begins two before the drawing's pixel (0, 0) both ways.
    const QPoint origin = ink.topLeft() + QPoint(2, 2);
    for (int y = 0; y < drawing.height(); ++y) {
        for (int x = 0; x < drawing.width(); ++x) {
            const QRgb want = drawing.pixel(x, y);
            const QRgb got = page.pixel(origin + QPoint(4 * x + 2, 4 * y + 2));
            // Tighter than the 16 used elsewhere: this test is about exact colours, so only a
            // rounding difference of up to 3 a channel passes.
            QVERIFY2(qAbs(qRed(got) - qRed(want)) < 4 && qAbs(qGreen(got) - qGreen(want)) < 4 &&
                         qAbs(qBlue(got) - qBlue(want)) < 4,
                     qPrintable(QStringLiteral("pixel %1,%2 is %3, not %4")
                                    .arg(x)
                                    .arg(y)
                                    .arg(got, 0, 16)
                                    .arg(want, 0, 16)));
        }
    }
}

void MemoPrintTest::printerThatRefusesIsToldAndNothingIsLeft() {
    KanvoFixture f;
    f.Start();
    auto* printer = new MemoPrinter(f.Window());
    f.Type(QStringLiteral("題"), QStringLiteral("本文"));
    // The folder does not exist, so the PDF cannot be created and the print must fail. That needs
    // no real printer.
    PdfTarget pdf(f.Path(QStringLiteral("no such folder/out.pdf")));

    QCOMPARE(printer->PrintMemo(), PrintOutcome::Failed);

    // Exactly one message: the failure is told once, and PrintMemo asks nothing beforehand on this
    // path.
    QCOMPARE(f.Prompts().Records().size(), 1);
    QVERIFY2(f.Prompts().Records().first().text.startsWith(QStringLiteral("印刷できませんでした")),
             qPrintable(f.Prompts().Records().first().text));
    QVERIFY(!QFile::exists(pdf.Path()));
}

namespace {

// A hyper memo with a blue marker and a 20 x 10 green picture stretched to
// 600 x 300 twips, whose middle row is light grey and one pixel white.
QImage TripPicture() {
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(qRgb(0, 160, 0));
    for (int x = 0; x < 20; ++x) picture.setPixel(x, 5, qRgb(0xC0, 0xC0, 0xC0));
    picture.setPixel(3, 2, qRgb(255, 255, 255));
    return picture;
}

// Saves the picture in the folder as PIC.BMP, the name the record's <PIC> line refers to, and
// builds a job that loads it from there. A second call with the same folder overwrites the file.
// The captions list may be null; otherwise the job keeps the pointer, so the list must outlive it.
hyper_page::HyperPrintJob HyperJob(const QString& folder, QStringList* captions,
                                   const QImage& picture = TripPicture()) {
    const QString file = QDir(folder).filePath(QStringLiteral("PIC.BMP"));
    // A plain abort, as QVERIFY returns without a value and this function has to return a job.
    if (!picture.save(file, "BMP")) qFatal("cannot write the picture");
    hyper_page::HyperPrintJob job;
    job.record = hyper::ParseHyperRecord(
        QStringLiteral("地図の説明\r\n駅から北へ\r\n<LNK> 3000, 5000,ＭＳ 明朝, 12\r\n"
                       "<POP> 600, 1200,ＭＳ ゴシック, 14B,FF0000,①駅\r\n\r\n"
                       "<PIC> 1500, 300, 300, 600,PIC.BMP\r\n\r\n"),
        QStringLiteral("★地図"));
    job.window = QSizeF(5200, 3600);
    // Taken from the parsed record, not from the title passed in: "★地図" gives the caption "地図",
    // which the test below expects in the band.
    job.caption = job.record.windowTitle;
    job.loadPicture = [folder](const QString& name) { return QImage(QDir(folder).filePath(name)); };
    // Keeps the captions in the order they are shown, so a test can check the first, the last and
    // those between.
    job.showCaption = [captions](const QString& caption) {
        if (captions) captions->append(caption);
    };
    return job;
}

}  // namespace

void MemoPrintTest::hyperMemoPrintsFrameCaptionMarkersAndPicture() {
    TestWorld world;
    QStringList captions;
    const hyper_page::HyperPrintJob job = HyperJob(world.Home(), &captions);
    PdfTarget pdf(world.Path(QStringLiteral("hyper.pdf")));

    QCOMPARE(hyper_page::PrintHyperMemo(nullptr, job), PrintOutcome::Printed);

    const QStringList lines = TextLines(PdfText(pdf.Path()));
    // Stops before at(0) on an empty result and prints the lines it did get, joined with bars.
    QVERIFY2(lines.size() >= 3, qPrintable(lines.join(u'|')));
    QCOMPARE(lines.at(0).trimmed(), QStringLiteral("地図"));  // the caption, in the band
    // Joined to look for the texts wherever they stand, since marker and body positions decide the
    // order in which pdftotext gives them.
    const QString all = lines.join(u'\n');
    QVERIFY(all.contains(QStringLiteral("地図の説明")));
    QVERIFY(all.contains(QStringLiteral("駅から北へ")));
    QVERIFY(all.contains(QStringLiteral("①駅")));
    // Progress by rows in the caption, ending at 100 %, then the caption back.
    QCOMPARE(captions.first(), QStringLiteral(" 1画像"));
    QVERIFY(captions.contains(QStringLiteral(" 1画像　( 100 % )")));
    // Printing must put the window's caption back once the progress texts are over.
    QCOMPARE(captions.last(), QStringLiteral("地図"));

    const QString png = world.Path(QStringLiteral("hyper"));
    Run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("384"), QStringLiteral("-png"),
         QStringLiteral("-singlefile"), pdf.Path(), png});
    const QImage page(png + QStringLiteral(".png"));
    QVERIFY(!page.isNull());
    // 600 x 300 twips at 384 dpi: 160 x 80 page pixels, 8 x 8 for each source pixel.
    const QRect green = ColourBox(page, qRgb(0, 160, 0));
    QVERIFY2(qAbs(green.width() - 160) <= 2 && qAbs(green.height() - 80) <= 2,
             qPrintable(QStringLiteral("%1x%2").arg(green.width()).arg(green.height())));
    // Light grey and white are left out: the page shows through.
    QCOMPARE(page.pixel(green.left() + 80, green.top() + 44), qRgb(255, 255, 255));
    // The centre of the white source pixel (3, 2): 8 * 3 + 4 = 28 across and 8 * 2 + 4 = 20 down.
    // The check before it hits the grey row 5 at 8 * 5 + 4 = 44.
    QCOMPARE(page.pixel(green.left() + 28, green.top() + 20), qRgb(255, 255, 255));
    // The marker in its colour.
    QVERIFY(!ColourBox(page, qRgb(0, 0, 255)).isEmpty());
}

// A picture's white and light grey margins are not sent to the printer; the
// pixels inside them must still land where the whole picture puts them.
void MemoPrintTest::hyperPictureMarginsAreLeftOutAroundPixelsInPlace() {
    TestWorld world;
    // The green pixels of a 20 x 10 picture stretched to 160 x 80 page pixels.
    const auto greenBox = [&world](const QImage& picture, const QString& name) {
        // A call has its own target and file name, so it cannot read the page of an earlier
        // picture. The target goes away when the lambda returns.
        PdfTarget pdf(world.Path(name + QStringLiteral(".pdf")));
        if (hyper_page::PrintHyperMemo(nullptr, HyperJob(world.Home(), nullptr, picture)) !=
            PrintOutcome::Printed) {
            // A check macro cannot end the test from inside this lambda, so a failed print gives
            // an empty rectangle, which the callers' comparisons turn down.
            return QRect();
        }
        const QString png = world.Path(name);
        Run(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("384"), QStringLiteral("-png"),
             QStringLiteral("-singlefile"), pdf.Path(), png});
        return ColourBox(QImage(png + QStringLiteral(".png")), qRgb(0, 160, 0));
    };
    QImage whole(20, 10, QImage::Format_RGB32);
    whole.fill(qRgb(0, 160, 0));
    // The picture without margins shows where all 20 x 10 pixels land. The cases below are
    // measured against it, so the page's own margins and the place of the picture drop out.
    const QRect reference = greenBox(whole, QStringLiteral("whole"));
    QVERIFY2(qAbs(reference.width() - 160) <= 2 && qAbs(reference.height() - 80) <= 2,
             qPrintable(QStringLiteral("%1x%2").arg(reference.width()).arg(reference.height())));

    const struct {
        // Margin widths in source pixels. Left and right must add up to less than 20, top and
        // bottom to less than 10, or no green would be left to find.
        int left, top, right, bottom;
        QRgb margin;
    } cases[] = {
        {3, 2, 1, 4, qRgb(255, 255, 255)},
        {0, 5, 7, 0, qRgb(0xC0, 0xC0, 0xC0)},
        {9, 0, 0, 9, qRgb(255, 255, 255)},  // one row left
    };
    for (const auto& c : cases) {
        QImage picture(20, 10, QImage::Format_RGB32);
        picture.fill(c.margin);
        for (int y = c.top; y < 10 - c.bottom; ++y)
            for (int x = c.left; x < 20 - c.right; ++x) picture.setPixel(x, y, qRgb(0, 160, 0));
        const QString name =
            QStringLiteral("margins_%1_%2_%3_%4").arg(c.left).arg(c.top).arg(c.right).arg(c.bottom);
        const QRect got = greenBox(picture, name);
        // A source pixel is 8 page pixels, so the expected box is the full one moved in by 8 a
        // margin pixel. For margins 3, 2, 1, 4 that is 160 - 24 - 8 = 128 wide and 80 - 16 - 32 =
        // 32 high.
        const QRect want = reference.adjusted(8 * c.left, 8 * c.top, -8 * c.right, -8 * c.bottom);
        // Edges may fall between page pixels: two of them either way.
        QVERIFY2(qAbs(got.left() - want.left()) <= 2 && qAbs(got.top() - want.top()) <= 2 &&
                     qAbs(got.right() - want.right()) <= 2 &&
                     qAbs(got.bottom() - want.bottom()) <= 2,
                 qPrintable(name + QStringLiteral(": %1,%2 %3x%4, not %5,%6 %7x%8")
                                       .arg(got.x())
                                       .arg(got.y())
                                       .arg(got.width())
                                       .arg(got.height())
                                       .arg(want.x())
                                       .arg(want.y())
                                       .arg(want.width())
                                       .arg(want.height())));
    }
}

// No PdfTarget here, so PrintMemo takes the way through the preview. A runner set for the test
// stands in for showing the dialog and returns the user's choice.
void MemoPrintTest::previewClosedPrintsNothingAndAFailedPrintoutIsTold() {
    KanvoFixture f;
    f.Start();
    auto* printer = new MemoPrinter(f.Window());
    f.Type(QStringLiteral("題"), QStringLiteral("本文"));
    // Depends on the machine: without an installed printer a message comes before the preview, so
    // the expected prompts have to follow what is found here.
    const bool noPrinter = QPrinterInfo::availablePrinterNames().isEmpty();
    const QString noPrinterText =
        QStringLiteral("プリンタが見つかりません。印刷プレビューからPDFファイルに保存できます。");
    // The runners capture locals of this test by reference. The destructor removes them on the way
    // out, also when a check fails and returns early, so no later print calls into a dead frame.
    struct RunnerReset {
        ~RunnerReset() { SetPreviewRunnerForTesting({}); }
    } reset;

    // Closing the preview prints nothing and reports nothing as printed.
    int previews = 0;
    SetPreviewRunnerForTesting([&](QPrintPreviewDialog&) {
        ++previews;
        return int(QDialog::Rejected);
    });
    QCOMPARE(printer->PrintMemo(), PrintOutcome::Cancelled);
    // Shows that the Cancelled result came from the preview being closed, not from a print that
    // stopped before reaching it.
    QCOMPARE(previews, 1);
    QCOMPARE(f.Prompts().Texts(), noPrinter ? QStringList{noPrinterText} : QStringList{});

    // A printout the printer refuses (here a PDF that cannot be written),
    // after a preview that rendered well: told, and not printed.
    f.Prompts().Clear();
    const QString bad = f.Path(QStringLiteral("no such folder/out.pdf"));
    SetPreviewRunnerForTesting([&](QPrintPreviewDialog& preview) {
        // Plays the user's part: the preview's printer is pointed at a file that cannot be
        // written, then asked to paint as the dialog would, and accepted. The target has to be set
        // before paintRequested, which does the rendering.
        QPrinter* target = preview.printer();
        target->setOutputFormat(QPrinter::PdfFormat);
        target->setOutputFileName(bad);
        emit preview.paintRequested(target);
        return int(QDialog::Accepted);
    });
    QCOMPARE(printer->PrintMemo(), PrintOutcome::Failed);
    const QStringList told = f.Prompts().Texts();
    // Only the last message is checked, because on a machine without a printer the notice about
    // that comes first.
    QVERIFY(!told.isEmpty());
    QVERIFY2(told.last().startsWith(QStringLiteral("印刷できませんでした")),
             qPrintable(told.last()));
    // The message must name the file, so the user can see which path was refused.
    QVERIFY(told.last().contains(bad));
}

void MemoPrintTest::previewScreenshots() {
    KanvoFixture f;
    f.Start();
    // QImage::save does not create folders, so without this the pictures could not be written on a
    // clean build.
    QVERIFY(QDir().mkpath(QStringLiteral(KANVO_SCREENS_DIR)));
    QImage drawing(246, 177, QImage::Format_RGB32);
    drawing.fill(Qt::white);
    {
        // The inner block ends the painter before the drawing is copied into the renderer below.
        QPainter painter(&drawing);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(255, 0, 0), 3));
        painter.drawEllipse(40, 30, 120, 90);
        painter.setPen(QPen(QColor(0, 0, 255), 3));
        painter.drawLine(20, 150, 220, 40);
    }
    const struct {
        const char* name;
        // Empty for the hyper memo, whose renderer needs the job built further down; the loop puts
        // hyperRender in its place.
        PageRenderer render;
    } screens[] = {
        {"print_preview_text",
         [](QPrinter& printer, QPainter& painter) {
             return memo_page::DrawTextMemo(
                 printer, painter, QStringLiteral("週末の買い物"),
                 QStringLiteral("牛乳　２本\r\n卵　１パック\r\n\r\n食パン（６枚切り）\r\n"
                                "トマト、きゅうり、なす"));
         }},
        {"print_preview_hyper", {}},
        {"print_preview_drawing",
         [drawing](QPrinter& printer, QPainter& painter) {
             return memo_page::DrawDrawingMemo(printer, painter, QStringLiteral("≡地図"),
                                               QStringLiteral("ＭＳ ゴシック"), drawing, 15);
         }},
    };
    const QString folder = f.Path(QString());
    const hyper_page::HyperPrintJob job = HyperJob(folder, nullptr);
    // Holds the job by reference, so the job has to stay alive until the last preview is done.
    const PageRenderer hyperRender = [&job](QPrinter& printer, QPainter& painter) {
        return hyper_page::DrawHyperMemo(printer, painter, job);
    };
    // The preview's page as a renderer that draws nothing leaves it: each
    // screen's page must differ from it, or the picture shows no memo.
    const auto pageShot = [&](const PageRenderer& render, const char* name) {
        // The PDF format lets the preview run on a machine without a printer.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        QPrintPreviewDialog* preview = MakePrintPreview(&printer, f.Window(), render, nullptr);
        preview->resize(900, 700);
        preview->show();
        QImage page;
        // If the window never shows, the page stays null and the caller's check reports it.
        if (QTest::qWaitForWindowExposed(preview)) {
            QCoreApplication::processEvents();
            const QImage shot = preview->grab().toImage();
            if (auto* view = preview->findChild<QPrintPreviewWidget*>()) {
                // Only the area of the page view is compared. The dialog's buttons and frame look
                // the same for any memo and prove nothing.
                page = screens::AreaOf(preview, shot, view);
            }
            if (name) {
                const QString path = QStringLiteral(KANVO_SCREENS_DIR "/") + QLatin1String(name) +
                                     QStringLiteral(".png");
                // A picture that cannot be saved counts as a failure too: the null page makes the
                // caller's check fail.
                if (!shot.save(path)) page = QImage();
            }
        }
        preview->close();
        // The dialog works on the local printer, so it must be gone before the printer is
        // destroyed at the end of the lambda.
        delete preview;
        return page;
    };
    // Gives no name, so the blank page is only kept for comparison and not saved.
    const QImage blank = pageShot([](QPrinter&, QPainter&) { return true; }, nullptr);
    QVERIFY(!blank.isNull());
    for (const auto& screen : screens) {
        const QImage page = pageShot(screen.render ? screen.render : hyperRender, screen.name);
        QVERIFY2(!page.isNull(), screen.name);
        // Images of different sizes are unequal anyway, so the sizes must match before a
        // difference in the pixels means that something was drawn.
        QCOMPARE(page.size(), blank.size());
        QVERIFY2(page != blank, screen.name);
    }
}

// A PDF page has no printer to say where ink can go: what prints keeps the
// margins documents usually have, not the few points Qt leaves.
void MemoPrintTest::pdfPagesKeepUsualMargins() {
    const struct {
        const char* name;
        // Does the whole printout and tells whether it succeeded. It gets the fixture and its
        // folder, and a case uses the one it needs.
        std::function<bool(KanvoFixture&, const QString& home)> print;
    } cases[] = {
        {"text memo",
         [](KanvoFixture& f, const QString&) {
             auto* printer = new MemoPrinter(f.Window());
             // Lines long enough to wrap at the right margin.
             f.Type(QStringLiteral("余白"), QStringLiteral("あ").repeated(400) +
                                                QStringLiteral("\r\n") +
                                                QStringLiteral("い").repeated(400));
             return printer->PrintMemo() == PrintOutcome::Printed;
         }},
        {"hyper memo",
         [](KanvoFixture&, const QString& home) {
             QStringList captions;
             return hyper_page::PrintHyperMemo(nullptr, HyperJob(home, &captions)) ==
                    PrintOutcome::Printed;
         }},
    };
    for (const auto& c : cases) {
        // Declared before the target in each round, so the variable is cleared while the fixture
        // and its folder still exist.
        KanvoFixture f;
        f.Start();
        PdfTarget pdf(f.Path(QStringLiteral("margins.pdf")));
        QVERIFY2(c.print(f, f.Dir()), c.name);
        const QString png = f.Path(QStringLiteral("margins"));
        Run(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
             QStringLiteral("-singlefile"), pdf.Path(), png});
        const QImage page(png + QStringLiteral(".png"));
        QVERIFY2(!page.isNull(), c.name);
        QRect ink;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                // Below 250 and not 255, so that nearly white pixels do not count as ink and push
                // the box outwards.
                if (qGray(page.pixel(x, y)) < 250) ink |= QRect(x, y, 1, 1);
            }
        }
        // 15 mm is about 57 pixels at 96 dpi; a pixel or two for edges.
        constexpr int kMargin = 54;
        // Left, top and right are checked on the first page, but the bottom is not. An empty ink
        // box fails as well, as a blank page would prove nothing about margins.
        QVERIFY2(!ink.isEmpty() && ink.left() >= kMargin && ink.top() >= kMargin &&
                     ink.right() <= page.width() - kMargin,
                 qPrintable(QStringLiteral("%1: ink %2,%3 to %4 on a page %5 wide")
                                .arg(QLatin1String(c.name))
                                .arg(ink.left())
                                .arg(ink.top())
                                .arg(ink.right())
                                .arg(page.width())));
    }
}

// Supplies main() with a QApplication, which widgets and pixmaps need. The moc output is included
// after it because the Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(MemoPrintTest)
#include "memo_print_test.moc"
