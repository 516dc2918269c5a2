/*
 * Drives TwoWeekWindow through its child widgets and checks what fourteen day panes, the prompts
 * and the files in the program folder show afterwards. Panes run from 0, a Monday, to 13, and the
 * widgets of a pane are found by names such as "Label1(5)". A test first makes a ScheduleHome,
 * then writes its files and scripts its prompt answers, and constructs the window last, because
 * the window reads the schedule and may already report trouble while it is being constructed.
 * After a click the test compares labels, recorded prompts and file bytes.
 */
#include "schedule/two_week_window.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "common/atomic_file.h"
#include "common/codepage.h"
#include "common/platform/ui/prompt_service.h"
#include "common/platform/ui/twips.h"
#include "common/platform/ui/window_channel.h"
#include "tests/schedule/schedule_test_support.h"

namespace {

const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);
const QColor kGrey(0xC0, 0xC0, 0xC0);
const QColor kBlack(0, 0, 0);
const QColor kDarkBlue(0, 0, 0xC0);

// The label text is month/day without the year, so tests that care about the year also ask
// PaneDate.
QString DateLabel(const QWidget& w, int pane) {
    return LabelNamed(&w, Indexed("Label1", pane))->text();
}
// A red day shows in its date label (black otherwise); its weekday label turns red with it.
bool PaneIsRed(const QWidget& w, int pane) {
    return TextColour(LabelNamed(&w, Indexed("Label1", pane))) == kRed;
}
// Collects every highlighted pane in ascending order, so comparing with a one-element list also
// proves that no second pane is yellow.
QList<int> YellowPanes(const QWidget& w) {
    QList<int> panes;
    for (int n = 0; n < 14; ++n) {
        if (BackColour(LabelNamed(&w, Indexed("Label1", n))) == kYellow) panes.append(n);
    }
    return panes;
}
// Looks at the date labels alone. An ordinary Sunday, whose weekday label is red but whose date
// label is black, is therefore not listed. Expected lists must be in ascending order.
QList<int> RedPanes(const QWidget& w) {
    QList<int> panes;
    for (int n = 0; n < 14; ++n) {
        if (PaneIsRed(w, n)) panes.append(n);
    }
    return panes;
}
// A wrong name fails the test with that name and returns before the null pointer is used. The
// return leaves just this helper, so the calling test runs on to its next check.
void Click(QWidget& w, const QString& name) {
    auto* button = Named<QPushButton>(&w, name);
    QVERIFY2(button, qPrintable(name));
    button->click();
}

}  // namespace

// Each slot ending in _data supplies the rows for the slot of the same name, which then runs once
// per row with its own ScheduleHome. Files and window state do not carry over between rows.
class TwoWeekWindowTest : public QObject {
    Q_OBJECT
private slots:
    // The week begins on Monday, so Saturday 10 May and Sunday 11 May 1997 share the view from 5
    // May, as panes 5 and 6, while Monday 12 May opens the next one as pane 0. Two-digit years
    // fall on both sides of 2000: 96 is read as 1996 and 05 as 2005.
    void StartsOnTheCommandLineDate_data() {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("firstPane");
        QTest::addColumn<QString>("lastPane");
        QTest::addColumn<int>("highlighted");
        QTest::addColumn<QString>("title");
        // Today is Saturday 10 May 1997.
        QTest::newRow("a Saturday") << "97/05/10"
                                    << "05/05"
                                    << "05/18" << 5 << "1997年 5月";
        QTest::newRow("a Sunday") << "97/05/11"
                                  << "05/05"
                                  << "05/18" << 6 << "1997年 5月";
        QTest::newRow("a Monday") << "97/05/12"
                                  << "05/12"
                                  << "05/25" << 0 << "1997年 5月";
        QTest::newRow("no date is today") << ""
                                          << "05/05"
                                          << "05/18" << 5 << "1997年 5月";
        QTest::newRow("not a date counts as empty") << "--help me"
                                                    << "05/05"
                                                    << "05/18" << 5 << "1997年 5月";
        QTest::newRow("a time is no date") << "10:00"
                                           << "05/05"
                                           << "05/18" << 5 << "1997年 5月";
        QTest::newRow("across a year end") << "96/12/31"
                                           << "12/30"
                                           << "01/12" << 1 << "1996年 12月";
        QTest::newRow("after 2000") << "05/02/28"
                                    << "02/28"
                                    << "03/13" << 0 << "2005年 2月";
    }
    void StartsOnTheCommandLineDate() {
        QFETCH(QString, commandLine);
        QFETCH(QString, firstPane);
        QFETCH(QString, lastPane);
        QFETCH(int, highlighted);
        QFETCH(QString, title);
        ScheduleHome home;
        TwoWeekWindow w(commandLine);
        QCOMPARE(w.objectName(), QStringLiteral("JogFrm"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Hozu"));
        QCOMPARE(DateLabel(w, 0), firstPane);
        QCOMPARE(DateLabel(w, 13), lastPane);
        // Qt numbers the days of the week from 1 for Monday, so this holds for each row whatever
        // date was asked for.
        QCOMPARE(w.PaneDate(0).dayOfWeek(), 1);
        // The offset is the pane index of the asked date: 31 December 1996 is a Tuesday, so it is
        // 1 in the view that starts on 30 December.
        QCOMPARE(w.BaseOffset(), highlighted);
        QCOMPARE(YellowPanes(w), QList<int>{highlighted});
        QCOMPARE(LabelNamed(&w, "Label29")->text(), title);
        // Every other date label keeps the form's grey.
        QCOMPARE(BackColour(LabelNamed(&w, Indexed("Label1", highlighted == 0 ? 1 : 0))), kGrey);
        // A missing HOZU.DAT is created empty.
        QVERIFY(QFile::exists(home.SchedulePath()));
        // Bytes also returns an empty array for a file it cannot open, so this check means
        // something only after the existence check before it.
        QCOMPARE(home.Bytes("HOZU.DAT"), QByteArray());
    }

    // The view starts on Monday 30 December 1996, so 31 December is pane 1, 3 January pane 4 and
    // 10 January pane 11. The entry "01/03" has no year and has to match the year of its pane,
    // 1997, although the view was opened with a date in 1996.
    void YearEndViewShowsBothYears() {
        ScheduleHome home;
        home.WriteSchedule({"96/12/31 大晦日", "97/01/10 仕事始め", "01/03 三が日"});
        TwoWeekWindow w("96/12/31");
        QCOMPARE(w.PaneDate(2), QDate(1997, 1, 1));
        QCOMPARE(DateLabel(w, 2), QStringLiteral("01/01"));
        QCOMPARE(ItemTexts(Named<QListWidget>(&w, Indexed("List1", 1))), QStringList{"大晦日"});
        QCOMPARE(ItemTexts(Named<QListWidget>(&w, Indexed("List1", 4))), QStringList{"三が日"});
        QCOMPARE(ItemTexts(Named<QListWidget>(&w, Indexed("List1", 11))), QStringList{"仕事始め"});
        QVERIFY(RedPanes(w).contains(2));  // New Year's Day
    }

    // The offset counts weeks back from the base date, and a click moves two weeks at a time: ≪
    // adds 2 and ≫ takes 2 away. From pane 0 on 5 May, offset 2 gives 21 April and offset -2 gives
    // 19 May.
    void NavigationButtons() {
        ScheduleHome home;
        TwoWeekWindow w("97/05/10");
        Click(w, "Command1");  // ≪
        QCOMPARE(w.WeekOffset(), 2);
        QCOMPARE(w.PaneDate(0), QDate(1997, 4, 21));
        QCOMPARE(LabelNamed(&w, "Label29")->text(), QStringLiteral("1997年 4月"));
        // The base date is outside the shown fortnight once the offset is not 0, so no pane may
        // stay yellow from the earlier drawing.
        QVERIFY(YellowPanes(w).isEmpty());
        Click(w, "Command2");  // ≫
        QCOMPARE(w.WeekOffset(), 0);
        QCOMPARE(YellowPanes(w), QList<int>{5});
        Click(w, "Command2");
        QCOMPARE(w.WeekOffset(), -2);
        QCOMPARE(w.PaneDate(0), QDate(1997, 5, 19));
        QVERIFY(YellowPanes(w).isEmpty());

        // ∥ goes back to the current date, not to the command-line date.
        TwoWeekWindow other("96/01/17");
        // Stepping away first makes the next click reset both things: the offset returns to 0 and
        // the base date changes from 17 January 1996 to the fixed today.
        Click(other, "Command1");
        Click(other, "Command3");  // ∥
        QCOMPARE(other.WeekOffset(), 0);
        QCOMPARE(other.BaseDate().date(), QDate(1997, 5, 10));
        QCOMPARE(YellowPanes(other), QList<int>{5});
        QCOMPARE(Named<QPushButton>(&other, "Command1")->text(), QStringLiteral("≪"));
        QCOMPARE(Named<QPushButton>(&other, "Command2")->text(), QStringLiteral("≫"));
        QCOMPARE(Named<QPushButton>(&other, "Command3")->text(), QStringLiteral("∥"));
    }

    // A day is red when it is a holiday or when an entry shown on it contains a star, at the start
    // or the end of its text. In the view from 5 May 1997, "97/05/07 締め切り*" reddens pane 2, "05/13
    // 誕生日 *" pane 8 and the monthly "14 *集金" pane 9. Pane 0 is red in both rows because 5 May is
    // itself a holiday.
    void RedDays_data() {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QStringList>("file");
        QTest::addColumn<QList<int>>("red");
        QTest::newRow("holiday 5 May and a starred weekday")
            << "97/05/10" << QStringList{"97/05/07 締め切り*", "97/05/08 普通の予定"}
            << QList<int>{0, 2};  // 5/3 and 5/4 lie before pane 0
        QTest::newRow("a starred yearly entry and a monthly one")
            << "97/05/10" << QStringList{"05/13 誕生日 *", "14 *集金"} << QList<int>{0, 8, 9};
        // 3 November 1996 is a holiday on a Sunday, so the Monday after it is red as well. The
        // next row starts on that Monday, which shows that the Sunday counts even when it lies
        // just before the first pane.
        QTest::newRow("holiday Sunday at pane 6 reddens Monday pane 7")
            << "96/10/28" << QStringList{} << QList<int>{6, 7};
        QTest::newRow("holiday Sunday before pane 0 reddens pane 0")
            << "96/11/04" << QStringList{} << QList<int>{0};
        QTest::newRow("vernal equinox 1996") << "96/03/18" << QStringList{} << QList<int>{2};
        QTest::newRow("no equinox holiday after 2000")
            << "01/03/19" << QStringList{} << QList<int>{};
    }
    void RedDays() {
        QFETCH(QString, commandLine);
        QFETCH(QStringList, file);
        QFETCH(QList<int>, red);
        ScheduleHome home;
        home.WriteSchedule(file);
        TwoWeekWindow w(commandLine);
        QCOMPARE(RedPanes(w), red);
        // Checks both labels of each pane, since RedPanes has looked at the date labels alone. A
        // pane that is not red must have gone through the drawing with a black date.
        for (int n = 0; n < 14; ++n) {
            const QColor date = TextColour(LabelNamed(&w, Indexed("Label1", n)));
            const QColor weekday = TextColour(LabelNamed(&w, Indexed("Label15", n)));
            if (red.contains(n)) {
                QCOMPARE(weekday, kRed);
            } else {
                QCOMPARE(date, kBlack);
                // Saturdays and Sundays are left out here because their weekday labels have
                // colours of their own, checked in WeekdayColours.
                if (n % 7 < 5) QCOMPARE(weekday, vbcolor::ToColor(0x80000008));
            }
        }
    }

    // Covers the colours that do not depend on entries: Saturday, panes 5 and 12, is dark blue and
    // Sunday, panes 6 and 13, is red. The labels are compared in both weeks, so the pattern has to
    // repeat from pane 7.
    void WeekdayColours() {
        ScheduleHome home;
        TwoWeekWindow w("97/10/08");  // panes from Monday 6 October 1997
        const QColor windowText = vbcolor::ToColor(0x80000008);
        QCOMPARE(TextColour(LabelNamed(&w, "Label15(1)")), windowText);
        QCOMPARE(TextColour(LabelNamed(&w, "Label15(5)")), kDarkBlue);
        QCOMPARE(TextColour(LabelNamed(&w, "Label15(6)")), kRed);
        QCOMPARE(TextColour(LabelNamed(&w, "Label15(12)")), kDarkBlue);
        QCOMPARE(LabelNamed(&w, "Label15(7)")->text(), QStringLiteral("月"));
        QCOMPARE(LabelNamed(&w, "Label15(13)")->text(), QStringLiteral("日"));
        // 10 October 1997 is a holiday (pane 4).
        QCOMPARE(RedPanes(w), QList<int>{4});
    }

    // The labels of fourteen shown days, worked out by hand from the month
    // codes: the 1st of a month has label A, a lunar month that begins on day
    // D has label S, and each day after moves one label on.
    void FortuneLabels_data() {
        // The cycle is 先勝, 友引, 先負, 仏滅, 大安, 赤口, counted from 0 to 5 in the notes on the rows. A new
        // lunar month breaks it: 30 October 1997 is 30 mod 6 = 0, 先勝, and the 31st would be 友引 but
        // restarts at 仏滅.
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QStringList>("labels");
        // October 1997 (6022313): lunar months begin on the 2nd with 先負 and
        // on the 31st with 仏滅; day d from the 2nd has label d mod 6.
        QTest::newRow("6 to 19 October 1997")
            << "97/10/08" << QStringList{"先勝", "友引", "先負", "仏滅", "大安", "赤口", "先勝",
                                         "友引", "先負", "仏滅", "大安", "赤口", "先勝", "友引"};
        // 31 October starts 仏滅; November 1997 (4304) begins with 大安.
        QTest::newRow("27 October to 9 November 1997, two months and a new lunar month")
            << "97/10/27" << QStringList{"仏滅", "大安", "赤口", "先勝", "仏滅", "大安", "赤口",
                                         "先勝", "友引", "先負", "仏滅", "大安", "赤口", "先勝"};
        // January 1994 (5125): the 1st is 赤口, the 12th begins a lunar month with 赤口.
        QTest::newRow("10 to 23 January 1994")
            << "94/01/10" << QStringList{"先負", "仏滅", "赤口", "先勝", "友引", "先負", "仏滅",
                                         "大安", "赤口", "先勝", "友引", "先負", "仏滅", "大安"};
        // No labels before 1994.
        QTest::newRow("27 December 1993 to 9 January 1994")
            << "93/12/27" << QStringList{"",     "",     "",     "",     "",     "赤口", "先勝",
                                         "友引", "先負", "仏滅", "大安", "赤口", "先勝", "友引"};
        // December 2020 (1154): the 15th begins a lunar month with 大安; none after 2020.
        QTest::newRow("28 December 2020 to 10 January 2021")
            << "20/12/28"
            << QStringList{"赤口", "先勝", "友引", "先負", "", "", "", "", "", "", "", "", "", ""};
    }
    // Collects all fourteen texts before comparing, so blank labels at either edge of the covered
    // years are checked by position as well.
    void FortuneLabels() {
        QFETCH(QString, commandLine);
        QFETCH(QStringList, labels);
        ScheduleHome home;
        TwoWeekWindow w(commandLine);
        QStringList shown;
        for (int n = 0; n < 14; ++n) shown << LabelNamed(&w, Indexed("Label2", n))->text();
        QCOMPARE(shown, labels);
    }

    // An entry needs a date at the very start of the line, then a space. Full, yearly and monthly
    // dates all match 12 May, pane 7, with or without leading zeros. A leading space, a line
    // without a space and a date further along the line are passed over, while a date followed by
    // nothing still gives an item with empty text.
    void EntriesInFileOrder() {
        ScheduleHome home;
        home.WriteSchedule({"97/05/12 一つ目", "no-space-line", " 97/05/12 先頭が空白", "5/12 毎年",
                            "12 毎月", "97/5/12 短い日付", "97/05/12 ", "Meeting 97/05/12"});
        TwoWeekWindow w("97/05/10");
        QCOMPARE(ItemTexts(Named<QListWidget>(&w, "List1(7)")),
                 (QStringList{"一つ目", "毎年", "毎月", "短い日付", ""}));
        // Counting over all panes proves that the three lines passed over did not turn up on some
        // other day.
        int total = 0;
        for (int n = 0; n < 14; ++n) total += Named<QListWidget>(&w, Indexed("List1", n))->count();
        QCOMPARE(total, 5);
    }

    // Mixes undecodable bytes, a very long line and different line ends with two readable entries.
    // The window has to find those two, on 6 and 8 May, report nothing and leave the file as it
    // was, byte for byte.
    void GarbageFileShowsWhatItCanAndStaysUnchanged() {
        ScheduleHome home;
        QByteArray bytes("\xFF\xFE\x80 \x81\r\n97/05/06 ");
        bytes += cp932::Encode(u"読める予定") + "\r\n";
        // The explicit length 12 keeps the leading zero byte, at which the constructor would
        // otherwise stop. This line ends in a lone CR, and the entry for 8 May is found after it,
        // so a CR by itself ends a line. The date 7 May does not stand at the start of its line,
        // so pane 2 stays empty.
        bytes += QByteArray(100000, 'x') + "\n" + QByteArray("\x00\x01 97/05/07\r", 12);
        bytes += "97/05/08 no line end";
        home.WriteBytes("HOZU.DAT", bytes);
        ScriptedPrompts prompts;
        TwoWeekWindow w("97/05/10");
        QCOMPARE(ItemTexts(Named<QListWidget>(&w, "List1(1)")), QStringList{"読める予定"});
        QCOMPARE(ItemTexts(Named<QListWidget>(&w, "List1(3)")), QStringList{"no line end"});
        QCOMPARE(Named<QListWidget>(&w, "List1(2)")->count(), 0);
        QCOMPARE(home.Bytes("HOZU.DAT"), bytes);
        QVERIFY(prompts.Records().isEmpty());
    }

    // A schedule file that cannot be created or read is told once, in words
    // that say which, with the reason; stepping through the weeks draws the
    // calendar again without telling it again.
    void FileTroubleIsToldOnce_data() {
        // The message has to start with the "told" text, which differs between creating and
        // reading, while the reason may stand anywhere in it.
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("reason");
        QTest::newRow("cannot be created: a link into a missing folder")
            << "dangling link"
            << "スケジュールファイルを作成できませんでした"
            << "ファイルまたはフォルダがありません";
        QTest::newRow("cannot be read: a folder of that name")
            << "folder"
            << "スケジュールファイルを読めませんでした"
            << "フォルダです";
    }
    void FileTroubleIsToldOnce() {
        QFETCH(QString, fixture);
        QFETCH(QString, told);
        QFETCH(QString, reason);
        ScheduleHome home;
        if (fixture == "folder") {
            QVERIFY(QDir(home.Path({})).mkdir("HOZU.DAT"));
        } else {
            // The link exists but its target folder does not, so opening the name for writing
            // cannot create the file. This gives a creation failure without changing any
            // permissions.
            QVERIFY(QFile::link(home.Path("missing/HOZU.DAT"), home.SchedulePath()));
        }
        // Must stand before the window, because the message already appears during construction,
        // as the count of 1 right after it shows.
        ScriptedPrompts prompts;
        TwoWeekWindow w("97/05/10");
        QCOMPARE(prompts.Records().size(), 1);
        const QString text = prompts.Records().at(0).text;
        QVERIFY2(text.startsWith(told), qPrintable(text));
        QVERIFY2(text.contains(reason), qPrintable(text));
        QVERIFY2(text.contains("HOZU.DAT"), qPrintable(text));
        // The offsets go 2, 0, -2 and back to 0, so the calendar is drawn four more times and ends
        // on the view with 10 May in pane 5, which the last check relies on.
        for (const char* button : {"Command1", "Command2", "Command2", "Command3"}) {
            Click(w, button);
        }
        QCOMPARE(prompts.Records().size(), 1);
        QCOMPARE(DateLabel(w, 5), QStringLiteral("05/10"));  // the calendar still draws
    }

    // The help text is compared whole, with its line breaks, indents and full-width characters, so
    // any change of wording in the window has to be made here too.
    void HelpMessage() {
        ScheduleHome home;
        ScriptedPrompts prompts;
        TwoWeekWindow w("97/05/10");
        Click(w, "Command7");
        QCOMPARE(prompts.Records().size(), 1);
        QCOMPARE(prompts.Records().at(0).buttons, PromptButtons::Ok);
        QCOMPARE(prompts.Records().at(0).text,
                 QStringLiteral("Hozu Ver1.1\n\n    データ追加：日付をクリック\n"
                                "    データ編集：スケジュールをクリック\n\n"
                                "    データ整理：３０日以上前のデータを削除\n"
                                "    データ検索：スケジュールから文字列を検索\n\n"
                                "    表示日変更：タイトルのブルーの年月文字をクリック"));
    }

    // Off by default; a right click on the title offers the switch, which
    // redraws at once and is remembered for the next start.
    void CurrentCalendarFromTheTitle() {
        // Two windows in turn share this folder. The first is destroyed at the end of its block,
        // so the second can learn of the switch through the settings file alone.
        ScheduleHome home;
        ScriptedPrompts prompts;
        {
            TwoWeekWindow w("19/04/24");  // panes from Monday 22 April 2019
            auto* act = Named<QAction>(&w, "mnCurrentCalendar");
            QVERIFY(act);
            QVERIFY(act->isCheckable());
            QVERIFY(!act->isChecked());
            // These are 29 April and 3, 4 and 5 May. The switch adds panes 8, 9 and 10: 1 May 2019
            // is a holiday by name, and 30 April and 2 May each lie between two holidays.
            QCOMPARE(RedPanes(w), (QList<int>{7, 11, 12, 13}));
            QCOMPARE(LabelNamed(&w, Indexed("Label1", 8))->toolTip(), QString());

            QLabel* title = LabelNamed(&w, "Label29");
            // The event takes the position twice, within the label and on the screen, and
            // mapToGlobal keeps the two in agreement. It is sent straight to the label, so no real
            // mouse is involved.
            QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(5, 5),
                                         title->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(title, &rightClick);
            auto* menu = Named<QMenu>(&w, "TitleMenu");
            QVERIFY(menu);
            // Waits for the menu to come up instead of testing once, since showing it need not be
            // finished when sendEvent returns.
            QTRY_VERIFY(menu->isVisible());
            QVERIFY(menu->actions().contains(act));
            QVERIFY(!w.ChangeDialog());  // a right click is no date change
            menu->close();

            // Triggers the action itself after the menu is closed, so the test does not depend on
            // where the entry lies in the menu.
            act->trigger();
            QVERIFY(act->isChecked());
            QCOMPARE(w.CalendarRules(), schedule::CalendarRules::Current);
            QCOMPARE(RedPanes(w), (QList<int>{7, 8, 9, 10, 11, 12, 13}));
            // The holiday's name heads the day's almanac.
            for (const char* part : {"Label1", "Label15", "Label2", "List1"}) {
                QCOMPARE(Named<QWidget>(&w, Indexed(part, 9))->toolTip(),
                         QStringLiteral("天皇の即位の日\n旧3月27日"));
                QCOMPARE(Named<QWidget>(&w, Indexed(part, 3))->toolTip(),
                         QStringLiteral("旧3月21日"));
            }
            // The setting is written at the moment of the switch, not when the window closes,
            // since the window is still alive here.
            QCOMPARE(home.Bytes("HozuCal.ini"), QByteArray("CurrentCalendar=1\r\n"));
        }
        {
            // Remembered; labels now also for years the code table lacks.
            TwoWeekWindow w("26/09/21");
            QVERIFY(Named<QAction>(&w, "mnCurrentCalendar")->isChecked());
            // 21 September 2026 is a Monday holiday and the 23rd the equinox, so the 22nd between
            // them becomes a holiday too. That gives panes 0, 1 and 2.
            QCOMPARE(RedPanes(w), (QList<int>{0, 1, 2}));
            QCOMPARE(LabelNamed(&w, Indexed("Label1", 1))->toolTip(),
                     QStringLiteral("国民の休日\n旧8月12日"));
            for (int n = 0; n < 14; ++n)
                QVERIFY(!LabelNamed(&w, Indexed("Label2", n))->text().isEmpty());

            // Switching back has to undo everything the other rules added. The labels go blank
            // because the fixed table ends with 2020, and the tooltips must be cleared, not left
            // over from the earlier drawing.
            Named<QAction>(&w, "mnCurrentCalendar")->trigger();
            QCOMPARE(w.CalendarRules(), schedule::CalendarRules::Described);
            QCOMPARE(home.Bytes("HozuCal.ini"), QByteArray("CurrentCalendar=0\r\n"));
            QCOMPARE(RedPanes(w), QList<int>{2});  // 23 September is in the fixed list
            for (int n = 0; n < 14; ++n) {
                QCOMPARE(LabelNamed(&w, Indexed("Label2", n))->text(), QString());
                QCOMPARE(LabelNamed(&w, Indexed("Label1", n))->toolTip(), QString());
            }
        }
        QCOMPARE(prompts.Records().size(), 0);
    }

    // With the current calendar each day's tooltip tells its lunar date, the
    // solar term and the seasonal days on it; without it, nothing.
    void AlmanacInTheDayToolTips_data() {
        // A tooltip has one line per fact: the holiday's name if there is one, the lunar date, the
        // solar term, then the seasonal days. For 23 September 2025 that is 秋分の日, 旧8月2日 and 秋分; a
        // plain day has the lunar date alone.
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<int>("pane");
        QTest::addColumn<QString>("toolTip");
        // Panes from Monday 22 September 2025, the first day of the 8th month.
        QTest::newRow("a plain day") << "25/09/23" << 0 << "旧8月1日";
        QTest::newRow("the equinox holiday") << "25/09/23" << 1 << "秋分の日\n旧8月2日\n秋分";
        QTest::newRow("two seasonal days") << "25/09/23" << 4 << "旧8月5日\n社日\n彼岸明け";
        // Panes from Monday 21 July 2025: the leap 6th month begins on the 25th.
        QTest::newRow("a solar term") << "25/07/25" << 1 << "旧6月28日\n大暑";
        // Counting on from 旧6月28日 on 22 July, the 24th is the 30th day of the month, and the 25th
        // starts the leap month, marked 閏 and counted from 1 again.
        QTest::newRow("the leap month") << "25/07/25" << 4 << "旧閏6月1日";
        // Panes from Monday 6 October 2025.
        QTest::newRow("中秋") << "25/10/06" << 0 << "旧8月15日";
    }
    void AlmanacInTheDayToolTips() {
        QFETCH(QString, commandLine);
        QFETCH(int, pane);
        QFETCH(QString, toolTip);
        ScheduleHome home;
        ScriptedPrompts prompts;
        TwoWeekWindow w(commandLine);
        // The four widgets that make up a pane. They carry the same tooltip, so the almanac
        // appears wherever the pointer rests in the day.
        const char* const parts[] = {"Label1", "Label15", "Label2", "List1"};
        for (int n = 0; n < 14; ++n) {
            for (const char* part : parts)
                QCOMPARE(Named<QWidget>(&w, Indexed(part, n))->toolTip(), QString());
        }
        Named<QAction>(&w, "mnCurrentCalendar")->trigger();
        for (const char* part : parts)
            QCOMPARE(Named<QWidget>(&w, Indexed(part, pane))->toolTip(), toolTip);
        // The second trigger turns the rules off again, and the loop after it checks every pane,
        // so a tooltip that is set but not cleared is caught.
        Named<QAction>(&w, "mnCurrentCalendar")->trigger();
        for (int n = 0; n < 14; ++n) {
            for (const char* part : parts)
                QCOMPARE(Named<QWidget>(&w, Indexed(part, n))->toolTip(), QString());
        }
        QCOMPARE(prompts.Records().size(), 0);
    }

    // In each of these cases the window starts with the default rules and says nothing. A file is
    // also not rewritten at the start, whatever it holds, because writing belongs to the switch.
    void CurrentCalendarFileThatIsNotOurs_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("broken") << QByteArray("\x81\x00CurrentCalendar=on", 20);
        QTest::newRow("switched off") << QByteArray("CurrentCalendar=0\r\n");
        QTest::newRow("empty") << QByteArray();
    }
    void CurrentCalendarFileThatIsNotOurs() {
        QFETCH(QByteArray, content);
        ScheduleHome home;
        home.WriteBytes("HozuCal.ini", content);
        ScriptedPrompts prompts;
        TwoWeekWindow w("19/04/24");
        QCOMPARE(w.CalendarRules(), schedule::CalendarRules::Described);
        QVERIFY(!Named<QAction>(&w, "mnCurrentCalendar")->isChecked());
        QCOMPARE(RedPanes(w), (QList<int>{7, 11, 12, 13}));
        QCOMPARE(prompts.Records().size(), 0);
        QCOMPARE(home.Bytes("HozuCal.ini"), content);
    }

    // A program folder that refuses the file: told once, and the switch
    // still holds for this run.
    void CurrentCalendarInAFolderThatRefusesTheFile() {
        ScheduleHome home;
        ScriptedPrompts prompts;
        TwoWeekWindow w("19/04/24");
        // Set after the window is constructed, so it affects the saving and not the reading at the
        // start. It makes opening any path that contains "HozuCal" fail; HOZU.DAT does not match,
        // so the redraw can still read the schedule.
        SetFileFaultHook([](FileStep step, const QString& path) {
            return step == FileStep::Open && path.contains(QStringLiteral("HozuCal"));
        });
        Named<QAction>(&w, "mnCurrentCalendar")->trigger();
        // Cleared before the first check, because a failing check returns from the test at once
        // and would leave the hook in force for later tests.
        SetFileFaultHook({});
        QCOMPARE(prompts.Records().size(), 1);
        QVERIFY2(prompts.Records().at(0).text.startsWith(
                     QStringLiteral("暦の設定を保存できませんでした。")),
                 qPrintable(prompts.Records().at(0).text));
        QVERIFY(prompts.Records().at(0).text.contains(QStringLiteral("HozuCal.ini")));
        QCOMPARE(prompts.Records().at(0).icon, PromptIcon::Warning);
        // The switch is kept in the window even though nothing was saved, so the rules, the check
        // mark and the red days all have to agree with each other.
        QCOMPARE(w.CalendarRules(), schedule::CalendarRules::Current);
        QVERIFY(Named<QAction>(&w, "mnCurrentCalendar")->isChecked());
        QCOMPARE(RedPanes(w), (QList<int>{7, 8, 9, 10, 11, 12, 13}));
        QVERIFY(!QFile::exists(home.Path("HozuCal.ini")));
        Click(w, "Command2");  // redrawing keeps the rules
        QCOMPARE(w.CalendarRules(), schedule::CalendarRules::Current);
        QCOMPARE(prompts.Records().size(), 1);
    }

    // The result is each matching line in full, followed by a line feed, in file order. Lines
    // without a date are searched too, and so are days outside the view: 20 May is found although
    // the panes end on 18 May. "abc" does not find "ABC".
    void Search_data() {
        QTest::addColumn<QString>("needle");
        QTest::addColumn<QString>("shown");
        QTest::newRow("note line only") << "資料"
                                        << "持ち物：資料\n";
        QTest::newRow("no hit") << "存在しない"
                                << "";
        QTest::newRow("a comma line is listed whole") << "打合せ"
                                                      << "97/05/20 会議,打合せ,\"書類\"\n";
        QTest::newRow("case counts") << "abc"
                                     << "";
        QTest::newRow("several lines in file order") << "会議"
                                                     << "97/05/07 会議 ▼\n"
                                                        "97/05/20 会議,打合せ,\"書類\"\n";
    }
    void Search() {
        QFETCH(QString, needle);
        QFETCH(QString, shown);
        ScheduleHome home;
        const QStringList file{"97/05/07 会議 ▼", "持ち物：資料", "97/05/20 会議,打合せ,\"書類\"",
                               "ABC"};
        home.WriteSchedule(file);
        const QByteArray before = home.Bytes("HOZU.DAT");
        ScriptedPrompts prompts;
        // Queues the reply to the search question before the click, because the click does not
        // return until the question has been answered.
        prompts.Input(needle);
        TwoWeekWindow w("97/05/10");
        Click(w, "Command9");
        // The question and the result box make two records. The box appears even when nothing was
        // found, with an empty text.
        QCOMPARE(prompts.Records().size(), 2);
        QCOMPARE(prompts.Records().at(0).kind, QStringLiteral("input"));
        QCOMPARE(prompts.Records().at(0).text, QStringLiteral("検索する文字を入力してください"));
        QCOMPARE(prompts.Records().at(1).text, shown);
        QCOMPARE(prompts.Records().at(1).buttons, PromptButtons::Ok);
        QCOMPARE(home.Bytes("HOZU.DAT"), before);
    }

    void SearchCancelledOrEmptyShowsNothing() {
        ScheduleHome home;
        home.WriteSchedule({"97/05/07 会議"});
        ScriptedPrompts prompts;
        // No value stands for a cancelled question and an empty string for OK with nothing typed.
        // The replies are used in this order, one per click.
        prompts.Input(std::nullopt).Input(QString());
        TwoWeekWindow w("97/05/10");
        Click(w, "Command9");
        Click(w, "Command9");
        QCOMPARE(prompts.Records().size(), 2);  // the two questions, no result box
        QCOMPARE(prompts.Unexpected(), 0);
    }

    void CleanUp() {
        ScheduleHome home;  // today 10 May 1997: the limit is 10 April
        // Entries dated before 10 April move to Hozu.DON with the lines that belong to them:
        // "議事録あり" and the blank line go with 9 April, and "本文一行目" goes with 1 April. 10 April
        // itself stays, as do yearly entries and lines whose first word is no valid date, such as
        // "96/13/01". "10:00 集合" ends the lines of the entry before it and stays. The blank line
        // after the hyphen line ends up in neither file.
        home.WriteSchedule({"97/04/09 古い会議 ▼", "議事録あり", "", "97/04/10 残る予定",
                            "97/03/01 もっと古い", "12/24 クリスマス", "96/13/01 日付でない",
                            "97/04/01 締め切り ▼", "本文一行目", "10:00 集合", "97-03-01 ハイフン",
                            "", "04/01 毎年"});
        ScriptedPrompts prompts;
        prompts.Answer(PromptAnswer::Ok);
        // The view opens in April to show panes 2 and 3, the 9th and 10th. The limit still counts
        // from today: thirty days before 7 April would be 8 March, and the entry of 9 April would
        // stay.
        TwoWeekWindow w("97/04/07");
        QCOMPARE(ItemTexts(Named<QListWidget>(&w, "List1(2)")), QStringList{"古い会議 ▼"});
        Click(w, "Command8");
        QCOMPARE(prompts.Records().size(), 2);
        QCOMPARE(prompts.Records().at(0).text, QStringLiteral("古いデータを整理します"));
        QCOMPARE(prompts.Records().at(0).title, QStringLiteral("データ整理"));
        QCOMPARE(prompts.Records().at(0).buttons, PromptButtons::OkCancel);
        QCOMPARE(prompts.Records().at(0).icon, PromptIcon::Warning);
        // Counts entries, not lines: 9 April, 1 March and 1 April make 3, although six lines move
        // to the other file.
        QCOMPARE(prompts.Records().at(1).text, QStringLiteral("3個のデータを整理しました"));
        QCOMPARE(home.ScheduleLines(),
                 (QStringList{"97/04/10 残る予定", "12/24 クリスマス", "96/13/01 日付でない",
                              "10:00 集合", "97-03-01 ハイフン", "04/01 毎年"}));
        QCOMPARE(home.Lines("Hozu.DON"),
                 (QStringList{"97/04/09 古い会議 ▼", "議事録あり", "", "97/03/01 もっと古い",
                              "97/04/01 締め切り ▼", "本文一行目"}));
        // The view is drawn again from the cleaned file.
        QCOMPARE(Named<QListWidget>(&w, "List1(2)")->count(), 0);
        QCOMPARE(ItemTexts(Named<QListWidget>(&w, "List1(3)")), QStringList{"残る予定"});
    }

    // The entry is old enough to be removed, so the answer Cancel is what keeps it. One record
    // means that no count is reported either, and the file for removed entries must not be
    // created.
    void CleanUpCancelledChangesNothing() {
        ScheduleHome home;
        home.WriteSchedule({"97/01/01 古い", "", "x"});
        const QByteArray before = home.Bytes("HOZU.DAT");
        ScriptedPrompts prompts;
        prompts.Answer(PromptAnswer::Cancel);
        TwoWeekWindow w("97/05/10");
        Click(w, "Command8");
        QCOMPARE(prompts.Records().size(), 1);
        QCOMPARE(home.Bytes("HOZU.DAT"), before);
        QVERIFY(!QFile::exists(home.Path("Hozu.DON")));
    }

    // The schedule is written again even when no entry is old: the blank line is gone afterwards
    // although the count is 0.
    void CleanUpWithNothingToRemoveReportsZero() {
        ScheduleHome home;
        home.WriteSchedule({"97/05/01 最近", "", "05 毎月"});
        ScriptedPrompts prompts;
        prompts.Answer(PromptAnswer::Ok);
        TwoWeekWindow w("97/05/10");
        Click(w, "Command8");
        QCOMPARE(prompts.Records().at(1).text, QStringLiteral("0個のデータを整理しました"));
        QCOMPARE(home.ScheduleLines(), (QStringList{"97/05/01 最近", "05 毎月"}));
    }

    void CloseRequestAndEndButtonCloseTheWindow() {
        ScheduleHome home;
        {
            // This window lives in its own block so that it is gone before the second one is made
            // with the same caption.
            TwoWeekWindow w("97/05/10");
            w.show();
            // The window has to be on the screen before it is looked up by its caption.
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QVERIFY(CloseWindowByCaption("Hozu"));
            // The close request may take effect after the call returns, so this waits for it. The
            // button further down closes the window within the click and is checked at once.
            QTRY_VERIFY(!w.isVisible());
        }
        TwoWeekWindow w("97/05/10");
        w.show();
        Click(w, "Command4");
        QVERIFY(!w.isVisible());
        QCOMPARE(Named<QPushButton>(&w, "Command4")->text(), QStringLiteral("終"));
    }

    // At 15 twips per pixel the window is 588 by 451 pixels. On the 1024 by 768 screen set by
    // ScheduleHome it is centred at (218, 158), with the half pixel dropped.
    void LayoutInTwips() {
        ScheduleHome home;
        TwoWeekWindow w("97/05/10");
        QCOMPARE(twips::FromPixels(w.width()), 8820);
        QCOMPARE(twips::FromPixels(w.height()), 6765);
        QCOMPARE(w.pos(), QPoint((1024 - w.width()) / 2, (768 - w.height()) / 2));
        // Panes 0 to 6 fill the left column and 7 to 13 the right one, 4380 twips further on. Rows
        // are 900 twips apart but the lists are 930 high, so neighbours overlap by 30 twips, or
        // two pixels. Pane 13 is row 6 of the right column, and pane 9 is row 2.
        QCOMPARE(twips::GeometryInTwips(Named<QWidget>(&w, "List1(0)")),
                 QRect(600, 420, 3675, 930));
        QCOMPARE(twips::GeometryInTwips(Named<QWidget>(&w, "List1(13)")),
                 QRect(4980, 420 + 6 * 900, 3675, 930));
        QCOMPARE(twips::GeometryInTwips(LabelNamed(&w, "Label1(9)")).topLeft(),
                 QPoint(4380, 420 + 2 * 900));
        QCOMPARE(twips::GeometryInTwips(LabelNamed(&w, "Label29")).topLeft(), QPoint(1020, 120));
        // Listed from left to right as they stand in the window, which is not the order of their
        // numbers: Command3 lies between Command1 and Command2.
        const struct {
            const char* name;
            int x;
        } buttons[] = {{"Command8", 4260}, {"Command9", 5400}, {"Command7", 6420},
                       {"Command1", 6900}, {"Command3", 7260}, {"Command2", 7620},
                       {"Command4", 8100}};
        for (const auto& b : buttons) {
            const QRect r = twips::GeometryInTwips(Named<QWidget>(&w, b.name));
            QCOMPARE(r.x(), b.x);
            QCOMPARE(r.y(), 0);
            QCOMPARE(r.height(), 375);
        }
        QCOMPARE(TextColour(LabelNamed(&w, "Label29")), QColor(0, 0, 255));
        QVERIFY(LabelNamed(&w, "Label29")->font().bold());
        QCOMPARE(BackColour(&w), kGrey);
    }
};

// Supplies main with a QApplication, which the widgets need. The moc output is included after it
// because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(TwoWeekWindowTest)
#include "two_week_window_test.moc"
