#pragma once

#include <QString>

// Qt's own Japanese translations ("qtbase_ja.qm") for the standard buttons and
// dialogs, whatever the system's locale; captions our code sets are not
// translated. Call once after the application object exists. Returns false,
// and leaves the standard texts in English, when the file is not in `folder`
// (default: Qt's translations folder) or cannot be loaded.
bool InstallQtTranslations(const QString& folder = QString());
