/*
 * Works the two-week window and its three dialogs, for adding an entry, changing the shown date
 * and editing a day, the way a user does: by clicks on labels, lists and buttons found by object
 * name. Results are read from the dialogs' fields, the panes, the recorded messages and the
 * schedule's bytes. A test sets up its home folder before it opens the window, and queues answers
 * before the click that needs them. Dialogs that close are watched through QPointer, because they
 * are deleted only when the event loop runs.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "common/atomic_file.h"
#include "common/platform/ui/prompt_service.h"
#include "common/platform/ui/twips.h"
#include "common/widgets/month_grid.h"
#include "schedule/add_entry_dialog.h"
#include "schedule/change_date_dialog.h"
#include "schedule/edit_day_dialog.h"
#include "schedule/two_week_window.h"
#include "tests/schedule/schedule_test_support.h"

namespace {

// A failed QVERIFY2 returns from this helper only, not from the test that called it; the message
// names the missing label.
void ClickLabel(QWidget& w, const QString& name) {
    QLabel* label = LabelNamed(&w, name);
    QVERIFY2(label, qPrintable(name));
    QTest::mouseClick(label, Qt::LeftButton);
}
// Item views take mouse events on their viewport, not on the list itself. The point near the top
// left corner falls on the first row if there is one.
void Press(QWidget& w, const QString& name) {
    auto* list = Named<QListWidget>(&w, name);
    QVERIFY2(list, qPrintable(name));
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
}
// click() works without a shown window, which is why several tests never call show().
void ClickButton(QWidget* dialog, const QString& name) {
    auto* button = Named<QPushButton>(dialog, name);
    QVERIFY2(button, qPrintable(name));
    button->click();
}
// Gives null when the dialog was never opened, which the test of an empty list relies on.
QDialog* Dialog(QWidget& w, const char* name) {
    return Named<QDialog>(&w, QLatin1String(name));
}
// The cell of a day in a shown grid.
QLabel* DayCell(QWidget* dialog, int day) {
    // Goes by the cell's text, so the caller need not know on which weekday the month begins.
    // Gives null if no cell carries the number.
    for (int i = 0; i < MonthGrid::kCellCount; ++i) {
        QLabel* cell = LabelNamed(dialog, Indexed("Label4", i));
        if (cell && cell->text() == QString::number(day)) return cell;
    }
    return nullptr;
}

// A day (Wednesday 7 May 1997) with a one-time entry with a two-line note and
// a yearly entry among other lines and empty lines.
const QStringList kOtherLines{"97/05/01 前の予定", "97/05/08 次の予定", "12 毎月の予定"};
const QStringList kDayLines{"97/05/07 会議 ▼", "場所：本社", "持ち物：資料", "05/07 誕生日"};
// Built from kDayLines, which must stay defined above it, as constants of one source file are
// initialised from top to bottom.
const QStringList kEditFile{"97/05/01 前の予定", "",           kDayLines[0],
                            kDayLines[1],        kDayLines[2], kDayLines[3],
                            "97/05/08 次の予定", "",           "12 毎月の予定"};

}  // namespace

class ScheduleDialogsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and data row, also when a check failed and
    // returned early, so a fault set by one test cannot reach the next.
    void cleanup() { SetFileFaultHook({}); }

    // Pane 0 is the Monday of the week that holds the start date, and the pane number is added to
    // it. The grid opens on the month of the clicked pane, which need not be the month of the
    // start date.
    void AddOpensOnTheClickedPane_data() {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("pane");
        QTest::addColumn<QString>("dateText");
        QTest::addColumn<int>("gridMonth");
        // 10 May 1997 is a Saturday, its Monday is 5 May, and 12 days later is 17 May.
        QTest::newRow("date label, second week") << "97/05/10"
                                                 << "Label1" << 12 << "97/05/17" << 5;
        // The Monday is 30 December 1996; 13 days later is 12 January 1997, so year and month both
        // change.
        QTest::newRow("weekday label, next year") << "96/12/31"
                                                  << "Label15" << 13 << "97/01/12" << 1;
        // The Monday is 26 May; 7 days later is 2 June.
        QTest::newRow("fortune label, next month") << "97/05/28"
                                                   << "Label2" << 7 << "97/06/02" << 6;
    }
    void AddOpensOnTheClickedPane() {
        QFETCH(QString, commandLine);
        QFETCH(QString, label);
        QFETCH(int, pane);
        QFETCH(QString, dateText);
        QFETCH(int, gridMonth);
        ScheduleHome home;
        TwoWeekWindow w(commandLine);
        w.show();
        ClickLabel(w, Indexed(qPrintable(label), pane));
        QDialog* form1 = Dialog(w, "Form1");
        QVERIFY(form1);
        QVERIFY(form1->isVisible());
        QCOMPARE(form1->windowTitle(), QStringLiteral("スケジュール追加"));
        QCOMPARE(w.ClickedPane(), pane);
        QCOMPARE(Named<QLineEdit>(form1, "Text2")->text(), dateText);
        // The month label has a space before the number, whatever the number of digits.
        QCOMPARE(LabelNamed(form1, "Label5(1)")->text(), u' ' + QString::number(gridMonth));
        QCOMPARE(LabelNamed(form1, "Label1(0)")->text(),
                 QStringLiteral("スケジュールを追加してください"));
        // Position and size are given in twips; the size is converted to pixels here because
        // QDialog::size() counts in pixels.
        QCOMPARE(TwipsIn(form1, LabelNamed(form1, "Label4(0)")).topLeft(), QPoint(3960, 1200));
        QCOMPARE(form1->size(), QSize(twips::ToPixels(7275), twips::ToPixels(4425)));
    }

    // Rows differ in the date typed and the note. What is written starts with the date as typed,
    // so "5/17" stays a yearly entry and shows in the pane for 17 May 1997, while a word that is
    // no date is written but appears in no pane.
    void AddRegisters_data() {
        QTest::addColumn<QString>("typedDate");  // empty: keep the pane's date
        QTest::addColumn<QString>("note");
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<QStringList>("shown");  // in pane 12 (17 May 1997)
        QTest::newRow("without a note")
            << ""
            << "" << QStringList{"97/05/17 会議"} << QStringList{"会議"};
        QTest::newRow("with a two-line note")
            << ""
            << "場所：本社\n資料持参" << QStringList{"97/05/17 会議 ▼", "場所：本社", "資料持参"}
            << QStringList{"会議 ▼"};
        QTest::newRow("a typed yearly date")
            << "5/17"
            << "" << QStringList{"5/17 会議"} << QStringList{"会議"};
        QTest::newRow("a typed word that is no date is written as it is")
            << "いつか"
            << "" << QStringList{"いつか 会議"} << QStringList{};
    }
    void AddRegisters() {
        QFETCH(QString, typedDate);
        QFETCH(QString, note);
        QFETCH(QStringList, written);
        QFETCH(QStringList, shown);
        ScheduleHome home;
        home.WriteSchedule({"97/05/01 既存の予定"});
        ScriptedPrompts prompts;
        TwoWeekWindow w("97/05/10");
        w.show();
        ClickLabel(w, "Label1(12)");
        QPointer<QDialog> form1 = Dialog(w, "Form1");
        QVERIFY(form1);
        // An empty value in the row leaves the date the dialog took from the clicked pane,
        // 97/05/17.
        if (!typedDate.isEmpty()) Named<QLineEdit>(form1, "Text2")->setText(typedDate);
        Named<QPlainTextEdit>(form1, "Text1")->setPlainText("会議");
        Named<QPlainTextEdit>(form1, "Text3")->setPlainText(note);
        ClickButton(form1, "Command2");
        // The closed dialog is deleted later by the event loop, so the check has to wait. The file
        // is compared only after that.
        QTRY_VERIFY(!form1);
        // The new lines go after the existing one, which stays first.
        QCOMPARE(home.ScheduleLines(), QStringList{"97/05/01 既存の予定"} + written);
        // The pane shows only the first line of an entry; the note is hinted at by ▼ alone.
        QCOMPARE(ItemTexts(Named<QListWidget>(&w, "List1(12)")), shown);
        QVERIFY(prompts.Records().isEmpty());
    }

    void AddRefusesAnEmptyScheduleOrDate_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("schedule");
        QTest::newRow("empty schedule") << "97/05/17"
                                        << "";
        QTest::newRow("empty date") << ""
                                    << "会議";
    }
    // Either field left empty brings the same message. The note is filled in both rows, to show
    // that it does not replace the schedule text.
    void AddRefusesAnEmptyScheduleOrDate() {
        QFETCH(QString, date);
        QFETCH(QString, schedule);
        ScheduleHome home;
        ScriptedPrompts prompts;
        TwoWeekWindow w("97/05/10");
        ClickLabel(w, "Label1(12)");
        QDialog* form1 = Dialog(w, "Form1");
        Named<QLineEdit>(form1, "Text2")->setText(date);
        Named<QPlainTextEdit>(form1, "Text1")->setPlainText(schedule);
        Named<QPlainTextEdit>(form1, "Text3")->setPlainText("補足");
        ClickButton(form1, "Command2");
        QCOMPARE(prompts.Texts(), QStringList{"スケジュールを記入してください"});
        QCOMPARE(prompts.Records().at(0).buttons, PromptButtons::Ok);
        // The dialog must survive the refusal, so that the missing field can be filled in.
        QVERIFY(form1->isVisible());
        QCOMPARE(home.Bytes("HOZU.DAT"), QByteArray());
    }

    // Two different failures, one from the file system and one from the encoding, have to end
    // alike: one message that names the cause, and the typed text kept.
    void AddFailureKeepsTheText_data() {
        QTest::addColumn<bool>("fileIsAFolder");
        QTest::addColumn<QString>("schedule");
        QTest::addColumn<QString>("shownPart");
        QTest::newRow("the file cannot be written") << true << "会議"
                                                    << "HOZU.DAT";
        QTest::newRow("a character code page 932 cannot hold") << false << "会議😀"
                                                               << "😀";
    }
    void AddFailureKeepsTheText() {
        QFETCH(bool, fileIsAFolder);
        QFETCH(QString, schedule);
        QFETCH(QString, shownPart);
        ScheduleHome home;
        TwoWeekWindow w("97/05/10");
        ClickLabel(w, "Label1(12)");
        QDialog* form1 = Dialog(w, "Form1");
        // Puts a folder where the schedule file was. This is done after the window and the dialog
        // are open, so the failure comes with the registration.
        if (fileIsAFolder) {
            QVERIFY(QFile::remove(home.SchedulePath()));
            QVERIFY(QDir(home.Path({})).mkdir("HOZU.DAT"));
        }
        ScriptedPrompts prompts;
        Named<QPlainTextEdit>(form1, "Text1")->setPlainText(schedule);
        Named<QPlainTextEdit>(form1, "Text3")->setPlainText("補足の一行");
        ClickButton(form1, "Command2");
        QCOMPARE(prompts.Records().size(), 1);
        QVERIFY(prompts.Records().at(0).text.contains(QStringLiteral("保存できませんでした")));
        QVERIFY(prompts.Records().at(0).text.contains(shownPart));
        QVERIFY(form1->isVisible());
        QCOMPARE(Named<QPlainTextEdit>(form1, "Text1")->toPlainText(), schedule);
        QCOMPARE(Named<QPlainTextEdit>(form1, "Text3")->toPlainText(),
                 QStringLiteral("補足の一行"));
        // The character is refused before anything is written, so the file must still be empty. In
        // the other row there is no file to read.
        if (!fileIsAFolder) QCOMPARE(home.Bytes("HOZU.DAT"), QByteArray());
    }

    void EnterInTheScheduleMovesToTheNote() {
        ScheduleHome home;
        TwoWeekWindow w("97/05/10");
        w.show();
        ClickLabel(w, "Label1(12)");
        QDialog* form1 = Dialog(w, "Form1");
        form1->activateWindow();
        // Keyboard focus exists only in an active window; without the wait, the focus checks below
        // would depend on the window system's timing.
        QVERIFY(QTest::qWaitForWindowActive(form1));
        auto* text1 = Named<QPlainTextEdit>(form1, "Text1");
        auto* text3 = Named<QPlainTextEdit>(form1, "Text3");
        text1->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), text1);
        QTest::keyClicks(text1, "abc");
        QTest::keyClick(text1, Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), text3);
        // Return moves the focus and must not also add a line break to the text.
        QCOMPARE(text1->toPlainText(), QStringLiteral("abc"));

        // Text that came in with a line break (pasted) is cut when the note gets the focus.
        text1->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), text1);
        text1->setPlainText("一行目\n二行目");
        text3->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), text3);
        QCOMPARE(text1->toPlainText(), QStringLiteral("一行目"));
    }

    // Starts from 97/05/17, pane 12. Command1(0) goes a day forward and Command1(1) a day back, so
    // one step forward and two back give 97/05/16.
    void DateButtonsAndGridPick() {
        ScheduleHome home;
        TwoWeekWindow w("97/05/10");
        ClickLabel(w, "Label1(12)");
        QDialog* form1 = Dialog(w, "Form1");
        auto* date = Named<QLineEdit>(form1, "Text2");
        ClickButton(form1, "Command1(0)");
        QCOMPARE(date->text(), QStringLiteral("97/05/18"));
        ClickButton(form1, "Command1(1)");
        ClickButton(form1, "Command1(1)");
        QCOMPARE(date->text(), QStringLiteral("97/05/16"));
        // A step past the end of December carries into the next year.
        date->setText("97/12/31");
        ClickButton(form1, "Command1(0)");
        QCOMPARE(date->text(), QStringLiteral("98/01/01"));
        QCOMPARE(LabelNamed(form1, "Label5(1)")->text(), QStringLiteral(" 5"));  // grid stays
        // A text that is no date cannot be stepped and has to stay as typed.
        date->setText("来週");
        ClickButton(form1, "Command1(0)");
        QCOMPARE(date->text(), QStringLiteral("来週"));

        ClickButton(form1, "Command8");  // grid to April
        // A click in the grid replaces whatever the field holds, here the word that was no date.
        QTest::mouseClick(DayCell(form1, 29), Qt::LeftButton);
        QCOMPARE(date->text(), QStringLiteral("97/04/29"));
    }

    // Clicking another pane while the dialog is open brings up the same dialog. The window notes
    // the new pane, 3, but date and text stay as the user left them.
    void SecondOpeningKeepsTheFields() {
        ScheduleHome home;
        TwoWeekWindow w("97/05/10");
        ClickLabel(w, "Label1(12)");
        QDialog* form1 = Dialog(w, "Form1");
        Named<QPlainTextEdit>(form1, "Text1")->setPlainText("書きかけ");
        ClickLabel(w, "Label15(3)");
        QCOMPARE(w.findChildren<AddEntryDialog*>().size(), 1);
        QCOMPARE(Dialog(w, "Form1"), form1);
        QCOMPARE(w.ClickedPane(), 3);
        QCOMPARE(Named<QLineEdit>(form1, "Text2")->text(), QStringLiteral("97/05/17"));
        QCOMPARE(Named<QPlainTextEdit>(form1, "Text1")->toPlainText(), QStringLiteral("書きかけ"));
    }

    // Cancelling leaves the bytes alone and also discards the text, unlike a second opening of a
    // dialog that is still there.
    void AddCancelWritesNothing() {
        ScheduleHome home;
        home.WriteSchedule({"97/05/01 既存"});
        const QByteArray before = home.Bytes("HOZU.DAT");
        TwoWeekWindow w("97/05/10");
        ClickLabel(w, "Label1(12)");
        QPointer<QDialog> form1 = Dialog(w, "Form1");
        Named<QPlainTextEdit>(form1, "Text1")->setPlainText("やめる");
        ClickButton(form1, "Command3");
        QTRY_VERIFY(!form1);
        QCOMPARE(home.Bytes("HOZU.DAT"), before);
        // The next opening starts afresh on the clicked pane.
        ClickLabel(w, "Label1(2)");
        // Pane 2 is 7 May, two days after Monday 5 May; nothing of pane 12 is left over.
        QCOMPARE(Named<QLineEdit>(Dialog(w, "Form1"), "Text2")->text(), QStringLiteral("97/05/07"));
        QCOMPARE(Named<QPlainTextEdit>(Dialog(w, "Form1"), "Text1")->toPlainText(), QString());
    }

    // Walks through picking a date, returning to today and closing without a choice, in one
    // window, so each step starts from the state the one before left.
    void ChangeDate() {
        ScheduleHome home;
        TwoWeekWindow w("96/12/31");
        w.show();
        ClickButton(&w, "Command1");  // ≪: the title still names pane 0's month
        ClickLabel(w, "Label29");
        QPointer<QDialog> form2 = Dialog(w, "Form2");
        QVERIFY(form2);
        QCOMPARE(form2->windowTitle(), QStringLiteral("表示日変更"));
        // The heading may hold a line break depending on the room, so the break is removed before
        // the comparison.
        QCOMPARE(LabelNamed(form2, "Label1")->text().remove(u'\n'),
                 QStringLiteral("表示させたい日をクリックしてください"));
        QCOMPARE(LabelNamed(form2, "Label5(0)")->text(), QStringLiteral(" 1996"));
        QCOMPARE(LabelNamed(form2, "Label5(1)")->text(), QStringLiteral(" 12"));
        QCOMPARE(TwipsIn(form2, LabelNamed(form2, "Label4(0)")).topLeft(), QPoint(480, 1560));
        // Eight steps back from December lead to April of the same year.
        for (int i = 0; i < 8; ++i) ClickButton(form2, "Command8");
        QCOMPARE(LabelNamed(form2, "Label5(1)")->text(), QStringLiteral(" 4"));
        QTest::mouseClick(DayCell(form2, 15), Qt::LeftButton);
        QTRY_VERIFY(!form2);
        // The week offset from the step back above must be cleared, or the picked date would be
        // shown a step too early. 15 April 1996 is a Monday and so lands in pane 0.
        QCOMPARE(w.WeekOffset(), 0);
        QCOMPARE(w.PaneDate(0), QDate(1996, 4, 15));
        // The picked day is marked yellow.
        QCOMPARE(BackColour(LabelNamed(&w, "Label1(0)")), QColor(255, 255, 0));
        QCOMPARE(LabelNamed(&w, "Label29")->text(), QStringLiteral("1996年 4月"));

        // "∥" comes back to today from a picked date.
        ClickButton(&w, "Command3");
        // Today is 10 May 1997 in these tests, not the start date 96/12/31 given to the window. It
        // is a Saturday, hence pane 5.
        QCOMPARE(w.PaneDate(5), QDate(1997, 5, 10));

        // "中止" closes without a change.
        ClickLabel(w, "Label29");
        form2 = Dialog(w, "Form2");
        ClickButton(form2, "Command2");
        QTRY_VERIFY(!form2);
        QCOMPARE(w.PaneDate(5), QDate(1997, 5, 10));
    }

    // The change-date dialog's heading reads whole: on one line where the
    // dialog has room, else broken between its two phrases, every line inside
    // the label and the label inside the dialog.
    void ChangeDateHeadingReadsWhole_data() {
        QTest::addColumn<int>("pointSize");
        QTest::newRow("the usual font") << 0;
        QTest::newRow("a small font") << 7;
        QTest::newRow("a large font") << 16;
    }
    // Sets the application font before the dialog is built and puts the usual one back before the
    // first check, as a failed QVERIFY returns at once and would leave the font to later tests.
    void ChangeDateHeadingReadsWhole() {
        QFETCH(int, pointSize);
        const QFont usual = QApplication::font();
        if (pointSize > 0) {
            QFont font = usual;
            font.setPointSize(pointSize);
            QApplication::setFont(font);
        }
        ScheduleHome home;
        TwoWeekWindow w("97/05/10");
        ClickLabel(w, "Label29");
        QDialog* form2 = Dialog(w, "Form2");
        QApplication::setFont(usual);
        QVERIFY(form2);
        QLabel* heading = LabelNamed(form2, "Label1");
        // The label's geometry is compared with a rectangle at the origin, because it is given
        // relative to its parent and not to the screen.
        QVERIFY(QRect(QPoint(0, 0), form2->size()).contains(heading->geometry()));
        const QStringList lines = heading->text().split(u'\n');
        // Only these two forms pass: a break at any other place, or a missing character, fails.
        const QList<QStringList> readable{{"表示させたい日をクリックしてください"},
                                          {"表示させたい日を", "クリックしてください"}};
        QVERIFY2(readable.contains(lines), qPrintable(heading->text()));
        const QFontMetrics metrics(heading->font());
        const QRect room = heading->contentsRect();
        for (const QString& line : lines) {
            QVERIFY2(metrics.horizontalAdvance(line) <= room.width(), qPrintable(line));
        }
        // Height needed is the number of lines times the line spacing, so the two-line form needs
        // twice the room of the other.
        QVERIFY(int(lines.size()) * metrics.lineSpacing() <= room.height());
        // With word wrap off, the only breaks are those in the text, so the widths measured above
        // are those of the lines as shown.
        QVERIFY(!heading->wordWrap());
    }

    // A changed day is written back as one block at the end: first the other lines in their old
    // order without the empty lines, then the editor's text. That text ends in a line break, which
    // leaves one empty line at the end of the file. Clearing leaves just that empty line after the
    // others.
    void EditDay_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray others = StoredLines(kOtherLines);
        // Nothing to register: the file is not rewritten, nothing moves.
        QTest::newRow("register unchanged leaves the file as it was")
            << "register" << StoredLines(kEditFile);
        QStringList edited = kDayLines;
        edited[1] = "場所：支社";
        QTest::newRow("register an edited line") << "edit" << others + StoredLines(edited) + "\r\n";
        QTest::newRow("clear all then register removes the day's entries")
            << "clear" << others + "\r\n";
        QTest::newRow("cancel leaves the file as it was") << "cancel" << StoredLines(kEditFile);
        QTest::newRow("closing the frame leaves the file as it was")
            << "frame" << StoredLines(kEditFile);
    }
    // One body serves for the five ways out of the editor; the row names the action and the bytes
    // the file must hold afterwards.
    void EditDay() {
        QFETCH(QString, action);
        QFETCH(QByteArray, expected);
        ScheduleHome home;
        home.WriteSchedule(kEditFile);
        ScriptedPrompts prompts;
        TwoWeekWindow w("97/05/10");
        w.show();
        // Pane 2 is 7 May. It lists the one-time and the yearly entry, but not the two note lines.
        QCOMPARE(ItemTexts(Named<QListWidget>(&w, "List1(2)")), (QStringList{"会議 ▼", "誕生日"}));
        Press(w, "List1(2)");
        QPointer<QDialog> sed = Dialog(w, "Sed");
        QVERIFY(sed);
        QVERIFY(sed->isVisible());
        QVERIFY(sed->isModal());
        QCOMPARE(sed->windowTitle(), QStringLiteral("スケジュール編集"));
        QCOMPARE(LabelNamed(sed, "Label1")->text(), QStringLiteral("スケジュールの編集"));
        auto* text = Named<QPlainTextEdit>(sed, "Text1");
        // The editor holds the lines as stored, notes and the yearly entry included, so clearing
        // it removes the birthday for every year, not just this one.
        QCOMPARE(text->toPlainText(), kDayLines.join(u'\n') + u'\n');
        QCOMPARE(text->font().family(), QStringLiteral("ＭＳ 明朝"));
        QCOMPARE(text->font().pointSize(), 12);
        QCOMPARE(Named<QPushButton>(sed, "Command2")->text(), QStringLiteral("ｷｬﾝｾﾙ"));
        QCOMPARE(Named<QPushButton>(sed, "Command3")->text(), QStringLiteral("全ｸﾘｱ"));
        QCOMPARE(Named<QPushButton>(sed, "Command1")->text(), QStringLiteral("登録"));

        if (action == "register") {
            ClickButton(sed, "Command1");
        } else if (action == "edit") {
            // Only one word in a note line changes; the replacement keeps the other lines and the
            // final line break.
            text->setPlainText(text->toPlainText().replace("本社", "支社"));
            ClickButton(sed, "Command1");
        } else if (action == "clear") {
            ClickButton(sed, "Command3");
            // The button empties the text only; the file changes with the registration that
            // follows.
            QCOMPARE(text->toPlainText(), QString());
            ClickButton(sed, "Command1");
        } else if (action == "cancel") {
            ClickButton(sed, "Command2");
        } else {
            sed->close();
        }
        QTRY_VERIFY(!sed);
        QCOMPARE(home.Bytes("HOZU.DAT"), expected);
        // No temporary file may be left, whether something was written or not.
        QVERIFY(!QFile::exists(home.Path("Hozu.$$$")));
        QVERIFY(prompts.Records().isEmpty());
        const bool removed = action == "clear";
        // Only clearing empties the pane. The next day's entry has to stay visible in each case.
        QCOMPARE(Named<QListWidget>(&w, "List1(2)")->count(), removed ? 0 : 2);
        QCOMPARE(ItemTexts(Named<QListWidget>(&w, "List1(3)")), QStringList{"次の予定"});
    }

    // Lets the last step of the write fail and then repeats the registration from the same open
    // dialog.
    void EditWriteFailureKeepsTheText() {
        ScheduleHome home;
        home.WriteSchedule(kEditFile);
        const QByteArray before = home.Bytes("HOZU.DAT");
        ScriptedPrompts prompts;
        TwoWeekWindow w("97/05/10");
        Press(w, "List1(2)");
        QDialog* sed = Dialog(w, "Sed");
        QVERIFY(sed);
        auto* text = Named<QPlainTextEdit>(sed, "Text1");
        text->setPlainText("97/05/07 変更した会議");
        // Fails the step that would put the new file in the old one's place, so the old content
        // must still be there byte for byte.
        SetFileFaultHook([](FileStep step, const QString&) { return step == FileStep::Rename; });
        ClickButton(sed, "Command1");
        QCOMPARE(prompts.Records().size(), 1);
        QVERIFY(prompts.Records().at(0).text.contains(QStringLiteral("保存できませんでした")));
        QCOMPARE(home.Bytes("HOZU.DAT"), before);
        QVERIFY(sed->isVisible());
        QCOMPARE(text->toPlainText(), QStringLiteral("97/05/07 変更した会議"));

        // With the fault gone, a second click must succeed with the text that was kept, without
        // the user typing it again.
        SetFileFaultHook({});
        ClickButton(sed, "Command1");
        QCOMPARE(home.ScheduleLines(), kOtherLines + QStringList{"97/05/07 変更した会議"});
    }

    // A HOZU.DAT the user made read-only: every writer of the window refuses
    // with one and the same message and leaves the file byte-identical;
    // registering the day editor's text unchanged has nothing to write and
    // says nothing. The permission bits decide, so this holds for root too.
    void ReadOnlyFileIsRefusedAlike_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("told");
        QTest::newRow("add dialog") << "add" << true;
        QTest::newRow("day editor, edited") << "edit" << true;
        QTest::newRow("day editor, nothing changed") << "unchanged" << false;
        QTest::newRow("clean-up") << "cleanup" << true;
    }
    // Tries each writer against the same read-only file and compares the message in full, path
    // included, so a different wording in one place would show.
    void ReadOnlyFileIsRefusedAlike() {
        QFETCH(QString, action);
        QFETCH(bool, told);
        ScheduleHome home;
        // The January entry is older than today, 10 May 1997, and gives the clean-up something to
        // work on.
        home.WriteSchedule(kEditFile + QStringList{"97/01/01 古い予定"});
        QVERIFY(QFile::setPermissions(home.SchedulePath(), QFile::ReadOwner | QFile::ReadUser |
                                                               QFile::ReadGroup |
                                                               QFile::ReadOther));
        const QByteArray before = home.Bytes("HOZU.DAT");
        ScriptedPrompts prompts;
        TwoWeekWindow w("97/05/10");
        w.show();
        QPointer<QDialog> dialog;
        QPlainTextEdit* text = nullptr;
        if (action == "cleanup") {
            // The clean-up asks before it starts, so the consent has to be queued before the
            // click.
            prompts.Answer(PromptAnswer::Ok);
            ClickButton(&w, "Command8");
        } else if (action == "add") {
            ClickLabel(w, "Label1(12)");
            dialog = Dialog(w, "Form1");
            QVERIFY(dialog);
            text = Named<QPlainTextEdit>(dialog, "Text1");
            text->setPlainText("会議");
            ClickButton(dialog, "Command2");
        } else {
            Press(w, "List1(2)");
            dialog = Dialog(w, "Sed");
            QVERIFY(dialog);
            text = Named<QPlainTextEdit>(dialog, "Text1");
            // In the unchanged case the text is left alone, and the same button then has nothing
            // to write.
            if (action == "edit") text->setPlainText(text->toPlainText().replace("本社", "支社"));
            ClickButton(dialog, "Command1");
        }
        QStringList shown = prompts.Texts();
        if (action == "cleanup") shown.removeFirst();  // the question before it
        const QString message =
            QStringLiteral(
                "スケジュールファイルが読み取り専用のため、書き込めませんでした。"
                "ファイルは変更されていません。\n") +
            QDir::toNativeSeparators(home.SchedulePath());
        // An exact list, so a second message about the same refusal fails as well.
        QCOMPARE(shown, told ? QStringList{message} : QStringList{});
        QCOMPARE(home.Bytes("HOZU.DAT"), before);
        QVERIFY(!QFile::exists(home.Path("Hozu.$$$")));
        // The clean-up must not leave behind its own file either when the schedule cannot be
        // changed.
        QVERIFY(!QFile::exists(home.Path("Hozu.DON")));
        if (action == "add" || action == "edit") {
            // Refused, the dialog stays open with what was typed.
            QVERIFY(dialog && dialog->isVisible());
            QVERIFY(text->toPlainText().contains(action == "add" ? "会議" : "支社"));
        } else if (action == "unchanged") {
            // With nothing to write there is nothing to refuse, so the editor closes as after a
            // normal registration.
            QTRY_VERIFY(!dialog);
        }
    }

    // The only entry is on 7 May, pane 2; pane 3 is 8 May and empty, so the press hits no row.
    void PressOnAnEmptyListOpensNothing() {
        ScheduleHome home;
        home.WriteSchedule({"97/05/07 会議"});
        TwoWeekWindow w("97/05/10");
        Press(w, "List1(3)");
        QVERIFY(!Dialog(w, "Sed"));
    }

    // Has two dialogs open at the same time when the window is ended; both must be deleted, not
    // just hidden, and the window itself must be gone from the screen.
    void EndClosesOpenDialogs() {
        ScheduleHome home;
        home.WriteSchedule({"97/05/07 会議"});
        TwoWeekWindow w("97/05/10");
        w.show();
        ClickLabel(w, "Label1(1)");
        ClickLabel(w, "Label29");
        QPointer<QDialog> form1 = Dialog(w, "Form1");
        QPointer<QDialog> form2 = Dialog(w, "Form2");
        QVERIFY(form1 && form2);
        ClickButton(&w, "Command4");
        QTRY_VERIFY(!form1 && !form2);
        QVERIFY(!w.isVisible());
    }
};

QTEST_MAIN(ScheduleDialogsTest)
#include "schedule_dialogs_test.moc"
