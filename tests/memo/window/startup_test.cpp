// Start-up and shut-down of the main window, the settings file on the
// widgets, the controls and menus, the tooltip panel, the grid drag, the
// external editor and the about box.
#include <QEnterEvent>
#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "common/platform/ui/window_channel.h"
#include "memo/window/about_box.h"
#include "tests/memo/window/window_fixture.h"

namespace {

// One memo as it stands in a memo file: "[title] stamp", then the body, each ended by a line
// break.
QString Memo(const QString& title, const QString& stamp, const QString& body) {
    return QStringLiteral("[%1] %2\n%3\n").arg(title, stamp, body);
}

// Sends an enter event straight to the widget, so the test does not depend on where the real
// pointer is. sendEvent returns after the event has been handled, so the result can be checked on
// the next line.
void Hover(QWidget* widget) {
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(widget, &enter);
}

// The argument button is the one that changed and buttons are the ones held down. A drag move
// therefore has NoButton with LeftButton held, and a release has LeftButton with none held.
void SendMouse(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(pos), target->mapToGlobal(QPointF(pos)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

}  // namespace

// Follows the window from start to close and start again. The settings file, the environment and
// the file fault hook are set up before the step that reads them, and DropWindow ends one session
// so that the next Start has to read everything from disk.
class StartupTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<WindowFixture> f_;

    // The settings file in the program folder. Some tests also look at the per-user file, which
    // the fixture names separately.
    QString IniPath() const { return f_->Path(QStringLiteral("Kanvo.ini")); }

private slots:
    void init() { f_ = std::make_unique<WindowFixture>(); }
    void cleanup() {
        // The hook and the variable belong to the whole process, and a failed check leaves a test
        // early, so they are reset here and not only in the tests. This happens before the fixture
        // goes, so its own clean-up meets no injected fault.
        SetFileFaultHook({});
        qunsetenv("KANVO_LAUNCH_STANDIN");
        f_.reset();
    }

    void controlsStandAtTheReferenceSize_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("twips");
        // Positions are in twips, as x, y, width and height. At 15 twips a pixel, the strip at 60,
        // 480 stands at pixel 4, 32.
        QTest::newRow("TabStrip1") << "TabStrip1" << QRect(60, 480, 8495, 3630);
        QTest::newRow("Grid2") << "Grid2" << QRect(120, 960, 4575, 3040);
        QTest::newRow("Text2") << "Text2" << QRect(4800, 60, 3000, 405);
        QTest::newRow("Text1") << "Text1" << QRect(4740, 960, 3700, 3040);
        QTest::newRow("Picture2") << "Picture2" << QRect(4740, 960, 3700, 2660);
        QTest::newRow("SSCommand1") << "SSCommand1" << QRect(3780, 60, 255, 375);
        QTest::newRow("SSCommand2") << "SSCommand2" << QRect(4200, 60, 555, 375);
        QTest::newRow("SSCommand3") << "SSCommand3" << QRect(7850, 60, 615, 375);
        QTest::newRow("SSCommand4") << "SSCommand4" << QRect(2940, 60, 375, 375);
        QTest::newRow("Image3(8)") << "Image3(8)" << QRect(3360, 60, 375, 375);
    }
    // At the reference size the described window's client area is 8625 x
    // 4110 twips (its frame, caption and menu bar take 120 and 690); given
    // that client area, the controls stand where they were drawn.
    void controlsStandAtTheReferenceSize() {
        QFETCH(QString, name);
        QFETCH(QRect, twips);
        f_->Start();
        // The size must really be reached. Otherwise controls that follow the window's size would
        // be compared with positions for another one.
        QVERIFY(f_->SetClientTwips(8625, 4110));
        QWidget* widget = f_->Find<QWidget>(name);
        QVERIFY2(widget, qPrintable(name));
        const QRect got = twips::GeometryInTwips(widget);
        QCOMPARE_TWIPS(got.x(), twips.x());
        QCOMPARE_TWIPS(got.y(), twips.y());
        QCOMPARE_TWIPS(got.width(), twips.width());
        QCOMPARE_TWIPS(got.height(), twips.height());
    }

    void menuItemsCarryTheirCaptionsAndOnlyBuiltFeaturesAreEnabled_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QKeySequence>("shortcut");
        // An empty key sequence, which an action without a shortcut also reports, so one
        // comparison serves both kinds of row.
        const QKeySequence none;
        // One expected menu entry. The caption is UTF-16 because most of them hold Japanese text,
        // much of it in half-width letters whose exact form matters.
        struct Item {
            const char* name;
            const char16_t* caption;
            bool enabled;
            QKeySequence shortcut;
        };
        // The states hold right after a start without any memo file. When a disabled feature gets
        // built, its row here has to change with it.
        const Item items[] = {
            {"mnFile", u"ﾌｧｲﾙ(&F)", true, none},
            {"mnNew", u"新規作成(&N)", true, none},
            {"mnOpen", u"開く(&O)...", true, none},
            {"mnSave", u"名前を付けて保存(&S)", true, none},
            {"mnToroku", u"何でもメモ☆(&F)", false, none},
            {"mnPrint", u"印刷(&P)", false, none},
            {"mnExit", u"Kanvoの終了(&X)", true, none},
            {"mnEdit", u"編集(&E)", true, none},
            {"mnClear", u"新規記入(&C)", true, none},
            {"mnAdd", u"メモ登録(&A)", true, none},
            {"mnOrg", u"最初に戻す(&O)", false, none},
            {"mnMemo", u"編集(&E)", true, none},
            {"EditCut", u"切り取り(&T)", true, QKeySequence(Qt::CTRL | Qt::Key_X)},
            {"EditCopy", u"コピー(&C)", true, QKeySequence(Qt::CTRL | Qt::Key_C)},
            {"EditPaste", u"貼り付け(&P)", true, QKeySequence(Qt::CTRL | Qt::Key_V)},
            {"EditDel", u"削除(&D)", true, none},
            {"mnDel", u"メモ削除(&R)", false, none},
            {"mnSound", u"♪音メモ(&S)", false, none},
            {"mnNandemo", u"☆何でもメモ(&N)", false, none},
            {"mnHyper", u"★ハイパーメモ(&H)", false, none},
            {"mnDr", u"≡手書きメモ", false, none},
            {"mnTel", u"℡ダイヤル(&T)", false, none},
            {"mnSetHZ", u"〆ｽｹｼﾞｭｰﾙ登録(&J)", false, none},
            {"mnView", u"表示(&V)", true, none},
            {"mnTitle", u"ﾀｲﾄﾙの表示方法", true, none},
            {"mnNon", u"ﾀｲﾄﾙのみ表示", true, none},
            {"mnNon0", u"ﾀｲﾄﾙ欄を広く", true, none},
            {"mnNon1", u"ﾀｲﾄﾙ欄は標準", true, none},
            {"mnNon2", u"ﾀｲﾄﾙ欄を狭く", true, none},
            {"mnD", u"日付も表示", true, none},
            {"mnDT", u"日付+時刻も表示", true, none},
            {"mnSort", u"ABCｿｰﾄ(&S)", false, none},
            {"mnDSort", u"日付ｿｰﾄ(&D)", false, none},
            {"mnOld", u"昇順", false, none},
            {"mnN", u"降順", false, none},
            {"mnHozu", u"ｽｹｼﾞｭｰﾙ表示(&J)", false, none},
            {"mnReview", u"再表示(&R)", true, none},
            {"mnSearch", u"検索(&S)", true, none},
            {"mnFind", u"文字列の検索(&F)", false, none},
            {"mnNext", u"次を検索(&N)", false, QKeySequence(Qt::Key_F3)},
            {"mnOption", u"ｵﾌﾟｼｮﾝ(&O)", true, none},
            {"mnSet", u"環境設定(&S)", false, none},
            {"mnIndent", u"自動ｲﾝﾃﾞﾝﾄ(&I)", true, none},
            {"mnFont", u"ﾌｫﾝﾄ変更(&F)", true, none},
            {"mnTFont", u"ﾀｲﾄﾙ文字", true, none},
            {"mnMFont", u"ﾒﾓ文字", true, none},
            {"mnH", u"ﾍﾙﾌﾟ(&H)", true, none},
            {"mnHELP", u"ﾍﾙﾌﾟ(&H)", true, none},
            {"mnAbout", u"ﾊﾞｰｼﾞｮﾝ情報(&A)", true, none},
        };
        for (const Item& item : items) {
            // The object name is also the row name, so a failure says directly which menu item is
            // wrong.
            QTest::newRow(item.name)
                << QString::fromLatin1(item.name) << QString::fromUtf16(item.caption)
                << item.enabled << item.shortcut;
        }
    }
    void menuItemsCarryTheirCaptionsAndOnlyBuiltFeaturesAreEnabled() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(bool, enabled);
        QFETCH(QKeySequence, shortcut);
        f_->Start();
        // A name can belong to an action or to a menu. A QMenu carries its caption and enabled
        // state in its menuAction(), so after this step both kinds are checked alike.
        QAction* action = f_->Window()->findChild<QAction*>(name);
        if (!action) {
            const QMenu* menu = f_->Find<QMenu>(name);
            QVERIFY2(menu, qPrintable(name));
            action = menu->menuAction();
        }
        QCOMPARE(action->text(), caption);
        QCOMPARE(action->isEnabled(), enabled);
        QCOMPARE(action->shortcut(), shortcut);
        // Automatic indenting is on by default, so its item must also be ticked.
        if (name == QLatin1String("mnIndent")) QVERIFY(action->isChecked());
    }

    void toolbarImagesExistAndWaitForTheirFeatures() {
        // Without the toolbar's own art the window draws stand-in marks when
        // it first shows.
        f_->StartShown();
        // The labels are numbered from 0 to 9 in their object names. They have a picture but stay
        // disabled, and each is 375 twips wide, which is 25 pixels.
        for (int i = 0; i < 10; ++i) {
            QLabel* image = f_->Find<QLabel>(QStringLiteral("Image3(%1)").arg(i));
            QVERIFY(image);
            QVERIFY(!image->isEnabled());
            QVERIFY(!image->pixmap().isNull());
            QCOMPARE_TWIPS(twips::GeometryInTwips(image).width(), 375);
        }
        // Number 6 keeps its picture but is not shown, which a check of the pictures alone would
        // not reveal.
        QVERIFY(f_->Find<QLabel>(QStringLiteral("Image3(6)"))->isHidden());
        QVERIFY(!f_->Button("SSCommand4")->isEnabled());
        for (int i = 0; i < 7; ++i) {
            QVERIFY(f_->Find<QPushButton>(QStringLiteral("SSRibbon1(%1)").arg(i))->isHidden());
        }
    }

    void withoutSettingsTheWindowIsCentredAtItsInitialSizeThenShrunk() {
        MainWindow* w = f_->Start();
        QCOMPARE(w->windowTitle(), QStringLiteral("Kanvo"));
        QCOMPARE(w->objectName(), QStringLiteral("Form1"));
        // 1024 x 768 pixels are 15360 x 11520 twips; centred at 11475 x 6180.
        const QRect window = f_->WindowTwips();
        // The left edge is (15360 - 11475) / 2 = 1942 and the top (11520 - 6180) / 2 = 2670. The
        // window is centred at the larger size and then shrunk with its corner fixed, so at 8745 x
        // 4800 it no longer stands in the middle.
        QCOMPARE_TWIPS(window.x(), (15360 - 11475) / 2);
        QCOMPARE_TWIPS(window.y(), (11520 - 6180) / 2);
        QCOMPARE_TWIPS(window.width(), 8745);
        QCOMPARE_TWIPS(window.height(), 4800);
        QCOMPARE(f_->Button("SSCommand2")->text(), QStringLiteral("登録"));
        QCOMPARE(f_->Button("SSCommand3")->text(), QStringLiteral("終了"));
        QCOMPARE(f_->Button("SSCommand1")->text(), QStringLiteral("∩"));
        // The undo sign is grey at the start, when there is nothing to undo.
        QCOMPARE(EditState::ForeColor(f_->Button("SSCommand1")), 0x808080u);
        QCOMPARE(f_->Flag(), EditState::Flag::Initial);
        QVERIFY(f_->Prompts().Records().isEmpty());
    }

    void settingsPlaceTheWindow_data() {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("on screen")
            << "Left=1500\nTop=1200\nWidth=9000\nHeight=5100" << QRect(1500, 1200, 9000, 5100);
        // The left edge lies beyond the 15360 twips of the screen, so it is centred anew for the
        // window's width: (15360 - 8745) / 2 = 3307. The top is kept, so the two directions are
        // handled separately.
        QTest::newRow("left beyond the screen") << "Left=30000\nTop=1200\nWidth=8745\nHeight=4800"
                                                << QRect((15360 - 8745) / 2, 1200, 8745, 4800);
        // 9000 is still on the 11520-twip screen, but the window would end at 13800. The top
        // becomes (11520 - 4800) / 2 = 3360 and the left stays at 1500.
        QTest::newRow("top beyond the screen") << "Left=1500\nTop=9000\nWidth=8745\nHeight=4800"
                                               << QRect(1500, (11520 - 4800) / 2, 8745, 4800);
        // A width that is too small gives way to the default of 8745, with the position and height
        // untouched.
        QTest::newRow("width 3000")
            << "Left=1500\nTop=1200\nWidth=3000\nHeight=4800" << QRect(1500, 1200, 8745, 4800);
        // The same for the height alone: 4800 replaces 2000, while the width of 9000 from the file
        // is kept.
        QTest::newRow("height 2000")
            << "Left=1500\nTop=1200\nWidth=9000\nHeight=2000" << QRect(1500, 1200, 9000, 4800);
        // Positions that are not numbers, or are empty, count as 0. An unreadable width and a
        // negative height both lead to the default size. None of this brings up a message.
        QTest::newRow("garbage numbers")
            << "Left=abc\nTop=\nWidth=x\nHeight=-5" << QRect(0, 0, 8745, 4800);
        // A file written on a larger screen: the window is cut to this one,
        // its menu bar and toolbar on it.
        QTest::newRow("larger than the screen")
            << "Left=0\nTop=0\nWidth=30000\nHeight=20000" << QRect(0, 0, 15360, 11520);
    }
    void settingsPlaceTheWindow() {
        QFETCH(QString, ini);
        QFETCH(QRect, expected);
        WindowFixture::WriteCp932(IniPath(), QStringLiteral("[Kanvo]\n") + ini + "\n");
        f_->Start();
        const QRect window = f_->WindowTwips();
        QCOMPARE_TWIPS(window.x(), expected.x());
        QCOMPARE_TWIPS(window.y(), expected.y());
        QCOMPARE_TWIPS(window.width(), expected.width());
        QCOMPARE_TWIPS(window.height(), expected.height());
        QVERIFY(f_->Prompts().Records().isEmpty());
    }

    // Left, Top, Width and Height are the outer rectangle, frame included, as
    // Windows keeps them: the client area is that less the frame (here one
    // the window manager stands in for), and the controls fill the client
    // area down to its bottom edge.
    void settingsHoldTheOuterRectangle_data() {
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<bool>("framedAfterShowing");
        // The first two rows have the frame in place before the window starts. The last one brings
        // it in only afterwards, as with a window manager that adds the frame when the window is
        // shown.
        QTest::newRow("no frame (offscreen)") << QMargins() << false;
        QTest::newRow("frame known before placing") << QMargins(4, 23, 4, 4) << false;
        QTest::newRow("frame known once shown") << QMargins(3, 30, 3, 3) << true;
    }
    void settingsHoldTheOuterRectangle() {
        QFETCH(QMargins, frame);
        QFETCH(bool, framedAfterShowing);
        WindowFixture::WriteCp932(IniPath(),
                                  QStringLiteral("[Kanvo]\nLeft= 1500\nTop= 1200\nWidth= 8745\n"
                                                 "Height= 4800\n"));
        // Set before Start, so that the first placing already takes the frame into account. In the
        // other case the window has to correct itself later.
        if (!framedAfterShowing) window_frame::SetMarginsForTesting(frame);
        MainWindow* w = f_->Start();
        if (framedAfterShowing) window_frame::SetMarginsForTesting(frame);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));

        // The rectangle is 100, 80, 583 x 320 in pixels. With a frame of 4, 23, 4 and 4, the
        // client area is 575 x 293 at 104, 103.
        const QRect outer = twips::ToPixels(1500, 1200, 8745, 4800);
        // geometry() is the rectangle without the frame. The comparison retries because a frame
        // learned on showing is dealt with after the window is already up.
        QTRY_COMPARE(w->geometry(), window_frame::ClientFromOuter(outer, frame));
        // Measured from outside, the window has the size from the settings again, whichever frame
        // was used.
        QCOMPARE(f_->WindowTwips(), QRect(1500, 1200, 8745, 4800));

        // No band below the tab strip or beside it.
        const QRect client = f_->ClientTwips();
        const QRect tabs = f_->Twips("TabStrip1");
        // The strip ends exactly at the bottom of the client area, while beside it a gap of up to
        // 120 twips is allowed.
        QCOMPARE_TWIPS(tabs.y() + tabs.height(), client.height());
        QVERIFY(tabs.x() + tabs.width() <= client.width());
        QVERIFY(client.width() - (tabs.x() + tabs.width()) <= 120);
        const QRect grid = f_->Twips("Grid2");
        // The same distance as at the reference size, where the strip ends at 480 + 3630 = 4110
        // and the grid at 960 + 3040 = 4000.
        QCOMPARE_TWIPS(tabs.y() + tabs.height() - (grid.y() + grid.height()), 110);

        QVERIFY(w->close());
        // Closing must write the same four numbers that were read. If the client rectangle were
        // saved instead, the window would shrink by its frame at each start.
        const QString written = WindowFixture::ReadCp932(IniPath());
        QVERIFY2(written.startsWith(
                     QStringLiteral("[Kanvo]\nLeft= 1500\nTop= 1200\nWidth= 8745\nHeight= 4800\n")),
                 qPrintable(written));
    }

    // Where the settings file in the program folder cannot be replaced (even
    // by root), the close writes the per-user one, and the next start reads it.
    void settingsGoWhereTheyCanBeWritten_data() {
        QTest::addColumn<QString>("obstacle");
        // A folder of that name cannot be replaced by a file even by root, so this row does not
        // depend on who runs the test.
        QTest::newRow("Kanvo.ini is a folder") << "folder";
        QTest::newRow("Kanvo.ini at mode 444") << "read-only file";
        QTest::newRow("program folder at mode 555") << "read-only folder";
    }
    void settingsGoWhereTheyCanBeWritten() {
        QFETCH(QString, obstacle);
        const QString home = f_->Home();
        const QFile::Permissions readOnly =
            QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther;
        const QFile::Permissions open = readOnly | QFile::WriteOwner | QFile::WriteUser |
                                        QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup |
                                        QFile::ExeOther;
        QByteArray before;
        if (obstacle == u"folder") {
            QVERIFY(QDir().mkpath(IniPath()));
        } else if (obstacle == u"read-only file") {
            WindowFixture::WriteCp932(IniPath(), QStringLiteral("[Kanvo]\nLeft= 300\n"));
            // Kept so that the test can show later that the protected file was not replaced.
            before = WindowFixture::ReadBytes(IniPath());
            QVERIFY(QFile::setPermissions(IniPath(), readOnly));
        } else {
            // The execute right stays on the folder, because without it even reading the files
            // inside would fail and the test would measure something else.
            QVERIFY(QFile::setPermissions(home, readOnly | QFile::ExeOwner | QFile::ExeUser));
        }
        // Gives the folder its write right back on the way out, also when a failed check returns
        // early. Without that, the files in it could not be removed afterwards.
        struct Restore {
            QString path;
            QFile::Permissions permissions;
            ~Restore() { QFile::setPermissions(path, permissions); }
        } restore{home, open};

        MainWindow* w = f_->StartShown();
        // A read-only file is still read: its Left of 300 is in effect before the window is moved.
        if (obstacle == u"read-only file") QCOMPARE(f_->WindowTwips().x(), 300);
        // The new place differs from the defaults and from 300, so the numbers found later can
        // only come from this session.
        window_frame::PlaceOuterTwips(w, QRect(1500, 1200, 9000, 5100));
        QTRY_COMPARE(f_->WindowTwips(), QRect(1500, 1200, 9000, 5100));
        QVERIFY(w->close());
        // An obstacle that can be seen beforehand leads to the per-user file silently. The test
        // after this one covers a write that fails unexpectedly, which is reported.
        QCOMPARE(f_->Prompts().Texts(), QStringList());
        QVERIFY2(WindowFixture::ReadCp932(f_->UserSettingsPath()).contains(u"Left= 1500\n"),
                 qPrintable(f_->UserSettingsPath()));
        if (obstacle == u"folder") QVERIFY(QFileInfo(IniPath()).isDir());
        if (obstacle == u"read-only file") QCOMPARE(WindowFixture::ReadBytes(IniPath()), before);
        if (obstacle == u"read-only folder") QVERIFY(!QFile::exists(IniPath()));

        // The obstacle is still there for the second start. In the read-only row Kanvo.ini still
        // says 300, so the per-user file must win over it.
        f_->DropWindow();
        f_->Start();
        QCOMPARE(f_->WindowTwips(), QRect(1500, 1200, 9000, 5100));
        QCOMPARE(f_->Prompts().Texts(), QStringList());
    }

    // A write that fails where it should have worked falls back to the
    // per-user file and says so; with nowhere to write, it says that.
    void aFailedSettingsWriteIsReported() {
        MainWindow* w = f_->StartShown();
        // With the slash at the end, only paths inside the program folder match, not a neighbour
        // whose name begins the same way.
        const QString programFolder = f_->Home() + u'/';
        // Fails just the rename step and only in the program folder, so the per-user file can
        // still be written. The hook refers to a local variable, so it must be replaced or cleared
        // before anything writes a file after this function ends.
        SetFileFaultHook([&](FileStep step, const QString& path) {
            return step == FileStep::Rename && path.startsWith(programFolder);
        });
        QVERIFY(w->close());
        QCOMPARE(f_->Prompts().Records().size(), 1);
        // The one message names the file that was written instead, in the form the user's system
        // shows paths.
        QVERIFY2(f_->Prompts().Texts().first().contains(
                     QDir::toNativeSeparators(f_->UserSettingsPath())),
                 qPrintable(f_->Prompts().Texts().first()));
        QVERIFY(QFile::exists(f_->UserSettingsPath()));
        QVERIFY(!QFile::exists(IniPath()));

        f_->DropWindow();
        f_->Prompts().Clear();
        w = f_->StartShown();
        // Now the rename fails everywhere, the per-user file included, so the settings have
        // nowhere to go. The window still closes.
        SetFileFaultHook([](FileStep step, const QString&) { return step == FileStep::Rename; });
        QVERIFY(w->close());
        // Cleared as soon as the close is over, so the checks below run with normal file access.
        SetFileFaultHook({});
        QCOMPARE(f_->Prompts().Records().size(), 1);
        QCOMPARE(f_->Prompts().Records().first().icon, PromptIcon::Warning);
        QVERIFY2(f_->Prompts().Texts().first().startsWith(
                     QStringLiteral("設定ファイルを書き込めませんでした")),
                 qPrintable(f_->Prompts().Texts().first()));
    }

    void anEmptySettingsFileIsReportedAndTheDefaultsHold() {
        WindowFixture::WriteCp932(IniPath(), QString());
        MainWindow* w = f_->Start();
        // An empty file is reported, unlike an absent one, which starts without a message.
        QCOMPARE(f_->Prompts().Records().size(), 1);
        const QString message = f_->Prompts().Texts().first();
        // The message has to end in an error number in brackets. Which number it is stays open
        // here.
        QVERIFY2(QRegularExpression(QStringLiteral("\\(\\d+\\)$")).match(message).hasMatch(),
                 qPrintable(message));
        const QRect window = f_->WindowTwips();
        // Position and size are the same as in a start without settings, so the empty file changes
        // nothing else.
        QCOMPARE_TWIPS(window.x(), (15360 - 11475) / 2);
        QCOMPARE_TWIPS(window.width(), 8745);
        QCOMPARE(w->Settings().editorProgram, QStringLiteral("Notepad.exe"));
        QVERIFY(w->Settings().autoIndent);
        QCOMPARE(w->TitleColumnMode(), QString());
    }

    void startupErrorsAreReportedWithTheirNumberAndStartUpGoesOn() {
        // A memo file that is a folder cannot be read; a memo file in a
        // folder that does not exist has no folder to change to.
        const QString folderAsFile = f_->Path(QStringLiteral("フォルダ.KVN"));
        QVERIFY(QDir().mkpath(folderAsFile));
        // The name exists and its parent folder can be entered, so only the reading fails, after
        // the window has already changed folder.
        MainWindow* w = f_->Start(folderAsFile);
        QVERIFY(!f_->Prompts().Records().isEmpty());
        QVERIFY2(f_->Prompts().Texts().last().endsWith(QStringLiteral("(75)")),
                 qPrintable(f_->Prompts().Texts().join('|')));
        QVERIFY(f_->Grid2()->isHidden());
        // The failed read must not leave the window locked.
        QVERIFY(w->isEnabled());

        f_->DropWindow();
        f_->Prompts().Clear();
        // Here the folder itself does not exist. The start ends with a single message and an empty
        // tab row, since there is no folder to list.
        f_->Start(f_->Path(QStringLiteral("ない/どこ.KVN")));
        QCOMPARE(f_->Prompts().Records().size(), 1);
        QVERIFY2(f_->Prompts().Texts().first().endsWith(QStringLiteral("(76)")),
                 qPrintable(f_->Prompts().Texts().first()));
        QCOMPARE(f_->Tabs()->count(), 0);
    }

    void settingsRoundTrip() {
        // Changes one setting after another, closes, compares the whole file, and starts again on
        // it. The window is shown because the place it is saved with is the one it has on the
        // screen.
        MainWindow* w = f_->StartShown();
        window_frame::PlaceOuterTwips(w, QRect(1500, 1200, 9000, 5100));
        // The narrow title column is what the file calls N2, on the TimeStamp line.
        f_->Action("mnNon2")->trigger();
        // The item is ticked at the start, so triggering it once switches indenting off and gives
        // "Indent = No".
        f_->Action("mnIndent")->trigger();
        w->MutableSettings().scheduleCheck = false;
        QFont arial(QStringLiteral("Arial"));
        arial.setPointSizeF(10.5);
        arial.setBold(true);
        arial.setItalic(true);
        // The answer to the font dialog. Pure red is written as FF because the colour number has
        // red in its lowest byte, and bold and italic become BI.
        f_->Prompts().Font(FontChoice{arial, QColor(255, 0, 0)});
        f_->Action("mnMFont")->trigger();
        QVERIFY(w->close());

        // The whole text is compared because the blanks around the equal signs differ from line to
        // line and belong to the format. There is a line only for the memo font, since the title
        // font was not changed.
        QCOMPARE(WindowFixture::ReadCp932(IniPath()), QStringLiteral("[Kanvo]\n"
                                                                     "Left= 1500\n"
                                                                     "Top= 1200\n"
                                                                     "Width= 9000\n"
                                                                     "Height= 5100\n"
                                                                     "TimeStamp=N2\n"
                                                                     "Editor=Notepad.exe\n"
                                                                     "Sound =SNDREC32.EXE\n"
                                                                     "COM =COM1:2400\n"
                                                                     "ATD =ATD\n"
                                                                     "Indent = No\n"
                                                                     "Schedule = No\n"
                                                                     "MFont =Arial, 10.5,FF,BI\n"));

        // Read back at the next start: values upper-cased, the fonts applied.
        f_->DropWindow();
        MainWindow* again = f_->Start();
        // The value in memory is upper-cased on reading, and so is the font family below. Names
        // from the file therefore have to be compared without regard to case.
        QCOMPARE(again->Settings().editorProgram, QStringLiteral("NOTEPAD.EXE"));
        QCOMPARE(again->TitleColumnMode(), QStringLiteral("N2"));
        QVERIFY(!f_->Action("mnIndent")->isChecked());
        QVERIFY(!again->Settings().scheduleCheck);
        const QRect window = f_->WindowTwips();
        QCOMPARE_TWIPS(window.x(), 1500);
        QCOMPARE_TWIPS(window.height(), 5100);
        // The memo font applies to the title box as well as the body box, with its colour in the
        // palette.
        for (QPlainTextEdit* box : {f_->Text1(), f_->Text2()}) {
            QCOMPARE(box->font().family(), QStringLiteral("ARIAL"));
            QCOMPARE(box->font().pointSizeF(), 10.5);
            QVERIFY(box->font().bold() && box->font().italic());
            QCOMPARE(box->palette().color(QPalette::Text), QColor(255, 0, 0));
        }
        // The grid has its own font and keeps 12 points, which shows that the two font settings
        // are not mixed up.
        QCOMPARE(f_->Grid2()->font().pointSizeF(), 12.0);
        // The grid's width for the mode N2, compared with 4575 at the reference size, shows that
        // the mode is applied and not only stored.
        QCOMPARE_TWIPS(f_->Twips("Grid2").width(), 2840);
        QVERIFY(f_->Prompts().Records().size() == 1);  // the font dialog only
    }

    void closingWhileMaximizedLeavesTheSettingsFileUntouched() {
        // The file has no Height and no other lines, so a close that wrote the settings would
        // change its bytes for certain.
        const QString ini = QStringLiteral("[Kanvo]\nLeft= 1500\nTop= 1200\nWidth= 9000\n");
        WindowFixture::WriteCp932(IniPath(), ini);
        const QByteArray before = WindowFixture::ReadBytes(IniPath());
        MainWindow* w = f_->StartShown();
        w->showMaximized();
        // The window system reports the maximized state later, and closing before that would save
        // the settings as usual.
        QTRY_VERIFY(w->isMaximized());
        QVERIFY(w->close());
        QCOMPARE(WindowFixture::ReadBytes(IniPath()), before);
    }

    void closingAsksARunningHozuToCloseAndDeletesTheCopies() {
        WindowFixture::WriteCp932(f_->Path(QStringLiteral("KANVO.KVN")),
                                  Memo("元", "97/05/01 10:00", "o"));
        // Listens under the name of the other program inside this process, so no second program
        // has to run.
        WindowChannelServer hozu(QStringLiteral("Hozu"));
        QVERIFY(hozu.IsListening());
        // Connected before the window starts, so a request at any moment of the test is counted.
        QSignalSpy asked(&hozu, &WindowChannelServer::CloseRequested);
        MainWindow* w = f_->StartShown();
        f_->Text2()->setPlainText(QStringLiteral("新"));
        f_->Text1()->setPlainText(QStringLiteral("n"));
        QCOMPARE(w->RegisterMemo(), RegisterResult::Registered);
        QVERIFY(QFile::exists(f_->Path(QStringLiteral("KANVO.BAK"))));
        QVERIFY(QFile::exists(f_->Path(QStringLiteral("KANVO.$_$"))));
        QVERIFY(w->close());
        // The request travels through the event loop and may arrive after close() has returned.
        // Exactly one is expected.
        QTRY_COMPARE(asked.count(), 1);
        // Both copies belong to the session and go with it, while the settings file is written in
        // the same close.
        QVERIFY(!QFile::exists(f_->Path(QStringLiteral("KANVO.BAK"))));
        QVERIFY(!QFile::exists(f_->Path(QStringLiteral("KANVO.$_$"))));
        QVERIFY(QFile::exists(IniPath()));
    }

    void tooltipPanelFollowsThePointer() {
        f_->StartShown();
        QLabel* panel = f_->Find<QLabel>(QStringLiteral("SSPanel1"));
        QVERIFY(panel->isHidden());
        // The expected left edge is that of the button itself in the table of reference positions.
        // The top of 480 is where the tab strip begins, just under the buttons.
        struct Case {
            const char* button;
            QString caption;
            int left;
        } cases[] = {{"SSCommand1", QStringLiteral("アンドゥ"), 3780},
                     {"SSCommand2", QStringLiteral("メモの登録"), 4200}};
        for (const Case& c : cases) {
            Hover(f_->Button(c.button));
            QVERIFY(panel->isVisible());
            QCOMPARE(panel->text(), c.caption);
            QCOMPARE_TWIPS(twips::GeometryInTwips(panel).x(), c.left);
            QCOMPARE_TWIPS(twips::GeometryInTwips(panel).y(), 480);
            // Entering another control hides the panel, so the next round starts from the hidden
            // state again.
            Hover(f_->Text1());
            QVERIFY(panel->isHidden());
        }
        f_->Text2()->setPlainText(QStringLiteral("x"));
        f_->Window()->SelectRow(0);
        Hover(f_->Button("SSCommand2"));
        // The caption is put together from a fixed beginning and the button's text at that moment.
        // Comparing with the button keeps the check right when that text changes with the state of
        // the memo.
        QCOMPARE(panel->text(), QStringLiteral("メモの") + f_->Button("SSCommand2")->text());
        Hover(f_->Find<QWidget>(QStringLiteral("TabStrip1")));
        QVERIFY(panel->isHidden());
    }

    void gridDragStartsBeyondTheThreshold() {
        WindowFixture::WriteCp932(
            f_->Path(QStringLiteral("KANVO.KVN")),
            Memo("一", "97/05/01 10:00", "1") + Memo("二", "97/05/02 10:00", "2"));
        f_->StartShown();
        IndexGrid* grid = f_->Grid2();
        QList<int> dragged;
        // The recorder takes the place of the real drag, which would start its own event loop and
        // wait for the mouse.
        grid->dragStarter = [&dragged](int row) { dragged << row; };
        // One twip per pixel, so pointer travel is measured exactly in twips.
        twips::SetTwipsPerPixelForTesting(1);
        QWidget* viewport = grid->viewport();
        // The middle of the second row, so the press also selects row 1, the number that the drag
        // has to report.
        const QPoint start = grid->visualRect(grid->model()->index(1, 0)).center();
        SendMouse(viewport, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(grid->currentRow(), 1);
        // The first move with the button held arms the drag even without any travel. It is not
        // started yet.
        SendMouse(viewport, QEvent::MouseMove, start, Qt::NoButton, Qt::LeftButton);
        QVERIFY(grid->DragArmed());
        // Exactly 100 in both directions is not enough, although the straight distance is about
        // 141. The axes are measured separately.
        SendMouse(viewport, QEvent::MouseMove, start + QPoint(100, 100), Qt::NoButton,
                  Qt::LeftButton);
        QVERIFY(dragged.isEmpty());
        // 101 on one axis is over the limit and starts the drag once, with the row that was
        // pressed.
        SendMouse(viewport, QEvent::MouseMove, start + QPoint(101, 100), Qt::NoButton,
                  Qt::LeftButton);
        QCOMPARE(dragged, QList<int>{1});
        SendMouse(viewport, QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
        QVERIFY(!grid->DragArmed());
        // Moves without the button never arm.
        SendMouse(viewport, QEvent::MouseMove, start + QPoint(300, 0), Qt::NoButton, Qt::NoButton);
        QVERIFY(!grid->DragArmed());
        // The count is still one, so the later, longer move without the button started nothing.
        QCOMPARE(dragged.size(), 1);
    }

    void externalEditorGetsTheMemoFileAndFailuresAreReported() {
        const QString folder = f_->Path(QStringLiteral("メモ 置き場"));
        QVERIFY(QDir().mkpath(folder));
        // Blanks in both the folder and the file name would break the path into pieces if it were
        // passed on as one command line.
        const QString memo = folder + QStringLiteral("/日記 帳.KVN");
        WindowFixture::WriteCp932(memo, Memo("一", "97/05/01 10:00", "1"));
        const QString log = f_->Path(QStringLiteral("launched.txt"));
        const QString standIn = f_->Path(QStringLiteral("stand-in.sh"));
        QFile script(standIn);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script writes one argument to a line. "$@" in quotes keeps an argument with blanks
        // whole, so the log shows exactly how the arguments were divided.
        script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '%1'; done\n")
                         .arg(log)
                         .toUtf8());
        script.close();
        QFile::setPermissions(standIn, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // While this variable is set, the window starts the named script and hands it the program
        // that it would have run, followed by that program's arguments.
        qputenv("KANVO_LAUNCH_STANDIN", standIn.toUtf8());
        f_->Start(memo);
        f_->Action("mnMemo")->trigger();
        // The stand-in writes its arguments as the system passes them (UTF-8).
        const auto logged = [&log] { return QString::fromUtf8(WindowFixture::ReadBytes(log)); };
        // The script is a separate process that finishes in its own time, so the test waits until
        // the path has appeared in the log.
        QTRY_VERIFY(logged().contains(memo));
        const QStringList args = logged().split('\n', Qt::SkipEmptyParts);
        QCOMPARE(args, (QStringList{QStringLiteral("Notepad.exe"), memo}));
        QVERIFY(f_->Prompts().Records().isEmpty());

        // Points to a program that does not exist, so the start itself fails. That must give one
        // warning and not pass silently.
        qputenv("KANVO_LAUNCH_STANDIN", f_->Path(QStringLiteral("missing-program")).toUtf8());
        f_->Action("mnMemo")->trigger();
        QCOMPARE(f_->Prompts().Records().size(), 1);
        QCOMPARE(f_->Prompts().Records().first().icon, PromptIcon::Warning);
    }

    // The editor a settings file names is found whatever the case the file
    // hands it back in (each folder and the name, "~", PATH, quoted paths
    // with blanks); one that is not here is named, and nothing else opens the
    // file. The next close writes the line back as it was, not upper-cased.
    void externalEditorIsFoundAsTheSettingsNameIt_data() {
        QTest::addColumn<QString>("editor");   // the Editor line's value; "@" is the test folder
        QTest::addColumn<QStringList>("run");  // program and options the stand-in is given
        QTest::newRow("home folder") << "~/bin/MyEdit" << QStringList{"@/home/bin/MyEdit"};
        QTest::newRow("whole path") << "@/home/bin/MyEdit" << QStringList{"@/home/bin/MyEdit"};
        QTest::newRow("quoted, with blanks")
            << "\"~/my tools/Edit Me\" -n" << QStringList{"@/home/my tools/Edit Me", "-n"};
        QTest::newRow("on PATH") << "MyEdit" << QStringList{"@/home/bin/MyEdit"};
        // As older versions wrote it back, upper-cased.
        QTest::newRow("upper-cased in the file")
            << "~/BIN/MYEDIT" << QStringList{"@/home/bin/MyEdit"};
        // The folders above the editor are upper-cased too, so the search has to match each part
        // of the path and not only the last.
        QTest::newRow("upper-cased whole path")
            << "@UPPER/HOME/BIN/MYEDIT" << QStringList{"@/home/bin/MyEdit"};
        QTest::newRow("upper-cased, on PATH") << "MYEDIT" << QStringList{"@/home/bin/MyEdit"};
        // The default is handed over as it stands, although no file of that name is among those
        // the test creates.
        QTest::newRow("stored default") << "Notepad.exe" << QStringList{"Notepad.exe"};
        // An empty list means that nothing may be started and that the message is expected
        // instead.
        QTest::newRow("not here") << "~/bin/NoEdit" << QStringList{};
    }
    void externalEditorIsFoundAsTheSettingsNameIt() {
        QFETCH(QString, editor);
        QFETCH(QStringList, run);
        const QString root = QDir(f_->Path(QString())).absolutePath();
        // "@UPPER" must be replaced first. The other way round, its "@" would already have become
        // the folder and "UPPER" would stay behind in the path.
        editor.replace(QStringLiteral("@UPPER"), root.toUpper()).replace(u'@', root);
        for (QString& word : run) word.replace(u'@', root);
        const QByteArray previousHome = qgetenv("HOME");
        const QByteArray previousPath = qgetenv("PATH");
        // Both variables hold for the whole process, so the guard puts them back even when a check
        // below returns early.
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", previousHome);
            qputenv("PATH", previousPath);
        });
        qputenv("HOME", QFile::encodeName(root + QStringLiteral("/home")));
        // The old PATH stays behind the new folder, because the script still needs tools such as
        // mv.
        qputenv("PATH", QFile::encodeName(root + QStringLiteral("/home/bin:")) + previousPath);
        const QString log = f_->Path(QStringLiteral("launched.txt"));
        // Makes the folders as needed and reports failure through its result, so that the QVERIFY
        // around the call stops the test itself.
        const auto writeScript = [](const QString& path, const QByteArray& text) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile script(path);
            if (!script.open(QIODevice::WriteOnly)) return false;
            script.write(text);
            script.close();
            return script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        };
        // The editors are never run: the stand-in records what would be.
        QVERIFY(writeScript(root + QStringLiteral("/home/bin/MyEdit"), "#!/bin/sh\n"));
        QVERIFY(writeScript(root + QStringLiteral("/home/my tools/Edit Me"), "#!/bin/sh\n"));
        const QString standIn = f_->Path(QStringLiteral("stand-in.sh"));
        // Writes to a second name and then moves it into place. The test below waits only until
        // the log exists, and this way it cannot read a half-written one.
        QVERIFY(writeScript(standIn, QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.tmp' "
                                                    "&& mv '%1.tmp' '%1'\n")
                                         .arg(log)
                                         .toUtf8()));
        qputenv("KANVO_LAUNCH_STANDIN", QFile::encodeName(standIn));
        WindowFixture::WriteCp932(IniPath(), QStringLiteral("[Kanvo]\nEditor=%1\n").arg(editor));

        MainWindow* w = f_->Start();
        f_->Action("mnMemo")->trigger();
        if (run.isEmpty()) {
            // The message names the editor exactly as the settings line has it, with "~" and the
            // original case, so the user can find the entry.
            QCOMPARE(f_->Prompts().Texts(),
                     QStringList{QStringLiteral("エディタ「%1」が見つかりません。\n"
                                                "環境設定の「エディタ」を確かめてください。")
                                     .arg(editor)});
            QVERIFY(!QFileInfo::exists(log));
        } else {
            QTRY_VERIFY(QFileInfo::exists(log));
            // The order is program, options from the settings line, then the memo file. For the
            // quoted row that is the path with its blank in one piece, "-n", and KANVO.KVN.
            QCOMPARE(
                QString::fromUtf8(WindowFixture::ReadBytes(log)).split(u'\n', Qt::SkipEmptyParts),
                run + QStringList{f_->Path(QStringLiteral("KANVO.KVN"))});
            QVERIFY(f_->Prompts().Records().isEmpty());
        }
        QVERIFY(w->close());
        // The line breaks on both sides make this a comparison of the full line, with quotes, "~"
        // and case as the user wrote them.
        QVERIFY2(WindowFixture::ReadCp932(IniPath()).contains(QStringLiteral("\nEditor=") + editor +
                                                              u'\n'),
                 qPrintable(WindowFixture::ReadCp932(IniPath())));
    }

    void aboutBoxAlternatesItsPicturesWithoutBlocking() {
        MainWindow* w = f_->StartShown();
        f_->Action("mnAbout")->trigger();
        // The box is a child of the main window and is looked up by name, since the menu action
        // gives nothing back. It is not modal, so the trigger returns at once.
        AboutBox* about = w->findChild<AboutBox*>(QStringLiteral("About"));
        QVERIFY(about);
        QTRY_VERIFY(about->isVisible());
        QVERIFY(!about->isModal());
        QCOMPARE(about->windowTitle(), QStringLiteral("このプログラムについて"));
        QCOMPARE(about->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
                 QStringLiteral("Kanvo Ver0.95"));
        const QRect image1 =
            twips::GeometryInTwips(about->findChild<QLabel*>(QStringLiteral("Image1")));
        const QRect image2 =
            twips::GeometryInTwips(about->findChild<QLabel*>(QStringLiteral("Image2")));
        // The two pictures lie on the same spot, so bringing one to the front hides the other.
        QCOMPARE(image1.topLeft(), image2.topLeft());
        QCOMPARE_TWIPS(image1.x(), 1000);
        QCOMPARE_TWIPS(image1.y(), 900);
        QTimer* timer = about->Timer();
        QVERIFY(timer->isActive());
        // The first picture stays for two seconds after opening. The shorter intervals apply only
        // from the first tick.
        QCOMPARE(timer->interval(), 2000);
        QCOMPARE(about->FrontImage(), QStringLiteral("Image1"));
        const struct {
            int interval;
            const char* front;
        } ticks[] = {{300, "Image2"}, {1500, "Image1"}, {300, "Image2"}, {1500, "Image1"}};
        // Tick() is called directly, so the test does not wait for the timer. Each tick swaps the
        // pictures and sets how long the new front one stays: 300 ms for Image2 and 1500 ms for
        // Image1.
        for (const auto& tick : ticks) {
            about->Tick();
            QCOMPARE(timer->interval(), tick.interval);
            QCOMPARE(about->FrontImage(), QLatin1String(tick.front));
        }
        QTest::mouseClick(about->findChild<QPushButton*>(QStringLiteral("Command1")),
                          Qt::LeftButton);
        // The button has to stop the timer as well as hide the box, or the ticks would go on
        // unseen. The main window stays open.
        QVERIFY(!timer->isActive());
        QVERIFY(!about->isVisible());
        QVERIFY(w->isVisible());
    }
};

// Provides main and the QApplication for the slots above. As the class is defined in this source
// file, its .moc has to be included after it.
QTEST_MAIN(StartupTest)
#include "startup_test.moc"
