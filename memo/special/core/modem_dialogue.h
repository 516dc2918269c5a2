#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// The conversation auto-dial has with a Hayes modem: the port and speed of
// CommSettings, the command bytes, and what the modem's replies mean.
namespace special {

// "COMn:speed": port n (all its digits, so "COM10:9600" is port 10) and the
// speed after the ":" that follows them.
struct CommSettingsValue {
    int port = 0;
    qint32 baudRate = 0;
    QString error;  // why the text names no usable port and speed
    bool Ok() const { return error.isEmpty(); }
};
CommSettingsValue ParseCommSettings(QStringView text);

// DialPrefix + number + ";" + CR, in the code page the modem is spoken to in.
// The ";" makes the modem dial and return to command mode.
QByteArray DialCommand(const QString& prefix, const QString& number);
// "ATH" + CR: the modem hangs up and the call stays on the handset.
QByteArray HangUpCommand();

// The result a reply has reached so far. Results count only as whole lines,
// so the echo of a dial command that holds "OK" (a selection is dialled as
// selected, letters included) does not end the wait.
enum class ModemResult { Pending, Ok, Error, NoDialtone, Busy, NoCarrier };
ModemResult ReadModemReply(const QByteArray& reply);

// The message for a reply that ends the wait without "OK".
QString ModemResultText(ModemResult result);
QString ModemTimeoutText(int seconds);
// Shown once the modem has dialled.
QString PickUpText();

}  // namespace special
