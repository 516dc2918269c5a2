#include "common/platform/ui/first_paint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget* window, std::function<void()> then)
        : QObject(window), then_(std::move(then)) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !fired_) {
            fired_ = true;
            watched->removeEventFilter(this);
            // The pass that paints the window paints its children after it;
            // the timer runs once that pass is over.
            QTimer::singleShot(0, parent(), std::move(then_));
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> then_;
    bool fired_ = false;
};

}  // namespace

void AfterFirstPaint(QWidget* window, std::function<void()> then) {
    new FirstPaintWatch(window, std::move(then));
}
