#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The item dialog `Form4`: the caption of a marker or the file of a picture,
// and the link a click on it follows (a note, or a command line or file).
class ItemDialog : public QDialog {
    Q_OBJECT
public:
    explicit ItemDialog(QWidget* parent);

    enum class Mode { Label, Picture };
    void SetMode(Mode mode);
    Mode CurrentMode() const { return mode_; }
    // "追　加" while the hyper memo window appends, else "登   録".
    void SetAppending(bool appending);
    void SetItemText(const QString& text);  // Text1
    QString ItemText() const;
    void ClearLink();  // Text2
    void ShowAnimationBox(bool shown);

    // Called on register with the checked texts (caption or file, link with
    // its "*" for a command) and the animation box; the caller stores them.
    std::function<void(const QString& itemText, const QString& link, bool animation)> registered;

private:
    void Browse();
    void Register();

    Mode mode_ = Mode::Label;
    QLabel* kindLabel_;            // Label1
    QLineEdit* itemText_;          // Text1
    QCheckBox* animation_;         // Check1
    QRadioButton* note_;           // Option1
    QRadioButton* command_;        // Option2
    QPushButton* browse_;          // Command3
    QPlainTextEdit* link_;         // Text2
    QPushButton* registerButton_;  // Command1
    QPushButton* cancelButton_;    // Command2
};
