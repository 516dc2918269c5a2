#include "common/platform/ui/window_frame.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include "common/platform/ui/twips.h"

namespace window_frame {

namespace {

std::optional<QMargins>& Override() {
    static std::optional<QMargins> margins;
    return margins;
}

bool Framed(const QWidget* window) {
    return Override() || window->frameGeometry() != window->geometry();
}

// Waits for the window manager's frame of a window placed before it had one,
// then places the window once more with that frame, and goes. A window
// resized by someone else in between keeps the size it was given.
class PlaceWhenFramed : public QObject {
public:
    static constexpr const char* kName = "PlaceWhenFramed";

    PlaceWhenFramed(QWidget* window, const QRect& outer)
        : QObject(window), outer_(outer), placedSize_(window->size()) {
        setObjectName(QLatin1String(kName));
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<QWidget*>(watched);
        const QEvent::Type type = event->type();
        if ((type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show) &&
            window->isVisible() && Framed(window)) {
            window->removeEventFilter(this);
            if (window->size() == placedSize_) {
                window->setGeometry(ClientFromOuter(
                    twips::ToPixels(outer_.x(), outer_.y(), outer_.width(), outer_.height()),
                    Margins(window)));
            }
            deleteLater();
        }
        return false;
    }

private:
    QRect outer_;       // twips
    QSize placedSize_;  // the client size placing gave the window
};

}  // namespace

QMargins Margins(const QWidget* window) {
    if (Override()) return *Override();
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                    frame.right() - client.right(), frame.bottom() - client.bottom());
}

void SetMarginsForTesting(std::optional<QMargins> margins) {
    Override() = margins;
}

QRect OuterFromClient(const QRect& client, const QMargins& frame) {
    return client.marginsAdded(frame);
}

QRect ClientFromOuter(const QRect& outer, const QMargins& frame) {
    return outer.marginsRemoved(frame);
}

QRect OuterTwips(const QWidget* window) {
    return twips::RectInTwips(OuterFromClient(window->geometry(), Margins(window)));
}

void PlaceOuterTwips(QWidget* window, const QRect& outer) {
    const QRect pixels = twips::ToPixels(outer.x(), outer.y(), outer.width(), outer.height());
    window->setGeometry(ClientFromOuter(pixels, Margins(window)));
    // One follower at a time: a later placement replaces the earlier wish.
    for (QObject* earlier : window->findChildren<QObject*>(QLatin1String(PlaceWhenFramed::kName),
                                                           Qt::FindDirectChildrenOnly)) {
        window->removeEventFilter(earlier);
        delete earlier;
    }
    if (!Framed(window)) new PlaceWhenFramed(window, outer);
}

}  // namespace window_frame
