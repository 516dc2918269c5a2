/*
 * Keeps a tab bar across the top of the widget at its hinted height and has the style draw a
 * tab-widget frame in the space below; layout and painting both read the bar's sizeHint, so the
 * two stay in line.
 */
#include "memo/window/file_tab_strip.h"

#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

FileTabStrip::FileTabStrip(QWidget* parent) : QWidget(parent), bar_(new QTabBar(this)) {
    bar_->setObjectName(QStringLiteral("TabStrip1Tabs"));
    bar_->setExpanding(false);
    bar_->setUsesScrollButtons(true);
    bar_->setDrawBase(false);
    bar_->setDocumentMode(false);
}

void FileTabStrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    bar_->setGeometry(0, 0, width(), bar_->sizeHint().height());
}

void FileTabStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionTabWidgetFrame option;
    option.initFrom(this);
    // The frame starts one pixel up inside the bar, so they overlap: a hint height of 24 gives top
    // 23.
    const int top = bar_->sizeHint().height() - 1;
    option.rect = QRect(0, top, width(), height() - top);
    option.shape = QTabBar::RoundedNorth;
    option.tabBarSize = bar_->sizeHint();
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter, this);
}
