#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;

// Stand-in for finding a top-level window by its caption and posting it a
// close request. A program that can be asked to close listens on a local
// socket named after its caption (and the program folder, so separate
// KANVO_HOME folders never see each other), in a folder only its user can
// enter. Neither side says anything to a peer run by another user.
class WindowChannelServer : public QObject {
    Q_OBJECT
public:
    // Claims the channel: listens unless a live program of the same user
    // already does (that one keeps it; IsListening() is then false). A
    // socket nobody answers on is left over from a program that died and
    // is taken over.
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

// The folder the channel's sockets live in: $XDG_RUNTIME_DIR, else
// "kanvo-<uid>" made in $TMPDIR or /tmp with mode 0700. Either is used only
// when it is a real folder of this user that nobody else may write to;
// empty when neither is (then there is no channel at all).
QString WindowChannelFolder();

// The socket's full path for a caption; empty without a safe folder.
QString WindowChannelName(const QString& caption);

// True when the process at the other end of a connected local socket runs
// as this user (SO_PEERCRED on Linux, getpeereid on the BSDs).
bool PeerIsSameUser(qintptr socketDescriptor);
// Tests put another check in its place (an empty one restores the real one).
void SetPeerCheckForTesting(std::function<bool(qintptr)> check);

// True when a program with that caption is running and listening.
bool FindWindowByCaption(const QString& caption);

// Hands a file to the running program with that caption, so that one
// program, not two, writes the files of a program folder. True once the
// program has taken it; false when none answers in time.
bool OpenFileInWindow(const QString& caption, const QString& path, int timeoutMs = 3000);

// Asks it to close; true when the request was delivered. With wait, also
// waits (up to timeoutMs) until the program has gone.
bool CloseWindowByCaption(const QString& caption, bool wait = false, int timeoutMs = 3000);
