/*
 * Drives the deadline dialog through its widgets, found by object name, and checks its opening
 * state, its month grid and step buttons, and the ways to leave it. The clock, the screen size and
 * the twips per pixel are fixed once for the whole run, so dates and positions can be compared as
 * exact numbers. Each test builds its dialog from kNow, fills boxes or clicks buttons, and reads
 * back the boxes or DeadlineText(), which stays empty unless OK accepts a well-formed deadline.
 * The last test goes through DeadlineDialog::Ask and its modal loop instead.
 */
#include "memo/schedule_link/deadline_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "common/clock.h"
#include "common/platform/program_dir.h"
#include "common/platform/ui/prompt_service.h"
#include "common/platform/ui/twips.h"
#include "common/widgets/month_grid.h"

namespace {

// The minute is not zero on purpose: the dialog takes over the hour, 14, but opens with the minute
// box at 00.
const QDateTime kNow(QDate(1997, 5, 10), QTime(14, 25));

// Ends the program when no child has both this name and this type, so callers may use the result
// without a null check.
template <typename T>
T* Find(QWidget* dialog, const QString& name) {
    T* widget = dialog->findChild<T*>(name);
    if (!widget) qFatal("no widget %s", qPrintable(name));
    return widget;
}
QString Box(QWidget* dialog, const char* name) {
    return Find<QLineEdit>(dialog, QLatin1String(name))->text();
}
void Click(QWidget* dialog, const QString& name) {
    QTest::mouseClick(Find<QPushButton>(dialog, name), Qt::LeftButton);
}
// mapTo gives the place relative to the dialog however deeply w is nested; w->pos() would be
// relative to its direct parent only.
QRect TwipsInDialog(QWidget* dialog, QWidget* w) {
    return twips::RectInTwips(QRect(w->mapTo(dialog, QPoint(0, 0)), w->size()));
}

}  // namespace

class DeadlineDialogTest : public QObject {
    Q_OBJECT
private slots:
    // When a check in initTestCase fails, Qt Test runs none of the tests, so they never start
    // without a usable home folder.
    void initTestCase() {
        QVERIFY(home_.isValid());
        qputenv("KANVO_HOME", home_.path().toLocal8Bit());
        ResetProgramDirForTesting();
        clock_source::SetNowForTesting(kNow);
        // At 15 twips per pixel, multiples of 15 survive the way to pixels and back: 240 twips are
        // 16 pixels, 1320 are 88. The positions expected below rely on this.
        twips::SetTwipsPerPixelForTesting(15);
        screen_source::SetScreenSizeForTesting(QSize(1024, 768));
    }
    // The overrides are set through free functions and would outlast this object, so each is put
    // back to its empty value.
    void cleanupTestCase() {
        clock_source::SetNowForTesting(std::nullopt);
        screen_source::SetScreenSizeForTesting(QSize());
        twips::SetTwipsPerPixelForTesting(0);
    }

    void OpensOnTodayCentredWithItsGrid() {
        DeadlineDialog dialog(kNow);
        QCOMPARE(dialog.objectName(), QStringLiteral("Form13"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("締め切り日設定"));
        QCOMPARE(twips::FromPixels(dialog.width()), DeadlineDialog::kWidthTwips);
        QCOMPARE(twips::FromPixels(dialog.height()), DeadlineDialog::kHeightTwips);
        // Centred on the 1024 x 768 screen (15360 x 11520 twips).
        QCOMPARE(twips::FromPixels(dialog.x()), (15360 - 6585) / 2 / 15 * 15);
        // Integer division by 15 and back cuts to a whole pixel: 8385 / 2 is 4192, which makes 279
        // pixels or 4185 twips. For x, 4387 becomes 4380 in the same way.
        QCOMPARE(twips::FromPixels(dialog.y()), (11520 - 3135) / 2 / 15 * 15);
        QCOMPARE(Find<QLabel>(&dialog, "Label1")->text(),
                 QStringLiteral("締め切り日を設定してください"));
        QCOMPARE(Box(&dialog, "Text1"), QStringLiteral("97/05/10"));
        QCOMPARE(Box(&dialog, "Text2"), QStringLiteral("14"));
        QCOMPARE(Box(&dialog, "Text3"), QStringLiteral("00"));
        QCOMPARE(Find<QLabel>(&dialog, "Label2(0)")->text(), QStringLiteral("時"));
        QCOMPARE(Find<QLabel>(&dialog, "Label2(1)")->text(), QStringLiteral("分"));
        QCOMPARE(Find<QPushButton>(&dialog, "Command6")->text(), QStringLiteral("時刻不要"));
        QCOMPARE(Find<QPushButton>(&dialog, "Command2")->text(), QStringLiteral("ｷｬﾝｾﾙ"));
        // No deadline exists before OK, although the boxes are already filled.
        QCOMPARE(dialog.DeadlineText(), QString());

        // The grid opens on the current month, the year without a leading blank,
        // at this dialog's own places.
        QCOMPARE(Find<QLabel>(&dialog, "Label5(0)")->text(), QStringLiteral("1997"));
        QCOMPARE(Find<QLabel>(&dialog, "Label5(1)")->text(), QStringLiteral(" 5"));
        // May 1997 begins on a Thursday: cell 4 holds the 1st.
        QCOMPARE(Find<QLabel>(&dialog, "Label4(4)")->text(), QStringLiteral("1"));
        const QRect first = TwipsInDialog(&dialog, Find<QLabel>(&dialog, "Label4(0)"));
        QCOMPARE(first.topLeft(), QPoint(240, 1320));
        const QRect cell9 = TwipsInDialog(&dialog, Find<QLabel>(&dialog, "Label4(9)"));
        // Seven cells make a row, each 300 twips wide and 240 high. Cell 9 is therefore column 2
        // of row 1, at 840, 1560.
        QCOMPARE(cell9.topLeft(), QPoint(240 + 300 * 2, 1320 + 240));
        QCOMPARE(TwipsInDialog(&dialog, Find<QLabel>(&dialog, "Label3(0)")).y(), 1080);
        QCOMPARE(TwipsInDialog(&dialog, Find<QLabel>(&dialog, "Label5(0)")).y(), 780);
        QCOMPARE(TwipsInDialog(&dialog, Find<QPushButton>(&dialog, "Command7")).x(), 2340);
        QCOMPARE(TwipsInDialog(&dialog, Find<QPushButton>(&dialog, "Command8")).x(), 2340);
    }

    // The steps build on each other within one dialog, so their order matters: the date goes 20,
    // 21, then two steps back to 19. Command3(0) steps forward and Command3(1) back.
    void GridAndDateButtonsSetTheDate() {
        DeadlineDialog dialog(kNow);
        // 20 May 1997 is cell 4 + 19.
        QTest::mouseClick(Find<QLabel>(&dialog, "Label4(23)"), Qt::LeftButton);
        QCOMPARE(Box(&dialog, "Text1"), QStringLiteral("97/05/20"));
        // An empty cell changes nothing.
        QTest::mouseClick(Find<QLabel>(&dialog, "Label4(0)"), Qt::LeftButton);
        QCOMPARE(Box(&dialog, "Text1"), QStringLiteral("97/05/20"));
        Click(&dialog, "Command3(0)");
        QCOMPARE(Box(&dialog, "Text1"), QStringLiteral("97/05/21"));
        Click(&dialog, "Command3(1)");
        Click(&dialog, "Command3(1)");
        QCOMPARE(Box(&dialog, "Text1"), QStringLiteral("97/05/19"));
        // Next month across the year end, then a day of it.
        for (int i = 0; i < 8; ++i) Click(&dialog, "Command7");
        // Eight months after May 1997. The date steps before this stayed within May, so the count
        // starts from the month the grid opened on.
        QCOMPARE(Find<QLabel>(&dialog, "Label5(0)")->text(), QStringLiteral("1998"));
        QCOMPARE(Find<QLabel>(&dialog, "Label5(1)")->text(), QStringLiteral(" 1"));
        // January 1998 begins on a Thursday too.
        QTest::mouseClick(Find<QLabel>(&dialog, "Label4(4)"), Qt::LeftButton);
        QCOMPARE(Box(&dialog, "Text1"), QStringLiteral("98/01/01"));
        Click(&dialog, "Command3(1)");
        QCOMPARE(Box(&dialog, "Text1"), QStringLiteral("97/12/31"));
        // A box that holds no date does not step.
        Find<QLineEdit>(&dialog, "Text1")->setText(QStringLiteral("来週"));
        Click(&dialog, "Command3(0)");
        QCOMPARE(Box(&dialog, "Text1"), QStringLiteral("来週"));
    }

    // Index 0 steps up and index 1 down. Going past the hour lands on 00 and not on the remainder:
    // 58 + 5 gives 00, not 03, while 58 - 5 stays within the hour and gives 53.
    void HourAndMinuteButtonsWrap() {
        DeadlineDialog dialog(kNow);
        auto* hour = Find<QLineEdit>(&dialog, "Text2");
        auto* minute = Find<QLineEdit>(&dialog, "Text3");
        hour->setText(QStringLiteral("23"));
        Click(&dialog, "Command4(0)");
        QCOMPARE(hour->text(), QStringLiteral("00"));
        Click(&dialog, "Command4(1)");
        QCOMPARE(hour->text(), QStringLiteral("23"));
        minute->setText(QStringLiteral("00"));
        Click(&dialog, "Command5(1)");
        QCOMPARE(minute->text(), QStringLiteral("55"));
        Click(&dialog, "Command5(0)");
        QCOMPARE(minute->text(), QStringLiteral("00"));
        minute->setText(QStringLiteral("58"));
        Click(&dialog, "Command5(0)");
        QCOMPARE(minute->text(), QStringLiteral("00"));
        minute->setText(QStringLiteral("58"));
        Click(&dialog, "Command5(1)");
        QCOMPARE(minute->text(), QStringLiteral("53"));
    }

    void ResultOfEachWayOut_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("expected");
        QTest::newRow("OK with the time") << "ok"
                                          << "97/05/20 17:05";
        QTest::newRow("no time, then OK") << "notime"
                                          << "97/05/20 00:00";
        QTest::newRow("cancel") << "cancel"
                                << "";
        QTest::newRow("window frame") << "frame"
                                      << "";
    }
    void ResultOfEachWayOut() {
        QFETCH(QString, way);
        QFETCH(QString, expected);
        DeadlineDialog dialog(kNow);
        dialog.show();
        // The dialog has to be visible for the "frame" row: QDialog turns close() into a
        // rejection, and so into finished, only while it is shown.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The spy must exist before the click, as it records only signals sent after its creation.
        QSignalSpy finished(&dialog, &QDialog::finished);
        // The boxes are filled for every row, so the empty result after cancel or close shows that
        // typed values are dropped.
        Find<QLineEdit>(&dialog, "Text1")->setText(QStringLiteral("97/05/20"));
        Find<QLineEdit>(&dialog, "Text2")->setText(QStringLiteral("17"));
        Find<QLineEdit>(&dialog, "Text3")->setText(QStringLiteral("05"));
        if (way == "ok") Click(&dialog, "Command1");
        if (way == "notime") {
            // Command6 only empties the time boxes and leaves the dialog open; OK then fills the
            // empty boxes as 00:00.
            Click(&dialog, "Command6");
            QCOMPARE(Box(&dialog, "Text2"), QString());
            QCOMPARE(Box(&dialog, "Text3"), QString());
            Click(&dialog, "Command1");
        }
        if (way == "cancel") Click(&dialog, "Command2");
        if (way == "frame") dialog.close();
        // The count must be exactly one, so a way out that finished the dialog twice would fail
        // here.
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(dialog.DeadlineText(), expected);
    }

    // A deadline that is no "yy/mm/dd hh:nn" would give the memo a header
    // that does not read as one: OK says so and the dialog stays open with
    // what was typed, until it is put right.
    void DeadlineThatIsNoStampIsRefused_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("hour");
        QTest::addColumn<QString>("minute");
        QTest::newRow("empty date") << ""
                                    << "17"
                                    << "00";
        QTest::newRow("dashes") << "5-20"
                                << "17"
                                << "00";
        // Empty time boxes stand for 00:00 and are accepted, so only the date can cause this
        // refusal.
        QTest::newRow("digits only") << "0520"
                                     << ""
                                     << "";
        // The date buttons can step "5/20" by taking the reference year, but OK wants the year
        // written out.
        QTest::newRow("month and day only") << "5/20"
                                            << "17"
                                            << "00";
        QTest::newRow("no such day") << "97/02/30"
                                     << "17"
                                     << "00";
        QTest::newRow("hour beyond the day") << "97/05/20"
                                             << "24"
                                             << "00";
        QTest::newRow("minute beyond the hour") << "97/05/20"
                                                << "17"
                                                << "60";
        QTest::newRow("hour that is no number") << "97/05/20"
                                                << "ab"
                                                << "00";
        // The hour is not padded: "9" would give "97/05/20 9:00", which lacks a digit of hh.
        QTest::newRow("one-digit hour") << "97/05/20"
                                        << "9"
                                        << "00";
    }
    void DeadlineThatIsNoStampIsRefused() {
        QFETCH(QString, date);
        QFETCH(QString, hour);
        QFETCH(QString, minute);
        // Collects the message that OK raises, so the test can go on and read it. It is declared
        // before the dialog and thus outlives it.
        ScriptedPrompts prompts;
        DeadlineDialog dialog(kNow);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QSignalSpy finished(&dialog, &QDialog::finished);
        Find<QLineEdit>(&dialog, "Text1")->setText(date);
        Find<QLineEdit>(&dialog, "Text2")->setText(hour);
        Find<QLineEdit>(&dialog, "Text3")->setText(minute);
        Click(&dialog, "Command1");
        QCOMPARE(prompts.Records().size(), 1);
        QVERIFY(prompts.Records().first().text.startsWith(
            QStringLiteral("締め切り日時が正しくありません。")));
        QVERIFY(dialog.isVisible());
        QCOMPARE(finished.count(), 0);
        QCOMPARE(dialog.DeadlineText(), QString());
        // The refused text is still in the box, so the user can correct it instead of typing it
        // again.
        QCOMPARE(Box(&dialog, "Text1"), date);

        // Put right, the same dialog gives the deadline.
        Find<QLineEdit>(&dialog, "Text1")->setText(QStringLiteral("97/05/20"));
        Find<QLineEdit>(&dialog, "Text2")->setText(QStringLiteral("17"));
        Find<QLineEdit>(&dialog, "Text3")->setText(QStringLiteral("05"));
        Click(&dialog, "Command1");
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(dialog.DeadlineText(), QStringLiteral("97/05/20 17:05"));
        // Still the one message from the first OK: the corrected deadline raised none.
        QCOMPARE(prompts.Records().size(), 1);
    }

    void AskRunsTheDialogModally() {
        // Ask blocks until the dialog ends, so the clicks must be queued beforehand. The timer
        // fires once the dialog's own event loop runs, when the dialog is the active modal widget.
        QTimer::singleShot(0, [] {
            QWidget* modal = QApplication::activeModalWidget();
            QVERIFY(modal);
            QCOMPARE(modal->objectName(), QStringLiteral("Form13"));
            Find<QLineEdit>(modal, "Text1")->setText(QStringLiteral("97/06/01"));
            // Clears the hour 14 taken from kNow; without this click the result would be 14:00
            // instead of 00:00.
            Click(modal, "Command6");
            Click(modal, "Command1");
        });
        QCOMPARE(DeadlineDialog::Ask(kNow, nullptr), QStringLiteral("97/06/01 00:00"));
    }

private:
    // Must last as long as the tests do, since KANVO_HOME points into it and the folder is deleted
    // with this member.
    QTemporaryDir home_;
};

QTEST_MAIN(DeadlineDialogTest)
#include "deadline_dialog_test.moc"
