// kanvo-sound: plays one WAV file and exits when it has finished (exit code 0),
// or at once with exit code 1 when it cannot be played.

#include <QFile>
#include <QGuiApplication>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>
#include <QtEndian>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// Playing time of a WAV file from its header, in whole seconds (rounded up).
unsigned WavSeconds(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const QByteArray head = file.read(32);
    if (head.size() < 32) return 0;
    const quint32 bytesPerSecond = qFromLittleEndian<quint32>(head.constData() + 28);
    if (bytesPerSecond == 0) return 0;
    return unsigned(file.size() / bytesPerSecond) + 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    // No window is ever shown; the offscreen platform needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) return 2;

#ifdef Q_OS_UNIX
    // With no audio device the sound system can block this thread for good;
    // the alarm ends the player a little after the sound would have ended.
    alarm(WavSeconds(args[1]) + 5);
#endif

    QSoundEffect sound;
    QObject::connect(&sound, &QSoundEffect::statusChanged, &app, [&] {
        if (sound.status() == QSoundEffect::Error) app.exit(1);
        if (sound.status() == QSoundEffect::Ready) sound.play();
    });
    QObject::connect(&sound, &QSoundEffect::playingChanged, &app, [&] {
        if (!sound.isPlaying() && sound.status() == QSoundEffect::Ready) app.exit(0);
    });
    // Without an audio device the effect never starts and never reports an
    // error; a player that has not started after a few seconds gives up.
    QTimer::singleShot(3000, &app, [&] {
        if (!sound.isPlaying()) app.exit(1);
    });
    // Nor may one that never finishes linger.
    QTimer::singleShot(10 * 60 * 1000, &app, [&] { app.exit(1); });
    sound.setSource(QUrl::fromLocalFile(args[1]));
    return app.exec();
}
