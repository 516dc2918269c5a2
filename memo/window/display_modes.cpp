// Layout of the main window, the index display modes and the two fonts.
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>

#include "common/platform/ui/prompt_service.h"
#include "common/platform/ui/twips.h"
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
    if (choice.font.pointSizeF() > 0) stored.size = choice.font.pointSizeF();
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
    const memo::MainLayout layout = memo::ComputeMainLayout(
        twips::FromPixels(width()), twips::FromPixels(height()), settings_.titleColumnMode, normal);
    if (layout.tabStripSized) {
        Adjust(tabStrip1_, {.width = layout.tabStripWidth, .height = layout.tabStripHeight});
    }
    if (!layout.controlsPlaced) return;
    Adjust(ssCommand3_, {.left = layout.ssCommand3Left});
    Adjust(text1_, {.width = layout.bodyBoxWidth, .height = layout.text1Height});
    Adjust(picture2_, {.width = layout.bodyBoxWidth, .height = layout.picture2Height});
    Adjust(text2_, {.width = layout.text2Width});
    Adjust(grid2_, {.height = layout.grid2Height});
    for (QPushButton* ribbon : ribbons_) Adjust(ribbon, {.top = layout.bottomRowTop});
    Adjust(hScroll1_, {.top = layout.bottomRowTop});
}

void MainWindow::ApplyColumnGeometry(const memo::TitleColumnGeometry& geometry) {
    columns_ = geometry;
    grid2_->setColumnWidth(0, twips::ToPixels(geometry.column0Width));
    grid2_->setColumnWidth(1, twips::ToPixels(geometry.column1Width));
    Adjust(grid2_, {.width = geometry.gridWidth});
    PlaceBodyLeft(geometry.bodyLeft);
}

void MainWindow::PlaceBodyLeft(int left) {
    Adjust(text1_, {.left = left});
    Adjust(picture2_, {.left = left});
}

void MainWindow::ApplyTitleColumnMode(const QString& mode) {
    const memo::TitleColumnChange change = memo::ApplyTitleColumnMode(columns_, mode, false);
    settings_.titleColumnMode = change.mode;
    ApplyColumnGeometry(change.geometry);
    if (change.runLayout) LayoutMainWindow();
}

void MainWindow::ApplyFont(QWidget* widget, const memo::FontSpec& stored) {
    widget->setFont(ToQFont(stored));
    QPalette palette = widget->palette();
    const QColor colour = vbcolor::ToColor(stored.color);
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
    if (widget == grid2_) {
        const int rowHeight = QFontMetrics(widget->font()).height() + 4;
        grid2_->verticalHeader()->setMinimumSectionSize(rowHeight);
        grid2_->verticalHeader()->setDefaultSectionSize(rowHeight);
    }
}

void MainWindow::ChooseTitleFont() {
    const memo::FontSpec before = settings_.gridFont;
    const std::optional<FontChoice> choice = Prompts().ChooseFont(
        FontChoice{ToQFont(before), vbcolor::ToColor(before.color)}, QStringLiteral("ﾀｲﾄﾙ文字"));
    if (!choice) return;
    settings_.gridFont = FromChoice(*choice, before);
    ApplyFont(grid2_, settings_.gridFont);
}

void MainWindow::ChooseMemoFont() {
    const memo::FontSpec before = settings_.text1Font;
    const std::optional<FontChoice> choice = Prompts().ChooseFont(
        FontChoice{ToQFont(before), vbcolor::ToColor(before.color)}, QStringLiteral("ﾒﾓ文字"));
    if (!choice) return;
    settings_.text1Font = FromChoice(*choice, before);
    settings_.text2Font = settings_.text1Font;
    ApplyFont(text1_, settings_.text1Font);
    ApplyFont(text2_, settings_.text2Font);
}
