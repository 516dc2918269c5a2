#include "common/platform/ui/window_channel.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QVariant>

#include "common/platform/program_dir.h"

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {
// One request a line: "CLOSE", or "OPEN " and the file's path as base64 of
// its local 8-bit name (any name, newlines included, fits on the line).
// An open request is answered with "OK" once it has been passed on.
constexpr char kClose[] = "CLOSE\n";
constexpr char kOpen[] = "OPEN ";
constexpr char kTaken[] = "OK\n";
}  // namespace

QString WindowChannelName(const QString& caption) {
    const QByteArray folder =
        QCryptographicHash::hash(ProgramDir().toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    QString user;
#ifdef Q_OS_UNIX
    user = QString::number(::getuid());
#else
    user = qEnvironmentVariable("USERNAME");
#endif
    return QStringLiteral("kanvo-%1-%2-%3").arg(user, QString::fromLatin1(folder), caption);
}

WindowChannelServer::WindowChannelServer(const QString& caption, QObject* parent)
    : QObject(parent), server_(new QLocalServer(this)) {
    const QString name = WindowChannelName(caption);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name)) {
        // A socket left by a program that died: nobody answers on it, so take it over.
        QLocalSocket probe;
        probe.connectToServer(name);
        if (!probe.waitForConnected(200)) {
            QLocalServer::removeServer(name);
            server_->listen(name);
        }
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                // A request may arrive in pieces: keep what has no line end yet.
                QByteArray pending = socket->property("pending").toByteArray() + socket->readAll();
                qsizetype end;
                while ((end = pending.indexOf('\n')) >= 0) {
                    const QByteArray line = pending.left(end);
                    pending.remove(0, end + 1);
                    if (line == "CLOSE") {
                        emit CloseRequested();
                    } else if (line.startsWith(kOpen)) {
                        const QString path = QFile::decodeName(
                            QByteArray::fromBase64(line.mid(qsizetype(sizeof kOpen) - 1)));
                        socket->write(kTaken);
                        socket->flush();
                        emit OpenRequested(path);
                    }
                }
                socket->setProperty("pending", pending);
            });
        }
    });
}

WindowChannelServer::~WindowChannelServer() {
    server_->close();
}

bool WindowChannelServer::IsListening() const {
    return server_->isListening();
}

bool FindWindowByCaption(const QString& caption) {
    QLocalSocket socket;
    socket.connectToServer(WindowChannelName(caption));
    const bool found = socket.waitForConnected(500);
    socket.abort();
    return found;
}

bool OpenFileInWindow(const QString& caption, const QString& path, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(WindowChannelName(caption));
    if (!socket.waitForConnected(500)) return false;
    socket.write(kOpen + QFile::encodeName(path).toBase64() + '\n');
    if (!socket.waitForBytesWritten(1000)) return false;
    QDeadlineTimer deadline(timeoutMs);
    QByteArray answer;
    while (!answer.contains('\n') && socket.waitForReadyRead(int(deadline.remainingTime()))) {
        answer += socket.readAll();
    }
    socket.disconnectFromServer();
    return answer.startsWith(kTaken);
}

bool CloseWindowByCaption(const QString& caption, bool wait, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(WindowChannelName(caption));
    if (!socket.waitForConnected(500)) return false;
    socket.write(kClose);
    if (!socket.waitForBytesWritten(1000)) return false;
    if (wait) {
        // The peer closes the connection when it exits.
        socket.waitForDisconnected(timeoutMs);
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired() && FindWindowByCaption(caption)) QThread::msleep(20);
    }
    socket.disconnectFromServer();
    return true;
}
