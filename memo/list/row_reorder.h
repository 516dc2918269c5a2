#pragma once

#include <QObject>

class MemoHost;

// Reordering by dragging: an index row dropped on the index moves its memo
// to the place the drop names, after a confirmation.
class RowReorder : public QObject {
    Q_OBJECT
public:
    explicit RowReorder(MemoHost* host);

    // RowPitch in twips: the height of an index row as drawn, so that the
    // boundaries counted are the ones the pointer crossed.
    int RowPitch() const;
    // A row dropped at y (twips, index coordinates).
    void DropAt(int yTwips);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MemoHost* host_;
};
