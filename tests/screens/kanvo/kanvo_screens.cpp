// Kanvo's main window empty, with a Japanese memo file in each index display
// mode, and the about box, rendered offscreen as PNG files to look at.
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include "common/clock.h"
#include "common/codepage.h"
#include "common/platform/program_dir.h"
#include "common/platform/ui/japanese_fonts.h"
#include "common/platform/ui/prompt_service.h"
#include "common/platform/ui/twips.h"
#include "memo/window/about_box.h"
#include "memo/window/index_grid.h"
#include "memo/window/main_window.h"

namespace {

const char16_t kMemoFile[] =
    u"[買い物リスト] 97/05/10 09:15\r\n"
    u"牛乳　２本\r\n食パン\r\n卵（１パック）\r\n　　特売日は水曜日\r\n"
    u"[〆企画書の提出] 97/05/20 17:00\r\n"
    u"営業部の山田さんに提出すること。\r\n"
    u"[会議メモ　５月９日] 97/05/09 14:00\r\n"
    u"議題：新商品の価格\r\n　　決定：来週までに見積もり\r\n"
    u"[☆見積書のひな形] 97/05/08 11:20\r\n"
    u"C:\\文書\\見積書.xls\r\n"
    u"[電話番号] 97/05/07 18:45\r\n"
    u"鈴木さん　℡03-1234-5678\r\n"
    u"[読みたい本] 97/05/02 22:10\r\n"
    u"「吾輩は猫である」夏目漱石\r\n"
    u"[旅行の持ち物] 97/04/28 08:00\r\n"
    u"着替え、洗面用具、カメラ\r\n";

class KanvoScreens : public QObject {
    Q_OBJECT

private:
    QTemporaryDir home_;
    ScriptedPrompts* prompts_ = nullptr;

    static void Save(QWidget* widget, const QString& name) {
        const QString dir = QStringLiteral(KANVO_SCREENS_DIR);
        QVERIFY(QDir().mkpath(dir));
        const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
        QVERIFY2(widget->grab().save(path), qPrintable(path));
    }

private slots:
    void initTestCase() {
        qputenv("KANVO_HOME", home_.path().toUtf8());
        ResetProgramDirForTesting();
        QDir::setCurrent(home_.path());
        clock_source::SetNowForTesting(QDateTime(QDate(1997, 5, 10), QTime(12, 30)));
        screen_source::SetScreenSizeForTesting(QSize(1024, 768));
        twips::SetTwipsPerPixelForTesting(15);
        RegisterJapaneseFontSubstitutions();
        prompts_ = new ScriptedPrompts;
        QFile file(home_.filePath(QStringLiteral("KANVO.KVN")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(cp932::Encode(QString::fromUtf16(kMemoFile)));
        file.close();
        for (const char* other : {"仕事.KVN", "家計簿.KVN"}) {
            QFile tab(home_.filePath(QString::fromUtf8(other)));
            QVERIFY(tab.open(QIODevice::WriteOnly));
        }
    }
    void cleanupTestCase() {
        delete prompts_;
        clock_source::SetNowForTesting(std::nullopt);
        screen_source::SetScreenSizeForTesting(QSize());
        twips::SetTwipsPerPixelForTesting(0);
    }

    void emptyWindow() {
        QTemporaryDir empty;
        MainWindow window;
        window.Startup(empty.filePath(QStringLiteral("KANVO.KVN")));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Save(&window, QStringLiteral("kanvo_main_empty"));
    }

    void memoFileInEachDisplayMode() {
        const struct {
            const char* item;
            const char* name;
        } modes[] = {
            {"mnNon0", "NO"}, {"mnNon1", "N1"}, {"mnNon2", "N2"}, {"mnD", "MID"}, {"mnDT", "YES"}};
        for (const auto& mode : modes) {
            MainWindow window;
            window.Startup(QString());
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.MenuAction(QLatin1String(mode.item))->trigger();
            window.SelectRow(0);
            window.ShowSelectedMemo();
            QCOMPARE(window.TitleBox()->toPlainText(), QStringLiteral("買い物リスト"));
            Save(&window, QStringLiteral("kanvo_main_%1").arg(QLatin1String(mode.name)));
        }
    }

    void aboutBox() {
        MainWindow window;
        window.Startup(QString());
        window.ShowAbout();
        QVERIFY(QTest::qWaitForWindowExposed(window.About()));
        Save(window.About(), QStringLiteral("kanvo_about"));
        window.About()->Tick();
        Save(window.About(), QStringLiteral("kanvo_about_second_picture"));
    }
};

}  // namespace

QTEST_MAIN(KanvoScreens)
#include "kanvo_screens.moc"
