#include "instruments/serieller_anschluss.h"

#include "core/utilities.h"

#include "instruments/kanaele.h"
#include "instruments/port_map.h"
#include "instruments/port_sperre.h"
#include "instruments/serial_port.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSerialPort>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace lunqar {

SeriellerAnschluss::SeriellerAnschluss() = default;

SeriellerAnschluss::~SeriellerAnschluss()
{
    schliessen();
}

void SeriellerAnschluss::fehlerNotieren(int nr)
{
    if (m_fehler == 0)
        m_fehler = nr;
}

int SeriellerAnschluss::oeffnen(int port, const PortEinstellungen& e)
{
    schliessen();
    m_fehler = 0;
    const PortZuordnung z = portZuordnung(port);
    m_pfad = z.pfad;
    m_tasteLeitung = z.tasteLeitung;
    if (m_pfad.isEmpty() || !QFileInfo::exists(m_pfad))
        return Fehler::KeinGeraet;

    SerialPortControl::oeffnungsProtokoll().append(port);
    auto sp = std::make_unique<QSerialPort>();
    sp->setPortName(m_pfad);
    // A lock file left over by a program that ended without closing does not
    // make the device busy.
    if (!sp->open(QIODevice::ReadWrite)
        && !(sp->error() == QSerialPort::PermissionError && verwaisteSperreEntfernen(m_pfad)
             && sp->open(QIODevice::ReadWrite)))
        return sp->error() == QSerialPort::DeviceNotFoundError ? Fehler::KeinGeraet : Fehler::Belegt;
    bool ok = sp->setBaudRate(e.baud);
    ok = ok && sp->setDataBits(QSerialPort::DataBits(e.datenBits));
    QSerialPort::Parity par = QSerialPort::NoParity;
    switch (e.paritaet) {
    case 'E': par = QSerialPort::EvenParity; break;
    case 'O': par = QSerialPort::OddParity; break;
    case 'M': par = QSerialPort::MarkParity; break;
    case 'S': par = QSerialPort::SpaceParity; break;
    default: break;
    }
    ok = ok && sp->setParity(par);
    ok = ok && sp->setStopBits(e.stoppBits == 2 ? QSerialPort::TwoStop
                               : e.stoppBits == 3 ? QSerialPort::OneAndHalfStop
                                                  : QSerialPort::OneStop);
    ok = ok && sp->setFlowControl(QSerialPort::NoFlowControl);
    if (!ok) {
        sp->close();
        return Fehler::Einstellungen;
    }
    connect(sp.get(), &QSerialPort::readyRead, this, &Anschluss::datenDa);
    connect(sp.get(), &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError err) {
        if (err == QSerialPort::NoError)
            return;
        if (err == QSerialPort::ResourceError || err == QSerialPort::PermissionError
            || err == QSerialPort::DeviceNotFoundError) {
            fehlerNotieren(Fehler::Verloren);
            // The device went away: close so that no further notifier fires.
            QTimer::singleShot(0, this, [this] {
                if (m_serial && m_serial->error() != QSerialPort::NoError && m_serial->isOpen())
                    m_serial->close();
            });
        } else if (err == QSerialPort::WriteError || err == QSerialPort::ReadError) {
            fehlerNotieren(Fehler::Verloren);
        }
    });
    m_serial = std::move(sp);
    return 0;
}

void SeriellerAnschluss::schliessen()
{
    if (!m_serial)
        return;
    m_serial->disconnect(this);
    if (m_serial->isOpen())
        m_serial->close();
    // Deleted later: we may be inside one of its signal emissions.
    m_serial.release()->deleteLater();
}

bool SeriellerAnschluss::istOffen() const
{
    return m_serial && m_serial->isOpen();
}

QByteArray SeriellerAnschluss::lesen()
{
    return m_serial->readAll();
}

QByteArray SeriellerAnschluss::abholen()
{
    QByteArray daten = m_serial->readAll();
    // Then what the system holds and the port layer has not fetched yet (it
    // does so when the event loop next runs): all of it came before the
    // command that is about to go out. The descriptor does not block; an
    // error is left to the port layer's own next read.
    char puffer[4096];
    for (;;) {
        const ssize_t n = ::read(int(m_serial->handle()), puffer, sizeof puffer);
        if (n > 0)
            daten.append(puffer, qsizetype(n));
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break;
    }
    return daten;
}

int SeriellerAnschluss::anzahl() const
{
    return istOffen() ? int(m_serial->bytesAvailable()) : 0;
}

bool SeriellerAnschluss::schreiben(const QByteArray& daten)
{
    // A write error (a device that went away) arrives through errorOccurred,
    // which notes it as it does a read error.
    if (m_serial->write(daten) != daten.size()) {
        fehlerNotieren(Fehler::Verloren);
        return false;
    }
    // On the wire now, not at the next turn of the event loop: the reply
    // wait that follows starts with the command sent.
    m_serial->flush();
    return true;
}

int SeriellerAnschluss::fehlerAbholen()
{
    return std::exchange(m_fehler, 0);
}

double SeriellerAnschluss::jetzt() const
{
    return MonotonSekunden();
}

void SeriellerAnschluss::pausieren(double sekunden)
{
    Warten(sekunden, true);
}

void SeriellerAnschluss::aufDatenWarten(double sekunden)
{
    // The program's one wait, ended early by data, a port error or the port
    // closing.
    bool ende = false;
    auto beenden = [&ende] { ende = true; };
    QList<QMetaObject::Connection> verbindungen;
    if (istOffen()) {
        QSerialPort* sp = m_serial.get();
        verbindungen << connect(sp, &QSerialPort::readyRead, this, beenden)
                     << connect(sp, &QSerialPort::errorOccurred, this, beenden)
                     << connect(sp, &QSerialPort::aboutToClose, this, beenden);
    }
    // What the loop serves may end the control and this with it.
    QPointer<SeriellerAnschluss> selbst(this);
    m_geweckt = false;
    Warten(sekunden, true, [&] { return ende || !selbst || m_geweckt; });
    if (!selbst)
        return;
    for (const auto& v : verbindungen)
        disconnect(v);
}

bool SeriellerAnschluss::hatModemLeitungen() const
{
    // Pseudo-terminals have no modem lines; asking them fails.
    return istOffen() && !m_pfad.startsWith(QLatin1String("/dev/pts/"))
           && !m_pfad.startsWith(QLatin1String("/dev/ptmx"));
}

bool SeriellerAnschluss::dsr() const
{
    if (!m_tasteLeitung.isEmpty()) {
        // Read at every transaction while watched: plain open/read/close, no
        // QFile (which adds a stat and buffer set-up per opening). Opened anew
        // each time since the file is replaced, not rewritten.
        const QByteArray name = QFile::encodeName(m_tasteLeitung);
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        char c = 0;
        ssize_t n;
        do
            n = ::read(fd, &c, 1);
        while (n < 0 && errno == EINTR);
        ::close(fd);
        return n == 1 && c == '1';
    }
    if (!hatModemLeitungen())
        return false;
    return m_serial->pinoutSignals().testFlag(QSerialPort::DataSetReadySignal);
}

void SeriellerAnschluss::setRts(bool an)
{
    if (hatModemLeitungen())
        m_serial->setRequestToSend(an);
}

} // namespace lunqar
