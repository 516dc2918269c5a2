#pragma once

#include <QLatin1String>
#include <QString>

// The objectName of a member of a control array: its name with the index in
// parentheses ("Image3(0)", "Label4(41)"), the form tests look widgets up by.
inline QString ControlArrayName(const char* name, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}
