/*
 * Turns raw receiver counts into turned mm readings and stores them at the current MP of the live
 * line records, decides whether a key press stores a reading or changes the line, and gives the MP
 * step. p_MPSpeichern converts through p_LesungMM, then stores through p_MPWertSetzen, which
 * refuses an MP outside the line. p_LinieLoeschen clears the line through the line store's
 * p_ResetML. p_GeradheitUebernehmen copies a straightness record into the header, both axes and
 * the reference geometry of a ParArbeit.
 */
#include "parallelism/p_messzyklus.h"

#include "core/app_state.h"  // LeerWert
#include "core/bereich.h"    // AchsenDrehen
#include "core/formate.h"
#include "core/messwerte.h"

#include <algorithm>
#include <cmath>

namespace lunqar {

PLesung p_LesungMM(double rohX, double rohY, int montage)
{
    // Offset and scale come before the turn, so AchsenDrehen works on mm: raw 260000 gives (260000
    // - 250000) / 10000 = 1.0 mm, and raw 250000 gives 0.
    PLesung l{(rohX - 250000.0) / 10000.0, (rohY - 250000.0) / 10000.0};
    AchsenDrehen(montage, l.x, l.y);
    return l;
}

PUebernahme p_UebernahmeArt(const MessKopf_P& k, bool autoML, bool letzterMPGemessen)
{
    // All three must hold; with the automatic change off, every press stores, even at the last MP.
    if (autoML && letzterMPGemessen && p_AmLetztenMP(k))
        return PUebernahme::LinieWechseln;
    return PUebernahme::Speichern;
}

bool p_MPWertSetzen(MessKopf_P& k, AchsDaten_P& x, AchsDaten_P& y, double mmX, double mmY)
{
    const int a = k.MPBlock.AktMP;
    // The upper bound is the smaller of AnzMPs and MaxMPs, so a header whose MP count exceeds
    // MaxMPs still cannot store past the readings.
    if (a < 1 || a > std::min(int(k.MPBlock.AnzMPs), MaxMPs))
        return false;
    MesswertSetzen(x.Werte, k.MPBlock.AnzMPs, a, mmX);
    MesswertSetzen(y.Werte, k.MPBlock.AnzMPs, a, mmY);
    return true;
}

bool p_MPSpeichern(MessKopf_P& k, AchsDaten_P& x, AchsDaten_P& y, double rohX, double rohY)
{
    const PLesung l = p_LesungMM(rohX, rohY, k.KameraPort.Montage);
    return p_MPWertSetzen(k, x, y, l.x, l.y);
}

bool p_AmLetztenMP(const MessKopf_P& k)
{
    return k.MPBlock.AktMP == k.MPBlock.AnzMPs;
}

int p_Schrittweite(int messRichtung)
{
    return messRichtung == -1 ? 1 : -1;
}

void p_LinieLoeschen(ParArbeit& a)
{
    p_ResetML(a);
    // Only the reference line's fits are invalidated, because every other line is evaluated
    // against them.
    if (a.kopf->LinienKopf_P.LinienNr == 1) {
        a.datei->X.Regression_P.Gueltig = 0;
        a.datei->Y.Regression_P.Gueltig = 0;
    }
    a.kopf->LinienKopf_P.Gueltig = 1;
}

bool p_GeradheitUebernehmen(ParArbeit& a, const DateiSatz_G& g)
{
    const MPBlock& mp = g.MessKopf_G.MPBlock;
    if (mp.AnzMPs < 2 || mp.AnzMPs > MaxMPs)
        return false;
    MessKopf_P& k = *a.kopf;
    // The line takes the file's readings, not what its record holds past them.
    a.x->Werte = Messwerte(g.X.Werte, mp.AnzMPs);
    a.y->Werte = Messwerte(g.Y.Werte, mp.AnzMPs);
    k.KameraPort.Filter = g.MessKopf_G.KameraPort.Filter;
    k.KameraPort.Filter1 = g.MessKopf_G.KameraPort.Filter;
    k.KameraPort.Montage = g.MessKopf_G.KameraPort.Montage;
    k.KameraPort.Montage1 = g.MessKopf_G.KameraPort.Montage;
    k.MPBlock = mp;
    // The new line's own reference points: the old line's may lie beyond it.
    k.LinienKopf_P.ErsterMP = 1;
    k.LinienKopf_P.LetzterMP = mp.AnzMPs;
    // The file's current MP is kept within the new line: with AnzMPs 5, an AktMP of 0 becomes 1
    // and one of 9 becomes 5; the bounds hold because AnzMPs was checked to be at least 2.
    k.MPBlock.AktMP = Integer(std::clamp(int(mp.AktMP), 1, int(mp.AnzMPs)));
    // Copied after the clamp, so the reference geometry gets the corrected current MP.
    a.datei->MPBasis = k.MPBlock;
    return true;
}

} // namespace lunqar
