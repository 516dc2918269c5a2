#include "memo/print/printer_output.h"

#include <QFile>
#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "common/platform/ui/prompt_service.h"

namespace {

std::function<int(QPrintPreviewDialog&)>& PreviewRunner() {
    static std::function<int(QPrintPreviewDialog&)> runner;
    return runner;
}

QString FailureText(const QPrinter& printer) {
    const QString where = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName()
                                                                        : printer.printerName();
    return QStringLiteral("印刷できませんでした。\n") + where;
}

// A PDF has no printer behind it to say where ink can go, and Qt leaves
// only a few points of paper around the page: it gets the margins printed
// documents usually start with.
constexpr double kPdfMarginMm = 15;

void UsePdf(QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageMargins(QMarginsF(kPdfMarginMm, kPdfMarginMm, kPdfMarginMm, kPdfMarginMm),
                           QPageLayout::Millimeter);
}

}  // namespace

void SetPreviewRunnerForTesting(std::function<int(QPrintPreviewDialog& preview)> runner) {
    PreviewRunner() = std::move(runner);
}

bool RenderDocument(QPrinter& printer, const PageRenderer& render) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const bool drawn = render(printer, painter);
    const bool ended = painter.end();
    return drawn && ended && printer.printerState() != QPrinter::Error;
}

QPrintPreviewDialog* MakePrintPreview(QPrinter* printer, QWidget* parent,
                                      const PageRenderer& render, bool* failed) {
    auto* preview = new QPrintPreviewDialog(printer, parent);
    QObject::connect(preview, &QPrintPreviewDialog::paintRequested, preview,
                     [render, failed](QPrinter* target) {
                         // The printout is the last rendering before the
                         // dialog closes: it decides.
                         const bool ok = RenderDocument(*target, render);
                         if (failed) *failed = !ok;
                     });
    return preview;
}

PrintOutcome PrintDocument(QWidget* parent, const QString& jobName, const PageRenderer& render) {
    const QString pdf = qEnvironmentVariable("KANVO_PRINT_PDF");
    if (!pdf.isEmpty()) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(jobName);
        UsePdf(printer);
        printer.setOutputFileName(pdf);
        if (RenderDocument(printer, render)) return PrintOutcome::Printed;
        // A half-written file must not pass for the printout.
        QFile::remove(pdf);
        Prompts().Warn(FailureText(printer));
        return PrintOutcome::Failed;
    }

    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(jobName);
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        // The preview still saves the pages as a PDF file.
        Prompts().Warn(QStringLiteral(
            "プリンタが見つかりません。印刷プレビューからPDFファイルに保存できます。"));
        UsePdf(printer);
    }
    bool failed = false;
    QPrintPreviewDialog* preview = MakePrintPreview(&printer, parent, render, &failed);
    preview->setWindowTitle(jobName);
    const int result = PreviewRunner() ? PreviewRunner()(*preview) : preview->exec();
    const bool accepted = result == QDialog::Accepted;
    delete preview;
    if (!accepted) return PrintOutcome::Cancelled;
    if (failed) {
        Prompts().Warn(FailureText(printer));
        return PrintOutcome::Failed;
    }
    return PrintOutcome::Printed;
}
