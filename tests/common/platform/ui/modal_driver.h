#pragma once

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>

// Answers the real modal dialogs a command opens, as a user would: each
// newly opened modal widget goes to the next step, which sets its values and
// closes it. A dialog no step takes is rejected and counted, so a test
// cannot hang on a dialog it did not expect.
class ModalDriver : public QObject {
public:
    // A step returns false when the widget is not the dialog it expects.
    using Step = std::function<bool(QWidget*)>;

    explicit ModalDriver(QList<Step> steps) : steps_(std::move(steps)) {
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, &ModalDriver::Poll);
        timer_.start();
    }

    // "ClassName window title" of every dialog seen, in order.
    QStringList Seen() const { return seen_; }
    int Refused() const { return refused_; }

private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal == last_) return;
        last_ = modal;
        seen_ << QStringLiteral("%1 %2").arg(QLatin1String(modal->metaObject()->className()),
                                             modal->windowTitle());
        if (steps_.isEmpty() || !steps_.takeFirst()(modal)) {
            ++refused_;
            QMetaObject::invokeMethod(modal, "reject");
        }
    }

    QList<Step> steps_;
    QTimer timer_;
    QPointer<QWidget> last_;
    QStringList seen_;
    int refused_ = 0;
};
