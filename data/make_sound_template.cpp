// make_sound_template OUT: writes the shipped sound template, a short silent
// PCM WAVE file, so that no opaque binary sits in the source tree.
#include <QFile>

#include "common/platform/wav_file.h"

int main(int argc, char* argv[]) {
    if (argc != 2) return 2;
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
    const QByteArray bytes = SilentWav();
    return out.write(bytes) == bytes.size() && out.flush() ? 0 : 1;
}
