#pragma once

#include <QImage>
#include <QWidget>

// Picture2: a white picture box that keeps what is drawn on it. The drawing
// lives in the box's logical pixels (what is saved and loaded), with a copy
// at the screen's resolution so lines stay sharp on a HiDPI screen.
class DrawingBox : public QWidget {
    Q_OBJECT
public:
    explicit DrawingBox(QWidget* parent = nullptr);

    // White again; the drawing is gone.
    void Clear();
    // A line between two points of the box (logical pixels), `width` pixels
    // wide with round ends, as a pen of that width draws it.
    void DrawLine(QPoint from, QPoint to, int width, const QColor& colour);
    // Shows a picture at the top left corner on white; what lies outside the
    // box is kept for a later enlargement.
    void SetPicture(const QImage& picture);
    // The drawing as it is saved: the larger of the box and what the drawing
    // covers (the picture shown, the box as it was at each stroke), so a
    // window made smaller never crops it.
    QImage Picture() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void EnsureSize();
    void RebuildScreenCopy();

    QImage picture_;  // logical pixels, at least the box's size
    QSize drawn_;     // what the drawing covers, whatever the box's size now
    QImage screen_;   // the same at the device pixel ratio
};
