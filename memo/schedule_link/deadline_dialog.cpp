/*
 * Shows a modal dialog in which a deadline is picked or typed, and returns it as text. The month
 * grid and the step buttons only rewrite the three text boxes, so the boxes hold the whole state
 * until OK. Accept then composes and checks their text and stores it in deadlineText_, while
 * Cancel empties that field. Ask runs the whole exchange, unless an asker has been set to answer
 * in the dialog's place.
 */
#include "memo/schedule_link/deadline_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/platform/ui/prompt_service.h"
#include "common/platform/ui/twips.h"
#include "common/widgets/month_grid.h"
#include "memo/schedule_link/core/deadline_rules.h"

namespace {

// Where the month grid stands in this dialog: further down than in the
// schedule program's dialogs, with the year written without a leading blank.
constexpr MonthGrid::Placement kGridPlacement{240, 1320, 1080, 780, 2340, false};

// A function-local static is built on first use, so it does not depend on the initialisation order
// of other globals.
DeadlineDialog::Asker& AskerOverride() {
    static DeadlineDialog::Asker asker;
    return asker;
}

QString TwoDigits(int n) {
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

}  // namespace

// The month shown, the first date and hour, and the year assumed for a date typed without one all
// come from `now`, not from the system clock.
DeadlineDialog::DeadlineDialog(const QDateTime& now, QWidget* parent)
    : QDialog(parent), referenceYear_(now.date().year()) {
    setObjectName(QStringLiteral("Form13"));
    setWindowTitle(QStringLiteral("締め切り日設定"));
    setModal(true);
    const QRect frame = twips::ToPixels(0, 0, kWidthTwips, kHeightTwips);
    setFixedSize(frame.size());
    const QSize screen = screen_source::ScreenSizeTwips();
    // Half of the space left over on each axis centres the dialog on the screen; only the top left
    // corner of the converted rectangle is used, hence the zero size.
    move(twips::ToPixels((screen.width() - kWidthTwips) / 2, (screen.height() - kHeightTwips) / 2,
                         0, 0)
             .topLeft());

    label1_ = new QLabel(QStringLiteral("締め切り日を設定してください"), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    twips::Place(label1_, 240, 240, 6100, 330);

    grid_ = new MonthGrid(kGridPlacement, this);
    grid_->ShowMonth(now.date().year(), now.date().month());

    auto makeBox = [this](const char* name, int left, int top, int width) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(name));
        twips::Place(box, left, top, width, 360);
        return box;
    };
    auto makeLabel = [this](const QString& name, const QString& caption, int left, int top) {
        auto* label = new QLabel(caption, this);
        label->setObjectName(name);
        twips::Place(label, left, top, 300, 360);
        return label;
    };

    // Date row: the box and its one-day steps.
    text1_ = makeBox("Text1", 3000, 780, 1380);
    text1_->setText(deadline::DateBoxText(now.date()));
    command3_ << Button(QStringLiteral("Command3(0)"), QStringLiteral("▲"), 4400, 780, 330, 180)
              << Button(QStringLiteral("Command3(1)"), QStringLiteral("▼"), 4400, 960, 330, 180);

    // Time row: hour and minute, each with its steps.
    text2_ = makeBox("Text2", 3000, 1440, 600);
    // Only the hour is taken from `now`, and the minute box starts at "00": opened at 14:37, the
    // dialog proposes 14:00.
    text2_->setText(TwoDigits(now.time().hour()));
    makeLabel(QStringLiteral("Label2(0)"), QStringLiteral("時"), 3640, 1440);
    command4_ << Button(QStringLiteral("Command4(0)"), QStringLiteral("▲"), 3940, 1440, 330, 180)
              << Button(QStringLiteral("Command4(1)"), QStringLiteral("▼"), 3940, 1620, 330, 180);
    text3_ = makeBox("Text3", 4500, 1440, 600);
    text3_->setText(QStringLiteral("00"));
    makeLabel(QStringLiteral("Label2(1)"), QStringLiteral("分"), 5140, 1440);
    command5_ << Button(QStringLiteral("Command5(0)"), QStringLiteral("▲"), 5440, 1440, 330, 180)
              << Button(QStringLiteral("Command5(1)"), QStringLiteral("▼"), 5440, 1620, 330, 180);

    command6_ =
        Button(QStringLiteral("Command6"), QStringLiteral("時刻不要"), 3000, 2040, 1500, 375);
    command1_ = Button(QStringLiteral("Command1"), QStringLiteral("OK"), 3000, 2580, 1500, 375);
    command2_ = Button(QStringLiteral("Command2"), QStringLiteral("ｷｬﾝｾﾙ"), 4680, 2580, 1500, 375);
    // Enter in a text box presses OK, as this is the default button and Button() turns autoDefault
    // off for the others.
    command1_->setDefault(true);

    connect(grid_, &MonthGrid::DayClicked, this,
            [this](const QDate& day) { text1_->setText(deadline::DateBoxText(day)); });
    for (int i = 0; i < 2; ++i) {
        // Index 0 is the ▲ button and steps up, index 1 the ▼ button and steps down, so the order
        // in which the pairs were filled above matters. The lambdas copy the direction because it
        // ends with each pass of the loop.
        const int direction = i == 0 ? 1 : -1;
        connect(command3_[i], &QPushButton::clicked, this, [this, direction] {
            // A date box that cannot be read as a date stays as typed.
            if (const auto next = deadline::StepDate(text1_->text(), direction, referenceYear_))
                text1_->setText(*next);
        });
        connect(command4_[i], &QPushButton::clicked, this, [this, direction] {
            text2_->setText(deadline::StepHour(text2_->text(), direction));
        });
        connect(command5_[i], &QPushButton::clicked, this, [this, direction] {
            text3_->setText(deadline::StepMinute(text3_->text(), direction));
        });
    }
    // Empty time boxes become "00" in Accept, and DeadlineEntryLines writes a deadline at 00:00
    // without a time.
    connect(command6_, &QPushButton::clicked, this, [this] {
        text2_->clear();
        text3_->clear();
    });
    connect(command1_, &QPushButton::clicked, this, &DeadlineDialog::Accept);
    connect(command2_, &QPushButton::clicked, this, &DeadlineDialog::Cancel);
}

// The dialog is the button's parent and deletes it; callers only keep the pointer.
QPushButton* DeadlineDialog::Button(const QString& name, const QString& caption, int left, int top,
                                    int width, int height) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setAutoDefault(false);
    twips::Place(button, left, top, width, height);
    return button;
}

void DeadlineDialog::Accept() {
    // The zeros are written into the boxes themselves, so after a failed check the user sees the
    // time that was tested.
    if (text2_->text().isEmpty()) text2_->setText(QStringLiteral("00"));
    if (text3_->text().isEmpty()) text3_->setText(QStringLiteral("00"));
    const QString text =
        deadline::ComposeDeadlineText(text1_->text(), text2_->text(), text3_->text());
    // The dialog stays with what was typed, so it can be put right.
    if (!deadline::IsValidDeadlineText(text)) {
        Prompts().Warn(deadline::InvalidDeadlineMessage());
        text1_->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The text is stored only once it has passed the check, so a rejected entry never reaches
    // deadlineText_.
    deadlineText_ = text;
    accept();
}

void DeadlineDialog::Cancel() {
    deadlineText_.clear();
    reject();
}

QString DeadlineDialog::Ask(const QDateTime& now, QWidget* parent) {
    if (AskerOverride()) return AskerOverride()(now, parent);
    DeadlineDialog dialog(now, parent);
    // The result code of exec() is not needed, since the stored text carries the answer and Cancel
    // leaves it empty.
    dialog.exec();
    return dialog.DeadlineText();
}

void DeadlineDialog::SetAskerForTesting(Asker asker) {
    // The asker stays in force for later calls to Ask; setting an empty one brings the real dialog
    // back.
    AskerOverride() = std::move(asker);
}
