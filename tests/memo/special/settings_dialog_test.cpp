#include "memo/special/settings_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "kanvo_fixture.h"
#include "tests/common/platform/ui/modal_driver.h"

namespace {

template <typename T>
T* In(QWidget* dialog, const QString& name) {
    T* widget = dialog->findChild<T*>(name);
    if (!widget) qFatal("no widget %s", qPrintable(name));
    return widget;
}

// What Form3 shows, read from its controls.
struct Shown {
    QString editor, sound, port, speed;
    bool tone = false, pulse = false, schedule = false;
};
Shown Read(QWidget* dialog) {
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
    QTest::mouseClick(In<QRadioButton>(dialog, "Option1(1)"), Qt::LeftButton);
    In<QComboBox>(dialog, "Combo1")->setEditText(QStringLiteral("COM5"));
    In<QComboBox>(dialog, "Combo2")->setCurrentIndex(3);  // 9600
    QTest::mouseClick(In<QCheckBox>(dialog, "Check2"), Qt::LeftButton);
}

}  // namespace

class SettingsDialogTest : public QObject {
    Q_OBJECT
private slots:
    void init() { kanvo_ = std::make_unique<KanvoFixture>(); }
    void cleanup() { kanvo_.reset(); }

    void SetStoresWhatTheDialogHolds() {
        kanvo_->Start();
        auto* item = kanvo_->Find<QAction>(QStringLiteral("mnSet"));
        QVERIFY(item->isEnabled());
        Shown before;
        ModalDriver driver({[&](QWidget* dialog) {
            if (dialog->objectName() != QStringLiteral("Form3")) return false;
            before = Read(dialog);
            ChangeEverything(dialog);
            QTest::mouseClick(In<QPushButton>(dialog, "Command1"), Qt::LeftButton);
            return true;
        }});
        item->trigger();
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
        QCOMPARE(settings.dialPrefix, QStringLiteral("ATDP"));
        QCOMPARE(settings.commSettings, QStringLiteral("COM5:9600"));
        QVERIFY(!settings.scheduleCheck);
    }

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
        memo::KanvoSettings& settings = kanvo_->Window()->MutableSettings();
        settings.dialPrefix = QStringLiteral("ATDP");
        settings.commSettings = QStringLiteral("COM10:19200");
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
        SettingsDialog dialog(special::ShownSettingsValues(kanvo_->Window()->Settings()),
                              kanvo_->Dir());
        QCOMPARE(dialog.objectName(), QStringLiteral("Form3"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("設定"));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowMinimizeButtonHint));
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QCOMPARE(dialog.palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(dialog.pos(), QPoint((1024 - dialog.width()) / 2, (768 - dialog.height()) / 2));
        const QStringList ports = {"COM1", "COM2", "COM3", "COM4"};
        auto* port = In<QComboBox>(&dialog, "Combo1");
        QCOMPARE(port->count(), ports.size());
        for (int i = 0; i < ports.size(); ++i) QCOMPARE(port->itemText(i), ports[i]);
        const QStringList speeds = {"1200", "2400", "4800", "9600", "19200"};
        auto* speed = In<QComboBox>(&dialog, "Combo2");
        QCOMPARE(speed->count(), speeds.size());
        for (int i = 0; i < speeds.size(); ++i) QCOMPARE(speed->itemText(i), speeds[i]);
        QVERIFY(port->isEditable() && speed->isEditable());
        QCOMPARE(In<QPushButton>(&dialog, "Command3")->text(), QStringLiteral("参照"));
        QCOMPARE(In<QPushButton>(&dialog, "Command2")->text(), QStringLiteral("ｷｬﾝｾﾙ"));
    }

    void BrowseFillsTheBoxThatHadTheFocus() {
        kanvo_->Start();
        const QString memoDir = kanvo_->Window()->MemoFileDir();
        SettingsDialog dialog(special::ShownSettingsValues(kanvo_->Window()->Settings()), memoDir);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        ScriptedPrompts& prompts = kanvo_->Prompts();
        QTemporaryDir elsewhere;

        // Right after opening: the editor box.
        prompts.File(QStringLiteral("/opt/tools/edit.EXE"));
        QDir::setCurrent(elsewhere.path());
        QTest::mouseClick(In<QPushButton>(&dialog, "Command3"), Qt::LeftButton);
        QCOMPARE(In<QLineEdit>(&dialog, "Text1(0)")->text(), QStringLiteral("/opt/tools/edit.EXE"));
        QCOMPARE(QDir::currentPath(), QDir(memoDir).absolutePath());
        QCOMPARE(prompts.Records().last().kind, QStringLiteral("open"));
        QCOMPARE(prompts.Records().last().title, QStringLiteral("ファイル選択"));
        QCOMPARE(prompts.Records().last().text,
                 QStringLiteral("EXE File (*.EXE)|*.EXE|All Files (*.*)|*.*|"));

        // After clicking into the recorder box: the recorder box.
        QTest::mouseClick(In<QLineEdit>(&dialog, "Text1(1)"), Qt::LeftButton);
        QCOMPARE(dialog.BrowseTarget(), 1);
        prompts.File(QStringLiteral("/opt/tools/rec"));
        QTest::mouseClick(In<QPushButton>(&dialog, "Command3"), Qt::LeftButton);
        QCOMPARE(In<QLineEdit>(&dialog, "Text1(1)")->text(), QStringLiteral("/opt/tools/rec.EXE"));
        QCOMPARE(In<QLineEdit>(&dialog, "Text1(0)")->text(), QStringLiteral("/opt/tools/edit.EXE"));

        // Cancelled: nothing changes, and the working folder is the memo folder again.
        prompts.File(std::nullopt);
        QDir::setCurrent(elsewhere.path());
        QTest::mouseClick(In<QPushButton>(&dialog, "Command3"), Qt::LeftButton);
        QCOMPARE(In<QLineEdit>(&dialog, "Text1(1)")->text(), QStringLiteral("/opt/tools/rec.EXE"));
        QCOMPARE(QDir::currentPath(), QDir(memoDir).absolutePath());
        QCOMPARE(prompts.Unexpected(), 0);
    }

private:
    std::unique_ptr<KanvoFixture> kanvo_;
};

QTEST_MAIN(SettingsDialogTest)
#include "settings_dialog_test.moc"
