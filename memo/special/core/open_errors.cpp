/*
 * Words the errors met when a memo's file is opened, and tells a missing file from a missing
 * folder.
 */
#include "memo/special/core/open_errors.h"

#include <QDir>
#include <QFileInfo>

namespace special {

QString ErrorDescription(int number) {
    switch (number) {
        case kErrInvalidCall:
            return QStringLiteral("プロシージャの呼び出し、または引数が不正です。");
        case kErrFileNotFound:
            return QStringLiteral("ファイルが見つかりません。");
        case kErrPermissionDenied:
            return QStringLiteral("書き込みできません。");
        case kErrPathNotFound:
            return QStringLiteral("パスが見つかりません。");
        default:
            return QStringLiteral("アプリケーション定義またはオブジェクト定義のエラーです。");
    }
}

QString OpenErrorText(int number, const QString& detail) {
    if (number == kErrFileNotFound || number == kErrPathNotFound) {
        return ErrorDescription(number) + QStringLiteral("\r\n\r\n") + detail;
    }
    return ErrorDescription(number) + u'(' + QString::number(number) + u')';
}

int MissingFileError(const QString& path) {
    // Backslashes become "/" so that a path stored in the Windows style is split into folders here
    // too.
    const QFileInfo info(QString(path).replace(u'\\', u'/'));
    if (info.exists()) return 0;
    // Only the folder directly above counts: for "/a/b/c.txt" a missing "/a/b" gives 76, even if
    // "/a" exists.
    return info.absoluteDir().exists() ? kErrFileNotFound : kErrPathNotFound;
}

}  // namespace special
