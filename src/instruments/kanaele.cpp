/*
 * Resets a link's counters and buffer, reads the reply time factor from the environment, and holds
 * the single run-wide instrument state.
 */
#include "instruments/kanaele.h"

namespace lunqar {

void KanalZuruecksetzen(KanalVerbindung& r)
{
    r.ICA = r.ICM = r.AnzCOM = r.ErsterFehler = 0;
    r.Puffer.clear();
}

double antwortFaktorAusUmgebung()
{
    bool ok = false;
    const double f = qEnvironmentVariable("LUNQAR_REPLY_TIME_FACTOR").toDouble(&ok);
    // Unparsable text or a value outside 1..100 gives 1.
    return ok && f >= 1.0 && f <= 100.0 ? f : 1.0;
}

InstrumentZustand& instrumente()
{
    static InstrumentZustand zustand;
    return zustand;
}

} // namespace lunqar
