/*
 * Checks what opening a memo does for titles with different marks: play a sound, start a program,
 * report a failure or just show the memo. Start launches the fixture's window and replaces the
 * opener's starter, player and program lookup with lambdas, so launches and sounds are recorded in
 * members instead of happening. A case then writes its memo file, opens the first row and compares
 * the records, the prompts and the state of the window. Cases that need another starter set it
 * after Start, which would otherwise overwrite it.
 */
#include "memo/special/memo_opener.h"

#include <QImage>

#include "common/codepage.h"
#include "kanvo_fixture.h"

namespace {

struct Started {
    QString program;
    QStringList arguments;
};

}  // namespace

class MemoOpenerTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        kanvo_ = std::make_unique<KanvoFixture>();
        // One test object serves all the data rows, so the records of the row before are emptied
        // here.
        started_.clear();
        played_.clear();
    }
    void cleanup() { kanvo_.reset(); }

    // One memo per case, opened by a double-click on its row.
    void ActsByTheMark_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("files");  // made in the program folder
        QTest::addColumn<QString>("played");     // relative to the program folder
        QTest::addColumn<QStringList>("argv");   // started: program then arguments
        const QString stamp = "97/05/04 12:30";
        QTest::newRow("sound memo, extension in lower case")
            << u"♪会議"_qs << stamp << "97051001.wav" << QStringList{"97051001.wav"}
            << "97051001.wav" << QStringList{};
        // The file name has two dots, and the whole of "v.2 a.WAV" must reach the player, not a
        // piece cut at the first dot.
        QTest::newRow("sound memo found past an earlier dot")
            << u"♪Ver.2"_qs << stamp << "v.2 a.WAV" << QStringList{"v.2 a.WAV"} << "v.2 a.WAV"
            << QStringList{};
        QTest::newRow("sound memo without .WAV plays nothing")
            << u"♪録音"_qs << stamp << "memo.txt" << QStringList{"memo.txt"} << QString()
            << QStringList{};
        QTest::newRow("sound mark inside a title plays nothing")
            << u"歌♪"_qs << stamp << "97051001.WAV" << QStringList{"97051001.WAV"} << QString()
            << QStringList{};
        // Two blanks before the argument, one at the end and a second line: the expected command
        // is still just run.exe, -n and memo.txt.
        QTest::newRow("anything memo: program with an argument, first line only")
            << u"☆編集"_qs << stamp << "run.exe  -n memo.txt \nsecond line" << QStringList{}
            << QString() << QStringList{"run.exe", "-n", "memo.txt"};
        // The memo says plan.txt and the lookup knows only TXT, so the extension must reach it in
        // capitals. The "viewer " it returns is expected without its trailing blank.
        QTest::newRow("anything memo: document in the program folder")
            << u"☆予定表"_qs << stamp << "plan.txt" << QStringList{"plan.txt"} << QString()
            << QStringList{"viewer", "@plan.txt"};
        QTest::newRow("handwritten memo opens its picture")
            << u"≡地図"_qs << stamp << "97051001.BMP" << QStringList{"97051001.BMP"} << QString()
            << QStringList{"painter", "@97051001.BMP"};
        // The lookup returns an empty string for this extension; nothing is started, and
        // ActsByTheMark also expects no prompt.
        QTest::newRow("anything memo without a registered program")
            << u"☆謎"_qs << stamp << "a.qqz" << QStringList{"a.qqz"} << QString() << QStringList{};
        // The date argument is the stamp 97/05/20 17:00 without its time; the body plays no part
        // in the command.
        QTest::newRow("schedule memo starts the calendar on its date")
            << u"〆報告書"_qs << "97/05/20 17:00"
            << "目次" << QStringList{} << QString() << QStringList{"@HOZU.EXE", "97/05/20"};
        QTest::newRow("schedule mark anywhere in the title")
            << u"報告書〆切"_qs << "97/05/20 00:00"
            << "目次" << QStringList{} << QString() << QStringList{"@HOZU.EXE", "97/05/20"};
        // The title holds both marks, and the hyper mark at its start decides: no calendar is
        // started.
        QTest::newRow("hyper memo holding the schedule mark is no schedule memo")
            << u"★〆リンク"_qs << "97/05/20 00:00"
            << "本文" << QStringList{} << QString() << QStringList{};
        QTest::newRow("ordinary memo")
            << u"買い物"_qs << stamp << "牛乳" << QStringList{} << QString() << QStringList{};
    }
    void ActsByTheMark() {
        QFETCH(QString, title);
        QFETCH(QString, stamp);
        QFETCH(QString, body);
        QFETCH(QStringList, files);
        QFETCH(QString, played);
        QFETCH(QStringList, argv);
        for (const QString& file : files) {
            // A drawing is shown when its memo is, so it must be a picture.
            if (file.endsWith(u".BMP")) {
                QVERIFY(QImage(4, 4, QImage::Format_RGB32).save(kanvo_->Path(file)));
            } else {
                kanvo_->Write(file, "data");
            }
        }
        kanvo_->Write("KANVO.KVN", cp932::Encode(u"["_qs + title + u"] "_qs + stamp + u"\r\n"_qs +
                                                 QString(body).replace("\n", "\r\n") + u"\r\n"_qs));
        Start();
        DoubleClickRow(0);
        QCOMPARE(kanvo_->Prompts().Records().size(), 0);
        QCOMPARE(played_, played.isEmpty() ? QStringList{} : QStringList{kanvo_->Path(played)});
        QStringList expected;
        for (const QString& word : argv) {
            // A leading @ means the program folder: "@plan.txt" becomes the full path of plan.txt
            // there, while "viewer" is compared as it is.
            expected << (word.startsWith(u'@') ? kanvo_->Path(word.mid(1)) : word);
        }
        QCOMPARE(started_.isEmpty() ? QStringList{} : Flatten(started_.first()), expected);
        QVERIFY(started_.size() <= 1);
        // The memo is shown and the grid is back on its title column.
        QCOMPARE(kanvo_->Window()->BodyBox()->toPlainText(), body);
        // DoubleClickRow starts from column 1, so column 0 is not merely where the test began.
        QCOMPARE(kanvo_->Window()->Index()->currentColumn(), 0);
        // Only an ordinary memo brings the main window forward.
        QCOMPARE(kanvo_->Window()->isVisible(), title == u"買い物"_qs || title == u"歌♪"_qs);
    }

    void FailuresAreReported_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("startFails");
        QTest::addColumn<QString>("message");
        const QString stamp = "97/05/04 12:30";
        const QString notFound = u"ファイルが見つかりません。\r\n\r\n"_qs;
        QTest::newRow("document missing in an existing folder")
            << u"☆予定表"_qs << stamp << "plan.txt" << false
            << notFound + u"開こうとしたファイル: "_qs + "@plan.txt";
        QTest::newRow("document in a missing folder")
            << u"☆予定表"_qs << stamp << "/nonexistent/dir/plan.txt" << false
            << u"パスが見つかりません。\r\n\r\n開こうとしたファイル: /nonexistent/dir/plan.txt"_qs;
        QTest::newRow("sound file missing") << u"♪会議"_qs << stamp << "97051001.WAV" << false
                                            << notFound + u"音声ファイル: "_qs + "@97051001.WAV";
        QTest::newRow("program that does not exist")
            << u"☆道具"_qs << stamp << "no-such-program-here.exe -x" << true
            << notFound + u"起動しようとしたコマンド: no-such-program-here.exe -x"_qs;
        // FailuresAreReported writes tool.exe as plain text, so the path exists but the file
        // cannot be run as a program. Hence a different message from the row above, where the name
        // is not found.
        QTest::newRow("program that exists but cannot start")
            << u"☆道具"_qs << stamp << "@tool.exe" << true
            << u"プロシージャの呼び出し、または引数が不正です。(5)"_qs;
        QTest::newRow("schedule memo whose stamp is not a date")
            << u"〆報告書"_qs << "01/03:45"
            << "目次" << false
            << u"このメモの日付「01/03:45」は日付として読めないため、スケジュールを表示できません。"_qs;
    }
    void FailuresAreReported() {
        QFETCH(QString, title);
        QFETCH(QString, stamp);
        QFETCH(QString, body);
        QFETCH(bool, startFails);
        QFETCH(QString, message);
        kanvo_->Write("tool.exe", "not a program");
        // Dir ends in a slash, so "@plan.txt" becomes the full path of plan.txt in both the memo
        // and the expected message.
        body.replace(u'@', kanvo_->Dir());
        message.replace(u'@', kanvo_->Dir());
        const QByteArray memo =
            cp932::Encode(u"["_qs + title + u"] "_qs + stamp + u"\r\n"_qs + body + u"\r\n"_qs);
        kanvo_->Write("KANVO.KVN", memo);
        Start();
        if (!startFails) {
            // Nothing may start in these cases.
            kanvo_->Memos().opener->SetStarterForTesting(
                [this](const QString& p, const QStringList& a) {
                    started_ << Started{p, a};
                    return LaunchResult{true, p, {}};
                });
        } else {
            kanvo_->Memos().opener->SetStarterForTesting(
                [](const QString& p, const QStringList& a) { return StartDetached(p, a); });
            qunsetenv("KANVO_LAUNCH_STANDIN");
        }
        // Queued before the double-click, because the prompt comes up while the click is being
        // handled.
        kanvo_->Prompts().Answer(PromptAnswer::Ok);
        DoubleClickRow(0);
        QCOMPARE(kanvo_->Prompts().Texts(), QStringList{message});
        QCOMPARE(kanvo_->Prompts().Records().first().buttons, PromptButtons::Ok);
        QVERIFY(started_.isEmpty());
        QVERIFY(played_.isEmpty());
        // Nothing is lost.
        QCOMPARE(kanvo_->Read("KANVO.KVN"), memo);
    }

    void HyperWindowStaysOpenOnlyForHyperMemos_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("closes");
        // The title also ends in the schedule mark, but the leading star makes it a hyper memo, so
        // the close hook is not called.
        QTest::newRow("hyper memo") << u"★リンク集〆"_qs << 0;
        QTest::newRow("schedule memo") << u"〆報告書"_qs << 1;
        QTest::newRow("ordinary memo") << u"買い物"_qs << 1;
    }
    void HyperWindowStaysOpenOnlyForHyperMemos() {
        QFETCH(QString, title);
        QFETCH(int, closes);
        kanvo_->Write("KANVO.KVN",
                      cp932::Encode(u"["_qs + title + u"] 97/05/20 00:00\r\n本文\r\n"_qs));
        Start();
        int closed = 0;
        // The hook belongs to the window that Start creates, so it is set after Start. Counting
        // the calls also catches a second close.
        kanvo_->Window()->Hooks().closeHyperEditor = [&closed] { ++closed; };
        kanvo_->Window()->SelectRow(0);
        kanvo_->Memos().opener->OpenSelectedMemo();
        QCOMPARE(closed, closes);
    }

    void HelpCommandOpensTheFirstHelpMemo() {
        // The help file is an ordinary memo file; its first memo is opened by mark.
        kanvo_->Write("KanvoHLP.KVN", cp932::Encode(u"[〆使い方] 97/05/20 00:00\r\n本文\r\n"));
        Start();
        kanvo_->Window()->findChild<QAction*>(QStringLiteral("mnHELP"))->trigger();
        QCOMPARE(started_.size(), 1);
        // The date argument shows that the help memo was opened by its schedule mark, as a
        // double-clicked memo is.
        QCOMPARE(started_.first().arguments, QStringList{"97/05/20"});
    }

private:
    static QStringList Flatten(const Started& s) { return QStringList{s.program} + s.arguments; }

    // The opener exists only once the fixture has attached the special memos, so the replacements
    // go in after the fixture's own Start.
    void Start() {
        kanvo_->Start();
        MemoOpener* opener = kanvo_->Memos().opener;
        opener->SetStarterForTesting([this](const QString& program, const QStringList& args) {
            started_ << Started{program, args};
            // Success is reported back so that the opener has no failure to show.
            return LaunchResult{true, program, {}};
        });
        opener->SetPlayerForTesting([this](const QString& path) { played_ << path; });
        // A fixed lookup keeps the results independent of the programs registered on the machine.
        opener->SetLookupForTesting([](const QString& extension) -> QString {
            if (extension == "TXT") return "viewer ";
            if (extension == "BMP") return "painter ";
            return {};
        });
    }
    void DoubleClickRow(int row) {
        IndexGrid* grid = kanvo_->Window()->Index();
        kanvo_->Window()->SelectRow(row, 1);
        // The click lands on the title cell. It goes to the viewport because that is the widget in
        // which an item view takes its mouse events.
        const QRect cell = grid->visualItemRect(grid->item(row, 0));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }

    std::unique_ptr<KanvoFixture> kanvo_;
    QList<Started> started_;
    QStringList played_;
};

QTEST_MAIN(MemoOpenerTest)
#include "memo_opener_test.moc"
