#include "instruments/port_map.h"

#include "core/profile.h"

#include <QRegularExpression>
#include <QSerialPortInfo>
#include <algorithm>

namespace lunqar {

namespace {
const QString Sektion = QStringLiteral("SerialPorts");

int gruppe(const QString& name)
{
    if (name.startsWith(QLatin1String("ttyUSB")))
        return 0;
    if (name.startsWith(QLatin1String("ttyACM")))
        return 1;
    if (name.startsWith(QLatin1String("ttyS")))
        return 3;
    return 2;
}

int nummer(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("(\\d+)$"));
    const auto m = re.match(name);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

bool abschnittBenanntPorts()
{
    for (int p = ErsterPort; p <= LetzterPort; ++p)
        if (!GetProfile(Sektion, QStringLiteral("COM%1").arg(p), QString()).isEmpty())
            return true;
    return false;
}
} // namespace

QStringList systemPorts()
{
    QStringList namen;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        namen << info.portName();
    std::sort(namen.begin(), namen.end(), [](const QString& a, const QString& b) {
        const int ga = gruppe(a), gb = gruppe(b);
        if (ga != gb)
            return ga < gb;
        const int na = nummer(a), nb = nummer(b);
        if (na != nb)
            return na < nb;
        return a < b;
    });
    QStringList pfade;
    for (const QString& n : namen)
        pfade << QStringLiteral("/dev/") + n;
    return pfade;
}

PortZuordnung portZuordnung(int port)
{
    PortZuordnung z;
    if (port < ErsterPort || port > LetzterPort)
        return z;
    if (abschnittBenanntPorts()) {
        z.pfad = GetProfile(Sektion, QStringLiteral("COM%1").arg(port), QString());
        z.tasteLeitung = GetProfile(Sektion, QStringLiteral("COM%1KeyLine").arg(port), QString());
        return z;
    }
    const QStringList pfade = systemPorts();
    if (port - 1 < pfade.size())
        z.pfad = pfade.at(port - 1);
    return z;
}

} // namespace lunqar
