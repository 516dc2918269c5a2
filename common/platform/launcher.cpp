#include "common/platform/launcher.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "common/platform/program_dir.h"

QStringList SplitCommandLine(const QString& commandLine) {
    return QProcess::splitCommand(commandLine);
}

QString ResolveProgram(const QString& program) {
    const QString base = QFileInfo(QString(program).replace(u'\\', u'/')).fileName();
    if (base.compare(QStringLiteral("HOZU.EXE"), Qt::CaseInsensitive) == 0 ||
        base.compare(QStringLiteral("HOZU"), Qt::CaseInsensitive) == 0) {
        return ExecutableDir() + QStringLiteral("/hozu");
    }
    if (QFileInfo(program).isExecutable() && QFileInfo(program).isFile()) return program;
    QString found = QStandardPaths::findExecutable(program);
    if (found.isEmpty() && base.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive)) {
        found = QStandardPaths::findExecutable(base.chopped(4));
        if (found.isEmpty()) found = QStandardPaths::findExecutable(base.chopped(4).toLower());
    }
    return found.isEmpty() ? program : found;
}

LaunchResult StartDetached(const QString& program, const QStringList& arguments) {
    LaunchResult result;
    result.program = ResolveProgram(program);
    QString exe = result.program;
    QStringList args = arguments;
    const QString standIn = qEnvironmentVariable("KANVO_LAUNCH_STANDIN");
    if (!standIn.isEmpty()) {
        args.prepend(exe);
        exe = standIn;
    }
    if (!QFileInfo(exe).isFile() || !QFileInfo(exe).isExecutable()) {
        result.error = QStringLiteral("プログラムが見つかりません: %1").arg(program);
        return result;
    }
    QProcess process;
    process.setProgram(exe);
    process.setArguments(args);
    qint64 pid = 0;
    result.started = process.startDetached(&pid);
    if (!result.started)
        result.error = QStringLiteral("プログラムを起動できません: %1").arg(program);
    return result;
}

LaunchResult StartCommandLine(const QString& commandLine) {
    QStringList parts = SplitCommandLine(commandLine);
    if (parts.isEmpty()) return LaunchResult{false, {}, QStringLiteral("コマンドラインが空です")};
    const QString program = parts.takeFirst();
    return StartDetached(program, parts);
}

LaunchResult OpenWithDesktop(const QString& path) {
    return StartDetached(QStringLiteral("xdg-open"), {path});
}
