#pragma once

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QString>

class DrawingBox;
class MemoHost;

// Handwritten memos ("≡"): drawing mode, the pen on Picture2, the pen colour
// ribbon SSRibbon1(0..6) and pen width bar HScroll1, saving the drawing as a
// Windows bitmap when the memo is registered, and showing it again when a
// handwritten memo is selected.
class DrawingMemo : public QObject {
    Q_OBJECT
public:
    explicit DrawingMemo(MemoHost* host);

    // ToolbarAction(7) and mnDr: enters or leaves drawing mode.
    void ToggleDrawingMode();

    QColor PenColor() const { return penColor_; }
    int PenWidth() const { return penWidth_; }
    QPoint LastPenPoint() const { return lastPenPoint_; }
    QString ShownPicturePath() const { return shownPicturePath_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The first step of RegisterMemo while DrawingMode is on; false stops it.
    bool SaveDrawing();
    // ShowSelectedMemo on a "≡" memo.
    void ShowDrawing(const QString& body);

    MemoHost* host_;
    DrawingBox* box_;              // Picture2
    QColor penColor_ = Qt::black;  // PenColor
    int penWidth_ = 3;             // PenWidth
    QPoint lastPenPoint_;          // LastPenPoint, in the box's logical pixels
    QString shownPicturePath_;     // ShownPicturePath
};
