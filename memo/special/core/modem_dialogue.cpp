/*
 * Turns the port setting into numbers, builds the command bytes and reads the modem's answers,
 * without touching a port itself. A dial begins with ParseCommSettings, sends DialCommand, and
 * passes the collected bytes to ReadModemReply until the result is no longer Pending. Nothing is
 * kept between calls, so the caller must pass the whole reply so far, not only the newest bytes.
 */
#include "memo/special/core/modem_dialogue.h"

#include <QList>

#include "common/codepage.h"

namespace special {

CommSettingsValue ParseCommSettings(QStringView text) {
    CommSettingsValue value;
    // Messages quote the setting as it was given, before the blanks are trimmed.
    const QString shown = text.toString();
    // A hand-edited "COM = COM1:2400" leaves a blank before the value.
    text = text.trimmed();
    if (!text.startsWith(u"COM", Qt::CaseInsensitive)) {
        value.error =
            QStringLiteral("通信ポートの設定「%1」が COMn:速度 の形ではありません。").arg(shown);
        return value;
    }
    qsizetype at = 3;
    while (at < text.size() && text[at] >= u'0' && text[at] <= u'9') ++at;
    bool ok = false;
    // toInt also fails on no digits and on a number too large for int, so both end in the port
    // error.
    const int port = text.mid(3, at - 3).toInt(&ok);
    if (!ok || port < 1) {
        value.error = QStringLiteral("通信ポートの設定「%1」にポート番号がありません。").arg(shown);
        return value;
    }
    // Without a ":" end stays equal to at, which marks the speed as missing below. "COM10:9600"
    // stops at 5 for port 10, then reads 6 to 9 for speed 9600; text after the speed's digits is
    // ignored.
    qsizetype end = at;
    if (at < text.size() && text[at] == u':') {
        ++at;
        end = at;
        while (end < text.size() && text[end] >= u'0' && text[end] <= u'9') ++end;
    }
    const qint32 baud = text.mid(at, end - at).toInt(&ok);
    if (end == at || !ok || baud < 1) {
        value.error = QStringLiteral("通信ポートの設定「%1」に通信速度がありません。").arg(shown);
        return value;
    }
    value.port = port;
    value.baudRate = baud;
    return value;
}

QByteArray DialCommand(const QString& prefix, const QString& number) {
    return cp932::Encode(prefix + number + u';') + '\r';
}

QByteArray HangUpCommand() {
    return QByteArrayLiteral("ATH\r");
}

ModemResult ReadModemReply(const QByteArray& reply) {
    static const struct {
        QByteArray line;
        ModemResult result;
    } kResults[] = {
        {"OK", ModemResult::Ok},
        {"ERROR", ModemResult::Error},
        {"NO DIALTONE", ModemResult::NoDialtone},
        {"NO DIAL TONE", ModemResult::NoDialtone},
        {"BUSY", ModemResult::Busy},
        {"NO CARRIER", ModemResult::NoCarrier},
    };
    // Only lines already ended count; a line still arriving may grow.
    const qsizetype lastEnd = qMax(reply.lastIndexOf('\r'), reply.lastIndexOf('\n'));
    if (lastEnd < 0) return ModemResult::Pending;
    // Splitting at both characters accepts CR, LF or CR LF as a line end; the empty pieces match
    // no entry.
    const QList<QByteArray> lines = reply.left(lastEnd).split('\n');
    for (const QByteArray& raw : lines) {
        for (const QByteArray& part : raw.split('\r')) {
            const QByteArray line = part.trimmed().toUpper();
            for (const auto& known : kResults) {
                // The earliest finished line that matches wins, whatever the table's order. An
                // echoed "ATDT1;" is passed over and the "OK" line after it gives Ok.
                if (line == known.line) return known.result;
            }
        }
    }
    return ModemResult::Pending;
}

QString ModemResultText(ModemResult result) {
    switch (result) {
        case ModemResult::Error:
            return QStringLiteral(
                "モデムがダイヤルの命令を受け付けませんでした (ERROR)。\r\n"
                "電話番号とダイヤルの設定を確かめてください。");
        case ModemResult::NoDialtone:
            return QStringLiteral(
                "発信音が聞こえません (NO "
                "DIALTONE)。\r\n電話線がつながっているか確かめてください。");
        case ModemResult::Busy:
            return QStringLiteral("話し中です (BUSY)。しばらくしてからかけ直してください。");
        case ModemResult::NoCarrier:
            return QStringLiteral("回線がつながりませんでした (NO CARRIER)。");
        case ModemResult::Pending:
        case ModemResult::Ok:
            break;
    }
    return {};
}

QString ModemTimeoutText(int seconds) {
    return QStringLiteral(
               "モデムが %1 秒たっても応答しません。\r\n"
               "モデムの電源と接続、通信ポートの設定を確かめてください。")
        .arg(seconds);
}

QString PickUpText() {
    return QStringLiteral("受話器をあげて[OK]ﾎﾞﾀﾝをｸﾘｯｸして下さい。");
}

}  // namespace special
