/*
 * Runs one telephone call through a modem on a serial port, as a small state machine driven by the
 * port's signals and two timers. Dial opens the port, settles the number with the user and sends
 * the command; ReadReply collects the answer and leads to PickUp on success or to Fail. PickUp
 * sends the hang-up command, and HangUpWritten or the drain timer then closes the port. Once a
 * port is open, each way out goes through ClosePort, which resets the phase and emits Finished.
 * Prompts can let events run, so port_ must be tested again after them.
 */
#include "memo/special/dialer.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QSerialPort>
#include <QTextCursor>

#include "common/platform/comm_port.h"
#include "common/platform/ui/prompt_service.h"
#include "memo/settings/kanvo_settings.h"
#include "memo/special/core/modem_dialogue.h"
#include "memo/special/core/phone_number.h"
#include "memo/window/edit_rules.h"
#include "memo/window/memo_host.h"

namespace {

const QString kDialTitle = QStringLiteral("オートダイヤル");
// The last command is given this long to leave before the port closes.
constexpr std::chrono::milliseconds kDrainTimeout{2000};

QString OpenErrorReason(QSerialPort::SerialPortError error, const QString& system) {
    switch (error) {
        case QSerialPort::DeviceNotFoundError:
            return QStringLiteral("その装置はありません (%1)。").arg(system);
        case QSerialPort::PermissionError:
            return QStringLiteral(
                       "使う権限がないか、ほかのプログラムが使っています (%1)。\r\n"
                       "モデムの装置を使えるグループ (dialout など) "
                       "に入っているか確かめてください。")
                .arg(system);
        case QSerialPort::OpenError:
            return QStringLiteral("すでに開かれています (%1)。").arg(system);
        case QSerialPort::UnsupportedOperationError:
            return QStringLiteral("この速度や設定は使えません (%1)。").arg(system);
        default:
            return system;
    }
}

}  // namespace

// The host's widget becomes the parent and so owns the dialer; host_ is only borrowed and must
// outlive its use here.
Dialer::Dialer(MemoHost* host) : QObject(host->HostWidget()), host_(host) {
    replyTimer_.setSingleShot(true);
    connect(&replyTimer_, &QTimer::timeout, this, &Dialer::ReplyTimedOut);
    drainTimer_.setSingleShot(true);
    connect(&drainTimer_, &QTimer::timeout, this, &Dialer::ClosePort);
}

Dialer::~Dialer() {
    // The window going away in the middle of a dial closes the port with it.
    if (port_) port_->close();
}

// While a prompt below is up the phase is still Idle but port_ is set, so both are tested to keep
// out a second dial. That refusal only beeps and emits no Finished, because the running dial will
// send its own.
void Dialer::Dial() {
    // One dial at a time: the modem is still busy with the last one.
    if (phase_ != Phase::Idle || port_) {
        QApplication::beep();
        return;
    }
    if (!OpenPort()) {
        // A failed OpenPort leaves port_ null, and ClosePort would then stay silent, so the signal
        // is sent from here.
        emit Finished();
        return;
    }

    QString number;
    const QTextCursor cursor = host_->BodyBox()->textCursor();
    // A selection over several lines carries U+2029 where the box has a line break.
    const QString selection =
        edit_rules::ToStoredBody(cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n'));
    if (!special::SelectionNumber(selection).isEmpty()) {
        beepBeforePickUp_ = false;
        const PromptAnswer answer =
            Prompts().Message(selection + QStringLiteral("に電話します"), ProgramTitle(),
                              PromptButtons::OkCancel, PromptIcon::None);
        if (answer == PromptAnswer::Ok) number = special::SelectionNumber(selection);
    } else {
        // A selection of blanks only names no number: the body offers one.
        beepBeforePickUp_ = true;
        const QString found =
            special::FindPhoneNumber(edit_rules::ToStoredBody(host_->BodyBox()->toPlainText()));
        // Cancelling the box gives an empty number, which ends the dial just as an emptied box
        // does.
        number = Prompts()
                     .Input(QStringLiteral("電話番号を入力してください"), kDialTitle, found)
                     .value_or(QString());
    }
    // The port can be lost while a prompt is up. PortError has then already closed it and emitted
    // Finished, and this ClosePort emits nothing more.
    if (number.isEmpty() || !port_) {
        ClosePort();
        return;
    }

    // Whatever the modem said before the command is no answer to it.
    port_->readAll();
    modemReply_.clear();
    // The phase is set before sending, because ReadReply throws away what arrives in any other
    // phase.
    phase_ = Phase::WaitingForReply;
    Send(special::DialCommand(host_->Settings().dialPrefix, number));
    // A failed Send has already closed the port and set the phase to Idle; starting the timer then
    // would leave it running without a dial.
    if (phase_ == Phase::WaitingForReply) replyTimer_.start(replyTimeout_);
}

bool Dialer::OpenPort() {
    const QString settings = host_->Settings().commSettings;
    const special::CommSettingsValue comm = special::ParseCommSettings(settings);
    if (!comm.Ok()) {
        Prompts().Warn(comm.error + QStringLiteral("\r\n設定で通信ポートを直してください。"));
        return false;
    }
    const CommDevice device = CommDeviceFor(comm.port);
    portLabel_ = QStringLiteral("COM%1 (%2)").arg(comm.port).arg(device.path);
    port_ = new QSerialPort(this);
    port_->setPortName(device.path);
    port_->setBaudRate(comm.baudRate);
    port_->setParity(QSerialPort::NoParity);
    port_->setDataBits(QSerialPort::Data8);
    port_->setStopBits(QSerialPort::OneStop);
    port_->setFlowControl(QSerialPort::NoFlowControl);
    if (!port_->open(QIODevice::ReadWrite)) {
        const QString reason = OpenErrorReason(port_->error(), port_->errorString());
        // No signal of the port is connected yet, so it can be deleted directly, after its error
        // texts have been copied.
        delete port_;
        port_ = nullptr;
        QString text = QStringLiteral("通信ポート %1 を開けません。\r\n%2").arg(portLabel_, reason);
        if (!device.source.isEmpty()) {
            text += QStringLiteral("\r\n(装置の割り当て: %1)").arg(device.source);
        }
        Prompts().Warn(text);
        return false;
    }
    // Connected only after a successful open, so a failed open is reported once, by the code
    // above, and not by PortError as well.
    connect(port_, &QSerialPort::readyRead, this, &Dialer::ReadReply);
    connect(port_, &QSerialPort::errorOccurred, this, &Dialer::PortError);
    connect(port_, &QSerialPort::bytesWritten, this, &Dialer::HangUpWritten);
    return true;
}

void Dialer::Send(const QByteArray& bytes) {
    // write() returns -1 on failure, so this one comparison catches both an error and a short
    // write.
    if (port_->write(bytes) != bytes.size()) {
        Fail(QStringLiteral("モデムに命令を送れませんでした (%1)。\r\n%2")
                 .arg(portLabel_, port_->errorString()));
    }
}

void Dialer::ReadReply() {
    if (!port_) return;
    // Read in every phase, so that bytes outside the wait are dropped and do not pile up in the
    // port's buffer.
    const QByteArray bytes = port_->readAll();
    if (phase_ != Phase::WaitingForReply) return;
    // An answer may arrive in pieces, such as "O" and then "K" with its line end, so the whole
    // text is examined each time.
    modemReply_ += bytes;
    const special::ModemResult result = special::ReadModemReply(modemReply_);
    if (result == special::ModemResult::Pending) return;
    replyTimer_.stop();
    if (result == special::ModemResult::Ok) {
        PickUp();
    } else {
        Fail(special::ModemResultText(result));
    }
}

void Dialer::ReplyTimedOut() {
    if (phase_ != Phase::WaitingForReply) return;
    const auto ms = replyTimeout_.count();
    // Rounds up to whole seconds: 10000 ms gives 10 and 1500 ms gives 2, so a time-out below one
    // second is not shown as 0.
    Fail(special::ModemTimeoutText(int((ms + 999) / 1000)));
}

void Dialer::PickUp() {
    // Leaving WaitingForReply makes ReadReply ignore whatever the modem says while the message is
    // up.
    phase_ = Phase::PickingUp;
    if (beepBeforePickUp_) {
        if (beep_) {
            beep_();
        } else {
            QApplication::beep();
        }
    }
    Prompts().Message(special::PickUpText(), ProgramTitle(), PromptButtons::Ok, PromptIcon::None);
    if (!port_) return;  // the port failed while the message was up
    // Set before sending, since HangUpWritten closes the port only in this phase.
    phase_ = Phase::HangingUp;
    Send(special::HangUpCommand());
    if (!port_) return;
    // The timer starts before the direct call below, because that call may close the port and must
    // find the timer running to stop it. If the bytes are still waiting, bytesWritten or the timer
    // closes the port later.
    drainTimer_.start(kDrainTimeout);
    HangUpWritten();
}

void Dialer::HangUpWritten() {
    // Waits for an empty write buffer, as closing earlier could cut off the hang-up command.
    if (phase_ == Phase::HangingUp && port_ && port_->bytesToWrite() == 0) ClosePort();
}

void Dialer::PortError() {
    if (!port_ || port_->error() == QSerialPort::NoError) return;
    // Losing the device (a USB modem pulled out) ends the dial; other
    // errors come back from the call that met them.
    if (port_->error() != QSerialPort::ResourceError) return;
    Fail(QStringLiteral("通信ポート %1 が使えなくなりました。\r\n%2")
             .arg(portLabel_, port_->errorString()));
}

void Dialer::Fail(const QString& text) {
    // Closing comes first, so Finished goes out before the user has answered the warning, and the
    // port is not held open meanwhile. Callers build text from port_ before this call.
    ClosePort();
    Prompts().Warn(text, kDialTitle);
}

void Dialer::ClosePort() {
    replyTimer_.stop();
    drainTimer_.stop();
    // Remembered so that a repeated call emits no second Finished.
    const bool wasOpen = port_ != nullptr;
    if (port_) {
        // Disconnected first, so that close() cannot call back into this object.
        port_->disconnect(this);
        port_->close();
        // ClosePort can run inside one of the port's own signals, where deleting the port at once
        // would pull it away from under its caller.
        port_->deleteLater();
        port_ = nullptr;
    }
    phase_ = Phase::Idle;
    // Comes last, when port_ is null and the phase is Idle, so a receiver may start the next dial
    // right away.
    if (wasOpen) emit Finished();
}
