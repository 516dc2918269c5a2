#include "schedule/change_date_dialog.h"

#include <QLabel>
#include <QPushButton>

#include "common/platform/ui/twips.h"
#include "common/widgets/month_grid.h"
#include "common/widgets/window_placement.h"

namespace {
constexpr int kWidth = 3330;
constexpr int kHeight = 3840;
}  // namespace

ChangeDateDialog::ChangeDateDialog(int year, int month, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("表示日変更"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(twips::ToPixels(kWidth), twips::ToPixels(kHeight));

    auto* heading = new QLabel(QStringLiteral("表示させたい日をクリックしてください"), this);
    heading->setObjectName(QStringLiteral("Label1"));
    heading->setWordWrap(true);
    twips::Place(heading, 240, 120, 2880, 600);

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
