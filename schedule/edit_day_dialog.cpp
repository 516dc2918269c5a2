/*
 * Lays out a fixed-size, application-modal editor for one day's lines and reports the user's
 * choice through signals, leaving file access to the caller. Positions and sizes are given in
 * twips and converted to pixels. The text goes in with plain line breaks and is read back from the
 * box when it is registered.
 */
#include "schedule/edit_day_dialog.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/platform/ui/twips.h"
#include "common/widgets/window_placement.h"

namespace {
constexpr int kWidth = 6885;
constexpr int kHeight = 5250;
}  // namespace

EditDayDialog::EditDayDialog(const QString& collectedText, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Sed"));
    setWindowTitle(QStringLiteral("スケジュール編集"));
    // Closing deletes the object, so it must be created with new and not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(twips::ToPixels(kWidth), twips::ToPixels(kHeight));

    auto* heading = new QLabel(QStringLiteral("スケジュールの編集"), this);
    heading->setObjectName(QStringLiteral("Label1"));
    twips::Place(heading, 240, 120, 3000, 300);

    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("Text1"));
    text_->setFont(QFont(QStringLiteral("ＭＳ 明朝"), 12));
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    twips::Place(text_, 240, 480, 6375, 3735);
    // The collected text ends each line with CR LF; the box holds plain lines
    // and the write-back turns its line breaks into CR LF again.
    QString shown = collectedText;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text_->setPlainText(shown);
    // Read back from the box instead of copied from shown, because the widget may normalise
    // characters; otherwise HoldsTypedText could report an untouched text as changed.
    shown_ = text_->toPlainText();

    struct ButtonSpec {
        const char16_t* caption;
        const char* name;
        int left;
    };
    const ButtonSpec specs[] = {
        {u"ｷｬﾝｾﾙ", "Command2", 240}, {u"全ｸﾘｱ", "Command3", 2760}, {u"登録", "Command1", 5280}};
    QPushButton* buttons[3];
    for (int i = 0; i < 3; ++i) {
        buttons[i] = new QPushButton(QString::fromUtf16(specs[i].caption), this);
        buttons[i]->setObjectName(QLatin1String(specs[i].name));
        // Keeps Enter from pressing a button by default.
        buttons[i]->setAutoDefault(false);
        twips::Place(buttons[i], specs[i].left, 4380, 1335, 495);
    }
    connect(buttons[0], &QPushButton::clicked, this, &EditDayDialog::CancelRequested);
    // Empties the box only; the file is unaffected until the text is registered.
    connect(buttons[1], &QPushButton::clicked, text_, &QPlainTextEdit::clear);
    connect(buttons[2], &QPushButton::clicked, this, [this] { emit RegisterRequested(Text()); });

    CenterOnScreen(this);
    text_->setFocus();
}

QString EditDayDialog::Text() const {
    return text_->toPlainText();
}
