#pragma once

#include <QPoint>
#include <QTableWidget>
#include <functional>
#include <optional>

class QMimeData;

// The index grid Grid2: title and stamp of the listed memos, one cell current.
// It turns mouse events into the main window's calls and arms the row drag:
// once the left button has travelled more than the drag threshold (in twips)
// a drag of the current row begins. The drop targets belong to the features
// that receive it; the drag carries the row in kMemoRowMimeType and nothing
// else, so no text box takes it for text.
class IndexGrid : public QTableWidget {
    Q_OBJECT
public:
    // The text of a cell; empty where the cell holds nothing.
    QString CellText(int row, int column) const;
    static constexpr char kMemoRowMimeType[] = "application/x-kanvo-memo-row";

    // Where in the file the record a row lists stands (0-based among its
    // headers): a listing gives row i the i-th record, and a sort that is not
    // written carries each place along with its row.
    int RecordPosition(int row) const;
    void SetRecordPosition(int row, int position);
    // The row listing the record at `position` when that row still has the
    // title and stamp, else the first row that has them; -1 when none does.
    int RowOfRecord(int position, const QString& title, const QString& stamp) const;

    // What a drag of `row` carries: the row, tagged with this grid and this
    // process, so a drop is taken only where it came from.
    QMimeData* RowDragData(int row) const;
    // The row a drag from this very grid carries; nullopt for anything else
    // (another window, another running Kanvo, plain text).
    std::optional<int> DraggedRow(const QMimeData* mime) const;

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
