// The memo list operations on the main window: sorts, dragging a row onto
// the index, Form12 and the find commands.
#include <QCheckBox>
#include <QComboBox>
#include <QFileSystemWatcher>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTreeWidget>

#include "common/atomic_file.h"
#include "memo/list/all_files_dialog.h"
#include "memo/list/index_sorter.h"
#include "memo/list/row_reorder.h"
#include "memo/store/memo_format.h"
#include "memo/store/memo_store.h"
#include "memo/window/memo_file_list.h"
#include "tests/memo/list/list_fixture.h"

namespace {

// Text ahead of the first header belongs to no memo. The sort and drag tests put it in front of
// their expected bytes, so a rewrite has to leave it at the top whatever order the memos take.
const QByteArray kLead = "notes before any memo\r\n";
// b, A, a by title; each body line shows where its memo went.
const QByteArray kB = ListFixture::Rec("b", "97/05/04 12:34", {"body b", "[x] not a header"});
const QByteArray kUpperA = ListFixture::Rec("A", "00/01/01 09:00", {"body A \x87\x90"});
// Written as raw bytes instead of through Rec, so the two odd bytes in the body reach the file
// unconverted. Comparing whole files then shows that a rewrite copies the record and does not
// decode and encode it again.
const QByteArray kA = "[a] 97/05/04 09:10\r\nbody a odd \x80\xFD\r\n";

// The whole-file search for `text`, run to its end from the menu; null when
// it never ended.
AllFilesDialog* SearchAllFiles(MemoList& list, const QString& text) {
    list.findAll->trigger();
    AllFilesDialog* dialog = list.allFiles();
    dialog->findChild<QLineEdit*>(QStringLiteral("FindAllText"))->setText(text);
    dialog->Start();
    // Start only begins the search; the work goes on in slices from the event loop. The wait keeps
    // that loop turning, and on a timeout the caller gets null, which it must check before using
    // the dialog.
    if (!QTest::qWaitFor([dialog] { return !dialog->Running(); })) return nullptr;
    return dialog;
}

}  // namespace

// Most checks compare the bytes of the memo file with records joined by hand, so a lost, doubled
// or re-encoded byte fails a test even where the index looks right. Prompts are answered from a
// script set before the action, because the question comes up while the action is still running.
class MemoListTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each data row as well as before each plain test, so no row sees
    // the memo file, the prompts or the undo state that another row left behind.
    void init() { f_ = std::make_unique<ListFixture>(); }
    void cleanup() {
        // The hook is set through a free function and so outlives the fixture. A failing QCOMPARE
        // leaves its test early, before the test's own reset, and without this line later tests
        // would inherit the file faults.
        SetFileFaultHook({});
        f_.reset();
    }

    void menuItemsAreEnabled() {
        f_->WriteMemoFile(kB);
        f_->StartList();
        for (const char* name : {"mnSort", "mnOld", "mnN", "mnDSort", "mnFind", "mnNext"}) {
            // The name goes out as the failure message, since the loop gives every item the same
            // source position.
            QVERIFY2(f_->Action(name)->isEnabled(), name);
        }
        QCOMPARE(f_->Action("mnNext")->shortcut(), QKeySequence(Qt::Key_F3));
    }

    void sortAnsweredYesRewritesAndUndoRestores_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QByteArray>("written");
        // The file starts as b, A, a. By title the two that differ only in case come out capital
        // first, ahead of b.
        QTest::newRow("title") << "mnSort" << QStringList{"A", "a", "b"}
                               << kLead + kUpperA + kA + kB;
        // Same result as by title, but from the dates: 00/01/01, then 97/05/04 09:10, then
        // 97/05/04 12:34. The year 00 counts as before 97, so two-digit years are not taken as
        // crossing a century.
        QTest::newRow("oldest") << "mnOld" << QStringList{"A", "a", "b"}
                                << kLead + kUpperA + kA + kB;
        // The exact reverse of the oldest-first order, so the memo with year 00 ends up last. A
        // and a also swap against their order in the file.
        QTest::newRow("newest") << "mnN" << QStringList{"b", "a", "A"} << kLead + kB + kA + kUpperA;
    }
    void sortAnsweredYesRewritesAndUndoRestores() {
        QFETCH(QString, item);
        QFETCH(QStringList, titles);
        QFETCH(QByteArray, written);
        // b, A, a is not the result of any of the three sorts, so each row has to move at least
        // one record for the test to pass.
        const QByteArray original = kLead + kB + kUpperA + kA;
        f_->WriteMemoFile(original);
        f_->StartList();
        // The answer is set before the trigger because the sort asks, rewrites and returns within
        // that one call.
        f_->Prompts().Answer(PromptAnswer::Yes);
        f_->Action(qPrintable(item))->trigger();
        QCOMPARE(f_->GridTitles(), titles);
        QCOMPARE(f_->Prompts().Records().size(), 1);
        const PromptRecord asked = f_->Prompts().Records().first();
        QCOMPARE(asked.text, QStringLiteral("ファイルも変更しますか"));
        QCOMPARE(asked.buttons, PromptButtons::YesNo);
        QCOMPARE(asked.icon, PromptIcon::Question);
        QCOMPARE(f_->MemoBytes(), written);
        // A sort written to the file leaves one undoable change, which is what the button click
        // further down takes back.
        QCOMPARE(f_->Window()->Document().Undo(), UndoState::Change);
        QVERIFY(f_->Action("mnOrg")->isEnabled());
        // Undo brings the file back byte for byte.
        QTest::mouseClick(f_->Button("SSCommand1"), Qt::LeftButton);
        QCOMPARE(f_->MemoBytes(), original);
        QCOMPARE(f_->GridTitles(), (QStringList{"b", "A", "a"}));
    }

    void sortAnsweredNoLeavesTheFile() {
        const QByteArray original = kB + kUpperA + kA;
        f_->WriteMemoFile(original);
        f_->StartList();
        // Answering No still sorts the index; only the file keeps its order. From here on a row's
        // number no longer tells where its memo stands in the file.
        f_->Prompts().Answer(PromptAnswer::No);
        f_->Action("mnSort")->trigger();
        QCOMPARE(f_->GridTitles(), (QStringList{"A", "a", "b"}));
        QCOMPARE(f_->MemoBytes(), original);
        // Nothing was written, so there must be nothing to undo.
        QCOMPARE(f_->Window()->Document().Undo(), UndoState::None);
        // A later sort written to the file starts from the index as shown.
        f_->Prompts().Answer(PromptAnswer::Yes);
        f_->Action("mnN")->trigger();
        // The index showed A, a, b while the file still held b, A, a. Correct records here mean
        // each row was matched to its own memo, not to the one at the same position in the file.
        QCOMPARE(f_->MemoBytes(), kB + kA + kUpperA);
        // Reading the index again from the file shows that the rows agree with what was written,
        // not only with what the sort left on the screen.
        f_->Window()->LoadMemoIndex();
        QCOMPARE(f_->GridTitles(), (QStringList{"b", "a", "A"}));
    }

    void sortKeepsMemosBeyondTheIndex() {
        QByteArray original;
        QByteArray tail;
        // Titles run backwards: memo 1 is m199, memo 100 is m100 and memo 150 is m050. The zero
        // padding to three digits makes text order equal number order.
        for (int i = 1; i <= 150; ++i) {
            const QByteArray rec = ListFixture::Rec(
                QStringLiteral("m%1").arg(200 - i, 3, 10, QLatin1Char('0')),
                QStringLiteral("97/05/01 10:00"), {QStringLiteral("body %1").arg(i)});
            original += rec;
            // The records past the hundredth are gathered in file order. Their titles, m099 down
            // to m050, come before every listed one, so a sort that took in the whole file would
            // put them first and be caught.
            if (i > 100) tail += rec;
        }
        f_->WriteMemoFile(original);
        f_->StartList();
        // The index takes the first 100 memos only; the other 50 are in the file but have no row.
        QCOMPARE(f_->Grid2()->rowCount(), 100);
        f_->Prompts().Answer(PromptAnswer::Yes);
        f_->Action("mnSort")->trigger();
        const QByteArray bytes = f_->MemoBytes();
        // An equal size rules out that the unlisted memos were dropped or written twice.
        QCOMPARE(bytes.size(), original.size());
        QVERIFY(bytes.endsWith(tail));
        // m100 is the lowest title among the listed memos m199 to m100, so it leads the file even
        // though m050 is lower.
        QVERIFY(bytes.startsWith(ListFixture::Rec("m100", "97/05/01 10:00", {"body 100"})));
    }

    void failingSortRewriteLeavesTheFileAndSaysSo() {
        const QByteArray original = kB + kUpperA + kA;
        f_->WriteMemoFile(original);
        f_->StartList();
        f_->Prompts().Answer(PromptAnswer::Yes);
        // Returning true makes that step fail. Here every rename fails except on paths ending in
        // $_$, so the rewrite breaks down at the rename.
        SetFileFaultHook([](FileStep step, const QString& path) {
            return step == FileStep::Rename && !path.endsWith(QStringLiteral("$_$"));
        });
        f_->Action("mnSort")->trigger();
        SetFileFaultHook({});
        QCOMPARE(f_->MemoBytes(), original);
        // Two prompts: the question about changing the file, then the message that the rewrite
        // failed and the file is as it was.
        QCOMPARE(f_->Prompts().Records().size(), 2);
        QVERIFY(f_->Prompts().Records().last().text.contains(QStringLiteral("ファイルは元のまま")));
        // A failed rewrite must not leave an undo step, since the file never changed.
        QCOMPARE(f_->Window()->Document().Undo(), UndoState::None);
    }

    void sortRereadsAFileChangedMeanwhile() {
        f_->WriteMemoFile(kB + kUpperA + kA);
        f_->StartList();
        const QByteArray added = ListFixture::Rec("new", "97/05/09 10:00", {"from elsewhere"});
        // The new memo goes in front, so every record now starts later in the file than when the
        // index was read. A sort that cut records at the remembered positions would slice them in
        // the wrong places.
        f_->WriteMemoFile(added + kB + kUpperA + kA);
        f_->Prompts().Answer(PromptAnswer::Yes);
        f_->Action("mnSort")->trigger();
        // What the other program wrote is kept, after the sorted rows.
        QCOMPARE(f_->MemoBytes(), kUpperA + kA + kB + added);
        // The memo that came from outside also gets its row, so index and file show the same four
        // memos in the same order.
        QCOMPARE(f_->GridTitles(), (QStringList{"A", "a", "b", "new"}));
    }

    // Five memos 1..5; row r dragged and dropped at the middle of row `onto`
    // (-1: above the first row).
    void dragReorder_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("onto");
        QTest::addColumn<PromptAnswer>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("order");
        const QString same = QStringLiteral("移動先が移動元と同じ場所です。");
        // The digits in the last column are the memos in file order after the drop. Row r starts
        // out holding memo r + 1, and the moved memo ends up on the row it was dropped on.
        QTest::newRow("same place") << 2 << 2 << PromptAnswer::Ok << same << "12345";
        // Row 2 is memo 3. Dropped on row 3 it trades places with memo 4, giving 12435.
        QTest::newRow("one down") << 2 << 3 << PromptAnswer::Ok
                                  << QStringLiteral("データを１つ下に移動します。") << "12435";
        QTest::newRow("to the top") << 3 << -1 << PromptAnswer::Ok
                                    << QStringLiteral("データを先頭に移動します。") << "41235";
        // The file is written with it still first.
        QTest::newRow("row 0 to the top")
            << 0 << -1 << PromptAnswer::Ok << QStringLiteral("データを先頭に移動します。")
            << "12345";
        // Row 5 does not exist in an index of five, so the drop is below the last row and memo 2
        // goes to the end.
        QTest::newRow("last") << 1 << 5 << PromptAnswer::Ok
                              << QStringLiteral("データを最後に移動します。") << "13452";
        // Moving up, memo 5 lands in front of the memo it is dropped on: it takes row 1 and 2, 3,
        // 4 slide down. The message counts places from one, so row 1 is the second.
        QTest::newRow("row 4 up to the second place")
            << 4 << 1 << PromptAnswer::Ok << QStringLiteral("データを 2番目に移動します。")
            << "15234";
        // Moving down, memo 1 lands behind the memo it is dropped on: 2 and 3 slide up and it
        // takes row 2, the third place in the message. Counting places before the memo is lifted
        // out would be off by one here.
        QTest::newRow("down two boundaries")
            << 0 << 2 << PromptAnswer::Ok << QStringLiteral("データを 3番目に移動します。")
            << "23145";
        // The same drag as "to the top", answered with Cancel: the same question appears but the
        // file keeps its order.
        QTest::newRow("cancelled") << 3 << -1 << PromptAnswer::Cancel
                                   << QStringLiteral("データを先頭に移動します。") << "12345";
    }
    void dragReorder() {
        QFETCH(int, row);
        QFETCH(int, onto);
        QFETCH(PromptAnswer, answer);
        QFETCH(QString, message);
        QFETCH(QString, order);
        QByteArray original = kLead;
        QList<QByteArray> records;
        for (int i = 1; i <= 5; ++i) {
            // Each body carries a line that opens with a bracket but is no header. If a rewrite
            // took it for one, the memo would be torn apart when its neighbours move.
            records << ListFixture::Rec(QString::number(i),
                                        QStringLiteral("97/05/0%1 10:00").arg(i),
                                        {QStringLiteral("body %1").arg(i), "[not] a header"});
            original += records.last();
        }
        f_->WriteMemoFile(original);
        f_->StartList();
        f_->Prompts().Answer(answer);
        const int pitch = f_->Grid2()->rowHeight(0);
        // For -1 the drop is at pixel 1, at the upper edge. Otherwise it is whole row heights
        // below the middle of row 0, so 5 gives a point one row under the last of the five.
        const int dropY = onto < 0 ? 1 : f_->RowMiddle(0) + onto * pitch;
        // Ten pixels are 150 twips at 15 twips to the pixel, just enough to start a drag; the nine
        // pixels in shortTravelStartsNoDrag are not.
        QVERIFY(f_->DragRow(row, QPoint(0, 10), dropY));
        QCOMPARE(f_->Prompts().Records().size(), 1);
        const PromptRecord asked = f_->Prompts().Records().first();
        QCOMPARE(asked.text, message);
        // Dropping a row on itself leaves nothing to decide, so that message has only an OK
        // button; the real moves can be cancelled.
        QCOMPARE(asked.buttons, message == QStringLiteral("移動先が移動元と同じ場所です。")
                                    ? PromptButtons::Ok
                                    : PromptButtons::OkCancel);
        if (asked.buttons == PromptButtons::OkCancel) QCOMPARE(asked.icon, PromptIcon::Warning);
        QByteArray expected = kLead;
        // The digit is the memo's number and the list counts from zero, so '4' picks records[3].
        for (QChar c : order) expected += records[c.digitValue() - 1];
        QCOMPARE(f_->MemoBytes(), expected);
        // Whether the move was made, cancelled or had no effect, no memo may stay marked as being
        // moved.
        QCOMPARE(f_->Window()->MovingHeader(), QString());
        // Only the same-place and cancelled rows stop here. "row 0 to the top" goes on although
        // its order is unchanged, because that move was accepted and written.
        if (asked.buttons != PromptButtons::OkCancel || answer != PromptAnswer::Ok) {
            QCOMPARE(f_->Window()->Document().Undo(), UndoState::None);
            return;
        }
        // The moved memo is selected and still in the boxes.
        const QString moved = QString::number(row + 1);
        // The selection is checked by title, not by row number, because the memo has a new row
        // after the move. Its title is the number of its old row plus one.
        QCOMPARE(f_->Grid2()->item(f_->Grid2()->currentRow(), 0)->text(), moved);
        QCOMPARE(f_->Text2()->toPlainText(), moved);
        QTest::mouseClick(f_->Button("SSCommand1"), Qt::LeftButton);
        // One undo takes back the whole move, including the text before the first memo.
        QCOMPARE(f_->MemoBytes(), original);
    }

    void shortTravelStartsNoDrag() {
        f_->WriteMemoFile(kB + kUpperA + kA);
        f_->StartList();
        // 9 pixels are 135 twips: not more than the threshold.
        QVERIFY(!f_->DragRow(0, QPoint(0, 9), 1));
        // The drop at pixel 1 would be a move to the top and would ask first, so an empty list
        // shows that the drag never began.
        QVERIFY(f_->Prompts().Records().isEmpty());
        QCOMPARE(f_->MemoBytes(), kB + kUpperA + kA);
    }

    void movedMemoTakesItsEditedBody_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("written");
        // The typed text continues the last body line, and the record still closes with a single
        // line break of its own.
        QTest::newRow("no line break at the end")
            << " edited"
            << QByteArray("[b] 97/05/04 12:34\r\nbody b\r\n[x] not a header edited\r\n");
        // As a register writes it: the empty last line stays.
        QTest::newRow("line break at the end")
            << " edited\n"
            << QByteArray("[b] 97/05/04 12:34\r\nbody b\r\n[x] not a header edited\r\n\r\n");
    }
    void movedMemoTakesItsEditedBody() {
        QFETCH(QString, typed);
        QFETCH(QByteArray, written);
        f_->WriteMemoFile(kB + kUpperA + kA);
        f_->StartList();
        f_->ClickRow(0);
        // The edit is made in the box only; the file still holds the old body, so the move has to
        // fetch the text from the box and not from the record it is moving.
        WindowFixture::SetText(f_->Text1(), f_->Text1()->toPlainText() + typed);
        QCOMPARE(f_->Flag(), EditState::Flag::Unsaved);
        f_->Prompts().Answer(PromptAnswer::Ok);
        // DropAt is called directly and takes twips. Three row heights plus one pixel lies just
        // under the last of the three rows, with the y of the drag start added, so the memo goes
        // to the end.
        f_->List().reorder->DropAt(twips::FromPixels(f_->Grid2()->rowHeight(0) * 3 + 1) +
                                   f_->Grid2()->DragStartTwips().y());
        const QByteArray bytes = f_->MemoBytes();
        QVERIFY(bytes.startsWith(kUpperA + kA));
        QCOMPARE(bytes.mid((kUpperA + kA).size()), written);
        // The move wrote the edited body, so the edit counts as saved and nothing is left to ask
        // about.
        QCOMPARE(f_->Flag(), EditState::Flag::Nothing);
    }

    void failingMoveLeavesTheFileAndSaysSo() {
        const QByteArray original = kB + kUpperA + kA;
        f_->WriteMemoFile(original);
        f_->StartList();
        f_->Prompts().Answer(PromptAnswer::Ok);
        // Here the write step fails instead of the rename in the sort test; paths ending in $_$
        // are again let through.
        SetFileFaultHook([](FileStep step, const QString& path) {
            return step == FileStep::Write && !path.endsWith(QStringLiteral("$_$"));
        });
        // DragRow is true although the move fails: it tells that a drag took place, not that the
        // file was rewritten.
        QVERIFY(f_->DragRow(2, QPoint(0, 10), 1));
        SetFileFaultHook({});
        QCOMPARE(f_->MemoBytes(), original);
        QCOMPARE(f_->Prompts().Records().size(), 2);
        QVERIFY(f_->Prompts().Records().last().text.contains(QStringLiteral("ファイルは元のまま")));
        // The failure path must also forget the memo being moved, as a finished or cancelled drop
        // does.
        QCOMPARE(f_->Window()->MovingHeader(), QString());
    }

    void searchDialogControls() {
        SearchDialog dialog(QStringList{"one", "two"});
        QCOMPARE(dialog.objectName(), QStringLiteral("Form12"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("検索"));
        auto* label = dialog.findChild<QLabel*>(QStringLiteral("Label1"));
        auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("Combo1"));
        auto* check = dialog.findChild<QCheckBox*>(QStringLiteral("Check1"));
        auto* start = dialog.findChild<QPushButton*>(QStringLiteral("Command1"));
        auto* cancel = dialog.findChild<QPushButton*>(QStringLiteral("Command2"));
        // Stops the test before any of the pointers is used if a control is missing or has another
        // object name.
        QVERIFY(label && combo && check && start && cancel);
        QCOMPARE(label->text(), QStringLiteral("検索："));
        QCOMPARE(check->text(), QStringLiteral("大文字／小文字の区別"));
        QCOMPARE(start->text(), QStringLiteral("検索開始"));
        QCOMPARE(cancel->text(), QStringLiteral("ｷｬﾝｾﾙ"));
        QVERIFY(!check->isChecked());
        QCOMPARE(combo->count(), 2);
        // A combo box selects its first item when a list is put into it, so the dialog has to
        // clear the text itself for the box to open empty.
        QCOMPARE(combo->currentText(), QString());
        // Enter in the box starts the search.
        combo->lineEdit()->setText(QStringLiteral("three"));
        check->setChecked(true);
        // The dialog is never shown or run here; the key goes straight to the line edit and the
        // result is read afterwards.
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        const SearchDialog::Result result = dialog.GetResult();
        QCOMPARE(result.outcome, SearchDialog::Result::Outcome::Search);
        QCOMPARE(result.text, QStringLiteral("three"));
        QVERIFY(result.matchCase);
        // The searched text joins the end of the list it was given, behind the older entries.
        QCOMPARE(result.items, (QStringList{"one", "two", "three"}));

        SearchDialog other(QStringList{});
        QTest::mouseClick(other.findChild<QPushButton*>(QStringLiteral("Command2")),
                          Qt::LeftButton);
        QCOMPARE(other.GetResult().outcome, SearchDialog::Result::Outcome::Cancel);
        // Cancel gives an empty text, so a caller cannot take it for something to search.
        QCOMPARE(other.GetResult().text, QString());
    }

    void findAndF3ThroughThreeMemos() {
        // The text in the third memo's title, twice in its body, in the fourth
        // memo's body, and in the last memo.
        f_->WriteMemoFile(ListFixture::Rec("one", "97/05/01 10:00", {"nothing"}) +
                          ListFixture::Rec("two", "97/05/02 10:00", {"still nothing"}) +
                          ListFixture::Rec("the Key", "97/05/03 10:00", {"key here", "and KEY"}) +
                          ListFixture::Rec("four", "97/05/04 10:00", {"a key"}) +
                          ListFixture::Rec("five", "97/05/05 10:00", {"last key"}));
        MemoList& list = f_->StartList();
        QStringList offered;
        // The asker stands in for the modal dialog, which would otherwise block the test until
        // someone answered it.
        SearchDialog::SetAskerForTesting([&](const QStringList& given) {
            offered = given;
            return SearchDialog::Result{SearchDialog::Result::Outcome::Search, "key", false,
                                        given + QStringList{"key"}};
        });
        f_->Action("mnFind")->trigger();
        QCOMPARE(f_->Grid2()->currentRow(), 2);
        // The first hit is in the title box, not the body. The selection is the memo's own "Key",
        // not the typed "key", since case is ignored.
        QCOMPARE(f_->Text2()->textCursor().selectedText(), QStringLiteral("Key"));
        QCOMPARE(list.finder->NextSearchStart(), 1);
        struct Step {
            int row;
            bool inBody;
            QString selected;
        };
        // After the title, F3 goes through both body lines of the same memo, "key here" and "and
        // KEY", before moving to the next memo.
        const Step steps[] = {{2, true, "key"}, {2, true, "KEY"}, {3, true, "key"}};
        for (const Step& step : steps) {
            // The key is sent to the window rather than to a text box, so it takes the path of the
            // menu shortcut.
            QTest::keyClick(f_->Window(), Qt::Key_F3);
            QCOMPARE(f_->Grid2()->currentRow(), step.row);
            QCOMPARE(f_->Text1()->textCursor().selectedText(), step.selected);
        }
        // Hits with more memos still to search are silent; sound and message belong to the end of
        // the search.
        QCOMPARE(f_->Beeps(), 0);
        QVERIFY(f_->Prompts().Records().isEmpty());
        // Into the last memo: found, and then at once the end of the search.
        QTest::keyClick(f_->Window(), Qt::Key_F3);
        QCOMPARE(f_->Grid2()->currentRow(), 4);
        QCOMPARE(f_->Text1()->textCursor().selectedText(), QStringLiteral("key"));
        QCOMPARE(f_->Prompts().Texts(), QStringList{"該当する文字はもう見つかりません"});
        // The hit in the last memo and the end message come from the same key press, so it is
        // selected and beeped together. The next press only repeats the message and the beep.
        QCOMPARE(f_->Beeps(), 1);
        // Once more on the last memo after its last occurrence.
        QTest::keyClick(f_->Window(), Qt::Key_F3);
        QCOMPARE(f_->Prompts().Texts().size(), 2);
        QCOMPARE(f_->Prompts().Texts().last(), QStringLiteral("該当する文字はもう見つかりません"));
        QCOMPARE(f_->Beeps(), 2);
        // Showing memos and selecting text in the boxes must not count as editing them.
        QCOMPARE(f_->Flag(), EditState::Flag::Nothing);
        // Five presses of F3 repeat the search without adding its text to the history again.
        QCOMPARE(list.finder->History().Offered(), QStringList{"key"});
    }

    void findWithoutMatchShowsTheLastMemo() {
        f_->WriteMemoFile(kB + kUpperA + kA);
        MemoList& list = f_->StartList();
        SearchDialog::SetAskerForTesting([](const QStringList&) {
            // The bodies hold only "body" in small letters, so with case matched nothing is found
            // in any of the three memos.
            return SearchDialog::Result{
                SearchDialog::Result::Outcome::Search, "BODY", true, {"BODY"}};
        });
        f_->Action("mnFind")->trigger();
        // This wording is for a search that found nothing at all; the one in the F3 test says
        // there are no more hits.
        QCOMPARE(f_->Prompts().Texts(), QStringList{"該当する文字は見つかりません"});
        QCOMPARE(f_->Beeps(), 1);
        // The search passes through every memo in turn and leaves the last one it looked at, a, on
        // the screen.
        QCOMPARE(f_->Grid2()->currentRow(), 2);
        QCOMPARE(f_->Text2()->toPlainText(), QStringLiteral("a"));
        QCOMPARE(list.finder->NextSearchStart(), 0);
        // Without the case box the same text is found in the first memo.
        SearchDialog::SetAskerForTesting([](const QStringList&) {
            return SearchDialog::Result{
                SearchDialog::Result::Outcome::Search, "BODY", false, {"BODY"}};
        });
        // The last memo is showing, yet the hit is in row 0: a search from the menu begins at the
        // top, not at the current memo.
        f_->Action("mnFind")->trigger();
        QCOMPARE(f_->Grid2()->currentRow(), 0);
        QCOMPARE(f_->Text1()->textCursor().selectedText(), QStringLiteral("body"));
    }

    void cancelledOrBlankSearchFindsNothing() {
        f_->WriteMemoFile(kB + kUpperA + kA);
        MemoList& list = f_->StartList();
        SearchDialog::SetAskerForTesting([](const QStringList&) {
            return SearchDialog::Result{SearchDialog::Result::Outcome::Cancel, {}, false, {}};
        });
        f_->Action("mnFind")->trigger();
        QVERIFY(f_->Prompts().Records().isEmpty());
        // Cancel leaves no search text behind and shows no message.
        QCOMPARE(list.finder->SearchText(), QString());
        SearchDialog::SetAskerForTesting([](const QStringList&) {
            // One ordinary space and one full-width space: both count as blank, so the text is
            // refused before any memo is searched.
            return SearchDialog::Result{SearchDialog::Result::Outcome::Search,
                                        QStringLiteral(" 　"),
                                        false,
                                        {QStringLiteral(" 　")}};
        });
        f_->Action("mnFind")->trigger();
        QCOMPARE(f_->Prompts().Texts(), QStringList{"空白だけの文字列は検索できません。"});
        // The refusal is a message without a sound, unlike a search that ends without a hit.
        QCOMPARE(f_->Beeps(), 0);
    }

    void searchAllFilesFindsAndShowsHits() {
        f_->WriteMemoFile(ListFixture::Rec("current", "97/05/01 10:00", {"nothing here"}));
        QByteArray big;
        for (int i = 1; i <= 400; ++i) {
            // The minute counts up with i, so memo 300 gets 300 / 60 = 5 and 300 % 60 = 0, the
            // 05:00 expected in the hit list.
            big += ListFixture::Rec(
                QStringLiteral("memo %1").arg(i),
                QStringLiteral("97/04/01 %1:%2")
                    .arg(i / 60, 2, 10, QLatin1Char('0'))
                    .arg(i % 60, 2, 10, QLatin1Char('0')),
                {i == 300 ? QStringLiteral("the 探し物 is here") : QStringLiteral("hay")});
        }
        {
            // The inner block destroys the QFile, which flushes and closes it, before the search
            // opens the same file.
            QFile file(f_->Path(QStringLiteral("BIG.KVN")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(big);
        }
        {
            QFile file(f_->Path(QStringLiteral("small.kvn")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(ListFixture::Rec("first", "97/05/02 10:00", {"x"}) +
                       ListFixture::Rec("second", "97/05/03 10:00", {"one", "two 探し物 three"}));
        }
        // The list starts only after both extra files exist, because a file made later has no tab
        // and could not be opened from a hit.
        MemoList& list = f_->StartList();
        list.findAll->trigger();
        AllFilesDialog* dialog = list.allFiles();
        QVERIFY(dialog->isVisible());
        dialog->findChild<QLineEdit*>(QStringLiteral("FindAllText"))
            ->setText(QStringLiteral("探し物"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("FindAllStart")),
                          Qt::LeftButton);
        QTRY_VERIFY(!dialog->Running());
        auto* results = dialog->findChild<QTreeWidget*>(QStringLiteral("FindAllResults"));
        // One hit from each extra file, BIG.KVN first; the current file is searched too but does
        // not hold the text.
        QCOMPARE(results->topLevelItemCount(), 2);
        const QStringList first = {
            results->topLevelItem(0)->text(0), results->topLevelItem(0)->text(1),
            results->topLevelItem(0)->text(2), results->topLevelItem(0)->text(3)};
        QCOMPARE(first,
                 (QStringList{"BIG.KVN", "memo 300", "97/04/01 05:00", "the 探し物 is here"}));
        QCOMPARE(results->topLevelItem(1)->text(1), QStringLiteral("second"));

        // A hit in a listed memo: its file becomes current, the memo shown.
        dialog->Pick(1);
        QCOMPARE(QFileInfo(f_->Window()->Document().Path()).fileName(),
                 QStringLiteral("small.kvn"));
        QCOMPARE(f_->Grid2()->currentRow(), 1);
        QCOMPARE(f_->Text1()->textCursor().selectedText(), QStringLiteral("探し物"));
        // The 300th memo is beyond the index: it is shown below the hits.
        dialog->Pick(0);
        QCOMPARE(QFileInfo(f_->Window()->Document().Path()).fileName(), QStringLiteral("BIG.KVN"));
        // The single message belongs to this pick: the first one opened its memo without saying
        // anything. The file still becomes current, although the index has no row for memo 300.
        QCOMPARE(f_->Prompts().Records().size(), 1);
        auto* preview = dialog->findChild<QPlainTextEdit*>(QStringLiteral("FindAllPreview"));
        QCOMPARE(preview->toPlainText(), QStringLiteral("the 探し物 is here"));
        QCOMPARE(preview->textCursor().selectedText(), QStringLiteral("探し物"));
    }

    void searchAllFilesCanBeStopped() {
        QByteArray big;
        // Grows the file to at least 4 MiB, so that the search is long enough to be interrupted.
        for (int i = 1; big.size() < (4 << 20); ++i) {
            big += ListFixture::Rec(QStringLiteral("memo %1").arg(i),
                                    QStringLiteral("97/04/01 10:00"), {QString(100, QChar(u'あ'))});
        }
        f_->WriteMemoFile(big);
        MemoList& list = f_->StartList();
        AllFilesDialog* dialog = list.allFiles();
        // Slices of 16 KiB cut 4 MiB into 256 pieces, so the first progress shows up with most of
        // the file still to go.
        dialog->SetSliceBytesForTesting(16 << 10);
        list.findAll->trigger();
        dialog->findChild<QLineEdit*>(QStringLiteral("FindAllText"))
            ->setText(QStringLiteral("none"));
        dialog->Start();
        auto* progress = dialog->findChild<QProgressBar*>(QStringLiteral("FindAllProgress"));
        // The window keeps handling events between the slices.
        QTRY_VERIFY(progress->value() > 0);
        QVERIFY(dialog->Running());
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("FindAllStop")),
                          Qt::LeftButton);
        // No waiting here: the stop takes effect within the click, not after the next slice.
        QVERIFY(!dialog->Running());
        QVERIFY(progress->value() < 1000);
        QVERIFY(dialog->findChild<QLabel*>(QStringLiteral("FindAllStatus"))
                    ->text()
                    .startsWith(QStringLiteral("中止しました。")));
        // Closing the window stops a search too.
        dialog->Start();
        QTRY_VERIFY(progress->value() > 0);
        QVERIFY(dialog->Running());
        dialog->close();
        QVERIFY(!dialog->Running());
        dialog->show();
        // An empty text is refused with a message.
        dialog->findChild<QLineEdit*>(QStringLiteral("FindAllText"))->setText(QStringLiteral("  "));
        dialog->Start();
        QVERIFY(!dialog->Running());
        // Only the blank text brought up a message; stopping and closing end the search without
        // one.
        QCOMPARE(f_->Prompts().Records().size(), 1);
    }

    // Four memos, newest first; the second holds the text. Between the
    // search and the pick the file or the index changes: the memo shown is
    // the hit's own, or the window says truly why it is not.
    void pickedHitIsTheMemoFound_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("row");          // the index row picked, -1: none
        QTest::addColumn<QString>("told");     // the start of the message, empty: none
        QTest::addColumn<QString>("preview");  // the text below the hits
        // The new memo goes above the others, so m2 moves from row 1 to row 2. A row number kept
        // from the search would open m1.
        QTest::newRow("registered above") << "register" << 2 << QString() << QString();
        // Oldest first shows m4, m3, m2, m1, so m2 is on row 2 while it is still second in the
        // file.
        QTest::newRow("index sorted, file not") << "sort" << 2 << QString() << QString();
        QTest::newRow("deleted") << "delete" << -1 << QStringLiteral("このメモは検索の後に")
                                 << QStringLiteral("（このメモはもうファイルにありません）");
        // Here the picked hit is the added m0. It is in the file but not in the index, whose row 0
        // is still m1, so its body is shown below the hits instead.
        QTest::newRow("added outside, index not reread")
            << "outside" << -1 << QStringLiteral("メモの一覧を読んだ後に")
            << QStringLiteral("zero 探し物");
    }
    void pickedHitIsTheMemoFound() {
        QFETCH(QString, change);
        QFETCH(int, row);
        QFETCH(QString, told);
        QFETCH(QString, preview);
        const QByteArray m1 = ListFixture::Rec("m1", "97/05/04 10:00", {"one"});
        const QByteArray m2 = ListFixture::Rec("m2", "97/05/03 10:00", {"two 探し物"});
        const QByteArray m3 = ListFixture::Rec("m3", "97/05/02 10:00", {"three"});
        const QByteArray m4 = ListFixture::Rec("m4", "97/05/01 10:00", {"four"});
        f_->WriteMemoFile(m1 + m2 + m3 + m4);
        MemoList& list = f_->StartList();
        // For "outside" the watch misses the change (as when another program
        // renames over the file), so the index stays as it was read.
        auto* watcher = f_->Window()->findChild<QFileSystemWatcher*>();
        QVERIFY(watcher);
        // The watcher stays blocked to the end of the test for all rows, not just "outside". That
        // is why the register and delete rows load the index again by hand.
        const QSignalBlocker unwatched(watcher);
        // This change comes before the search, the others after it. The search therefore reads m0
        // as well and finds two hits, while the index was read without it.
        if (change == "outside") {
            f_->WriteMemoFile(ListFixture::Rec("m0", "97/05/05 10:00", {"zero 探し物"}) + m1 + m2 +
                              m3 + m4);
        }
        AllFilesDialog* dialog = SearchAllFiles(list, QStringLiteral("探し物"));
        QVERIFY(dialog);
        auto* results = dialog->findChild<QTreeWidget*>(QStringLiteral("FindAllResults"));
        QCOMPARE(results->topLevelItemCount(), change == "outside" ? 2 : 1);
        if (change == "register") {
            QVERIFY(memo::AddMemo(f_->MemoPath(), QStringLiteral("[new] 97/05/10 14:25"),
                                  QStringLiteral("new body"))
                        .Ok());
            f_->Window()->LoadMemoIndex();
        } else if (change == "sort") {
            // With No the sort changes the index alone, so rows and file order come apart.
            f_->Prompts().Answer(PromptAnswer::No);
            f_->Action("mnOld")->trigger();
            QCOMPARE(f_->GridTitles(), (QStringList{"m4", "m3", "m2", "m1"}));
        } else if (change == "delete") {
            f_->WriteMemoFile(m1 + m3 + m4);
            f_->Window()->LoadMemoIndex();
        }
        // Drops the sort's question, so that only what the pick says is counted.
        f_->Prompts().Clear();
        dialog->Pick(0);
        const QStringList texts = f_->Prompts().Texts();
        if (told.isEmpty()) {
            QCOMPARE(texts, QStringList());
        } else {
            QCOMPARE(texts.size(), 1);
            QVERIFY2(texts[0].startsWith(told), qPrintable(texts[0]));
        }
        if (row >= 0) {
            QCOMPARE(f_->Grid2()->currentRow(), row);
            // Title, body and selection are checked besides the row, since the right row with
            // another memo in the boxes would still be the wrong answer.
            QCOMPARE(f_->Text2()->toPlainText(), QStringLiteral("m2"));
            QCOMPARE(f_->Text1()->toPlainText(), QStringLiteral("two 探し物"));
            QCOMPARE(f_->Text1()->textCursor().selectedText(), QStringLiteral("探し物"));
        } else {
            auto* below = dialog->findChild<QPlainTextEdit*>(QStringLiteral("FindAllPreview"));
            QCOMPARE(below->toPlainText(), preview);
        }
    }

    // A hit in a file that has no tab: the message says why.
    void pickedHitWithoutATab_data() {
        QTest::addColumn<int>("others");     // memo files beside KANVO.KVN
        QTest::addColumn<QString>("after");  // what happens after the search
        QTest::addColumn<QString>("reason");
        // With KANVO.KVN this makes one file more than there can be tabs, and the last F file by
        // name is the one left out.
        QTest::newRow("more files than tabs")
            << memo_files::kMaxFileTabs << QString() << QStringLiteral("タブは 41 個まで");
        QTest::newRow("file made after the tabs")
            << 0 << "make" << QStringLiteral("タブを作った後にできたファイル");
        QTest::newRow("file deleted")
            << 0 << "delete" << QStringLiteral("ファイルがもうありません");
    }
    void pickedHitWithoutATab() {
        QFETCH(int, others);
        QFETCH(QString, after);
        QFETCH(QString, reason);
        f_->WriteMemoFile(ListFixture::Rec("m1", "97/05/04 10:00", {"one"}));
        const auto write = [this](const QString& name) {
            QFile file(f_->Path(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(ListFixture::Rec("t", "97/05/01 10:00", {"探し物"}));
        };
        // Two digits with a leading zero keep the names in number order, so the file with the
        // highest number is also the last by name.
        for (int i = 0; i < others; ++i)
            write(QStringLiteral("F%1.KVN").arg(i, 2, 10, QLatin1Char('0')));
        MemoList& list = f_->StartList();
        const QString last =
            after.isEmpty() ? QStringLiteral("F%1.KVN").arg(others - 1, 2, 10, QLatin1Char('0'))
                            : QStringLiteral("ZZ.KVN");
        // ZZ.KVN is written after the tabs were made but before the search, so it is found and yet
        // has no tab.
        if (!after.isEmpty()) write(last);
        AllFilesDialog* dialog = SearchAllFiles(list, QStringLiteral("探し物"));
        QVERIFY(dialog);
        auto* results = dialog->findChild<QTreeWidget*>(QStringLiteral("FindAllResults"));
        // Hits come in the order of the file names, so the last one belongs to the file without a
        // tab.
        const int pick = results->topLevelItemCount() - 1;
        QCOMPARE(results->topLevelItem(pick)->text(0), last);
        // This file is both newer than the tabs and gone by the time of the pick. The message must
        // give the missing file as the reason, not the late creation.
        if (after == "delete") QVERIFY(QFile::remove(f_->Path(last)));
        dialog->Pick(pick);
        // A hit that cannot be opened leaves the current file as it was.
        QCOMPARE(QFileInfo(f_->Window()->Document().Path()).fileName(),
                 QStringLiteral("KANVO.KVN"));
        const QStringList texts = f_->Prompts().Texts();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts[0].startsWith(QStringLiteral("「%1」はタブにないため").arg(last)) &&
                     texts[0].contains(reason),
                 qPrintable(texts[0]));
    }

    void searchAllFilesSaysWhenHitsAreCapped() {
        f_->WriteMemoFile(ListFixture::Rec(
            "m1", "97/05/04 10:00",
            QStringList(memo_list::AllFilesSearch::kMaxHits + 1, QStringLiteral("needle"))));
        // All the matching lines are in a single memo, one more than the limit, so hits are
        // counted by line and not by memo.
        MemoList& list = f_->StartList();
        AllFilesDialog* dialog = SearchAllFiles(list, QStringLiteral("needle"));
        QVERIFY(dialog);
        // The extra hit is left out of the list. The cast gives QCOMPARE two values of the same
        // type, which it requires.
        QCOMPARE(
            dialog->findChild<QTreeWidget*>(QStringLiteral("FindAllResults"))->topLevelItemCount(),
            int(memo_list::AllFilesSearch::kMaxHits));
        const QString status = dialog->findChild<QLabel*>(QStringLiteral("FindAllStatus"))->text();
        // The status has to say that the search was cut short, or a full list would look like a
        // complete one.
        QVERIFY2(status.contains(
                     QStringLiteral("該当が 5000 件を超えたため、そこで検索を打ち切りました")),
                 qPrintable(status));
    }

private:
    // Made in init and destroyed in cleanup, so it is null outside a running test.
    std::unique_ptr<ListFixture> f_;
};

QTEST_MAIN(MemoListTest)
#include "memo_list_test.moc"
