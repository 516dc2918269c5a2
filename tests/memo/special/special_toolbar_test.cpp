/*
 * Drives the toolbar's images with synthetic mouse and drop events, and the menu items through
 * their actions, then checks what is left in memo files, prompts, undo state and calendar
 * launches. Each test writes its memo files through the fixture first, calls Start to open the
 * window, and queues prompt answers before the click that raises the prompts. The deadline dialog,
 * the program launcher and the closer are replaced by lambdas that count or record calls in the
 * test object. File contents are compared as cp932 bytes, so line ends and record order count as
 * well as the text.
 */
#include "memo/special/special_toolbar.h"

#include <QAction>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>

#include "common/codepage.h"
#include "kanvo_fixture.h"
#include "memo/special/toolbar_art.h"
#include "memo/window/edit_state.h"

namespace {

// Each constant is one complete record: a header line and one body line, both ending in CR LF.
// Tests join them with + to build a file and compare against the same joins, so a deletion that
// touched a neighbouring byte would show up.
const QByteArray kFirst = cp932::Encode(u"[買い物] 97/05/04 12:30\r\n牛乳\r\n");
const QByteArray kMiddle = cp932::Encode(u"[電話] 97/05/03 09:00\r\n℡03-1234-5678\r\n");
const QByteArray kLast = cp932::Encode(u"[旅行] 97/05/01 08:00\r\n切符\r\n");

// Sends one event straight to the widget and returns after it has been handled, so a test can
// check the effect on the next line. A release or move reports no buttons as held, while a press
// reports the button itself, which matches what Qt delivers for a single button.
void SendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, QPoint at = {5, 5}) {
    QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)), button,
                      type == QEvent::MouseButtonRelease || type == QEvent::MouseMove
                          ? Qt::NoButton
                          : Qt::MouseButtons(button),
                      Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}
void Hover(QWidget* w) {
    SendMouse(w, QEvent::MouseMove, Qt::NoButton);
}
// Press and release both land at the default point (5, 5), so the click ends inside the image and
// its action runs. A release outside the image runs nothing, as PressedPictureWhileHeldDown
// checks.
void ClickImage(QWidget* image, Qt::MouseButton button = Qt::LeftButton) {
    SendMouse(image, QEvent::MouseButtonPress, button);
    SendMouse(image, QEvent::MouseButtonRelease, button);
}

}  // namespace

// Qt Test calls init before and cleanup after every test function, and again for each row of a
// _data table. Rows therefore never share a window, memo files or counters.
class SpecialToolbarTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        kanvo_ = std::make_unique<KanvoFixture>();
        launched_.clear();
        closes_ = 0;
        asked_ = 0;
        deadline_.clear();
        // The asker outlives a single test because it is not stored in the fixture, so it is set
        // again here each time. It returns whatever deadline_ holds at the moment of asking. A
        // test that wants a deadline sets deadline_ before the click; left empty, it acts as a
        // cancelled dialog.
        DeadlineDialog::SetAskerForTesting([this](const QDateTime&, QWidget*) {
            ++asked_;
            return deadline_;
        });
    }
    void cleanup() { kanvo_.reset(); }

    void ToolbarStateAndPictures() {
        Start();
        // The ten images split into seven enabled ones here, two disabled ones (2 and 9) and the
        // hidden image 6.
        for (int i : {0, 1, 3, 4, 5, 7, 8})
            QVERIFY2(kanvo_->Image(i)->isEnabled(), qPrintable(QString::number(i)));
        for (int i : {2, 9}) {
            QVERIFY2(!kanvo_->Image(i)->isEnabled(), qPrintable(QString::number(i)));
        }
        QVERIFY(kanvo_->Image(6)->isHidden());
        for (const char* name : {"mnDel", "mnHozu", "mnSetHZ", "mnNandemo", "mnToroku", "mnDr",
                                 "mnSet", "mnSound", "mnTel"}) {
            QVERIFY2(kanvo_->Window()->findChild<QAction*>(QLatin1String(name))->isEnabled(), name);
        }
        for (const char* name : {"mnHyper"}) {
            QVERIFY2(!kanvo_->Window()->findChild<QAction*>(QLatin1String(name))->isEnabled(),
                     name);
        }
        // Every picture is drawn at the device resolution and the pressed one differs.
        for (int i = 0; i < 10; ++i) {
            // A picture of 25 logical units at a ratio of 2.0 must hold 50 by 50 real pixels.
            // Checking only the logical size would let a stretched low-resolution picture pass.
            const QPixmap normal = toolbar_art::Picture(i, 25, 2.0, false);
            const QPixmap pressed = toolbar_art::Picture(i, 25, 2.0, true);
            QCOMPARE(normal.size(), QSize(50, 50));
            QCOMPARE(normal.devicePixelRatio(), 2.0);
            QVERIFY(normal.toImage() != pressed.toImage());
            QVERIFY(!kanvo_->Image(i)->pixmap().isNull());
        }
    }

    void TooltipsMoveBetweenImagesAndBack() {
        Start();
        auto* panel = kanvo_->Find<QLabel>(QStringLiteral("SSPanel1"));
        SpecialToolbar* toolbar = kanvo_->Memos().toolbar;
        // -1 stands for no remembered image; otherwise the value is the index of the image whose
        // caption was last shown.
        QCOMPARE(toolbar->LastTooltipIndex(), -1);
        struct Step {
            int image;
            QString caption;
        } steps[] = {{5, QStringLiteral("ｽｹｼﾞｭｰﾙｶﾚﾝﾀﾞｰ")},
                     {8, QStringLiteral("メモ消去")},
                     {0, QStringLiteral("音メモ")},  // images without an action too
                     {9, QStringLiteral("アウトライン表示")}};
        // The pointer goes from image to image with no stop on the background, so each step must
        // replace the caption and move the panel. The panel takes its left edge from the image,
        // while its top stays at 480 twips.
        for (const Step& step : steps) {
            Hover(kanvo_->Image(step.image));
            QVERIFY(!panel->isHidden());
            QCOMPARE(panel->text(), step.caption);
            QCOMPARE(twips::GeometryInTwips(panel).x(),
                     twips::GeometryInTwips(kanvo_->Image(step.image)).x());
            QCOMPARE(twips::GeometryInTwips(panel).y(), 480);
            QCOMPARE(toolbar->LastTooltipIndex(), step.image);
        }
        // The body box hides the panel but does not forget the image, so
        // moving back onto it shows nothing new.
        QEvent enter(QEvent::Enter);
        // Only the enter event is sent to the body box, with no mouse move, so hiding the panel
        // must depend on that event alone.
        QCoreApplication::sendEvent(kanvo_->Window()->BodyBox(), &enter);
        QVERIFY(panel->isHidden());
        Hover(kanvo_->Image(9));
        QVERIFY(panel->isHidden());
        // The window background hides it and forgets; then it shows again.
        Hover(kanvo_->Image(9)->parentWidget());
        QVERIFY(panel->isHidden());
        QCOMPARE(toolbar->LastTooltipIndex(), -1);
        Hover(kanvo_->Image(9));
        QVERIFY(!panel->isHidden());
        QCOMPARE(panel->text(), QStringLiteral("アウトライン表示"));
    }

    void PressedPictureWhileHeldDown() {
        Start();
        QLabel* image = kanvo_->Image(8);
        // Both pictures are copied before the press, because the press swaps the pixmap that the
        // image shows.
        const QImage normal = image->pixmap().toImage();
        const QImage pressed =
            kanvo_->Find<QLabel>(QStringLiteral("Image4(8)"))->pixmap().toImage();
        Hover(image);
        SendMouse(image, QEvent::MouseButtonPress, Qt::RightButton);
        QVERIFY(kanvo_->Memos().toolbar->RightButtonDown());
        QVERIFY(kanvo_->Find<QLabel>(QStringLiteral("SSPanel1"))->isHidden());
        QCOMPARE(image->pixmap().toImage(), pressed);
        // While image 8 is held down, Image5 keeps its normal picture, which is what the release
        // outside is then checked against on image 8.
        QCOMPARE(kanvo_->Find<QLabel>(QStringLiteral("Image5"))->pixmap().toImage(), normal);
        // Released outside the image: the picture comes back, nothing runs.
        SendMouse(image, QEvent::MouseButtonRelease, Qt::RightButton, QPoint(-20, -20));
        QCOMPARE(image->pixmap().toImage(), normal);
        QCOMPARE(kanvo_->Prompts().Records().size(), 0);
        // A second press with the left button must clear the right-button flag, or a later left
        // click would be taken for a right one.
        SendMouse(image, QEvent::MouseButtonPress, Qt::LeftButton);
        QVERIFY(!kanvo_->Memos().toolbar->RightButtonDown());
    }

    // Each row deletes a different position, because the bytes before and after the removed record
    // are copied separately. For the middle row, kFirst + kLast must remain with nothing between
    // them.
    void DeleteOneMemo_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QByteArray>("left");
        QTest::newRow("first") << 0 << u"買い物"_qs << kMiddle + kLast;
        QTest::newRow("middle") << 1 << u"電話"_qs << kFirst + kLast;
        QTest::newRow("last") << 2 << u"旅行"_qs << kFirst + kMiddle;
    }
    void DeleteOneMemo() {
        QFETCH(int, row);
        QFETCH(QString, title);
        QFETCH(QByteArray, left);
        kanvo_->Write("KANVO.KVN", kFirst + kMiddle + kLast);
        Start();
        kanvo_->SelectRow(row);
        // The answer has to be queued before the click, since the prompt is raised and answered
        // while the release event is still being handled.
        kanvo_->Prompts().Answer(PromptAnswer::Ok);
        ClickImage(kanvo_->Image(8));
        QCOMPARE(kanvo_->Prompts().Records().size(), 1);
        const PromptRecord& asked = kanvo_->Prompts().Records().first();
        QCOMPARE(asked.text, u"「"_qs + title + u"」を削除していいですか？"_qs);
        QCOMPARE(asked.buttons, PromptButtons::OkCancel);
        QCOMPARE(asked.icon, PromptIcon::Question);
        QCOMPARE(kanvo_->Read("KANVO.KVN"), left);
        // The .BAK copy holds all three records, so it was taken from the file as it stood before
        // the deletion.
        QCOMPARE(kanvo_->Read("KANVO.BAK"), kFirst + kMiddle + kLast);
        QCOMPARE(kanvo_->Rows(), 2);
        QVERIFY(kanvo_->Window()->findChild<QAction*>(QStringLiteral("mnOrg"))->isEnabled());
        QCOMPARE(kanvo_->Window()->Document().Undo(), UndoState::Change);
        QCOMPARE(EditState::ForeColor(kanvo_->Find<QPushButton>(QStringLiteral("SSCommand1"))),
                 quint32(0xFF0000));
        // Undo brings the memo back.
        kanvo_->Find<QPushButton>(QStringLiteral("SSCommand1"))->click();
        QCOMPARE(kanvo_->Read("KANVO.KVN"), kFirst + kMiddle + kLast);
        QCOMPARE(kanvo_->Rows(), 3);
    }

    void DeleteCancelledChangesNothing() {
        kanvo_->Write("KANVO.KVN", kFirst + kLast);
        Start();
        kanvo_->SelectRow(0);
        kanvo_->Prompts().Answer(PromptAnswer::Cancel);
        kanvo_->Window()->findChild<QAction*>(QStringLiteral("mnDel"))->trigger();
        QCOMPARE(kanvo_->Prompts().Records().size(), 1);
        QCOMPARE(kanvo_->Read("KANVO.KVN"), kFirst + kLast);
        // The fixture's Read gives the text <missing> for a file that does not exist. A cancelled
        // deletion must leave no backup behind, and nothing to undo.
        QCOMPARE(kanvo_->Read("KANVO.BAK"), QByteArray("<missing>"));
        QCOMPARE(kanvo_->Window()->Document().Undo(), UndoState::None);
    }

    // The first character of the title selects the question: ♪ asks about a sound file and ≡ about
    // a drawing. Each kind is run with both answers.
    void DeleteWithMediaFile_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("media");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("yes");
        const QString sound = u"音声ファイルも消しますか"_qs;
        const QString drawing = u"手書きメモファイルも消しますか"_qs;
        QTest::newRow("sound, yes") << u"♪会議"_qs << "97051001.WAV" << sound << true;
        QTest::newRow("sound, no") << u"♪会議"_qs << "97051001.WAV" << sound << false;
        QTest::newRow("drawing, yes") << u"≡地図"_qs << "97051001.BMP" << drawing << true;
        QTest::newRow("drawing, no") << u"≡地図"_qs << "97051001.BMP" << drawing << false;
    }
    void DeleteWithMediaFile() {
        QFETCH(QString, title);
        QFETCH(QString, media);
        QFETCH(QString, question);
        QFETCH(bool, yes);
        // The media file is named by the memo's body line, so the body must match the name of the
        // file written below.
        const QByteArray memo =
            cp932::Encode(u"["_qs + title + u"] 97/05/09 10:00\r\n"_qs + media + u"\r\n"_qs);
        kanvo_->Write("KANVO.KVN", memo + kLast);
        kanvo_->Write(media, "RIFF");
        // Selecting a drawing shows its picture, so it must be one.
        if (media.endsWith(u".BMP"))
            QVERIFY(QImage(4, 4, QImage::Format_RGB32).save(kanvo_->Path(media)));
        Start();
        kanvo_->SelectRow(0);
        // Two answers are queued in the order of the prompts: the first confirms deleting the
        // memo, the second decides about the media file.
        kanvo_->Prompts()
            .Answer(PromptAnswer::Ok)
            .Answer(yes ? PromptAnswer::Yes : PromptAnswer::No);
        ClickImage(kanvo_->Image(8));
        QCOMPARE(kanvo_->Prompts().Records().size(), 2);
        const PromptRecord& asked = kanvo_->Prompts().Records().at(1);
        QCOMPARE(asked.text, question);
        QCOMPARE(asked.buttons, PromptButtons::YesNo);
        QCOMPARE(asked.icon, PromptIcon::Question);
        QCOMPARE(kanvo_->Read("KANVO.KVN"), kLast);
        QCOMPARE(QFile::exists(kanvo_->Path(media)), !yes);
        // Once the media file is deleted too, undo is no longer offered. Keeping the file leaves
        // the ordinary undo of a change.
        QCOMPARE(kanvo_->Window()->Document().Undo(), yes ? UndoState::None : UndoState::Change);
    }

    // The body is plain text that happens to equal the name of an existing file. Without a dot it
    // must not be taken for a media file, even with a Yes waiting in the queue.
    void SoundMemoWithoutDotDeletesNoFile() {
        kanvo_->Write("KANVO.KVN", cp932::Encode(u"[♪録音] 97/05/09 10:00\r\n録音なし\r\n"));
        kanvo_->Write("録音なし", "keep");
        Start();
        kanvo_->SelectRow(0);
        kanvo_->Prompts().Answer(PromptAnswer::Ok).Answer(PromptAnswer::Yes);
        ClickImage(kanvo_->Image(8));
        QCOMPARE(kanvo_->Read("録音なし"), QByteArray("keep"));
        QCOMPARE(kanvo_->Rows(), 0);
    }

    // With no row selected the title box is empty, and the trash then applies to the whole memo
    // file. Its bytes stay in the .$_$ copy and the window moves to KANVO.KVN. Undo brings back
    // both the file and the window's place in it.
    void DeleteWholeFileThenUndo() {
        kanvo_->Write("仕事.KVN", kFirst + kLast);
        kanvo_->Write("KANVO.KVN", kMiddle);
        Start("仕事.KVN");
        QCOMPARE(kanvo_->Window()->TitleBox()->toPlainText(), QString());
        kanvo_->Prompts().Answer(PromptAnswer::Ok);
        ClickImage(kanvo_->Image(8));
        const PromptRecord& asked = kanvo_->Prompts().Records().first();
        QCOMPARE(asked.text, u"メモファイル「仕事.KVN」を削除します！"_qs);
        QCOMPARE(asked.buttons, PromptButtons::OkCancel);
        QCOMPARE(asked.icon, PromptIcon::Warning);
        QCOMPARE(kanvo_->Read("仕事.KVN"), QByteArray("<missing>"));
        QCOMPARE(kanvo_->Read("仕事.$_$"), kFirst + kLast);
        QCOMPARE(kanvo_->Window()->CurrentMemoFile(), QStringLiteral("KANVO.KVN"));
        QCOMPARE(kanvo_->Window()->Document().Undo(), UndoState::FileDeleted);
        QCOMPARE(kanvo_->Cell(0, 0), u"電話"_qs);
        kanvo_->Find<QPushButton>(QStringLiteral("SSCommand1"))->click();
        QCOMPARE(kanvo_->Read("仕事.KVN"), kFirst + kLast);
        QCOMPARE(kanvo_->Window()->CurrentMemoFile(), u"仕事.KVN"_qs);
        QCOMPARE(kanvo_->Rows(), 2);
    }

    // There is no file to copy, so the window switches to KANVO.KVN without a .$_$ copy and
    // without an undo state. Offering undo here would point at a copy that was never made.
    void EmptyTitleOnMissingFileSwitchesWithoutUndo() {
        kanvo_->Write("KANVO.KVN", kMiddle);
        Start("ない.KVN");
        kanvo_->Prompts().Answer(PromptAnswer::Ok);
        ClickImage(kanvo_->Image(8));
        QCOMPARE(kanvo_->Prompts().Records().first().text,
                 u"メモファイル「ない.KVN」を削除します！"_qs);
        QCOMPARE(kanvo_->Window()->CurrentMemoFile(), QStringLiteral("KANVO.KVN"));
        QCOMPARE(kanvo_->Window()->Document().Undo(), UndoState::None);
        QCOMPARE(kanvo_->Read("ない.$_$"), QByteArray("<missing>"));
        QCOMPARE(kanvo_->Rows(), 1);
    }

    void RowDroppedOnTheTrash() {
        kanvo_->Write("KANVO.KVN", kFirst + kMiddle + kLast);
        Start();
        kanvo_->SelectRow(2);
        // A drop on another image ends the drag and does nothing.
        Drop(kanvo_->Image(5), 2);
        QCOMPARE(kanvo_->Prompts().Records().size(), 0);
        kanvo_->Prompts().Answer(PromptAnswer::Ok);
        Drop(kanvo_->Image(8), 2);
        QCOMPARE(kanvo_->Prompts().Records().size(), 1);
        QCOMPARE(kanvo_->Prompts().Records().first().text, u"「旅行」を削除していいですか？"_qs);
        QCOMPARE(kanvo_->Read("KANVO.KVN"), kFirst + kMiddle);
    }

    // The typed title carries the 〆 mark and is unsaved, which with the left button would ask for
    // a deadline and register the memo. The right button skips both and opens the calendar with no
    // date.
    void ScheduleButtonWithTheRightButtonNeverRegisters() {
        Start();
        kanvo_->Type(u"〆締切"_qs, u"本文"_qs);
        QVERIFY(kanvo_->Window()->Edit().IsUnsaved());
        ClickImage(kanvo_->Image(5), Qt::RightButton);
        QCOMPARE(asked_, 0);
        QCOMPARE(kanvo_->Read("KANVO.KVN"), QByteArray("<missing>"));
        QCOMPARE(closes_, 1);
        QCOMPARE(launched_, QStringList({QString()}));
    }

    void ScheduleButtonRegistersOneMark_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("title with the mark") << u"〆報告書"_qs;
        QTest::newRow("title without it") << u"報告書"_qs;
    }
    // Both titles must give the same files: the memo header has exactly one 〆, added when missing
    // and not doubled when typed. The HOZU.DAT line carries the title without the mark. The
    // calendar gets only the date part, 97/05/20 from 97/05/20 17:00.
    void ScheduleButtonRegistersOneMark() {
        QFETCH(QString, typed);
        Start();
        deadline_ = QStringLiteral("97/05/20 17:00");
        kanvo_->Type(typed, u"目次"_qs);
        ClickImage(kanvo_->Image(5));
        QCOMPARE(asked_, 1);
        QCOMPARE(kanvo_->Read("KANVO.KVN"),
                 cp932::Encode(u"[〆報告書] 97/05/20 17:00\r\n目次\r\n"));
        QCOMPARE(kanvo_->Read("HOZU.DAT"), cp932::Encode(u"97/05/20 17:00 報告書 ▼\r\n目次\r\n"));
        QCOMPARE(closes_, 1);
        QCOMPARE(launched_, QStringList({QStringLiteral("97/05/20")}));
        QCOMPARE(kanvo_->Window()->Index()->currentColumn(), 0);
    }

    // deadline_ is still empty from init, so the dialog is asked once and counts as cancelled. The
    // typed title must survive, and neither the closer nor the launcher may run.
    void ScheduleButtonCancelledStartsNothing() {
        Start();
        kanvo_->Type(u"〆報告書"_qs, u"目次"_qs);
        ClickImage(kanvo_->Image(5));
        QCOMPARE(asked_, 1);
        QCOMPARE(closes_, 0);
        QVERIFY(launched_.isEmpty());
        QCOMPARE(kanvo_->Read("KANVO.KVN"), QByteArray("<missing>"));
        QCOMPARE(kanvo_->Window()->TitleBox()->toPlainText(), u"〆報告書"_qs);
    }

    // Selecting a stored memo leaves nothing unsaved, so the button goes straight to the calendar
    // without asking for a deadline.
    void ScheduleButtonWithNothingNewJustOpensTheCalendar() {
        kanvo_->Write("KANVO.KVN", kFirst);
        Start();
        kanvo_->SelectRow(0);
        ClickImage(kanvo_->Image(5));
        QCOMPARE(asked_, 0);
        QCOMPARE(closes_, 1);
        QCOMPARE(launched_, QStringList({QString()}));
        // The view menu's item opens it without closing anything.
        kanvo_->Window()->findChild<QAction*>(QStringLiteral("mnHozu"))->trigger();
        QCOMPARE(closes_, 1);
        QCOMPARE(launched_, QStringList({QString(), QString()}));
    }

    void ScheduleProgramThatCannotStartIsReported() {
        Start();
        // This must follow Start, which installs its own launcher and would overwrite this one.
        kanvo_->Memos().toolbar->SetScheduleLauncherForTesting([](const QString&) {
            return LaunchResult{false, "/x/hozu", "プログラムが見つかりません"};
        });
        kanvo_->Prompts().Answer(PromptAnswer::Ok);
        kanvo_->Window()->findChild<QAction*>(QStringLiteral("mnHozu"))->trigger();
        QCOMPARE(kanvo_->Prompts().Records().size(), 1);
        QVERIFY(
            kanvo_->Prompts().Records().first().text.contains(u"プログラムが見つかりません"_qs));
    }

private:
    void Start(const QString& file = {}) {
        kanvo_->Start(file);
        SpecialToolbar* toolbar = kanvo_->Memos().toolbar;
        toolbar->SetScheduleLauncherForTesting([this](const QString& date) {
            launched_ << date;
            return LaunchResult{true, "hozu", {}};
        });
        toolbar->SetScheduleCloserForTesting([this] {
            ++closes_;
            return true;
        });
    }
    void Drop(QWidget* target, int row) {
        // The events only point at the mime data, so the test owns it and keeps it alive until
        // both have been handled. The enter event goes first, as in a real drag, and no drag loop
        // is needed.
        const std::unique_ptr<QMimeData> mime(kanvo_->Window()->Index()->RowDragData(row));
        QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, mime.get(), Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
    }

    std::unique_ptr<KanvoFixture> kanvo_;
    // One entry for each launch, in order; an empty string means the calendar was opened without a
    // date.
    QStringList launched_;
    int closes_ = 0;
    int asked_ = 0;
    QString deadline_;
};

QTEST_MAIN(SpecialToolbarTest)
#include "special_toolbar_test.moc"
