/*
 * Collects the text and link of one marker or picture and hands them to its owner through the
 * `registered` callback. The owner sets the mode and item text before showing the dialog; Register
 * then checks the texts, builds the link, calls back and resets the fields. The dialog stores no
 * items itself, and a failed check leaves it open with the input intact.
 */
#include "memo/hyper/item_dialog.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/platform/ui/prompt_service.h"
#include "common/platform/ui/twips.h"
#include "common/widgets/window_placement.h"
#include "memo/hyper/core/hyper_compose.h"

namespace {

const QString kLabelCaption = QStringLiteral("文字列");
const QString kPictureCaption = QStringLiteral("画像ﾌｧｲﾙ");

}  // namespace

ItemDialog::ItemDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("登録"));
    // Not modal, so show() returns at once and the memo windows stay usable while the dialog is
    // open.
    setModal(false);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, vbcolor::ToColor(0xE0E0E0));
    setPalette(grey);
    setAutoFillBackground(true);

    kindLabel_ = new QLabel(kLabelCaption, this);
    kindLabel_->setObjectName(QStringLiteral("Label1"));
    itemText_ = new QLineEdit(this);
    itemText_->setObjectName(QStringLiteral("Text1"));
    animation_ = new QCheckBox(QStringLiteral("アニメ"), this);
    animation_->setObjectName(QStringLiteral("Check1"));
    // Hidden until the window finds that the file names an animation and calls ShowAnimationBox.
    animation_->hide();
    note_ = new QRadioButton(QStringLiteral("ﾎﾟｯﾌﾟｱｯﾌﾟ"), this);
    note_->setObjectName(QStringLiteral("Option1"));
    // The two radio buttons share a parent, so Qt keeps them exclusive and checking one clears the
    // other.
    note_->setChecked(true);
    command_ = new QRadioButton(QStringLiteral("ｺﾏﾝﾄﾞ"), this);
    command_->setObjectName(QStringLiteral("Option2"));
    browse_ = new QPushButton(QStringLiteral("ﾌｧｲﾙ参照"), this);
    browse_->setObjectName(QStringLiteral("Command3"));
    link_ = new QPlainTextEdit(this);
    link_->setObjectName(QStringLiteral("Text2"));
    registerButton_ = new QPushButton(QStringLiteral("登   録"), this);
    registerButton_->setObjectName(QStringLiteral("Command1"));
    cancelButton_ = new QPushButton(QStringLiteral("取り消し"), this);
    cancelButton_->setObjectName(QStringLiteral("Command2"));

    twips::Place(kindLabel_, 120, 150, 1095, 255);
    twips::Place(itemText_, 1260, 100, 3615, 330);
    twips::Place(animation_, 3840, 480, 1035, 255);
    twips::Place(note_, 120, 520, 1575, 255);
    twips::Place(command_, 1740, 520, 1095, 255);
    twips::Place(browse_, 2880, 480, 915, 330);
    twips::Place(link_, 120, 900, 4755, 1455);
    twips::Place(registerButton_, 1260, 2460, 1455, 435);
    twips::Place(cancelButton_, 2880, 2460, 1455, 435);
    const QRect size = twips::ToPixels(0, 0, 5010, 3000);
    setFixedSize(size.size());

    connect(browse_, &QPushButton::clicked, this, &ItemDialog::Browse);
    connect(registerButton_, &QPushButton::clicked, this, &ItemDialog::Register);
    // Cancelling hides the dialog without clearing it: the picture's file name stays, so the
    // waiting picture can be dropped again.
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    CenterOnScreen(this);
}

void ItemDialog::SetMode(Mode mode) {
    mode_ = mode;
    kindLabel_->setText(mode == Mode::Label ? kLabelCaption : kPictureCaption);
    // Picture mode does not bring the box back, because that depends on the file and not on the
    // mode.
    if (mode == Mode::Label) animation_->hide();
}

// Changes only the button's caption; whether an item goes straight into the body is decided by the
// window.
void ItemDialog::SetAppending(bool appending) {
    registerButton_->setText(appending ? QStringLiteral("追　加") : QStringLiteral("登   録"));
}

void ItemDialog::SetItemText(const QString& text) {
    itemText_->setText(text);
}
QString ItemDialog::ItemText() const {
    return itemText_->text();
}
void ItemDialog::ClearLink() {
    link_->clear();
}
void ItemDialog::ShowAnimationBox(bool shown) {
    animation_->setVisible(shown);
}

void ItemDialog::Browse() {
    // Set before the file prompt opens, so the link counts as a command even if the prompt is
    // cancelled.
    command_->setChecked(true);
    int filterIndex = 1;
    const std::optional<QString> file = Prompts().OpenFileName(
        QStringLiteral("ファイル参照"), QDir::currentPath(),
        QStringLiteral("All Files (*.*)|*.*|EXE File (*.EXE)|*.EXE|"), &filterIndex);
    if (file) link_->setPlainText(QDir::toNativeSeparators(*file));
}

void ItemDialog::Register() {
    const hyper::CheckedItemTexts texts =
        hyper::CheckItemTexts(itemText_->text(), link_->toPlainText());
    // Returns before the callback and the resets, so the user can correct the link and register
    // again.
    if (texts.problem == hyper::ItemTextProblem::BracketInLink) {
        Prompts().Warn(hyper::kBracketInLinkMessage.toString());
        return;
    }
    const QString link = hyper::ComposeLinkText(texts.link, command_->isChecked());
    // A tick left in a hidden box does not count. isHidden looks at the box's own state, whereas
    // isVisible would also depend on the dialog being on screen.
    const bool animation =
        mode_ == Mode::Picture && !animation_->isHidden() && animation_->isChecked();
    // Calling an empty std::function would throw, hence the test. The callback runs before the
    // dialog closes, and the window reads CurrentMode() in it.
    if (registered) registered(texts.caption, link, animation);
    // Each showing starts afresh: an empty file name, a note, no animation.
    itemText_->clear();
    // Only a completed registration gets here; the caller already has the texts, so clearing the
    // fields loses nothing.
    link_->clear();
    note_->setChecked(true);
    animation_->setChecked(false);
    animation_->hide();
    accept();
}
