#pragma once

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "common/atomic_file.h"
#include "memo/document/memo_document.h"
#include "memo/settings/kanvo_settings.h"
#include "memo/window/edit_state.h"
#include "memo/window/main_menu.h"
#include "memo/window/memo_host.h"

class AboutBox;
class DrawingBox;
class FileTabStrip;
class IndexGrid;
class QAction;
class QFileSystemWatcher;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;

using UndoState = memo::UndoState;

// Form1, the memo program's main window: memo file tabs, the index grid, the
// title and body boxes, the toolbar, the register/undo/new buttons and the
// menus. Which file is current and its undo live in the document object; the
// features built on top reach the window through MemoHost.
class MainWindow : public QMainWindow, public MemoHost {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The start-up sequence; `commandLine` is the memo file path taken whole
    // (empty: KANVO.KVN in the program folder). Errors are reported through
    // StartupErrorReport and start-up goes on with the next step.
    void Startup(const QString& commandLine);
    void StartupErrorReport(const QString& description, int number);

    // --- MemoHost ----------------------------------------------------------
    QWidget* HostWidget() override { return this; }
    QPlainTextEdit* TitleBox() override { return titleBox_; }
    QPlainTextEdit* BodyBox() override { return bodyBox_; }
    IndexGrid* Index() override { return index_; }
    memo::MemoDocument& Document() override { return document_; }
    EditState& Edit() override { return editState_; }
    const memo::KanvoSettings& Settings() const override { return settings_; }
    MainMenu& Menu() override { return menu_; }
    ToolbarControls Toolbar() override;
    QPushButton* PrintButton() override { return printButton_; }
    QImage DrawingPicture() const override;
    MemoHooks& Hooks() override { return hooks_; }
    void SetUndoButtonColor(quint32 bgr) override;
    void ShowTooltipPanel(QWidget* over, const QString& text) override;
    void HideTooltipPanel() override;
    QPushButton* NewButton() override { return newButton_; }
    DrawingControls Drawing() override;
    bool DrawingMode() const override { return drawingMode_; }
    void SetDrawingDisplay(bool on) override;

    // --- State ----------------------------------------------------------------
    const memo::MemoDocument& Document() const { return document_; }
    QString CurrentMemoFile() const { return document_.FileName(); }  // bare file name
    QString CurrentMemoPath() const { return document_.Path(); }
    QString MemoFileDir() const { return document_.MemoFileDir(); }
    bool HelpShown() const { return document_.HelpShown(); }
    bool RenamableMemo() const { return renamableMemo_; }
    int EditedRow() const { return editedRow_; }
    int LastMemoRow() const { return lastMemoRow_; }
    QString MovingHeader() const { return movingHeader_; }
    void SetMovingHeader(const QString& header) override { movingHeader_ = header; }
    memo::KanvoSettings& MutableSettings() override { return settings_; }
    QString TitleColumnMode() const { return settings_.titleColumnMode; }
    QString SettingsFilePath() const;

    // --- Memo store on the widgets -----------------------------------------
    void LoadMemoIndex() override;
    void ShowSelectedMemo() override;
    void SelectRow(int row, int column = 0);
    // After the list rewrote the file under the boxes: the index read again,
    // what is typed left in the boxes and the shown memo's row selected.
    void ReloadIndexKeepingBoxes() override;

    // --- Editing ------------------------------------------------------------
    void UpdateEditState(bool bodyChanged);
    RegisterResult RegisterMemo() override;
    bool AskSaveFirst(const QString& lead, int* row = nullptr) override;
    bool HasUnsavedEdits() const override;
    void NoteBoxesShown() override;
    void EmptyBoxes() override;
    // mnClear: empties the boxes, after the gate.
    void ClearBoxes();
    void ClearMemo();
    void UndoLastChange();
    void RevertToInitial();

    // --- Tabs and files -----------------------------------------------------
    void BuildFileTabs() override;
    void SwitchToTab(int index);
    void TabChosen(int index);
    FileShown ShowMemoFile(const QString& path) override;
    void NewMemoFile();
    void OpenMemoFile();
    // A file handed over by a second start of the program (a file manager
    // opening a memo file): the window comes forward with that file current,
    // after the usual question about unsaved edits. An empty path only
    // brings the window forward. While another dialog is open the file
    // waits until it is closed, so its question never lands on top of one
    // the user is still answering; the last file handed over wins.
    void OpenHandedFile(const QString& path);
    void SaveMemoFileAs();
    void ShowHelp();
    // Leaves help mode: the user's memo file becomes current again.
    void LeaveHelp();
    QStringList MemoFileNames() const { return memoFileNames_; }
    // The current file changed on disk (another program wrote it): reloads
    // the index quietly when nothing is being edited, else tells the user.
    void CurrentFileChangedOnDisk();

    // --- Layout, display modes, fonts, settings ------------------------------
    void LayoutMainWindow();
    void ApplyTitleColumnMode(const QString& mode);
    void ChooseTitleFont();
    void ChooseMemoFont();
    memo::FontSpec TitleFont() const { return settings_.titleFont; }
    memo::FontSpec MemoFont() const { return settings_.memoFont; }
    memo::FontSpec TitleBoxFont() const { return settings_.titleBoxFont; }
    // Writes the settings file; false (after telling the user) when it failed.
    bool WriteSettings();

    // --- Other commands -------------------------------------------------------
    void OpenInEditor();
    void ShowAbout();
    AboutBox* About() const { return about_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // main_window.cpp
    void CreateControls();
    void CreateMenus();
    QAction* AddItem(QMenu* menu, const char* name, const QString& caption, bool enabled = true);
    QMenu* AddMenu(QMenu* parent, const char* name, const QString& caption);
    void ConnectControls();
    void UpdateEditMenu();
    enum class EditCommand { Cut, Copy, Paste, Delete };
    void EditMenuCommand(EditCommand command);
    QPlainTextEdit* FocusedBox() const;
    void ReportFileError(const FileError& error, const QString& lead, int number);

    // Start-up steps
    void InitialPlacement();
    void ReadSettingsStep();
    void ApplySettingsToWidgets();
    QString ResolveNoCase(const QString& path) const;
    // A pipe or a device named as a memo file is told about and not opened.
    bool RefusedAsNotRegular(const QString& path);
    void RemoveStartupPlaceholderTab();
    void OpenPendingHandedFile();

    // Layout helpers
    void PlaceBodyLeft(int left);
    void ApplyColumnGeometry(const memo::TitleColumnGeometry& geometry);
    void ApplyFont(QWidget* widget, const memo::FontSpec& font);
    void KeepDeadlineInView();

    // Editing helpers
    enum class UpdateOutcome { Updated, Gone, Failed };
    UpdateOutcome UpdateShownMemo(const memo::ShownMemo& shown, const QString& title,
                                  const QString& body);
    bool ConfirmHeaderLikeLines(const QString& body);
    RegisterResult AddNewMemo(const QString& title, const QString& body);
    void WatchCurrentFile();
    void SetBoxText(QPlainTextEdit* box, const QString& text);
    void RowPressed();
    // Before undo or revert empties the boxes: undo cannot keep a memo
    // registered first, so the only choice is whether to drop the edits.
    bool ConfirmDiscardEdits();
    // Selects the row that lists the memo in the boxes, when one does.
    void SelectShownRow();
    // A reload that kept the boxes: the shown memo's row again, or none.
    void FindShownMemoAgain();
    // The boxes hold the shown memo as read (or nothing): nothing typed.
    bool BoxesHoldShownMemo() const;
    void OnBodyKeyEnter();

    // Controls, each with its objectName beside it.
    FileTabStrip* fileTabs_;             // TabStrip1: memo file tabs framing the rest
    IndexGrid* index_;                   // Grid2: column 0 title, column 1 stamp
    QPlainTextEdit* titleBox_;           // Text2: the memo's title (one line)
    QPlainTextEdit* bodyBox_;            // Text1: the memo's body
    DrawingBox* drawingBox_;             // Picture2: handwritten memo canvas (hidden)
    QScrollBar* penWidthBar_;            // HScroll1: pen width (hidden)
    QList<QPushButton*> penColours_;     // SSRibbon1(0..6): pen colours (hidden)
    QList<QLabel*> toolbarImages_;       // Image3(0..9): the toolbar
    QList<QLabel*> pressedImages_;       // Image4(0..9): pressed pictures (hidden)
    QLabel* heldImage_;                  // Image5: normal picture while pressed (hidden)
    QList<QLabel*> toolbarStateLabels_;  // Label1(0..1): toolbar state (hidden)
    QPushButton* undoButton_;            // SSCommand1
    QPushButton* registerButton_;        // SSCommand2: fore colour = unsaved-edits flag
    QPushButton* newButton_;             // SSCommand3: new memo / close
    QPushButton* printButton_;           // SSCommand4: print the memo
    QLabel* tooltipPanel_;               // SSPanel1
    MainMenu menu_;
    AboutBox* about_ = nullptr;
    EditState editState_;

    // Program state.
    memo::MemoDocument document_;
    QStringList memoFileNames_;  // MemoFileNames: full paths behind the tabs
    int fileTabCount_ = 0;
    QString movingHeader_;
    bool keepBoxes_ = false;     // the next LoadMemoIndex leaves the boxes
    QString pendingHandedFile_;  // handed over while a dialog was open
    static constexpr int kHandedFileRetryMs = 200;
    bool drawingMode_ = false;
    bool renamableMemo_ = false;
    QString shownBody_;  // the shown memo's body as read, to tell another program's edits
    // What the boxes held when a memo was last shown, registered or cleared:
    // anything else in them is the user's and goes through the gate.
    QString shownTitleBox_;
    QString shownBodyBox_;
    int editedRow_ = 0;
    int lastMemoRow_ = -1;
    int enterCaret_ = 0;
    bool inStartup_ = false;
    bool closing_ = false;
    memo::KanvoSettings settings_;
    memo::TitleColumnGeometry columns_;  // live index column geometry
    bool lastRegisterAdded_ = false;     // the last registration added a memo at the top
    MemoHooks hooks_;
    QFileSystemWatcher* watcher_ = nullptr;  // the current memo file
    bool toldOfOutsideChange_ = false;
};
