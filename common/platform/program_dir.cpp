/*
 * Chooses the data folder once, then finds and installs files in it. ProgramDir fills its cache
 * through Resolve on the first call, so a later change of the environment or of the executable
 * folder has no effect on it until ResetProgramDirForTesting clears the cache. InstallShippedFile
 * copies from places around ExecutableDir into ProgramDir.
 */
#include "common/platform/program_dir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "common/atomic_file.h"

namespace {

QString& ExecutableDirOverride() {
    static QString dir;
    return dir;
}

// Empty means not resolved yet; Resolve's answers end in "/" and so are never empty.
QString& Cached() {
    static QString dir;
    return dir;
}

QString WithSlash(QString dir) {
    if (!dir.endsWith(u'/')) dir += u'/';
    return dir;
}

QString Resolve() {
    const QString home = qEnvironmentVariable("KANVO_HOME");
    if (!home.isEmpty()) {
        QDir().mkpath(home);
        // A relative $KANVO_HOME is made absolute here, so a later change of the current folder
        // does not move it.
        return WithSlash(QDir(home).absolutePath());
    }
    const QString exe = ExecutableDir();
    if (!exe.isEmpty() && (QFileInfo::exists(FindNoCase(exe, "Kanvo.ini")) ||
                           QFileInfo::exists(FindNoCase(exe, "KANVO.KVN")))) {
        return WithSlash(exe);
    }
    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty()) data = QDir::homePath() + "/.local/share";
    const QString dir = data + "/kanvo";
    QDir().mkpath(dir);
    return WithSlash(dir);
}

}  // namespace

QString ProgramDir() {
    QString& dir = Cached();
    if (dir.isEmpty()) dir = Resolve();
    return dir;
}

void ResetProgramDirForTesting() {
    Cached().clear();
}

void SetExecutableDirForTesting(const QString& folder) {
    ExecutableDirOverride() = folder;
}

QString ExecutableDir() {
    if (!ExecutableDirOverride().isEmpty()) return ExecutableDirOverride();
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    // Without an application object the path comes from /proc; section() drops the last part, so
    // /opt/kanvo/app gives /opt/kanvo.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
}

QString FindNoCase(const QString& folder, const QString& name) {
    QDir dir(folder);
    const QString exact = dir.filePath(name);
    if (QFileInfo::exists(exact)) return exact;
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    }
    // With no match this is the path at which a new file would be created, as InstallShippedFile
    // does.
    return exact;
}

bool InstallShippedFile(const QString& name, const QByteArray& fallbackContent) {
    const QString target = FindNoCase(ProgramDir(), name);
    if (QFileInfo::exists(target)) return true;
    const QString exe = ExecutableDir();
    for (const QString& folder : {exe, exe + "/data", exe + "/../share/kanvo"}) {
        const QString source = FindNoCase(folder, name);
        // The first folder holding the file decides: if this copy fails, neither the next folder
        // nor the fallback is tried.
        if (QFileInfo::exists(source)) return AtomicCopy(source, target, TempPathFor(target)).Ok();
    }
    // Null means no fallback was given; content that is empty but not null still creates an empty
    // file.
    if (fallbackContent.isNull()) return false;
    AtomicFile out(target, TempPathFor(target));
    return out.Open() && out.Write(fallbackContent) && out.Commit();
}
