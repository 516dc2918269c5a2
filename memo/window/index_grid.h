#pragma once

#include <QPoint>
#include <QTableWidget>
#include <functional>

// The index grid Grid2: title and stamp of the listed memos, one cell current.
// It turns mouse events into the main window's calls and arms the row drag:
// once the left button has travelled more than the drag threshold (in twips)
// a drag of the current row begins. The drop targets belong to the features
// that receive it; the drag carries the row in kMemoRowMimeType.
class IndexGrid : public QTableWidget {
    Q_OBJECT
public:
    // The text of a cell; empty where the cell holds nothing.
    QString CellText(int row, int column) const;
    static constexpr char kMemoRowMimeType[] = "application/x-kanvo-memo-row";

    explicit IndexGrid(QWidget* parent = nullptr);

    bool DragArmed() const { return dragArmed_; }
    QPoint DragStartTwips() const { return dragStart_; }

    // Starts the drag of a row; the default runs a QDrag. Tests record the
    // call instead of entering the drag loop.
    std::function<void(int row)> dragStarter;

signals:
    // The left button went down on a row; the current cell has already moved there.
    void RowPressed();
    void RowDoubleClicked();
    void PointerMoved();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void StartRowDrag(int row);

    bool dragArmed_ = false;
    QPoint dragStart_;  // twips
};
