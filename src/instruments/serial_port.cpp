#include "instruments/serial_port.h"

#include "core/utilities.h"

#include "instruments/kanaele.h"
#include "instruments/port_map.h"
#include "instruments/port_sperre.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSerialPort>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace lunqar {

bool einstellungenLesen(const QString& text, PortEinstellungen& e)
{
    const QStringList teile = text.split(QLatin1Char(','));
    if (teile.size() != 4)
        return false;
    bool ok = false;
    const int baud = teile[0].trimmed().toInt(&ok);
    if (!ok || baud <= 0)
        return false;
    const QString p = teile[1].trimmed().toUpper();
    if (p.size() != 1 || !QStringLiteral("NEOMS").contains(p))
        return false;
    const int db = teile[2].trimmed().toInt(&ok);
    if (!ok || db < 5 || db > 8)
        return false;
    const QString sb = teile[3].trimmed();
    int stopp = 0;
    if (sb == QLatin1String("1"))
        stopp = 1;
    else if (sb == QLatin1String("2"))
        stopp = 2;
    else if (sb == QLatin1String("1.5"))
        stopp = 3;
    else
        return false;
    e.baud = baud;
    e.paritaet = p.at(0).toLatin1();
    e.datenBits = db;
    e.stoppBits = stopp;
    return true;
}

SerialPortControl::SerialPortControl(QObject* parent) : QObject(parent) {}

SerialPortControl::~SerialPortControl()
{
    schliessen();
}

QList<int>& SerialPortControl::oeffnungsProtokoll()
{
    static QList<int> protokoll;
    return protokoll;
}

bool SerialPortControl::oeffnen(int* fehler)
{
    auto fehlschlag = [&](int nr) {
        if (fehler)
            *fehler = nr;
        return false;
    };
    schliessen();
    m_fehler = 0;
    if (m_port < ErsterPort || m_port > LetzterPort)
        return fehlschlag(Fehler::PortNummer);
    PortEinstellungen e;
    if (!einstellungenLesen(m_settings, e))
        return fehlschlag(Fehler::Einstellungen);
    if (m_gegenstelle) {
        const QString modell = QStringLiteral("modell");
        if (m_pfad != modell)
            m_antwortbuch.vergessen();
        m_pfad = modell;
        if (!m_gegenstelle->oeffnen())
            return fehlschlag(Fehler::KeinGeraet);
        m_gegenstelleOffen = true;
        return true;
    }
    const PortZuordnung z = portZuordnung(m_port);
    if (z.pfad != m_pfad)
        m_antwortbuch.vergessen();
    m_pfad = z.pfad;
    m_tasteLeitung = z.tasteLeitung;
    if (m_pfad.isEmpty() || !QFileInfo::exists(m_pfad))
        return fehlschlag(Fehler::KeinGeraet);

    oeffnungsProtokoll().append(m_port);
    auto sp = std::make_unique<QSerialPort>();
    sp->setPortName(m_pfad);
    // A lock file left over by a program that ended without closing does not
    // make the device busy.
    if (!sp->open(QIODevice::ReadWrite)
        && !(sp->error() == QSerialPort::PermissionError && verwaisteSperreEntfernen(m_pfad)
             && sp->open(QIODevice::ReadWrite)))
        return fehlschlag(sp->error() == QSerialPort::DeviceNotFoundError ? Fehler::KeinGeraet
                                                                          : Fehler::Belegt);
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
        return fehlschlag(Fehler::Einstellungen);
    }
    connect(sp.get(), &QSerialPort::readyRead, this, [this] {
        if (m_schwelle > 0)
            emit datenEingang();
    });
    connect(sp.get(), &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError err) {
        if (err == QSerialPort::NoError)
            return;
        if (err == QSerialPort::ResourceError || err == QSerialPort::PermissionError
            || err == QSerialPort::DeviceNotFoundError) {
            if (m_fehler == 0)
                m_fehler = Fehler::Verloren;
            // The device went away: close so that no further notifier fires.
            QTimer::singleShot(0, this, [this] {
                if (m_serial && m_serial->error() != QSerialPort::NoError && m_serial->isOpen())
                    m_serial->close();
            });
        } else if (err == QSerialPort::WriteError || err == QSerialPort::ReadError) {
            if (m_fehler == 0)
                m_fehler = Fehler::Verloren;
        }
    });
    m_serial = std::move(sp);
    m_dsrZuletzt = dsr();
    return true;
}

void SerialPortControl::schliessen()
{
    if (m_gegenstelleOffen) {
        m_gegenstelleOffen = false;
        m_gegenstelle->schliessen();
    }
    if (m_dsrTimer)
        m_dsrTimer->stop();
    if (m_serial) {
        m_serial->disconnect(this);
        if (m_serial->isOpen())
            m_serial->close();
        // Deleted later: we may be inside one of its signal emissions.
        m_serial.release()->deleteLater();
    }
}

bool SerialPortControl::istOffen() const
{
    return m_gegenstelleOffen || (m_serial && m_serial->isOpen());
}

int SerialPortControl::eingangsAnzahl() const
{
    if (m_gegenstelleOffen)
        return m_gegenstelle->anzahl();
    return istOffen() ? int(m_serial->bytesAvailable()) : 0;
}

QByteArray SerialPortControl::eingangLesen()
{
    if (!istOffen()) {
        if (m_fehler == 0)
            m_fehler = Fehler::NichtOffen;
        return {};
    }
    return m_gegenstelleOffen ? m_gegenstelle->lesen() : m_serial->readAll();
}

QByteArray SerialPortControl::eingangAbholen()
{
    if (!istOffen())
        return {};
    if (m_gegenstelleOffen)
        return m_gegenstelle->lesen();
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

bool SerialPortControl::schreiben(const QByteArray& daten, int* fehler)
{
    if (!istOffen()) {
        if (fehler)
            *fehler = Fehler::NichtOffen;
        return false;
    }
    if (m_gegenstelleOffen) {
        m_gegenstelle->schreiben(daten);
        ++m_geschrieben;
        return true;
    }
    // A write error (a device that went away) arrives through errorOccurred,
    // which notes it for fehlerAbholen() as it does a read error.
    if (m_serial->write(daten) != daten.size()) {
        if (m_fehler == 0)
            m_fehler = Fehler::Verloren;
        if (fehler)
            *fehler = Fehler::Verloren;
        return false;
    }
    ++m_geschrieben;
    // On the wire now, not at the next turn of the event loop: the reply
    // wait that follows starts with the command sent.
    m_serial->flush();
    if (m_fehler != 0) {
        if (fehler)
            *fehler = m_fehler;
        return false;
    }
    return true;
}

SerialPortControl::Austausch::Austausch(SerialPortControl& port)
    : m_port(&port), m_erhalten(!port.m_austausch)
{
    if (m_erhalten) {
        port.m_austausch = true;
        ++port.m_austauschNummer;
    } else {
        ++port.m_abgewiesen;
        ++abgewieseneAustausche();
    }
}

SerialPortControl::Austausch::~Austausch()
{
    if (m_erhalten && m_port)
        m_port->m_austausch = false;
}

int& SerialPortControl::abgewieseneAustausche()
{
    static int n = 0;
    return n;
}

int& SerialPortControl::gehalteneBefehle()
{
    static int n = 0;
    return n;
}

int& SerialPortControl::abgelaufeneWartezeiten()
{
    static int n = 0;
    return n;
}

int SerialPortControl::fehlerAbholen()
{
    const int f = m_fehler;
    m_fehler = 0;
    return f;
}

double SerialPortControl::jetzt() const
{
    return m_gegenstelle ? m_gegenstelle->jetzt() : MonotonSekunden();
}

void SerialPortControl::pausieren(double sekunden)
{
    if (m_gegenstelle)
        m_gegenstelle->warten(std::max(sekunden, 0.0), false);
    else
        Warten(sekunden, true);
}

void SerialPortControl::aufDatenWarten(int ms)
{
    if (m_gegenstelle) {
        m_gegenstelle->warten(std::max(ms, 0) / 1000.0, true);
        return;
    }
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
    QPointer<SerialPortControl> selbst(this);
    Warten(std::max(ms, 0) / 1000.0, true, [&] { return ende || !selbst; });
    if (!selbst)
        return;
    for (const auto& v : verbindungen)
        disconnect(v);
    // A watched key line is read here while transactions run, so its timer
    // only has to wake the loop when nobody talks to the port.
    if (m_dsrTimer && m_dsrTimer->isActive()) {
        dsrPruefen();
        if (m_dsrTimer && m_dsrTimer->isActive())
            m_dsrTimer->start();
    }
}

bool SerialPortControl::hatModemLeitungen() const
{
    if (m_gegenstelleOffen)
        return false;
    // Pseudo-terminals have no modem lines; asking them fails.
    return istOffen() && !m_pfad.startsWith(QLatin1String("/dev/pts/"))
           && !m_pfad.startsWith(QLatin1String("/dev/ptmx"));
}

bool SerialPortControl::dsr() const
{
    if (!m_tasteLeitung.isEmpty() && !m_gegenstelleOffen) {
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

void SerialPortControl::setDsrUeberwachung(bool an)
{
    if (!an) {
        if (m_dsrTimer)
            m_dsrTimer->stop();
        return;
    }
    if (!m_dsrTimer) {
        m_dsrTimer = new QTimer(this);
        m_dsrTimer->setInterval(50);
        connect(m_dsrTimer, &QTimer::timeout, this, &SerialPortControl::dsrPruefen);
    }
    m_dsrZuletzt = dsr();
    m_dsrTimer->start();
}

void SerialPortControl::dsrPruefen()
{
    if (!istOffen())
        return;
    const bool jetzt = dsr();
    if (jetzt != m_dsrZuletzt) {
        m_dsrZuletzt = jetzt;
        emit dsrGeaendert(jetzt);
    }
}

void SerialPortControl::setRts(bool an)
{
    if (hatModemLeitungen())
        m_serial->setRequestToSend(an);
}

} // namespace lunqar
