/*
 * Splits memo paths into folder and name, turns a folder's memo files into tab names and installs
 * the shipped help files; no listing is kept, so each call reads the folder anew.
 */
#include "memo/window/memo_file_list.h"

#include <QDir>
#include <QFileInfo>

#include "common/platform/program_dir.h"

namespace memo_files {

MemoFileLocation Locate(const QString& path, const QString& currentDir) {
    // An absolute path ignores currentDir.
    const QFileInfo info(QDir(currentDir), path);
    MemoFileLocation location;
    // With currentDir "/home/a", "../b/X.KVN" gives the folder "/home/b".
    location.dir = QDir::cleanPath(info.absolutePath());
    location.name = info.fileName();
    return location;
}

QStringList MemoFileNames(const QString& dir, const QString& currentName) {
    QStringList names;
    const QDir folder(dir);
    if (!currentName.isEmpty()) names << currentName;
    const QStringList listed = folder.entryList(
        QDir::Files | QDir::Hidden | QDir::System | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : listed) {
        // The current name already counts, so at most 40 others follow it and the last in name
        // order are dropped.
        if (names.size() >= kMaxFileTabs) break;
        if (!name.endsWith(QStringLiteral(".KVN"), Qt::CaseInsensitive)) continue;
        // Already added first; a second entry would give the current file two tabs.
        if (name.compare(currentName, Qt::CaseInsensitive) == 0) continue;
        names << name;
    }
    return names;
}

QString TabCaption(const QString& name) {
    // "A.KVN" gives "A"; four characters or fewer, as in ".KVN", give an empty caption.
    return name.size() > 4 ? name.left(name.size() - 4) : QString();
}

QStringList ShippedHelpFiles() {
    return {QStringLiteral("KanvoHLP.KVN"), QStringLiteral("KanvoHLP1.BMP"),
            QStringLiteral("KanvoHLP2.WMF")};
}

void InstallShippedHelp() {
    for (const QString& name : ShippedHelpFiles()) InstallShippedFile(name);
}

}  // namespace memo_files
