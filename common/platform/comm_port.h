#pragma once

#include <QString>
#include <QStringView>

// Which device of this system a serial port "COMn" of the settings stands
// for. By default COMn is /dev/ttyS(n-1). A user whose modem sits elsewhere
// (a USB modem on /dev/ttyACM0, an adapter on /dev/ttyUSB0) maps the port
// outside Kanvo.ini, which stays as it always was:
//  1. the environment variable KANVO_COMn (KANVO_COM1=/dev/ttyACM0), else
//  2. a line "COMn=device" in the per-user file ~/.config/kanvo/comports
//     ($XDG_CONFIG_HOME/kanvo/comports; "#" starts a comment line), else
//  3. /dev/ttyS(n-1).
struct CommDevice {
    QString path;
    QString source;  // where the mapping came from, for messages
};
CommDevice CommDeviceFor(int port);

// The per-user mapping file.
QString CommPortMapPath();

// The device a mapping file's content gives a port; empty when none.
QString CommPortFromMap(QStringView content, int port);
