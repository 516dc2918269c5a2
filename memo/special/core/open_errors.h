#pragma once

#include <QString>

// The messages of the memo-opening routine: a run-time error's standard
// description, and for "file not found" and "path not found" a line that
// says which step failed.
namespace special {

inline constexpr int kErrInvalidCall = 5;
inline constexpr int kErrFileNotFound = 53;
inline constexpr int kErrPermissionDenied = 70;
inline constexpr int kErrPathNotFound = 76;

QString ErrorDescription(int number);

// 53 and 76: description, two line breaks, detail. Others: description
// followed by "(" number ")".
QString OpenErrorText(int number, const QString& detail);

// Why a file that a text names cannot be opened: 53 when its folder exists
// but the file does not, 76 when the folder is missing, 0 when it exists.
int MissingFileError(const QString& path);

}  // namespace special
