#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>
#include <functional>

#include "memo/hyper/core/hyper_print_layout.h"
#include "memo/print/printer_output.h"

class QPainter;
class QPrinter;
class QWidget;

// A hyper memo printed as its window shows it, from its parsed record: the
// entry point the hyper memo window calls once its print dialog said "実行".
namespace hyper_page {

// The picture of a slot's file (an empty image when it cannot be loaded:
// that slot prints nothing).
using PictureLoader = std::function<QImage(const QString& file)>;
// Shows a text in the window's caption (progress while pictures print, then
// the caption as it was).
using CaptionSink = std::function<void(const QString& caption)>;

struct HyperPrintJob {
    hyper::HyperRecord record;
    QSizeF window;    // the hyper memo window's size, twips
    QString caption;  // its caption: the memo title, or "Hyper Note"
    hyper::HyperPrintOptions options;
    double twipsPerPixel = 15;
    PictureLoader loadPicture;
    CaptionSink showCaption;  // may be empty
};

// The layout measured in the printer's fonts.
hyper::HyperPrintLayout LayoutForPrinter(QPrinter& printer, const HyperPrintJob& job);

// Draws the page: frames, texts, then each picture row band by row band
// with white and light grey (&HC0C0C0) left out, the progress in the caption.
bool DrawHyperMemo(QPrinter& printer, QPainter& painter, const HyperPrintJob& job);

// PrintHyperMemo: through the printer (preview, or $KANVO_PRINT_PDF).
PrintOutcome PrintHyperMemo(QWidget* parent, const HyperPrintJob& job);

}  // namespace hyper_page
