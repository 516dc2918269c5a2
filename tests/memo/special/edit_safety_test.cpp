// What the user typed or stored survives: save prompts after a registration
// that wrote nothing, updates of a memo another program changed, deadline
// memos whose schedule entry or memo write fails, a file changed outside,
// text typed after a byte that could not be read.
#include <QAction>
#include <QFileSystemWatcher>
#include <QMouseEvent>
#include <QPushButton>

#include "common/atomic_file.h"
#include "common/codepage.h"
#include "kanvo_fixture.h"
#include "memo/window/edit_state.h"

namespace {

const QByteArray kShopping = cp932::Encode(u"[買い物] 97/05/04 12:30\r\n牛乳\r\n");
const QByteArray kTrip = cp932::Encode(u"[旅行] 97/05/01 08:00\r\n切符\r\n");

void SendMouse(QWidget* w, QEvent::Type type) {
    const QPointF at(5, 5);
    QMouseEvent event(type, at, w->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

// Another program replaces the file the way editors and sync tools do:
// a new file renamed over the old one.
void WriteFromOutside(const QString& path, const QByteArray& bytes) {
    const QString temp = path + QStringLiteral(".outside");
    QFile file(temp);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QVERIFY(::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) ==
            0);
}

}  // namespace

class EditSafetyTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        kanvo_ = std::make_unique<KanvoFixture>();
        deadline_.clear();
        DeadlineDialog::SetAskerForTesting(
            [this](const QDateTime&, QWidget*) { return deadline_; });
    }
    void cleanup() {
        SetFileFaultHook({});
        kanvo_.reset();
    }

    // A save prompt answered Yes goes on only when the memo was written.
    void SavePromptsKeepTheMemoWhenNothingWasWritten_data() {
        QTest::addColumn<QString>("deadline");
        QTest::addColumn<bool>("scheduleFileBroken");
        QTest::newRow("deadline dialog cancelled") << QString() << false;
        QTest::newRow("schedule entry not written") << QStringLiteral("97/05/20 00:00") << true;
    }
    void SavePromptsKeepTheMemoWhenNothingWasWritten() {
        QFETCH(QString, deadline);
        QFETCH(bool, scheduleFileBroken);
        kanvo_->Write(QStringLiteral("KANVO.KVN"), kShopping + kTrip);
        if (scheduleFileBroken) QVERIFY(QDir(kanvo_->Dir()).mkdir(QStringLiteral("HOZU.DAT")));
        deadline_ = deadline;
        kanvo_->Start();
        MainWindow* w = kanvo_->Window();
        kanvo_->Type(QStringLiteral("〆報告書"), QStringLiteral("目次"));
        QVERIFY(w->Edit().IsUnsaved());

        // Closing: Yes, then the registration writes nothing; the window stays.
        kanvo_->Prompts().Answer(PromptAnswer::Yes);
        QVERIFY(!w->close());
        // Clearing the boxes.
        kanvo_->Prompts().Answer(PromptAnswer::Yes);
        w->ClearMemo();
        // Showing another memo by a row click.
        kanvo_->Prompts().Answer(PromptAnswer::Yes);
        IndexGrid* grid = w->Index();
        const QRect cell = grid->visualRect(grid->model()->index(1, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());

        QCOMPARE(w->TitleBox()->toPlainText(), QStringLiteral("〆報告書"));
        QCOMPARE(w->BodyBox()->toPlainText(), QStringLiteral("目次"));
        QVERIFY(w->Edit().IsUnsaved());
        QCOMPARE(kanvo_->Read(QStringLiteral("KANVO.KVN")), kShopping + kTrip);
    }

    // One memo, one schedule entry: a memo write that fails leaves no entry,
    // and an entry that cannot be written takes the memo back out.
    void ADeadlineMemoHasOneEntry() {
        kanvo_->Write(QStringLiteral("KANVO.KVN"), kShopping);
        deadline_ = QStringLiteral("97/05/20 00:00");
        kanvo_->Start();
        MainWindow* w = kanvo_->Window();
        kanvo_->Type(QStringLiteral("〆報告書"), QStringLiteral("目次"));
        SetFileFaultHook([](FileStep step, const QString&) { return step == FileStep::Rename; });
        for (int attempt = 0; attempt < 2; ++attempt) {
            QCOMPARE(w->RegisterMemo(), RegisterResult::Failed);
        }
        QCOMPARE(kanvo_->Read(QStringLiteral("HOZU.DAT")), QByteArray("<missing>"));
        QCOMPARE(kanvo_->Read(QStringLiteral("KANVO.KVN")), kShopping);

        SetFileFaultHook({});
        QCOMPARE(w->RegisterMemo(), RegisterResult::Registered);
        QCOMPARE(kanvo_->Read(QStringLiteral("HOZU.DAT")),
                 cp932::Encode(u"97/05/20 報告書 ▼\r\n目次\r\n"));
        QCOMPARE(kanvo_->Cell(0, 0), QStringLiteral("〆報告書"));
    }

    void AnEntryThatCannotBeWrittenTakesTheMemoBack_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::newRow("file with memos") << kShopping;
        QTest::newRow("no file yet") << QByteArray();
    }
    void AnEntryThatCannotBeWrittenTakesTheMemoBack() {
        QFETCH(QByteArray, before);
        if (!before.isEmpty()) kanvo_->Write(QStringLiteral("KANVO.KVN"), before);
        QVERIFY(QDir(kanvo_->Dir()).mkdir(QStringLiteral("HOZU.DAT")));
        deadline_ = QStringLiteral("97/05/20 00:00");
        kanvo_->Start();
        MainWindow* w = kanvo_->Window();
        kanvo_->Type(QStringLiteral("〆報告書"), QStringLiteral("目次"));
        QCOMPARE(w->RegisterMemo(), RegisterResult::Failed);
        QCOMPARE(kanvo_->Read(QStringLiteral("KANVO.KVN")),
                 before.isEmpty() ? QByteArray("<missing>") : before);
        QCOMPARE(w->TitleBox()->toPlainText(), QStringLiteral("〆報告書"));
        QVERIFY(
            kanvo_->Prompts().Records().last().text.contains(QStringLiteral("登録されていません")));
    }

    // A memo file the user made read-only is never written, even by root:
    // the registration says why and the boxes keep the text.
    void AReadOnlyMemoFileIsLeftAsItIs_data() {
        QTest::addColumn<bool>("update");
        QTest::newRow("new memo") << false;
        QTest::newRow("update") << true;
    }
    void AReadOnlyMemoFileIsLeftAsItIs() {
        QFETCH(bool, update);
        const QString path = kanvo_->Path(QStringLiteral("KANVO.KVN"));
        kanvo_->Write(QStringLiteral("KANVO.KVN"), kShopping + kTrip);
        QVERIFY(QFile::setPermissions(
            path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        kanvo_->Start();
        MainWindow* w = kanvo_->Window();
        if (update) {
            kanvo_->SelectRow(0);
            w->BodyBox()->setPlainText(QStringLiteral("牛乳\nパン"));
        } else {
            kanvo_->Type(QStringLiteral("新しい"), QStringLiteral("本文"));
        }
        QCOMPARE(w->RegisterMemo(), RegisterResult::Failed);
        QCOMPARE(kanvo_->Read(QStringLiteral("KANVO.KVN")), kShopping + kTrip);
        QVERIFY(kanvo_->Prompts().Records().last().text.contains(QStringLiteral("読み取り専用")));
        QVERIFY(w->Edit().IsUnsaved());
        QVERIFY(!QFile::exists(kanvo_->Path(QStringLiteral("KANVO.$_$"))));
    }

    // "更新" of a memo another program renamed or rewrote since it was shown
    // writes over nothing; the user may keep the text as a new memo.
    void UpdatingAMemoChangedOutside_data() {
        QTest::addColumn<QByteArray>("outside");
        QTest::addColumn<PromptAnswer>("answer");
        const QByteArray renamed = cp932::Encode(u"[買い物リスト] 97/05/04 12:30\r\n牛乳\r\n");
        const QByteArray rewritten = cp932::Encode(u"[買い物] 97/05/04 12:30\r\n卵\r\n");
        QTest::newRow("renamed, keep") << renamed + kTrip << PromptAnswer::No;
        QTest::newRow("renamed, as new") << renamed + kTrip << PromptAnswer::Yes;
        QTest::newRow("body rewritten, keep") << rewritten + kTrip << PromptAnswer::No;
        QTest::newRow("body rewritten, as new") << rewritten + kTrip << PromptAnswer::Yes;
    }
    void UpdatingAMemoChangedOutside() {
        QFETCH(QByteArray, outside);
        QFETCH(PromptAnswer, answer);
        kanvo_->Write(QStringLiteral("KANVO.KVN"), kShopping + kTrip);
        kanvo_->Start();
        MainWindow* w = kanvo_->Window();
        kanvo_->SelectRow(0);
        w->BodyBox()->setPlainText(QStringLiteral("牛乳\nパン"));
        QVERIFY(w->Edit().IsUpdate());
        WriteFromOutside(kanvo_->Path(QStringLiteral("KANVO.KVN")), outside);

        kanvo_->Prompts().Answer(answer);
        const RegisterResult result = w->RegisterMemo();
        QVERIFY(kanvo_->Prompts().Records().last().text.contains(QStringLiteral("新しいメモ")));
        const QByteArray now = kanvo_->Read(QStringLiteral("KANVO.KVN"));
        if (answer == PromptAnswer::No) {
            QCOMPARE(result, RegisterResult::Failed);
            QCOMPARE(now, outside);
            QCOMPARE(w->BodyBox()->toPlainText(), QStringLiteral("牛乳\nパン"));
            QVERIFY(w->Edit().IsUnsaved());
        } else {
            QCOMPARE(result, RegisterResult::Registered);
            QCOMPARE(now, cp932::Encode(u"[買い物] 97/05/10 14:25\r\n牛乳\r\nパン\r\n") + outside);
        }
    }

    // A reload lists the file afresh: a memo typed into emptied boxes is new,
    // even when the memo shown before the reload could be renamed in place.
    void ARenamableMemoIsForgottenWhenTheIndexIsReloaded() {
        const QByteArray fixed = cp932::Encode(u"[定型] 05/10:30\r\n定型文\r\n");
        kanvo_->Write(QStringLiteral("KANVO.KVN"), fixed);
        kanvo_->Start();
        MainWindow* w = kanvo_->Window();
        kanvo_->SelectRow(0);
        QVERIFY(w->RenamableMemo());
        w->Menu().redisplay->trigger();
        QVERIFY(!w->RenamableMemo());
        kanvo_->Type(QStringLiteral("新しいメモ"), QStringLiteral("本文"));
        QCOMPARE(w->RegisterMemo(), RegisterResult::Registered);
        QCOMPARE(kanvo_->Read(QStringLiteral("KANVO.KVN")),
                 cp932::Encode(u"[新しいメモ] 97/05/10 14:25\r\n本文\r\n") + fixed);
    }

    // One click, one action, however fast the second click follows.
    void ADoubleClickOnAToolbarPictureRunsItsActionOnce() {
        kanvo_->Write(QStringLiteral("KANVO.KVN"), kShopping + kTrip);
        kanvo_->Start();
        kanvo_->SelectRow(0);
        QLabel* trash = kanvo_->Image(8);
        kanvo_->Prompts().Answer(PromptAnswer::Cancel).Answer(PromptAnswer::Cancel);
        SendMouse(trash, QEvent::MouseButtonPress);
        SendMouse(trash, QEvent::MouseButtonRelease);
        SendMouse(trash, QEvent::MouseButtonDblClick);
        SendMouse(trash, QEvent::MouseButtonRelease);
        QCOMPARE(kanvo_->Prompts().Records().size(), 1);
        QVERIFY(kanvo_->Prompts().Records().first().text.contains(QStringLiteral("削除")));
        // A later single click is a click again.
        SendMouse(trash, QEvent::MouseButtonPress);
        SendMouse(trash, QEvent::MouseButtonRelease);
        QCOMPARE(kanvo_->Prompts().Records().size(), 2);
    }

    // Another program writes the current file: with nothing being edited the
    // index follows quietly on the same memo; with edits the user is told
    // once and the boxes stay as typed.
    void AFileChangedOutsideIsReloadedOrTold() {
        kanvo_->Write(QStringLiteral("KANVO.KVN"), kShopping + kTrip);
        kanvo_->Start();
        MainWindow* w = kanvo_->Window();
        kanvo_->SelectRow(1);
        const QByteArray added = cp932::Encode(u"[電話] 97/05/05 09:00\r\n℡03\r\n");
        WriteFromOutside(kanvo_->Path(QStringLiteral("KANVO.KVN")), added + kShopping + kTrip);
        QTRY_COMPARE(kanvo_->Rows(), 3);
        QCOMPARE(kanvo_->Cell(0, 0), QStringLiteral("電話"));
        QCOMPARE(w->Index()->currentRow(), 2);
        QCOMPARE(w->TitleBox()->toPlainText(), QStringLiteral("旅行"));
        QVERIFY(kanvo_->Prompts().Records().isEmpty());

        w->BodyBox()->setPlainText(QStringLiteral("切符\n宿"));
        QVERIFY(w->Edit().IsUnsaved());
        WriteFromOutside(kanvo_->Path(QStringLiteral("KANVO.KVN")), kShopping + kTrip);
        QTRY_COMPARE(kanvo_->Prompts().Records().size(), 1);
        QVERIFY(
            kanvo_->Prompts().Records().first().text.contains(QStringLiteral("変更されました")));
        QCOMPARE(kanvo_->Rows(), 3);
        QCOMPARE(w->BodyBox()->toPlainText(), QStringLiteral("切符\n宿"));
        // Registering then updates the memo, which is still as it was shown.
        QCOMPARE(w->RegisterMemo(), RegisterResult::Registered);
        QCOMPARE(kanvo_->Read(QStringLiteral("KANVO.KVN")),
                 kShopping + cp932::Encode(u"[旅行] 97/05/01 08:00\r\n切符\r\n宿\r\n"));
        // The index follows the file the update was written into, on the memo.
        QCOMPARE(kanvo_->Rows(), 2);
        QCOMPARE(kanvo_->Cell(0, 0), QStringLiteral("買い物"));
        QCOMPARE(w->Index()->currentRow(), 1);
        QCOMPARE(w->BodyBox()->toPlainText(), QStringLiteral("切符\n宿"));
        QVERIFY(!w->Edit().IsUnsaved());
    }

    // The watch follows the file however another program replaces it:
    // renamed over again and again, or removed and then put back.
    void TheWatchSurvivesEveryReplacement() {
        kanvo_->Write(QStringLiteral("KANVO.KVN"), kShopping + kTrip);
        kanvo_->Start();
        const QString path = kanvo_->Path(QStringLiteral("KANVO.KVN"));
        QByteArray content = kShopping + kTrip;
        for (int i = 1; i <= 3; ++i) {
            content.prepend(
                cp932::Encode(QStringLiteral("[追加%1] 97/05/0%1 09:00\r\nx\r\n").arg(i)));
            WriteFromOutside(path, content);
            QTRY_COMPARE(kanvo_->Rows(), 2 + i);
        }
        QVERIFY(QFile::remove(path));
        QTRY_COMPARE(kanvo_->Rows(), 0);
        WriteFromOutside(path, kTrip);
        QTRY_COMPARE(kanvo_->Rows(), 1);
        QCOMPARE(kanvo_->Cell(0, 0), QStringLiteral("旅行"));
        WriteFromOutside(path, kShopping + kTrip);
        QTRY_COMPARE(kanvo_->Rows(), 2);
    }

    // Text typed right after a byte the code page could not read would pair
    // with it once written and read back as another character: registering
    // says where and writes nothing. With a blank between them the memo is
    // written, and the lines the edit left alone keep their bytes.
    void TextTypedAfterAnUnreadableByteDoesNotJoinIt() {
        const QByteArray header = cp932::Encode(u"[メモ] 97/05/04 12:30\r\n");
        const QByteArray stored = header + "\x81\r\n" + cp932::Encode(u"後") + "\x81\r\n";
        kanvo_->Write(QStringLiteral("KANVO.KVN"), stored + kTrip);
        kanvo_->Start();
        MainWindow* w = kanvo_->Window();
        kanvo_->SelectRow(0);
        const QString kept(QChar(char16_t(0xDC81)));
        QCOMPARE(w->BodyBox()->toPlainText(), kept + u'\n' + u'後' + kept);

        struct Case {
            QString title;
            QString body;
            QString place;  // where the message says the bytes would join
        };
        const Case refused[] = {
            {QStringLiteral("メモ"), kept + QStringLiteral("added\n後") + kept,
             QStringLiteral("本文の1行目")},
            {QStringLiteral("メモ"), kept + QStringLiteral("\n後") + kept + QStringLiteral("　"),
             QStringLiteral("本文の2行目")},
            {QStringLiteral("メモ") + kept, kept + QStringLiteral("\n後") + kept,
             QStringLiteral("タイトル")},
        };
        for (const Case& c : refused) {
            kanvo_->Prompts().Clear();
            kanvo_->Type(c.title, c.body);
            QCOMPARE(w->RegisterMemo(), RegisterResult::Failed);
            QCOMPARE(kanvo_->Prompts().Records().size(), 1);
            QVERIFY2(kanvo_->Prompts().Records().first().text.contains(c.place),
                     qPrintable(kanvo_->Prompts().Records().first().text));
            QCOMPARE(kanvo_->Read(QStringLiteral("KANVO.KVN")), stored + kTrip);
        }

        kanvo_->Type(QStringLiteral("メモ"), kept + QStringLiteral(" added\n後") + kept);
        QCOMPARE(w->RegisterMemo(), RegisterResult::Registered);
        QCOMPARE(kanvo_->Read(QStringLiteral("KANVO.KVN")),
                 header + "\x81 added\r\n" + cp932::Encode(u"後") + "\x81\r\n" + kTrip);
        kanvo_->SelectRow(0);
        QCOMPARE(w->BodyBox()->toPlainText(), kept + QStringLiteral(" added\n後") + kept);
    }

private:
    std::unique_ptr<KanvoFixture> kanvo_;
    QString deadline_;
};

QTEST_MAIN(EditSafetyTest)
#include "edit_safety_test.moc"
