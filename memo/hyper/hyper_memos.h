#pragma once

#include <QObject>
#include <QPointer>

#include "memo/hyper/core/outline.h"
#include "memo/hyper/hyper_window.h"

class MemoHost;
class MemoOpener;
class SpecialToolbar;

// Puts the hyper memo window on the main window: a "★" memo opened from the
// index shows in it, opening any other memo closes it, and the toolbar's
// hyper memo image makes a new one from the body box.
class HyperMemos : public QObject {
    Q_OBJECT
public:
    // The toolbar's hyper memo image (and mnHyper) opens a new hyper memo.
    HyperMemos(MemoHost* host, MemoOpener* opener, SpecialToolbar* toolbar);
    ~HyperMemos() override;

    void OpenForViewing(const QString& title, const QString& body);
    void Close();
    // A new hyper memo from the body box (toolbar image 2).
    void OpenNew();
    // Toolbar image 9: one level deeper (left) or back (right).
    void OutlineStepAction(bool right);
    // Toolbar image 2 while an outline view is on show.
    void ConvertOutline();
    const hyper::OutlineState& Outline() const { return outline_; }

    // The window on show, or nullptr.
    HyperWindow* Window() const { return window_; }

private:
    MemoHost* host_;
    MemoOpener* opener_;
    QPointer<HyperWindow> window_;
    hyper::OutlineState outline_;
};
