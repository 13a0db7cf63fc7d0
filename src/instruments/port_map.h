#pragma once
// Which device a port number (1..16) means.
//
// The port map: the file named by the environment variable LUNQAR_PORTS when it
// is set (it survives the start-up's replacement of an outdated settings
// tree), else the section "SerialPorts" of the settings. Either holds:
//   [SerialPorts]
//   COM5=/dev/ttyUSB0          device path of port 5 (any path: a USB adapter,
//                              a pseudo-terminal of the simulator, ...)
//   COM5KeyLine=/tmp/key5      optional: a file whose first character "1"/"0"
//                              is the receiver's key line (DSR) of port 5
// When the section names at least one port, only the named ports exist.
// Otherwise port n is the n-th serial port of the system in this order:
// USB adapters (ttyUSB*), then USB modems (ttyACM*), then other devices, then
// the built-in ports (ttyS*), each group by its number.
#include <QString>
#include <QStringList>

namespace lunqar {

struct PortZuordnung {
    QString pfad;     // empty: no device for this number
    QString tasteLeitung; // key-line file, empty when the device's own DSR line is used
};

constexpr int ErsterPort = 1;
constexpr int LetzterPort = 16;

PortZuordnung portZuordnung(int port);

// The system's serial ports in the documented default order.
QStringList systemPorts();
// Device names ("ttyS0", "ttyUSB1", ...) in that order.
QStringList portsSortieren(QStringList namen);

} // namespace lunqar
