// The window channel between two starts of a program: a handed-over file
// reaches the running one with its name intact, nothing is handed over when
// no program listens, a live listener keeps its name, and neither a folder
// others can write to nor a peer of another user is ever trusted.
#include "common/platform/ui/window_channel.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <future>

#include "common/platform/program_dir.h"

namespace {
// Puts environment variables back as they were.
class EnvironmentGuard {
public:
    explicit EnvironmentGuard(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            saved_.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        }
    }
    ~EnvironmentGuard() {
        for (const Saved& s : saved_) {
            if (s.set) {
                qputenv(s.name, s.value);
            } else {
                qunsetenv(s.name);
            }
        }
    }

private:
    struct Saved {
        const char* name;
        QByteArray value;
        bool set;
    };
    QList<Saved> saved_;
};
}  // namespace

class WindowChannelTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        home_ = std::make_unique<QTemporaryDir>();
        QVERIFY(home_->isValid());
        qputenv("KANVO_HOME", home_->path().toUtf8());
        ResetProgramDirForTesting();
    }

    void handedFileReachesTheRunningProgram_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("Japanese and spaces")
            << QStringLiteral("/home/u/メモ 置き場/仕事 の メモ.KVN");
        QTest::newRow("a newline in the name") << QStringLiteral("/tmp/a\nOPEN b.KVN");
        QTest::newRow("no file: only forward") << QString();
    }
    void handedFileReachesTheRunningProgram() {
        QFETCH(QString, path);
        WindowChannelServer server(QStringLiteral("Kanvo"));
        QVERIFY(server.IsListening());
        QSignalSpy opened(&server, &WindowChannelServer::OpenRequested);
        QSignalSpy closed(&server, &WindowChannelServer::CloseRequested);
        // The second start blocks on its answer, so it runs beside this
        // thread's event loop, which serves the channel.
        std::future<bool> handed = std::async(
            std::launch::async, [path] { return OpenFileInWindow(QStringLiteral("Kanvo"), path); });
        QTRY_COMPARE(opened.size(), 1);
        QTRY_VERIFY(handed.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
        QVERIFY(handed.get());
        QCOMPARE(opened.at(0).at(0).toString(), path);
        QCOMPARE(closed.size(), 0);
    }

    // Only a program listening on the same program folder and caption takes it.
    void nothingIsHandedWithoutAListener() {
        WindowChannelServer hozu(QStringLiteral("Hozu"));
        QSignalSpy opened(&hozu, &WindowChannelServer::OpenRequested);
        QVERIFY(!OpenFileInWindow(QStringLiteral("Kanvo"), QStringLiteral("/tmp/a.KVN")));
        {
            WindowChannelServer other(QStringLiteral("Kanvo"));
            QTemporaryDir otherHome;
            qputenv("KANVO_HOME", otherHome.path().toUtf8());
            ResetProgramDirForTesting();
            QVERIFY(!OpenFileInWindow(QStringLiteral("Kanvo"), QStringLiteral("/tmp/a.KVN")));
        }
        QCoreApplication::processEvents();
        QCOMPARE(opened.size(), 0);
    }

    // A second listener on the same name leaves the first one its channel.
    void secondListenerDoesNotTakeTheChannel() {
        WindowChannelServer first(QStringLiteral("Hozu"));
        QVERIFY(first.IsListening());
        QSignalSpy firstClosed(&first, &WindowChannelServer::CloseRequested);
        {
            WindowChannelServer second(QStringLiteral("Hozu"));
            QVERIFY(!second.IsListening());
            QSignalSpy secondClosed(&second, &WindowChannelServer::CloseRequested);
            std::future<bool> asked = std::async(
                std::launch::async, [] { return CloseWindowByCaption(QStringLiteral("Hozu")); });
            QTRY_COMPARE(firstClosed.size(), 1);
            QVERIFY(asked.get());
            QCOMPARE(secondClosed.size(), 0);
        }
        // The second going away leaves the first's socket in place.
        QVERIFY(FindWindowByCaption(QStringLiteral("Hozu")));
    }

    // A socket left by a program that died is taken over.
    void leftOverSocketIsTakenOver() {
        const QString name = WindowChannelName(QStringLiteral("Kanvo"));
        QVERIFY(!name.isEmpty());
        // A process that dies leaves its socket file bound to nobody.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, QFile::encodeName(name).constData(),
                     sizeof address.sun_path - 1);
        QVERIFY(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
        ::close(fd);
        QVERIFY(QFileInfo::exists(name));
        QVERIFY(!FindWindowByCaption(QStringLiteral("Kanvo")));
        WindowChannelServer server(QStringLiteral("Kanvo"));
        QVERIFY(server.IsListening());
        QVERIFY(FindWindowByCaption(QStringLiteral("Kanvo")));
    }

    // The sockets live in a folder only this user can write to. A folder
    // others could write to is not used at all, so a socket another user
    // put there never receives a request.
    void foldersOthersCanWriteToAreRefused() {
        QTemporaryDir tmp;
        const QString runtime = tmp.filePath(QStringLiteral("run"));
        const QString base = tmp.filePath(QStringLiteral("t"));
        const QString own = base + QStringLiteral("/kanvo-") + QString::number(::getuid());
        QVERIFY(QDir().mkpath(runtime) && QDir().mkpath(own));
        const EnvironmentGuard env({"XDG_RUNTIME_DIR", "TMPDIR"});
        qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
        qputenv("TMPDIR", base.toUtf8());

        QVERIFY(::chmod(QFile::encodeName(runtime).constData(), 0700) == 0);
        QCOMPARE(WindowChannelFolder(), runtime);

        // Open to others: the runtime folder falls back to our own one under
        // TMPDIR, which is refused as well when it is open to others.
        QVERIFY(::chmod(QFile::encodeName(runtime).constData(), 0777) == 0);
        QVERIFY(::chmod(QFile::encodeName(own).constData(), 0700) == 0);
        QCOMPARE(WindowChannelFolder(), own);
        QVERIFY(::chmod(QFile::encodeName(own).constData(), 0733) == 0);
        QCOMPARE(WindowChannelFolder(), QString());
        QCOMPARE(WindowChannelName(QStringLiteral("Kanvo")), QString());

        // A squatter listening where the name would be hears nothing.
        const QString hash = QString::fromLatin1(
            QCryptographicHash::hash(ProgramDir().toUtf8(), QCryptographicHash::Sha1)
                .toHex()
                .left(12));
        QLocalServer squatter;
        QVERIFY(squatter.listen(own + QStringLiteral("/kanvo-%1-Kanvo").arg(hash)));
        QSignalSpy connected(&squatter, &QLocalServer::newConnection);
        WindowChannelServer server(QStringLiteral("Kanvo"));
        QVERIFY(!server.IsListening());
        QVERIFY(!OpenFileInWindow(QStringLiteral("Kanvo"), QStringLiteral("/home/u/a.KVN")));
        QVERIFY(!FindWindowByCaption(QStringLiteral("Kanvo")));
        QCoreApplication::processEvents();
        QCOMPARE(connected.size(), 0);
    }

    // A peer of another user is told nothing, and nothing it says is taken.
    void peersOfAnotherUserAreIgnored() {
        WindowChannelServer server(QStringLiteral("Kanvo"));
        QVERIFY(server.IsListening());
        QSignalSpy opened(&server, &WindowChannelServer::OpenRequested);
        QSignalSpy closed(&server, &WindowChannelServer::CloseRequested);
        SetPeerCheckForTesting([](qintptr) { return false; });
        // As a client: nothing is written to it.
        std::future<bool> handed = std::async(std::launch::async, [] {
            return OpenFileInWindow(QStringLiteral("Kanvo"), QStringLiteral("/home/u/a.KVN"));
        });
        QTRY_VERIFY(handed.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
        QVERIFY(!handed.get());
        // As the listener: what it writes is not read.
        QLocalSocket foreign;
        foreign.connectToServer(WindowChannelName(QStringLiteral("Kanvo")));
        QVERIFY(foreign.waitForConnected(1000));
        foreign.write("CLOSE\nOPEN YQ==\n");
        QVERIFY(foreign.waitForBytesWritten(1000));
        QTRY_COMPARE(foreign.state(), QLocalSocket::UnconnectedState);
        SetPeerCheckForTesting({});
        QCOMPARE(opened.size(), 0);
        QCOMPARE(closed.size(), 0);
    }

    // The real check on the socket: a peer that runs as another user is
    // told apart from one of ours (needs root to become another user).
    void peerCredentialsTellUsersApart() {
        if (::getuid() != 0) QSKIP("needs root to connect as another user");
        QTemporaryDir tmp;
        QVERIFY(::chmod(QFile::encodeName(tmp.path()).constData(), 0777) == 0);
        const QString name = tmp.filePath(QStringLiteral("s"));
        QLocalServer listener;
        listener.setSocketOptions(QLocalServer::WorldAccessOption);
        QVERIFY(listener.listen(name));
        const pid_t child = ::fork();
        if (child == 0) {
            // The child connects as "nobody" and waits to be dropped.
            if (::setuid(65534) != 0) ::_exit(2);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::strncpy(address.sun_path, QFile::encodeName(name).constData(),
                         sizeof address.sun_path - 1);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
                ::_exit(3);
            char byte;
            ::read(fd, &byte, 1);
            ::_exit(0);
        }
        QVERIFY(listener.waitForNewConnection(5000));
        QLocalSocket* theirs = listener.nextPendingConnection();
        QVERIFY(!PeerIsSameUser(theirs->socketDescriptor()));
        theirs->abort();
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QCOMPARE(WEXITSTATUS(status), 0);

        QLocalSocket ours;
        ours.connectToServer(name);
        QVERIFY(ours.waitForConnected(1000));
        QVERIFY(listener.waitForNewConnection(5000));
        QVERIFY(PeerIsSameUser(listener.nextPendingConnection()->socketDescriptor()));
    }

    // The close request still works beside the new one.
    void closeRequestStillArrives() {
        WindowChannelServer server(QStringLiteral("Kanvo"));
        QSignalSpy opened(&server, &WindowChannelServer::OpenRequested);
        QSignalSpy closed(&server, &WindowChannelServer::CloseRequested);
        std::future<bool> asked = std::async(
            std::launch::async, [] { return CloseWindowByCaption(QStringLiteral("Kanvo")); });
        QTRY_COMPARE(closed.size(), 1);
        QVERIFY(asked.get());
        QCOMPARE(opened.size(), 0);
    }

private:
    std::unique_ptr<QTemporaryDir> home_;
};

QTEST_MAIN(WindowChannelTest)
#include "window_channel_test.moc"
