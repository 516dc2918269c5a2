#pragma once

#include <QString>

// The one message both programs give for characters that a file in code
// page 932 cannot hold; fileKind names the file ("メモファイル").
QString UnencodableMessage(const QString& fileKind, const QString& characters);
