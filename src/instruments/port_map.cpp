/*
 * Resolves a port number 1..16 to a device path and an optional key-line file. portZuordnung takes
 * the named entries from eintraege, which reads the LUNQAR_PORTS file when that variable is set
 * and otherwise asks the settings through portKarte. When any COMn key is present, only the named
 * ports resolve. Otherwise port n is the n-th entry of systemPorts, ordered by portsSortieren with
 * gruppe and nummer as its keys. The map is read anew on every call.
 */
#include "instruments/port_map.h"

#include "core/einstellungen.h"
#include "core/profile.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSerialPortInfo>
#include <algorithm>

namespace lunqar {

namespace {

// Sort rank of a device name: ttyUSB 0, ttyACM 1, anything else 2 and ttyS 3, so the built-in
// ports come after every other device.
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

// A name that ends in no digit gives -1, which sorts it before the numbered names of its group.
// "ttyUSB10" gives 10, so it follows "ttyUSB9" instead of sorting as text.
int nummer(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("(\\d+)$"));
    const auto m = re.match(name);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The named entries of the port map, keys in upper case.
QHash<QString, QString> eintraege()
{
    QHash<QString, QString> e;
    const QString datei = qEnvironmentVariable("LUNQAR_PORTS");
    if (!datei.isEmpty()) {
        QFile f(datei);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return e;
        bool imAbschnitt = true; // entries before any section header count too
        while (!f.atEnd()) {
            const QString zeile = QString::fromUtf8(f.readLine()).trimmed();
            if (zeile.isEmpty() || zeile.startsWith(QLatin1Char(';')) || zeile.startsWith(QLatin1Char('#')))
                continue;
            if (zeile.startsWith(QLatin1Char('['))) {
                // Any other section header stops entries from being taken until a "[SerialPorts]"
                // header, in any case, appears again.
                imAbschnitt = zeile.compare(QStringLiteral("[SerialPorts]"), Qt::CaseInsensitive) == 0;
                continue;
            }
            const int gleich = zeile.indexOf(QLatin1Char('='));
            // gleich > 0 skips lines without '=' and lines with an empty key. A repeated key
            // replaces the earlier value, since QHash::insert overwrites.
            if (imAbschnitt && gleich > 0)
                e.insert(zeile.left(gleich).trimmed().toUpper(), zeile.mid(gleich + 1).trimmed());
        }
        return e;
    }
    // Builds the same upper-case keys the file parser produces, "COMn" and "COMnKEYLINE", so both
    // sources are looked up alike.
    for (int p = ErsterPort; p <= LetzterPort; ++p) {
        const QString k = QStringLiteral("COM%1").arg(p);
        const QString pfad = portKarte(p, false);
        if (!pfad.isEmpty())
            e.insert(k, pfad);
        const QString leitung = portKarte(p, true);
        if (!leitung.isEmpty())
            e.insert(k + QStringLiteral("KEYLINE"), leitung);
    }
    return e;
}
} // namespace

QStringList systemPorts()
{
    QStringList namen;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        namen << info.portName();
    QStringList pfade;
    for (const QString& n : portsSortieren(namen))
        pfade << QStringLiteral("/dev/") + n;
    return pfade;
}

QStringList portsSortieren(QStringList namen)
{
    // Sorts by group, then by number, then by full name. For example {"ttyS0", "ttyUSB10",
    // "ttyUSB2"} becomes ttyUSB2, ttyUSB10, ttyS0.
    std::sort(namen.begin(), namen.end(), [](const QString& a, const QString& b) {
        const int ga = gruppe(a), gb = gruppe(b);
        if (ga != gb)
            return ga < gb;
        const int na = nummer(a), nb = nummer(b);
        if (na != nb)
            return na < nb;
        return a < b;
    });
    return namen;
}

PortZuordnung portZuordnung(int port)
{
    PortZuordnung z;
    if (port < ErsterPort || port > LetzterPort)
        return z;
    const QHash<QString, QString> e = eintraege();
    bool benannt = false;
    // The map counts as named as soon as any COM1..COM16 key exists; a KEYLINE key alone does not
    // count.
    for (int p = ErsterPort; p <= LetzterPort && !benannt; ++p)
        benannt = e.contains(QStringLiteral("COM%1").arg(p));
    if (benannt) {
        z.pfad = e.value(QStringLiteral("COM%1").arg(port));
        z.tasteLeitung = e.value(QStringLiteral("COM%1KEYLINE").arg(port));
        return z;
    }
    const QStringList pfade = systemPorts();
    // Port n takes system port n-1 in sorted order; past the end the path stays empty. On this
    // path the key line is never set.
    if (port - 1 < pfade.size())
        z.pfad = pfade.at(port - 1);
    return z;
}

} // namespace lunqar
