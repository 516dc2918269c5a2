/*
 * Lays out a fixed-size entry dialog and passes its three texts on by signal. The date box alone
 * holds the date: the arrows and the month grid write into it, and Register reads it back as text.
 * The schedule box can take in line breaks, so it is cut to its first line both when the note box
 * gains focus and again on registering.
 */
#include "schedule/add_entry_dialog.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/clock.h"
#include "common/platform/ui/prompt_service.h"
#include "common/platform/ui/twips.h"
#include "common/two_digit_date.h"
#include "common/widgets/month_grid.h"
#include "common/widgets/window_placement.h"
#include "schedule/core/date_input.h"
#include "schedule/core/entry_add.h"

namespace {

// In twips, like the coordinates given to twips::Place; setFixedSize needs them converted to
// pixels.
constexpr int kWidth = 7275;
constexpr int kHeight = 4425;

QLabel* NamedLabel(const QString& text, const QString& name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

AddEntryDialog::AddEntryDialog(const QDate& day, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("スケジュール追加"));
    // Closing also deletes the dialog, so it must be created with new, and a plain pointer to it
    // dangles afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(twips::ToPixels(kWidth), twips::ToPixels(kHeight));

    twips::Place(NamedLabel(QStringLiteral("スケジュールを追加してください"),
                            QStringLiteral("Label1(0)"), this),
                 240, 120, 3600, 300);

    twips::Place(NamedLabel(QStringLiteral("日付"), QStringLiteral("Label1(1)"), this), 240, 660,
                 600, 300);
    dateBox_ = new QLineEdit(this);
    dateBox_->setObjectName(QStringLiteral("Text2"));
    twips::Place(dateBox_, 960, 600, 1320, 360);
    auto* later = new QPushButton(QStringLiteral("▲"), this);
    later->setObjectName(QStringLiteral("Command1(0)"));
    twips::Place(later, 2340, 600, 360, 360);
    auto* earlier = new QPushButton(QStringLiteral("▼"), this);
    earlier->setObjectName(QStringLiteral("Command1(1)"));
    twips::Place(earlier, 2700, 600, 360, 360);
    // Clicking an arrow leaves the caret where it was, and Tab passes the arrows by.
    for (QPushButton* b : {later, earlier}) b->setFocusPolicy(Qt::NoFocus);

    twips::Place(NamedLabel(QStringLiteral("スケジュール"), QStringLiteral("Label1(2)"), this), 240,
                 1140, 1500, 300);
    scheduleBox_ = new QPlainTextEdit(this);
    scheduleBox_->setObjectName(QStringLiteral("Text1"));
    // With no scroll bars and no wrapping the box looks like a single-line field, yet pasted text
    // can still bring in line breaks; CutScheduleAtLineBreak deals with those.
    scheduleBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scheduleBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scheduleBox_->setLineWrapMode(QPlainTextEdit::NoWrap);
    scheduleBox_->setTabChangesFocus(true);
    twips::Place(scheduleBox_, 240, 1440, 3480, 360);

    twips::Place(NamedLabel(QStringLiteral("補足説明"), QStringLiteral("Label1(3)"), this), 240,
                 1980, 1500, 300);
    noteBox_ = new QPlainTextEdit(this);
    noteBox_->setObjectName(QStringLiteral("Text3"));
    noteBox_->setTabChangesFocus(true);
    twips::Place(noteBox_, 240, 2280, 3480, 1680);

    grid_ = new MonthGrid(MonthGrid::Placement{3960, 1200, 960, 660, 6060, true}, this);

    auto* registerButton = new QPushButton(QStringLiteral("登録"), this);
    registerButton->setObjectName(QStringLiteral("Command2"));
    twips::Place(registerButton, 3960, 3480, 1335, 480);
    auto* cancelButton = new QPushButton(QStringLiteral("中止"), this);
    cancelButton->setObjectName(QStringLiteral("Command3"));
    twips::Place(cancelButton, 5520, 3480, 1335, 480);
    // Push buttons in a QDialog are auto-default unless told otherwise. With that off, Enter in
    // the date box presses neither of these.
    registerButton->setAutoDefault(false);
    cancelButton->setAutoDefault(false);

    // eventFilter needs the schedule box for its Enter key and the note box for its focus change.
    scheduleBox_->installEventFilter(this);
    noteBox_->installEventFilter(this);
    connect(later, &QPushButton::clicked, this, [this] { StepDate(1); });
    connect(earlier, &QPushButton::clicked, this, [this] { StepDate(-1); });
    connect(grid_, &MonthGrid::DayClicked, this,
            [this](const QDate& picked) { dateBox_->setText(twodigit::DateText(picked)); });
    connect(registerButton, &QPushButton::clicked, this, &AddEntryDialog::Register);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::close);

    dateBox_->setText(twodigit::DateText(day));
    grid_->ShowMonth(day.year(), day.month());
    CenterOnScreen(this);
    scheduleBox_->setFocus();
}

// Today's year stands in for a missing one, and text that is no date stays untouched. With
// 24/02/28 in the box, ▲ gives 24/02/29.
void AddEntryDialog::StepDate(int days) {
    const auto stepped =
        schedule::StepDateText(dateBox_->text(), days, clock_source::Today().year());
    if (stepped) dateBox_->setText(*stepped);
}

void AddEntryDialog::CutScheduleAtLineBreak() {
    const QString text = scheduleBox_->toPlainText();
    const QString firstLine = schedule::FirstLineOf(text);
    // setPlainText resets the caret and the undo history, so it is called only when there is
    // something to cut.
    if (firstLine != text) scheduleBox_->setPlainText(firstLine);
}

bool AddEntryDialog::HoldsTypedText() const {
    return !scheduleBox_->toPlainText().isEmpty() || !noteBox_->toPlainText().isEmpty();
}

void AddEntryDialog::Register() {
    // The note box may not have had focus since a paste, so the cut is repeated here, before the
    // text is checked and sent.
    CutScheduleAtLineBreak();
    const QString schedule = scheduleBox_->toPlainText();
    if (!schedule::NewEntryIsComplete(dateBox_->text(), schedule)) {
        Prompts().Message(QStringLiteral("スケジュールを記入してください"), windowTitle(),
                          PromptButtons::Ok, PromptIcon::None);
        return;
    }
    // A receiver may close the dialog during this signal: WA_DeleteOnClose deletes it later, from
    // the event loop.
    emit RegisterRequested(NewScheduleEntry{dateBox_->text(), schedule, noteBox_->toPlainText()});
}

bool AddEntryDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scheduleBox_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Moving the focus sends FocusIn to the note box, which runs the cut below. Returning
            // true swallows the key, so no line break is typed.
            noteBox_->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    // The event is not consumed, so the note box still handles gaining focus as usual.
    if (watched == noteBox_ && event->type() == QEvent::FocusIn) CutScheduleAtLineBreak();
    return QDialog::eventFilter(watched, event);
}
