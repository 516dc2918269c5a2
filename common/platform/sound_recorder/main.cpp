// kanvo-record FILE: the recorder a new sound memo starts when no other is
// configured. Records from the default input into FILE, plays it back and
// saves it there.
#include <QApplication>

#include "common/platform/sound_recorder/recorder_window.h"
#include "common/platform/ui/japanese_fonts.h"
#include "common/platform/ui/prompt_service.h"
#include "common/platform/ui/qt_translations.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        qWarning("usage: kanvo-record FILE.WAV");
        return 2;
    }
    InstallQtTranslations();
    RegisterJapaneseFontSubstitutions();
    SetProgramTitle(QStringLiteral("録音"));
    RecorderWindow window(args[1]);
    window.resize(window.sizeHint().expandedTo(QSize(460, 0)));
    window.show();
    return app.exec();
}
