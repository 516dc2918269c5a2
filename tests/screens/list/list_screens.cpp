// Form12, the reorder confirmation and the all-files search results, with
// Japanese sample data, rendered offscreen as PNG files to look at.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "common/codepage.h"
#include "common/platform/ui/japanese_fonts.h"
#include "common/platform/ui/twips.h"
#include "memo/list/all_files_dialog.h"
#include "memo/list/core/reorder_rules.h"
#include "memo/list/memo_list.h"
#include "memo/list/search_dialog.h"
#include "memo/window/main_window.h"
#include "tests/support/screens.h"
#include "tests/support/test_world.h"

namespace {

using screens::BlankControls;
using screens::IsUniform;
using screens::ScreenPath;

// Renders the search dialog, the warning shown before a reorder, and the results of a search
// through two memo files. Both files are written into the TestWorld's folder before the tests run,
// and the texts here are tied to the number of hits that AllFilesResults expects. The tests show
// or open their widget, wait for it to be exposed, grab it, check it for blank areas and then save
// the PNG.
const char16_t kMemoFile[] =
    u"[会議の準備] 97/05/09 10:00\r\n資料を十部印刷する。\r\n会議室の予約を確認。\r\n"
    u"[買い物リスト] 97/05/07 09:15\r\n牛乳　２本\r\n会議用のお茶\r\n"
    u"[読書記録] 97/05/02 21:30\r\n文庫本を三冊読んだ。\r\n";
// A second file, so that the search has to go beyond the one the window opens. Only its first memo
// holds the word searched for.
const char16_t kOtherFile[] =
    u"[旅行の計画] 97/04/20 08:00\r\n京都で会議のあと一泊する。\r\n"
    u"[覚え書き] 97/04/18 12:00\r\n特になし\r\n";

}  // namespace

class ListScreens : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { world_.reset(); }

    void initTestCase() {
        world_ = std::make_unique<TestWorld>(QDateTime(QDate(1997, 5, 10), QTime(14, 25)));
        QVERIFY(QDir().mkpath(QStringLiteral(KANVO_SCREENS_DIR)));
        RegisterJapaneseFontSubstitutions();
        // std::pair turns the arrays into pointers, so both pairs have one type although the texts
        // differ in length. The list could not be deduced otherwise.
        for (const auto& [name, text] :
             {std::pair{"KANVO.KVN", kMemoFile}, std::pair{"TRAVEL.KVN", kOtherFile}}) {
            QFile memo(world_->Path(QLatin1String(name)));
            QVERIFY(memo.open(QIODevice::WriteOnly));
            memo.write(cp932::Encode(QString::fromUtf16(text)));
        }
    }

    void SearchDialogForm12() {
        SearchDialog dialog(QStringList{QStringLiteral("会議"), QStringLiteral("牛乳")});
        // Sets only the edit field. The typed word is not one of the two entries passed to the
        // constructor, and it is not added to the list.
        dialog.Combo()->setEditText(QStringLiteral("お茶"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QImage shot = dialog.grab().toImage();
        QVERIFY(!IsUniform(shot));
        QCOMPARE(
            BlankControls(&dialog, shot, {"Label1", "Combo1", "Check1", "Command1", "Command2"}),
            QStringList());
        QVERIFY(shot.save(ScreenPath("list_form12.png")));
    }

    void ReorderConfirmation() {
        // The box the prompt service shows for row 5 dropped with t = 1.
        const memo_list::ReorderDecision decision = memo_list::DecideReorder(5, 8, 1);
        QMessageBox box;
        box.setWindowTitle(QStringLiteral("Kanvo"));
        // The text comes from the real reorder rule, so the picture follows any change of its
        // wording. The title, icon and buttons are set by hand here and have to be kept in step
        // with the prompt service.
        box.setText(decision.message);
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        // show() returns at once, while exec() would block the test until somebody pressed a
        // button.
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const QImage shot = box.grab().toImage();
        QVERIFY(!IsUniform(shot));
        // The box's text and its buttons, by the names the toolkit gives them.
        QCOMPARE(BlankControls(&box, shot, {"qt_msgbox_label", "qt_msgbox_buttonbox"}),
                 QStringList());
        QVERIFY(shot.save(ScreenPath("list_reorder_confirmation.png")));
    }

    void AllFilesResults() {
        MainWindow window;
        const MemoList list = AttachMemoList(&window);
        window.Startup(QString());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        list.findAll->trigger();
        AllFilesDialog* dialog = list.allFiles();
        dialog->findChild<QLineEdit*>(QStringLiteral("FindAllText"))
            ->setText(QStringLiteral("会議"));
        dialog->Start();
        // The search goes on after Start() returns. This keeps the event loop turning until it has
        // ended, so the picture does not catch a half-filled list.
        QTRY_VERIFY(!dialog->Running());
        auto* results = dialog->findChild<QTreeWidget*>(QStringLiteral("FindAllResults"));
        // The word stands on four lines: the title and the second body line of the first memo, the
        // tea line of the shopping list, and the Kyoto line of the other file. Only three memos
        // hold it, so hits are not counted per memo. Changing the sample texts can change this
        // number.
        QCOMPARE(results->topLevelItemCount(), 4);
        results->setCurrentItem(results->topLevelItem(1));
        // The test never shows the dialog itself, so this also fails if the triggered action did
        // not open it.
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        const QImage shot = dialog->grab().toImage();
        QVERIFY(!IsUniform(shot));
        QCOMPARE(BlankControls(dialog, shot,
                               {"FindAllText", "FindAllCase", "FindAllStart", "FindAllProgress",
                                "FindAllStatus", "FindAllResults", "FindAllPreview"}),
                 QStringList());
        QVERIFY(shot.save(ScreenPath("list_all_files_results.png")));
    }

private:
    std::unique_ptr<TestWorld> world_;
};

QTEST_MAIN(ListScreens)
#include "list_screens.moc"
