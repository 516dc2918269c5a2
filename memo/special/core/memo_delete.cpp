#include "memo/special/core/memo_delete.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "memo/store/copy_rule.h"
#include "memo/store/memo_format.h"
#include "memo/store/memo_store.h"

namespace special {

DeleteResult DeleteMemoRecord(const QString& memoFile, const QString& title, const QString& stamp) {
    // The store looks for the record before it touches the undo copy, so a
    // memo another program removed leaves both files as they are.
    DeleteResult result;
    result.error = memo::DeleteMemo(memoFile, title, stamp, &result.found);
    return result;
}

FileError MoveMemoFileToUndoCopy(const QString& memoFile, bool* moved) {
    if (moved) *moved = false;
    if (!QFileInfo::exists(memoFile)) return {};
    const QString copy = memo::UndoCopyName(memoFile);
    // Without an undo copy of its own the deletion could not be taken back:
    // the name is the file itself or a file the user has open.
    if (!memo::MayTouchCopy(memoFile, copy)) {
        return FileError::Of(
            memoFile, FileStep::Abandoned,
            QStringLiteral("元に戻すための控え「%1」を作れません"
                           "（このファイルか、開いているほかのファイルの名前です）")
                .arg(QFileInfo(copy).fileName()));
    }
    // rename() replaces an older copy in one step, so there is never a
    // moment without either file.
    if (std::rename(QFile::encodeName(memoFile).constData(), QFile::encodeName(copy).constData()) !=
        0) {
        return FileError::Of(memoFile, FileStep::Rename, SystemErrorText(errno));
    }
    if (moved) *moved = true;
    return {};
}

}  // namespace special
