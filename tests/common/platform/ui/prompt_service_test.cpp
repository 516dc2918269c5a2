// The real prompts: the file dialogs' filter entries, and the font choice
// through the real font and colour dialogs.
#include "common/platform/ui/prompt_service.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QListView>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "tests/common/platform/ui/modal_driver.h"

// Each function ending in _data supplies the rows for the test of the same name. A prompt blocks
// until its dialog closes, so the ModalDriver has to exist before the call: its timer fires inside
// the dialog's own event loop and runs the step that closes it.
class PromptServiceTest : public QObject {
    Q_OBJECT

private slots:
    // The input alternates names and patterns between bars, and a bar at the end adds no entry.
    // The pattern is put in brackets after the name, replacing a bracket there that already says
    // the same.
    void filterEntriesNameTheirPatternsOnce_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("entries");
        // "*.*" turns into "*", since Qt would otherwise want a dot in the file name.
        QTest::newRow("open and save as stored")
            << "Kanvo File (*.KVN)|*.KVN|All Files (*.*)|*.*|"
            << QStringList{"Kanvo File (*.KVN)", "All Files (*)"};
        // Both patterns of the first entry come to "*", which is then listed once.
        QTest::newRow("every file, also without a dot")
            << "All Files (*.*)|*.*;*|Other|*.*|" << QStringList{"All Files (*)", "Other (*)"};
        QTest::newRow("name without its pattern")
            << "Kvn File|*.KVN|" << QStringList{"Kvn File (*.KVN)"};
        // The spelling of the pattern wins over the one in the name.
        QTest::newRow("name in another case")
            << "Kanvo File (*.kvn)|*.KVN" << QStringList{"Kanvo File (*.KVN)"};
        // The picture bracket equals its pattern list and is replaced. The sound bracket covers
        // one of two patterns, so it counts as part of the name and stays.
        QTest::newRow("several patterns, ; or space")
            << "Pictures (*.BMP;*.ICO)|*.BMP;*.ICO|Sound (*.WAV)|*.WAV *.WAVE"
            << QStringList{"Pictures (*.BMP *.ICO)", "Sound (*.WAV) (*.WAV *.WAVE)"};
        QTest::newRow("brackets that are not the pattern")
            << "Memo (old)|*.KVN|" << QStringList{"Memo (old) (*.KVN)"};
        // With no name the entry is the bracket alone, with no space before it.
        QTest::newRow("no name") << "|*.TXT|" << QStringList{"(*.TXT)"};
        // Without a bar the text is split at ";;" and passes through as it is.
        QTest::newRow("Qt's own form")
            << "Text (*.txt);;All (*)" << QStringList{"Text (*.txt)", "All (*)"};
    }
    void filterEntriesNameTheirPatternsOnce() {
        QFETCH(QString, filter);
        QFETCH(QStringList, entries);
        QCOMPARE(FileDialogFilters(filter), entries);
    }

    // A long result (a search listing hundreds of lines) still fits the
    // screen, its button within reach.
    void longMessageKeepsItsButtonOnTheScreen() {
        QStringList lines;
        // The day runs from 1 to 28 and starts over: i = 27 gives 28, i = 28 gives 1.
        for (int i = 0; i < 400; ++i)
            lines << QStringLiteral("26/12/%1 予定 %2").arg(i % 28 + 1).arg(i);
        // Starts false, so the test also fails if the step never gets to measure the box.
        bool checked = false;
        ModalDriver driver({[&](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            // Returning false makes the driver reject the dialog and count it, which the Refused
            // check below reports.
            if (!box) return false;
            const QRect screen = box->screen()->availableGeometry();
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            // Moved into the box's own coordinates, as contains() compares it with box->rect().
            const QRect button(ok->mapTo(box, QPoint(0, 0)), ok->size());
            // Stored and checked after the call, because QVERIFY cannot return from a function
            // that yields a bool. The frame's height is used so that the title bar counts too.
            checked = box->frameGeometry().height() <= screen.height() &&
                      box->rect().contains(button) && ok->isVisible();
            // Last, since the click closes the box and lets Message return.
            ok->click();
            return true;
        }});
        const PromptAnswer answer =
            Prompts().Message(lines.join(QLatin1Char('\n')), QStringLiteral("Hozu"),
                              PromptButtons::Ok, PromptIcon::None);
        QCOMPARE(driver.Refused(), 0);
        QVERIFY(checked);
        QCOMPARE(answer, PromptAnswer::Ok);
    }

    // The program dialog of the settings: "*.EXE" lists names in any case,
    // and "All Files (*.*)" every file, programs without a dot included.
    void programDialogListsByItsFilter_data() {
        // The index counts from 1: 1 is the EXE entry and 2 is All Files in the filter below.
        QTest::addColumn<int>("filterIndex");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("EXE File") << 1 << QStringList{"a.exe", "B.EXE", "c.Exe"};
        QTest::newRow("All Files")
            << 2 << QStringList{"a.exe", "B.EXE", "c.Exe", "d.txt", "gedit", "My Editor"};
    }
    void programDialogListsByItsFilter() {
        QFETCH(int, filterIndex);
        QFETCH(QStringList, listed);
        QTemporaryDir dir;
        // Empty files will do, as the filter looks at names.
        for (const QString& name : {"a.exe", "B.EXE", "c.Exe", "d.txt", "gedit", "My Editor"}) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QStringList shown;
        ModalDriver driver({[&](QWidget* dialog) {
            // The list is looked up by its object name in Qt's own file dialog; a dialog without
            // it is refused.
            auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
            if (!qobject_cast<QFileDialog*>(dialog) || !view) return false;
            // The folder is read in the background.
            QTest::qWaitFor([view, &listed] {
                return view->model()->rowCount(view->rootIndex()) >= listed.size();
            });
            // Rows are counted under the root index, which is the folder on show, not the top of
            // the model.
            for (int i = 0; i < view->model()->rowCount(view->rootIndex()); ++i) {
                shown << view->model()->index(i, 0, view->rootIndex()).data().toString();
            }
            QMetaObject::invokeMethod(dialog, "reject");
            return true;
        }});
        const std::optional<QString> chosen = Prompts().OpenFileName(
            QStringLiteral("ファイル選択"), dir.path(),
            QStringLiteral("EXE File (*.EXE)|*.EXE|All Files (*.*)|*.*|"), &filterIndex);
        // The step rejects the dialog, and cancelling must give no name, not an empty one.
        QVERIFY(!chosen);
        QCOMPARE(driver.Refused(), 0);
        // The expected lists are in this order, so the order the dialog happens to use does not
        // matter.
        shown.sort(Qt::CaseInsensitive);
        QCOMPARE(shown, listed);
    }

    // There is no row for a cancelled font with an accepted colour, because the second dialog does
    // not open then.
    void fontChoiceGoesThroughTheFontThenTheColourDialog_data() {
        QTest::addColumn<bool>("acceptFont");
        QTest::addColumn<bool>("acceptColour");
        QTest::newRow("both accepted") << true << true;
        QTest::newRow("font dialog cancelled") << false << false;
        QTest::newRow("colour dialog cancelled") << true << false;
    }
    void fontChoiceGoesThroughTheFontThenTheColourDialog() {
        QFETCH(bool, acceptFont);
        QFETCH(bool, acceptColour);
        QFont initialFont(QStringLiteral("IPAMincho"));
        initialFont.setPointSize(12);
        const QColor initialColour(0, 0, 0);
        // Differs from the initial font in family, size and underline, so a result that kept any
        // of the old values is noticed.
        QFont chosen(QStringLiteral("IPAGothic"));
        chosen.setPointSize(14);
        chosen.setUnderline(true);

        QString startFamily;
        QColor startColour;
        // The steps are used up in order, font first. When the font dialog is cancelled the second
        // step is simply left over.
        ModalDriver driver({
            [&](QWidget* w) {
                auto* dialog = qobject_cast<QFontDialog*>(w);
                if (!dialog) return false;
                // Read before the new font is set, or it would show the choice and not the
                // starting value.
                startFamily = dialog->currentFont().family();
                dialog->setCurrentFont(chosen);
                acceptFont ? dialog->accept() : dialog->reject();
                return true;
            },
            [&](QWidget* w) {
                auto* dialog = qobject_cast<QColorDialog*>(w);
                if (!dialog) return false;
                startColour = dialog->currentColor();
                // Set even when the dialog is then rejected, so the cancelled row shows that a
                // changed colour is thrown away.
                dialog->setCurrentColor(QColor(255, 0, 0));
                acceptColour ? dialog->accept() : dialog->reject();
                return true;
            },
        });
        const std::optional<FontChoice> choice =
            Prompts().ChooseFont(FontChoice{initialFont, initialColour}, QStringLiteral("ﾒﾓ文字"));

        // Each dialog opens on the values it was given, under the command's title.
        QStringList expected{QStringLiteral("QFontDialog ﾒﾓ文字")};
        // The colour dialog is expected only after an accepted font; its title adds a suffix to
        // the command's.
        if (acceptFont) expected << QStringLiteral("QColorDialog ﾒﾓ文字 - 色");
        QCOMPARE(driver.Seen(), expected);
        QCOMPARE(driver.Refused(), 0);
        QCOMPARE(startFamily, QStringLiteral("IPAMincho"));
        // Without the second dialog startColour stays an invalid colour, which is not equal to
        // black.
        if (acceptFont) QCOMPARE(startColour, initialColour);

        // Cancelling either dialog drops the whole choice, including a font already accepted.
        QCOMPARE(choice.has_value(), acceptFont && acceptColour);
        // The cancelled rows end here, as an empty optional must not be read.
        if (!choice) return;
        QCOMPARE(choice->font.family(), QStringLiteral("IPAGothic"));
        QCOMPARE(choice->font.pointSize(), 14);
        QVERIFY(choice->font.underline());
        QCOMPARE(choice->color, QColor(255, 0, 0));
    }
};

// Supplies a main() with a QApplication, which the dialogs need.
QTEST_MAIN(PromptServiceTest)
#include "prompt_service_test.moc"
