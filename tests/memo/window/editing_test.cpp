// Registering, updating, the save prompts, undo, revert, auto-indent and the
// refusals that keep the user's text (characters code page 932 cannot hold,
// a memo file that cannot be written).
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>

#include "common/atomic_file.h"
#include "memo/store/memo_format.h"
#include "tests/memo/window/window_fixture.h"

namespace {

// Rows 0, 1 and 2 of the list. The third stamp is not a date, which is what lets the rename test
// change that memo's title without creating a new memo.
const QString kSample = QStringLiteral(
    "[買い物] 97/05/04 12:30\n"
    "牛乳\n"
    "パン\n"
    "[会議メモ] 97/05/03 09:00\n"
    "議題\n"
    "[Idea] ab/cd:ef\n"
    "renamable stamp\n");

QString Sp(int n) {
    return QString(n, QChar(0x3000));
}

}  // namespace

// Qt Test runs each private slot as a test, with init() and cleanup() around every run, and
// repeats a test for each row of the slot that shares its name plus "_data". The tests drive the
// window through its widgets: Text2 holds the title, Text1 the body. The caption of SSCommand2
// tells whether registering would add a memo (登録) or update the shown one (更新), so many tests
// check it before they register.
class EditingTest : public QObject {
    Q_OBJECT

private:
    // Built afresh for every test and every data row, so no window, file or recorded prompt
    // carries over.
    std::unique_ptr<WindowFixture> f_;
    QString memoPath_;

    // The file has to be on disk before the window starts, because the tests expect its memos to
    // be listed straight away. Pass true for tests that need real clicks, focus or visibility.
    MainWindow* StartWithSample(bool shown = false) {
        memoPath_ = f_->Path(QStringLiteral("KANVO.KVN"));
        WindowFixture::WriteCp932(memoPath_, kSample);
        return shown ? f_->StartShown() : f_->Start();
    }
    // Shows row `row` with no unsaved edits pending.
    void Show(int row) {
        f_->Window()->SelectRow(row);
        f_->Window()->ShowSelectedMemo();
    }

private slots:
    void init() { f_ = std::make_unique<WindowFixture>(); }
    void cleanup() {
        // The hook outlives the fixture, so a test that installed one would otherwise make file
        // steps fail in the tests after it. Clearing it here also covers a test that stopped early
        // at a failed check.
        SetFileFaultHook({});
        f_.reset();
    }

    void registersANewMemoAtTheTopWithTodaysStamp() {
        MainWindow* w = f_->Start();
        QCOMPARE(f_->Flag(), EditState::Flag::Initial);
        f_->Text2()->setPlainText(QStringLiteral("新しいメモ"));
        f_->Text1()->setPlainText(QStringLiteral("一行目\n二行目"));
        QCOMPARE(f_->Flag(), EditState::Flag::Unsaved);
        QCOMPARE(f_->Button("SSCommand2")->text(), QStringLiteral("登録"));
        QCOMPARE(f_->Button("SSCommand3")->text(), QStringLiteral("新規"));

        QTest::mouseClick(f_->Button("SSCommand2"), Qt::LeftButton);

        // Compared as raw bytes to pin what reaches the disk: code page 932, CR LF breaks, and a
        // closing break that the body box did not contain. The stamp comes from the fixture's
        // fixed clock.
        const QByteArray expected =
            cp932::Encode(QStringLiteral("[新しいメモ] 97/05/10 12:30\r\n一行目\r\n二行目\r\n"));
        QCOMPARE(WindowFixture::ReadBytes(f_->Path(QStringLiteral("KANVO.KVN"))), expected);
        QCOMPARE(f_->GridTitles(), QStringList{QStringLiteral("新しいメモ")});
        // The window was started without being shown, so isVisible() can be false even for a grid
        // that is in use. isHidden() reports only whether the widget itself was hidden, which
        // makes the second half the one that counts here.
        QVERIFY(f_->Grid2()->isVisible() || !f_->Grid2()->isHidden());
        QCOMPARE(f_->Text2()->toPlainText(), QStringLiteral("新しいメモ"));
        QCOMPARE(f_->Text1()->toPlainText(), QStringLiteral("一行目\n二行目"));
        QCOMPARE(f_->Flag(), EditState::Flag::Nothing);
        QCOMPARE(f_->Button("SSCommand2")->text(), QStringLiteral("更新"));
        // A file that did not exist has no initial state to go back to.
        QCOMPARE(w->Document().Undo(), UndoState::None);
        QVERIFY(!f_->Action("mnOrg")->isEnabled());
    }

    void updatesTheShownMemoInPlace() {
        MainWindow* w = StartWithSample();
        Show(1);
        QCOMPARE(f_->Text2()->toPlainText(), QStringLiteral("会議メモ"));
        QCOMPARE(f_->Button("SSCommand2")->text(), QStringLiteral("更新"));
        QCOMPARE(f_->Flag(), EditState::Flag::Nothing);
        f_->Text1()->setPlainText(QStringLiteral("議題\n決定事項"));
        QCOMPARE(f_->Flag(), EditState::Flag::Unsaved);

        QCOMPARE(w->RegisterMemo(), RegisterResult::Registered);

        QString expected = kSample;
        // The header says 会議メモ, not 議題, so the replacement touches only the body line. Comparing
        // the whole file then proves that the stamp, the position and the other memos are
        // unchanged.
        expected.replace(QStringLiteral("議題\n"), QStringLiteral("議題\n決定事項\n"));
        QCOMPARE(WindowFixture::ReadCp932(memoPath_), expected);
        QCOMPARE(f_->GridTitles(), (QStringList{"買い物", "会議メモ", "Idea"}));
        // The file existed before this registration, so there is an earlier state to undo to and
        // an opened state to revert to, unlike the case of a newly created file.
        QCOMPARE(w->Document().Undo(), UndoState::Change);
        QVERIFY(f_->Action("mnOrg")->isEnabled());
        QCOMPARE(EditState::ForeColor(f_->Button("SSCommand1")), 0xE0E0E0u);
        QCOMPARE(f_->Flag(), EditState::Flag::Nothing);
    }

    void changingTheTitleRegistersANewMemoUnlessTheStampIsRenamable() {
        MainWindow* w = StartWithSample();
        Show(0);
        // With an ordinary date stamp a different title means a different memo: the caption
        // switches to 登録 and the old memo stays in the list below the new one.
        f_->Text2()->setPlainText(QStringLiteral("買い物リスト"));
        QCOMPARE(f_->Button("SSCommand2")->text(), QStringLiteral("登録"));
        QCOMPARE(w->RegisterMemo(), RegisterResult::Registered);
        QCOMPARE(f_->GridTitles(), (QStringList{"買い物リスト", "買い物", "会議メモ", "Idea"}));

        // Idea was row 2 in the sample; the memo registered above went in at the top and pushed it
        // down to 3.
        Show(3);
        QVERIFY(w->RenamableMemo());
        f_->Text2()->setPlainText(QStringLiteral("Better idea"));
        QCOMPARE(f_->Button("SSCommand2")->text(), QStringLiteral("更新"));
        QCOMPARE(w->RegisterMemo(), RegisterResult::Registered);
        QCOMPARE(f_->GridTitles(),
                 (QStringList{"買い物リスト", "買い物", "会議メモ", "Better idea"}));
        const QString text = WindowFixture::ReadCp932(memoPath_);
        // The rename keeps the odd stamp, the body and the place at the end of the file, and the
        // next check makes sure no copy remains under the old title.
        QVERIFY(text.endsWith(QStringLiteral("[Better idea] ab/cd:ef\nrenamable stamp\n")));
        QVERIFY(!text.contains(QStringLiteral("[Idea]")));
    }

    void typingTheSelectedTitleAfterClearingUpdatesThatMemo() {
        MainWindow* w = StartWithSample();
        Show(1);
        // Emptying both boxes does not drop the row selection. Once the title matches the selected
        // memo again, the edit counts as an update of it, so the row count stays at 3.
        f_->Text1()->setPlainText(QString());
        f_->Text2()->setPlainText(QString());
        f_->Text2()->setPlainText(QStringLiteral("会議メモ"));
        f_->Text1()->setPlainText(QStringLiteral("差し替え"));
        QCOMPARE(f_->Button("SSCommand2")->text(), QStringLiteral("更新"));
        QCOMPARE(w->RegisterMemo(), RegisterResult::Registered);
        // The search text runs on into the next header, so it matches only if the new body
        // replaced the old one completely and in place.
        QVERIFY(WindowFixture::ReadCp932(memoPath_).contains(
            QStringLiteral("[会議メモ] 97/05/03 09:00\n差し替え\n[Idea]")));
        QCOMPARE(f_->Grid2()->rowCount(), 3);
    }

    void anEmptyTitleTakesTheFirstBodyLineBeforeAnythingIsWritten() {
        MainWindow* w = f_->Start();
        f_->Text1()->setPlainText(QStringLiteral("  line one  \nline two"));
        QCOMPARE(f_->Flag(), EditState::Flag::Nothing);  // a body alone is nothing to register
        // The first call only fills in the title and stops, giving the user a chance to see it;
        // the file must not exist yet. The second call, with the title now present, does the
        // writing.
        QCOMPARE(w->RegisterMemo(), RegisterResult::Stopped);
        QCOMPARE(f_->Text2()->toPlainText(), QStringLiteral("line one"));
        QVERIFY(!QFile::exists(f_->Path(QStringLiteral("KANVO.KVN"))));
        QCOMPARE(w->RegisterMemo(), RegisterResult::Registered);
        // Only the title is trimmed. The first body line keeps its half-width spaces on both
        // sides.
        QCOMPARE(WindowFixture::ReadCp932(f_->Path(QStringLiteral("KANVO.KVN"))),
                 QStringLiteral("[line one] 97/05/10 12:30\n  line one  \nline two\n"));
    }

    void nothingIsRegisteredWithoutABodyOrWithoutEdits() {
        MainWindow* w = StartWithSample();
        const QByteArray before = WindowFixture::ReadBytes(memoPath_);
        // A title without a body is refused even though the box was edited; the second half covers
        // the opposite case, a complete memo without edits.
        f_->Text2()->setPlainText(QStringLiteral("title only"));
        QCOMPARE(w->RegisterMemo(), RegisterResult::Stopped);
        Show(0);  // light grey: nothing to register
        QCOMPARE(w->RegisterMemo(), RegisterResult::Stopped);
        QCOMPARE(WindowFixture::ReadBytes(memoPath_), before);
        // A refused registration must not get as far as making a backup.
        QVERIFY(!QFile::exists(f_->Path(QStringLiteral("KANVO.BAK"))));
    }

    // Crosses four ways of leaving an edited memo with three answers, giving twelve rows. The
    // close box and mnExit share one question because both end the program. The answer travels as
    // an int and is cast back in savePrompts().
    void savePrompts_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        const QString row = QStringLiteral("メモを表示する前にメモを更新しますか？");
        const QString clear = QStringLiteral("クリアする前にメモを更新しますか？");
        const QString close = QStringLiteral("終了する前にメモを更新しますか？");
        for (const auto& [answer, name] :
             {std::pair{PromptAnswer::Yes, "Yes"}, std::pair{PromptAnswer::No, "No"},
              std::pair{PromptAnswer::Cancel, "Cancel"}}) {
            QTest::addRow("row click, %s", name) << "row" << int(answer) << row;
            QTest::addRow("clear, %s", name) << "clear" << int(answer) << clear;
            QTest::addRow("close box, %s", name) << "close" << int(answer) << close;
            QTest::addRow("mnExit, %s", name) << "exit" << int(answer) << close;
        }
    }
    void savePrompts() {
        QFETCH(QString, where);
        QFETCH(int, answer);
        QFETCH(QString, question);
        const auto reply = PromptAnswer(answer);
        MainWindow* w = StartWithSample(true);
        f_->ClickRow(0);
        QCOMPARE(f_->Text2()->toPlainText(), QStringLiteral("買い物"));
        f_->Text1()->setPlainText(QStringLiteral("牛乳\nパン\n卵"));
        // The reply is set before the action, since the prompt is answered while the click, close
        // or trigger is still running.
        f_->Prompts().Answer(reply);
        const QString edited = QStringLiteral("[買い物] 97/05/04 12:30\n牛乳\nパン\n卵\n");

        if (where == QLatin1String("row")) {
            f_->ClickRow(1);
        } else if (where == QLatin1String("clear")) {
            // This button changes its role with its caption: it clears while there is text and
            // reads 終了 once the boxes are empty. Checking the caption first makes sure the click
            // takes the clearing path.
            QCOMPARE(f_->Button("SSCommand3")->text(), QStringLiteral("新規"));
            QTest::mouseClick(f_->Button("SSCommand3"), Qt::LeftButton);
        } else if (where == QLatin1String("close")) {
            w->close();
        } else {
            f_->Action("mnExit")->trigger();
        }

        // Comparing the whole list also proves that exactly one question was asked, so no path
        // prompts twice.
        QCOMPARE(f_->Prompts().Texts(), QStringList{question});
        QCOMPARE(f_->Prompts().Records().first().buttons, PromptButtons::YesNoCancel);
        QCOMPARE(f_->Prompts().Records().first().icon, PromptIcon::Question);
        const QString file = WindowFixture::ReadCp932(memoPath_);
        // Checks both directions at once: the added 卵 line must be in the file after Yes and must
        // be missing after No or Cancel.
        QCOMPARE(file.startsWith(edited), reply == PromptAnswer::Yes);
        const bool closing = where == QLatin1String("close") || where == QLatin1String("exit");
        if (reply == PromptAnswer::Cancel) {
            // Nothing happens: the edits stay, on the memo they belong to.
            QCOMPARE(f_->Text1()->toPlainText(), QStringLiteral("牛乳\nパン\n卵"));
            QCOMPARE(f_->Text2()->toPlainText(), QStringLiteral("買い物"));
            // In the row case the click was on row 1, so the selection has to be back on the memo
            // whose edits are still in the boxes.
            QCOMPARE(f_->Grid2()->currentRow(), 0);
            QCOMPARE(f_->Flag(), EditState::Flag::Unsaved);
            QVERIFY(w->isVisible());
            // The settings file appears when the window closes, so its absence confirms that a
            // cancelled exit stopped before that step.
            QVERIFY(!QFile::exists(f_->Path(QStringLiteral("Kanvo.ini"))));
            return;
        }
        if (closing) {
            QVERIFY(!w->isVisible());
            QVERIFY(QFile::exists(f_->Path(QStringLiteral("Kanvo.ini"))));
            // Holds for Yes as well, where the file was rewritten on the way out: neither the
            // backup nor the temporary file outlives the session.
            QVERIFY(!QFile::exists(f_->Path(QStringLiteral("KANVO.BAK"))));
            QVERIFY(!QFile::exists(f_->Path(QStringLiteral("KANVO.$_$"))));
        } else if (where == QLatin1String("row")) {
            QCOMPARE(f_->Text2()->toPlainText(), QStringLiteral("会議メモ"));
            QCOMPARE(f_->Text1()->toPlainText(), QStringLiteral("議題"));
        } else {
            QCOMPARE(f_->Text1()->toPlainText(), QString());
            QCOMPARE(f_->Text2()->toPlainText(), QString());
            QCOMPARE(f_->Button("SSCommand3")->text(), QStringLiteral("終了"));
        }
    }

    void answeringYesForANewMemoShowsTheRowThatWasClicked() {
        StartWithSample(true);
        f_->ClickRow(0);
        // Clearing the body and changing the title turns the shown memo into a new one, as the 登録
        // caption confirms. Saving it therefore inserts a row instead of updating row 0.
        f_->Text1()->setPlainText(QString());
        f_->Text2()->setPlainText(QStringLiteral("追加"));
        f_->Text1()->setPlainText(QStringLiteral("追加の本文"));
        QCOMPARE(f_->Button("SSCommand2")->text(), QStringLiteral("登録"));
        f_->Prompts().Answer(PromptAnswer::Yes);
        f_->ClickRow(1);  // 会議メモ, which the new memo pushes down to row 2
        QCOMPARE(f_->GridTitles(), (QStringList{"追加", "買い物", "会議メモ", "Idea"}));
        QCOMPARE(f_->Text2()->toPlainText(), QStringLiteral("会議メモ"));
        // The target has to be followed as a memo, not as a row number. Row 1 after the insertion
        // is 買い物, so reusing the clicked index would show the wrong text.
        QCOMPARE(f_->Grid2()->currentRow(), 2);
    }

    void undoAfterTwoRegistrationsRestoresTheStateBeforeTheSecond() {
        MainWindow* w = StartWithSample();
        const QString original = WindowFixture::ReadCp932(memoPath_);
        f_->Text2()->setPlainText(QStringLiteral("一つ目"));
        f_->Text1()->setPlainText(QStringLiteral("A"));
        QCOMPARE(w->RegisterMemo(), RegisterResult::Registered);
        const QString afterFirst = WindowFixture::ReadCp932(memoPath_);
        // With nothing selected, the memo goes in front of the sample and the rest of the file is
        // carried over unchanged.
        QCOMPARE(afterFirst, QStringLiteral("[一つ目] 97/05/10 12:30\nA\n") + original);
        // Moves the clock on by a minute so the second memo gets a stamp of its own, 12:31 instead
        // of 12:30.
        clock_source::SetNowForTesting(QDateTime(QDate(1997, 5, 10), QTime(12, 31)));
        f_->Text2()->setPlainText(QStringLiteral("二つ目"));
        f_->Text1()->setPlainText(QStringLiteral("B"));
        QCOMPARE(w->RegisterMemo(), RegisterResult::Registered);
        QCOMPARE(EditState::ForeColor(f_->Button("SSCommand1")), 0xE0E0E0u);

        QTest::mouseClick(f_->Button("SSCommand1"), Qt::LeftButton);
        // Undo brings back the state between the two registrations, not the original file: the
        // first memo stays and only the second goes.
        QCOMPARE(WindowFixture::ReadCp932(memoPath_), afterFirst);
        QCOMPARE(f_->GridTitles(), (QStringList{"一つ目", "買い物", "会議メモ", "Idea"}));
        QCOMPARE(w->Document().Undo(), UndoState::None);
        QVERIFY(!QFile::exists(f_->Path(QStringLiteral("KANVO.$_$"))));
        // One level only.
        w->UndoLastChange();
        QCOMPARE(WindowFixture::ReadCp932(memoPath_), afterFirst);
    }

    void revertGoesBackToTheFileAsItWasOpened() {
        MainWindow* w = StartWithSample();
        const QByteArray original = WindowFixture::ReadBytes(memoPath_);
        // Two registrations are needed to tell revert from undo: undo would leave X in the file,
        // whereas revert has to remove both X and Y.
        for (const QString& title : {QStringLiteral("X"), QStringLiteral("Y")}) {
            f_->Text2()->setPlainText(title);
            f_->Text1()->setPlainText(title + title);
            QCOMPARE(w->RegisterMemo(), RegisterResult::Registered);
        }
        QVERIFY(f_->Action("mnOrg")->isEnabled());
        f_->Action("mnOrg")->trigger();
        // A byte comparison, so revert must restore line breaks and encoding too, not just equal
        // text.
        QCOMPARE(WindowFixture::ReadBytes(memoPath_), original);
        QCOMPARE(f_->GridTitles(), (QStringList{"買い物", "会議メモ", "Idea"}));
        QVERIFY(!QFile::exists(f_->Path(QStringLiteral("KANVO.BAK"))));
        QVERIFY(!QFile::exists(f_->Path(QStringLiteral("KANVO.$_$"))));
        QCOMPARE(w->Document().Undo(), UndoState::None);
        // Reverting uses up the undo state but not the opened state, so the command stays
        // available for later changes.
        QVERIFY(f_->Action("mnOrg")->isEnabled());
    }

    // The caret column counts characters after Enter. Two full-width spaces, four letters, the
    // break and two copied spaces make 9; without a copied indent the same line ends at 7.
    void autoIndent_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("indentOn");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("caret");
        QTest::newRow("two full-width spaces") << Sp(2) + QStringLiteral("item") << true
                                               << Sp(2) + QStringLiteral("item\n") + Sp(2) << 9;
        QTest::newRow("half-width spaces")
            << QStringLiteral("  item") << true << QStringLiteral("  item\n") << 7;
        QTest::newRow("indent off")
            << Sp(2) + QStringLiteral("item") << false << Sp(2) + QStringLiteral("item\n") << 7;
        // Enter in an empty box leaves caret 0 as the place of the break, the value for which the
        // indent rule reports nothing to do.
        QTest::newRow("caret at the very start") << QString() << true << QStringLiteral("\n") << 1;
    }
    void autoIndent() {
        QFETCH(QString, typed);
        QFETCH(bool, indentOn);
        QFETCH(QString, expected);
        QFETCH(int, caret);
        f_->StartShown();
        // The option starts out checked, so a single trigger turns it off; the next check confirms
        // both the default and the toggle.
        if (!indentOn) f_->Action("mnIndent")->trigger();
        QCOMPARE(f_->Action("mnIndent")->isChecked(), indentOn);
        f_->Type(f_->Text1(), typed);
        // Sent as a real key press, because the indent is a reaction to Enter and the test has to
        // go through the box's own key handling.
        QTest::keyClick(f_->Text1(), Qt::Key_Return);
        QCOMPARE(f_->Text1()->toPlainText(), expected);
        QCOMPARE(f_->Text1()->textCursor().position(), caret);
    }

    void enterInTheTitleMovesOnToTheBodyAndLeavesOneLine() {
        f_->StartShown();
        f_->Type(f_->Text2(), QStringLiteral("件名"));
        QTest::keyClick(f_->Text2(), Qt::Key_Return);
        // Focus changes may be delivered through the event loop, so the check is retried until it
        // holds instead of being made once.
        QTRY_VERIFY(f_->Text1()->hasFocus());
        QCOMPARE(f_->Text2()->toPlainText(), QStringLiteral("件名"));
        // A pasted second line goes when the body box gets the focus.
        f_->Text2()->setFocus();
        // setPlainText() puts both lines in without any key press, so the Enter handling never
        // sees the break. The second line is cut off only when focus moves on to the body.
        f_->Text2()->setPlainText(QStringLiteral("一行目\n二行目"));
        f_->Text1()->setFocus();
        QTRY_COMPARE(f_->Text2()->toPlainText(), QStringLiteral("一行目"));
    }

    void charactersOutsideCodePage932AreNamedAndNothingIsWritten() {
        MainWindow* w = StartWithSample();
        const QByteArray before = WindowFixture::ReadBytes(memoPath_);
        // One unsupported character in the title and another in the body show that both boxes are
        // checked. Each takes two QChar units, so the message has to quote the whole pair to pass
        // the search below.
        const QString title = QStringLiteral("予定😀");
        const QString body = QStringLiteral("𠮷野家で昼食");
        f_->Text2()->setPlainText(title);
        f_->Text1()->setPlainText(body);
        QCOMPARE(w->RegisterMemo(), RegisterResult::Failed);
        // Both characters are reported in a single message, not one prompt per box.
        QCOMPARE(f_->Prompts().Records().size(), 1);
        const QString message = f_->Prompts().Texts().first();
        QVERIFY2(message.contains(QStringLiteral("😀")) && message.contains(QStringLiteral("𠮷")),
                 qPrintable(message));
        QCOMPARE(WindowFixture::ReadBytes(memoPath_), before);
        // The refusal comes before any file work, so there is no backup either, and the text stays
        // in the boxes for the user to correct.
        QVERIFY(!QFile::exists(f_->Path(QStringLiteral("KANVO.BAK"))));
        QCOMPARE(f_->Text2()->toPlainText(), title);
        QCOMPARE(f_->Text1()->toPlainText(), body);
        QCOMPARE(f_->Flag(), EditState::Flag::Unsaved);
        // Once changed, the memo goes in.
        f_->Text2()->setPlainText(QStringLiteral("予定"));
        f_->Text1()->setPlainText(QStringLiteral("吉野家で昼食"));
        QCOMPARE(w->RegisterMemo(), RegisterResult::Registered);
        QVERIFY(WindowFixture::ReadCp932(memoPath_).startsWith(
            QStringLiteral("[予定] 97/05/10 12:30\n吉野家で昼食\n")));
    }

    void aFailedWriteIsReportedAndKeepsTheText() {
        const QString folder = f_->Path(QStringLiteral("読み取り専用"));
        QVERIFY(QDir().mkpath(folder));
        const QString memo = folder + QStringLiteral("/KANVO.KVN");
        WindowFixture::WriteCp932(memo, kSample);
        // Reading and entering the folder remain possible, so the memo file can still be opened
        // and listed; creating files in it is what fails.
        QFile::setPermissions(
            folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
        QFile probe(folder + QStringLiteral("/probe"));
        // An account such as root can write despite these permissions, so the folder is tried out
        // first. If the probe opens, the hook makes the Open step fail to bring about the same
        // situation.
        if (probe.open(QIODevice::WriteOnly)) {
            // Running with rights that ignore folder permissions: fail the writes instead.
            probe.close();
            probe.remove();
            SetFileFaultHook([](FileStep step, const QString&) { return step == FileStep::Open; });
        }
        MainWindow* w = f_->Start(memo);
        const QByteArray before = WindowFixture::ReadBytes(memo);
        // Row -1 stands for no selection. The second pass keeps the title of row 0, so the same
        // failure is also exercised on the update path.
        for (int row : {-1, 0}) {  // a new memo, then an update
            // The prompt count below is per pass, so the message from the previous pass has to go
            // first.
            f_->Prompts().Clear();
            if (row >= 0) Show(row);
            f_->Text2()->setPlainText(row < 0 ? QStringLiteral("新規") : QStringLiteral("買い物"));
            f_->Text1()->setPlainText(QStringLiteral("書けない本文"));
            QCOMPARE(w->RegisterMemo(), RegisterResult::Failed);
            QCOMPARE(f_->Prompts().Records().size(), 1);
            const QString message = f_->Prompts().Texts().first();
            // The text searched for is the folder's name, which a message quoting the path of the
            // memo file contains.
            QVERIFY2(message.contains(QStringLiteral("読み取り専用")), qPrintable(message));
            QCOMPARE(f_->Text1()->toPlainText(), QStringLiteral("書けない本文"));
            QCOMPARE(f_->Flag(), EditState::Flag::Unsaved);
            QCOMPARE(WindowFixture::ReadBytes(memo), before);
        }
        // Gives the owner write permission back; on Unix-like systems files inside the folder
        // cannot be deleted without it.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void editMenuFollowsTheSelectionAndTheClipboard() {
        f_->StartShown();
        // The clipboard is shared with the rest of the desktop session, so leftover text could
        // otherwise enable Paste.
        QApplication::clipboard()->clear();
        f_->Type(f_->Text1(), QStringLiteral("切り取る文字"));
        QMenu* edit = f_->Find<QMenu>(QStringLiteral("mnEdit"));
        // The menu's actions are refreshed when it is about to open. Emitting the signal by hand
        // triggers that without a popup that would have to be closed again.
        emit edit->aboutToShow();
        QVERIFY(!f_->Action("EditCut")->isEnabled());
        QVERIFY(!f_->Action("EditPaste")->isEnabled());
        QTextCursor cursor = f_->Text1()->textCursor();
        cursor.setPosition(0);
        // KeepAnchor leaves the anchor at 0 while the caret moves to 3, which selects the first
        // three characters, 切り取.
        cursor.setPosition(3, QTextCursor::KeepAnchor);
        f_->Text1()->setTextCursor(cursor);
        emit edit->aboutToShow();
        QVERIFY(f_->Action("EditCut")->isEnabled());
        QVERIFY(f_->Action("EditCopy")->isEnabled());
        QVERIFY(f_->Action("EditDel")->isEnabled());
        f_->Action("EditCut")->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("切り取"));
        QCOMPARE(f_->Text1()->toPlainText(), QStringLiteral("る文字"));
        // Paste is enabled here without another aboutToShow, so the cut itself must lead to a
        // refresh.
        QVERIFY(f_->Action("EditPaste")->isEnabled());
        f_->Text2()->setFocus();
        // The edit commands act on the box that has the focus. Triggering Paste before the focus
        // arrives could put the text into the body instead.
        QTRY_VERIFY(f_->Text2()->hasFocus());
        f_->Action("EditPaste")->trigger();
        QCOMPARE(f_->Text2()->toPlainText(), QStringLiteral("切り取"));
        f_->Text2()->selectAll();
        f_->Action("EditDel")->trigger();
        QCOMPARE(f_->Text2()->toPlainText(), QString());
        // Deleting must leave the clipboard alone, which is what sets it apart from cutting.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("切り取"));
    }
};

// Generates main() with a QApplication, which the widgets and the clipboard need. The moc output
// has to be included below because the Q_OBJECT class is declared in a source file and not in a
// header.
QTEST_MAIN(EditingTest)
#include "editing_test.moc"
