/*
 * Asks what to leave out of a printed hyper memo and hands the answer back as an optional set of
 * options. Ask runs the dialog modally on the stack; Run stores the choice and accepts, while
 * cancelling or closing leaves the choice empty. A function set through SetAskerForTesting answers
 * instead of the dialog until an empty one is set.
 */
#include "memo/hyper/hyper_print_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "common/platform/ui/twips.h"
#include "common/widgets/window_placement.h"

namespace {

constexpr quint32 kDialogColour = 0xC0C0C0;
// The blue part sits in the high byte, so 0xFF0000 is blue here and not red; ToColor turns such a
// value into a QColor.
constexpr quint32 kLabelColour = 0xFF0000;  // blue

// A function static is built on first use and lasts for the process. The reference lets
// SetAskerForTesting replace the very object that Ask tests.
HyperPrintDialog::Asker& AskerOverride() {
    static HyperPrintDialog::Asker asker;
    return asker;
}

}  // namespace

HyperPrintDialog::HyperPrintDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Hyper Print"));
    setModal(true);
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, vbcolor::ToColor(kDialogColour));
    grey.setColor(QPalette::Button, vbcolor::ToColor(kDialogColour));
    setPalette(grey);

    label1_ = new QLabel(QStringLiteral("ハイパーメモを印刷します"), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    QFont bold = label1_->font();
    bold.setBold(true);
    label1_->setFont(bold);
    QPalette blue = label1_->palette();
    blue.setColor(QPalette::WindowText, vbcolor::ToColor(kLabelColour));
    label1_->setPalette(blue);
    label1_->setAutoFillBackground(false);  // transparent on the grey

    auto box = [this](const char* name, const QString& caption) {
        QCheckBox* check = new QCheckBox(caption, this);
        check->setObjectName(QLatin1String(name));
        check->setChecked(false);
        return check;
    };
    check3_ = box("Check3", QStringLiteral("外枠を印刷しない"));
    check1_ = box("Check1", QStringLiteral("画像を印刷しない"));
    check2_ = box("Check2", QStringLiteral("付加文字を印刷しない"));
    command1_ = new QPushButton(QStringLiteral("実行"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setDefault(true);
    command2_ = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    command2_->setObjectName(QStringLiteral("Command2"));

    // All places are in twips. On screen the boxes run Check3, Check1, Check2, and the buttons end
    // at 1800 + 375 = 2175, inside the client height of 2820 - 420 = 2400.
    twips::Place(label1_, 360, 180, 3000, 300);
    twips::Place(check3_, 600, 600, 2760, 300);
    twips::Place(check1_, 600, 960, 2760, 300);
    twips::Place(check2_, 600, 1320, 2760, 300);
    twips::Place(command1_, 480, 1800, 1215, 375);
    twips::Place(command2_, 1980, 1800, 1215, 375);
    // The size is the window's outer size; the client area is what is left
    // inside a frame and caption.
    setFixedSize(twips::ToPixels(kWidthTwips - 120), twips::ToPixels(kHeightTwips - 420));

    connect(command1_, &QPushButton::clicked, this, &HyperPrintDialog::Run);
    connect(command2_, &QPushButton::clicked, this, &QDialog::reject);
    CenterOnScreen(this);
}

// The choice is stored before accept() ends the modal loop, so Ask finds it when exec() returns.
// Nothing else fills choice_, which is why an empty value means the dialog was not confirmed.
void HyperPrintDialog::Run() {
    hyper::HyperPrintOptions options;
    options.skipPictures = check1_->isChecked();
    options.skipMarkers = check2_->isChecked();
    options.skipFrame = check3_->isChecked();
    choice_ = options;
    accept();
}

std::optional<hyper::HyperPrintOptions> HyperPrintDialog::Ask(QWidget* parent) {
    if (AskerOverride()) return AskerOverride()();
    HyperPrintDialog dialog(parent);
    dialog.exec();
    return dialog.Choice();
}

void HyperPrintDialog::SetAskerForTesting(Asker asker) {
    AskerOverride() = std::move(asker);
}
