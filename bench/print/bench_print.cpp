// print_drawing 600x400: a 600 x 400 drawing covered with strokes of every pen
// colour and width, as the pen makes them, printed to a PDF file against two
// floors: QPdfWriter drawing the same image once at the same size with
// nothing else on the page (vs_bare_pdf_image: the least any program must do
// to put that picture in a PDF; lossless like the printout, since a JPEG
// would blur the pen's pixels), and a one-line text memo printed the same
// way. print_drawing_noise prints random pixels instead, which no pen draws:
// the most the page's image compression can be asked, shown beside it.
// print_drawing_sketch is the everyday drawing: a few strokes on white paper.
// The cases take turns in every round; each figure is the median of its runs.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/support/taking_turns.h"
#include "common/platform/ui/japanese_fonts.h"
#include "common/platform/ui/twips.h"
#include "memo/print/memo_page.h"
#include "memo/print/printer_output.h"
#include "memo/special/core/drawing_rules.h"

namespace {

// The drawing's pixels are 15 twips wide, as on the screen it was drawn on.
constexpr double kTwipsPerPixel = 15;

// One timed print job, in milliseconds: the printer is set up outside the
// clock, which runs from the painter's begin to its end.
double PrintMs(const QString& pdf, const PageRenderer& render) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QElapsedTimer timer;
    timer.start();
    if (!RenderDocument(printer, render)) {
        std::fprintf(stderr, "printing to %s failed\n", qPrintable(pdf));
        std::exit(1);
    }
    return timer.nsecsElapsed() / 1e6;
}

// The floor: the image drawn once, at the printout's size, by a bare
// QPdfWriter set up the same way (outside the clock).
double BarePdfImageMs(const QString& pdf, const QImage& image) {
    QPdfWriter writer(pdf);
    writer.setResolution(QPrinter(QPrinter::HighResolution).resolution());
    QElapsedTimer timer;
    timer.start();
    QPainter painter;
    if (!painter.begin(&writer)) {
        std::fprintf(stderr, "QPdfWriter could not start on %s\n", qPrintable(pdf));
        std::exit(1);
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    const double scale = kTwipsPerPixel * writer.resolution() / 1440.0;
    painter.drawImage(QRectF(0, 0, image.width() * scale, image.height() * scale), image);
    if (!painter.end()) {
        std::fprintf(stderr, "QPdfWriter could not finish %s\n", qPrintable(pdf));
        std::exit(1);
    }
    return timer.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    RegisterJapaneseFontSubstitutions();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("bench.pdf"));

    // Strokes of every pen colour and width, crossing until no white is left.
    QImage drawing(600, 400, QImage::Format_RGB32);
    drawing.fill(vbcolor::ToColor(special::RibbonColour(0)));
    {
        QPainter pen(&drawing);
        pen.setRenderHint(QPainter::Antialiasing, false);
        int stroke = 0;
        for (int y = -400; y < 800; y += 6, ++stroke) {
            const int width = 1 + 2 * (stroke % 6);
            pen.setPen(QPen(vbcolor::ToColor(special::RibbonColour(1 + stroke % 6)), width,
                            Qt::SolidLine, Qt::RoundCap));
            pen.drawLine(0, y, 600, y + 300 + (stroke % 5) * 40);
        }
    }
    // A few strokes in the middle of the box, white paper around them.
    QImage sketch(600, 400, QImage::Format_RGB32);
    sketch.fill(Qt::white);
    {
        QPainter pen(&sketch);
        pen.setRenderHint(QPainter::Antialiasing, false);
        for (int stroke = 0; stroke < 12; ++stroke) {
            pen.setPen(QPen(vbcolor::ToColor(special::RibbonColour(stroke % 7)), 3, Qt::SolidLine,
                            Qt::RoundCap));
            pen.drawLine(200 + stroke * 10, 150, 260 + stroke * 8, 240 - stroke * 3);
        }
    }
    QImage noise(600, 400, QImage::Format_RGB32);
    QRandomGenerator random(1997);
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x) {
            noise.setPixel(x, y,
                           qRgb(random.bounded(255), random.bounded(255), random.bounded(255)));
        }
    }
    const PageRenderer text = [](QPrinter& printer, QPainter& painter) {
        return memo_page::DrawTextMemo(printer, painter, QStringLiteral("買い物"),
                                       QStringLiteral("牛乳２本"));
    };
    const auto picture = [](const QImage& image) -> PageRenderer {
        return [image](QPrinter& printer, QPainter& painter) {
            return memo_page::DrawDrawingMemo(printer, painter, QStringLiteral("≡絵"),
                                              QStringLiteral("ＭＳ 明朝"), image, kTwipsPerPixel);
        };
    };
    const std::vector<std::function<double()>> cases = {
        [&] { return BarePdfImageMs(pdf, drawing); },
        [&] { return PrintMs(pdf, text); },
        [&] { return PrintMs(pdf, picture(drawing)); },
        [&] { return PrintMs(pdf, picture(noise)); },
        [&] { return PrintMs(pdf, picture(sketch)); },
    };
    MedianTimes(2, cases);  // font caches and the PDF engine warmed
    const std::vector<double> t = MedianTimes(15, cases);
    const double bareMs = t[0], textMs = t[1], pictureMs = t[2], noiseMs = t[3], sketchMs = t[4];
    std::printf("print_drawing 600x400 vs_bare_pdf_image ratio=%.2f\n", pictureMs / bareMs);
    std::printf("print_drawing 600x400 ratio=%.2f\n", pictureMs / textMs);
    std::printf("print_drawing_noise 600x400 ratio=%.2f\n", noiseMs / textMs);
    std::printf("print_drawing_sketch 600x400 ratio=%.2f\n", sketchMs / textMs);
    std::fprintf(stderr,
                 "bare pdf image %.1f ms, text %.1f ms, drawing %.1f ms, noise %.1f ms, "
                 "sketch %.1f ms\n",
                 bareMs, textMs, pictureMs, noiseMs, sketchMs);
    return 0;
}
