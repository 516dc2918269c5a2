// Qt's Japanese translations: the standard buttons of a real question box
// read in Japanese while the caption and text we set stay as given, and a
// missing translation file leaves them in English.
#include "common/platform/ui/qt_translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include "common/platform/ui/prompt_service.h"
#include "tests/common/platform/ui/modal_driver.h"

namespace {

QStringList ButtonTexts(const QMessageBox& box) {
    QStringList texts;
    for (QMessageBox::StandardButton b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) {
        texts << (box.button(b) ? box.button(b)->text() : QString());
    }
    return texts;
}

}  // namespace

class QtTranslationsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs first: nothing is installed yet, so the texts show what a
    // missing file leaves.
    void missingFileLeavesEnglishButtons() {
        QTemporaryDir empty;
        QVERIFY(!InstallQtTranslations(empty.path()));
        QVERIFY(!InstallQtTranslations(empty.filePath(QStringLiteral("no such folder"))));
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(ButtonTexts(box), (QStringList{"&Yes", "&No", "Cancel"}));
    }

    void questionBoxButtonsReadInJapanese() {
        const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        if (!QFileInfo::exists(QDir(dir).filePath(QStringLiteral("qtbase_ja.qm")))) {
            QSKIP("qtbase_ja.qm is not installed (Debian package qt6-translations-l10n)");
        }
        QVERIFY(InstallQtTranslations());

        QStringList buttons;
        QString title, text;
        ModalDriver driver({[&](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            if (!box) return false;
            buttons = ButtonTexts(*box);
            title = box->windowTitle();
            text = box->text();
            const QImage shot = box->grab().toImage();
            QDir().mkpath(QStringLiteral(KANVO_SCREENS_DIR));
            if (!shot.save(QStringLiteral(KANVO_SCREENS_DIR "/question_box_ja.png"))) {
                buttons.clear();
            }
            box->button(QMessageBox::Cancel)->click();
            return true;
        }});
        const PromptAnswer answer = Prompts().Message(
            QStringLiteral("メモが変更されています。登録しますか？"), QStringLiteral("Kanvo"),
            PromptButtons::YesNoCancel, PromptIcon::Question);
        QCOMPARE(driver.Refused(), 0);
        QCOMPARE(answer, PromptAnswer::Cancel);
        // Qt's translation keeps the accelerators of "&Yes" and "&No".
        QCOMPARE(buttons, (QStringList{"はい(&Y)", "いいえ(&N)", "キャンセル"}));
        QCOMPARE(title, QStringLiteral("Kanvo"));
        QCOMPARE(text, QStringLiteral("メモが変更されています。登録しますか？"));
    }
};

QTEST_MAIN(QtTranslationsTest)
#include "qt_translations_test.moc"
