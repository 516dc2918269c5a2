/*
 * Drives the settings dialog the way a user does and checks what ends up in the window's
 * KanvoSettings. Some tests open it through the menu action mnSet while a ModalDriver script, set
 * up beforehand, reads the controls, changes them and presses a button; the results are checked
 * once trigger() has returned. Others build a SettingsDialog directly to examine its look or its
 * browse button, with file choices queued in the scripted prompts. Controls are found by object
 * name, so the tests depend on those names staying as they are.
 */
#include "memo/special/settings_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/platform/launcher.h"
#include "kanvo_fixture.h"
#include "memo/settings/kanvo_settings.h"
#include "tests/common/platform/ui/modal_driver.h"

namespace {

// Searches the dialog's children at every depth and needs both the type and the object name to
// match. A miss ends the whole run through qFatal, so callers can use the pointer without a null
// check. The dialog keeps ownership.
template <typename T>
T* In(QWidget* dialog, const QString& name) {
    T* widget = dialog->findChild<T*>(name);
    if (!widget) qFatal("no widget %s", qPrintable(name));
    return widget;
}

// What Form3 shows, read from its controls.
struct Shown {
    // Read fills these by position, so the order of the fields here must match the order of its
    // initializers; swapping two of the same type would still compile.
    QString editor, sound, port, speed;
    bool tone = false, pulse = false, schedule = false;
};
Shown Read(QWidget* dialog) {
    // For the combo boxes currentText() gives what the edit field holds, so a typed port that is
    // not in the list is read too.
    return Shown{In<QLineEdit>(dialog, "Text1(0)")->text(),
                 In<QLineEdit>(dialog, "Text1(1)")->text(),
                 In<QComboBox>(dialog, "Combo1")->currentText(),
                 In<QComboBox>(dialog, "Combo2")->currentText(),
                 In<QRadioButton>(dialog, "Option1(0)")->isChecked(),
                 In<QRadioButton>(dialog, "Option1(1)")->isChecked(),
                 In<QCheckBox>(dialog, "Check2")->isChecked()};
}

// Changes every field of the dialog as a user would.
void ChangeEverything(QWidget* dialog) {
    In<QLineEdit>(dialog, "Text1(0)")->setText(QStringLiteral("/usr/bin/mousepad"));
    In<QLineEdit>(dialog, "Text1(1)")->setText(QString());
    // A click on a radio button selects it and never switches it off, so this ends on pulse
    // whatever was chosen before.
    QTest::mouseClick(In<QRadioButton>(dialog, "Option1(1)"), Qt::LeftButton);
    // COM5 is outside the four listed ports, so this value can only arrive as typed text.
    In<QComboBox>(dialog, "Combo1")->setEditText(QStringLiteral("COM5"));
    // Counted from zero in 1200, 2400, 4800, 9600, 19200; a change in that order, which
    // FormLooksAsDescribed checks, changes what is stored here.
    In<QComboBox>(dialog, "Combo2")->setCurrentIndex(3);  // 9600
    // This toggles, so the result depends on the start state: the box that starts checked ends
    // unchecked.
    QTest::mouseClick(In<QCheckBox>(dialog, "Check2"), Qt::LeftButton);
}

}  // namespace

class SettingsDialogTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test and each data row, so settings changed in one never
    // reach the next.
    void init() { kanvo_ = std::make_unique<KanvoFixture>(); }
    // Destroys the fixture before init() builds the next one; assignment alone would build the new
    // one while the old still lived.
    void cleanup() { kanvo_.reset(); }

    void SetStoresWhatTheDialogHolds() {
        kanvo_->Start();
        auto* item = kanvo_->Find<QAction>(QStringLiteral("mnSet"));
        QVERIFY(item->isEnabled());
        Shown before;
        // The script has to be in place before trigger() opens the dialog. It writes to `before`
        // by reference, and reads the controls first, because ChangeEverything overwrites the
        // start values.
        ModalDriver driver({[&](QWidget* dialog) {
            if (dialog->objectName() != QStringLiteral("Form3")) return false;
            before = Read(dialog);
            ChangeEverything(dialog);
            QTest::mouseClick(In<QPushButton>(dialog, "Command1"), Qt::LeftButton);
            return true;
        }});
        item->trigger();
        // The whole list is compared, so a second dialog seen on the way would fail the test as
        // well.
        QCOMPARE(driver.Seen(), QStringList{QStringLiteral("SettingsDialog 設定")});
        QCOMPARE(driver.Refused(), 0);
        // Shown from the start values: "ATD" shows tone.
        QCOMPARE(before.editor, QStringLiteral("Notepad.exe"));
        QCOMPARE(before.sound, QStringLiteral("SNDREC32.EXE"));
        QVERIFY(before.tone && !before.pulse);
        QCOMPARE(before.port, QStringLiteral("COM1"));
        QCOMPARE(before.speed, QStringLiteral("2400"));
        QVERIFY(before.schedule);

        const memo::KanvoSettings& settings = kanvo_->Window()->Settings();
        QCOMPARE(settings.editorProgram, QStringLiteral("/usr/bin/mousepad"));
        QCOMPARE(settings.soundProgram, QString());
        // The radio buttons decide the last letter: pulse stores "ATDP", tone "ATDT".
        QCOMPARE(settings.dialPrefix, QStringLiteral("ATDP"));
        // Port and speed are stored as one string with a colon between them: the typed "COM5" and
        // entry 3, "9600", give "COM5:9600".
        QCOMPARE(settings.commSettings, QStringLiteral("COM5:9600"));
        QVERIFY(!settings.scheduleCheck);
    }

    // Storing is not a plain round trip for the prefix: the start value "ATD" is shown as tone,
    // and pressing the button writes that choice out as "ATDT". Port and speed come back as they
    // were.
    void SetWithoutChangesStoresToneForTheStartValue() {
        kanvo_->Start();
        ModalDriver driver({[](QWidget* dialog) {
            QTest::mouseClick(In<QPushButton>(dialog, "Command1"), Qt::LeftButton);
            return true;
        }});
        kanvo_->Find<QAction>(QStringLiteral("mnSet"))->trigger();
        QCOMPARE(kanvo_->Window()->Settings().dialPrefix, QStringLiteral("ATDT"));
        QCOMPARE(kanvo_->Window()->Settings().commSettings, QStringLiteral("COM1:2400"));
    }

    void CancelChangesNothing() {
        kanvo_->Start();
        // A reference to the window's own settings, so these values are what the dialog opens
        // with.
        memo::KanvoSettings& settings = kanvo_->Window()->MutableSettings();
        settings.dialPrefix = QStringLiteral("ATDP");
        // "COM10" is not among the listed ports and is longer than they are, so the split has to
        // go by the colon and the box has to show a port it does not list.
        settings.commSettings = QStringLiteral("COM10:19200");
        // A copy on purpose: a second reference would compare the settings with themselves at the
        // end and always pass.
        const memo::KanvoSettings before = settings;
        Shown shown;
        ModalDriver driver({[&](QWidget* dialog) {
            shown = Read(dialog);
            ChangeEverything(dialog);
            QTest::mouseClick(In<QPushButton>(dialog, "Command2"), Qt::LeftButton);
            return true;
        }});
        kanvo_->Find<QAction>(QStringLiteral("mnSet"))->trigger();
        QCOMPARE(driver.Refused(), 0);
        QVERIFY(shown.pulse && !shown.tone);
        QCOMPARE(shown.port, QStringLiteral("COM10"));
        QCOMPARE(shown.speed, QStringLiteral("19200"));
        QVERIFY(kanvo_->Window()->Settings() == before);
    }

    void FormLooksAsDescribed() {
        kanvo_->Start();
        // Built directly and never shown, so everything checked below is already set when the
        // constructor returns.
        SettingsDialog dialog(special::ShownSettingsValues(kanvo_->Window()->Settings()),
                              kanvo_->Dir());
        QCOMPARE(dialog.objectName(), QStringLiteral("Form3"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("設定"));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowMinimizeButtonHint));
        // Equal minimum and maximum sizes mean the user cannot resize the form.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QCOMPARE(dialog.palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
        // Centred in an area of 1024 by 768 with integer division: a width of 401 would give x =
        // 623 / 2 = 311.
        QCOMPARE(dialog.pos(), QPoint((1024 - dialog.width()) / 2, (768 - dialog.height()) / 2));
        const QStringList ports = {"COM1", "COM2", "COM3", "COM4"};
        auto* port = In<QComboBox>(&dialog, "Combo1");
        // The count is checked first, since the loop alone would not notice extra entries at the
        // end.
        QCOMPARE(port->count(), ports.size());
        for (int i = 0; i < ports.size(); ++i) QCOMPARE(port->itemText(i), ports[i]);
        const QStringList speeds = {"1200", "2400", "4800", "9600", "19200"};
        auto* speed = In<QComboBox>(&dialog, "Combo2");
        QCOMPARE(speed->count(), speeds.size());
        for (int i = 0; i < speeds.size(); ++i) QCOMPARE(speed->itemText(i), speeds[i]);
        QVERIFY(port->isEditable() && speed->isEditable());
        QCOMPARE(In<QPushButton>(&dialog, "Command3")->text(), QStringLiteral("参照"));
        // The caption is in half-width kana and the comparison is exact, so the full-width
        // spelling would fail.
        QCOMPARE(In<QPushButton>(&dialog, "Command2")->text(), QStringLiteral("ｷｬﾝｾﾙ"));
    }

    void BrowseFillsTheBoxThatHadTheFocus() {
        kanvo_->Start();
        const QString memoDir = kanvo_->Window()->MemoFileDir();
        SettingsDialog dialog(special::ShownSettingsValues(kanvo_->Window()->Settings()), memoDir);
        dialog.show();
        dialog.activateWindow();
        // Keyboard focus only settles in an active window, and the browse button depends on which
        // box had it.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        ScriptedPrompts& prompts = kanvo_->Prompts();
        QTemporaryDir elsewhere;

        // Right after opening: the editor box.
        prompts.File(QStringLiteral("/opt/tools/edit.EXE"));
        // Moves the working folder away first, so that finding the memo folder afterwards proves
        // that browsing set it.
        QDir::setCurrent(elsewhere.path());
        QTest::mouseClick(In<QPushButton>(&dialog, "Command3"), Qt::LeftButton);
        QCOMPARE(In<QLineEdit>(&dialog, "Text1(0)")->text(), QStringLiteral("/opt/tools/edit.EXE"));
        // absolutePath() drops a trailing slash, which gives the same form as currentPath().
        QCOMPARE(QDir::currentPath(), QDir(memoDir).absolutePath());
        QCOMPARE(prompts.Records().last().kind, QStringLiteral("open"));
        QCOMPARE(prompts.Records().last().title, QStringLiteral("ファイル選択"));
        QCOMPARE(prompts.Records().last().text,
                 QStringLiteral("EXE File (*.EXE)|*.EXE|All Files (*.*)|*.*|"));

        // After clicking into the recorder box: the recorder box.
        QTest::mouseClick(In<QLineEdit>(&dialog, "Text1(1)"), Qt::LeftButton);
        // The target is the index in the box's name, 1 for Text1(1). It has to outlast the click
        // on Command3, which can take the focus itself.
        QCOMPARE(dialog.BrowseTarget(), 1);
        prompts.File(QStringLiteral("/opt/tools/rec"));
        QTest::mouseClick(In<QPushButton>(&dialog, "Command3"), Qt::LeftButton);
        // The name was picked without an extension and arrives with one: "/opt/tools/rec" becomes
        // "/opt/tools/rec.EXE".
        QCOMPARE(In<QLineEdit>(&dialog, "Text1(1)")->text(), QStringLiteral("/opt/tools/rec.EXE"));
        QCOMPARE(In<QLineEdit>(&dialog, "Text1(0)")->text(), QStringLiteral("/opt/tools/edit.EXE"));

        // Cancelled: nothing changes, and the working folder is the memo folder again.
        prompts.File(std::nullopt);
        // Needed again because the earlier browse left the memo folder current, and the check
        // below would pass without any work being done.
        QDir::setCurrent(elsewhere.path());
        QTest::mouseClick(In<QPushButton>(&dialog, "Command3"), Qt::LeftButton);
        QCOMPARE(In<QLineEdit>(&dialog, "Text1(1)")->text(), QStringLiteral("/opt/tools/rec.EXE"));
        QCOMPARE(QDir::currentPath(), QDir(memoDir).absolutePath());
        QCOMPARE(prompts.Unexpected(), 0);
    }

    // A picked program whose path holds blanks is quoted, so that reading
    // the setting finds the program and not its first word; "All Files"
    // picks programs without a dot as they are.
    void BrowsedProgramIsOneWordOfTheCommand() {
        kanvo_->Start();
        // The blank is in the folder name, so even "gedit", which has none itself, must come back
        // quoted.
        const QString folder = kanvo_->Path(QStringLiteral("my tools"));
        QVERIFY(QDir().mkpath(folder));
        for (const QString& name : {QStringLiteral("Edit Me"), QStringLiteral("gedit")}) {
            QFile program(folder + u'/' + name);
            QVERIFY(program.open(QIODevice::WriteOnly));
            program.close();
            // The files are empty; the execute bit is what lets them pass as programs.
            QVERIFY(program.setPermissions(program.permissions() | QFile::ExeOwner));
        }
        SettingsDialog dialog(special::ShownSettingsValues(kanvo_->Window()->Settings()),
                              kanvo_->Window()->MemoFileDir());
        const struct {
            QString picked;
            QString shown;
        } cases[] = {
            {folder + "/Edit Me", u'"' + folder + "/Edit Me\""},
            {folder + "/gedit", u'"' + folder + "/gedit\""},
            {QStringLiteral("/opt/tools/edit.EXE"), QStringLiteral("/opt/tools/edit.EXE")},
        };
        for (const auto& c : cases) {
            kanvo_->Prompts().File(c.picked, 2);
            // Called without showing the dialog or clicking a box, so each pick goes to the editor
            // box and replaces the one before.
            dialog.Browse();
            const QString text = In<QLineEdit>(&dialog, "Text1(0)")->text();
            QCOMPARE(text, c.shown);
            // Only the two files created above are looked up; the third path serves to show that a
            // path without blanks stays unquoted.
            if (QFileInfo::exists(c.picked)) {
                // Read back upper-cased from the settings file, it still finds the program.
                const ProgramCommand command = FindCommand(memo::UpperSameLength(text));
                // Upper-casing turns "my tools/Edit Me" into "MY TOOLS/EDIT ME", and the lookup
                // must still return the spelling on disk. Empty arguments show that the quotes
                // held the path together.
                QCOMPARE(command.found, c.picked);
                QVERIFY(command.arguments.isEmpty());
            }
        }
    }

    // Characters the settings file cannot hold are named when "設定" is
    // pressed, and the dialog stays open with the box that holds them in
    // focus; once they are gone "設定" stores as usual.
    void UnstorableCharactersAreToldAtSet_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("named");
        QTest::newRow("editor") << "Text1(0)" << u"~/bin/편집기"_qs << u"편집기"_qs;
        // The emoji takes two UTF-16 units but must be named as one character, and the storable
        // text around it is left out.
        QTest::newRow("recorder") << "Text1(1)" << u"rec😀 -q"_qs << u"😀"_qs;
        // Only the last of the three special characters is named; the other two can be stored.
        QTest::newRow("port") << "Combo1" << u"COM①Ω€"_qs << u"€"_qs;
    }
    void UnstorableCharactersAreToldAtSet() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, named);
        kanvo_->Start();
        const memo::KanvoSettings before = kanvo_->Window()->Settings();
        // The script only records what it sees, and the checks follow after trigger(): QVERIFY
        // leaves its function with a bare return, which a lambda returning bool cannot do.
        bool stayedOpen = false;
        bool keptWhileOpen = false;
        QString focused;
        ModalDriver driver({[&](QWidget* dialog) {
            dialog->activateWindow();
            if (box.startsWith(u"Combo"))
                In<QComboBox>(dialog, box)->setEditText(text);
            else
                In<QLineEdit>(dialog, box)->setText(text);
            QTest::mouseClick(In<QPushButton>(dialog, "Command1"), Qt::LeftButton);
            stayedOpen = dialog->isVisible();
            if (QWidget* focus = dialog->focusWidget()) {
                focused = focus->objectName();
                if (focused.isEmpty() && focus->parentWidget())  // a combo box's line edit
                    focused = focus->parentWidget()->objectName();
            }
            // Has to be read before the second press, which does change the settings.
            keptWhileOpen = kanvo_->Window()->Settings() == before;
            // Put right, the same button stores and closes.
            if (box.startsWith(u"Combo"))
                In<QComboBox>(dialog, box)->setEditText(QStringLiteral("COM2"));
            else
                In<QLineEdit>(dialog, box)->setText(QStringLiteral("/usr/bin/mousepad"));
            QTest::mouseClick(In<QPushButton>(dialog, "Command1"), Qt::LeftButton);
            return true;
        }});
        kanvo_->Find<QAction>(QStringLiteral("mnSet"))->trigger();
        QCOMPARE(driver.Refused(), 0);
        QVERIFY(stayedOpen);
        QVERIFY(keptWhileOpen);
        QCOMPARE(focused, box);
        // Exactly one message is expected from the two presses, so the corrected text must pass
        // without another.
        QCOMPARE(kanvo_->Prompts().Texts(),
                 QStringList{u"次の文字は設定ファイルに保存できません：%1\n"
                             u"別の文字に直してください。"_qs.arg(named)});
        QCOMPARE(kanvo_->Prompts().Records().first().icon, PromptIcon::Warning);
        QVERIFY(!kanvo_->Window()->Settings().editorProgram.contains(u"편"));
    }

private:
    // Owns the window and its actions; pointers and references taken from it are valid only until
    // cleanup().
    std::unique_ptr<KanvoFixture> kanvo_;
};

QTEST_MAIN(SettingsDialogTest)
#include "settings_dialog_test.moc"
