/*
 * Judges receiver readings by their intensity range, colours the labels by intensity and raw
 * position, and runs the laser power loop, which alternates sending a power through the caller's
 * setzen and reading a fresh intensity back through lesen.
 */
#include "instruments/intensitaet.h"

#include "core/app_state.h"  // LeerWert

#include <algorithm>
#include <cmath>

namespace lunqar {

bool IntensitaetGueltig(int intensitaet)
{
    return intensitaet >= 10 && intensitaet <= 98;
}

quint32 IntensitaetFarbe(int i, bool simulation)
{
    if (simulation)
        return 0xFF0000;
    // Green is tested first, so orange covers only 40..59; 98, though usable, gets red.
    if (i >= 60 && i <= 97)
        return 0x00FF00;
    if (i >= 40 && i <= 97)
        return 0xFF8000;
    return 0xFF0000;
}

quint32 WertFarbe(bool simulation, double rohX, double rohY, double messBereich, bool anfrageOffen)
{
    // Raw counts to mm off centre: rohX 280000 gives |30000/10000| = 3 mm.
    const double x = std::abs((rohX - 250000.0) / 10000.0);
    const double y = std::abs((rohY - 250000.0) / 10000.0);
    if (simulation || x > messBereich || y > messBereich)
        return 0xFF0000;
    return anfrageOffen ? 0xFFFFFF : 0xFFFF00;
}

RegelEnde LeistungRegeln(int soll, int& intensitaet, double faktor, double& leistung,
                         const std::function<bool(int)>& setzen, const std::function<int()>& lesen,
                         const std::function<void()>& jedeRunde, int maxRunden)
{
    for (int runde = 0;; ++runde) {
        // Tested before any other exit: with soll 50, an intensity of 49..51 ends as ImSoll even
        // without a factor.
        if (!(intensitaet < soll - 1 || intensitaet > soll + 1))
            return RegelEnde::ImSoll;
        if (jedeRunde)
            jedeRunde();
        if (faktor == LeerWert || !std::isfinite(faktor) || faktor == 0.0)
            return RegelEnde::KeinFaktor;
        if (intensitaet <= 0)
            return RegelEnde::KeineIntensitaet;
        if (runde >= maxRunden)
            return RegelEnde::Runden;
        // Example: soll 60, I 50, faktor 100, leistung 1000 gives 10*100*0.9+1000 = 1900, 90% of
        // the full correction.
        double roh = (soll - intensitaet) * faktor * 0.9 + leistung;
        if (!std::isfinite(roh))
            roh = leistung;
        // Halves to even, as every conversion to a whole number does.
        const int v = int(std::clamp(std::nearbyint(roh), double(LeistungMin), double(LeistungMax)));
        // Held at a limit and already there: another round would send the same power.
        if (double(v) == leistung && (v == LeistungMin || v == LeistungMax))
            return RegelEnde::Grenze;
        if (!setzen(v))
            return RegelEnde::KeineAntwort;
        leistung = v;
        intensitaet = lesen();
    }
}

} // namespace lunqar
