#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

class DrawingBox;
class EditState;
class IndexGrid;
class QImage;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QWidget;
struct MainMenu;

namespace memo {
class MemoDocument;
struct KanvoSettings;
}  // namespace memo

// How a registration ended: written; stopped before writing (nothing to
// register, title taken from the body, deadline cancelled); or refused with
// a message (characters the file cannot hold, a failed write, a memo that is
// no longer in the file). Only Registered means the typed memo is stored.
enum class RegisterResult { Registered, Stopped, Failed };

// The controls of the special-memo toolbar, which the toolbar feature drives.
struct ToolbarControls {
    QList<QLabel*> images;       // Image3(0..9)
    QList<QLabel*> pressed;      // Image4(0..9): pressed pictures (hidden)
    QLabel* held = nullptr;      // Image5: keeps the normal picture while pressed
    QWidget* surface = nullptr;  // the window background the images lie on
};

// The handwritten-memo controls, hidden until drawing mode.
struct DrawingControls {
    DrawingBox* box = nullptr;       // Picture2
    QScrollBar* penWidth = nullptr;  // HScroll1
    QList<QPushButton*> colours;     // SSRibbon1(0..6)
};

// Points where features hook into the main window's own routines. Each is
// empty until its feature fills it; an empty hook leaves the ordinary behaviour.
struct MemoHooks {
    // Start-up step 15, when ScheduleCheck is on.
    std::function<void()> scheduleCheck;
    // Registering a new memo whose title begins with "〆": asks for the
    // deadline stamp "yy/mm/dd hh:nn"; nullopt when cancelled.
    std::function<std::optional<QString>(const QString& title, const QString& body)> askDeadline;
    // After a "〆" memo was written: records its deadline entry. False (after
    // telling the user) when that failed; the memo is then taken back.
    std::function<bool(const QString& deadline, const QString& title, const QString& body)>
        recordDeadline;
    // Registering while DrawingMode is on: saves the drawing first;
    // false stops the registration.
    std::function<bool()> saveDrawing;
    // ShowSelectedMemo on a "≡" memo: switches to the drawing display.
    std::function<void(const QString& body)> showDrawing;
    // A double-click on a row, and the first memo of the help file.
    std::function<void()> openSelectedMemo;
    // Hyper memo editor window to close before a row click.
    std::function<void()> closeHyperEditor;
    // ShowSelectedMemo is about to put a memo into the boxes: a search goes
    // on from its start, an outline view ends. Features add to the list.
    QList<std::function<void()>> memoShown;
    // Opening a "★" memo: shows it in the hyper memo window.
    std::function<void(const QString& title, const QString& body)> openHyperMemo;
};

// What the features built on the main window (the toolbar, opening memos,
// schedule links, and the list, popup, drawing, dial, hyper memo and printing
// features to come) may use of it: the boxes, the index, the document, the
// register step and a few window services. Features reach nothing else of
// the window and never look its widgets up by name.
class MemoHost {
public:
    virtual ~MemoHost() = default;

    virtual QWidget* HostWidget() = 0;       // parent of the features' objects and dialogs
    virtual QPlainTextEdit* TitleBox() = 0;  // Text2
    virtual QPlainTextEdit* BodyBox() = 0;   // Text1
    virtual IndexGrid* Index() = 0;          // Grid2
    virtual memo::MemoDocument& Document() = 0;
    virtual EditState& Edit() = 0;
    virtual const memo::KanvoSettings& Settings() const = 0;
    virtual memo::KanvoSettings& MutableSettings() = 0;
    virtual MainMenu& Menu() = 0;
    virtual ToolbarControls Toolbar() = 0;
    virtual QPushButton* PrintButton() = 0;  // SSCommand4
    virtual MemoHooks& Hooks() = 0;

    virtual RegisterResult RegisterMemo() = 0;
    // The save prompt (lead + caption + "しますか？") when edits are unsaved;
    // true when the action may go on.
    virtual bool AskSaveFirst(const QString& lead) = 0;
    virtual void LoadMemoIndex() = 0;
    virtual void ShowSelectedMemo() = 0;
    virtual void BuildFileTabs() = 0;
    // MovingHeader: the header of the memo a move is writing; while it is
    // set, LoadMemoIndex leaves the title and body boxes as they are.
    virtual void SetMovingHeader(const QString& header) = 0;
    // Makes a memo file of the tab list current, as its tab would (asking
    // first about unsaved edits); false when it is not among the tabs or the
    // user kept the current one.
    virtual bool ShowMemoFile(const QString& path) = 0;
    // The undo button's fore colour (0x00BBGGRR): blue when a deletion can be undone.
    virtual void SetUndoButtonColor(quint32 bgr) = 0;
    // The tooltip panel SSPanel1 below a control; it widens when the text would be cut.
    virtual void ShowTooltipPanel(QWidget* over, const QString& text) = 0;
    virtual void HideTooltipPanel() = 0;
    // The new/exit button SSCommand3 ("終了" / "新規").
    virtual QPushButton* NewButton() = 0;

    virtual DrawingControls Drawing() = 0;
    virtual bool DrawingMode() const = 0;
    // DrawingMode on: Picture2, HScroll1 and SSRibbon1 in place of Text1; off: back.
    virtual void SetDrawingDisplay(bool on) = 0;
    // What the drawing box shows at its size, white where it has no picture.
    virtual QImage DrawingPicture() const = 0;
};
