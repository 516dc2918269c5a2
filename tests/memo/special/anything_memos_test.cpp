/*
 * Drives the memo window through simulated clicks and scripted dialogs to check two features.
 * Picking a file puts its path in the body and a star in the title, ready to be registered as a
 * memo. Clicking toolbar image 4 copies the current title and body into a popup, held in one of
 * five slots that are filled in turn, so a sixth popup replaces the first. Each test works on its
 * own fixture and calls Start before it touches the window.
 */
#include "memo/special/anything_memos.h"

#include <QAction>
#include <QDir>
#include <QPlainTextEdit>

#include "common/codepage.h"
#include "common/platform/ui/window_frame.h"
#include "kanvo_fixture.h"
#include "memo/special/popup_window.h"
#include "memo/special/special_toolbar.h"
#include "memo/window/edit_state.h"

namespace {

void ClickImage(QWidget* image) {
    QTest::mousePress(image, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(image, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

const QString kFilter = QStringLiteral(
    "All Files (*.*)|*.*|WAVE File (*.WAV)|*.WAV|JPeg File (*.JPG)|*.JPG|"
    "MPeg File (*.MPG)|*.MPG|");

// A window of this size in the middle of the 1024 x 768 screen, in whole pixels.
QRect Centred(int width, int height) {
    // Rounded to whole pixels and back, because a window sits on whole pixels: for a height of
    // 2625 the top is 4447 twips, which is not a multiple of 15.
    return twips::RectInTwips(
        twips::ToPixels((15360 - width) / 2, (11520 - height) / 2, width, height));
}

}  // namespace

// Qt Test runs each private slot as a test, with init and cleanup around each data row; a slot
// whose name ends in _data supplies the rows for its namesake.
class AnythingMemosTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        kanvo_ = std::make_unique<KanvoFixture>();
        // Fixed margins make the outer sizes independent of the desktop's frame.
        // TextBoxFollowsAResize changes them, so they are set again for each test.
        window_frame::SetMarginsForTesting(QMargins(2, 15, 2, 2));
    }
    // Without this, the next init would build its fixture while the old one was still alive.
    void cleanup() { kanvo_.reset(); }

    void PickedFileBecomesAnAnythingMemo_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("toolbar image 1") << "Image3(1)";
        QTest::newRow("mnNandemo") << "mnNandemo";
        QTest::newRow("mnToroku") << "mnToroku";
    }
    void PickedFileBecomesAnAnythingMemo() {
        QFETCH(QString, how);
        kanvo_->Start();
        const QString memoDir = kanvo_->Window()->MemoFileDir();
        QTemporaryDir elsewhere;
        const auto run = [&] {
            // Moves away from the memo folder first, so the later check on the current folder
            // proves that both picking and cancelling come back to it.
            QDir::setCurrent(elsewhere.path());
            if (how.startsWith(QStringLiteral("Image3"))) {
                ClickImage(kanvo_->Image(1));
            } else {
                kanvo_->Find<QAction>(how)->trigger();
            }
        };
        ScriptedPrompts& prompts = kanvo_->Prompts();
        const QString picked = QStringLiteral("/home/共有/見積書 1997.xls");
        // The answer must be queued before run opens the dialog.
        prompts.File(picked);
        run();
        QCOMPARE(prompts.Records().size(), 1);
        QCOMPARE(prompts.Records()[0].kind, QStringLiteral("open"));
        QCOMPARE(prompts.Records()[0].title, QStringLiteral("何でもメモ登録"));
        QCOMPARE(prompts.Records()[0].text, kFilter);
        QCOMPARE(kanvo_->Window()->TitleBox()->toPlainText(), QStringLiteral("☆"));
        QCOMPARE(kanvo_->Window()->BodyBox()->toPlainText(), picked + u'\n');
        QVERIFY(kanvo_->Window()->Edit().IsUnsaved());
        QCOMPARE(QDir::currentPath(), QDir(memoDir).absolutePath());

        // Registered, the body keeps the path and its line break.
        kanvo_->Window()->TitleBox()->setPlainText(QStringLiteral("☆見積書"));
        QCOMPARE(kanvo_->Window()->RegisterMemo(), RegisterResult::Registered);
        // The body's own line break becomes the first CR LF after the path; the second one ends
        // the entry.
        QCOMPARE(kanvo_->Read(QStringLiteral("KANVO.KVN")),
                 cp932::Encode(QStringLiteral("[☆見積書] 97/05/10 14:25\r\n") + picked +
                               QStringLiteral("\r\n\r\n")));

        // Cancelled: the boxes stay as they are; the folder still comes back.
        kanvo_->Type(QStringLiteral("買い物"), QStringLiteral("牛乳"));
        prompts.File(std::nullopt);
        run();
        QCOMPARE(kanvo_->Window()->TitleBox()->toPlainText(), QStringLiteral("買い物"));
        QCOMPARE(kanvo_->Window()->BodyBox()->toPlainText(), QStringLiteral("牛乳"));
        QCOMPARE(QDir::currentPath(), QDir(memoDir).absolutePath());
    }

    void SixPopupsInARow() {
        kanvo_->Start();
        AnythingMemos* anything = kanvo_->Memos().anything;
        QCOMPARE(anything->PopupCounter(), 1);
        // QPointer turns null when its popup is deleted, which is how the test later sees that the
        // first one is gone.
        QList<QPointer<PopupWindow>> first;
        for (int i = 1; i <= 5; ++i) {
            kanvo_->Type(QStringLiteral("メモ%1").arg(i), QStringLiteral("本文%1\n二行目").arg(i));
            ClickImage(kanvo_->Image(4));
            PopupWindow* popup = anything->Popup(i);
            QVERIFY(popup);
            QVERIFY(popup->isVisible());
            // Slots 1 to 5 carry the names Form6 to Form10.
            QCOMPARE(popup->objectName(), QStringLiteral("Form%1").arg(i + 5));
            QCOMPARE(popup->windowTitle(), QStringLiteral("メモ%1").arg(i));
            QCOMPARE(popup->TextBox()->toPlainText(), QStringLiteral("本文%1\n二行目").arg(i));
            first << popup;
        }
        // After slot 5 the counter wraps to 1, the slot the next popup will take.
        QCOMPARE(anything->PopupCounter(), 1);
        // The user moves and enlarges the first one.
        first[0]->setGeometry(first[0]->geometry().adjusted(-40, -30, 60, 50));
        // A reused window could give itself away by this text or the moved frame; the sixth popup
        // must have its own text and the centred start size.
        first[0]->TextBox()->setPlainText(QStringLiteral("書き換えた"));

        kanvo_->Type(QStringLiteral("メモ6"), QStringLiteral("本文6"));
        ClickImage(kanvo_->Image(4));
        QVERIFY(first[0].isNull());  // closed, and a new Form6 opened
        PopupWindow* sixth = anything->Popup(1);
        QCOMPARE(sixth->objectName(), QStringLiteral("Form6"));
        QCOMPARE(sixth->windowTitle(), QStringLiteral("メモ6"));
        QCOMPARE(sixth->TextBox()->toPlainText(), QStringLiteral("本文6"));
        QCOMPARE(window_frame::OuterTwips(sixth), Centred(4020, 2625));
        for (int i = 2; i <= 5; ++i) {
            QCOMPARE(anything->Popup(i), first[i - 1].data());
            QCOMPARE(first[i - 1]->windowTitle(), QStringLiteral("メモ%1").arg(i));
        }
        QCOMPARE(anything->PopupCounter(), 2);
        // The memo and the file are untouched by the popups.
        QCOMPARE(kanvo_->Read(QStringLiteral("KANVO.KVN")), QByteArray("<missing>"));
    }

    void EmptyTitleOrBodyShowsNothing_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::newRow("no title") << ""
                                  << "本文";
        QTest::newRow("no body") << "題名"
                                 << "";
        QTest::newRow("neither") << ""
                                 << "";
    }
    void EmptyTitleOrBodyShowsNothing() {
        QFETCH(QString, title);
        QFETCH(QString, body);
        kanvo_->Start();
        kanvo_->Type(title, body);
        ClickImage(kanvo_->Image(4));
        // A refused click must leave the counter at 1 too, so that no slot is skipped.
        QCOMPARE(kanvo_->Memos().anything->PopupCounter(), 1);
        for (int i = 1; i <= 5; ++i) QVERIFY(!kanvo_->Memos().anything->Popup(i));
    }

    void PopupSizesFontsAndColours() {
        kanvo_->Start();
        struct Look {
            int width, height;
            bool yellowWindow;
            QString font;
            double points;
        } looks[] = {
            {4020, 2625, true, "ＭＳ Ｐゴシック", 9}, {4020, 2610, false, "ＭＳ 明朝", 9.75},
            {4005, 2640, true, "ＭＳ 明朝", 9.75},    {3945, 2595, false, "ＭＳ 明朝", 9.75},
            {3960, 2520, false, "ＭＳ 明朝", 9.75},
        };
        const QColor yellow(0xFF, 0xFF, 0xC0);
        for (int i = 0; i < 5; ++i) {
            // The slot number alone selects the look. The popup is not shown, so the sizes checked
            // are those set at construction.
            PopupWindow popup(i + 1, QStringLiteral("題"), QStringLiteral("本文"));
            const Look& look = looks[i];
            QCOMPARE(window_frame::OuterTwips(&popup), Centred(look.width, look.height));
            // Comparing the two truth values also catches a window that is yellow where it should
            // not be.
            QCOMPARE(popup.palette().color(QPalette::Window) == yellow, look.yellowWindow);
            QVERIFY(!(popup.windowFlags() & Qt::WindowMaximizeButtonHint));
            QPlainTextEdit* text = popup.TextBox();
            QCOMPARE(text->objectName(), QStringLiteral("Text1"));
            QCOMPARE(text->palette().color(QPalette::Base), yellow);
            QCOMPARE(text->font().family(), look.font);
            QCOMPARE(text->font().pointSizeF(), look.points);
            QCOMPARE(text->pos(), QPoint(0, 0));
            // Full width; the window's height less 325 twips.
            QCOMPARE(text->width(), popup.width());
            QCOMPARE(text->height(), twips::ToPixels(look.height - 325));
        }
    }

    void TextBoxFollowsAResize() {
        kanvo_->Start();
        PopupWindow popup(2, QStringLiteral("題"), QStringLiteral("本文"));
        popup.show();
        QVERIFY(QTest::qWaitForWindowExposed(&popup));
        popup.resize(twips::ToPixels(6000), twips::ToPixels(4000));
        QCOMPARE(popup.TextBox()->width(), popup.width());
        // The box is measured from the outer height, while resize sets the inside one, so the
        // frame has to be counted in before 325 is taken off.
        QCOMPARE(popup.TextBox()->height(),
                 twips::ToPixels(window_frame::OuterTwips(&popup).height() - 325));
        // A frame taller than 325 twips: the box still ends at the window's bottom.
        window_frame::SetMarginsForTesting(QMargins(4, 30, 4, 4));
        // The frame now takes 30 + 4 pixels, or 510 twips, so the outer height less 325 would
        // exceed the inside height. The size must also differ from the last one, or Qt sends no
        // resize event.
        popup.resize(twips::ToPixels(5000), twips::ToPixels(3000));
        QCOMPARE(popup.TextBox()->height(), popup.height());
    }

private:
    std::unique_ptr<KanvoFixture> kanvo_;
};

// The moc include below is needed because a class with Q_OBJECT is defined in this source.
QTEST_MAIN(AnythingMemosTest)
#include "anything_memos_test.moc"
