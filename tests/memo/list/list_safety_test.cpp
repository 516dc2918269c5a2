// The memo the boxes hold stays the one that updates, deletes and moves act
// on, whatever the list does to the rows under it (sorts, arrow keys, a
// cancelled question, memos sharing a header); moves write what registering
// would; nothing dragged or typed can split a memo in two unasked.
#include <QSignalSpy>
#include <memory>

#include "common/atomic_file.h"
#include "memo/special/special_memos.h"
#include "tests/memo/list/list_fixture.h"

namespace {

// Newest first, as registering leaves a file.
const QByteArray kB = ListFixture::Rec("b", "97/05/02 10:00", {"body b"});
const QByteArray kA = ListFixture::Rec("a", "97/05/01 10:00", {"body a"});

// The main window with the list and the toolbar, as kanvo builds it.
class SafetyFixture : public ListFixture {
public:
    void StartAll(const QByteArray& file) {
        WriteMemoFile(file);
        StartList();
        memos_ = AttachSpecialMemos(Window());
    }
    // Drops row `row` at y (viewport pixels) by a real press and drag.
    bool DragTo(int row, int dropY) { return DragRow(row, QPoint(0, 10), dropY); }
    int BelowLastRow() const { return RowMiddle(0) + Grid2()->rowCount() * Grid2()->rowHeight(0); }
    QString CurrentTitle() const { return Grid2()->CellText(Grid2()->currentRow(), 0); }
    void Register() { QTest::mouseClick(Button("SSCommand2"), Qt::LeftButton); }

private:
    SpecialMemos memos_;
};

}  // namespace

class ListSafetyTest : public QObject {
    Q_OBJECT
private slots:
    void init() { f_ = std::make_unique<SafetyFixture>(); }
    void cleanup() {
        QFile::setPermissions(f_->MemoPath(), QFile::ReadOwner | QFile::WriteOwner);
        f_.reset();
    }

    // File b, a; a shown and edited; a sort puts a first; the update must
    // land on a, and b's body must stay.
    void updateAfterASort_data() {
        QTest::addColumn<QString>("sort");
        QTest::addColumn<PromptAnswer>("answer");
        QTest::addColumn<QByteArray>("written");
        const QByteArray edited = ListFixture::Rec("a", "97/05/01 10:00", {"body a", "more"});
        QTest::newRow("by title, file kept") << "mnSort" << PromptAnswer::No << kB + edited;
        QTest::newRow("by title, file sorted") << "mnSort" << PromptAnswer::Yes << edited + kB;
        QTest::newRow("oldest first, file kept") << "mnOld" << PromptAnswer::No << kB + edited;
        QTest::newRow("oldest first, file sorted") << "mnOld" << PromptAnswer::Yes << edited + kB;
    }
    void updateAfterASort() {
        QFETCH(QString, sort);
        QFETCH(PromptAnswer, answer);
        QFETCH(QByteArray, written);
        f_->StartAll(kB + kA);
        f_->ClickRow(1);
        WindowFixture::SetText(f_->Text1(), QStringLiteral("body a\nmore"));
        f_->Prompts().Answer(answer);
        f_->Action(qPrintable(sort))->trigger();
        QCOMPARE(f_->GridTitles(), (QStringList{"a", "b"}));
        // The row of the memo in the boxes is the one selected.
        QCOMPARE(f_->CurrentTitle(), QStringLiteral("a"));
        f_->Register();
        QCOMPARE(f_->MemoBytes(), written);
        QCOMPARE(f_->Flag(), EditState::Flag::Nothing);
    }

    // The grid focused (as Shift+Tab from the title box leaves it) and an
    // arrow key moves the current row; the boxes keep a.
    void updateAfterArrowKeys() {
        f_->StartAll(kB + kA);
        f_->ClickRow(1);
        WindowFixture::SetText(f_->Text1(), QStringLiteral("body a\nmore"));
        f_->Grid2()->setFocus();
        QTest::keyClick(f_->Grid2(), Qt::Key_Up);
        QCOMPARE(f_->Grid2()->currentRow(), 0);
        QCOMPARE(f_->Text2()->toPlainText(), QStringLiteral("a"));
        f_->Register();
        QCOMPARE(f_->MemoBytes(), kB + ListFixture::Rec("a", "97/05/01 10:00", {"body a", "more"}));
    }

    void trashDeletesTheShownMemo_data() {
        QTest::addColumn<bool>("arrowKey");
        QTest::newRow("after a sort") << false;
        QTest::newRow("after a sort and an arrow key") << true;
    }
    void trashDeletesTheShownMemo() {
        QFETCH(bool, arrowKey);
        f_->StartAll(kB + kA);
        f_->ClickRow(1);
        f_->Prompts().Answer(PromptAnswer::No);
        f_->Action("mnSort")->trigger();
        if (arrowKey) {
            f_->Grid2()->setFocus();
            QTest::keyClick(f_->Grid2(), Qt::Key_Down);
            QCOMPARE(f_->CurrentTitle(), QStringLiteral("b"));
        }
        f_->Prompts().Answer(PromptAnswer::Ok);
        f_->Action("mnDel")->trigger();
        QCOMPARE(f_->Prompts().Texts().last(), QStringLiteral("「a」を削除していいですか？"));
        QCOMPARE(f_->MemoBytes(), kB);
    }

    // The sound file deleted is the one the memo names in the file, and only
    // once the memo itself is gone.
    void mediaFollowsTheDeletedMemo_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("memoDeleted");
        // An edit in the body box names the other memo's file.
        QTest::newRow("body box naming another file") << "edited" << true;
        QTest::newRow("read-only memo file") << "read-only" << false;
        QTest::newRow("memo removed meanwhile") << "removed" << false;
    }
    void mediaFollowsTheDeletedMemo() {
        QFETCH(QString, how);
        QFETCH(bool, memoDeleted);
        const QByteArray mine = ListFixture::Rec(u"♪会議"_qs, "97/05/09 10:00", {"97051001.WAV"});
        const QByteArray other = ListFixture::Rec(u"♪電話"_qs, "97/05/08 10:00", {"97051002.WAV"});
        for (const char* name : {"97051001.WAV", "97051002.WAV"}) {
            QFile wav(f_->Path(QLatin1String(name)));
            QVERIFY(wav.open(QIODevice::WriteOnly));
            wav.write("RIFF");
        }
        f_->StartAll(mine + other);
        f_->ClickRow(0);
        if (how == QLatin1String("edited")) {
            WindowFixture::SetText(f_->Text1(), QStringLiteral("97051002.WAV"));
        } else if (how == QLatin1String("read-only")) {
            QVERIFY(QFile::setPermissions(f_->MemoPath(), QFile::ReadOwner));
        } else {
            f_->WriteMemoFile(other);
        }
        f_->Prompts().Answer(PromptAnswer::Ok).Answer(PromptAnswer::Yes);
        f_->Action("mnDel")->trigger();
        QCOMPARE(f_->Prompts().Texts().at(1), QStringLiteral("音声ファイルも消しますか"));
        QCOMPARE(f_->MemoBytes() == other, how != QLatin1String("read-only"));
        QCOMPARE(QFile::exists(f_->Path(QStringLiteral("97051001.WAV"))), !memoDeleted);
        QVERIFY(QFile::exists(f_->Path(QStringLiteral("97051002.WAV"))));
    }

    // Edited c is shown; a sort not written puts c last; a press on b is
    // cancelled, and the drag that goes on moves c with its edits, in the
    // file's own order: from the third row to the second, after a.
    void dragAfterACancelledQuestion() {
        const QByteArray c = ListFixture::Rec("c", "97/05/03 10:00", {"body c"});
        f_->StartAll(c + kB + kA);
        f_->ClickRow(0);
        WindowFixture::SetText(f_->Text1(), QStringLiteral("body c edited"));
        f_->Prompts().Answer(PromptAnswer::No);
        f_->Action("mnOld")->trigger();
        QCOMPARE(f_->GridTitles(), (QStringList{"a", "b", "c"}));
        f_->Prompts().Clear();
        f_->Prompts().Answer(PromptAnswer::Cancel).Answer(PromptAnswer::Ok);
        QVERIFY(f_->DragTo(1, 1));
        QCOMPARE(f_->Prompts().Texts(), (QStringList{"メモを表示する前にメモを更新しますか？",
                                                     "データを 2番目に移動します。"}));
        QCOMPARE(f_->MemoBytes(),
                 kB + kA + ListFixture::Rec("c", "97/05/03 10:00", {"body c edited"}));
        QCOMPARE(f_->Text2()->toPlainText(), QStringLiteral("c"));
        QCOMPARE(f_->CurrentTitle(), QStringLiteral("c"));
    }

    // K, K, L: rows stand for records by place, so row 0 is the first K.
    void twoMemosWithOneHeader_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("firstBody");
        QTest::newRow("as shown") << QString() << "first";
        QTest::newRow("with its body edited") << "first edited"
                                              << "first edited";
    }
    void twoMemosWithOneHeader() {
        QFETCH(QString, typed);
        QFETCH(QString, firstBody);
        const QByteArray first = ListFixture::Rec("K", "97/05/04 12:30", {"first"});
        const QByteArray second = ListFixture::Rec("K", "97/05/04 12:30", {"second"});
        const QByteArray l = ListFixture::Rec("L", "97/05/01 10:00", {"el"});
        f_->StartAll(first + second + l);
        f_->ClickRow(0);
        QCOMPARE(f_->Text1()->toPlainText(), QStringLiteral("first"));
        if (!typed.isEmpty()) {
            WindowFixture::SetText(f_->Text1(), typed);
            // The press on the row asks first; Cancel keeps the edits for the drag.
            f_->Prompts().Answer(PromptAnswer::Cancel);
        }
        f_->Prompts().Answer(PromptAnswer::Ok);
        QVERIFY(f_->DragTo(0, f_->BelowLastRow()));
        QCOMPARE(f_->Prompts().Texts().last(), QStringLiteral("データを最後に移動します。"));
        QCOMPARE(f_->MemoBytes(),
                 second + l + ListFixture::Rec("K", "97/05/04 12:30", {firstBody}));
        QCOMPARE(f_->Grid2()->currentRow(), 2);
    }

    // A move writes the body typed in the boxes, checked as a register checks
    // it; what it did not write stays marked unsaved.
    void moveWithUnsavedEdits_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("toTop");
        QTest::addColumn<QList<PromptAnswer>>("answers");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<bool>("unsaved");
        const QByteArray bEdited = ListFixture::Rec("b", "97/05/02 10:00", {"new b"});
        using Answers = QList<PromptAnswer>;
        QTest::newRow("first row to the top")
            << "b"
            << "new b" << true << Answers{PromptAnswer::Ok} << bEdited + kA << false;
        QTest::newRow("to the end")
            << "b"
            << "new b" << false << Answers{PromptAnswer::Ok} << kA + bEdited << false;
        // The header keeps the index's title: the typed one is not written.
        QTest::newRow("title edited too")
            << "b2"
            << "new b" << false << Answers{PromptAnswer::Ok} << kA + bEdited << true;
        // Characters the file cannot hold: refused, nothing moved.
        QTest::newRow("café 😀 in the body")
            << "b" << u"café 😀"_qs << false << Answers{PromptAnswer::Ok, PromptAnswer::Ok}
            << kB + kA << true;
        // A line read as a header next time: asked; No moves nothing.
        QTest::newRow("header-like line, go back")
            << "b"
            << "x\n[see] 5/4 at 3:00" << false << Answers{PromptAnswer::Ok, PromptAnswer::No}
            << kB + kA << true;
        QTest::newRow("header-like line, move anyway")
            << "b"
            << "x\n[see] 5/4 at 3:00" << false << Answers{PromptAnswer::Ok, PromptAnswer::Yes}
            << kA + ListFixture::Rec("b", "97/05/02 10:00", {"x", "[see] 5/4 at 3:00"}) << false;
    }
    void moveWithUnsavedEdits() {
        QFETCH(QString, title);
        QFETCH(QString, body);
        QFETCH(bool, toTop);
        QFETCH(QList<PromptAnswer>, answers);
        QFETCH(QByteArray, written);
        QFETCH(bool, unsaved);
        f_->StartAll(kB + kA);
        f_->ClickRow(0);
        WindowFixture::SetText(f_->Text1(), body);
        WindowFixture::SetText(f_->Text2(), title);
        // The press on the row asks first; Cancel keeps the edits for the drag.
        f_->Prompts().Answer(PromptAnswer::Cancel);
        for (PromptAnswer answer : answers) f_->Prompts().Answer(answer);
        QVERIFY(f_->DragTo(0, toTop ? 1 : f_->BelowLastRow()));
        QCOMPARE(f_->Prompts().Records().size(), answers.size() + 1);
        QCOMPARE(f_->MemoBytes(), written);
        QCOMPARE(f_->Text1()->toPlainText(), body);
        QCOMPARE(f_->Text2()->toPlainText(), title);
        QCOMPARE(f_->Flag() == EditState::Flag::Unsaved, unsaved);
        QCOMPARE(f_->Window()->MovingHeader(), QString());
    }

    // Sorted without the file, 5 4 3 2 1 is shown for the file 1 2 3 4 5;
    // dragging 4 to the end moves only 4.
    void moveAfterASortNotWritten() {
        QByteArray file;
        QByteArray expected;
        for (int i = 1; i <= 5; ++i) {
            file +=
                ListFixture::Rec(QString::number(i), QStringLiteral("97/05/0%1 10:00").arg(6 - i),
                                 {QStringLiteral("body %1").arg(i)});
        }
        for (int i : {1, 2, 3, 5, 4}) {
            expected +=
                ListFixture::Rec(QString::number(i), QStringLiteral("97/05/0%1 10:00").arg(6 - i),
                                 {QStringLiteral("body %1").arg(i)});
        }
        f_->StartAll(file);
        f_->Prompts().Answer(PromptAnswer::No);
        f_->Action("mnOld")->trigger();
        QCOMPARE(f_->GridTitles(), (QStringList{"5", "4", "3", "2", "1"}));
        f_->Prompts().Answer(PromptAnswer::Ok);
        QVERIFY(f_->DragTo(1, f_->BelowLastRow()));
        QCOMPARE(f_->Prompts().Texts().last(), QStringLiteral("データを最後に移動します。"));
        QCOMPARE(f_->MemoBytes(), expected);
        QCOMPARE(f_->CurrentTitle(), QStringLiteral("4"));
    }

    // A sort or a move that finds the file changed by another program reads
    // the index again; what is typed stays in the boxes.
    void aFileChangedMeanwhileKeepsWhatIsTyped_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("sort written") << "sort";
        QTest::newRow("move of a memo removed meanwhile") << "move";
    }
    void aFileChangedMeanwhileKeepsWhatIsTyped() {
        QFETCH(QString, action);
        const QByteArray added = ListFixture::Rec("new", "97/05/09 10:00", {"from elsewhere"});
        f_->StartAll(kB + kA);
        f_->ClickRow(1);
        WindowFixture::SetText(f_->Text1(), QStringLiteral("body a\nmore"));
        if (action == QLatin1String("sort")) {
            f_->WriteMemoFile(added + kB + kA);
            f_->Prompts().Answer(PromptAnswer::Yes);
            f_->Action("mnSort")->trigger();
            QCOMPARE(f_->MemoBytes(), kA + kB + added);
        } else {
            f_->WriteMemoFile(kB + added);
            f_->Prompts().Answer(PromptAnswer::Cancel).Answer(PromptAnswer::Ok);
            QVERIFY(f_->DragTo(1, 1));
            QVERIFY(f_->Prompts().Texts().contains(
                QStringLiteral("「a」はメモファイルにありません。何も移動していません。")));
            QCOMPARE(f_->MemoBytes(), kB + added);
        }
        QCOMPARE(f_->Text2()->toPlainText(), QStringLiteral("a"));
        QCOMPARE(f_->Text1()->toPlainText(), QStringLiteral("body a\nmore"));
        QCOMPARE(f_->Flag(), EditState::Flag::Unsaved);
        // Registering still writes them: onto a where it is, or, once a is
        // gone, as a new memo after the question.
        f_->Prompts().Clear();
        f_->Prompts().Answer(PromptAnswer::Yes);
        f_->Register();
        const QByteArray edited = ListFixture::Rec("a", "97/05/01 10:00", {"body a", "more"});
        if (action == QLatin1String("sort")) {
            QCOMPARE(f_->MemoBytes(), edited + kB + added);
        } else {
            QVERIFY(f_->Prompts().Texts().first().contains(QStringLiteral("新しいメモとして登録")));
            QCOMPARE(f_->MemoBytes(),
                     ListFixture::Rec("a", "97/05/10 12:30", {"body a", "more"}) + kB + added);
        }
    }

    // A row's drag is no text: the body box does not take it.
    void aRowDragIsNotText() {
        f_->StartAll(kB + kA);
        f_->ClickRow(1);
        const std::unique_ptr<QMimeData> mime(f_->Grid2()->RowDragData(1));
        QVERIFY(!mime->hasText());
        QVERIFY(!ListFixture::DropOn(f_->Text1()->viewport(), mime.get(), QPoint(5, 5)));
        QCOMPARE(f_->Text1()->toPlainText(), QStringLiteral("body a"));
    }

    // Rows dragged from another running Kanvo (another process, another grid)
    // are not this window's rows: neither the index nor the trash takes them.
    void aDropFromElsewhereIsRefused_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("a bare row number") << QByteArray("0");
        QTest::newRow("another process") << QByteArray("1 1 0");
    }
    void aDropFromElsewhereIsRefused() {
        QFETCH(QByteArray, data);
        f_->StartAll(kB + kA);
        f_->ClickRow(0);
        QMimeData mime;
        mime.setData(QLatin1String(IndexGrid::kMemoRowMimeType), data);
        f_->Prompts().Answer(PromptAnswer::Ok).Answer(PromptAnswer::Ok);
        QVERIFY(!ListFixture::DropOn(f_->Grid2()->viewport(), &mime, QPoint(10, 1)));
        QVERIFY(!ListFixture::DropOn(f_->Find<QWidget>(QStringLiteral("Image3(8)")), &mime,
                                     QPoint(5, 5)));
        QVERIFY(f_->Prompts().Records().isEmpty());
        QCOMPARE(f_->MemoBytes(), kB + kA);
    }

    // A body line shaped like a header would split the memo at the next
    // read: the user is told which line and chooses.
    void registerAsksAboutAHeaderLikeLine_data() {
        QTest::addColumn<PromptAnswer>("answer");
        QTest::newRow("register anyway") << PromptAnswer::Yes;
        QTest::newRow("go back") << PromptAnswer::No;
    }
    void registerAsksAboutAHeaderLikeLine() {
        QFETCH(PromptAnswer, answer);
        f_->StartAll(kB);
        f_->ClickRow(0);
        WindowFixture::SetText(f_->Text1(), QStringLiteral("body b\n[see] 5/4 at 3:00\nend"));
        f_->Prompts().Answer(answer);
        f_->Register();
        QCOMPARE(f_->Prompts().Records().size(), 1);
        const QString asked = f_->Prompts().Records().first().text;
        QVERIFY2(asked.contains(QStringLiteral("2行目「[see] 5/4 at 3:00」")), qPrintable(asked));
        QCOMPARE(f_->Prompts().Records().first().buttons, PromptButtons::YesNo);
        const bool yes = answer == PromptAnswer::Yes;
        QCOMPARE(f_->MemoBytes(), yes ? ListFixture::Rec("b", "97/05/02 10:00",
                                                         {"body b", "[see] 5/4 at 3:00", "end"})
                                      : kB);
        QCOMPARE(f_->Flag(), yes ? EditState::Flag::Nothing : EditState::Flag::Unsaved);
        QCOMPARE(f_->Text1()->toPlainText(), QStringLiteral("body b\n[see] 5/4 at 3:00\nend"));
    }

private:
    std::unique_ptr<SafetyFixture> f_;
};

QTEST_MAIN(ListSafetyTest)
#include "list_safety_test.moc"
