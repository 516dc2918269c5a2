#pragma once

#include <QWidget>

class QPlainTextEdit;

// Form6..Form10: a sticky popup that shows a copy of a memo beside the main
// window. Editing its text changes neither the memo nor the memo file.
class PopupWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCount = 5;

    // number 1..5 picks Form6..Form10 with its size, background and font.
    PopupWindow(int number, const QString& caption, const QString& text, QWidget* parent = nullptr);

    QPlainTextEdit* TextBox() const { return text_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitTextBox();

    QPlainTextEdit* text_;  // Text1
};
