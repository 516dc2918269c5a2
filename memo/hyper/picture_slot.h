#pragma once

#include <QLabel>

// A picture slot (`Image1`): its picture drawn stretched to the slot's size
// whenever the slot is painted, only where it is painted. A label with
// scaled contents keeps a copy of its picture at its own size, and a record
// may give a slot any size: 300000 twips a side asks for about 1.6 GB.
class PictureSlot : public QLabel {
public:
    explicit PictureSlot(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
