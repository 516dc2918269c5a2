/*
 * Tries the environment, then the per-user map, then a computed name, and takes the first that
 * gives a non-empty device.
 */
#include "common/platform/comm_port.h"

#include <QFile>
#include <QStandardPaths>

CommDevice CommDeviceFor(int port) {
    const QString variable = QStringLiteral("KANVO_COM%1").arg(port);
    if (const QString device = qEnvironmentVariable(variable.toLatin1().constData());
        !device.isEmpty()) {
        return {device, QStringLiteral("環境変数 %1").arg(variable)};
    }
    QFile map(CommPortMapPath());
    if (map.open(QIODevice::ReadOnly)) {
        const QString device = CommPortFromMap(QString::fromUtf8(map.readAll()), port);
        if (!device.isEmpty()) return {device, map.fileName()};
    }
    // Ports count from 1 and ttyS devices from 0, so port 3 gives /dev/ttyS2. The empty source
    // tells a caller that no mapping was used.
    return {QStringLiteral("/dev/ttyS%1").arg(port - 1), {}};
}

QString CommPortMapPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/kanvo/comports");
}

QString CommPortFromMap(QStringView content, int port) {
    const QString wanted = QStringLiteral("COM%1").arg(port);
    for (QStringView line : content.split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0) continue;
        if (line.left(equals).trimmed().compare(wanted, Qt::CaseInsensitive) != 0) continue;
        // The first line for the port decides. If its value is blank, the result is empty and
        // CommDeviceFor goes on to the default.
        return line.mid(equals + 1).trimmed().toString();
    }
    return {};
}
