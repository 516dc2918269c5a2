#pragma once

#include <QObject>

#include "memo/print/printer_output.h"

class MemoHost;

// Printing the shown memo: the print button SSCommand4 (after its question)
// and the menu item mnPrint (at once), both enabled when this is attached.
class MemoPrinter : public QObject {
    Q_OBJECT
public:
    explicit MemoPrinter(MemoHost* host);

    // SSCommand4: asks "メモの内容を印刷します" first; Cancel prints nothing.
    void PrintButtonClicked();
    // PrintMemo: the text memo, or the drawing while DrawingMode is on.
    PrintOutcome PrintMemo();

private:
    MemoHost* host_;
};
