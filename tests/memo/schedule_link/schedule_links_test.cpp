/*
 * Follows a deadline memo from the typed title to the bytes in HOZU.DAT and KANVO.KVN, using a
 * real main window with ScheduleLinks attached. A scripted asker takes the place of the deadline
 * dialog and returns answer_, where an empty answer means cancel. A test first writes the files it
 * needs, then calls Start, because the start-up check reads the schedule at that point, and only
 * then types and registers. When a memo is cancelled, refused or cannot be scheduled, the tests
 * expect that no memo is stored and that the typed text stays in the window.
 */
#include "memo/schedule_link/schedule_links.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "common/codepage.h"
#include "common/platform/ui/prompt_service.h"
#include "memo/schedule_link/deadline_dialog.h"
#include "memo/window/index_grid.h"
#include "memo/window/main_window.h"
#include "tests/support/test_world.h"

namespace {

const QDateTime kNow(QDate(1997, 5, 10), QTime(14, 25));

// The marker lets a test state that a file was never created, which an empty result could not
// show.
QByteArray Read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return "<missing>";
    return file.readAll();
}

// QVERIFY returns from this helper only: a failure is recorded, but the calling test runs on. The
// file is closed on return, so the bytes are in place before a window starts.
void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

class ScheduleLinksTest : public QObject {
    Q_OBJECT
private slots:
    // The asker captures this object, so it is removed before the object goes away.
    void cleanupTestCase() { DeadlineDialog::SetAskerForTesting({}); }

    void init() {
        world_ = std::make_unique<TestWorld>(kNow);
        asked_.clear();
        answer_.clear();
        // answer_ is read at the moment of asking, so a test may set it after Start. asked_ gains
        // one item per question, which lets tests check that the user was asked just once.
        DeadlineDialog::SetAskerForTesting([this](const QDateTime& now, QWidget*) {
            asked_ << now.toString(Qt::ISODate);
            return answer_;
        });
    }
    void cleanup() {
        // The window goes first, as it was built inside the world and works on its files.
        window_.reset();
        world_.reset();
    }

    void DeadlineStepWritesEntryAndStamp_data() {
        QTest::addColumn<QString>("deadline");
        QTest::addColumn<QByteArray>("entry");
        QTest::newRow("without time")
            << "97/05/20 00:00" << cp932::Encode(u"97/05/20 報告書 ▼\r\n目次\r\n付録\r\n");
        QTest::newRow("with time")
            << "97/05/20 17:00" << cp932::Encode(u"97/05/20 17:00 報告書 ▼\r\n目次\r\n付録\r\n");
    }
    void DeadlineStepWritesEntryAndStamp() {
        QFETCH(QString, deadline);
        QFETCH(QByteArray, entry);
        const QByteArray existing = cp932::Encode(u"05 家賃\r\n");
        Write(HozuDat(), existing);
        Start();
        answer_ = deadline;
        Type(u"〆報告書"_qs, u"目次\n付録"_qs);
        Register();
        QCOMPARE(asked_.size(), 1);
        QCOMPARE(Read(HozuDat()), existing + entry);
        // The memo header keeps 00:00 where the schedule entry leaves it out: the stamp is part of
        // what makes the line a header.
        QCOMPARE(Read(MemoFile()),
                 cp932::Encode(u"[〆報告書] "_qs + deadline + u"\r\n目次\r\n付録\r\n"_qs));
        QCOMPARE(window_->Index()->item(0, 1)->text(), deadline);
        // A deadline memo shows its deadline after its title.
        QCOMPARE(window_->TitleBox()->toPlainText(), u"〆報告書 "_qs + deadline);
    }

    void CancelLeavesBothFilesAndTheBoxes() {
        const QByteArray memo = cp932::Encode(u"[買い物] 97/05/04 12:30\r\n牛乳\r\n");
        Write(MemoFile(), memo);
        Write(HozuDat(), "05 rent\r\n");
        Start();
        answer_.clear();  // the dialog was cancelled
        Type(u"〆報告書"_qs, u"目次"_qs);
        Register();
        QCOMPARE(asked_.size(), 1);
        QCOMPARE(Read(MemoFile()), memo);
        QCOMPARE(Read(HozuDat()), QByteArray("05 rent\r\n"));
        QCOMPARE(window_->TitleBox()->toPlainText(), u"〆報告書"_qs);
        QCOMPARE(window_->BodyBox()->toPlainText(), u"目次"_qs);
        // Cancelling must not mark the memo as saved, or the typed text could be lost later
        // without a question.
        QVERIFY(window_->Edit().IsUnsaved());
        QCOMPARE(world_->Prompts().Records().size(), 0);
    }

    // Whatever gives the deadline, a text that would make no header line
    // is never written: the memo would hide in the body of the one before.
    void DeadlineThatIsNoStampRegistersNothing() {
        const QByteArray memo = cp932::Encode(u"[買い物] 97/05/04 12:30\r\n牛乳\r\n");
        Write(MemoFile(), memo);
        Write(HozuDat(), "05 rent\r\n");
        Start();
        // The asker skips the dialog and its check on OK, so this text reaches the registration
        // step, which has to refuse it by itself.
        answer_ = QStringLiteral("5-20 00:00");
        Type(u"〆報告書"_qs, u"目次"_qs);
        // Called directly instead of through the button, because a click would not hand back the
        // result.
        QCOMPARE(window_->RegisterMemo(), RegisterResult::Failed);
        QCOMPARE(Read(MemoFile()), memo);
        QCOMPARE(Read(HozuDat()), QByteArray("05 rent\r\n"));
        QCOMPARE(world_->Prompts().Records().size(), 1);
        QVERIFY(world_->Prompts().Records().first().text.contains(u"5-20 00:00"_qs));
        QCOMPARE(window_->BodyBox()->toPlainText(), u"目次"_qs);
    }

    void UnwritableScheduleFileRegistersNothing() {
        // A folder in the schedule file's place cannot be appended to,
        // whatever the test's rights.
        QVERIFY(QDir(world_->Home()).mkdir(QStringLiteral("HOZU.DAT")));
        Start();
        world_->Prompts().Clear();  // the start-up check told that it could not read the file
        answer_ = QStringLiteral("97/05/20 00:00");
        // Queued in advance, since the failure message comes up while Register is still running.
        world_->Prompts().Answer(PromptAnswer::Ok);
        Type(u"〆報告書"_qs, u"目次"_qs);
        Register();
        // There was no memo file before, so the marker shows that the failed schedule entry also
        // kept the memo from being written.
        QCOMPARE(Read(MemoFile()), QByteArray("<missing>"));
        QCOMPARE(world_->Prompts().Records().size(), 1);
        QVERIFY(world_->Prompts().Records().first().text.contains(u"メモは登録されていません"_qs));
        QCOMPARE(window_->TitleBox()->toPlainText(), u"〆報告書"_qs);
    }

    // Both rows must end in the same files: the menu adds 〆 only where it is lacking, so the
    // header never shows it twice, and the schedule entry shows it not at all.
    void SetScheduleMenuMarksTheTitleOnce_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("title without the mark") << u"報告書"_qs;
        QTest::newRow("title with the mark") << u"〆報告書"_qs;
    }
    void SetScheduleMenuMarksTheTitleOnce() {
        QFETCH(QString, typed);
        Start();
        QAction* setHz = window_->findChild<QAction*>(QStringLiteral("mnSetHZ"));
        QVERIFY(setHz && setHz->isEnabled());
        QCOMPARE(setHz->text(), QStringLiteral("〆ｽｹｼﾞｭｰﾙ登録(&J)"));
        answer_ = QStringLiteral("97/05/20 09:30");
        Type(typed, u"目次"_qs);
        setHz->trigger();
        QCOMPARE(asked_.size(), 1);
        QCOMPARE(Read(MemoFile()), cp932::Encode(u"[〆報告書] 97/05/20 09:30\r\n目次\r\n"));
        QCOMPARE(Read(HozuDat()), cp932::Encode(u"97/05/20 09:30 報告書 ▼\r\n目次\r\n"));
    }

    void StartupListsTodayAndTomorrow() {
        Write(HozuDat(), cp932::Encode(u"97/05/10 会議\r\n"
                                       u"05/11 母の誕生日\r\n"
                                       u"補足の行\r\n"
                                       u"10 家賃\r\n"
                                       u"97/05/12 出張\r\n"));
        // The answer must be waiting before Startup, which raises the message itself.
        world_->Prompts().Answer(PromptAnswer::Ok);
        window_ = std::make_unique<MainWindow>();
        links_ = new ScheduleLinks(window_.get());
        window_->Startup(QString());
        QCOMPARE(world_->Prompts().Records().size(), 1);
        const PromptRecord& shown = world_->Prompts().Records().first();
        // The monthly "10 家賃" counts as due on 10 May and follows the dated entry. The note
        // without a date and the entry for 12 May are left out.
        QCOMPARE(shown.text,
                 u"スケジュールが登録されています\r\n\r\n97/05/10 会議\r\n10 家賃"
                 u"\r\n\r\n05/11 母の誕生日"_qs);
        QCOMPARE(shown.buttons, PromptButtons::Ok);
        QCOMPARE(shown.icon, PromptIcon::Warning);
    }

    void StartupIsSilentWithoutEntries_data() {
        QTest::addColumn<bool>("create");
        QTest::newRow("no schedule file") << false;
        QTest::newRow("nothing due") << true;
    }
    void StartupIsSilentWithoutEntries() {
        QFETCH(bool, create);
        // 12 May is two days after kNow, just outside the range of today and tomorrow.
        if (create) Write(HozuDat(), "97/05/12 x\r\n");
        Start();
        QCOMPARE(world_->Prompts().Records().size(), 0);
    }

    // A schedule file that is there but cannot be read hides the day's
    // entries; the start-up check says so, once. (Running as root, mode bits
    // do not stop reading; a folder in the file's place does.)
    void StartupTellsOnceThatTheFileCannotBeRead() {
        QVERIFY(QDir(world_->Home()).mkdir(QStringLiteral("HOZU.DAT")));
        Start();
        QCOMPARE(world_->Prompts().Records().size(), 1);
        const PromptRecord& shown = world_->Prompts().Records().first();
        QVERIFY2(shown.text.startsWith(u"スケジュールファイルを読めなかったため"_qs),
                 qPrintable(shown.text));
        QVERIFY2(shown.text.contains(QDir::toNativeSeparators(HozuDat())), qPrintable(shown.text));
        QCOMPARE(shown.buttons, PromptButtons::Ok);
        QCOMPARE(shown.icon, PromptIcon::Warning);
        // A second check meets the same unreadable folder; the count stays at 1 because the
        // failure has already been told.
        links_->CheckTodaySchedule();
        QCOMPARE(world_->Prompts().Records().size(), 1);
    }

private:
    QString HozuDat() const { return world_->Path(QStringLiteral("HOZU.DAT")); }
    QString MemoFile() const { return world_->Path(QStringLiteral("KANVO.KVN")); }

    // ScheduleLinks has to be attached before Startup, otherwise the start-up check of the
    // schedule would not take place.
    void Start() {
        window_ = std::make_unique<MainWindow>();
        links_ = new ScheduleLinks(window_.get());
        window_->Startup(QString());
    }
    void Type(const QString& title, const QString& body) {
        window_->BodyBox()->setPlainText(body);
        window_->TitleBox()->setPlainText(title);
    }
    // Goes through the real button, so the link from click to registration is tested too.
    void Register() {
        auto* button = window_->findChild<QPushButton*>(QStringLiteral("SSCommand2"));
        QVERIFY(button);
        button->click();
    }

    std::unique_ptr<TestWorld> world_;
    // Declared after world_ and so destroyed before it, the same order as in cleanup.
    std::unique_ptr<MainWindow> window_;
    // Not deleted here; use it only while the window it was made for exists.
    ScheduleLinks* links_ = nullptr;
    QStringList asked_;
    QString answer_;
};

QTEST_MAIN(ScheduleLinksTest)
#include "schedule_links_test.moc"
