#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// Stand-in for finding a top-level window by its caption and posting it a
// close request. A program that can be asked to close listens on a per-user
// local socket named after its caption (and the program folder, so separate
// KANVO_HOME folders never see each other).
class WindowChannelServer : public QObject {
    Q_OBJECT
public:
    explicit WindowChannelServer(const QString& caption, QObject* parent = nullptr);
    ~WindowChannelServer() override;
    bool IsListening() const;

signals:
    void CloseRequested();
    // Another start of the same program handed over a file to open (an
    // empty path: it had none, so the window only comes forward).
    void OpenRequested(const QString& path);

private:
    QLocalServer* server_;
};

// The socket name for a caption.
QString WindowChannelName(const QString& caption);

// True when a program with that caption is running and listening.
bool FindWindowByCaption(const QString& caption);

// Hands a file to the running program with that caption, so that one
// program, not two, writes the files of a program folder. True once the
// program has taken it; false when none answers in time.
bool OpenFileInWindow(const QString& caption, const QString& path, int timeoutMs = 3000);

// Asks it to close; true when the request was delivered. With wait, also
// waits (up to timeoutMs) until the program has gone.
bool CloseWindowByCaption(const QString& caption, bool wait = false, int timeoutMs = 3000);
