#pragma once

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "common/atomic_file.h"
#include "memo/settings/kanvo_settings.h"
#include "memo/window/edit_state.h"

class AboutBox;
class FileTabStrip;
class IndexGrid;
class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;

// What the undo button can bring back.
enum class UndoState { None, Change, FileDeleted };

// How a registration ended: written, stopped before writing (nothing to
// register, title taken from the body, deadline cancelled), or refused with
// a message (characters the file cannot hold, a failed write).
enum class RegisterResult { Registered, Stopped, Failed };

// Form1, the memo program's main window: memo file tabs, the index grid, the
// title and body boxes, the toolbar, the register/undo/new buttons and the
// menus. It owns the program-wide state; the features built on top of it
// reach that state and the memo operations through the public interface.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The start-up sequence; `commandLine` is the memo file path taken whole
    // (empty: KANVO.KVN in the program folder). Errors are reported through
    // StartupErrorReport and start-up goes on with the next step.
    void Startup(const QString& commandLine);
    void StartupErrorReport(const QString& description, int number);

    // --- State the features share -----------------------------------------
    QString CurrentMemoFile() const;  // bare file name
    QString CurrentMemoPath() const { return currentPath_; }
    // Makes another file current without touching the tabs or the index;
    // the caller rebuilds them (BuildFileTabs, LoadMemoIndex).
    void SetCurrentMemoPath(const QString& path) { currentPath_ = path; }
    QString MemoFileDir() const { return memoFileDir_; }
    ::UndoState GetUndoState() const { return undoState_; }
    void SetUndoState(::UndoState state) { undoState_ = state; }
    // The file a whole-file deletion moved to its undo copy.
    void SetDeletedFileName(const QString& path) { deletedFilePath_ = path; }
    EditState& Edit() { return editState_; }
    bool RenamableMemo() const { return renamableMemo_; }
    int EditedRow() const { return editedRow_; }
    int LastMemoRow() const { return lastMemoRow_; }
    bool HelpShown() const { return helpShown_; }
    bool DrawingMode() const { return drawingMode_; }
    void SetDrawingMode(bool on) { drawingMode_ = on; }
    QString MovingHeader() const { return movingHeader_; }
    void SetMovingHeader(const QString& header) { movingHeader_ = header; }
    const memo::KanvoSettings& Settings() const { return settings_; }
    memo::KanvoSettings& MutableSettings() { return settings_; }
    QString TitleColumnMode() const { return settings_.titleColumnMode; }
    QString SettingsFilePath() const;

    // Menu items and toolbar images by their names ("mnAdd", "Image3(4)").
    QAction* MenuAction(const QString& name) const { return actions_.value(name); }
    QLabel* ToolbarImage(int index) const { return images3_.value(index); }
    IndexGrid* Grid() const { return grid2_; }
    QPlainTextEdit* TitleBox() const { return text2_; }
    QPlainTextEdit* BodyBox() const { return text1_; }

    // Points where later features hook in. Each is empty until its feature
    // fills it; an empty hook leaves the ordinary behaviour.
    struct Hooks {
        // Start-up step 15, when ScheduleCheck is on.
        std::function<void()> scheduleCheck;
        // Registering a new memo whose title begins with "〆": returns the
        // deadline stamp "yy/mm/dd hh:nn", or nullopt when cancelled.
        std::function<std::optional<QString>(const QString& title, const QString& body)>
            deadlineStep;
        // Registering while DrawingMode is on: saves the drawing first;
        // false stops the registration.
        std::function<bool()> saveDrawing;
        // ShowSelectedMemo on a "≡" memo: switches to the drawing display.
        std::function<void(const QString& body)> showDrawing;
        // A double-click on a row, and the first memo of the help file.
        std::function<void()> openSelectedMemo;
        // Hyper memo editor window to close before a row click.
        std::function<void()> closeHyperEditor;
    };
    Hooks& GetHooks() { return hooks_; }

    // --- Memo store on the widgets -----------------------------------------
    void LoadMemoIndex();
    void ShowSelectedMemo();
    void SelectRow(int row, int column = 0);

    // --- Editing ------------------------------------------------------------
    void UpdateEditState(bool bodyChanged);
    RegisterResult RegisterMemo();
    // The save prompt before an action; true when the action may go on.
    bool AskSaveFirst(const QString& lead);
    void ClearMemo();
    void UndoLastChange();
    void RevertToInitial();

    // --- Tabs and files -----------------------------------------------------
    void BuildFileTabs();
    void SwitchToTab(int index);
    void NewMemoFile();
    void OpenMemoFile();
    void SaveMemoFileAs();
    void ShowHelp();
    // Leaves help mode: the user's memo file becomes current again.
    void LeaveHelp();
    QStringList MemoFileNames() const { return memoFileNames_; }

    // --- Layout, display modes, fonts, settings ------------------------------
    void LayoutMainWindow();
    void ApplyTitleColumnMode(const QString& mode);
    void ChooseTitleFont();
    void ChooseMemoFont();
    memo::FontSpec GridFont() const { return settings_.gridFont; }
    memo::FontSpec Text1Font() const { return settings_.text1Font; }
    memo::FontSpec Text2Font() const { return settings_.text2Font; }
    // Writes the settings file; false (after telling the user) when it failed.
    bool WriteSettings();

    // --- Other commands -------------------------------------------------------
    void OpenInEditor();
    void ShowAbout();
    AboutBox* About() const { return about_; }

protected:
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
    void EditMenuCommand(const QString& name);
    QPlainTextEdit* FocusedBox() const;
    void ReportFileError(const FileError& error, const QString& lead, int number);

    // Start-up steps
    void InitialPlacement();
    void ReadSettingsStep();
    void ApplySettingsToWidgets();
    QString ResolveNoCase(const QString& path) const;
    void RemoveStartupPlaceholderTab();

    // Layout helpers
    void PlaceBodyLeft(int left);
    void ApplyColumnGeometry(const memo::TitleColumnGeometry& geometry);
    void ApplyFont(QWidget* widget, const memo::FontSpec& font);
    void ShowTooltipPanel(QWidget* over, const QString& caption);
    void KeepDeadlineInView();

    // Editing helpers
    void SetBoxText(QPlainTextEdit* box, const QString& text);
    QString GridCellText(int row, int column) const;
    void RowPressed();
    void OnBodyKeyEnter();

    // Controls (objectName in the comment where it differs in spelling).
    FileTabStrip* tabStrip1_;      // memo file tabs framing the index and boxes
    IndexGrid* grid2_;             // index: column 0 title, column 1 stamp
    QPlainTextEdit* text2_;        // title of the memo (one line)
    QPlainTextEdit* text1_;        // body of the memo
    QLabel* picture2_;             // handwritten memo canvas (hidden)
    QScrollBar* hScroll1_;         // pen width (hidden)
    QList<QPushButton*> ribbons_;  // SSRibbon1(0..6): pen colours (hidden)
    QList<QLabel*> images3_;       // Image3(0..9): toolbar
    QList<QLabel*> images4_;       // Image4(0..9): pressed pictures (hidden)
    QLabel* image5_;               // normal picture while pressed (hidden)
    QList<QLabel*> labels1_;       // Label1(0..1): toolbar state (hidden)
    QPushButton* ssCommand1_;      // undo
    QPushButton* ssCommand2_;      // register/update; fore colour = unsaved-edits flag
    QPushButton* ssCommand3_;      // new memo / close
    QPushButton* ssCommand4_;      // print the memo
    QLabel* ssPanel1_;             // tooltip panel
    QHash<QString, QAction*> actions_;
    QHash<QString, QMenu*> menus_;
    AboutBox* about_ = nullptr;
    EditState editState_;

    // Program state.
    QString currentPath_;        // CurrentMemoFile with its folder
    QString memoFileDir_;        // MemoFileDir
    QStringList memoFileNames_;  // MemoFileNames: full paths behind the tabs
    int fileTabCount_ = 0;
    bool helpShown_ = false;
    QString previousPath_;  // PreviousMemoFile
    ::UndoState previousUndoState_ = ::UndoState::None;
    QString movingHeader_;
    bool drawingMode_ = false;
    ::UndoState undoState_ = ::UndoState::None;
    QString deletedFilePath_;
    bool renamableMemo_ = false;
    int editedRow_ = 0;
    int lastMemoRow_ = -1;
    int enterCaret_ = 0;
    bool inStartup_ = false;
    bool closing_ = false;
    memo::KanvoSettings settings_;
    memo::TitleColumnGeometry columns_;  // live index column geometry
    bool lastRegisterAdded_ = false;     // the last registration added a memo at the top
    Hooks hooks_;
};
