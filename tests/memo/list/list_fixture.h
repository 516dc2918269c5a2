#pragma once

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <memory>

#include "common/codepage.h"
#include "memo/list/memo_finder.h"
#include "memo/list/memo_list.h"
#include "memo/list/search_dialog.h"
#include "tests/memo/window/window_fixture.h"

// The main window with the memo list operations attached, on a memo file
// KANVO.KVN built from records given as bytes.
class ListFixture : public WindowFixture {
public:
    ~ListFixture() { SearchDialog::SetAskerForTesting({}); }

    QString MemoPath() const { return Path(QStringLiteral("KANVO.KVN")); }
    void WriteMemoFile(const QByteArray& bytes) const {
        QFile file(MemoPath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write");
        file.write(bytes);
    }
    QByteArray MemoBytes() const { return ReadBytes(MemoPath()); }

    MemoList& StartList() {
        StartShown();
        list_ = AttachMemoList(Window());
        list_.finder->beep = [this] { ++beeps_; };
        return list_;
    }
    MemoList& List() { return list_; }
    int Beeps() const { return beeps_; }

    // One record: header and body lines, each ending in CR LF.
    static QByteArray Rec(const QString& title, const QString& stamp, const QStringList& body) {
        QByteArray bytes = cp932::Encode(u'[' + title + QStringLiteral("] ") + stamp) + "\r\n";
        for (const QString& line : body) bytes += cp932::Encode(line) + "\r\n";
        return bytes;
    }

    // Presses row `row`, moves the pointer by `travel` pixels with the left
    // button down and, if a drag starts, drops it on the index at `dropY`
    // (pixels in the viewport). Returns whether a drag started.
    bool DragRow(int row, QPoint travel, int dropY) {
        IndexGrid* grid = Grid2();
        QWidget* viewport = grid->viewport();
        bool started = false;
        grid->dragStarter = [&](int dragged) {
            started = true;
            const std::unique_ptr<QMimeData> mime(grid->RowDragData(dragged));
            DropOn(viewport, mime.get(), QPoint(10, dropY));
        };
        const QPoint start = grid->visualRect(grid->model()->index(row, 0)).center();
        Send(viewport, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        Send(viewport, QEvent::MouseMove, start, Qt::NoButton, Qt::LeftButton);
        Send(viewport, QEvent::MouseMove, start + travel, Qt::NoButton, Qt::LeftButton);
        Send(viewport, QEvent::MouseButtonRelease, start + travel, Qt::LeftButton, Qt::NoButton);
        return started;
    }
    // A drag entering `target` with `mime` and dropped at `at`; whether the
    // target took the drag when it entered.
    static bool DropOn(QWidget* target, const QMimeData* mime, QPoint at) {
        QDragEnterEvent enter(at, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(at), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        return enter.isAccepted();
    }
    // The y (viewport pixels) of the middle of a row.
    int RowMiddle(int row) const {
        return Grid2()->visualRect(Grid2()->model()->index(row, 0)).center().y();
    }

private:
    static void Send(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button,
                     Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, target->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    MemoList list_;
    int beeps_ = 0;
};
