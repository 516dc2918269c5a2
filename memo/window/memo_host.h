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

// How a request to make a memo file current ended: it is current; the user
// kept the memo being edited (a cancelled question is no failure); or the
// file is not among the tabs.
enum class FileShown { Shown, Kept, NotAmongTabs };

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
    // The boxes were emptied (新規, mnClear, an index reload, drawing mode):
    // nothing of the memo that was there is on show any more.
    QList<std::function<void()>> memoCleared;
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
    // The one gate before anything replaces or clears the boxes, switches the
    // file or shows another memo: when the boxes hold anything that was not
    // shown (HasUnsavedEdits), the save prompt (lead + caption + "しますか？").
    // True when the action may go on: nothing to lose, No, or Yes and the
    // memo registered. On false the index is back on the edited memo's row.
    // `row`, when given, is the row the action is about to show; it follows
    // its memo when the registration put a new memo above it.
    virtual bool AskSaveFirst(const QString& lead, int* row = nullptr) = 0;
    // The boxes hold something the user typed: they differ from what was
    // last shown, registered or cleared, or the register button is black.
    virtual bool HasUnsavedEdits() const = 0;
    // What the boxes hold now is a memo as shown (or a view of it for
    // reading), not the user's edits. ShowSelectedMemo, the index reload,
    // clearing and a registration note it themselves.
    virtual void NoteBoxesShown() = 0;
    // Empties both boxes as a cleared memo (nothing typed in them) and tells
    // memoCleared. No question: the caller has passed the gate.
    virtual void EmptyBoxes() = 0;
    virtual void LoadMemoIndex() = 0;
    // LoadMemoIndex that leaves the title and body boxes as they are and
    // selects the shown memo's row again; for the list's rewrites that find
    // the file changed under them.
    virtual void ReloadIndexKeepingBoxes() = 0;
    virtual void ShowSelectedMemo() = 0;
    virtual void BuildFileTabs() = 0;
    // MovingHeader: the header of the memo a move is writing; while it is
    // set, LoadMemoIndex leaves the title and body boxes as they are.
    virtual void SetMovingHeader(const QString& header) = 0;
    // Makes a memo file of the tab list current, as its tab would (through
    // the gate when it is another file than the current one).
    virtual FileShown ShowMemoFile(const QString& path) = 0;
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
