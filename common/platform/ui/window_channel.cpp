#include "common/platform/ui/window_channel.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QVariant>

#include "common/platform/program_dir.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
// One request a line: "CLOSE", or "OPEN " and the file's path as base64 of
// its local 8-bit name (any name, newlines included, fits on the line).
// An open request is answered with "OK" once it has been passed on.
constexpr char kClose[] = "CLOSE\n";
constexpr char kOpen[] = "OPEN ";
constexpr char kTaken[] = "OK\n";

std::function<bool(qintptr)>& PeerCheck() {
    static std::function<bool(qintptr)> check;
    return check;
}

bool PeerAllowed(qintptr descriptor) {
    return PeerCheck() ? PeerCheck()(descriptor) : PeerIsSameUser(descriptor);
}

#ifdef Q_OS_UNIX
// A folder only this user can put names into: a real folder (no link), ours,
// writable by neither group nor others.
bool IsPrivateFolder(const QString& path) {
    struct stat st {};
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}
#endif

// Connects to the channel's socket and checks who listens there: true only
// for a program of this user, to which requests may then be written.
bool ConnectToOwn(QLocalSocket* socket, const QString& name) {
    if (name.isEmpty()) return false;
    socket->connectToServer(name);
    if (!socket->waitForConnected(500)) return false;
    if (PeerAllowed(socket->socketDescriptor())) return true;
    socket->abort();
    return false;
}

#ifdef Q_OS_UNIX
// Holds a claim on the channel folder while one start looks for a live
// program and listens, so two starts at the same moment cannot both find a
// name free. One file serves every name; the kernel lets go of it when the
// process ends.
class ClaimLock {
public:
    explicit ClaimLock(const QString& name)
        : fd_(::open(QFile::encodeName(QFileInfo(name).absolutePath() +
                                       QStringLiteral("/kanvo-claim.lock"))
                         .constData(),
                     O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600)) {
        if (fd_ >= 0) ::flock(fd_, LOCK_EX);
    }
    ~ClaimLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    ClaimLock(const ClaimLock&) = delete;
    ClaimLock& operator=(const ClaimLock&) = delete;

private:
    int fd_;
};
#endif

}  // namespace

bool PeerIsSameUser(qintptr socketDescriptor) {
#if defined(Q_OS_LINUX)
    struct ucred cred {};
    socklen_t length = sizeof cred;
    if (::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0) {
        return false;
    }
    return cred.uid == ::getuid();
#elif defined(Q_OS_UNIX)
    uid_t uid = 0;
    gid_t gid = 0;
    if (::getpeereid(int(socketDescriptor), &uid, &gid) != 0) return false;
    return uid == ::getuid();
#else
    // Local pipes elsewhere belong to the session that made them.
    Q_UNUSED(socketDescriptor);
    return true;
#endif
}

void SetPeerCheckForTesting(std::function<bool(qintptr)> check) {
    PeerCheck() = std::move(check);
}

QString WindowChannelFolder() {
#ifdef Q_OS_UNIX
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (IsPrivateFolder(runtime)) return runtime;
    QString base = qEnvironmentVariable("TMPDIR");
    if (base.isEmpty()) base = QStringLiteral("/tmp");
    const QString own = base + QStringLiteral("/kanvo-") + QString::number(::getuid());
    // Made 0700 when missing; one that someone else made, or opened up, is refused.
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    return IsPrivateFolder(own) ? own : QString();
#else
    return QString();
#endif
}

QString WindowChannelName(const QString& caption) {
#ifdef Q_OS_UNIX
    const QString folder = WindowChannelFolder();
    if (folder.isEmpty()) return {};
    const QByteArray programFolder =
        QCryptographicHash::hash(ProgramDir().toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return QStringLiteral("%1/kanvo-%2-%3")
        .arg(folder, QString::fromLatin1(programFolder), caption);
#else
    // Named pipes are per session here: the plain name is private enough.
    const QByteArray programFolder =
        QCryptographicHash::hash(ProgramDir().toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return QStringLiteral("kanvo-%1-%2-%3")
        .arg(qEnvironmentVariable("USERNAME"), QString::fromLatin1(programFolder), caption);
#endif
}

WindowChannelServer::WindowChannelServer(const QString& caption, QObject* parent)
    : QObject(parent), server_(new QLocalServer(this)) {
    const QString name = WindowChannelName(caption);
    if (name.isEmpty()) return;
#ifdef Q_OS_UNIX
    const ClaimLock claim(name);
#endif
    {
        // A live program keeps its channel: never listen over it.
        QLocalSocket probe;
        if (ConnectToOwn(&probe, name)) return;
    }
    // The folder is private, so no options: with them Qt would build the
    // socket elsewhere and rename it over a live one's name.
    server_->setSocketOptions(QLocalServer::NoOptions);
    if (!server_->listen(name) && server_->serverError() == QAbstractSocket::AddressInUseError) {
        // Nobody of ours answered on it: left by a program that died.
        QLocalServer::removeServer(name);
        server_->listen(name);
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            if (!PeerAllowed(socket->socketDescriptor())) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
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
    const bool found = ConnectToOwn(&socket, WindowChannelName(caption));
    socket.abort();
    return found;
}

bool OpenFileInWindow(const QString& caption, const QString& path, int timeoutMs) {
    QLocalSocket socket;
    if (!ConnectToOwn(&socket, WindowChannelName(caption))) return false;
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
    if (!ConnectToOwn(&socket, WindowChannelName(caption))) return false;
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
