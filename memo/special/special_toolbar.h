#pragma once

#include <QList>
#include <QObject>
#include <functional>

#include "common/platform/launcher.h"

class MemoHost;
class QLabel;
class QWidget;

// The row of special-memo images Image3(0..9) on Form1: their pictures,
// tooltips on SSPanel1, pressed pictures, the drop of an index row on the
// trash, and ToolbarAction, the one dispatcher that the clicks and the menu
// items share.
class SpecialToolbar : public QObject {
    Q_OBJECT
public:
    // Images whose actions exist; the others stay disabled with their menu
    // items until their features come.
    static constexpr int kScheduleCalendar = 5;
    static constexpr int kDelete = 8;

    explicit SpecialToolbar(MemoHost* host);

    // Runs the action of one image (0..9). Images without an action do nothing.
    void ToolbarAction(int index);
    // Gives an image its action (a feature attached beside the toolbar) and enables it.
    void SetAction(int index, std::function<void()> action);

    // Set at every mouse-down on an image: the right button was pressed.
    bool RightButtonDown() const { return rightButtonDown_; }
    // The image whose tooltip was shown last, -1 for none.
    int LastTooltipIndex() const { return lastTooltipIndex_; }

    // mnHozu: starts the schedule program without a date, closing nothing.
    void ShowSchedule();

    // Tests see what would be started instead of starting it.
    using Launcher = std::function<LaunchResult(const QString& date)>;
    void SetScheduleLauncherForTesting(Launcher launcher) { launcher_ = std::move(launcher); }
    using Closer = std::function<bool()>;
    void SetScheduleCloserForTesting(Closer closer) { closer_ = std::move(closer); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InstallPictures();
    void ShowTooltip(int index);
    void Press(int index, bool right);
    void Release(int index);
    bool DropRow(int index, int row);

    void ScheduleCalendarAction();
    void DeleteAction();
    void DeleteSelectedMemo(const QString& title);
    void DeleteWholeMemoFile();
    void StartSchedule(const QString& date);

    MemoHost* host_;
    QWidget* window_;          // the main window, for its screen and show events
    QWidget* surface_;         // the window background the images lie on
    qreal picturesRatio_ = 0;  // the pixel ratio the pictures were drawn for
    QList<QLabel*> images3_;   // Image3(0..9)
    QList<QLabel*> images4_;   // Image4(0..9): pressed pictures
    QLabel* image5_;           // keeps the normal picture while an image is held down
    bool rightButtonDown_ = false;
    int lastTooltipIndex_ = -1;
    int pressedIndex_ = -1;
    // The press of a double click: its release runs no second action.
    bool doubleClickPress_ = false;
    Launcher launcher_;
    Closer closer_;
    QList<std::function<void()>> actions_;  // per image, set by SetAction
};
