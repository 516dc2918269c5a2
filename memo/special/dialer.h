#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

class MemoHost;
class QSerialPort;

// Toolbar action 3 and mnTel: dials a telephone number through a Hayes
// modem. The port of CommSettings is opened, the number is the selection of
// the body box (after a question) or what the user confirms in the input
// box (offered from the body), the dial command goes out, and the wait for
// the modem's answer runs on the event loop: Dial() returns while waiting and
// Finished() follows when the port is closed again. "OK" shows the pick-up
// message and hangs the modem up; "ERROR", "NO DIALTONE", "BUSY",
// "NO CARRIER" or no answer within the time-out end with their message.
class Dialer : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kReplyTimeout{10000};

    explicit Dialer(MemoHost* host);
    ~Dialer() override;

    void Dial();
    // True from sending the dial command until the port is closed.
    bool IsDialling() const { return phase_ != Phase::Idle; }
    // Everything the modem sent since the dial command.
    QByteArray ModemReply() const { return modemReply_; }

    void SetReplyTimeout(std::chrono::milliseconds timeout) { replyTimeout_ = timeout; }
    void SetBeepForTesting(std::function<void()> beep) { beep_ = std::move(beep); }

signals:
    void Finished();

private:
    enum class Phase { Idle, WaitingForReply, PickingUp, HangingUp };

    bool OpenPort();
    void Send(const QByteArray& bytes);
    void ReadReply();
    void ReplyTimedOut();
    void PickUp();
    void HangUpWritten();
    void PortError();
    void Fail(const QString& text);
    void ClosePort();

    MemoHost* host_;
    QSerialPort* port_ = nullptr;
    QString portLabel_;  // "COM1 (/dev/ttyS0)" for messages
    Phase phase_ = Phase::Idle;
    QByteArray modemReply_;
    bool beepBeforePickUp_ = false;
    QTimer replyTimer_;
    QTimer drainTimer_;
    std::chrono::milliseconds replyTimeout_ = kReplyTimeout;
    std::function<void()> beep_;
};
