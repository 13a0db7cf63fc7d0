/*
 * Builds the live three-axis display's texts and its zero point from the records that PosArbeit
 * points at, always at the header's current point AktPunkt. The panel texts subtract each axis's
 * Referenz and the header's Z offset, which xyz_SetOffset writes before it has the statistics
 * computed again. The distance counter and the conversion of a reading hand their work to the o_
 * routines of the position series.
 */
#include "position/live_anzeige.h"

#include "core/dictionary.h"

#include "core/formate.h"
#include "position/position_reihe.h"

#include <cmath>

namespace lunqar {

XyzTexte xyz_PanelTexte(const PosArbeit& a)
{
    XyzTexte t;
    const MessKopf_O& kopf = *a.kopf;
    const int k = kopf.MessAblauf_O.AktPunkt;
    // Only indices 1..MaxPosPunkte are read from the series; any other AktPunkt, such as 0 before
    // a reading, gives the placeholder texts.
    if (k < 1 || k > MaxPosPunkte) {
        t.x = QStringLiteral("?.?? ");
        t.y = QStringLiteral("?.?? ");
        t.z = QStringLiteral("???? ");
        return t;
    }
    const QString muster = ZahlFormat(kopf.NKStellen);
    const QString zwei = QStringLiteral("  ");
    t.x = Format((*a.punkteX)[k] - a.x->Referenz, muster) + zwei;
    t.y = Format((*a.punkteY)[k] - a.y->Referenz, muster) + zwei;
    const double z = (*a.punkteZ)[k];
    // No distance yet: a blank panel rather than the marker value.
    if (z == LeerWert || !std::isfinite(z))
        t.z = QStringLiteral("???? ");
    else
        t.z = Format(z - kopf.MPBlock.ZOffset, a.massArt != 0 ? QStringLiteral("0.0") : QStringLiteral("0")) + zwei;
    return t;
}

QString xyz_OffsetText(const PosArbeit& a)
{
    const MessKopf_O& k = *a.kopf;
    if (k.AnzeigeSchalter_O.OffsetAn == 0)
        return DicText(8290);
    return DicFormat(8291, {Format(a.x->Referenz, QStringLiteral("0.000")), Format(a.y->Referenz, QStringLiteral("0.000")),
                            Format(k.MPBlock.ZOffset, QStringLiteral("0"))});
}

void xyz_SetOffset(const PosArbeit& a, bool an)
{
    MessKopf_O& kopf = *a.kopf;
    kopf.AnzeigeSchalter_O.OffsetAn = an ? -1 : 0;
    const int k = kopf.MessAblauf_O.AktPunkt;
    if (an && k >= 1 && k <= MaxPosPunkte) {
        a.x->Referenz = (*a.punkteX)[k];
        a.y->Referenz = (*a.punkteY)[k];
        const double z = (*a.punkteZ)[k];
        // A missing or non-finite distance gives a Z offset of 0, so Z later shows unshifted.
        kopf.MPBlock.ZOffset = (z == LeerWert || !std::isfinite(z)) ? 0.0 : z;
        kopf.AnzeigeSchalter_O.OffsetPunkt = Integer(k);
    } else {
        // Before the first reading there is nothing to take: zero offsets.
        a.x->Referenz = 0.0;
        a.y->Referenz = 0.0;
        kopf.MPBlock.ZOffset = 0.0;
        kopf.AnzeigeSchalter_O.OffsetPunkt = 0;
    }
    o_StatistikXY(a);
}

XyzEinheiten xyz_Einheiten(int massArt)
{
    if (massArt != 0)
        return {QStringLiteral("[mil]"), QStringLiteral("[in]")};
    return {QStringLiteral("[mm]"), QStringLiteral("[mm]")};
}

bool xyz_DistanzFaellig(int& zaehler, int intervall)
{
    // With intervall 3 and zaehler 3 the first call returns true and leaves 1, the next two leave
    // 2 and 3 and return false, and the fourth is true again: every third reading. With 0 or 1 the
    // test holds on every call.
    const bool jetzt = zaehler >= intervall;
    if (jetzt)
        zaehler = 0;
    ++zaehler;
    return jetzt;
}

OMesswert xyz_Messwert(double rohX, double rohY, int montage, int massArt, double letzteDistanz)
{
    return o_MesswertRechnen(rohX, rohY, montage, massArt, true, 0, letzteDistanz);
}

PunktErgebnis xyz_MesswertSetzen(const PosArbeit& a, const OMesswert& w)
{
    a.x->Wert = w.x;
    a.y->Wert = w.y;
    a.z->Wert = w.z;
    // The reading is stored in the axis records' Wert before o_ErsterMesspunkt works on the
    // header's run block.
    return o_ErsterMesspunkt(a, a.kopf->MessAblauf_O);
}

} // namespace lunqar
