// The safety copies (*.BAK, *.$_$) are named after the current file, and a
// name may stand for a file the user works in: a recovery copy opened, a
// tab's file, the target of a Save As. Each row drives the file commands,
// the undo button and the toolbar's whole-file delete over such files and
// compares every file's bytes afterwards.
#include <QAction>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>

#include "common/codepage.h"
#include "kanvo_fixture.h"
#include "memo/window/file_tab_strip.h"

namespace {

// Builds one memo as it stands in a file: title in brackets, a blank, the stamp, then the body,
// with CR LF after the stamp and after the body, in code page 932. Title 別, stamp 97/05/02 10:00
// and body o give "[別] 97/05/02 10:00", CR LF, "o", CR LF.
QByteArray Rec(const QString& title, const QString& stamp, const QString& body) {
    return cp932::Encode(u'[' + title + QStringLiteral("] ") + stamp + QStringLiteral("\r\n") +
                         body + QStringLiteral("\r\n"));
}

const QByteArray kKvn = Rec(u"本物"_qs, "97/05/01 10:00", "k");
const QByteArray kBak = Rec(u"最初の控え"_qs, "97/04/01 10:00", "b");
const QByteArray kUndo = Rec(u"取り消しの控え"_qs, "97/04/02 10:00", "u");
const QByteArray kOther = Rec(u"別"_qs, "97/05/02 10:00", "o");
// Registered on 10 May 1997 at 14:25, the fixture's now.
const QByteArray kOne = Rec(u"一"_qs, "97/05/10 14:25", "1");
// A new memo goes in front of the others: registering 一 and then 二 in KANVO.KVN leaves kTwo + kOne
// + kKvn.
const QByteArray kTwo = Rec(u"二"_qs, "97/05/10 14:25", "2");
// Must stay equal to what the fixture's Read returns for a file that is not there.
const QByteArray kMissing = "<missing>";

enum class Op { Open, Tab, Register, Undo, Revert, SaveAs, DeleteFile, Close };
struct Step {
    Op op;
    // Read according to op: a file name in the program folder for Open and SaveAs, a tab's label
    // for Tab, the title for Register. The other actions leave it empty.
    QString arg = {};
};

struct FileState {
    QString name;
    QByteArray bytes;
};

// The files compared after each row. The list is fixed, so a copy left behind or a file wrongly
// created fails the row even when the row does not mention it.
const QStringList kFiles{"KANVO.KVN", "KANVO.BAK", "KANVO.$_$", "OTHER.KVN", "NEW.KVN"};

}  // namespace

// QtTest passes row values through QVariant, which needs these list types to be declared.
Q_DECLARE_METATYPE(QList<Step>)
Q_DECLARE_METATYPE(QList<FileState>)

class SafetyCopiesTest : public QObject {
    Q_OBJECT
private slots:
    void init() { kanvo_ = std::make_unique<KanvoFixture>(); }
    void cleanup() { kanvo_.reset(); }

    void FileOperationsOverCopyNames_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<QList<FileState>>("expected");  // files not listed are missing
        QTest::addColumn<QString>("told");  // the start of the last message, empty = none

        // KANVO.$_$ is here the file being edited. Registering puts 一 before 取り消しの控え, and the undo
        // step changes nothing, so kOne + kUndo is still there after the close.
        QTest::newRow("undo copy opened: register, undo and close keep it")
            << "OTHER.KVN"
            << QList<Step>{{Op::Open, "KANVO.$_$"},
                           {Op::Register, u"一"_qs},
                           {Op::Undo},
                           {Op::Close}}
            << QList<FileState>{{"KANVO.KVN", kKvn},
                                {"KANVO.BAK", kBak},
                                {"KANVO.$_$", kOne + kUndo},
                                {"OTHER.KVN", kOther}}
            << QString();
        // The same with KANVO.BAK and the revert command: the registration stays, and KANVO.$_$
        // beside it keeps its bytes.
        QTest::newRow("initial copy opened: register, revert and close keep both copies")
            << "OTHER.KVN"
            << QList<Step>{{Op::Open, "KANVO.BAK"},
                           {Op::Register, u"一"_qs},
                           {Op::Revert},
                           {Op::Close}}
            << QList<FileState>{{"KANVO.KVN", kKvn},
                                {"KANVO.BAK", kOne + kBak},
                                {"KANVO.$_$", kUndo},
                                {"OTHER.KVN", kOther}}
            << QString();
        QTest::newRow("opening one recovery copy keeps the other")
            << "OTHER.KVN"
            << QList<Step>{{Op::Open, "KANVO.BAK"}, {Op::Open, "KANVO.$_$"}, {Op::Close}}
            << QList<FileState>{{"KANVO.KVN", kKvn},
                                {"KANVO.BAK", kBak},
                                {"KANVO.$_$", kUndo},
                                {"OTHER.KVN", kOther}}
            << QString();
        // Started on KANVO.KVN, the two copy-named files are its stale copies.
        QTest::newRow("save as the initial copy's name is refused; undo still works")
            << "KANVO.KVN"
            << QList<Step>{{Op::Register, u"一"_qs}, {Op::SaveAs, "KANVO.BAK"}, {Op::Undo}}
            << QList<FileState>{{"KANVO.KVN", kKvn}, {"KANVO.BAK", kKvn}, {"OTHER.KVN", kOther}}
            << u"「KANVO.BAK」は KANVO.KVN の控えに使う名前"_qs;
        // The two copies hold different moments: KANVO.BAK the file before the first registration,
        // kKvn, and KANVO.$_$ the file before the last one, kOne + kKvn. The contents they had at
        // the start, kBak and kUndo, are replaced by then.
        QTest::newRow("save as the undo copy's name is refused; the registrations stay")
            << "KANVO.KVN"
            << QList<Step>{{Op::Register, u"一"_qs},
                           {Op::Register, u"二"_qs},
                           {Op::SaveAs, "KANVO.$_$"}}
            << QList<FileState>{{"KANVO.KVN", kTwo + kOne + kKvn},
                                {"KANVO.BAK", kKvn},
                                {"KANVO.$_$", kOne + kKvn},
                                {"OTHER.KVN", kOther}}
            << u"「KANVO.$_$」は KANVO.KVN の控えに使う名前"_qs;
        // The source keeps its registration here, and NEW.KVN gets the same bytes. KANVO.$_$ still
        // holds kUndo, so saving removed no file that merely has a copy's name.
        QTest::newRow("save as from the initial copy keeps it and the undo copy")
            << "OTHER.KVN"
            << QList<Step>{{Op::Open, "KANVO.BAK"},
                           {Op::Register, u"一"_qs},
                           {Op::SaveAs, "NEW.KVN"}}
            << QList<FileState>{{"KANVO.KVN", kKvn},
                                {"KANVO.BAK", kOne + kBak},
                                {"KANVO.$_$", kUndo},
                                {"OTHER.KVN", kOther},
                                {"NEW.KVN", kOne + kBak}}
            << u"メモを"_qs;
        // Saving elsewhere moves the registration: OTHER.KVN ends as kOne + kKvn in place of its
        // own memo, KANVO.KVN is back at kKvn, and both copies are gone.
        QTest::newRow("save as onto the second tab's file")
            << "KANVO.KVN" << QList<Step>{{Op::Register, u"一"_qs}, {Op::SaveAs, "OTHER.KVN"}}
            << QList<FileState>{{"KANVO.KVN", kKvn}, {"OTHER.KVN", kOne + kKvn}} << u"メモを"_qs;
        // KANVO.KVN goes from kKvn to kOne + kKvn, is deleted, comes back by undo and ends at kKvn
        // by revert, so the initial state has to survive the deletion.
        QTest::newRow("a whole-file deletion undone can still be reverted")
            << "KANVO.KVN"
            << QList<Step>{{Op::Register, u"一"_qs}, {Op::DeleteFile}, {Op::Undo}, {Op::Revert}}
            << QList<FileState>{{"KANVO.KVN", kKvn}, {"OTHER.KVN", kOther}} << QString();
        QTest::newRow("the undo copy opened cannot be deleted as a whole")
            << "OTHER.KVN" << QList<Step>{{Op::Open, "KANVO.$_$"}, {Op::DeleteFile}}
            << QList<FileState>{{"KANVO.KVN", kKvn},
                                {"KANVO.BAK", kBak},
                                {"KANVO.$_$", kUndo},
                                {"OTHER.KVN", kOther}}
            << u"メモファイルを削除できませんでした。"_qs;
        // KANVO.$_$ keeps its tab after the switch to KANVO.KVN, whose own
        // copy name it is: registering there makes no undo copy over it.
        QTest::newRow("a tab's file named like the current file's undo copy")
            << "OTHER.KVN" << QList<Step>{{Op::Open, "KANVO.$_$"},  {Op::Tab, "KANVO"},
                                          {Op::Register, u"一"_qs}, {Op::Undo},
                                          {Op::Tab, "OTHER"},       {Op::Close}}
            << QList<FileState>{{"KANVO.KVN", kOne + kKvn},
                                {"KANVO.$_$", kUndo},
                                {"OTHER.KVN", kOther}}
            << QString();
    }
    void FileOperationsOverCopyNames() {
        QFETCH(QString, start);
        QFETCH(QList<Step>, steps);
        QFETCH(QList<FileState>, expected);
        QFETCH(QString, told);
        kanvo_->Write("KANVO.KVN", kKvn);
        kanvo_->Write("KANVO.BAK", kBak);
        kanvo_->Write("KANVO.$_$", kUndo);
        kanvo_->Write("OTHER.KVN", kOther);
        kanvo_->Start(start);
        MainWindow* w = kanvo_->Window();
        w->show();
        // The tab and button steps need a window that is laid out and on screen.
        QVERIFY(QTest::qWaitForWindowExposed(w));

        for (const Step& step : steps) Run(step);

        for (const QString& name : kFiles) {
            QByteArray want = kMissing;
            for (const FileState& file : expected) {
                if (file.name == name) want = file.bytes;
            }
            QVERIFY2(
                kanvo_->Read(name) == want,
                qPrintable(
                    QStringLiteral("%1 holds:\n%2").arg(name, cp932::Decode(kanvo_->Read(name)))));
        }
        // What the program told, without the file dialogs and the deletion's
        // own question.
        QStringList texts;
        for (const PromptRecord& record : kanvo_->Prompts().Records()) {
            if (record.kind == QStringLiteral("message") &&
                !record.text.endsWith(u"を削除します！"_qs)) {
                texts << record.text;
            }
        }
        if (told.isEmpty()) {
            // With no text expected, a message left after the filter fails the row. Otherwise only
            // the last one is checked, and only its beginning.
            QVERIFY2(texts.isEmpty(), qPrintable(texts.join(u'\n')));
        } else {
            QVERIFY(!texts.isEmpty());
            QVERIFY2(texts.last().startsWith(told), qPrintable(texts.last()));
        }
        QCOMPARE(kanvo_->Prompts().Unexpected(), 0);
    }

private:
    void Run(const Step& step) {
        MainWindow* w = kanvo_->Window();
        switch (step.op) {
            case Op::Open:
                // The path is queued first, because the file dialog asks for it during trigger.
                kanvo_->Prompts().File(kanvo_->Path(step.arg));
                Action("mnOpen")->trigger();
                break;
            case Op::Tab: {
                QTabBar* bar = kanvo_->Find<FileTabStrip>(QStringLiteral("TabStrip1"))->Bar();
                int index = -1;
                for (int i = 0; i < bar->count(); ++i) {
                    // Labels are compared whole, so KANVO is not taken for a longer label that
                    // starts with it. Without a match index stays -1, and the check below names
                    // the label.
                    if (bar->tabText(i) == step.arg) index = i;
                }
                QVERIFY2(index >= 0, qPrintable(step.arg));
                QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                                  bar->tabRect(index).center());
                break;
            }
            case Op::Register:
                // The body follows the title so that the stored memo equals kOne or kTwo: 一 gets
                // "1" and every other title "2". A third title would need a body and a constant of
                // its own.
                kanvo_->Type(step.arg, step.arg == u"一"_qs ? "1" : "2");
                QCOMPARE(w->RegisterMemo(), RegisterResult::Registered);
                break;
            case Op::Undo:
                // click does nothing on a disabled button, so a row with nothing to undo passes
                // this step and is judged by the file bytes.
                kanvo_->Find<QPushButton>(QStringLiteral("SSCommand1"))->click();
                break;
            case Op::Revert:
                // A disabled command is not there to choose.
                Action("mnOrg")->trigger();
                break;
            case Op::SaveAs:
                kanvo_->Prompts().File(kanvo_->Path(step.arg));
                Action("mnSave")->trigger();
                break;
            case Op::DeleteFile: {
                // An empty title box makes the trash delete the whole file.
                kanvo_->Type(QString(), QString());
                kanvo_->Prompts().Answer(PromptAnswer::Ok);
                QWidget* trash = kanvo_->Image(8);
                // A press and a release sent straight to the label make one click. The release
                // names the left button but reports no button still held, as a real one does.
                for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                    QMouseEvent event(
                        type, QPointF(5, 5), trash->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                        Qt::NoModifier);
                    QCoreApplication::sendEvent(trash, &event);
                }
                break;
            }
            case Op::Close:
                // close returns false when the window refuses to close, so this also shows that no
                // unsaved text held it back.
                QVERIFY(w->close());
                break;
        }
    }
    QAction* Action(const char* name) const {
        // Find ends the run when the name is unknown, so the callers use the result without a
        // check.
        return kanvo_->Find<QAction>(QString::fromLatin1(name));
    }

    std::unique_ptr<KanvoFixture> kanvo_;
};

QTEST_MAIN(SafetyCopiesTest)
#include "safety_copies_test.moc"
