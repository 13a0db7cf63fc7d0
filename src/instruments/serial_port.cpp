/*
 * Wraps an Anschluss connection in a QObject that keeps a port number, a settings text and a held
 * error. oeffnen parses the settings, opens the connection and resets the reply book. Reads record
 * the time of the last input. An Austausch marks a single exchange per port. pausieren and
 * aufDatenWarten block inside the Anschluss with m_wartet set. event() postpones a deleteLater
 * that arrives during an exchange or a wait, and loeschenNachholen issues it again once both have
 * ended. An optional 50 ms timer watches DSR and emits dsrGeaendert when it changes.
 */
#include "instruments/serial_port.h"

#include "instruments/kanaele.h"
#include "instruments/port_map.h"
#include "instruments/serieller_anschluss.h"

#include <QEvent>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace lunqar {

// Parses "baud,parity,databits,stopbits"; for example "19200,n,8,1.5" gives 19200, 'N', 8 and stop
// code 3. Any bad field returns false and leaves e untouched, because e is assigned only at the
// end.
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
    // The parity letter must be one of N, E, O, M, S in either case.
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

SerialPortControl::SerialPortControl(QObject* parent)
    : SerialPortControl(std::make_unique<SeriellerAnschluss>(), parent)
{
}

SerialPortControl::SerialPortControl(std::unique_ptr<Anschluss> anschluss, QObject* parent)
    : QObject(parent), m_anschluss(std::move(anschluss))
{
    // datenDa is passed on as datenEingang only while m_schwelle is above 0.
    connect(m_anschluss.get(), &Anschluss::datenDa, this, [this] {
        if (m_schwelle > 0)
            emit datenEingang();
    });
}

SerialPortControl::~SerialPortControl()
{
    // Deleted under its own wait (its owner deleted by a handler inside it):
    // the code below would go on with freed memory.
    if (m_wartet)
        qFatal("SerialPortControl deleted during its own wait");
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
    // Closes and clears the held error first, so an earlier error is not taken as the result of
    // this open.
    schliessen();
    fehlerAbholen();
    if (m_port < ErsterPort || m_port > LetzterPort)
        return fehlschlag(Fehler::PortNummer);
    PortEinstellungen e;
    if (!einstellungenLesen(m_settings, e))
        return fehlschlag(Fehler::Einstellungen);
    const QString vorher = m_anschluss->pfad();
    const int nr = m_anschluss->oeffnen(m_port, e);
    // A changed device path means another device, so its reply history is dropped.
    if (m_anschluss->pfad() != vorher)
        m_antwortbuch.vergessen();
    if (nr != 0)
        return fehlschlag(nr);
    // A reply that came while the port was closed is gone: the book cannot
    // count the quiet from before now.
    m_antwortbuch.blindBis(jetzt());
    // Sets the DSR baseline here, so the first dsrPruefen does not report a change that happened
    // before opening.
    m_dsrZuletzt = dsr();
    return true;
}

void SerialPortControl::schliessen()
{
    if (m_dsrTimer)
        m_dsrTimer->stop();
    m_anschluss->schliessen();
}

bool SerialPortControl::istOffen() const
{
    return m_anschluss->istOffen();
}

// The held error is sticky: the first nonzero code stays until fehlerAbholen clears it. Codes
// fetched from the connection in the meantime are dropped.
int SerialPortControl::fehlerStand()
{
    const int f = m_anschluss->fehlerAbholen();
    if (m_fehler == 0)
        m_fehler = f;
    return m_fehler;
}

int SerialPortControl::eingangsAnzahl() const
{
    return istOffen() ? m_anschluss->anzahl() : 0;
}

QByteArray SerialPortControl::eingangLesen()
{
    // Unlike eingangAbholen, a read on a closed port records NichtOffen unless another error is
    // already held.
    if (!istOffen()) {
        if (fehlerStand() == 0)
            m_fehler = Fehler::NichtOffen;
        return {};
    }
    // What the system holds too: a read that brings nothing tells the
    // reply book that nothing came before it.
    QByteArray daten = m_anschluss->abholen();
    if (!daten.isEmpty())
        m_letzterEingang = jetzt();
    return daten;
}

QByteArray SerialPortControl::eingangAbholen()
{
    if (!istOffen())
        return {};
    QByteArray daten = m_anschluss->abholen();
    if (!daten.isEmpty())
        m_letzterEingang = jetzt();
    return daten;
}

bool SerialPortControl::schreiben(const QByteArray& daten, int* fehler)
{
    if (!istOffen()) {
        if (fehler)
            *fehler = Fehler::NichtOffen;
        return false;
    }
    if (!m_anschluss->schreiben(daten)) {
        if (fehler)
            *fehler = Fehler::Verloren;
        return false;
    }
    // Counted before the error check, so a write the connection accepted counts even when an error
    // follows.
    ++m_geschrieben;
    if (const int f = fehlerStand()) {
        if (fehler)
            *fehler = f;
        return false;
    }
    return true;
}

// Only the first Austausch on a free port takes it. Taking it clears the abort flag and advances
// the exchange number. A nested one is counted as rejected, per port and process-wide, and its
// destructor does nothing.
SerialPortControl::Austausch::Austausch(SerialPortControl& port)
    : m_port(&port), m_erhalten(!port.m_austausch)
{
    if (m_erhalten) {
        port.m_austausch = true;
        port.m_abbruch = false;
        ++port.m_austauschNummer;
    } else {
        ++port.m_abgewiesen;
        ++abgewieseneAustausche();
    }
}

SerialPortControl::Austausch::~Austausch()
{
    // Releasing the exchange issues a deletion that was postponed during it.
    if (m_erhalten && m_port) {
        m_port->m_austausch = false;
        m_port->loeschenNachholen();
    }
}

bool SerialPortControl::event(QEvent* e)
{
    // Its own deletion, asked by a handler that ran inside its exchange or
    // its wait, comes after them: the code below the wait uses it at once.
    if (e->type() == QEvent::DeferredDelete && (m_austausch || m_wartet)) {
        m_loeschen = true;
        return true;
    }
    return QObject::event(e);
}

void SerialPortControl::loeschenNachholen()
{
    if (m_loeschen && !m_austausch && !m_wartet) {
        m_loeschen = false;
        deleteLater();
    }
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
    const int f = fehlerStand();
    m_fehler = 0;
    return f;
}

double SerialPortControl::jetzt() const
{
    return m_anschluss->jetzt();
}

// Works only during an exchange. It sets the abort flag and wakes a blocked wait. Until the next
// Austausch clears the flag, pausieren and aufDatenWarten return at once.
void SerialPortControl::austauschAbbrechen()
{
    if (!m_austausch)
        return;
    m_abbruch = true;
    m_anschluss->wecken();
}

void SerialPortControl::pausieren(double sekunden)
{
    if (m_abbruch)
        return;
    // std::exchange keeps the outer value, so a nested wait restores m_wartet to true rather than
    // false.
    const bool vorher = std::exchange(m_wartet, true);
    m_anschluss->pausieren(sekunden);
    m_wartet = vorher;
    loeschenNachholen();
}

void SerialPortControl::aufDatenWarten(int ms)
{
    if (m_abbruch)
        return;
    const bool vorher = std::exchange(m_wartet, true);
    // A negative ms value is treated as 0; the connection takes seconds.
    m_anschluss->aufDatenWarten(std::max(ms, 0) / 1000.0);
    m_wartet = vorher;
    loeschenNachholen();
    // A watched key line is read here while transactions run, so its timer
    // only has to wake the loop when nobody talks to the port.
    if (m_dsrTimer && m_dsrTimer->isActive()) {
        dsrPruefen();
        // A handler of dsrGeaendert may stop the timer, so it is checked again. Restarting pushes
        // the next timer check 50 ms later.
        if (m_dsrTimer && m_dsrTimer->isActive())
            m_dsrTimer->start();
    }
}

bool SerialPortControl::dsr() const
{
    return m_anschluss->dsr();
}

void SerialPortControl::setDsrUeberwachung(bool an)
{
    if (!an) {
        if (m_dsrTimer)
            m_dsrTimer->stop();
        return;
    }
    // The timer is created once, owned by this object, and reused on later calls.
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
    // A closed port is not checked and keeps its old baseline.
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
    m_anschluss->setRts(an);
}

} // namespace lunqar
