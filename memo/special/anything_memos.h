#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class MemoHost;
class PopupWindow;

// Anything memos ("☆", a file or program picked in a file dialog) and the
// sticky popups that keep up to five memos on the screen.
class AnythingMemos : public QObject {
    Q_OBJECT
public:
    explicit AnythingMemos(MemoHost* host);

    // ToolbarAction(1), mnNandemo and mnToroku: a new anything memo from a picked file.
    void NewAnythingMemo();
    // ToolbarAction(4): the memo in the boxes in the next popup window.
    void ShowPopup();

    // Which popup the next one uses: 1 Form6 .. 5 Form10.
    int PopupCounter() const { return popupCounter_; }
    // The open popup of a number (1..5), nullptr when it is closed.
    PopupWindow* Popup(int number) const;

private:
    MemoHost* host_;
    int popupCounter_ = 1;
    QList<QPointer<PopupWindow>> popups_;
};
