#include "memo/special/popup_window.h"

#include <QPlainTextEdit>
#include <QResizeEvent>
#include <algorithm>

#include "common/platform/ui/twips.h"
#include "common/platform/ui/window_frame.h"

namespace {

constexpr quint32 kLightYellow = 0xC0FFFF;
constexpr quint32 kWindowColour = 0x80000005;
// The text box is this much lower than the window, frame included.
constexpr int kTextBoxShortfall = 325;

struct PopupLook {
    const char* name;
    int width;  // twips, frame included
    int height;
    quint32 background;
    const char16_t* font;
    double points;
};

constexpr PopupLook kLooks[PopupWindow::kCount] = {
    {"Form6", 4020, 2625, kLightYellow, u"ＭＳ Ｐゴシック", 9},
    {"Form7", 4020, 2610, kWindowColour, u"ＭＳ 明朝", 9.75},
    {"Form8", 4005, 2640, kLightYellow, u"ＭＳ 明朝", 9.75},
    {"Form9", 3945, 2595, kWindowColour, u"ＭＳ 明朝", 9.75},
    {"Form10", 3960, 2520, kWindowColour, u"ＭＳ 明朝", 9.75},
};

QColor ColourOf(quint32 value, const QPalette& palette) {
    if (value & 0x80000000u) return palette.color(vbcolor::SystemRole(value));
    return vbcolor::ToColor(value);
}

}  // namespace

PopupWindow::PopupWindow(int number, const QString& caption, const QString& text, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint) {
    const PopupLook& look = kLooks[std::clamp(number, 1, kCount) - 1];
    setObjectName(QLatin1String(look.name));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
    setAutoFillBackground(true);
    QPalette window = palette();
    window.setColor(QPalette::Window, ColourOf(look.background, window));
    setPalette(window);

    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("Text1"));
    QPalette box = text_->palette();
    box.setColor(QPalette::Base, vbcolor::ToColor(kLightYellow));
    text_->setPalette(box);
    QFont font(QString::fromUtf16(look.font));
    font.setPointSizeF(look.points);
    text_->setFont(font);
    text_->setPlainText(text);
    text_->move(0, 0);

    // Load: the middle of the screen.
    const QSize screen = screen_source::ScreenSizeTwips();
    window_frame::PlaceOuterTwips(
        this, QRect((screen.width() - look.width) / 2, (screen.height() - look.height) / 2,
                    look.width, look.height));
    FitTextBox();
}

void PopupWindow::FitTextBox() {
    // The full width, and the window's height less the frame's share; where
    // the window manager's frame is taller than that, the box still ends at
    // the bottom of the window instead of under its border.
    const int height = twips::ToPixels(window_frame::OuterTwips(this).height() - kTextBoxShortfall);
    text_->resize(width(), std::clamp(height, 0, this->height()));
}

void PopupWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitTextBox();
}
