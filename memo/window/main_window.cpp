/*
 * Builds the memo program's main window and turns clicks, keys and menu choices into calls on the
 * document, the settings and the edit state. The constructor creates controls, then menus, then
 * the file watcher, and only then connects signals, since the connections use pointers made in the
 * earlier steps. At run time input arrives by three routes: signals, the event filter, and the
 * show and close handlers. Features elsewhere receive live widgets through the accessor methods
 * and hang extra behaviour on menu_ and hooks_. Positions are kept in twips and converted to
 * pixels when a widget is placed.
 */
#include "memo/window/main_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <algorithm>

#include "common/platform/launcher.h"
#include "common/platform/program_dir.h"
#include "common/platform/ui/control_name.h"
#include "common/platform/ui/prompt_service.h"
#include "common/platform/ui/twips.h"
#include "common/platform/ui/window_channel.h"
#include "memo/store/memo_format.h"
#include "memo/store/memo_store.h"
#include "memo/window/about_box.h"
#include "memo/window/drawing_box.h"
#include "memo/window/edit_rules.h"
#include "memo/window/file_tab_strip.h"
#include "memo/window/index_grid.h"
#include "memo/window/toolbar_pictures.h"

namespace {

// Toolbar images from left to right: 0, 1, 2, 3, 5, 7, 9, 4, then the print
// button, image 8, undo, register, title box and new/close.
constexpr int kToolbarOrder[] = {0, 1, 2, 3, 5, 7, 9, 4};
// Images are 375 wide but stand 360 apart, so neighbours overlap by 15 twips. The eighth starts at
// 360 * 7 = 2520 and ends at 2895, just before the print button at 2940; that button ends at 3315,
// before image 8 at 3360.
constexpr int kImageSize = 375;
constexpr int kImageStep = 360;
constexpr int kImage8Left = 3360;
// The toolbar row ends at 60 + 375 = 435 twips, so a panel at 480 hangs just below it.
constexpr int kPanelTop = 480;
constexpr int kPanelWidth = 990;

}  // namespace

// editState_ starts on a null button because the register button does not exist until
// CreateControls has run; it is replaced by a state bound to the real button further down.
MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), editState_(nullptr) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Kanvo"));
    SetProgramTitle(windowTitle());
    CreateControls();
    CreateMenus();
    // Must exist before ConnectControls, which connects its two signals.
    watcher_ = new QFileSystemWatcher(this);
    ConnectControls();
    editState_ = EditState(registerButton_);
    editState_.SetFlag(EditState::Flag::Initial);
    editState_.SetUpdate(false);
    // settings_ is still as constructed here; reading the settings file is a step of start-up, so
    // these fonts are only the starting ones.
    ApplyFont(index_, settings_.titleFont);
    ApplyFont(bodyBox_, settings_.memoFont);
    ApplyFont(titleBox_, settings_.titleBoxFont);
    resize(twips::ToPixels(memo::kBaseWidth), twips::ToPixels(memo::kBaseHeight));
}

MainWindow::~MainWindow() = default;

// Creates the widgets, then names and places the single ones from one table, and installs the
// event filters last. By then the pointers that eventFilter compares and uses are set, so no event
// can reach it with a half-built window. The widgets are children of the surface, which deletes
// them.
void MainWindow::CreateControls() {
    auto* surface = new QWidget(this);
    surface->setObjectName(QStringLiteral("Form1Surface"));
    setCentralWidget(surface);

    fileTabs_ = new FileTabStrip(surface);

    index_ = new IndexGrid(surface);

    titleBox_ = new QPlainTextEdit(surface);
    titleBox_->setLineWrapMode(QPlainTextEdit::NoWrap);
    titleBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    titleBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without this, Tab would put a tab character into the title instead of moving the focus on.
    titleBox_->setTabChangesFocus(true);
    titleBox_->document()->setDocumentMargin(1);

    bodyBox_ = new QPlainTextEdit(surface);
    bodyBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    drawingBox_ = new DrawingBox(surface);
    drawingBox_->hide();

    penWidthBar_ = new QScrollBar(Qt::Horizontal, surface);
    // Range 1 to 11 with steps of 2 from a start of 3 keeps the arrows and page clicks on odd
    // widths: 1, 3, 5, 7, 9, 11. Dragging the thumb can still give an even value.
    penWidthBar_->setRange(1, 11);
    penWidthBar_->setSingleStep(2);
    penWidthBar_->setPageStep(2);
    penWidthBar_->setValue(3);
    penWidthBar_->hide();

    // Pen colours; the drawing feature gives each its colour.
    for (int i = 0; i < 7; ++i) {
        auto* ribbon = new QPushButton(surface);
        ribbon->setObjectName(ControlArrayName("SSRibbon1", i));
        ribbon->setCheckable(true);
        // Exclusive among the checkable siblings on the same surface, so checking one colour
        // releases the one before. The other push buttons there are not checkable and take no
        // part.
        ribbon->setAutoExclusive(true);
        ribbon->hide();
        // Each ribbon is 255 wide on a pitch of 270, leaving 15 twips between them; the seventh
        // runs from 6660 + 270 * 6 = 8280 to 8535.
        twips::Place(ribbon, 6660 + 270 * i, 4380, 255, 255);
        penColours_ << ribbon;
    }
    penColours_.first()->setChecked(true);

    const int imagePixels = twips::ToPixels(kImageSize);
    for (int i = 0; i < 10; ++i) {
        auto* image = new QLabel(surface);
        image->setObjectName(ControlArrayName("Image3", i));
        image->setScaledContents(true);
        image->setEnabled(false);  // the toolbar actions come with their features
        toolbarImages_ << image;
        auto* pressed = new QLabel(surface);
        pressed->setObjectName(ControlArrayName("Image4", i));
        pressed->hide();
        pressedImages_ << pressed;
    }
    // kToolbarOrder maps a place to an image number: place 4 holds image 5 at 360 * 4 = 1440, and
    // place 7 holds image 4 at 2520. Images 6 and 8 are not in the table and are placed separately
    // below.
    for (int k = 0; k < 8; ++k) {
        twips::Place(toolbarImages_[kToolbarOrder[k]], kImageStep * k, 60, kImageSize, kImageSize);
    }
    twips::Place(toolbarImages_[8], kImage8Left, 60, kImageSize, kImageSize);
    // Image 6 shares the spot of image 0, so it has to stay hidden while image 0 shows.
    twips::Place(toolbarImages_[6], 0, 60, kImageSize, kImageSize);
    toolbarImages_[6]->hide();
    heldImage_ = new QLabel(surface);
    heldImage_->setObjectName(QStringLiteral("Image5"));
    heldImage_->hide();
    for (int i = 0; i < 2; ++i) {
        auto* label = new QLabel(surface);
        label->setObjectName(ControlArrayName("Label1", i));
        label->hide();
        toolbarStateLabels_ << label;
    }

    printButton_ = new QPushButton(surface);
    printButton_->setIcon(
        QIcon(toolbar_pictures::Picture(toolbar_pictures::kPrintPicture, imagePixels, false)));
    // Four pixels less than the button's own size leaves two on each side for its frame.
    printButton_->setIconSize(QSize(imagePixels - 4, imagePixels - 4));
    printButton_->setEnabled(false);  // enabled by the printing feature when attached

    undoButton_ = new QPushButton(QStringLiteral("∩"), surface);
    QFont undoFont(QStringLiteral("ＭＳ ゴシック"));
    undoFont.setBold(true);
    undoButton_->setFont(undoFont);
    // A grey has equal red, green and blue parts, so it reads the same in the BGR order that
    // SetUndoButtonColor uses.
    EditState::SetForeColor(undoButton_, 0x808080);

    registerButton_ = new QPushButton(EditState::AddCaption(), surface);

    newButton_ = new QPushButton(QStringLiteral("終了"), surface);

    for (QPushButton* button : {undoButton_, registerButton_, newButton_, printButton_}) {
        // Clicking one of these leaves the keyboard focus in the box being edited, which
        // FocusedBox relies on to find the target of an edit command.
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(QStringLiteral("padding: 0px;"));
    }

    tooltipPanel_ = new QLabel(surface);
    tooltipPanel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    tooltipPanel_->setAlignment(Qt::AlignCenter);
    // A child label does not paint its background by itself; without this the tip colour set below
    // would not show and the controls underneath would be seen through the text.
    tooltipPanel_->setAutoFillBackground(true);
    QPalette tip = tooltipPanel_->palette();
    // The label draws with the Window and WindowText roles, so the tooltip colours are copied into
    // those.
    tip.setColor(QPalette::Window, tip.color(QPalette::ToolTipBase));
    tip.setColor(QPalette::WindowText, tip.color(QPalette::ToolTipText));
    tooltipPanel_->setPalette(tip);
    tooltipPanel_->hide();

    // Where the single controls stand, in twips, with their described names.
    struct ControlPlace {
        QWidget* widget;
        const char* name;
        int left, top, width, height;
    };
    // The body box and the drawing box share the same corner because only one of them is visible
    // at a time, see SetDrawingDisplay. The index ends at 120 + 4575 = 4695, which leaves 45 twips
    // before that corner.
    const ControlPlace places[] = {
        {fileTabs_, "TabStrip1", 60, 480, 8495, 3630},
        {index_, "Grid2", 120, 960, 4575, 3040},
        {titleBox_, "Text2", 4800, 60, 3615, 405},
        {bodyBox_, "Text1", 4740, 960, 3700, 3040},
        {drawingBox_, "Picture2", 4740, 960, 3700, 2660},
        {penWidthBar_, "HScroll1", 4740, 4380, 1800, 255},
        {printButton_, "SSCommand4", 2940, 60, 375, 375},
        {undoButton_, "SSCommand1", 3780, 60, 255, 375},
        {registerButton_, "SSCommand2", 4200, 60, 555, 375},
        {newButton_, "SSCommand3", 8460, 60, 615, 375},
        {tooltipPanel_, "SSPanel1", 0, kPanelTop, 990, 270},
    };
    for (const ControlPlace& place : places) {
        place.widget->setObjectName(QLatin1String(place.name));
        twips::Place(place.widget, place.left, place.top, place.width, place.height);
    }

    // Non-visual controls of the original form keep their names for the
    // features that use them (serial port, common dialogs).
    auto* comm = new QObject(this);
    comm->setObjectName(QStringLiteral("MSComm1"));
    auto* dialog = new QObject(this);
    dialog->setObjectName(QStringLiteral("CommonDialog1"));

    // Stacking: the tab strip frames, everything else lies on it.
    fileTabs_->lower();
    tooltipPanel_->raise();

    // The first tab added to an empty bar becomes current and emits currentChanged.
    // ConnectControls has not run yet, so the placeholder does not reach TabChosen.
    fileTabs_->Bar()->addTab(QStringLiteral("Tab1"));  // placeholder until start-up

    for (QWidget* w : std::initializer_list<QWidget*>{
             bodyBox_, titleBox_, index_, fileTabs_, fileTabs_->Bar(), drawingBox_, surface,
             undoButton_, registerButton_, newButton_, printButton_}) {
        w->installEventFilter(this);
    }
    // In a scroll area the mouse and enter events go to the viewport, while keys and focus go to
    // the box itself; both are watched so that the pointer entering the text also hides the
    // tooltip panel.
    bodyBox_->viewport()->installEventFilter(this);
    titleBox_->viewport()->installEventFilter(this);
    index_->viewport()->installEventFilter(this);
}

// A null parent puts the menu on the menu bar. The name is given to the menu and to its action, so
// a search by objectName finds either, depending on the type asked for.
QMenu* MainWindow::AddMenu(QMenu* parent, const char* name, const QString& caption) {
    QMenu* menu = parent ? parent->addMenu(caption) : menuBar()->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    return menu;
}

// The menu owns the returned action; the pointer kept in menu_ is only a reference to it.
QAction* MainWindow::AddItem(QMenu* menu, const char* name, const QString& caption, bool enabled) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    action->setEnabled(enabled);
    return action;
}

// Fills menu_, which ConnectControls and UpdateEditMenu use without null checks, so an item added
// to MainMenu and used there must also be created here.
void MainWindow::CreateMenus() {
    // Items of features that are not built yet exist but stay disabled.
    constexpr bool kLater = false;
    MainMenu& m = menu_;

    QMenu* file = AddMenu(nullptr, "mnFile", QStringLiteral("ﾌｧｲﾙ(&F)"));
    m.newFile = AddItem(file, "mnNew", QStringLiteral("新規作成(&N)"));
    m.open = AddItem(file, "mnOpen", QStringLiteral("開く(&O)..."));
    m.saveAs = AddItem(file, "mnSave", QStringLiteral("名前を付けて保存(&S)"));
    file->addSeparator();
    m.anythingFile = AddItem(file, "mnToroku", QStringLiteral("何でもメモ☆(&F)"), kLater);
    file->addSeparator();
    m.print = AddItem(file, "mnPrint", QStringLiteral("印刷(&P)"), kLater);
    file->addSeparator();
    m.exit = AddItem(file, "mnExit", QStringLiteral("Kanvoの終了(&X)"));

    QMenu* edit = m.editMenu = AddMenu(nullptr, "mnEdit", QStringLiteral("編集(&E)"));
    m.clearBoxes = AddItem(edit, "mnClear", QStringLiteral("新規記入(&C)"));
    m.registerMemo = AddItem(edit, "mnAdd", QStringLiteral("メモ登録(&A)"));
    // Starts disabled but is connected in ConnectControls, unlike the kLater items, which get no
    // connection there.
    m.revert = AddItem(edit, "mnOrg", QStringLiteral("最初に戻す(&O)"), false);
    edit->addSeparator();
    m.externalEditor = AddItem(edit, "mnMemo", QStringLiteral("編集(&E)"));
    edit->addSeparator();
    m.cut = AddItem(edit, "EditCut", QStringLiteral("切り取り(&T)"));
    m.cut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    m.copy = AddItem(edit, "EditCopy", QStringLiteral("コピー(&C)"));
    m.copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    m.paste = AddItem(edit, "EditPaste", QStringLiteral("貼り付け(&P)"));
    m.paste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    m.deleteSelection = AddItem(edit, "EditDel", QStringLiteral("削除(&D)"));
    edit->addSeparator();
    m.deleteMemo = AddItem(edit, "mnDel", QStringLiteral("メモ削除(&R)"), kLater);
    edit->addSeparator();
    m.soundMemo = AddItem(edit, "mnSound", QStringLiteral("♪音メモ(&S)"), kLater);
    m.anythingMemo = AddItem(edit, "mnNandemo", QStringLiteral("☆何でもメモ(&N)"), kLater);
    m.hyperMemo = AddItem(edit, "mnHyper", QStringLiteral("★ハイパーメモ(&H)"), kLater);
    m.drawingMemo = AddItem(edit, "mnDr", QStringLiteral("≡手書きメモ"), kLater);
    m.dial = AddItem(edit, "mnTel", QStringLiteral("℡ダイヤル(&T)"), kLater);
    edit->addSeparator();
    m.scheduleMemo = AddItem(edit, "mnSetHZ", QStringLiteral("〆ｽｹｼﾞｭｰﾙ登録(&J)"), kLater);

    QMenu* view = AddMenu(nullptr, "mnView", QStringLiteral("表示(&V)"));
    QMenu* title = AddMenu(view, "mnTitle", QStringLiteral("ﾀｲﾄﾙの表示方法"));
    QMenu* non = AddMenu(title, "mnNon", QStringLiteral("ﾀｲﾄﾙのみ表示"));
    m.titleWide = AddItem(non, "mnNon0", QStringLiteral("ﾀｲﾄﾙ欄を広く"));
    m.titleNormal = AddItem(non, "mnNon1", QStringLiteral("ﾀｲﾄﾙ欄は標準"));
    m.titleNarrow = AddItem(non, "mnNon2", QStringLiteral("ﾀｲﾄﾙ欄を狭く"));
    m.withDate = AddItem(title, "mnD", QStringLiteral("日付も表示"));
    m.withDateTime = AddItem(title, "mnDT", QStringLiteral("日付+時刻も表示"));
    view->addSeparator();
    m.sortByTitle = AddItem(view, "mnSort", QStringLiteral("ABCｿｰﾄ(&S)"), kLater);
    m.dateSortMenu = AddMenu(view, "mnDSort", QStringLiteral("日付ｿｰﾄ(&D)"));
    // Disabling the submenu's own action greys the entry in the parent menu, so the submenu cannot
    // be opened at all.
    m.dateSortMenu->menuAction()->setEnabled(kLater);
    m.oldestFirst = AddItem(m.dateSortMenu, "mnOld", QStringLiteral("昇順"), kLater);
    m.newestFirst = AddItem(m.dateSortMenu, "mnN", QStringLiteral("降順"), kLater);
    view->addSeparator();
    m.schedule = AddItem(view, "mnHozu", QStringLiteral("ｽｹｼﾞｭｰﾙ表示(&J)"), kLater);
    view->addSeparator();
    m.redisplay = AddItem(view, "mnReview", QStringLiteral("再表示(&R)"));

    QMenu* search = m.searchMenu = AddMenu(nullptr, "mnSearch", QStringLiteral("検索(&S)"));
    m.find = AddItem(search, "mnFind", QStringLiteral("文字列の検索(&F)"), kLater);
    m.findNext = AddItem(search, "mnNext", QStringLiteral("次を検索(&N)"), kLater);
    m.findNext->setShortcut(QKeySequence(Qt::Key_F3));

    QMenu* option = AddMenu(nullptr, "mnOption", QStringLiteral("ｵﾌﾟｼｮﾝ(&O)"));
    m.settings = AddItem(option, "mnSet", QStringLiteral("環境設定(&S)"), kLater);
    option->addSeparator();
    m.autoIndent = AddItem(option, "mnIndent", QStringLiteral("自動ｲﾝﾃﾞﾝﾄ(&I)"));
    m.autoIndent->setCheckable(true);
    // Set before ConnectControls attaches the toggled handler, so this default does not write to
    // settings_.
    m.autoIndent->setChecked(true);
    option->addSeparator();
    QMenu* font = AddMenu(option, "mnFont", QStringLiteral("ﾌｫﾝﾄ変更(&F)"));
    m.titleFont = AddItem(font, "mnTFont", QStringLiteral("ﾀｲﾄﾙ文字"));
    m.memoFont = AddItem(font, "mnMFont", QStringLiteral("ﾒﾓ文字"));

    QMenu* help = AddMenu(nullptr, "mnH", QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    m.help = AddItem(help, "mnHELP", QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    help->addSeparator();
    m.about = AddItem(help, "mnAbout", QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)"));
}

void MainWindow::ConnectControls() {
    const MainMenu& m = menu_;
    connect(m.newFile, &QAction::triggered, this, &MainWindow::NewMemoFile);
    connect(m.open, &QAction::triggered, this, &MainWindow::OpenMemoFile);
    connect(m.saveAs, &QAction::triggered, this, &MainWindow::SaveMemoFileAs);
    // Exit goes through close(), so it meets the same question and clean-up in closeEvent as the
    // window's close button.
    connect(m.exit, &QAction::triggered, this, &MainWindow::close);
    connect(m.clearBoxes, &QAction::triggered, this, &MainWindow::ClearBoxes);
    connect(m.registerMemo, &QAction::triggered, this, [this] { RegisterMemo(); });
    connect(m.revert, &QAction::triggered, this, [this] {
        if (ConfirmDiscardEdits()) RevertToInitial();
    });
    connect(m.externalEditor, &QAction::triggered, this, &MainWindow::OpenInEditor);
    connect(m.cut, &QAction::triggered, this, [this] { EditMenuCommand(EditCommand::Cut); });
    connect(m.copy, &QAction::triggered, this, [this] { EditMenuCommand(EditCommand::Copy); });
    connect(m.paste, &QAction::triggered, this, [this] { EditMenuCommand(EditCommand::Paste); });
    connect(m.deleteSelection, &QAction::triggered, this,
            [this] { EditMenuCommand(EditCommand::Delete); });
    // The strings are the mode codes of the title column: NO, N1 and N2 show the title alone as
    // wide, normal or narrow, MID adds the date, and YES adds date and time.
    connect(m.titleWide, &QAction::triggered, this,
            [this] { ApplyTitleColumnMode(QStringLiteral("NO")); });
    connect(m.titleNormal, &QAction::triggered, this,
            [this] { ApplyTitleColumnMode(QStringLiteral("N1")); });
    connect(m.titleNarrow, &QAction::triggered, this,
            [this] { ApplyTitleColumnMode(QStringLiteral("N2")); });
    connect(m.withDate, &QAction::triggered, this,
            [this] { ApplyTitleColumnMode(QStringLiteral("MID")); });
    connect(m.withDateTime, &QAction::triggered, this,
            [this] { ApplyTitleColumnMode(QStringLiteral("YES")); });
    connect(m.redisplay, &QAction::triggered, this, [this] {
        // Reading the index again may replace what is in the boxes, so it happens only when
        // AskSaveFirst returns true; the argument is the opening of its question.
        if (AskSaveFirst(QStringLiteral("再表示する前にメモを"))) LoadMemoIndex();
    });
    // toggled also fires when code changes the check mark, whereas triggered reports only the
    // user's choice, so settings_ follows both.
    connect(m.autoIndent, &QAction::toggled, this,
            [this](bool checked) { settings_.autoIndent = checked; });
    connect(m.titleFont, &QAction::triggered, this, &MainWindow::ChooseTitleFont);
    connect(m.memoFont, &QAction::triggered, this, &MainWindow::ChooseMemoFont);
    connect(m.help, &QAction::triggered, this, &MainWindow::ShowHelp);
    connect(m.about, &QAction::triggered, this, &MainWindow::ShowAbout);
    connect(m.editMenu, &QMenu::aboutToShow, this, &MainWindow::UpdateEditMenu);

    connect(undoButton_, &QPushButton::clicked, this, &MainWindow::UndoLastChange);
    connect(registerButton_, &QPushButton::clicked, this, [this] { RegisterMemo(); });
    connect(newButton_, &QPushButton::clicked, this, &MainWindow::ClearMemo);
    // The flag tells UpdateEditState which box changed: true for the body, false for the title. Qt
    // emits textChanged for changes made by code as well as for typing.
    connect(bodyBox_, &QPlainTextEdit::textChanged, this, [this] { UpdateEditState(true); });
    connect(titleBox_, &QPlainTextEdit::textChanged, this, [this] { UpdateEditState(false); });
    connect(index_, &IndexGrid::RowPressed, this, &MainWindow::RowPressed);
    connect(index_, &IndexGrid::PointerMoved, tooltipPanel_, &QWidget::hide);
    connect(index_, &QTableWidget::cellClicked, index_->viewport(), qOverload<>(&QWidget::update));
    connect(index_, &IndexGrid::RowDoubleClicked, this, [this] {
        // The hook is empty until a feature sets it; a double click then does nothing.
        if (hooks_.openSelectedMemo) hooks_.openSelectedMemo();
    });
    // Any way of picking a tab (click, arrow keys, wheel) changes the current
    // tab; a click on the tab already current still leads out of help.
    connect(fileTabs_->Bar(), &QTabBar::currentChanged, this, &MainWindow::TabChosen);
    connect(fileTabs_->Bar(), &QTabBar::tabBarClicked, this, [this](int index) {
        if (document_.HelpShown() && index == fileTabs_->Bar()->currentIndex()) TabChosen(index);
    });
    connect(watcher_, &QFileSystemWatcher::fileChanged, this,
            &MainWindow::CurrentFileChangedOnDisk);
    // A file that was gone when last watched (removed, then put back by
    // another program) is noticed through its folder.
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] {
        // The watcher drops a file from its list once the file is removed, so an empty list means
        // the memo file was lost. The folder signal also fires for unrelated files, hence the
        // second test that the memo file is really there again.
        if (watcher_->files().isEmpty() && QFileInfo::exists(document_.Path())) {
            CurrentFileChangedOnDisk();
        }
    });
}

// Sees events before the watched widget does. Only Enter in the title box is swallowed; the other
// events are passed on after their side effect, so the widgets still handle them normally.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Enter:
            if (watched == undoButton_) {
                ShowTooltipPanel(undoButton_, QStringLiteral("アンドゥ"));
            } else if (watched == registerButton_) {
                // Built at each hover because the button's caption changes with the edit state.
                ShowTooltipPanel(registerButton_, QStringLiteral("メモの") + editState_.Caption());
            } else if (watched == printButton_) {
                ShowTooltipPanel(printButton_, QStringLiteral("メモ印刷"));
            } else if (watched != newButton_) {
                // newButton_ is left out of this branch, so entering it neither shows nor hides
                // the panel here.
                tooltipPanel_->hide();
            }
            break;
        case QEvent::MouseButtonPress:
            if (watched == printButton_) tooltipPanel_->hide();
            break;
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            if (enter && watched == titleBox_) {
                // The title box holds one line: Enter moves on to the body.
                bodyBox_->setFocus(Qt::OtherFocusReason);
                return true;
            }
            if (enter && watched == bodyBox_ && !(key->modifiers() & Qt::ShiftModifier)) {
                // Noted before the box inserts the line break and moves the caret. Enter replaces
                // a selection, so its start is where the break will go: with characters 5 to 9
                // selected, 5 is kept. Shift+Enter leaves the old value.
                enterCaret_ = bodyBox_->textCursor().selectionStart();
            }
            break;
        }
        case QEvent::FocusIn:
            if (watched == bodyBox_) {
                // Pasting can bring several lines into the title box. When the body gets the focus
                // the title is cut back to its first line, and the box is rewritten only if that
                // changes something, so an unchanged title keeps its caret and undo history.
                const QString title = titleBox_->toPlainText();
                const QString line = edit_rules::FirstLine(title);
                if (line != title) SetBoxText(titleBox_, line);
            }
            break;
        default:
            break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Puts the panel under the toolbar at the left edge of `over`. That x is used unmapped, so `over`
// must lie on the same surface as the panel.
void MainWindow::ShowTooltipPanel(QWidget* over, const QString& text) {
    const QRect place = twips::GeometryInTwips(over);
    const QRect panel = twips::GeometryInTwips(tooltipPanel_);
    // The panel keeps its size unless the text would be cut: the fonts here
    // are wider than the ones it was laid out for.
    const int needed = twips::FromPixels(tooltipPanel_->fontMetrics().horizontalAdvance(text) + 8);
    twips::Place(tooltipPanel_, place.x(), kPanelTop, std::max(kPanelWidth, needed),
                 panel.height());
    tooltipPanel_->setText(text);
    tooltipPanel_->show();
    // Widgets raised or created since would otherwise cover the panel.
    tooltipPanel_->raise();
}

void MainWindow::HideTooltipPanel() {
    tooltipPanel_->hide();
}

// Hands out the live labels, not copies of them; the surface still owns them, so the caller must
// not delete them.
ToolbarControls MainWindow::Toolbar() {
    return ToolbarControls{toolbarImages_, pressedImages_, heldImage_, centralWidget()};
}

DrawingControls MainWindow::Drawing() {
    return DrawingControls{drawingBox_, penWidthBar_, penColours_};
}

// Swaps the body box for the canvas, pen bar and colours, keeping drawingMode_ in step with what
// is visible. Contents are not touched, so text in the body box survives the switch.
void MainWindow::SetDrawingDisplay(bool on) {
    drawingMode_ = on;
    bodyBox_->setVisible(!on);
    drawingBox_->setVisible(on);
    penWidthBar_->setVisible(on);
    for (QPushButton* ribbon : penColours_) ribbon->setVisible(on);
}

QImage MainWindow::DrawingPicture() const {
    return drawingBox_->Picture();
}

void MainWindow::SetUndoButtonColor(quint32 bgr) {
    EditState::SetForeColor(undoButton_, bgr);
}

// Null when the focus is elsewhere, for example in the index grid or in another window;
// EditMenuCommand then does nothing.
QPlainTextEdit* MainWindow::FocusedBox() const {
    QWidget* focus = QApplication::focusWidget();
    if (focus == bodyBox_) return bodyBox_;
    if (focus == titleBox_) return titleBox_;
    return nullptr;
}

void MainWindow::UpdateEditMenu() {
    const bool selected =
        bodyBox_->textCursor().hasSelection() || titleBox_->textCursor().hasSelection();
    for (QAction* action : {menu_.cut, menu_.deleteSelection, menu_.copy}) {
        action->setEnabled(selected);
    }
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    // The clipboard may offer no data at all, hence the null test; an image without text leaves
    // Paste disabled.
    menu_.paste->setEnabled(clip && clip->hasText());
}

void MainWindow::EditMenuCommand(EditCommand command) {
    QPlainTextEdit* box = FocusedBox();
    if (!box) return;
    // textCursor() returns a copy. Edits made through it change the document, but the box's own
    // caret follows only after setTextCursor.
    QTextCursor cursor = box->textCursor();
    QClipboard* clipboard = QApplication::clipboard();
    // Qt separates the lines of a selection with U+2029, which other programs would not take as a
    // line break, so it becomes '\n' before the text goes to the clipboard.
    const QString selected = edit_rules::ToBoxText(
        cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
    switch (command) {
        case EditCommand::Cut:
            clipboard->setText(selected);
            cursor.removeSelectedText();
            box->setTextCursor(cursor);
            // UpdateEditMenu runs only when the menu opens, and a disabled action ignores its
            // shortcut. Enabling Paste here makes Ctrl+V available right after a cut or copy.
            menu_.paste->setEnabled(true);
            break;
        case EditCommand::Copy:
            clipboard->setText(selected);
            menu_.paste->setEnabled(true);
            break;
        case EditCommand::Paste:
            // insertText replaces the selection if there is one, so no separate removal is needed.
            cursor.insertText(edit_rules::ToBoxText(clipboard->text()));
            box->setTextCursor(cursor);
            break;
        case EditCommand::Delete:
            cursor.removeSelectedText();
            box->setTextCursor(cursor);
            break;
    }
}

// Tries the configured editor first and the desktop's default application second, the latter only
// when the setting is empty or Notepad. A chosen editor that is found but fails to start ends in
// the warning with its own error.
void MainWindow::OpenInEditor() {
    const ProgramCommand command =
        FindCommand(memo::LettersAsRead(settings_.editorProgram, settings_.editorAsRead));
    const bool storedDefault =
        command.program.isEmpty() || NamesWindowsProgram(command.program, u"NOTEPAD.EXE");
    if (command.found.isEmpty() && !storedDefault) {
        // Opening the file in some other editor would hide that the chosen
        // one is not found; name it so the setting can be put right.
        Prompts().Warn(QStringLiteral("エディタ「%1」が見つかりません。\n"
                                      "環境設定の「エディタ」を確かめてください。")
                           .arg(command.program));
        return;
    }
    // The stored editor stays "Notepad.exe"; where no such program exists the
    // desktop's default application for the file takes its place.
    QStringList reasons;
    if (!command.program.isEmpty()) {
        // With Notepad configured but not found, the bare name is still tried. The memo path is
        // its own list entry, so spaces in it need no quoting.
        const LaunchResult result =
            StartDetached(command.found.isEmpty() ? command.program : command.found,
                          command.arguments + QStringList{document_.Path()});
        if (result.started) return;
        reasons << result.error;
    }
    // An empty setting comes straight here with no reasons yet. If Notepad failed above and this
    // fails too, the warning lists both errors, one to a line.
    if (storedDefault) {
        const LaunchResult desktop = OpenWithDesktop(document_.Path());
        if (desktop.started) return;
        reasons << desktop.error;
    }
    Prompts().Warn(QStringLiteral("エディタを起動できませんでした。\n%1").arg(reasons.join(u'\n')));
}

void MainWindow::ShowAbout() {
    // Created on first use, then kept and shown again; the window owns it as parent. About()
    // returns null until then.
    if (!about_) about_ = new AboutBox(this);
    about_->ShowWithTimer();
}

// During start-up the error goes to StartupErrorReport along with `number`; afterwards the user is
// told directly and `number` is not used.
void MainWindow::ReportFileError(const FileError& error, const QString& lead, int number) {
    const QString text = lead + QLatin1Char('\n') + error.ToString();
    if (inStartup_) {
        StartupErrorReport(text, number);
    } else {
        Prompts().Warn(text);
    }
}

void MainWindow::showEvent(QShowEvent* event) {
    // The toolbar's own art is usually installed by now (its filter sees the
    // show first); the marks drawn here only stand in for it, and drawing
    // them at construction would be wasted on every start.
    const int imagePixels = twips::ToPixels(kImageSize);
    for (int i = 0; i < toolbarImages_.size(); ++i) {
        // Only a label without a picture is filled, so installed art is not overwritten and later
        // shows draw nothing again. Both lists hold ten labels made in the same loop, so one index
        // serves both.
        if (toolbarImages_[i]->pixmap().isNull()) {
            toolbarImages_[i]->setPixmap(toolbar_pictures::Picture(i, imagePixels, false));
        }
        if (pressedImages_[i]->pixmap().isNull()) {
            pressedImages_[i]->setPixmap(toolbar_pictures::Picture(i, imagePixels, true));
        }
    }
    QMainWindow::showEvent(event);
}

// The question comes before any side effect: if AskSaveFirst returns false the event is ignored
// and the settings, the session copies and the other windows stay as they were.
void MainWindow::closeEvent(QCloseEvent* event) {
    // Set once a close has gone through, so a further close event neither asks again nor repeats
    // the clean-up.
    if (closing_) {
        event->accept();
        return;
    }
    if (!AskSaveFirst(QStringLiteral("終了する前にメモを"))) {
        event->ignore();
        return;
    }
    if (FindWindowByCaption(QStringLiteral("Hozu"))) {
        CloseWindowByCaption(QStringLiteral("Hozu"));
    }
    const Qt::WindowStates state = windowState();
    // Settings are written only from the normal window state; closing while minimized, maximized
    // or full screen skips this write. Its result is not checked, so a failed write does not keep
    // the window open.
    if (!(state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
        WriteSettings();
    }
    // Done only now that the close is certain, since a cancelled close returns above and the
    // session goes on.
    document_.DeleteSessionCopies();
    if (about_) about_->close();
    closing_ = true;
    event->accept();
}
