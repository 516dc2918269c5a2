#pragma once

#include <QString>
#include <QtGlobal>

class QAbstractButton;

// The edit state lives in the register button SSCommand2 itself, as the
// original window kept it: its fore colour is the unsaved-edits flag and its
// caption says whether registering adds ("登録") or updates ("更新"). Every
// read and write of that state goes through here.
class EditState {
public:
    enum class Flag {
        Unsaved,  // black (0): edits not yet registered
        Nothing,  // light grey (&HE0E0E0): nothing to register
        Initial,  // window-text colour (&H80000008): no unsaved edits, yet registrable
    };
    static constexpr quint32 kBlack = 0x000000;
    static constexpr quint32 kLightGrey = 0xE0E0E0;
    static constexpr quint32 kWindowText = 0x80000008;
    // The undo button's fore colour after a deletion that undo can take back.
    static constexpr quint32 kUndoBlue = 0xFF0000;

    explicit EditState(QAbstractButton* registerButton);

    Flag GetFlag() const;
    void SetFlag(Flag flag);
    bool IsUnsaved() const { return GetFlag() == Flag::Unsaved; }

    // Caption "更新" (update in place) or "登録" (add a new memo).
    bool IsUpdate() const;
    void SetUpdate(bool update);
    QString Caption() const;

    // A button's fore colour as a 0x00BBGGRR value. It is kept on the button
    // as the property "ForeColor" and shown through its palette.
    static quint32 ForeColor(const QAbstractButton* button);
    static void SetForeColor(QAbstractButton* button, quint32 bgr);

    static QString AddCaption() { return QStringLiteral("登録"); }
    static QString UpdateCaption() { return QStringLiteral("更新"); }

private:
    QAbstractButton* button_;
};
