#include "schedule/change_date_dialog.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "common/platform/ui/twips.h"
#include "common/widgets/month_grid.h"
#include "common/widgets/window_placement.h"

namespace {
constexpr int kWidth = 3330;
constexpr int kHeight = 3840;
// The heading's box as described, twips.
constexpr int kHeadingLeft = 240;
constexpr int kHeadingTop = 120;
constexpr int kHeadingHeight = 600;
// The least room kept on either side of the heading, twips.
constexpr int kHeadingMargin = 45;
// The heading in its two phrases: where the dialog is too narrow for them on
// one line, they go on two lines, broken between them.
constexpr char16_t kHeadingFirst[] = u"表示させたい日を";
constexpr char16_t kHeadingSecond[] = u"クリックしてください";

// The described box (2880 twips wide) is a little narrower than the heading
// in most fonts, and a wrap anywhere left its last character alone on a
// second line. The box is sized from the font's real width instead: one line
// where the dialog has room for it, else one line per phrase.
void FitHeading(QLabel* heading, int dialogWidth) {
    const QFontMetrics metrics(heading->font());
    const QString first = QString::fromUtf16(kHeadingFirst);
    const QString second = QString::fromUtf16(kHeadingSecond);
    // A pixel either side for the rounding of a fractional advance.
    auto widthOf = [&](const QString& text) { return metrics.horizontalAdvance(text) + 2; };
    const int room = dialogWidth - 2 * twips::ToPixels(kHeadingMargin);
    int width = widthOf(first + second);
    if (width <= room) {
        heading->setText(first + second);
    } else {
        heading->setText(first + u'\n' + second);
        width = std::max(widthOf(first), widthOf(second));
    }
    // Only a font too large for even a phrase per line is wrapped further.
    heading->setWordWrap(width > room);
    width = std::min(width, room);
    const QRect needed =
        metrics.boundingRect(QRect(0, 0, width, 1 << 16), Qt::TextWordWrap, heading->text());
    const int left = std::min(twips::ToPixels(kHeadingLeft), (dialogWidth - width) / 2);
    const int lines = int(heading->text().count(u'\n')) + 1;
    const int height =
        std::max({twips::ToPixels(kHeadingHeight), needed.height(), lines * metrics.lineSpacing()});
    heading->setGeometry(left, twips::ToPixels(kHeadingTop), width, height);
}

}  // namespace

ChangeDateDialog::ChangeDateDialog(int year, int month, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("表示日変更"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(twips::ToPixels(kWidth), twips::ToPixels(kHeight));

    auto* heading = new QLabel(this);
    heading->setObjectName(QStringLiteral("Label1"));
    FitHeading(heading, twips::ToPixels(kWidth));

    grid_ = new MonthGrid(MonthGrid::Placement{480, 1560, 1320, 1020, 2580, true}, this);

    auto* cancel = new QPushButton(QStringLiteral("中止"), this);
    cancel->setObjectName(QStringLiteral("Command2"));
    cancel->setAutoDefault(false);
    twips::Place(cancel, 1080, 3180, 1095, 420);

    connect(grid_, &MonthGrid::DayClicked, this, &ChangeDateDialog::DatePicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);

    grid_->ShowMonth(year, month);
    CenterOnScreen(this);
}
