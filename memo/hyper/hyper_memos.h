#pragma once

#include <QObject>
#include <QPointer>

#include "memo/hyper/hyper_window.h"

class MemoHost;
class MemoOpener;

// Puts the hyper memo window on the main window: a "★" memo opened from the
// index shows in it, and opening any other memo closes it.
class HyperMemos : public QObject {
    Q_OBJECT
public:
    HyperMemos(MemoHost* host, MemoOpener* opener);
    ~HyperMemos() override;

    void OpenForViewing(const QString& title, const QString& body);
    void Close();

    // The window on show, or nullptr.
    HyperWindow* Window() const { return window_; }

private:
    MemoHost* host_;
    MemoOpener* opener_;
    QPointer<HyperWindow> window_;
};
