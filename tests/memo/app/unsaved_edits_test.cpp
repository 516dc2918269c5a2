// What the user typed is never dropped without a question. The program is
// put together as kanvo puts it; with unsaved edits in the boxes, every
// action that could replace them runs while every question is answered
// Cancel: afterwards the typed text must still be in the boxes, still count
// as unsaved, and the register button must say what it said before. The menu
// commands and toolbar pictures are taken from the window itself, so one
// added later is driven here too.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <map>
#include <memory>

#include "common/codepage.h"
#include "common/platform/launcher.h"
#include "common/platform/ui/prompt_service.h"
#include "common/platform/ui/twips.h"
#include "common/platform/ui/window_channel.h"
#include "memo/hyper/hyper_memos.h"
#include "memo/hyper/hyper_window.h"
#include "memo/hyper/item_dialog.h"
#include "memo/list/memo_finder.h"
#include "memo/list/memo_list.h"
#include "memo/list/search_dialog.h"
#include "memo/print/memo_printer.h"
#include "memo/print/printer_output.h"
#include "memo/schedule_link/deadline_dialog.h"
#include "memo/schedule_link/schedule_links.h"
#include "memo/special/special_memos.h"
#include "memo/special/special_toolbar.h"
#include "memo/window/edit_state.h"
#include "memo/window/file_tab_strip.h"
#include "memo/window/index_grid.h"
#include "memo/window/main_window.h"
#include "schedule/add_entry_dialog.h"
#include "schedule/edit_day_dialog.h"
#include "schedule/two_week_window.h"
#include "tests/support/test_world.h"

namespace {

const char16_t kMemos[] =
    u"[買い物] 97/05/04 12:30\r\n牛乳\r\n"
    u"[旅行] 97/05/01 08:00\r\n切符\r\n"
    u"[会議] 97/04/20 09:00\r\n資料 切符\r\n";
const char16_t kOtherMemos[] = u"[別件] 97/05/02 10:00\r\n切符 予約\r\n";
// The same file with a hyper memo (row 1) and an outline (row 2) among them.
// The hyper memo's markers lead one row down and one up, its picture two down.
const char16_t kHyperAndOutline[] =
    u"[買い物] 97/05/04 12:30\r\n牛乳\r\n"
    u"[★目次] 97/05/03 09:00\r\n目次\r\n<LNK> 3000, 6000,ＭＳ 明朝, 12\r\n"
    u"<POP> 0, 0,ＭＳ 明朝, 12,0,次へ\r\n+1\r\n"
    u"<POP> 300, 0,ＭＳ 明朝, 12,0,前へ\r\n-1\r\n"
    u"<PIC> 600, 0, 600, 600,pic.bmp\r\n+2\r\n"
    u"[木] 97/05/02 18:00\r\n親\r\n　子\r\n　　孫\r\n"
    u"[旅行] 97/05/01 08:00\r\n切符\r\n"
    u"[会議] 97/04/20 09:00\r\n資料 切符\r\n";
constexpr int kHyperRow = 1;
constexpr int kOutlineRow = 2;

// What the user typed, over the memo on show (row 0, 買い物, unless the way
// shows another).
struct TypedEdit {
    const char* name;
    bool cleared;  // typed into empty boxes: 新規 first, unless they are empty already
    QString titleAdded;
    QString bodyAdded;
};
const TypedEdit kEdits[] = {
    {"title only", false, QStringLiteral("リスト"), {}},
    {"body only", false, {}, QStringLiteral("\nパン")},
    {"title and body", false, QStringLiteral("リスト"), QStringLiteral("\nパン")},
    {"body under an empty title", true, {}, QStringLiteral("忘れずに電話\n夕方まで")},
};

// Commands that cannot take the boxes away, each with the reason. Anything
// not named here is driven.
const std::map<QString, const char*> kCannotReplace = {
    {QStringLiteral("EditCut"), "edits inside the box with the focus, as typing does"},
    {QStringLiteral("EditCopy"), "copies the selection; the boxes stay"},
    {QStringLiteral("EditPaste"), "edits inside the box with the focus, as typing does"},
    {QStringLiteral("EditDel"), "edits inside the box with the focus, as typing does"},
    {QStringLiteral("mnAdd"), "registers what is typed; the boxes then show what was written"},
    {QStringLiteral("mnSetHZ"), "registers what is typed as a schedule memo, 〆 before its title"},
    {QStringLiteral("Image3(5)"), "as mnSetHZ for a new memo; the right button is driven below"},
};

// Turns down every modal dialog a command opens, as a user closing it would;
// a test can never hang on one.
class DialogRefuser : public QObject {
public:
    DialogRefuser() {
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                dialog->reject();
            }
        });
        timer_.start();
    }

private:
    QTimer timer_;
};

// The memo program as kanvo puts it together, on KANVO.KVN with a second
// memo file beside it, started and shown.
class Kanvo {
public:
    Kanvo() {
        QDir::setCurrent(world_.Home());
        Write(QStringLiteral("KANVO.KVN"), cp932::Encode(QString::fromUtf16(kMemos)));
        Write(QStringLiteral("OTHER.KVN"), cp932::Encode(QString::fromUtf16(kOtherMemos)));
        SearchDialog::SetAskerForTesting([this](const QStringList& offered) {
            SearchDialog::Result result;
            result.outcome = SearchDialog::Result::Outcome::Search;
            result.text = searchText;
            result.items = offered;
            result.items << searchText;
            return result;
        });
        DeadlineDialog::SetAskerForTesting([](const QDateTime&, QWidget*) { return QString(); });
        SetPreviewRunnerForTesting([](QPrintPreviewDialog&) { return int(QDialog::Rejected); });

        window_ = std::make_unique<MainWindow>();
        const SpecialMemos memos = AttachSpecialMemos(window_.get());
        memos.toolbar->SetScheduleLauncherForTesting([](const QString&) {
            LaunchResult started;
            started.started = true;
            return started;
        });
        memos.toolbar->SetScheduleCloserForTesting([] { return false; });
        hyper_ = new HyperMemos(window_.get(), memos.opener, memos.toolbar);
        // No platform drag loop offscreen: a press on a new hyper memo's
        // item starts a drag that goes nowhere.
        HyperWindow::SetDragStarterForTesting(
            [](QWidget*, std::unique_ptr<QMimeData>, const QPixmap&, QPoint) {});
        new ScheduleLinks(window_.get());
        list_ = AttachMemoList(window_.get());
        list_.finder->beep = [] {};
        new MemoPrinter(window_.get());
        window_->Startup(QString());
        window_->show();
    }
    ~Kanvo() {
        window_.reset();
        SearchDialog::SetAskerForTesting({});
        DeadlineDialog::SetAskerForTesting({});
        SetPreviewRunnerForTesting({});
        HyperWindow::SetDragStarterForTesting({});
    }

    MainWindow* Window() const { return window_.get(); }
    HyperMemos* Hyper() const { return hyper_; }
    ScriptedPrompts& Prompts() { return world_.Prompts(); }
    QString Path(const QString& name) const { return world_.Path(name); }
    const MemoList& List() const { return list_; }
    void Write(const QString& name, const QByteArray& bytes) const {
        QFile file(Path(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write");
        file.write(bytes);
    }
    template <typename T = QWidget>
    T* Find(const QString& name) const {
        T* widget = window_->findChild<T*>(name);
        if (!widget) qFatal("no widget %s", qPrintable(name));
        return widget;
    }
    QAction* MenuAction(const QString& name) const {
        for (QAction* action : MenuActions()) {
            if (action->objectName() == name) return action;
        }
        qFatal("no menu item %s", qPrintable(name));
    }
    // Every command of the menu bar, submenus walked, separators and the
    // items that only open a submenu left out.
    QList<QAction*> MenuActions() const {
        QList<QAction*> found;
        std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
            for (QAction* action : actions) {
                if (action->isSeparator()) continue;
                if (action->menu()) {
                    walk(action->menu()->actions());
                } else {
                    found << action;
                }
            }
        };
        walk(window_->menuBar()->actions());
        return found;
    }
    // The toolbar pictures on show.
    QList<QLabel*> ToolbarImages() const {
        QList<QLabel*> images;
        for (int i = 0; i < 10; ++i) {
            auto* image = Find<QLabel>(QStringLiteral("Image3(%1)").arg(i));
            if (!image->isHidden()) images << image;
        }
        return images;
    }

    void ShowRow(int row) {
        window_->SelectRow(row);
        window_->ShowSelectedMemo();
    }
    void Register(const QString& title, const QString& body) {
        window_->BodyBox()->setPlainText(body);
        window_->TitleBox()->setPlainText(title);
        if (window_->RegisterMemo() != RegisterResult::Registered) qFatal("not registered");
    }
    QPoint RowCentre(int row) const {
        IndexGrid* grid = window_->Index();
        return grid->visualRect(grid->model()->index(row, 0)).center();
    }
    // Runs the search across every memo file and picks its first hit.
    void PickAllFilesHit(const QString& text) {
        list_.findAll->trigger();
        Find<QLineEdit>(QStringLiteral("FindAllText"))->setText(text);
        auto* start = Find<QPushButton>(QStringLiteral("FindAllStart"));
        start->click();
        QTRY_VERIFY(start->isEnabled());
        auto* results = Find<QTreeWidget>(QStringLiteral("FindAllResults"));
        QCOMPARE(results->topLevelItemCount(), 1);
        emit results->itemActivated(results->topLevelItem(0), 0);
    }

    QString searchText = QStringLiteral("切符");

private:
    TestWorld world_;
    std::unique_ptr<MainWindow> window_;
    HyperMemos* hyper_ = nullptr;
    MemoList list_;
};

// One way of leaving the memo on show. `prepare` runs before the edits are
// typed (row `row` is shown after it), `shown` with that memo in the boxes
// (a view of it folded, say), `drive` with the edits in the boxes.
struct Leaving {
    Leaving() = default;
    Leaving(std::function<void(Kanvo&)> before, std::function<void(Kanvo&)> action)
        : prepare(std::move(before)), drive(std::move(action)) {}

    std::function<void(Kanvo&)> prepare;
    std::function<void(Kanvo&)> drive;
    int row = 0;
    std::function<void(Kanvo&)> shown;
};

// The state a way starts from: what it prepares, its memo on show, and what
// it does with that memo shown.
void Arrive(Kanvo& k, const Leaving& leaving) {
    if (leaving.prepare) leaving.prepare(k);
    k.ShowRow(leaving.row);
    if (leaving.shown) leaving.shown(k);
}

QString PromptLog(ScriptedPrompts& prompts) {
    return prompts.Texts().join(QStringLiteral(" | "));
}

void Click(QWidget* widget, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(widget, button, Qt::NoModifier, widget->rect().center());
}

void RegisterSomething(Kanvo& k) {
    k.Register(QStringLiteral("準備"), QStringLiteral("下書き"));
}

// A menu command run as the menu runs it; some need a state first to do anything.
Leaving MenuCommand(const QString& name) {
    Leaving leaving;
    leaving.drive = [name](Kanvo& k) {
        QAction* action = k.MenuAction(name);
        QVERIFY2(action->isEnabled(), qPrintable(name + QStringLiteral(" is disabled: give it a "
                                                                       "state to act on")));
        action->trigger();
    };
    if (name == QStringLiteral("mnOrg")) leaving.prepare = RegisterSomething;
    if (name == QStringLiteral("mnNext")) {
        // A search in progress with hits after row 0.
        leaving.prepare = [](Kanvo& k) { k.MenuAction(QStringLiteral("mnFind"))->trigger(); };
    }
    return leaving;
}

Leaving ToolbarPicture(const QString& name, Qt::MouseButton button) {
    return {{}, [name, button](Kanvo& k) { Click(k.Find<QLabel>(name), button); }};
}

void UseHyperAndOutlineMemos(Kanvo& k) {
    k.Write(QStringLiteral("KANVO.KVN"), cp932::Encode(QString::fromUtf16(kHyperAndOutline)));
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QVERIFY(picture.save(k.Path(QStringLiteral("pic.bmp")), "BMP"));
    k.Window()->LoadMemoIndex();
}

template <typename T = QLabel>
T* HyperChild(Kanvo& k, const char* name) {
    HyperWindow* form = k.Hyper()->Window();
    if (!form || !form->isVisible()) qFatal("the hyper memo window is not on show");
    T* child = form->findChild<T*>(QLatin1String(name));
    if (!child) qFatal("no %s in the hyper memo window", name);
    return child;
}

// The hyper memo of row 1 shown in its window, as a double click shows it;
// the edits are typed over it, and a click on one of its links follows.
Leaving HyperLink(const char* control) {
    Leaving leaving;
    leaving.prepare = [](Kanvo& k) {
        UseHyperAndOutlineMemos(k);
        QTest::mouseDClick(k.Window()->Index()->viewport(), Qt::LeftButton, Qt::NoModifier,
                           k.RowCentre(kHyperRow));
        QVERIFY(k.Hyper()->Window() && k.Hyper()->Window()->ViewMode());
    };
    leaving.row = kHyperRow;
    leaving.drive = [control](Kanvo& k) { Click(HyperChild(k, control)); };
    return leaving;
}

// A new hyper memo being made from row 0, its first picture registered with
// a jump link; then the edits, and a click on that picture. The new-memo
// editor takes drags only: the click follows nothing and asks nothing, and
// the editor keeps its picture.
Leaving EditorPictureClick() {
    Leaving leaving;
    leaving.prepare = [](Kanvo& k) {
        UseHyperAndOutlineMemos(k);
        k.ShowRow(0);
        Click(k.Find<QLabel>(QStringLiteral("Image3(2)")));
        HyperWindow* form = k.Hyper()->Window();
        QVERIFY(form && form->isVisible() && !form->ViewMode() && !form->AppendMode());
        k.Prompts().File(k.Path(QStringLiteral("pic.bmp")));
        Click(HyperChild<QPushButton>(k, "Command4"));
        // The picture dragged from where it waits onto the text.
        QLabel* slot = HyperChild(k, "Image1(0)");
        QMimeData data;
        data.setData(QStringLiteral("application/x-kanvo-hyper-item"), slot->objectName().toUtf8());
        const QPoint from = slot->mapTo(form, QPoint(1, 1));
        const QPoint to(twips::ToPixels(600), twips::ToPixels(600));
        QDragEnterEvent enter(from, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form, &enter);
        QDropEvent drop(to, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form, &drop);
        ItemDialog* dialog = form->Dialog();
        QVERIFY(dialog->isVisible());
        dialog->findChild<QPlainTextEdit*>(QStringLiteral("Text2"))
            ->setPlainText(QStringLiteral("+1"));
        Click(dialog->findChild<QPushButton*>(QStringLiteral("Command1")));
        QCOMPARE(form->PictureCount(), 1);
        QCOMPARE(form->LinkTable()[hyper::kSlotCount], QStringLiteral("+1"));
    };
    leaving.drive = [](Kanvo& k) {
        Click(HyperChild(k, "Image1(0)"));
        QVERIFY2(k.Prompts().Records().isEmpty(), qPrintable(PromptLog(k.Prompts())));
        QCOMPARE(k.Hyper()->Window()->PictureCount(), 1);
    };
    return leaving;
}

// The outline memo of row 2 folded by a left click on toolbar picture 9,
// and the boxes then emptied by `empty` when given (the view must end with
// them); the edits are typed after that and `drive` clicks.
Leaving OutlineWay(std::function<void(Kanvo&)> drive, std::function<void(Kanvo&)> empty = {}) {
    Leaving leaving;
    leaving.prepare = UseHyperAndOutlineMemos;
    leaving.row = kOutlineRow;
    leaving.shown = [empty](Kanvo& k) {
        Click(k.Find<QLabel>(QStringLiteral("Image3(9)")));
        QCOMPARE(k.Hyper()->Outline().level, 2);
        if (!empty) return;
        empty(k);
        const QString left =
            k.Window()->TitleBox()->toPlainText() + k.Window()->BodyBox()->toPlainText();
        QVERIFY2(left.isEmpty(), qPrintable(left + QStringLiteral(" / ") + PromptLog(k.Prompts())));
    };
    leaving.drive = std::move(drive);
    return leaving;
}

void ClickOutline(Kanvo& k, Qt::MouseButton button) {
    Click(k.Find<QLabel>(QStringLiteral("Image3(9)")), button);
}

// The ways that are not menu commands or toolbar pictures: the index, the
// tabs, searches, outside changes, the buttons, the hyper memo window's
// links and the outline view.
std::map<QString, Leaving> BuildOtherWays() {
    std::map<QString, Leaving> ways = {
        {QStringLiteral("row click"),
         {{},
          [](Kanvo& k) {
              QTest::mouseClick(k.Window()->Index()->viewport(), Qt::LeftButton, Qt::NoModifier,
                                k.RowCentre(1));
          }}},
        {QStringLiteral("row double click"),
         {{},
          [](Kanvo& k) {
              QTest::mouseDClick(k.Window()->Index()->viewport(), Qt::LeftButton, Qt::NoModifier,
                                 k.RowCentre(2));
          }}},
        {QStringLiteral("arrow keys"),
         {{},
          [](Kanvo& k) {
              k.Window()->Index()->setFocus();
              QTest::keyClick(k.Window()->Index(), Qt::Key_Down);
              QTest::keyClick(k.Window()->Index(), Qt::Key_Down);
          }}},
        {QStringLiteral("tab switch"),
         {{},
          [](Kanvo& k) {
              QTabBar* bar = k.Find<FileTabStrip>(QStringLiteral("TabStrip1"))->Bar();
              bar->setCurrentIndex(bar->currentIndex() == 0 ? 1 : 0);
          }}},
        {QStringLiteral("find without a match"),
         {{},
          [](Kanvo& k) {
              k.searchText = QStringLiteral("どこにもない");
              k.MenuAction(QStringLiteral("mnFind"))->trigger();
          }}},
        {QStringLiteral("F3 without a further hit"),
         {[](Kanvo& k) {
              k.searchText = QStringLiteral("牛乳");
              k.MenuAction(QStringLiteral("mnFind"))->trigger();
          },
          [](Kanvo& k) { k.MenuAction(QStringLiteral("mnNext"))->trigger(); }}},
        {QStringLiteral("all-files hit in this file"),
         {{}, [](Kanvo& k) { k.PickAllFilesHit(QStringLiteral("資料")); }}},
        {QStringLiteral("all-files hit in another file"),
         {{}, [](Kanvo& k) { k.PickAllFilesHit(QStringLiteral("予約")); }}},
        {QStringLiteral("outside change"),
         {{},
          [](Kanvo& k) {
              // Written the way editors do: a new file renamed over the old one.
              const QString path = k.Path(QStringLiteral("KANVO.KVN"));
              k.Write(QStringLiteral("KANVO.new"),
                      cp932::Encode(QString::fromUtf16(kMemos) +
                                    QStringLiteral("[追加] 97/05/09 10:00\r\n外から\r\n")));
              QVERIFY(QFile::remove(path));
              QVERIFY(QFile::rename(k.Path(QStringLiteral("KANVO.new")), path));
              k.Window()->CurrentFileChangedOnDisk();
          }}},
        {QStringLiteral("handed-over file"),
         {{}, [](Kanvo& k) { k.Window()->OpenHandedFile(k.Path(QStringLiteral("OTHER.KVN"))); }}},
        {QStringLiteral("close box"), {{}, [](Kanvo& k) { k.Window()->close(); }}},
        {QStringLiteral("new button"),
         {{}, [](Kanvo& k) { Click(k.Find<QPushButton>(QStringLiteral("SSCommand3"))); }}},
        {QStringLiteral("undo button"),
         {RegisterSomething,
          [](Kanvo& k) { Click(k.Find<QPushButton>(QStringLiteral("SSCommand1"))); }}},
        {QStringLiteral("print button"),
         {{}, [](Kanvo& k) { Click(k.Find<QPushButton>(QStringLiteral("SSCommand4"))); }}},
        {QStringLiteral("Image3(5) right"),
         ToolbarPicture(QStringLiteral("Image3(5)"), Qt::RightButton)},
        {QStringLiteral("Image3(9) right"),
         ToolbarPicture(QStringLiteral("Image3(9)"), Qt::RightButton)},
        {QStringLiteral("hyper marker link +1"), HyperLink("Label2(0)")},
        {QStringLiteral("hyper marker link -1"), HyperLink("Label2(1)")},
        {QStringLiteral("hyper picture link +2"), HyperLink("Image1(0)")},
        {QStringLiteral("hyper editor picture click"), EditorPictureClick()},
        {QStringLiteral("outline deeper over a view"),
         OutlineWay([](Kanvo& k) { ClickOutline(k, Qt::LeftButton); })},
        {QStringLiteral("outline back over a view"),
         OutlineWay([](Kanvo& k) { ClickOutline(k, Qt::RightButton); })},
    };
    // Every way of emptying the boxes ends the view: the old memo's full
    // body must neither come back over what is typed next (toolbar 9, right
    // button) nor give its hidden lines to a conversion of it (toolbar 2).
    const std::pair<const char*, std::function<void(Kanvo&)>> empties[] = {
        {"新規", [](Kanvo& k) { Click(k.Find<QPushButton>(QStringLiteral("SSCommand3"))); }},
        {"mnClear", [](Kanvo& k) { k.MenuAction(QStringLiteral("mnClear"))->trigger(); }},
        {"mnReview", [](Kanvo& k) { k.MenuAction(QStringLiteral("mnReview"))->trigger(); }},
        {"tab switch",
         [](Kanvo& k) {
             QTabBar* bar = k.Find<FileTabStrip>(QStringLiteral("TabStrip1"))->Bar();
             bar->setCurrentIndex(bar->currentIndex() == 0 ? 1 : 0);
         }},
    };
    for (const auto& [name, empty] : empties) {
        const QString after = QStringLiteral(" after a fold and ") + QString::fromUtf8(name);
        ways[QStringLiteral("Image3(9) right") + after] =
            OutlineWay([](Kanvo& k) { ClickOutline(k, Qt::RightButton); }, empty);
        ways[QStringLiteral("Image3(2)") + after] =
            OutlineWay([](Kanvo& k) { Click(k.Find<QLabel>(QStringLiteral("Image3(2)"))); }, empty);
    }
    return ways;
}

const std::map<QString, Leaving>& OtherWays() {
    static const std::map<QString, Leaving> ways = BuildOtherWays();
    return ways;
}

Leaving WayNamed(const QString& row) {
    if (row.startsWith(QStringLiteral("menu "))) return MenuCommand(row.mid(5));
    if (row.startsWith(QStringLiteral("toolbar "))) {
        return ToolbarPicture(row.mid(8), Qt::LeftButton);
    }
    return OtherWays().at(row);
}

}  // namespace

class UnsavedEditsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Programs the commands start (editor, recorder, calendar) are stood in for.
        qputenv("KANVO_LAUNCH_STANDIN", "/bin/true");
        qputenv("KANVO_PRINT_PDF",
                QFile::encodeName(QDir::temp().filePath(QStringLiteral("unsaved_edits_test.pdf"))));
        qputenv("KANVO_COM1", "/nonexistent/kanvo-test-port");
    }

    void EveryWayOfLeavingKeepsTheEdits_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("edit");
        QStringList ways;
        {
            Kanvo k;
            QStringList named;
            for (QAction* action : k.MenuActions()) {
                named << action->objectName();
                QVERIFY2(!action->objectName().isEmpty(),
                         qPrintable(action->text() + QStringLiteral(" has no name")));
                if (!kCannotReplace.count(action->objectName())) {
                    ways << QStringLiteral("menu ") + action->objectName();
                }
            }
            for (QLabel* image : k.ToolbarImages()) {
                named << image->objectName();
                if (!kCannotReplace.count(image->objectName())) {
                    ways << QStringLiteral("toolbar ") + image->objectName();
                }
            }
            // The list of exceptions names only what is there.
            for (const auto& [name, reason] : kCannotReplace) {
                QVERIFY2(named.contains(name), qPrintable(name + QStringLiteral(" is gone")));
            }
        }
        for (const auto& [name, way] : OtherWays()) ways << name;
        for (const QString& way : ways) {
            for (int e = 0; e < int(std::size(kEdits)); ++e) {
                QTest::addRow("%s, %s", qPrintable(way), kEdits[e].name) << way << e;
            }
        }
    }
    void EveryWayOfLeavingKeepsTheEdits() {
        QFETCH(QString, way);
        QFETCH(int, edit);
        const TypedEdit& typed = kEdits[edit];
        const Leaving leaving = WayNamed(way);
        Kanvo k;
        MainWindow* w = k.Window();
        Arrive(k, leaving);
        if (QTest::currentTestFailed()) return;
        const bool empty =
            w->TitleBox()->toPlainText().isEmpty() && w->BodyBox()->toPlainText().isEmpty();
        if (typed.cleared && !empty) w->ClearMemo();
        const QString title = w->TitleBox()->toPlainText() + typed.titleAdded;
        const QString body = w->BodyBox()->toPlainText() + typed.bodyAdded;
        if (title != w->TitleBox()->toPlainText()) w->TitleBox()->setPlainText(title);
        if (body != w->BodyBox()->toPlainText()) w->BodyBox()->setPlainText(body);
        QVERIFY(w->HasUnsavedEdits());
        const EditState::Flag flag = w->Edit().GetFlag();
        const QString caption = w->Edit().Caption();
        k.Prompts().Clear();
        {
            DialogRefuser refuser;
            k.Prompts().File(k.Path(QStringLiteral("OTHER.KVN")));
            leaving.drive(k);
        }
        QApplication::processEvents();

        const QString log = PromptLog(k.Prompts());
        QVERIFY2(w->isVisible(), qPrintable(log));
        const QString shown = w->TitleBox()->toPlainText() + QStringLiteral(" / ") +
                              w->BodyBox()->toPlainText() + QStringLiteral(" / ") +
                              w->Edit().Caption() + QStringLiteral(" / ") + log;
        // The text as typed, and the register button as it was.
        QVERIFY2(w->TitleBox()->toPlainText() == title && w->BodyBox()->toPlainText() == body &&
                     w->Edit().GetFlag() == flag && w->Edit().Caption() == caption,
                 qPrintable(shown));
        // Still offered for registering by the next action.
        QVERIFY2(w->HasUnsavedEdits(), qPrintable(log));
        // A question the user cancelled is no failure to report.
        QVERIFY2(!log.contains(QStringLiteral("できませんでした")), qPrintable(log));
    }

    // The other answers: Yes registers first and then shows the memo the
    // action was heading for, though the new memo pushed it down a row; No
    // drops the edits; Yes under an empty title only fills the title in, as
    // the register button does, and the action waits for the next press.
    void TheAnswersGoOnToTheMemoAsked_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("emptyTitle");
        QTest::addColumn<PromptAnswer>("answer");
        QTest::addColumn<QString>("shownTitle");
        QTest::addColumn<int>("memos");
        const QString trip = QStringLiteral("旅行");
        const QString meeting = QStringLiteral("会議");
        QTest::newRow("row click, yes") << "row click" << false << PromptAnswer::Yes << trip << 4;
        QTest::newRow("row click, no") << "row click" << false << PromptAnswer::No << trip << 3;
        QTest::newRow("double click, yes")
            << "row double click" << false << PromptAnswer::Yes << meeting << 4;
        QTest::newRow("find, yes") << "menu mnFind" << false << PromptAnswer::Yes << trip << 4;
        QTest::newRow("F3, yes") << "menu mnNext" << false << PromptAnswer::Yes << trip << 4;
        QTest::newRow("all-files hit, yes")
            << "all-files hit in this file" << false << PromptAnswer::Yes << meeting << 4;
        QTest::newRow("all-files hit, no")
            << "all-files hit in this file" << false << PromptAnswer::No << meeting << 3;
        QTest::newRow("row click, yes under an empty title")
            << "row click" << true << PromptAnswer::Yes << QStringLiteral("忘れずに電話") << 3;
        QTest::newRow("hyper jump, yes")
            << "hyper marker link +1" << false << PromptAnswer::Yes << QStringLiteral("木") << 6;
        QTest::newRow("hyper jump back, yes") << "hyper marker link -1" << false
                                              << PromptAnswer::Yes << QStringLiteral("買い物") << 6;
    }
    void TheAnswersGoOnToTheMemoAsked() {
        QFETCH(QString, way);
        QFETCH(bool, emptyTitle);
        QFETCH(PromptAnswer, answer);
        QFETCH(QString, shownTitle);
        QFETCH(int, memos);
        const Leaving leaving = WayNamed(way);
        Kanvo k;
        MainWindow* w = k.Window();
        Arrive(k, leaving);
        if (QTest::currentTestFailed()) return;
        if (emptyTitle) {
            w->ClearMemo();
            w->BodyBox()->setPlainText(QStringLiteral("忘れずに電話\n夕方まで"));
        } else {
            w->TitleBox()->setPlainText(QStringLiteral("買い物リスト"));
        }
        k.Prompts().Clear();
        k.Prompts().Answer(answer);
        leaving.drive(k);
        QCOMPARE(k.Prompts().Records().size(), 1);
        QCOMPARE(w->TitleBox()->toPlainText(), shownTitle);
        QCOMPARE(w->Index()->rowCount(), memos);
        if (answer == PromptAnswer::Yes && !emptyTitle) {
            QCOMPARE(w->Index()->item(0, 0)->text(), QStringLiteral("買い物リスト"));
        }
        if (!emptyTitle) {
            QCOMPARE(w->Index()->item(w->Index()->currentRow(), 0)->text(), shownTitle);
            QVERIFY(!w->HasUnsavedEdits());
        }
    }

    // Hozu asked to close (the memo program's calendar button, its exit)
    // while an entry is being written there: the text goes only on Yes.
    void HozuKeepsAnEntryBeingWritten_data() {
        QTest::addColumn<bool>("editDialog");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<PromptAnswer>("answer");
        QTest::addColumn<bool>("asked");
        const QString text = QStringLiteral("歯医者");
        for (const bool edit : {false, true}) {
            const char* dialog = edit ? "edit dialog" : "add dialog";
            QTest::addRow("%s, kept", dialog) << edit << text << PromptAnswer::No << true;
            QTest::addRow("%s, question closed", dialog)
                << edit << text << PromptAnswer::Cancel << true;
            QTest::addRow("%s, thrown away", dialog) << edit << text << PromptAnswer::Yes << true;
            QTest::addRow("%s, nothing typed", dialog)
                << edit << QString() << PromptAnswer::Yes << false;
        }
    }
    void HozuKeepsAnEntryBeingWritten() {
        QFETCH(bool, editDialog);
        QFETCH(QString, typed);
        QFETCH(PromptAnswer, answer);
        QFETCH(bool, asked);
        TestWorld world;
        const QByteArray schedule = cp932::Encode(u"97/05/12 打合せ\r\n");
        {
            QFile file(world.Path(QStringLiteral("HOZU.DAT")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(schedule);
        }
        TwoWeekWindow hozu(QStringLiteral("97/05/12"));
        hozu.show();
        QPointer<QDialog> dialog;
        if (editDialog) {
            hozu.EditDayEntries(QDate(1997, 5, 12));
            dialog = hozu.EditDialog();
        } else {
            hozu.OpenAddDialog(0);
            dialog = hozu.AddDialog();
        }
        QVERIFY(dialog);
        auto* box = dialog->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
        QVERIFY(box);
        const QString text = box->toPlainText() + typed;
        if (!typed.isEmpty()) box->setPlainText(text);
        world.Prompts().Answer(answer);

        QVERIFY(CloseWindowByCaption(QStringLiteral("Hozu")));
        const bool closes = !asked || answer == PromptAnswer::Yes;
        QTRY_VERIFY(!world.Prompts().Records().isEmpty() || !hozu.isVisible());
        QTRY_COMPARE(hozu.isVisible(), !closes);
        QCOMPARE(world.Prompts().Records().size(), asked ? 1 : 0);
        if (asked) {
            QVERIFY(
                world.Prompts().Texts().first().contains(QStringLiteral("まだ登録されていません")));
        }
        if (!closes) {
            QVERIFY(dialog->isVisible());
            QCOMPARE(box->toPlainText(), text);
        } else {
            QTRY_VERIFY(!dialog || !dialog->isVisible());
        }
        QFile file(world.Path(QStringLiteral("HOZU.DAT")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), schedule);
    }
};

QTEST_MAIN(UnsavedEditsTest)
#include "unsaved_edits_test.moc"
