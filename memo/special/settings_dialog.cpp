/*
 * Builds the fixed-size settings form, fills it from a set of values and hands the edited set
 * back, without touching the host's settings itself. EditSettings drives the exchange: it takes
 * the values to show from the host, runs the dialog modally and stores the result only if the
 * dialog was accepted. Inside the dialog, the event filter notes which program box last had the
 * focus so that Browse knows where to put its choice, and Set accepts only when the texts can be
 * stored.
 */
#include "memo/special/settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/codepage.h"
#include "common/platform/launcher.h"
#include "common/platform/ui/control_name.h"
#include "common/platform/ui/prompt_service.h"
#include "common/platform/ui/twips.h"
#include "common/widgets/window_placement.h"
#include "memo/document/memo_document.h"
#include "memo/window/memo_host.h"

namespace {

// Twips, 1440 to the inch: the form is 3.75 by 2.375 inches.
constexpr int kFormWidth = 5400;
constexpr int kFormHeight = 3420;
// All three colour bytes are equal, so this is the same grey in either byte order.
constexpr quint32 kFormBackground = 0xC0C0C0;

const char16_t kBrowseTitle[] = u"ファイル選択";
// Captions and patterns alternate between the bars: the first pair lists programs, the second
// every file.
const char16_t kBrowseFilter[] = u"EXE File (*.EXE)|*.EXE|All Files (*.*)|*.*|";

QLabel* AddLabel(QWidget* parent, const QString& text, int left, int top, int width) {
    auto* label = new QLabel(text, parent);
    twips::Place(label, left, top, width, 255);
    return label;
}

QComboBox* AddCombo(QWidget* parent, const char* name, const QStringList& items) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(true);
    // Keeps Enter from adding the typed text to the list; the text still stays in the edit field.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    return combo;
}

// The file dialog's default extension: a typed name without one gets ".EXE".
QString WithDefaultExtension(const QString& path) {
    const QFileInfo info(path);
    // Only the file name is searched for a dot, so one in a folder name does not count. "REC"
    // becomes "REC.EXE" unless a file "REC" exists, while "REC.COM" stays as it is.
    if (!info.fileName().contains(u'.') && !info.exists()) return path + QStringLiteral(".EXE");
    return path;
}

}  // namespace

SettingsDialog::SettingsDialog(const special::SettingsDialogValues& start,
                               const QString& memoFileDir, QWidget* parent)
    : QDialog(parent), memoFileDir_(memoFileDir) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("設定"));
    // Fixed single border: no resizing, no minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, vbcolor::ToColor(kFormBackground));
    setPalette(grey);

    AddLabel(this, QStringLiteral("エディタ"), 120, 165, 1000);
    AddLabel(this, QStringLiteral("録音ソフト"), 120, 585, 1000);
    for (int i = 0; i < 2; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(ControlArrayName("Text1", i));
        // Rows are 420 twips apart, which puts the boxes at 120 and 540, each 45 above the top of
        // its label at 165 or 585.
        twips::Place(box, 1200, 120 + 420 * i, 2940, 345);
        // Lets eventFilter see the box gain the focus, which is how Browse learns its target.
        box->installEventFilter(this);
        programBoxes_ << box;
    }
    programBoxes_[0]->setText(start.editorProgram);
    programBoxes_[1]->setText(start.soundProgram);

    auto* browse = new QPushButton(QStringLiteral("参照"), this);
    browse->setObjectName(QStringLiteral("Command3"));
    twips::Place(browse, 4260, 105, 1020, 375);
    connect(browse, &QPushButton::clicked, this, &SettingsDialog::Browse);

    scheduleCheck_ = new QCheckBox(QStringLiteral("スケジュールのチェック"), this);
    scheduleCheck_->setObjectName(QStringLiteral("Check2"));
    twips::Place(scheduleCheck_, 120, 1005, 4000, 300);
    scheduleCheck_->setChecked(start.scheduleCheck);

    auto* phone = new QGroupBox(QStringLiteral("電話の設定"), this);
    phone->setObjectName(QStringLiteral("Frame1"));
    twips::Place(phone, 120, 1410, 5160, 1260);
    // From here on, positions are relative to the frame: a top of 330 inside it is 1740 on the
    // form, as the frame starts at 1410.
    AddLabel(phone, QStringLiteral("ﾀﾞｲﾔﾙ："), 120, 330, 900);
    const QString dialCaptions[2] = {QStringLiteral("ﾄｰﾝ"), QStringLiteral("ﾊﾟﾙｽ")};
    for (int i = 0; i < 2; ++i) {
        // Radio buttons under one parent exclude each other, so Values needs to read only the
        // second one.
        auto* option = new QRadioButton(dialCaptions[i], phone);
        option->setObjectName(ControlArrayName("Option1", i));
        twips::Place(option, 1080 + 1080 * i, 300, 1000, 300);
        dialModes_ << option;
    }
    // Neither button is checked when created, so one must be chosen here for the group to show a
    // mode.
    dialModes_[start.pulseDial ? 1 : 0]->setChecked(true);

    AddLabel(phone, QStringLiteral("ﾎﾟｰﾄ："), 120, 810, 720);
    port_ = AddCombo(phone, "Combo1",
                     {QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"),
                      QStringLiteral("COM4")});
    twips::Place(port_, 840, 765, 1380, 345);
    AddLabel(phone, QStringLiteral("ﾎﾞｰﾚｰﾄ："), 2460, 810, 1020);
    speed_ = AddCombo(phone, "Combo2",
                      {QStringLiteral("1200"), QStringLiteral("2400"), QStringLiteral("4800"),
                       QStringLiteral("9600"), QStringLiteral("19200")});
    twips::Place(speed_, 3480, 765, 1500, 345);
    // Typed text is kept as it is, also a port or speed the lists lack.
    port_->setEditText(start.port);
    speed_->setEditText(start.speed);

    auto* set = new QPushButton(QStringLiteral("設定"), this);
    set->setObjectName(QStringLiteral("Command1"));
    // Enter in a text field presses the default button, so that route also passes the check in
    // Set.
    set->setDefault(true);
    twips::Place(set, 2820, 2820, 1140, 405);
    connect(set, &QPushButton::clicked, this, &SettingsDialog::Set);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QStringLiteral("Command2"));
    twips::Place(cancel, 4140, 2820, 1140, 405);
    // reject() ends exec() with a result other than Accepted, so EditSettings stores nothing.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The size is settled first, because the centred position depends on it.
    setFixedSize(twips::ToPixels(kFormWidth), twips::ToPixels(kFormHeight));
    CenterOnScreen(this);
}

// Reads the widgets as they stand at the call. Set uses it to check the texts before closing, and
// EditSettings calls it again after exec() to get what to store.
special::SettingsDialogValues SettingsDialog::Values() const {
    special::SettingsDialogValues values;
    values.editorProgram = programBoxes_[0]->text();
    values.soundProgram = programBoxes_[1]->text();
    values.scheduleCheck = scheduleCheck_->isChecked();
    values.pulseDial = dialModes_[1]->isChecked();
    values.port = port_->currentText();
    values.speed = speed_->currentText();
    return values;
}

bool SettingsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // The cast only gives the pointer the list's element type for the search; nothing is read
        // through it. An object that is not in the list gives -1.
        const int index = int(programBoxes_.indexOf(static_cast<QLineEdit*>(watched)));
        // The index outlasts the focus, since pressing 参照 can move the focus away before Browse
        // runs. Until a box has had the focus it is 0, the editor box.
        if (index >= 0) browseTarget_ = index;
    }
    // The event is passed on, so the box still handles its own focus change.
    return QDialog::eventFilter(watched, event);
}

void SettingsDialog::Browse() {
    int filterIndex = 1;
    const std::optional<QString> chosen =
        Prompts().OpenFileName(QString::fromUtf16(kBrowseTitle), QDir::currentPath(),
                               QString::fromUtf16(kBrowseFilter), &filterIndex);
    // A cancelled or empty choice leaves the box alone, yet the working folder is set back either
    // way. The path is made absolute before that, because a relative one would be resolved against
    // the working folder.
    if (chosen && !chosen->isEmpty()) {
        // Quoted when it holds blanks, or its words would be read as the
        // program and its first arguments.
        programBoxes_[browseTarget_]->setText(
            QuoteProgram(QFileInfo(WithDefaultExtension(*chosen)).absoluteFilePath()));
    }
    // The dialog may have moved the working folder; the memo files are found
    // relative to it.
    QDir::setCurrent(memoFileDir_);
}

void SettingsDialog::Set() {
    const QString unstorable = special::UnstorableCharacters(Values());
    if (unstorable.isEmpty()) {
        accept();
        return;
    }
    // Said now, while the text can still be put right; at the close the
    // setting would only be left out of the file.
    Prompts().Warn(QStringLiteral("次の文字は設定ファイルに保存できません：%1\n"
                                  "別の文字に直してください。")
                       .arg(unstorable));
    // Both lists must keep the same order, because the index of a bad text picks the box to focus.
    // If only the port cannot be encoded, the loop passes 0 and 1 and stops at 2, port_. With
    // several bad texts the first gets the focus.
    const QList<QWidget*> boxes{programBoxes_[0], programBoxes_[1], port_, speed_};
    const QStringList texts{programBoxes_[0]->text(), programBoxes_[1]->text(),
                            port_->currentText(), speed_->currentText()};
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        if (cp932::Unencodable(texts[i]).isEmpty()) continue;
        boxes[i]->setFocus();
        break;
    }
}

void EditSettings(MemoHost* host) {
    SettingsDialog dialog(special::ShownSettingsValues(host->Settings()),
                          host->Document().MemoFileDir(), host->HostWidget());
    // The dialog is a local object that closing only hides, so its widgets can still be read
    // below.
    if (dialog.exec() != QDialog::Accepted) return;
    special::StoreSettingsValues(dialog.Values(), host->MutableSettings());
}
