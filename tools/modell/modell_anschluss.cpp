#include "modell/modell_anschluss.h"

#include "core/utilities.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>

namespace lunqar::modell {

namespace {
// Real seconds between two whole passes of the event loop.
constexpr double GanzerDurchlaufNach = 0.001;

quint64 naechsteKennung()
{
    // 0 is the system's serial devices.
    static quint64 n = 0;
    return ++n;
}
} // namespace

ModellAnschluss::ModellAnschluss(std::shared_ptr<Geraetemodell> modell)
    : m_modell(std::move(modell)), m_kennung(naechsteKennung())
{
}

int ModellAnschluss::oeffnen(int, const PortEinstellungen&)
{
    schliessen();
    m_modell->oeffnen();
    m_offen = true;
    m_gemeldet = 0;
    return 0;
}

void ModellAnschluss::schliessen()
{
    if (!m_offen)
        return;
    m_offen = false;
    m_gemeldet = 0;
    m_modell->schliessen();
}

QByteArray ModellAnschluss::lesen()
{
    m_gemeldet = 0;
    return m_modell->lesen();
}

bool ModellAnschluss::schreiben(const QByteArray& daten)
{
    m_modell->schreiben(daten);
    return true;
}

void ModellAnschluss::aufDatenWarten(double sekunden)
{
    m_modell->warten(sekunden, true);
    nachDemWarten();
}

void ModellAnschluss::pausieren(double sekunden)
{
    m_modell->warten(std::max(sekunden, 0.0), false);
    nachDemWarten();
}

void ModellAnschluss::nachDemWarten()
{
    if (m_offen && m_modell->anzahl() > m_gemeldet) {
        m_gemeldet = m_modell->anzahl();
        emit datenDa();
    }
    // The program's wait serves the event loop all along. Here queued calls
    // and queued signals run at every wait; timers, sockets and serial data,
    // which fall due by the real clock, whenever a millisecond of it has
    // passed since the last whole pass: a whole pass costs system calls, and
    // the suite plays over a million waits in a few seconds. Nothing of this
    // after the loop ran: what it served may have ended the control, and
    // this with it.
    static double letzterDurchlauf = -1;
    const double jetzt = MonotonSekunden();
    if (jetzt - letzterDurchlauf >= GanzerDurchlaufNach) {
        letzterDurchlauf = jetzt;
        EreignisseOhneEingaben();
    } else if (QCoreApplication::instance()) {
        QCoreApplication::sendPostedEvents();
    }
}

} // namespace lunqar::modell
