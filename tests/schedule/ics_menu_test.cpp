// The iCalendar commands of Hozu's title menu: export, import after one
// question through the prompt service, and the file kept up to date.
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "common/platform/ui/prompt_service.h"
#include "schedule/two_week_window.h"
#include "tests/schedule/schedule_test_support.h"

namespace {

// The events must bring their own CR LF, as nothing is converted here.
QByteArray Calendar(const QStringList& events) {
    QString text = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\n");
    for (const QString& e : events) text += e;
    text += QStringLiteral("END:VCALENDAR\r\n");
    return text.toUtf8();
}

// The start date doubles as the UID, so two events in one calendar need different dates. Text in
// extra is placed directly before END:VEVENT and must therefore end in CR LF. Filling all places
// in one arg call keeps a percent sign in the summary from being taken for a place.
QString Event(const QString& start, const QString& summary, const QString& extra = {}) {
    return QStringLiteral(
               "BEGIN:VEVENT\r\nUID:%1\r\nDTSTART;VALUE=DATE:%1\r\nSUMMARY:%2\r\n%3"
               "END:VEVENT\r\n")
        .arg(start, summary, extra);
}

}  // namespace

// Drives the commands through the window's own actions, with the answers to file choices and
// questions queued beforehand in ScriptedPrompts. In each test the home folder and the prompts are
// declared before the window, so the window is destroyed first and finds both while it lives.
class IcsMenuTest : public QObject {
    Q_OBJECT
private slots:
    // Checks that the actions hang in the title menu itself, not merely somewhere in the window.
    void TheTitleMenuOffersTheCommands() {
        ScheduleHome home;
        ScriptedPrompts prompts;
        TwoWeekWindow w("97/05/10");
        auto* menu = Named<QMenu>(&w, "TitleMenu");
        QVERIFY(menu);
        const struct {
            const char* name;
            QString caption;
            bool checkable;
        } items[] = {
            {"mnExportIcs", QStringLiteral("iCalendar に書き出し(&E)..."), false},
            {"mnImportIcs", QStringLiteral("iCalendar を読み込み(&I)..."), false},
            {"mnAutoExportIcs", QStringLiteral("iCalendar を自動で書き出す(&A)"), true},
        };
        for (const auto& item : items) {
            auto* act = Named<QAction>(&w, item.name);
            QVERIFY2(act, item.name);
            QVERIFY(menu->actions().contains(act));
            QCOMPARE(act->text(), item.caption);
            QCOMPARE(act->isCheckable(), item.checkable);
        }
        // Automatic export must be off in a fresh home, and opening the window must ask nothing.
        QVERIFY(!Named<QAction>(&w, "mnAutoExportIcs")->isChecked());
        QCOMPARE(prompts.Records().size(), 0);
    }

    void ImportShowsEverythingInOneQuestion_data() {
        QTest::addColumn<PromptAnswer>("answer");
        QTest::newRow("taken") << PromptAnswer::Ok;
        QTest::newRow("cancelled") << PromptAnswer::Cancel;
    }
    // Offers one event that can be stored, one with a weekly rule and one with a character the
    // file cannot hold. All three have to appear in a single question, whichever way it is
    // answered.
    void ImportShowsEverythingInOneQuestion() {
        QFETCH(PromptAnswer, answer);
        ScheduleHome home;
        home.WriteSchedule({QStringLiteral("97/05/12 既存の予定")});
        home.WriteBytes("in.ics", Calendar({Event("19970513", QStringLiteral("歯医者")),
                                            Event("19970514", QStringLiteral("毎週の会議"),
                                                  QStringLiteral("RRULE:FREQ=WEEKLY\r\n")),
                                            Event("19970515", QStringLiteral("記号☃入り"))}));
        const QByteArray before = home.Bytes("HOZU.DAT");
        ScriptedPrompts prompts;
        // Queued in the order they are used: the file choice first, then the answer to the
        // question.
        prompts.File(home.Path("in.ics")).Answer(answer);
        TwoWeekWindow w("97/05/10");
        Named<QAction>(&w, "mnImportIcs")->trigger();

        QCOMPARE(prompts.Unexpected(), 0);
        // Exactly the file choice and the question; a separate message for the skipped events
        // would make a third record.
        QCOMPARE(prompts.Records().size(), 2);
        QCOMPARE(prompts.Records().at(0).kind, QStringLiteral("open"));
        const PromptRecord& question = prompts.Records().at(1);
        QCOMPARE(question.buttons, PromptButtons::OkCancel);
        QVERIFY2(question.text.contains(QStringLiteral("97/05/13 歯医者")),
                 qPrintable(question.text));
        QVERIFY(question.text.contains(QStringLiteral("毎週の会議")));
        // The memo program's words for characters the file cannot hold.
        QVERIFY(question.text.contains(
            QStringLiteral("次の文字はスケジュールファイルに保存できません：\n☃\n\n"
                           "別の文字に書き換えてから登録してください。")));
        // Accepting adds the one storable event after the existing line. The other two stay out
        // although the answer was yes.
        if (answer == PromptAnswer::Ok) {
            QCOMPARE(home.ScheduleLines(), (QStringList{QStringLiteral("97/05/12 既存の予定"),
                                                        QStringLiteral("97/05/13 歯医者")}));
            // The panes start on Monday 5 May, so pane 8 is 13 May. The new entry must show there
            // without the window being reopened.
            QCOMPARE(ItemTexts(Named<QListWidget>(&w, Indexed("List1", 8))),
                     QStringList{QStringLiteral("歯医者")});
        } else {
            // Compared as bytes, so that even a rewrite with the same entries in another form
            // would be noticed.
            QCOMPARE(home.Bytes("HOZU.DAT"), before);
        }
    }

    void ExportWritesTheChosenFile() {
        ScheduleHome home;
        home.WriteSchedule({QStringLiteral("97/05/12 会議"), QStringLiteral("12/24 クリスマス")});
        ScriptedPrompts prompts;
        // The file is looked for below as 予定.ics, so the command has to add the extension itself.
        prompts.File(home.Path("予定"));  // no extension typed
        TwoWeekWindow w("97/05/10");
        Named<QAction>(&w, "mnExportIcs")->trigger();
        // The second record is the report after writing, whose count covers the dated and the
        // yearly entry.
        QCOMPARE(prompts.Records().size(), 2);
        QCOMPARE(prompts.Records().at(0).kind, QStringLiteral("save"));
        QVERIFY(
            prompts.Records().at(1).text.startsWith(QStringLiteral("2 件の予定を書き出しました")));
        const QString ics = QString::fromUtf8(home.Bytes("予定.ics"));
        QVERIFY(ics.contains(QStringLiteral("SUMMARY:会議")));
        QVERIFY(ics.contains(QStringLiteral("RRULE:FREQ=YEARLY")));
    }

    // Once on, every change the window makes rewrites the file; the choice
    // is remembered beside the calendar switch.
    void AutoExportFollowsEachChange() {
        ScheduleHome home;
        home.WriteSchedule({QStringLiteral("97/05/12 会議")});
        ScriptedPrompts prompts;
        // A single file answer is queued: only switching on may ask, and any later question would
        // count as unexpected.
        prompts.File(home.Path("auto.ics"));
        {
            // The block ends this window before the next one opens, so the second can know the
            // choice only from disk.
            TwoWeekWindow w("97/05/10");
            auto* act = Named<QAction>(&w, "mnAutoExportIcs");
            act->trigger();
            QVERIFY(act->isChecked());
            QVERIFY(home.Bytes("HozuCal.ini").contains("AutoIcsFile="));
            // Switching on writes the calendar at once, without waiting for a change.
            QVERIFY(home.Bytes("auto.ics").contains("SUMMARY:会議"));

            // Pane 9 is 14 May, counted from Monday 5 May.
            w.OpenAddDialog(9);
            QVERIFY(w.AddDialog());
            Named<QPlainTextEdit>(w.AddDialog(), "Text1")->setPlainText(QStringLiteral("歯医者"));
            Named<QPushButton>(w.AddDialog(), "Command2")->click();
            // Registering in the add dialog has already rewritten the calendar when click returns;
            // no event loop is run in between.
            QVERIFY(QString::fromUtf8(home.Bytes("auto.ics"))
                        .contains(QStringLiteral("SUMMARY:歯医者")));
        }
        {
            TwoWeekWindow w("97/05/10");
            QVERIFY(Named<QAction>(&w, "mnAutoExportIcs")->isChecked());
            Named<QAction>(&w, "mnAutoExportIcs")->trigger();  // off: nothing asked
            QVERIFY(!Named<QAction>(&w, "mnAutoExportIcs")->isChecked());
            // Switching off removes the entry from the settings, so a further start would not
            // export again.
            QVERIFY(!home.Bytes("HozuCal.ini").contains("AutoIcsFile="));
        }
        QCOMPARE(prompts.Unexpected(), 0);
        // One record over both windows: the file choice. The export after the change and the
        // switching off were silent.
        QCOMPARE(prompts.Records().size(), 1);
    }
};

QTEST_MAIN(IcsMenuTest)
#include "ics_menu_test.moc"
