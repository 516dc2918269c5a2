// The window channel between two starts of a program: a handed-over file
// reaches the running one with its name intact, and nothing is handed over
// when no program listens.
#include "common/platform/ui/window_channel.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <future>

#include "common/platform/program_dir.h"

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
