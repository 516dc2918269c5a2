/*
 * Asks for a search text in a modal dialog and returns the answer by value. Ask is the entry: it
 * runs the dialog, whose buttons fill result_ through Start or Cancel before closing it, and then
 * copies the result out. A replacement function set for tests is asked first, and then no dialog
 * is built.
 */
#include "memo/list/search_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/platform/ui/twips.h"
#include "common/widgets/window_placement.h"

namespace {
SearchDialog::Asker& AskerOverride() {
    static SearchDialog::Asker asker;
    return asker;
}
}  // namespace

SearchDialog::SearchDialog(const QStringList& offered, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form12"));
    setWindowTitle(QStringLiteral("検索"));
    setModal(true);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    label1_ = new QLabel(QStringLiteral("検索："), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    combo1_ = new QComboBox(this);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    combo1_->setEditable(true);
    // The list grows only by a search, not by Enter in the box.
    combo1_->setInsertPolicy(QComboBox::NoInsert);
    combo1_->addItems(offered);
    // An editable combo box takes its first added item as current, so the selection and the text
    // are both cleared to open with an empty box.
    combo1_->setCurrentIndex(-1);
    combo1_->setEditText(QString());
    check1_ = new QCheckBox(QStringLiteral("大文字／小文字の区別"), this);
    check1_->setObjectName(QStringLiteral("Check1"));
    check1_->setChecked(false);
    command1_ = new QPushButton(QStringLiteral("検索開始"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setDefault(true);
    command2_ = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    command2_->setObjectName(QStringLiteral("Command2"));

    twips::Place(label1_, 120, 180, 735, 300);
    twips::Place(combo1_, 840, 150, 4485, 330);
    twips::Place(check1_, 840, 660, 2400, 300);
    twips::Place(command1_, 3120, 600, 1095, 375);
    twips::Place(command2_, 4260, 600, 1095, 375);
    // The described size is the window's outer size; the client area is
    // what is left inside a frame and caption.
    setFixedSize(twips::ToPixels(kWidthTwips - 120), twips::ToPixels(kHeightTwips - 420));

    connect(command1_, &QPushButton::clicked, this, &SearchDialog::Start);
    connect(command2_, &QPushButton::clicked, this, &SearchDialog::Cancel);
    connect(combo1_->lineEdit(), &QLineEdit::returnPressed, this, &SearchDialog::Start);
    CenterOnScreen(this);
    combo1_->setFocus();
}

// The text is appended without looking for duplicates: with "a" and "b" listed, a search for "a"
// returns "a", "b", "a".
void SearchDialog::Start() {
    result_.outcome = Result::Outcome::Search;
    result_.text = combo1_->currentText();
    result_.matchCase = check1_->isChecked();
    result_.items.clear();
    for (int i = 0; i < combo1_->count(); ++i) result_.items << combo1_->itemText(i);
    result_.items << result_.text;
    accept();
}

// Escape and the window's close button do not come through here, so they leave the outcome at
// Closed, which the caller can tell from Cancel.
void SearchDialog::Cancel() {
    result_.outcome = Result::Outcome::Cancel;
    result_.text.clear();
    reject();
}

SearchDialog::Result SearchDialog::Ask(const QStringList& offered, QWidget* parent) {
    if (AskerOverride()) return AskerOverride()(offered);
    SearchDialog dialog(offered, parent);
    dialog.exec();
    return dialog.GetResult();
}

void SearchDialog::SetAskerForTesting(Asker asker) {
    AskerOverride() = std::move(asker);
}
