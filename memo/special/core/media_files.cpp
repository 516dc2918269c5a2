/*
 * Picks unused file names for new sound and drawing memos, and works out from a memo's body which
 * file it names. Both directions join programDir and the name as plain text, so programDir must
 * already end with a separator.
 */
#include "memo/special/core/media_files.h"

#include <QDir>
#include <QSet>

#include "common/two_digit_date.h"

namespace special {

QString MediaNamesExhaustedText() {
    return QStringLiteral("ファイルが１００を越えました");
}

MediaName NewMediaName(const QString& programDir, const QDate& today, const QString& extension) {
    // One listing of the folder instead of one lookup per number.
    QSet<QString> taken;
    const QStringList entries =
        QDir(programDir).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System);
    // Folders are in the listing too, since a folder of that name also blocks a new file.
    for (const QString& entry : entries) taken.insert(entry.toUpper());

    const QString stem = twodigit::CompactDateText(today);
    for (int n = 1; n <= kMediaNamesPerDay; ++n) {
        const QString name =
            stem + QString::number(n).rightJustified(2, QLatin1Char('0')) + extension;
        if (!taken.contains(name.toUpper())) return MediaName{programDir + name, {}};
    }
    return MediaName{{}, MediaNamesExhaustedText()};
}

bool HasFolderSeparator(QStringView text) {
    return text.contains(u'\\') || text.contains(u'/');
}

QString MediaPath(QStringView body, const QString& programDir, QStringView marker,
                  Qt::CaseSensitivity cs) {
    // For "A.WAV x" and the marker ".", at is 1 and the first five characters, "A.WAV", are the
    // name.
    const qsizetype at = body.indexOf(marker, 0, cs);
    if (at < 0) return {};
    // The marker begins with its dot; the name ends three characters after it.
    const QString path = body.left(at + 4).toString();
    if (HasFolderSeparator(body)) return path;
    return programDir + path;
}

}  // namespace special
