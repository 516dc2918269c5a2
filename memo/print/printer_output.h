#pragma once

#include <QString>
#include <functional>

class QPainter;
class QPrintPreviewDialog;
class QPrinter;
class QWidget;

// The printer behind one call: the system's default printer through a print
// preview, where the user sees the pages, may choose another printer or save
// a PDF; with $KANVO_PRINT_PDF set, straight into that PDF file without any
// dialog (tests and scripts).
enum class PrintOutcome { Printed, Cancelled, Failed };

// Draws the whole document on a painter begun on the printer; false when a
// step failed.
using PageRenderer = std::function<bool(QPrinter& printer, QPainter& painter)>;

// Runs one print job. No printer at all, or a printer that refuses the job,
// is told in a message; only Printed means the pages went out.
PrintOutcome PrintDocument(QWidget* parent, const QString& jobName, const PageRenderer& render);

// Begins a painter on the printer, renders, ends; false when the printer
// would not start, a step failed or the printer reports an error.
bool RenderDocument(QPrinter& printer, const PageRenderer& render);

// The preview of a document on `printer`; printing from it renders again on
// the printer chosen there, and `*failed` tells whether the last rendering
// (the printout, when the dialog is accepted) went wrong.
// Tests: runs the preview instead of exec() (returns its QDialog result);
// an empty function goes back to exec().
void SetPreviewRunnerForTesting(std::function<int(QPrintPreviewDialog& preview)> runner);

QPrintPreviewDialog* MakePrintPreview(QPrinter* printer, QWidget* parent,
                                      const PageRenderer& render, bool* failed);
