#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

// About: the version box. Two pictures share one place and take turns in
// front: Image1 for 1500 ms (2000 ms the first time), Image2 for 300 ms.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

    // Starts the picture timer and shows the box without blocking its owner.
    void ShowWithTimer();
    QTimer* Timer() const { return timer_; }
    // The picture in front: "Image1" or "Image2".
    QString FrontImage() const;
    // One tick of the picture timer (public so a test can tick it at once).
    void Tick();

public slots:
    void reject() override;

private:
    void Finish();

    QLabel* image1_;
    QLabel* image2_;
    QLabel* label1_;
    QPushButton* command1_;
    QTimer* timer_;
    bool image1Front_ = true;
};
