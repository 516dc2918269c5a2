#include "memo/special/dialer.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTextCursor>
#include <QTimer>
#include <functional>

#include "kanvo_fixture.h"
#include "memo/special/core/modem_dialogue.h"
#include "memo/special/special_toolbar.h"

namespace {

// The message of a modem that refuses the dial command, as the user reads it.
const char16_t kErrorText[] =
    u"モデムがダイヤルの命令を受け付けませんでした (ERROR)。\r\n"
    u"電話番号とダイヤルの設定を確かめてください。";

// A Hayes modem on the far side of a pseudo-terminal: Kanvo opens the
// terminal's device as its serial port; the modem keeps every byte it
// receives and answers each command (ended by CR) from a script, at once or
// after a delay. An empty answer says nothing.
class FakeModem : public QObject {
public:
    using Script = std::function<QByteArray(const QByteArray& command)>;

    explicit FakeModem(Script script, int delayMs = 0)
        : script_(std::move(script)), delayMs_(delayMs) {
        char name[256] = {};
        // Raw from the start: the port puts these settings back when it
        // closes, and an echoing terminal would send the modem's own answers
        // back to it.
        termios raw{};
        cfmakeraw(&raw);
        if (openpty(&master_, &slave_, name, &raw, nullptr) != 0) qFatal("openpty failed");
        device_ = QString::fromLocal8Bit(name);
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
        notifier_ = new QSocketNotifier(master_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, [this] { Read(); });
    }
    ~FakeModem() override {
        delete notifier_;
        ::close(master_);
        ::close(slave_);
    }

    QString Device() const { return device_; }
    QByteArray Received() const { return received_; }
    // The line speed the port was set to, as the terminal sees it.
    speed_t Speed() const {
        termios t{};
        tcgetattr(slave_, &t);
        return cfgetospeed(&t);
    }

private:
    void Read() {
        char buffer[512];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) return;
        received_.append(buffer, n);
        pending_.append(buffer, n);
        qsizetype end;
        while ((end = pending_.indexOf('\r')) >= 0) {
            const QByteArray command = pending_.left(end + 1);
            pending_.remove(0, end + 1);
            const QByteArray answer = script_(command);
            if (answer.isEmpty()) continue;
            QTimer::singleShot(delayMs_, this, [this, answer] {
                if (::write(master_, answer.constData(), answer.size()) < 0) qWarning("write");
            });
        }
    }

    Script script_;
    int delayMs_;
    int master_ = -1;
    int slave_ = -1;
    QString device_;
    QSocketNotifier* notifier_ = nullptr;
    QByteArray received_;
    QByteArray pending_;
};

QByteArray AnswerOk(const QByteArray&) {
    return "\r\nOK\r\n";
}

}  // namespace

class DialerTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        kanvo_ = std::make_unique<KanvoFixture>();
        kanvo_->Start();
        Kanvo().Window()->MutableSettings().commSettings = "COM1:2400";
        Kanvo().Window()->MutableSettings().dialPrefix = "ATD";
        beeps_ = 0;
        Dialer()->SetBeepForTesting([this] { ++beeps_; });
    }
    void cleanup() {
        kanvo_.reset();
        qunsetenv("KANVO_COM1");
        qunsetenv("KANVO_COM10");
    }

    // The body offers its number in the input box; the modem is told to
    // dial it, answers OK, the user is told to pick up (after a beep) and
    // the modem is hung up.
    void InputBoxPathDialsTheConfirmedNumber() {
        FakeModem modem(AnswerOk);
        qputenv("KANVO_COM1", QFile::encodeName(modem.Device()));
        Kanvo().Type(u"山田さん"_qs, u"自宅 ℡ 03-1234-5678 夜のみ"_qs);
        Kanvo().Prompts().Input(QString("03-1234-5678")).Answer(PromptAnswer::Ok);

        QSignalSpy finished(Dialer(), &Dialer::Finished);
        Kanvo().Memos().toolbar->ToolbarAction(3);
        QTRY_COMPARE(finished.count(), 1);

        QCOMPARE(modem.Received(), QByteArray("ATD03-1234-5678;\rATH\r"));
        const QList<PromptRecord>& asked = Kanvo().Prompts().Records();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[0].kind, QString("input"));
        QCOMPARE(asked[0].text, u"電話番号を入力してください"_qs);
        QCOMPARE(asked[0].title, u"オートダイヤル"_qs);
        QCOMPARE(Kanvo().Prompts().InputDefaults(), QStringList{"03-1234-5678"});
        QCOMPARE(asked[1].text, u"受話器をあげて[OK]ﾎﾞﾀﾝをｸﾘｯｸして下さい。"_qs);
        QCOMPARE(asked[1].buttons, PromptButtons::Ok);
        QCOMPARE(beeps_, 1);
        QVERIFY(!Dialer()->IsDialling());
        QCOMPARE(Kanvo().Prompts().Unexpected(), 0);
    }

    // The number is dialled as the user changed it; the menu item runs the
    // same action.
    void TypedNumberAndTheMenuItem() {
        FakeModem modem(AnswerOk);
        qputenv("KANVO_COM1", QFile::encodeName(modem.Device()));
        Kanvo().Window()->MutableSettings().dialPrefix = "ATDT";
        Kanvo().Type(u"メモ"_qs, u"番号なし"_qs);
        Kanvo().Prompts().Input(QString("117")).Answer(PromptAnswer::Ok);
        QSignalSpy finished(Dialer(), &Dialer::Finished);
        Kanvo().Find<QAction>("mnTel")->trigger();
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(Kanvo().Prompts().InputDefaults(), QStringList{QString()});
        QCOMPARE(modem.Received(), QByteArray("ATDT117;\rATH\r"));
    }

    // A selection is dialled as selected, letters too, after a question;
    // only its trailing blanks go; no beep before the pick-up message.
    void SelectionPath_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("answer");  // PromptAnswer to the question
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("number with trailing blanks")
            << u"会社 03-1234-5678   です"_qs << "03-1234-5678   " << int(PromptAnswer::Ok)
            << QByteArray("ATD03-1234-5678;\rATH\r");
        QTest::newRow("letters dialled as selected")
            << u"フリーダイヤル 0120-BOOK-OK"_qs << "0120-BOOK-OK" << int(PromptAnswer::Ok)
            << QByteArray("ATD0120-BOOK-OK;\rATH\r");
        QTest::newRow("cancelled question sends nothing")
            << u"会社 03-1234-5678"_qs << "03-1234-5678" << int(PromptAnswer::Cancel)
            << QByteArray();
    }
    void SelectionPath() {
        QFETCH(QString, body);
        QFETCH(QString, selected);
        QFETCH(int, answer);
        QFETCH(QByteArray, sent);
        FakeModem modem(AnswerOk);
        qputenv("KANVO_COM1", QFile::encodeName(modem.Device()));
        Kanvo().Type(u"取引先"_qs, body);
        Select(selected);
        Kanvo().Prompts().Answer(PromptAnswer(answer)).Answer(PromptAnswer::Ok);

        QSignalSpy finished(Dialer(), &Dialer::Finished);
        Dialer()->Dial();
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(modem.Received(), sent);
        QCOMPARE(Kanvo().Prompts().Records().first().text, selected + u"に電話します"_qs);
        QCOMPARE(Kanvo().Prompts().Records().first().buttons, PromptButtons::OkCancel);
        QCOMPARE(beeps_, 0);
    }

    // Nothing reaches the modem when the input box is cancelled or left
    // empty; a selection of blanks only names no number and the body's
    // number is offered instead.
    void NothingDialledWithoutANumber() {
        FakeModem modem(AnswerOk);
        qputenv("KANVO_COM1", QFile::encodeName(modem.Device()));
        Kanvo().Type(u"取引先"_qs, u"会社    03-1234-5678"_qs);
        for (const std::optional<QString>& answer :
             {std::optional<QString>(), std::optional(QString())}) {
            Kanvo().Prompts().Input(answer);
            QSignalSpy finished(Dialer(), &Dialer::Finished);
            Dialer()->Dial();
            QTRY_COMPARE(finished.count(), 1);
        }
        Select("    ");
        Kanvo().Prompts().Input(std::nullopt);
        QSignalSpy finished(Dialer(), &Dialer::Finished);
        Dialer()->Dial();
        QTRY_COMPARE(finished.count(), 1);
        const QList<PromptRecord>& asked = Kanvo().Prompts().Records();
        QCOMPARE(asked.size(), 3);
        QCOMPARE(asked[2].kind, QString("input"));
        QCOMPARE(Kanvo().Prompts().InputDefaults().value(2), QString("03-1234-5678"));
        QTest::qWait(50);
        QCOMPARE(modem.Received(), QByteArray());
    }

    // Each reply other than OK ends the wait with its own message, and so
    // does silence once the (shortened) time-out has passed; nothing more
    // is sent and the port is closed.
    void RepliesOtherThanOk_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("ERROR") << QByteArray("\r\nERROR\r\n") << QString::fromUtf16(kErrorText);
        QTest::newRow("NO DIALTONE")
            << QByteArray("\r\nNO DIALTONE\r\n")
            << u"発信音が聞こえません (NO DIALTONE)。\r\n電話線がつながっているか確かめてください。"_qs;
        QTest::newRow("BUSY") << QByteArray("\r\nBUSY\r\n")
                              << u"話し中です (BUSY)。しばらくしてからかけ直してください。"_qs;
        QTest::newRow("NO CARRIER")
            << QByteArray("\r\nNO CARRIER\r\n") << u"回線がつながりませんでした (NO CARRIER)。"_qs;
        QTest::newRow("silence") << QByteArray()
                                 << u"モデムが 1 秒たっても応答しません。\r\n"
                                    u"モデムの電源と接続、通信ポートの設定を確かめてください。"_qs;
    }
    void RepliesOtherThanOk() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        FakeModem modem([reply](const QByteArray&) { return reply; });
        qputenv("KANVO_COM1", QFile::encodeName(modem.Device()));
        Dialer()->SetReplyTimeout(std::chrono::milliseconds(300));
        Kanvo().Type(u"取引先"_qs, u"本社 03-1234-5678"_qs);
        Kanvo().Prompts().Input(QString("03-1234-5678")).Answer(PromptAnswer::Ok);

        QSignalSpy finished(Dialer(), &Dialer::Finished);
        Dialer()->Dial();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 3000);
        QCOMPARE(modem.Received(), QByteArray("ATD03-1234-5678;\r"));
        QCOMPARE(Kanvo().Prompts().Texts().last(), message);
        QCOMPARE(Kanvo().Prompts().Records().last().title, u"オートダイヤル"_qs);
        QCOMPARE(beeps_, 0);
        QVERIFY(!Dialer()->IsDialling());
    }

    // A 200-character number goes out whole; the modem's refusal is told.
    void VeryLongNumber() {
        FakeModem modem([](const QByteArray&) { return QByteArray("\r\nERROR\r\n"); });
        qputenv("KANVO_COM1", QFile::encodeName(modem.Device()));
        const QString number(200, u'9');
        Kanvo().Type(u"長い番号"_qs, number);
        Kanvo().Prompts().Input(number).Answer(PromptAnswer::Ok);
        QSignalSpy finished(Dialer(), &Dialer::Finished);
        Dialer()->Dial();
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(modem.Received(), "ATD" + number.toLatin1() + ";\r");
        QCOMPARE(Kanvo().Prompts().Texts().last(), QString::fromUtf16(kErrorText));
    }

    // The window goes on with its events while the modem takes its time:
    // a timer fires during the wait. A two-digit port is read whole and
    // opened at the speed of the settings.
    void WindowStaysResponsiveWhileWaiting() {
        FakeModem modem(AnswerOk, 400);
        qputenv("KANVO_COM10", QFile::encodeName(modem.Device()));
        Kanvo().Window()->MutableSettings().commSettings = "COM10:9600";
        Kanvo().Type(u"取引先"_qs, u"03-1234-5678"_qs);
        Kanvo().Prompts().Input(QString("03-1234-5678")).Answer(PromptAnswer::Ok);

        int ticksWhileDialling = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&] {
            if (Dialer()->IsDialling()) ++ticksWhileDialling;
        });
        ticker.start(20);
        QSignalSpy finished(Dialer(), &Dialer::Finished);
        Dialer()->Dial();
        QVERIFY(Dialer()->IsDialling());
        QCOMPARE(modem.Speed(), speed_t(B9600));
        QTRY_COMPARE(finished.count(), 1);
        QVERIFY2(ticksWhileDialling >= 3, qPrintable(QString::number(ticksWhileDialling)));
        QCOMPARE(modem.Received(), QByteArray("ATD03-1234-5678;\rATH\r"));
    }

    void SecondClickDuringTheWaitStartsNothing() {
        FakeModem modem(AnswerOk, 300);
        qputenv("KANVO_COM1", QFile::encodeName(modem.Device()));
        Kanvo().Type(u"取引先"_qs, u"03-1234-5678"_qs);
        Kanvo().Prompts().Input(QString("03-1234-5678")).Answer(PromptAnswer::Ok);
        QSignalSpy finished(Dialer(), &Dialer::Finished);
        Dialer()->Dial();
        Dialer()->Dial();
        QTRY_COMPARE(finished.count(), 1);
        QTest::qWait(50);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(Kanvo().Prompts().Records().size(), 2);
        QCOMPARE(modem.Received(), QByteArray("ATD03-1234-5678;\rATH\r"));
    }

    // The window closing while the modem is still dialling takes the port
    // with it; a late answer finds nobody and harms nothing.
    void WindowGoesAwayDuringTheWait() {
        FakeModem modem(AnswerOk, 200);
        qputenv("KANVO_COM1", QFile::encodeName(modem.Device()));
        Kanvo().Type(u"取引先"_qs, u"03-1234-5678"_qs);
        Kanvo().Prompts().Input(QString("03-1234-5678"));
        Dialer()->Dial();
        QTRY_COMPARE(modem.Received(), QByteArray("ATD03-1234-5678;\r"));
        QVERIFY(Dialer()->IsDialling());
        kanvo_.reset();
        QTest::qWait(400);
        QCOMPARE(modem.Received(), QByteArray("ATD03-1234-5678;\r"));
        kanvo_ = std::make_unique<KanvoFixture>();  // for cleanup()
    }

    // A port that cannot be opened says which device and why; settings
    // that name no port say so; neither asks for a number.
    void PortThatCannotBeOpened() {
        qputenv("KANVO_COM1", "/dev/kanvo-no-such-modem");
        Kanvo().Type(u"取引先"_qs, u"03-1234-5678"_qs);
        QSignalSpy finished(Dialer(), &Dialer::Finished);
        Dialer()->Dial();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(Kanvo().Prompts().Records().size(), 1);
        const QString text = Kanvo().Prompts().Texts().first();
        QVERIFY2(text.contains("COM1 (/dev/kanvo-no-such-modem)"), qPrintable(text));
        QVERIFY2(text.contains(u"開けません"_qs), qPrintable(text));
        QVERIFY2(text.contains(u"その装置はありません"_qs), qPrintable(text));
        QVERIFY2(text.contains("KANVO_COM1"), qPrintable(text));

        Kanvo().Prompts().Clear();
        Kanvo().Window()->MutableSettings().commSettings = "COMX:abc";
        Dialer()->Dial();
        QCOMPARE(finished.count(), 2);
        QCOMPARE(Kanvo().Prompts().Records().size(), 1);
        QVERIFY(Kanvo().Prompts().Texts().first().contains(u"「COMX:abc」"_qs));
    }

    void ToolbarImageAndMenuItemAreEnabled() {
        QVERIFY(Kanvo().Image(3)->isEnabled());
        QVERIFY(Kanvo().Find<QAction>("mnTel")->isEnabled());
    }

private:
    KanvoFixture& Kanvo() { return *kanvo_; }
    ::Dialer* Dialer() { return kanvo_->Memos().dialer; }
    void Select(const QString& text) {
        QPlainTextEdit* body = Kanvo().Window()->BodyBox();
        const int at = body->toPlainText().indexOf(text);
        QVERIFY(at >= 0);
        QTextCursor cursor = body->textCursor();
        cursor.setPosition(at);
        cursor.setPosition(at + text.size(), QTextCursor::KeepAnchor);
        body->setTextCursor(cursor);
    }

    std::unique_ptr<KanvoFixture> kanvo_;
    int beeps_ = 0;
};

QTEST_MAIN(DialerTest)
#include "dialer_test.moc"
