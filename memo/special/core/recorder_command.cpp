#include "memo/special/core/recorder_command.h"

#include <QFileInfo>

#include "common/platform/launcher.h"

namespace special {

namespace {

bool IsDefaultRecorder(const QString& program) {
    const QString base = QFileInfo(QString(program).replace(u'\\', u'/')).fileName();
    return base.compare(QLatin1String(kDefaultSoundProgram), Qt::CaseInsensitive) == 0 ||
           base.compare(QStringLiteral("SNDREC32"), Qt::CaseInsensitive) == 0;
}

bool Runnable(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

}  // namespace

RecorderCommand ChooseRecorder(const QString& soundProgram, const QString& wavPath,
                               const QString& ownRecorder) {
    const RecorderCommand own{ownRecorder, {wavPath}, true};
    QStringList parts = SplitCommandLine(soundProgram.trimmed());
    if (parts.isEmpty() || IsDefaultRecorder(parts.first())) return own;
    const QString program = parts.takeFirst();
    QString resolved = ResolveProgram(program);
    // The settings file is read upper-cased, so a program named in it in
    // lower case comes back as, say, /USR/BIN/AUDACITY.
    if (!Runnable(resolved)) resolved = ResolveProgram(program.toLower());
    if (!Runnable(resolved)) return own;
    // The file is one argument of its own: a folder with blanks stays whole.
    parts.append(wavPath);
    return RecorderCommand{resolved, parts, false};
}

}  // namespace special
