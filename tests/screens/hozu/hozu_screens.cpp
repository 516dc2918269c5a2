/*
 * Drives the two-week schedule window with Qt Test and saves pictures of it and of the dialogs it
 * opens. The set-up slot fixes the folder, clock and screen size and writes the sample entries
 * before a window is built. The two screen tests then run in declaration order on the same data
 * file, the second adding 2026 entries to it. Both pass their widgets to one saving step that
 * rejects blank pictures and blank controls.
 */
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include "common/clock.h"
#include "common/codepage.h"
#include "common/platform/program_dir.h"
#include "common/platform/ui/japanese_fonts.h"
#include "common/platform/ui/twips.h"
#include "schedule/two_week_window.h"

// Sample data around Golden Week 1997: one-time, yearly and monthly entries,
// deadline entries with times and bodies, holidays and "*" days.
static const char16_t kSample[] =
    u"97/05/06 歯医者 15:00\r\n"
    u"97/05/07 企画会議 ▼\r\n"
    u"場所：本社３階会議室\r\n"
    u"持ち物：見積資料\r\n"
    u"97/05/08 14:30 見積書提出 ▼\r\n"
    u"山田商事 鈴木様宛て\r\n"
    u"05/13 母の誕生日 *\r\n"
    u"97/05/10 休日出勤*\r\n"
    u"97/05/12 週報\r\n"
    u"15 家賃振込\r\n"
    u"97/05/16 出張（大阪）*\r\n"
    u"97/05/16 新幹線 8:00 東京駅\r\n"
    u"97/05/16 ホテル予約済み\r\n"
    u"97/05/18 町内清掃\r\n";

class HozuScreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(home_.isValid());
        qputenv("KANVO_HOME", home_.path().toLocal8Bit());
        ResetProgramDirForTesting();
        // A fixed clock and screen size keep the pictures from depending on today's date or the
        // real display.
        clock_source::SetNowForTesting(QDateTime(QDate(1997, 5, 10), QTime(10, 0)));
        screen_source::SetScreenSizeForTesting(QSize(1024, 768));
        RegisterJapaneseFontSubstitutions();
        QFile file(home_.filePath("HOZU.DAT"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(cp932::Encode(QStringView(kSample)));
        file.close();
        QVERIFY(QDir().mkpath(QStringLiteral(KANVO_SCREENS_DIR)));
    }

    void Screens() {
        TwoWeekWindow w("97/05/10");
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        Save(&w, "hozu_jogfrm.png", {"Label29", "Label1(5)", "Label2(5)", "List1(1)"});

        QTest::mouseClick(w.findChild<QLabel*>("Label1(8)"), Qt::LeftButton);
        // The dialogs are children of the window, and opening one doesn't hold up the mouse call,
        // so each can be looked up right after the event. Form1 stays open while Form2 is opened.
        QDialog* add = w.findChild<QDialog*>("Form1");
        QVERIFY(add);
        add->findChild<QPlainTextEdit*>("Text1")->setPlainText("打ち合わせ（新製品）");
        add->findChild<QPlainTextEdit*>("Text3")->setPlainText("場所：第二会議室\n担当：佐藤");
        Save(add, "hozu_form1_add.png", {"Label1(0)", "Text1", "Label4(10)"});

        QTest::mouseClick(w.findChild<QLabel*>("Label29"), Qt::LeftButton);
        QDialog* change = w.findChild<QDialog*>("Form2");
        QVERIFY(change);
        Save(change, "hozu_form2_change_date.png", {"Label1", "Label4(10)"});
        add->close();
        change->close();

        // Item views take mouse input on their viewport, so the press goes there and not to the
        // list itself. No release is needed before Sed is looked up.
        QTest::mousePress(w.findChild<QListWidget*>("List1(2)")->viewport(), Qt::LeftButton, {},
                          QPoint(5, 5));
        QDialog* edit = w.findChild<QDialog*>("Sed");
        QVERIFY(edit);
        Save(edit, "hozu_sed_edit.png", {"Label1", "Text1"});
        edit->close();
    }

    // Silver Week 2026 under both rules: the described tables know only 23
    // September and have no labels past 2020; the current rules add the
    // Monday holiday and the citizens' holiday between, and compute labels.
    void CurrentCalendarScreens() {
        QFile file(home_.filePath("HOZU.DAT"));
        // Append keeps the 1997 entries written by initTestCase.
        QVERIFY(file.open(QIODevice::Append));
        file.write(
            cp932::Encode(QStringLiteral("26/09/22 墓参り\r\n26/09/24 企画会議 ▼\r\n"
                                         "26/09/26 運動会*\r\n10/01 創立記念日\r\n")));
        file.close();
        TwoWeekWindow w("26/09/24");
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QAction* current = w.findChild<QAction*>("mnCurrentCalendar");
        QVERIFY(current);
        QVERIFY(!current->isChecked());
        // Label2(0) is empty under these rules, so it is left out of the names given to Save
        // below, where a blank area would fail. After the switch it is listed.
        QVERIFY(w.findChild<QLabel*>("Label2(0)")->text().isEmpty());
        Save(&w, "hozu_2026_described.png", {"Label29", "Label1(3)", "List1(1)"});

        current->trigger();
        // The tooltips show the numbering: index 1 is 22 September 2026 and index 2 the 23rd, so
        // index 3 is the 24th, the date the window was given.
        QCOMPARE(w.findChild<QLabel*>("Label1(1)")->toolTip(),
                 QStringLiteral("国民の休日\n旧8月12日"));
        Save(&w, "hozu_2026_current.png", {"Label29", "Label2(0)", "Label2(13)", "List1(1)"});

        // The equinox day's tooltip as it shows on hovering: the holiday,
        // then the day's almanac.
        QLabel* equinox = w.findChild<QLabel*>("Label1(2)");
        QCOMPARE(equinox->toolTip(), QStringLiteral("秋分の日\n旧8月13日\n秋分"));
        QToolTip::showText(equinox->mapToGlobal(QPoint(4, 4)), equinox->toolTip(), equinox);
        QWidget* tip = nullptr;
        // The tooltip may not be up at once, so the search is repeated until it succeeds or times
        // out.
        QTRY_VERIFY((tip = ShownToolTip()) != nullptr);
        Save(tip, "hozu_2026_tooltip.png", {});
        QToolTip::hideText();
        current->trigger();  // the folder is shared with the other screens
        QVERIFY(!current->isChecked());
    }

private:
    // Writes the window's picture. A picture of one colour, or one in which a
    // control that holds text shows none (its area all one colour), fails.
    void Save(QWidget* window, const char* name, const QStringList& withText) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QString path = QStringLiteral(KANVO_SCREENS_DIR "/") + QLatin1String(name);
        const QImage image = window->grab().toImage();
        QCOMPARE(image.size(), window->size() * window->devicePixelRatio());
        QVERIFY2(!IsUniform(image), name);
        for (const QString& control : withText) {
            const QWidget* child = window->findChild<QWidget*>(control);
            QVERIFY2(child, qPrintable(control));
            const qreal ratio = window->devicePixelRatio();
            // Widget positions are logical pixels, the image has device pixels. At a ratio of 2, a
            // label at (10, 20) sized 50 by 12 is checked at (20, 40) over 100 by 24.
            const QRect area(child->mapTo(window, QPoint(0, 0)) * ratio, child->size() * ratio);
            QVERIFY2(!IsUniform(image.copy(area)),
                     qPrintable(QLatin1String(name) + u' ' + control));
        }
        // Removing the old picture first means a failed write can't leave it behind looking like a
        // new one.
        QFile::remove(path);
        QVERIFY(image.save(path));
        QCOMPARE(QImage(path).size(), image.size());
    }

    // QTipLabel is private to Qt, so it is recognised by class name. Null means none is visible
    // yet.
    static QWidget* ShownToolTip() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->inherits("QTipLabel") && widget->isVisible()) return widget;
        }
        return nullptr;
    }

    // Compares pixels with the top left one, so the image must not be empty.
    static bool IsUniform(const QImage& image) {
        const QRgb first = image.pixel(0, 0);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != first) return false;
            }
        }
        return true;
    }

    QTemporaryDir home_;
};

QTEST_MAIN(HozuScreens)
#include "hozu_screens.moc"
