#include "memo/window/memo_file_list.h"

#include <QDir>
#include <QFileInfo>

namespace memo_files {

MemoFileLocation Locate(const QString& path, const QString& currentDir) {
    const QFileInfo info(QDir(currentDir), path);
    MemoFileLocation location;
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
        if (names.size() >= kMaxFileTabs) break;
        if (!name.endsWith(QStringLiteral(".KVN"), Qt::CaseInsensitive)) continue;
        if (name.compare(currentName, Qt::CaseInsensitive) == 0) continue;
        names << name;
    }
    return names;
}

QString TabCaption(const QString& name) {
    return name.size() > 4 ? name.left(name.size() - 4) : QString();
}

}  // namespace memo_files
