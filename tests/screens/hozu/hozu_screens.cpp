#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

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
        Save(&w, "hozu_jogfrm.png");

        QTest::mouseClick(w.findChild<QLabel*>("Label1(8)"), Qt::LeftButton);
        QDialog* add = w.findChild<QDialog*>("Form1");
        QVERIFY(add);
        add->findChild<QPlainTextEdit*>("Text1")->setPlainText("打ち合わせ（新製品）");
        add->findChild<QPlainTextEdit*>("Text3")->setPlainText("場所：第二会議室\n担当：佐藤");
        Save(add, "hozu_form1_add.png");

        QTest::mouseClick(w.findChild<QLabel*>("Label29"), Qt::LeftButton);
        QDialog* change = w.findChild<QDialog*>("Form2");
        QVERIFY(change);
        Save(change, "hozu_form2_change_date.png");
        add->close();
        change->close();

        QTest::mousePress(w.findChild<QListWidget*>("List1(2)")->viewport(), Qt::LeftButton, {},
                          QPoint(5, 5));
        QDialog* edit = w.findChild<QDialog*>("Sed");
        QVERIFY(edit);
        Save(edit, "hozu_sed_edit.png");
        edit->close();
    }

private:
    void Save(QWidget* window, const char* name) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QString path = QStringLiteral(KANVO_SCREENS_DIR "/") + QLatin1String(name);
        const QImage image = window->grab().toImage();
        QCOMPARE(image.size(), window->size() * window->devicePixelRatio());
        QVERIFY(image.save(path));
        QVERIFY(QFile(path).size() > 0);
    }

    QTemporaryDir home_;
};

QTEST_MAIN(HozuScreens)
#include "hozu_screens.moc"
