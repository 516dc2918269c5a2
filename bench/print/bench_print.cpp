// print_drawing 600x400: a 600 x 400 drawing covered with strokes of every pen
// colour and width, as the pen makes them, printed to a PDF file against a
// one-line text memo printed the same way (medians). print_drawing_noise
// prints random pixels instead, which no pen draws: the most the page's
// image compression can be asked, shown beside it. print_drawing_sketch is
// the everyday drawing: a few strokes on white paper.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/platform/ui/japanese_fonts.h"
#include "common/platform/ui/twips.h"
#include "memo/print/memo_page.h"
#include "memo/print/printer_output.h"
#include "memo/special/core/drawing_rules.h"

namespace {

double MedianMs(const QString& pdf, const PageRenderer& render, int runs) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        QElapsedTimer timer;
        timer.start();
        if (!RenderDocument(printer, render)) {
            std::fprintf(stderr, "printing to %s failed\n", qPrintable(pdf));
            std::exit(1);
        }
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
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
                                              QStringLiteral("ＭＳ 明朝"), image, 15);
        };
    };
    MedianMs(pdf, text, 2);  // warm the font caches
    const double textMs = MedianMs(pdf, text, 9);
    const double pictureMs = MedianMs(pdf, picture(drawing), 9);
    const double noiseMs = MedianMs(pdf, picture(noise), 9);
    const double sketchMs = MedianMs(pdf, picture(sketch), 9);
    std::printf("print_drawing 600x400 ratio=%.2f\n", pictureMs / textMs);
    std::printf("print_drawing_noise 600x400 ratio=%.2f\n", noiseMs / textMs);
    std::printf("print_drawing_sketch 600x400 ratio=%.2f\n", sketchMs / textMs);
    std::fprintf(stderr, "text %.1f ms, drawing %.1f ms, noise %.1f ms, sketch %.1f ms\n", textMs,
                 pictureMs, noiseMs, sketchMs);
    return 0;
}
