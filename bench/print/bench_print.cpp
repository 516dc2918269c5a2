// print_drawing 600x400: a full-colour 600 x 400 drawing printed to a PDF
// file against a one-line text memo printed the same way (medians).
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPrinter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/platform/ui/japanese_fonts.h"
#include "memo/print/memo_page.h"
#include "memo/print/printer_output.h"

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

    QImage drawing(600, 400, QImage::Format_RGB32);
    QRandomGenerator random(1997);
    for (int y = 0; y < drawing.height(); ++y) {
        for (int x = 0; x < drawing.width(); ++x) {
            // Every pixel coloured, none white: the most a drawing can ask.
            drawing.setPixel(x, y,
                             qRgb(random.bounded(255), random.bounded(255), random.bounded(255)));
        }
    }
    const PageRenderer text = [](QPrinter& printer, QPainter& painter) {
        return memo_page::DrawTextMemo(printer, painter, QStringLiteral("買い物"),
                                       QStringLiteral("牛乳２本"));
    };
    const PageRenderer picture = [&drawing](QPrinter& printer, QPainter& painter) {
        return memo_page::DrawDrawingMemo(printer, painter, QStringLiteral("≡絵"),
                                          QStringLiteral("ＭＳ 明朝"), drawing, 15);
    };
    MedianMs(pdf, text, 2);  // warm the font caches
    const double textMs = MedianMs(pdf, text, 9);
    const double pictureMs = MedianMs(pdf, picture, 9);
    std::printf("print_drawing 600x400 ratio=%.2f\n", pictureMs / textMs);
    std::fprintf(stderr, "text %.1f ms, drawing %.1f ms\n", textMs, pictureMs);
    return 0;
}
