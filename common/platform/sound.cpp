/*
 * Checks the sound file and the player before starting it, so that each cause of failure gets its
 * own message.
 */
#include "common/platform/sound.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "common/platform/program_dir.h"

bool LooksLikeWav(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    // "RIFF" fills bytes 0 to 3 and "WAVE" bytes 8 to 11; a file shorter than 12 bytes fails the
    // size test.
    const QByteArray head = file.read(12);
    return head.size() == 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WAVE";
}

QString PlaySoundAsync(const QString& wavPath) {
    if (!QFileInfo(wavPath).isFile())
        return QStringLiteral("ファイルが見つかりません: %1").arg(wavPath);
    if (!LooksLikeWav(wavPath)) {
        return QStringLiteral("WAVE 形式の音声ファイルではありません: %1").arg(wavPath);
    }
    const QString player = ExecutableDir() + QStringLiteral("/kanvo-sound");
    if (!QFileInfo(player).isExecutable()) {
        return QStringLiteral("音声を再生するプログラムが見つかりません: %1").arg(player);
    }
    // Only a failed start is noticed here; the player's exit code is not read.
    if (!QProcess::startDetached(player, {wavPath})) {
        return QStringLiteral("音声を再生できません: %1").arg(wavPath);
    }
    return {};
}
