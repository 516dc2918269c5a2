#pragma once

#include <QWidget>

class QTabBar;

// TabStrip1: the row of memo file tabs and the panel below it that frames
// the index grid and the boxes (which lie on top of it as siblings).
class FileTabStrip : public QWidget {
    Q_OBJECT
public:
    explicit FileTabStrip(QWidget* parent = nullptr);
    QTabBar* Bar() const { return bar_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QTabBar* bar_;
};
