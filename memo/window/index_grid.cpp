/*
 * Shows a two-column grid whose rows can be dragged, and finds the row that belongs to a stored
 * record. Mouse moves with the left button held first arm a drag and then, past a distance
 * threshold, hand the current row to dragStarter, which by default runs a QDrag. The drag's data
 * carries a tag and a row number, which DraggedRow checks and turns back into a row on the drop
 * side. Column 0 also holds each record's position as user data, apart from its visible text.
 */
#include "memo/window/index_grid.h"

#include <QCoreApplication>
#include <QDrag>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>

#include "common/platform/ui/twips.h"
#include "memo/window/edit_rules.h"

IndexGrid::IndexGrid(QWidget* parent) : QTableWidget(0, 2, parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontalHeader()->setMinimumSectionSize(0);
    dragStarter = [this](int row) { StartRowDrag(row); };
}

void IndexGrid::mousePressEvent(QMouseEvent* event) {
    dragArmed_ = false;
    QTableWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) emit RowPressed();
}

void IndexGrid::mouseMoveEvent(QMouseEvent* event) {
    emit PointerMoved();
    if (!(event->buttons() & Qt::LeftButton)) {
        QTableWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint here(twips::FromPixels(event->position().toPoint().x()),
                      twips::FromPixels(event->position().toPoint().y()));
    // The first move with the button held sets the origin, not the press itself, so distance is
    // counted from that point.
    if (!dragArmed_) {
        dragArmed_ = true;
        dragStart_ = here;
        return;
    }
    if (edit_rules::ExceedsDragThreshold(here.x() - dragStart_.x(), here.y() - dragStart_.y())) {
        const int row = currentRow();
        // Disarmed before the starter runs: QDrag::exec blocks and the release may never reach
        // this grid, so the next held move has to set a new origin.
        dragArmed_ = false;
        if (row >= 0 && dragStarter) dragStarter(row);
    }
}

void IndexGrid::mouseReleaseEvent(QMouseEvent* event) {
    dragArmed_ = false;
    QTableWidget::mouseReleaseEvent(event);
}

void IndexGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) emit RowDoubleClicked();
}

void IndexGrid::StartRowDrag(int row) {
    auto* drag = new QDrag(this);
    drag->setMimeData(RowDragData(row));
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

namespace {
// The drag's tag: this process and this grid. Another Kanvo has another
// process id, so its rows never pass for ours even where the toolkit
// cannot name the source of a drop.
QByteArray DragTag(const IndexGrid* grid) {
    return QByteArray::number(QCoreApplication::applicationPid()) + ' ' +
           QByteArray::number(quintptr(grid));
}
}  // namespace

QMimeData* IndexGrid::RowDragData(int row) const {
    auto* mime = new QMimeData;
    mime->setData(kMemoRowMimeType, DragTag(this) + ' ' + QByteArray::number(row));
    return mime;
}

std::optional<int> IndexGrid::DraggedRow(const QMimeData* mime) const {
    if (!mime || !mime->hasFormat(QLatin1String(kMemoRowMimeType))) return std::nullopt;
    const QByteArray data = mime->data(QLatin1String(kMemoRowMimeType));
    // The closing space ends the grid number: with tag "40 7 ", data "40 7 2" gives row 2, while
    // "40 71 2" from another grid is refused.
    const QByteArray tag = DragTag(this) + ' ';
    if (!data.startsWith(tag)) return std::nullopt;
    bool ok = false;
    const int row = data.mid(tag.size()).toInt(&ok);
    // The row count is checked at the time of the call, as rows may have gone since the drag data
    // was made.
    if (!ok || row < 0 || row >= rowCount()) return std::nullopt;
    return row;
}

int IndexGrid::RecordPosition(int row) const {
    const QTableWidgetItem* cell = item(row, 0);
    if (!cell) return -1;
    const QVariant position = cell->data(Qt::UserRole);
    // A row with no stored position counts as its own position; -1 means there is no cell at all.
    return position.isValid() ? position.toInt() : row;
}

void IndexGrid::SetRecordPosition(int row, int position) {
    if (QTableWidgetItem* cell = item(row, 0)) cell->setData(Qt::UserRole, position);
}

// Title and stamp must both match, and position only decides between duplicates. If rows 2 and 5
// share both texts, position 5 stored on row 5 returns 5, and a position neither row holds returns
// 2. No match gives -1.
int IndexGrid::RowOfRecord(int position, const QString& title, const QString& stamp) const {
    int firstWithKey = -1;
    for (int row = 0; row < rowCount(); ++row) {
        if (CellText(row, 0) != title || CellText(row, 1) != stamp) continue;
        if (RecordPosition(row) == position) return row;
        if (firstWithKey < 0) firstWithKey = row;
    }
    return firstWithKey;
}

QString IndexGrid::CellText(int row, int column) const {
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}
