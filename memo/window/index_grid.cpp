#include "memo/window/index_grid.h"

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
    if (!dragArmed_) {
        dragArmed_ = true;
        dragStart_ = here;
        return;
    }
    if (edit_rules::ExceedsDragThreshold(here.x() - dragStart_.x(), here.y() - dragStart_.y())) {
        const int row = currentRow();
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
    auto* mime = new QMimeData;
    mime->setData(kMemoRowMimeType, QByteArray::number(row));
    const QTableWidgetItem* title = item(row, 0);
    const QTableWidgetItem* stamp = item(row, 1);
    mime->setText(QStringLiteral("[%1] %2").arg(title ? title->text() : QString(),
                                                stamp ? stamp->text() : QString()));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

QString IndexGrid::CellText(int row, int column) const {
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}
