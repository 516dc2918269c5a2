/*
 * Keeps the editing state on the register button itself: the flag is its ForeColor property and
 * the add or update mode is its caption. Code that changes either one directly therefore changes
 * the state as well.
 */
#include "memo/window/edit_state.h"

#include <QAbstractButton>
#include <QPalette>

#include "common/platform/ui/twips.h"

EditState::EditState(QAbstractButton* registerButton) : button_(registerButton) {}

EditState::Flag EditState::GetFlag() const {
    switch (ForeColor(button_)) {
        case kBlack:
            return Flag::Unsaved;
        case kLightGrey:
            return Flag::Nothing;
        // Any colour other than the two tested counts as Initial, including that of a button whose
        // colour was never set.
        default:
            return Flag::Initial;
    }
}

void EditState::SetFlag(Flag flag) {
    switch (flag) {
        case Flag::Unsaved:
            SetForeColor(button_, kBlack);
            break;
        case Flag::Nothing:
            SetForeColor(button_, kLightGrey);
            break;
        case Flag::Initial:
            SetForeColor(button_, kWindowText);
            break;
    }
}

bool EditState::IsUpdate() const {
    // Any caption but the update one reads as add mode.
    return button_->text() == UpdateCaption();
}

void EditState::SetUpdate(bool update) {
    button_->setText(update ? UpdateCaption() : AddCaption());
}

QString EditState::Caption() const {
    return button_->text();
}

quint32 EditState::ForeColor(const QAbstractButton* button) {
    const QVariant value = button->property("ForeColor");
    return value.isValid() ? value.toUInt() : kWindowText;
}

void EditState::SetForeColor(QAbstractButton* button, quint32 bgr) {
    // GetFlag reads this property, while the palette only shows it; setting the palette alone
    // would leave the flag unchanged.
    button->setProperty("ForeColor", bgr);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, vbcolor::ToColor(bgr));
    button->setPalette(palette);
}
