#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

// Sound and drawing memos keep their data in files beside the memo files;
// the body of such a memo names its file.
namespace special {

inline constexpr int kMediaNamesPerDay = 99;

// The message shown when all names of a day are taken.
QString MediaNamesExhaustedText();

struct MediaName {
    QString path;   // programDir + "yymmdd" + "01".."99" + extension
    QString error;  // MediaNamesExhaustedText() when all 99 exist
    bool Ok() const { return error.isEmpty(); }
};

// The smallest sequence number 01..99 for which no file of that name exists
// in programDir (names compared without case, as a folder carried over from
// Windows may hold them in any case). extension includes its dot (".WAV").
MediaName NewMediaName(const QString& programDir, const QDate& today, const QString& extension);

// The file a body names: from the first character up to and including the
// third character after the marker's dot, with programDir in front when the
// body holds no folder separator at all. Empty when the marker is missing.
// The usual marker is "."; sound memos look for ".WAV" in any case and
// drawing memos for ".BMP" as written.
QString MediaPath(QStringView body, const QString& programDir, QStringView marker = u".",
                  Qt::CaseSensitivity cs = Qt::CaseSensitive);

// True when a text holds a folder separator ("\" as stored by the original
// platform, or "/").
bool HasFolderSeparator(QStringView text);

}  // namespace special
