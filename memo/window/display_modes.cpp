// Layout of the main window, the index display modes and the two fonts.
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTextCursor>

#include "common/platform/ui/prompt_service.h"
#include "common/platform/ui/twips.h"
#include "memo/window/drawing_box.h"
#include "memo/window/file_tab_strip.h"
#include "memo/window/index_grid.h"
#include "memo/window/main_window.h"

namespace {

// Changes some fields of a widget's twips rectangle and keeps the others.
struct TwipsEdit {
    std::optional<int> left = std::nullopt;
    std::optional<int> top = std::nullopt;
    std::optional<int> width = std::nullopt;
    std::optional<int> height = std::nullopt;
};
void Adjust(QWidget* widget, const TwipsEdit& edit) {
    const QRect now = twips::GeometryInTwips(widget);
    twips::Place(widget, edit.left.value_or(now.x()), edit.top.value_or(now.y()),
                 edit.width.value_or(now.width()), edit.height.value_or(now.height()));
}

// The client area: the surface below the menu bar that holds the controls.
// A window not shown yet has not laid it out for its current size.
QSize ClientArea(QMainWindow* window) {
    if (!window->isVisible()) {
        window->layout()->invalidate();
        window->layout()->activate();
    }
    return window->centralWidget()->size();
}

// The widest text the stamp column shows in the grid's font: every digit
// drawn as the widest digit of the font.
int StampTextPixels(const QTableWidget* grid, memo::StampShown shown) {
    const QFontMetrics metrics(grid->font());
    QChar widest = u'0';
    for (char16_t digit = u'1'; digit <= u'9'; ++digit) {
        if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widest))
            widest = QChar(digit);
    }
    QString text = shown == memo::StampShown::DateAndTime ? QStringLiteral("00/00/00 00:00")
                                                          : QStringLiteral("00/00/00");
    text.replace(u'0', widest);
    return metrics.horizontalAdvance(text);
}

// What a cell needs around its text: the item's text margin on each side
// (the style's focus frame margin and one pixel) and the grid line.
int CellPadding(const QTableWidget* grid) {
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    return 2 * margin + (grid->showGrid() ? 1 : 0);
}

// The described column widths, the stamp column grown where its text would
// be cut in the grid's font.
void SetColumnWidths(QTableWidget* grid, const memo::TitleColumnGeometry& geometry) {
    const memo::StampShown shown = memo::StampShownAt(geometry.column1Width);
    const int needed =
        shown == memo::StampShown::Nothing ? 0 : StampTextPixels(grid, shown) + CellPadding(grid);
    const memo::ColumnWidths widths = memo::FitStampColumn(
        {twips::ToPixels(geometry.column0Width), twips::ToPixels(geometry.column1Width)}, needed);
    grid->setColumnWidth(0, widths.title);
    grid->setColumnWidth(1, widths.stamp);
}

QFont ToQFont(const memo::FontSpec& stored) {
    QFont font(stored.name);
    font.setPointSizeF(stored.size > 0 ? stored.size : 12);
    font.setBold(stored.bold);
    font.setItalic(stored.italic);
    font.setUnderline(stored.underline);
    font.setStrikeOut(stored.strike);
    return font;
}

// The chosen font as the settings keep it. A colour the dialog left as it was
// keeps its stored value, so a system colour stays a system colour.
memo::FontSpec FromChoice(const FontChoice& choice, const memo::FontSpec& before) {
    memo::FontSpec stored = before;
    stored.name = choice.font.family();
    // The same sizes as the settings file takes, so a chosen font also
    // comes back at the next start.
    if (memo::IsSaneFontSize(choice.font.pointSizeF())) stored.size = choice.font.pointSizeF();
    stored.bold = choice.font.bold();
    stored.italic = choice.font.italic();
    stored.underline = choice.font.underline();
    stored.strike = choice.font.strikeOut();
    if (choice.color.isValid() && choice.color != vbcolor::ToColor(before.color)) {
        stored.color = vbcolor::FromColor(choice.color);
    }
    return stored;
}

}  // namespace

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    LayoutMainWindow();
}

void MainWindow::LayoutMainWindow() {
    const bool normal =
        !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    const QSize client = ClientArea(this);
    const memo::MainLayout layout = memo::ComputeClientLayout(twips::FromPixels(client.width()),
                                                              twips::FromPixels(client.height()),
                                                              settings_.titleColumnMode, normal);
    if (layout.tabStripSized) {
        Adjust(fileTabs_, {.width = layout.tabStripWidth, .height = layout.tabStripHeight});
    }
    if (!layout.controlsPlaced) return;
    Adjust(newButton_, {.left = layout.newButtonLeft});
    Adjust(bodyBox_, {.width = layout.bodyBoxWidth, .height = layout.bodyHeight});
    Adjust(drawingBox_, {.width = layout.bodyBoxWidth, .height = layout.drawingHeight});
    Adjust(titleBox_, {.width = layout.titleWidth});
    Adjust(index_, {.height = layout.indexHeight});
    for (QPushButton* ribbon : penColours_) Adjust(ribbon, {.top = layout.bottomRowTop});
    Adjust(penWidthBar_, {.top = layout.bottomRowTop});
}

void MainWindow::ApplyColumnGeometry(const memo::TitleColumnGeometry& geometry) {
    columns_ = geometry;
    SetColumnWidths(index_, geometry);
    Adjust(index_, {.width = geometry.gridWidth});
    PlaceBodyLeft(geometry.bodyLeft);
}

void MainWindow::PlaceBodyLeft(int left) {
    Adjust(bodyBox_, {.left = left});
    Adjust(drawingBox_, {.left = left});
}

void MainWindow::ApplyTitleColumnMode(const QString& mode) {
    const memo::TitleColumnChange change = memo::ApplyTitleColumnMode(columns_, mode, false);
    settings_.titleColumnMode = change.mode;
    ApplyColumnGeometry(change.geometry);
    if (change.runLayout) LayoutMainWindow();
}

void MainWindow::KeepDeadlineInView() {
    // The title box cannot grow: the register button and the new/close
    // button hold its sides. A deadline memo whose title and stamp are wider
    // than the box shows the end of its text, so the deadline stays whole.
    QTextCursor end = titleBox_->textCursor();
    end.movePosition(QTextCursor::End);
    titleBox_->setTextCursor(end);
    titleBox_->ensureCursorVisible();
}

void MainWindow::ApplyFont(QWidget* widget, const memo::FontSpec& stored) {
    widget->setFont(ToQFont(stored));
    QPalette palette = widget->palette();
    const QColor colour = vbcolor::ToColor(stored.color);
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
    if (widget == index_) {
        const int rowHeight = QFontMetrics(widget->font()).height() + 4;
        index_->verticalHeader()->setMinimumSectionSize(rowHeight);
        index_->verticalHeader()->setDefaultSectionSize(rowHeight);
        SetColumnWidths(index_, columns_);
    }
}

void MainWindow::ChooseTitleFont() {
    const memo::FontSpec before = settings_.titleFont;
    const std::optional<FontChoice> choice = Prompts().ChooseFont(
        FontChoice{ToQFont(before), vbcolor::ToColor(before.color)}, QStringLiteral("ﾀｲﾄﾙ文字"));
    if (!choice) return;
    settings_.titleFont = FromChoice(*choice, before);
    ApplyFont(index_, settings_.titleFont);
}

void MainWindow::ChooseMemoFont() {
    const memo::FontSpec before = settings_.memoFont;
    const std::optional<FontChoice> choice = Prompts().ChooseFont(
        FontChoice{ToQFont(before), vbcolor::ToColor(before.color)}, QStringLiteral("ﾒﾓ文字"));
    if (!choice) return;
    settings_.memoFont = FromChoice(*choice, before);
    settings_.titleBoxFont = settings_.memoFont;
    ApplyFont(bodyBox_, settings_.memoFont);
    ApplyFont(titleBox_, settings_.titleBoxFont);
}
