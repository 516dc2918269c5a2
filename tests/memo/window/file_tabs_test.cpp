// Memo files as tabs: the tab list, switching, New, Open, Save as and help.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QTest>
#include <atomic>
#include <thread>

#include "tests/memo/window/window_fixture.h"

namespace {

// Builds one memo in the text form of a memo file: title in brackets, a blank, the stamp, then the
// body on its own line. Memo("甲", "97/05/01 10:00", "a") gives "[甲] 97/05/01 10:00", a line break,
// "a" and a final line break. The results can simply be joined with + to make a file of several
// memos, newest first where the order matters.
QString Memo(const QString& title, const QString& stamp, const QString& body) {
    return QStringLiteral("[%1] %2\n%3\n").arg(title, stamp, body);
}

// Should the window block opening a FIFO after all, a writer comes after a
// few seconds and lets it go, so the test fails instead of hanging.
class FifoRescue {
public:
    // The thread starts inside the constructor and takes its own copy of the path, so the caller's
    // string may go away. An empty path makes an idle rescue for tests that have no FIFO.
    explicit FifoRescue(const QString& fifo)
        : thread_([this, fifo] {
              // Five seconds is far longer than a refusal takes, so running into the limit means
              // the window is stuck in its open. The loop also ends early once the destructor sets
              // done_.
              QDeadlineTimer limit(5000);
              while (!done_ && !limit.hasExpired()) std::this_thread::yield();
              // Nothing to release when the test ended in time or there is no FIFO, and needed_
              // then stays false.
              if (done_ || fifo.isEmpty()) return;
              // Set before the FIFO is opened: the open below is what lets the blocked window go
              // on, and the test asks Needed() right after that.
              needed_ = true;
              // With O_NONBLOCK this open fails at once when nobody is reading, so the rescue
              // cannot hang itself. When the window is blocked reading, the open succeeds, and
              // closing the descriptor again gives the reader an end of file.
              const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
              if (fd >= 0) ::close(fd);
          }) {}
    ~FifoRescue() {
        // The flag must be set before the join, or a passing test would wait out the rest of the
        // five seconds. The join itself is required, because destroying a std::thread that is
        // still joinable ends the process.
        done_ = true;
        thread_.join();
    }
    bool Needed() const { return needed_; }

private:
    // Both flags are atomic because the thread and the test use them at the same time. They are
    // declared before thread_ because members are initialised in this order, and the thread reads
    // done_ as soon as it runs.
    std::atomic<bool> done_ = false;
    std::atomic<bool> needed_ = false;
    std::thread thread_;
};

}  // namespace

// Drives a real MainWindow through the fixture and checks three things together: the tab row, the
// listed memos and the files on disk. Scripted answers in f_->Prompts() replace the dialogs, so an
// answer has to be queued before the action that asks for it.
class FileTabsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<WindowFixture> f_;

    // Registers a memo the way a user does, with the title in Text2 and the body in Text1. A
    // failing QCOMPARE here returns only from this helper: the test is marked as failed, but the
    // calling slot runs on.
    void Register(const QString& title, const QString& body) {
        f_->Text2()->setPlainText(title);
        f_->Text1()->setPlainText(body);
        QCOMPARE(f_->Window()->RegisterMemo(), RegisterResult::Registered);
    }
    // Sends a real click to the middle of the tab, so the tab bar's own handling runs before the
    // window's. The tests that use it show the window first, which gives the tabs their laid-out
    // rectangles.
    void ClickTab(int index) {
        QTabBar* bar = f_->Tabs();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
    }

private slots:
    // Qt Test calls init before and cleanup after each test function, and for data-driven ones
    // around each row, so no row sees the files or prompts of another.
    void init() { f_ = std::make_unique<WindowFixture>(); }
    void cleanup() { f_.reset(); }

    void commandLineFolderBecomesCurrentAndItsFilesBecomeTabs() {
        // The blank and the Japanese letters show that the path survives from the command line to
        // the tabs and the working folder unchanged.
        const QString folder = f_->Path(QStringLiteral("メモ フォルダ"));
        QVERIFY(QDir().mkpath(folder));
        WindowFixture::WriteCp932(folder + QStringLiteral("/WORK.KVN"),
                                  Memo("仕事", "97/05/01 10:00", "本文"));
        // Empty files are enough here: the tab list goes by file names, and only the current
        // file's memos are listed.
        WindowFixture::WriteCp932(folder + QStringLiteral("/b.kvn"), QString());
        WindowFixture::WriteCp932(folder + QStringLiteral("/notes.txt"), QString());
        WindowFixture::WriteCp932(folder + QStringLiteral("/A.Kvn"), QString());
        // Stale copies of the file being opened go at start-up.
        WindowFixture::WriteCp932(folder + QStringLiteral("/WORK.BAK"), QStringLiteral("old"));
        WindowFixture::WriteCp932(folder + QStringLiteral("/WORK.$_$"), QStringLiteral("old"));

        MainWindow* w = f_->StartShown(folder + QStringLiteral("/WORK.KVN"));
        // The current file comes first, then the others sorted without regard to case, so "A"
        // stands before "b" although their extensions are written differently. notes.txt gets no
        // tab.
        QCOMPARE(f_->TabCaptions(), (QStringList{"WORK", "A", "b"}));
        QCOMPARE(f_->Tabs()->currentIndex(), 0);
        QCOMPARE(w->CurrentMemoFile(), QStringLiteral("WORK.KVN"));
        QCOMPARE(w->MemoFileDir(), folder);
        // The process changes its working folder too, not only the window's idea of it.
        QCOMPARE(QDir::currentPath(), folder);
        QCOMPARE(f_->GridTitles(), QStringList{QStringLiteral("仕事")});
        QVERIFY(!QFile::exists(folder + QStringLiteral("/WORK.BAK")));
        QVERIFY(!QFile::exists(folder + QStringLiteral("/WORK.$_$")));
        QVERIFY(f_->Prompts().Records().isEmpty());
    }

    void withoutACommandLineTheDefaultFileIsCurrentEvenBeforeItExists() {
        WindowFixture::WriteCp932(f_->Path(QStringLiteral("other.kvn")),
                                  Memo("別", "97/05/01 10:00", "x"));
        MainWindow* w = f_->Start();
        // Without an argument the window settles on KANVO.KVN in the start folder, although
        // other.kvn is the only memo file there.
        QCOMPARE(w->CurrentMemoPath(), f_->Path(QStringLiteral("KANVO.KVN")));
        // The default file has the first tab, selected, before it exists: a
        // new user sees where the memos go. Nothing creates it yet; the
        // placeholder tab is gone.
        QCOMPARE(f_->TabCaptions(), (QStringList{"KANVO", "other"}));
        QCOMPARE(f_->Tabs()->currentIndex(), 0);
        QVERIFY(!QFile::exists(f_->Path(QStringLiteral("KANVO.KVN"))));
        // With no memo to list, the grid is both hidden and disabled, and the absent file is no
        // reason for a message.
        QVERIFY(f_->Grid2()->isHidden());
        QVERIFY(!f_->Grid2()->isEnabled());
        QVERIFY(f_->Prompts().Records().isEmpty());
    }

    void aFileOpenedInAnotherCaseHasOneTab() {
        WindowFixture::WriteCp932(f_->Path(QStringLiteral("Work.kvn")),
                                  Memo("仕事", "97/05/01 10:00", "本文"));
        WindowFixture::WriteCp932(f_->Path(QStringLiteral("KANVO.KVN")), QString());
        // The name is given as WORK.KVN while the disk holds Work.kvn. On a file system that tells
        // case apart, the window has to look the real name up first, or it would show an empty
        // list and a second tab for the same file.
        MainWindow* w = f_->Start(f_->Path(QStringLiteral("WORK.KVN")));
        QCOMPARE(f_->TabCaptions(), (QStringList{"Work", "KANVO"}));
        QCOMPARE(w->CurrentMemoFile(), QStringLiteral("Work.kvn"));
        QCOMPARE(f_->GridTitles(), QStringList{QStringLiteral("仕事")});
    }

    void switchingTabsDropsTheCopiesAndTheUndo() {
        WindowFixture::WriteCp932(f_->Path(QStringLiteral("A.KVN")),
                                  Memo("甲", "97/05/01 10:00", "a"));
        WindowFixture::WriteCp932(f_->Path(QStringLiteral("B.KVN")),
                                  Memo("乙", "97/05/02 10:00", "b"));
        MainWindow* w = f_->StartShown(f_->Path(QStringLiteral("A.KVN")));
        QCOMPARE(f_->TabCaptions(), (QStringList{"A", "B"}));
        // Registering leaves two copies beside the file, A.BAK and A.$_$, and makes an undo
        // possible. These are the things the switch below has to drop.
        Register(QStringLiteral("追加"), QStringLiteral("c"));
        QVERIFY(QFile::exists(f_->Path(QStringLiteral("A.BAK"))));
        QVERIFY(QFile::exists(f_->Path(QStringLiteral("A.$_$"))));
        QCOMPARE(w->Document().Undo(), UndoState::Change);

        ClickTab(1);
        QCOMPARE(w->CurrentMemoFile(), QStringLiteral("B.KVN"));
        QCOMPARE(f_->GridTitles(), QStringList{QStringLiteral("乙")});
        QVERIFY(!QFile::exists(f_->Path(QStringLiteral("A.BAK"))));
        QVERIFY(!QFile::exists(f_->Path(QStringLiteral("A.$_$"))));
        // With the copies gone there is nothing to return to, so the menu item and the undo state
        // must agree with the disk.
        QVERIFY(!f_->Action("mnOrg")->isEnabled());
        QCOMPARE(w->Document().Undo(), UndoState::None);
        QCOMPARE(f_->TabCaptions(), (QStringList{"A", "B"}));  // not rebuilt

        // Undo right after the switch does nothing, to either file.
        const QByteArray a = WindowFixture::ReadBytes(f_->Path(QStringLiteral("A.KVN")));
        const QByteArray b = WindowFixture::ReadBytes(f_->Path(QStringLiteral("B.KVN")));
        QTest::mouseClick(f_->Button("SSCommand1"), Qt::LeftButton);
        QCOMPARE(WindowFixture::ReadBytes(f_->Path(QStringLiteral("A.KVN"))), a);
        QCOMPARE(WindowFixture::ReadBytes(f_->Path(QStringLiteral("B.KVN"))), b);

        // The current file's own tab does nothing, even with the boxes filled.
        f_->Window()->ShowSelectedMemo();
        ClickTab(1);
        QCOMPARE(f_->Text2()->toPlainText(), QStringLiteral("乙"));
    }

    // A memo typed and not yet registered must not vanish because another
    // file's tab was picked, by the mouse or from the keyboard.
    void choosingAnotherTabWithUnsavedEdits_data() {
        QTest::addColumn<bool>("byKeyboard");
        QTest::addColumn<int>("answer");
        // Three answers times two ways of choosing the tab make six rows. The answer travels
        // through the table as an int and is cast back in the test.
        for (const auto& [answer, name] :
             {std::pair{PromptAnswer::Yes, "Yes"}, std::pair{PromptAnswer::No, "No"},
              std::pair{PromptAnswer::Cancel, "Cancel"}}) {
            QTest::addRow("click, %s", name) << false << int(answer);
            QTest::addRow("arrow key, %s", name) << true << int(answer);
        }
    }
    void choosingAnotherTabWithUnsavedEdits() {
        QFETCH(bool, byKeyboard);
        QFETCH(int, answer);
        const auto reply = PromptAnswer(answer);
        const QString a = f_->Path(QStringLiteral("A.KVN"));
        WindowFixture::WriteCp932(a, Memo("甲", "97/05/01 10:00", "a"));
        WindowFixture::WriteCp932(f_->Path(QStringLiteral("B.KVN")),
                                  Memo("乙", "97/05/02 10:00", "b"));
        MainWindow* w = f_->StartShown(a);
        f_->ClickRow(0);
        // Only the body is changed, and the flag check makes sure that the window really counts
        // this as an unsaved edit. Otherwise no question would come and the No rows would prove
        // nothing.
        f_->Text1()->setPlainText(QStringLiteral("a\n書きかけ"));
        QCOMPARE(f_->Flag(), EditState::Flag::Unsaved);
        // Queued before the tab is chosen, because the question is asked while the click or key is
        // still being handled.
        f_->Prompts().Answer(reply);

        if (byKeyboard) {
            f_->Tabs()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(f_->Tabs(), Qt::Key_Right);
        } else {
            ClickTab(1);
        }

        // The list holds exactly one text, so neither the mouse nor the keyboard may ask twice for
        // one switch.
        QCOMPARE(f_->Prompts().Texts(),
                 QStringList{QStringLiteral("メモを表示する前にメモを更新しますか？")});
        QCOMPARE(f_->Prompts().Records().first().buttons, PromptButtons::YesNoCancel);
        const QString written = WindowFixture::ReadCp932(a);
        // The new line reaches A.KVN only after Yes. No and Cancel must both leave it out of the
        // file, and they differ in what the window shows next.
        QCOMPARE(written.contains(QStringLiteral("書きかけ")), reply == PromptAnswer::Yes);
        // A tab bar moves its highlight by itself on a click or an arrow key, so after Cancel the
        // index has to be back at 0 while the typed text is still in the box.
        if (reply == PromptAnswer::Cancel) {
            // Everything stays as it was, the tab row included.
            QCOMPARE(w->CurrentMemoPath(), a);
            QCOMPARE(f_->Tabs()->currentIndex(), 0);
            QCOMPARE(f_->Text1()->toPlainText(), QStringLiteral("a\n書きかけ"));
            QCOMPARE(f_->Flag(), EditState::Flag::Unsaved);
            return;
        }
        QCOMPARE(w->CurrentMemoFile(), QStringLiteral("B.KVN"));
        QCOMPARE(f_->Tabs()->currentIndex(), 1);
        QCOMPARE(f_->GridTitles(), QStringList{QStringLiteral("乙")});
    }

    // The highlighted tab always names the file whose memos are listed.
    void arrowKeysOnTheTabRowSwitchFiles() {
        WindowFixture::WriteCp932(f_->Path(QStringLiteral("A.KVN")),
                                  Memo("甲", "97/05/01 10:00", "a"));
        WindowFixture::WriteCp932(f_->Path(QStringLiteral("B.KVN")),
                                  Memo("乙", "97/05/02 10:00", "b"));
        MainWindow* w = f_->StartShown(f_->Path(QStringLiteral("A.KVN")));
        f_->Tabs()->setFocus(Qt::TabFocusReason);
        // Going right and then left again covers both directions. Nothing has been edited in
        // between, so neither switch may ask a question.
        QTest::keyClick(f_->Tabs(), Qt::Key_Right);
        QCOMPARE(f_->Tabs()->currentIndex(), 1);
        QCOMPARE(w->CurrentMemoFile(), QStringLiteral("B.KVN"));
        QCOMPARE(f_->GridTitles(), QStringList{QStringLiteral("乙")});
        QTest::keyClick(f_->Tabs(), Qt::Key_Left);
        QCOMPARE(w->CurrentMemoFile(), QStringLiteral("A.KVN"));
        QCOMPARE(f_->GridTitles(), QStringList{QStringLiteral("甲")});
        QVERIFY(f_->Prompts().Records().isEmpty());
    }

    void newAsksBeforeEmptyingAnExistingFileAndReturnsToTheDefaultFile() {
        WindowFixture::WriteCp932(f_->Path(QStringLiteral("KANVO.KVN")),
                                  Memo("既定", "97/05/01 10:00", "x"));
        const QString kept = f_->Path(QStringLiteral("KEEP.KVN"));
        WindowFixture::WriteCp932(kept, Memo("残す", "97/05/01 10:00", "y"));
        MainWindow* w = f_->Start(kept);

        // The dialog returns keep.kvn while the disk holds KEEP.KVN. The window must still
        // recognise the existing file and ask before emptying it. Here the answer is No.
        f_->Prompts().File(f_->Path(QStringLiteral("keep.kvn"))).Answer(PromptAnswer::No);
        f_->Action("mnNew")->trigger();
        QCOMPARE(f_->Prompts().Records().first().title, QStringLiteral("新規作成"));
        // For a file dialog the record's text is compared with the filter list, a caption and a
        // pattern in turn, separated by bars.
        QCOMPARE(f_->Prompts().Records().first().text,
                 QStringLiteral("Kvn File (*.KVN)|*.KVN|All Files (*.*)|*.*|"));
        // One record for the file dialog and one for the question about the existing file. After
        // No, the file and the window are both as before.
        QCOMPARE(f_->Prompts().Records().size(), 2);
        QCOMPARE(WindowFixture::ReadCp932(kept), Memo("残す", "97/05/01 10:00", "y"));
        QCOMPARE(w->CurrentMemoPath(), kept);

        f_->Prompts().Clear();
        // Answers for two runs of the command. The first takes "neu", which does not exist, and so
        // uses up no answer to a question. The second takes KEEP.KVN, and the Yes belongs to it.
        f_->Prompts().File(f_->Path(QStringLiteral("neu"))).File(kept).Answer(PromptAnswer::Yes);
        f_->Action("mnNew")->trigger();
        // The typed name "neu" becomes NEU.KVN: the extension is added and the letters are put in
        // upper case.
        QVERIFY(QFile::exists(f_->Path(QStringLiteral("NEU.KVN"))));
        QCOMPARE(QFileInfo(f_->Path(QStringLiteral("NEU.KVN"))).size(), 0);
        // The new file is created empty but does not become current. The window goes back to
        // KANVO.KVN, which therefore has the first tab, while NEU only joins the row.
        QCOMPARE(w->CurrentMemoPath(), f_->Path(QStringLiteral("KANVO.KVN")));
        QCOMPARE(f_->GridTitles(), QStringList{QStringLiteral("既定")});
        QVERIFY(f_->TabCaptions().contains(QStringLiteral("NEU")));
        QCOMPARE(f_->TabCaptions().first(), QStringLiteral("KANVO"));

        f_->Action("mnNew")->trigger();  // the existing KEEP.KVN, emptied after Yes
        QCOMPARE(QFileInfo(kept).size(), 0);
        QCOMPARE(f_->Prompts().Unexpected(), 0);
    }

    void openMakesTheChosenFileCurrentInItsFolder() {
        const QString folder = f_->Path(QStringLiteral("別の場所"));
        QVERIFY(QDir().mkpath(folder));
        WindowFixture::WriteCp932(folder + QStringLiteral("/Notes.kvn"),
                                  Memo("ノート", "97/05/01 10:00", "n"));
        WindowFixture::WriteCp932(folder + QStringLiteral("/Notes.BAK"), QStringLiteral("stale"));
        MainWindow* w = f_->Start();
        f_->Prompts().File(folder + QStringLiteral("/Notes.kvn"));
        f_->Action("mnOpen")->trigger();
        QCOMPARE(f_->Prompts().Records().first().title, QStringLiteral("ファイル読込"));
        QCOMPARE(w->MemoFileDir(), folder);
        // The row is built from the chosen file's folder, so the tab of the default file in the
        // start folder is gone.
        QCOMPARE(f_->TabCaptions(), QStringList{QStringLiteral("Notes")});
        QCOMPARE(f_->GridTitles(), QStringList{QStringLiteral("ノート")});
        QVERIFY(!QFile::exists(folder + QStringLiteral("/Notes.BAK")));

        // Cancelling changes nothing.
        f_->Prompts().File(std::nullopt);
        f_->Action("mnOpen")->trigger();
        QCOMPARE(w->MemoFileDir(), folder);
    }

    // A memo file name that leads to a pipe or a device is refused with a
    // message however it comes, and the window stays on a file it can read.
    void pipesAndDevicesAreNotOpened_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("fifo");  // else a link to /dev/zero
        // Three ways for a name to reach the window, each tried with both kinds of special file,
        // make six rows.
        for (const char* way : {"command line", "open", "handed over"}) {
            QTest::addRow("%s, FIFO", way) << QString::fromLatin1(way) << true;
            QTest::addRow("%s, /dev/zero", way) << QString::fromLatin1(way) << false;
        }
    }
    void pipesAndDevicesAreNotOpened() {
        QFETCH(QString, way);
        QFETCH(bool, fifo);
        const QString folder = f_->Path(QStringLiteral("他所"));
        QVERIFY(QDir().mkpath(folder));
        const QString hostile = folder + QStringLiteral("/X.KVN");
        if (fifo) {
            // Mode 0600 lets the owner open the FIFO, so a refusal cannot come from missing
            // rights. With no writer, a plain open for reading would wait without end.
            QVERIFY(::mkfifo(QFile::encodeName(hostile).constData(), 0600) == 0);
        } else {
            // The link has an ordinary memo name, and only what it leads to is a device. Reading
            // /dev/zero never reaches an end.
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), hostile));
        }
        // Gives the window a readable file to stay on or fall back to, which the last two checks
        // look for.
        WindowFixture::WriteCp932(f_->Path(QStringLiteral("KANVO.KVN")),
                                  Memo("買い物", "97/05/04 12:30", "牛乳"));
        // Created before the window, because with "command line" the start itself is the call that
        // could block. It lives to the end of the test, where its destructor stops the thread.
        const FifoRescue rescue(fifo ? hostile : QString());
        MainWindow* w = nullptr;
        if (way == QStringLiteral("command line")) {
            w = f_->Start(hostile);
        } else {
            w = f_->Start();
            if (way == QStringLiteral("open")) {
                f_->Prompts().File(hostile);
                f_->Action("mnOpen")->trigger();
            } else {
                w->OpenHandedFile(hostile);
            }
        }
        QVERIFY(!rescue.Needed());
        const auto records = f_->Prompts().Records();
        QVERIFY(!records.isEmpty());
        // Only the last message is compared, so others may come before it.
        QVERIFY2(records.last().text.contains(QStringLiteral("通常のファイルではない")),
                 qPrintable(records.last().text));
        // On the command line the window falls back to the start folder. In the other two ways it
        // must never have left it.
        QCOMPARE(w->MemoFileDir(), f_->Home());
        QCOMPARE(f_->GridTitles(), QStringList{QStringLiteral("買い物")});
    }

    // A file handed over by a second start becomes current with its folder's
    // tabs, after the question about unsaved edits; Cancel keeps everything
    // as it was, and no file at all only brings the window forward.
    void handedFileBecomesCurrentAfterTheSaveQuestion() {
        const QString folder = f_->Path(QStringLiteral("渡された 場所"));
        QVERIFY(QDir().mkpath(folder));
        const QString handed = folder + QStringLiteral("/Notes.kvn");
        WindowFixture::WriteCp932(handed, Memo("ノート", "97/05/01 10:00", "n"));
        WindowFixture::WriteCp932(f_->Path(QStringLiteral("KANVO.KVN")),
                                  Memo("買い物", "97/05/04 12:30", "牛乳"));
        MainWindow* w = f_->Start();
        const QString home = w->MemoFileDir();

        // An empty path stands for a second start without a file: no folder change and no
        // question.
        w->OpenHandedFile(QString());
        QCOMPARE(w->MemoFileDir(), home);
        QVERIFY(f_->Prompts().Records().isEmpty());

        f_->ClickRow(0);
        f_->Text1()->setPlainText(QStringLiteral("書きかけ"));
        // After Cancel the edit is still unsaved, so handing over the same file again below asks
        // again. That time the answer is No, which gives the edit up and lets the switch go ahead.
        f_->Prompts().Answer(PromptAnswer::Cancel);
        w->OpenHandedFile(handed);
        QCOMPARE(f_->Prompts().Records().size(), 1);
        QCOMPARE(f_->Prompts().Records().first().buttons, PromptButtons::YesNoCancel);
        QCOMPARE(w->MemoFileDir(), home);
        QCOMPARE(f_->Text1()->toPlainText(), QStringLiteral("書きかけ"));

        f_->Prompts().Answer(PromptAnswer::No);
        w->OpenHandedFile(handed);
        QCOMPARE(w->MemoFileDir(), folder);
        QCOMPARE(f_->TabCaptions(), QStringList{QStringLiteral("Notes")});
        QCOMPARE(f_->Tabs()->currentIndex(), 0);
        QCOMPARE(f_->GridTitles(), QStringList{QStringLiteral("ノート")});
    }

    // A file handed over while the user answers another dialog waits for
    // that dialog to close; the last of several handed over wins.
    void handedFileWaitsForAnOpenDialog() {
        const QString folder = f_->Path(QStringLiteral("渡された"));
        QVERIFY(QDir().mkpath(folder));
        const QString first = folder + QStringLiteral("/FIRST.KVN");
        const QString last = folder + QStringLiteral("/LAST.KVN");
        WindowFixture::WriteCp932(first, Memo("一", "97/05/01 10:00", "1"));
        WindowFixture::WriteCp932(last, Memo("二", "97/05/01 10:00", "2"));
        MainWindow* w = f_->Start();
        const QString home = w->MemoFileDir();

        // The dialog lives on the stack with the window as parent. That works because it is
        // destroyed at the end of this slot, before cleanup drops the window.
        QDialog dialog(w);
        dialog.setModal(true);
        dialog.show();
        // The hand-over has to happen while the dialog counts as the active modal widget, so the
        // test waits for that first.
        QTRY_COMPARE(QApplication::activeModalWidget(), &dialog);
        w->OpenHandedFile(first);
        w->OpenHandedFile(last);
        // Lets the event loop run for half a second, so a hand-over that was merely delayed, and
        // not held back by the dialog, would show here.
        QTest::qWait(500);
        QCOMPARE(w->MemoFileDir(), home);
        QVERIFY(f_->Prompts().Records().isEmpty());

        dialog.close();
        // The waiting file is taken up by the event loop some time after the close, not inside
        // close(), hence the retrying comparison.
        QTRY_COMPARE(w->MemoFileDir(), folder);
        // FIRST and LAST share a folder, so both have a tab either way. Only the listed memo, "二",
        // tells which of them won.
        QCOMPARE(f_->TabCaptions().size(), 2);
        QCOMPARE(f_->GridTitles(), QStringList{QStringLiteral("二")});
    }

    // A copy a user opens to recover memos is the file being opened, not a
    // stale copy of it: it is read, never deleted.
    void openingAFileNamedLikeACopyKeepsIt_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("initial copy name") << QStringLiteral("KANVO.BAK");
        QTest::newRow("undo copy name") << QStringLiteral("KANVO.$_$");
    }
    void openingAFileNamedLikeACopyKeepsIt() {
        QFETCH(QString, name);
        const QString copy = f_->Path(name);
        WindowFixture::WriteCp932(f_->Path(QStringLiteral("WORK.KVN")),
                                  Memo("今", "97/05/09 10:00", "now"));
        WindowFixture::WriteCp932(copy, Memo("昔", "97/05/01 10:00", "then"));
        // The exact bytes are kept, so a rewrite with the same memos in another form would be
        // noticed as well as a deletion.
        const QByteArray before = WindowFixture::ReadBytes(copy);
        // (Started on KANVO.KVN, the copy would be its stale copy, rightly gone.)
        MainWindow* w = f_->Start(f_->Path(QStringLiteral("WORK.KVN")));
        // Opening from the menu first, then a fresh start further down, because both paths remove
        // stale copies and both have to spare the file being opened.
        f_->Prompts().File(copy);
        f_->Action("mnOpen")->trigger();
        QCOMPARE(w->CurrentMemoPath(), copy);
        QCOMPARE(f_->GridTitles(), QStringList{QStringLiteral("昔")});
        QCOMPARE(WindowFixture::ReadBytes(copy), before);
        // Started on it from the command line, too.
        f_->DropWindow();
        f_->Start(copy);
        QCOMPARE(WindowFixture::ReadBytes(copy), before);
    }

    void saveAsAfterTwoRegistrationsMovesTheEditsToTheNewFile() {
        const QString memo = f_->Path(QStringLiteral("KANVO.KVN"));
        const QString original = Memo("元", "97/05/01 10:00", "o");
        WindowFixture::WriteCp932(memo, original);
        MainWindow* w = f_->Start();
        Register(QStringLiteral("一"), QStringLiteral("1"));
        // Moves the clock on by a minute between the registrations, so the two memos carry 12:30
        // and 12:31 and their order in the saved file can be told apart.
        clock_source::SetNowForTesting(QDateTime(QDate(1997, 5, 10), QTime(12, 31)));
        Register(QStringLiteral("二"), QStringLiteral("2"));

        const QString target = f_->Path(QStringLiteral("保存先.KVN"));
        f_->Prompts().File(target);
        f_->Action("mnSave")->trigger();

        // The target holds the newest memo first, then the earlier one, then what the file had at
        // the start.
        QCOMPARE(WindowFixture::ReadCp932(target),
                 Memo("二", "97/05/10 12:31", "2") + Memo("一", "97/05/10 12:30", "1") + original);
        // The current file goes back to its contents from before both registrations, not just
        // before the last one. It also stays current, and the target only gains a tab.
        QCOMPARE(WindowFixture::ReadCp932(memo), original);
        QCOMPARE(f_->GridTitles(), QStringList{QStringLiteral("元")});
        QCOMPARE(w->CurrentMemoPath(), memo);
        // The edits now belong to the other file, so no undo is left and the initial copy is
        // removed.
        QCOMPARE(w->Document().Undo(), UndoState::None);
        QVERIFY(!QFile::exists(f_->Path(QStringLiteral("KANVO.BAK"))));
        QCOMPARE(f_->Prompts().Texts().last(),
                 QStringLiteral("メモを") + target + QStringLiteral("で保存しました"));
        QVERIFY(f_->TabCaptions().contains(QStringLiteral("保存先")));
    }

    void saveAsThatCannotWriteKeepsTheEditsInTheCurrentFile() {
        MainWindow* w = f_->Start();
        Register(QStringLiteral("一"), QStringLiteral("1"));
        Register(QStringLiteral("二"), QStringLiteral("2"));
        const QByteArray before = WindowFixture::ReadBytes(w->CurrentMemoPath());
        // The folder in this path does not exist, so the target cannot be created. The window must
        // find that out before it takes the edits out of the current file.
        f_->Prompts().File(f_->Path(QStringLiteral("ない/フォルダ.KVN")));
        f_->Action("mnSave")->trigger();
        QCOMPARE(WindowFixture::ReadBytes(w->CurrentMemoPath()), before);
        QCOMPARE(f_->GridTitles(), (QStringList{"二", "一"}));
        // Whatever the last message says, it must not report a successful save.
        QVERIFY(!f_->Prompts().Texts().last().contains(QStringLiteral("保存しました")));
    }

    void helpKeepsItsChangesAwayFromTheUsersCopies() {
        const QString help = f_->Path(QStringLiteral("KanvoHLP.KVN"));
        WindowFixture::WriteCp932(help, Memo("使い方", "97/01/01 00:00", "ヘルプ本文") +
                                            Memo("登録", "97/01/01 00:01", "登録の説明"));
        const QString memo = f_->Path(QStringLiteral("KANVO.KVN"));
        WindowFixture::WriteCp932(memo, Memo("元", "97/05/01 10:00", "o"));
        MainWindow* w = f_->Start();
        Register(QStringLiteral("一"), QStringLiteral("1"));
        // The contents of both copies are kept here, because registering a change in help makes
        // copies too and must not write over these.
        const QByteArray undoCopy = WindowFixture::ReadBytes(f_->Path(QStringLiteral("KANVO.$_$")));
        const QByteArray initialCopy =
            WindowFixture::ReadBytes(f_->Path(QStringLiteral("KANVO.BAK")));
        // Two empty byte arrays would compare equal later and prove nothing, so both copies must
        // have contents now.
        QVERIFY(!undoCopy.isEmpty() && !initialCopy.isEmpty());
        const QByteArray userFile = WindowFixture::ReadBytes(memo);

        f_->Action("mnHELP")->trigger();
        QVERIFY(w->HelpShown());
        // Help lists its own file in the same grid and shows the first memo at once, without a
        // click on a row.
        QCOMPARE(f_->GridTitles(), (QStringList{"使い方", "登録"}));
        QCOMPARE(f_->Text2()->toPlainText(), QStringLiteral("使い方"));
        QCOMPARE(f_->Text1()->toPlainText(), QStringLiteral("ヘルプ本文"));
        f_->Text1()->setPlainText(QStringLiteral("書き換え"));
        // The ordinary registration is used while help is shown. It works on the help file and
        // makes a separate KanvoHLP.BAK, and the user's file and its two copies keep their bytes.
        QCOMPARE(w->RegisterMemo(), RegisterResult::Registered);
        QVERIFY(QFile::exists(f_->Path(QStringLiteral("KanvoHLP.BAK"))));
        QCOMPARE(WindowFixture::ReadBytes(f_->Path(QStringLiteral("KANVO.$_$"))), undoCopy);
        QCOMPARE(WindowFixture::ReadBytes(f_->Path(QStringLiteral("KANVO.BAK"))), initialCopy);
        QCOMPARE(WindowFixture::ReadBytes(memo), userFile);

        // Back to the user's file with its undo still pending.
        w->LeaveHelp();
        QVERIFY(!w->HelpShown());
        QCOMPARE(w->CurrentMemoPath(), memo);
        QCOMPARE(f_->GridTitles(), (QStringList{"一", "元"}));
        // The state from before help comes back, and the undo really works with the preserved
        // copy: it removes "一" again.
        QCOMPARE(w->Document().Undo(), UndoState::Change);
        w->UndoLastChange();
        QCOMPARE(f_->GridTitles(), QStringList{QStringLiteral("元")});
    }

    void helpIsInstalledFromTheShippedCopyWhenMissing() {
        const QString shipped = QCoreApplication::applicationDirPath() + "/data/KanvoHLP.KVN";
        // The comparison needs the file the build places beside the test program. Without it the
        // test is skipped, not failed.
        if (!QFile::exists(shipped)) QSKIP("the shipped help file is not built");
        WindowFixture::WriteCp932(f_->Path(QStringLiteral("KANVO.KVN")),
                                  Memo("元", "97/05/01 10:00", "o"));
        MainWindow* w = f_->StartShown();
        f_->Action("mnHELP")->trigger();
        QVERIFY(w->HelpShown());
        QCOMPARE(WindowFixture::ReadBytes(f_->Path(QStringLiteral("KanvoHLP.KVN"))),
                 WindowFixture::ReadBytes(shipped));
        // The shipped text holds at least ten memos, and the first one is already shown in the
        // body box.
        QVERIFY(f_->Grid2()->rowCount() >= 10);
        QVERIFY(!f_->Text1()->toPlainText().isEmpty());
        // A tab click leads out of help to the tab's file.
        ClickTab(0);
        QVERIFY(!w->HelpShown());
        QCOMPARE(w->CurrentMemoPath(), f_->Path(QStringLiteral("KANVO.KVN")));
        QCOMPARE(f_->GridTitles(), QStringList{QStringLiteral("元")});
    }
};

// Makes a main with a QApplication that runs the private slots as tests. The .moc include after it
// is needed because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(FileTabsTest)
#include "file_tabs_test.moc"
