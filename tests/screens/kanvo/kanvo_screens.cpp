// Kanvo's main window on a first start, with a Japanese memo file in each
// index display mode and a memo picked by a click, and the about box with
// both of its pictures, rendered offscreen as PNG files to look at.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <memory>

#include "common/clock.h"
#include "common/codepage.h"
#include "common/platform/program_dir.h"
#include "common/platform/ui/japanese_fonts.h"
#include "common/platform/ui/prompt_service.h"
#include "common/platform/ui/twips.h"
#include "memo/special/special_memos.h"
#include "memo/window/about_box.h"
#include "memo/window/index_grid.h"
#include "memo/window/main_window.h"
#include "tests/support/screens.h"

namespace {

using screens::IsUniform;

// A memo file as a user keeps it: newest first, lists, notes, marked memos
// of every kind, titles too long for the index column, indented bodies.
const char16_t kMemoFile[] =
    u"[買い物リスト] 97/05/10 09:15\r\n"
    u"牛乳　２本\r\n食パン（６枚切り）\r\n卵　１パック\r\n　　特売日は水曜日\r\n"
    u"[〆企画書の提出（営業部　山田さん宛て）] 97/05/20 17:00\r\n"
    u"新製品「かんたん手帳」の企画書を提出する。\r\n添付：売上見込み表、競合比較\r\n"
    u"[会議メモ　５月９日　新商品の価格と発売日について] 97/05/09 14:00\r\n"
    u"出席：佐藤部長、鈴木、田中、私\r\n議題１：新商品の価格\r\n"
    u"　　決定：来週までに見積もりを出す\r\n議題２：発売日\r\n"
    u"　　６月中旬で調整（工場の都合を確認）\r\n次回：５月１６日（金）１０時～\r\n"
    u"[♪留守番電話の伝言] 97/05/09 08:40\r\n97050901.WAV\r\n"
    u"[☆見積書のひな形] 97/05/08 11:20\r\n"
    u"C:\\文書\\見積書.xls\r\n"
    u"[電話番号メモ] 97/05/07 18:45\r\n"
    u"鈴木さん（自宅）℡03-1234-5678\r\n山田商事　℡06-9876-5432\r\n"
    u"[≡駅までの地図] 97/05/06 12:10\r\n97050601.BMP\r\n"
    u"[読みたい本] 97/05/02 22:10\r\n"
    u"「吾輩は猫である」夏目漱石\r\n「坊っちゃん」夏目漱石\r\n「雪国」川端康成\r\n"
    u"[〆車検の予約] 97/05/31 09:00\r\n"
    u"ディーラーに電話。代車が要るか聞く。\r\n"
    u"[旅行の持ち物（ゴールデンウィーク・箱根一泊二日）] 97/04/28 08:00\r\n"
    u"着替え、洗面用具、カメラ、フィルム２本\r\n常備薬\r\n"
    u"[パソコンの設定] 97/04/25 21:30\r\n"
    u"プロバイダ：アクセスポイント　03-5555-1234\r\nモデム：28800bps\r\n"
    u"[誕生日プレゼントの候補] 97/04/20 20:05\r\n"
    u"母：ハンカチ、花（カーネーション）\r\n"
    u"[家計簿のつけ方] 97/04/15 07:50\r\n"
    u"レシートは月末にまとめて入力する。\r\n"
    u"[ゴミの日] 97/04/08 07:30\r\n"
    u"燃えるゴミ：月・木\r\n資源ゴミ：第２・第４水曜日\r\n"
    u"[♪娘のピアノ発表会] 97/04/06 15:00\r\n97040601.WAV\r\n"
    u"[年賀状の住所録を直す] 97/04/03 23:40\r\n"
    u"引っ越し：高橋さん、伊藤さん\r\n"
    u"[健康診断の結果] 97/04/01 16:20\r\n"
    u"血圧　128/82\r\n　　再検査なし\r\n"
    u"[英会話教室] 97/04/10 18:00\r\n"
    u"毎週火曜日　19:00～20:30\r\n教材費　3,500円\r\n";

// A new user's file at the default window size: a deadline without a time
// of day, and dates whose digits are the widest of the font.
const char16_t kDeadlineFile[] =
    u"[〆報告書の提出] 97/05/12 00:00\r\n部長に提出する。\r\n"
    u"[歯医者] 97/08/28 18:48\r\n予約の確認\r\n";

// The settings of a user who made the window larger than it starts.
const char kSettings[] =
    "[Kanvo]\r\nLeft= 900\r\nTop= 900\r\nWidth= 11475\r\nHeight= 6600\r\n"
    "Editor=Notepad.exe\r\n";

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// The width a grid cell needs to show `text` whole, as the item delegate
// lays it out (text margins included).
int NeededCellWidth(const QTableWidget* grid, const QString& text) {
    QStyleOptionViewItem option;
    option.initFrom(grid->viewport());
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = text;
    option.font = grid->font();
    option.fontMetrics = QFontMetrics(grid->font());
    return grid->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), grid).width();
}

// Fails when a stamp the index shows is cut by its column: the date in the
// date view, date and time in the date-and-time view (and the time stays
// out of the date view).
void CheckStampColumn(const QTableWidget* grid, const QString& mode) {
    const bool date = mode == u"MID";
    const bool dateAndTime = mode == u"YES";
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QString stamp = grid->item(row, 1)->text();
        const int cell = grid->visualRect(grid->model()->index(row, 1)).width();
        if (!date && !dateAndTime) {
            QVERIFY2(cell <= 1, qPrintable(stamp));
            continue;
        }
        const QString shown = date ? stamp.left(8) : stamp;
        QVERIFY2(NeededCellWidth(grid, shown) <= cell,
                 qPrintable(QStringLiteral("\"%1\" needs %2 px, its cell is %3 px")
                                .arg(shown)
                                .arg(NeededCellWidth(grid, shown))
                                .arg(cell)));
        if (date) QVERIFY2(NeededCellWidth(grid, stamp) > cell, qPrintable(stamp));
    }
}

// Fails when the title box of a deadline memo does not show its stamp whole.
void CheckDeadlineInTitleBox(const QPlainTextEdit* box) {
    const QString text = box->toPlainText();
    QVERIFY2(text.startsWith(u'〆'), qPrintable(text));
    QTextCursor stampStart(box->document());
    stampStart.setPosition(int(text.size()) - 14);
    QTextCursor end(box->document());
    end.movePosition(QTextCursor::End);
    const int left = box->cursorRect(stampStart).left();
    const int right = box->cursorRect(end).right();
    QVERIFY2(left >= 0 && right <= box->viewport()->width(),
             qPrintable(QStringLiteral("\"%1\": stamp at %2..%3 px, box %4 px")
                            .arg(text)
                            .arg(left)
                            .arg(right)
                            .arg(box->viewport()->width())));
}

}  // namespace

class KanvoScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(home_.isValid());
        QVERIFY(firstStartHome_.isValid());
        clock_source::SetNowForTesting(QDateTime(QDate(1997, 5, 10), QTime(12, 30)));
        screen_source::SetScreenSizeForTesting(QSize(1024, 768));
        twips::SetTwipsPerPixelForTesting(15);
        RegisterJapaneseFontSubstitutions();
        prompts_ = std::make_unique<ScriptedPrompts>();
        QVERIFY(WriteBytes(home_.filePath(QStringLiteral("KANVO.KVN")),
                           cp932::Encode(QString::fromUtf16(kMemoFile))));
        QVERIFY(WriteBytes(home_.filePath(QStringLiteral("Kanvo.ini")), kSettings));
        QVERIFY(WriteBytes(home_.filePath(QStringLiteral("仕事.KVN")),
                           cp932::Encode(u"[週報] 97/05/09 17:00\r\n今週の作業\r\n")));
        QVERIFY(WriteBytes(home_.filePath(QStringLiteral("家計簿.KVN")), QByteArray()));
        QVERIFY(QDir().mkpath(QStringLiteral(KANVO_SCREENS_DIR)));
    }
    void init() { UseHome(home_.path()); }
    void cleanup() {
        window_.reset();
        // Nothing on the way asked a question (a start-up error would).
        QCOMPARE(prompts_->Texts(), QStringList{});
        prompts_->Clear();
    }
    void cleanupTestCase() {
        prompts_.reset();
        QDir::setCurrent(QDir::tempPath());
        clock_source::SetNowForTesting(std::nullopt);
        screen_source::SetScreenSizeForTesting(QSize());
        twips::SetTwipsPerPixelForTesting(0);
        qunsetenv("KANVO_HOME");
        ResetProgramDirForTesting();
    }

    // The first start: no settings, no memo file yet.
    void EmptyWindow() {
        UseHome(firstStartHome_.path());
        MainWindow* window = StartWindow();
        QCOMPARE(window->Index()->rowCount(), 0);
        Save(window, "kanvo_main_empty");
    }

    void MemoFileInEachDisplayMode_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("file");
        QTest::newRow("wide title column") << "mnNon0"
                                           << "kanvo_main_mnNon0";
        QTest::newRow("standard title column") << "mnNon1"
                                               << "kanvo_main_mnNon1";
        QTest::newRow("narrow title column") << "mnNon2"
                                             << "kanvo_main_mnNon2";
        QTest::newRow("with the date") << "mnD"
                                       << "kanvo_main_mnD";
        QTest::newRow("with date and time") << "mnDT"
                                            << "kanvo_main_mnDT";
    }
    void MemoFileInEachDisplayMode() {
        QFETCH(QString, item);
        QFETCH(QString, file);
        MainWindow* window = StartWindow();
        QAction* action = window->findChild<QAction*>(item);
        QVERIFY(action);
        action->trigger();
        // The meeting notes: a long title and an indented body.
        window->SelectRow(2);
        window->ShowSelectedMemo();
        QCOMPARE(window->TitleBox()->toPlainText(),
                 QStringLiteral("会議メモ　５月９日　新商品の価格と発売日について"));
        CheckStampColumn(window->Index(), window->TitleColumnMode());
        Save(window, file.toUtf8().constData());
    }

    // A row picked with the mouse, as the user does, in the mode a new user has.
    void MemoPickedByAClick() {
        MainWindow* window = StartWindow();
        IndexGrid* grid = window->Index();
        const QRect cell = grid->visualRect(grid->model()->index(1, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        // A deadline memo shows its deadline after the title.
        QCOMPARE(window->TitleBox()->toPlainText(),
                 QStringLiteral("〆企画書の提出（営業部　山田さん宛て） 97/05/20 17:00"));
        CheckDeadlineInTitleBox(window->TitleBox());
        Save(window, "kanvo_main_memo_selected");
    }

    // A first file at the window's starting size, no settings: the date
    // column and a deadline memo's title box show their stamps whole.
    void DeadlineMemoAtTheStartingSize() {
        QTemporaryDir fresh;
        QVERIFY(fresh.isValid());
        QVERIFY(WriteBytes(fresh.filePath(QStringLiteral("KANVO.KVN")),
                           cp932::Encode(QString::fromUtf16(kDeadlineFile))));
        UseHome(fresh.path());
        MainWindow* window = StartWindow();
        IndexGrid* grid = window->Index();
        QCOMPARE(grid->rowCount(), 2);
        const QRect cell = grid->visualRect(grid->model()->index(0, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QCOMPARE(window->TitleBox()->toPlainText(),
                 QStringLiteral("〆報告書の提出 97/05/12 00:00"));
        CheckDeadlineInTitleBox(window->TitleBox());
        CheckStampColumn(grid, QStringLiteral("MID"));
        Save(window, "kanvo_main_deadline_starting_size");
        window_.reset();
        UseHome(home_.path());
    }

    void AboutBoxWithBothPictures() {
        MainWindow* window = StartWindow();
        window->ShowAbout();
        AboutBox* about = window->About();
        QVERIFY(about);
        QCOMPARE(about->FrontImage(), QStringLiteral("Image1"));
        QImage first, second;
        Save(about, "kanvo_about", {"Image1", "Label1", "Command1"}, &first);
        about->Tick();
        QCOMPARE(about->FrontImage(), QStringLiteral("Image2"));
        Save(about, "kanvo_about_second_picture", {"Image2", "Label1", "Command1"}, &second);
        QVERIFY(!first.isNull() && !second.isNull());
        // The second picture is another picture, not the first one again.
        const QWidget* place = about->findChild<QWidget*>(QStringLiteral("Image2"));
        QVERIFY(place);
        QVERIFY(screens::AreaOf(about, first, place) != screens::AreaOf(about, second, place));
        about->reject();
    }

private:
    static void UseHome(const QString& folder) {
        qputenv("KANVO_HOME", folder.toUtf8());
        ResetProgramDirForTesting();
        QDir::setCurrent(folder);
    }

    // The window as the program builds it: toolbar attached, start-up run, shown.
    MainWindow* StartWindow() {
        window_ = std::make_unique<MainWindow>();
        AttachSpecialMemos(window_.get());
        window_->Startup(QString());
        window_->show();
        if (!QTest::qWaitForWindowExposed(window_.get())) qWarning("window not exposed");
        return window_.get();
    }

    // Writes the widget's picture (into *shot when given); fails when it
    // cannot be written or shows nothing: one colour everywhere, or in the
    // area of one of the named controls.
    static void Save(QWidget* widget, const char* name, const QStringList& drawn = {},
                     QImage* shot = nullptr) {
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget));
        const QImage image = widget->grab().toImage();
        QVERIFY2(!image.isNull(), name);
        QVERIFY2(!IsUniform(image), name);
        QCOMPARE(screens::BlankControls(widget, image, drawn), QStringList());
        const QString path =
            QStringLiteral(KANVO_SCREENS_DIR "/") + QLatin1String(name) + QStringLiteral(".png");
        QFile::remove(path);
        QVERIFY2(image.save(path), qPrintable(path));
        QCOMPARE(QImage(path).size(), image.size());
        if (shot) *shot = image;
    }

    QTemporaryDir home_;
    QTemporaryDir firstStartHome_;
    std::unique_ptr<ScriptedPrompts> prompts_;
    std::unique_ptr<MainWindow> window_;
};

QTEST_MAIN(KanvoScreens)
#include "kanvo_screens.moc"
