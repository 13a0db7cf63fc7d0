#include "position/live_anzeige.h"

#include "core/formate.h"
#include "position/position_reihe.h"

#include <cmath>

namespace lunqar {

XyzTexte xyz_PanelTexte(const SharedRecords& r, int massArt)
{
    XyzTexte t;
    const int k = r.PosKopf.MessAblauf_O.AktPunkt;
    if (k < 1 || k > MaxPosPunkte) {
        t.x = QStringLiteral("?.?? ");
        t.y = QStringLiteral("?.?? ");
        t.z = QStringLiteral("???? ");
        return t;
    }
    const QString muster = ZahlFormat(r.PosKopf.NKStellen);
    const QString zwei = QStringLiteral("  ");
    t.x = Format(r.PosPunkteX[k] - r.PosX.Referenz, muster) + zwei;
    t.y = Format(r.PosPunkteY[k] - r.PosY.Referenz, muster) + zwei;
    const double z = r.PosPunkteZ[k];
    // No distance yet: a blank panel rather than the marker value.
    if (z == LeerWert || !std::isfinite(z))
        t.z = QStringLiteral("???? ");
    else
        t.z = Format(z - r.PosKopf.MPBlock.ZOffset, massArt != 0 ? QStringLiteral("0.0") : QStringLiteral("0")) + zwei;
    return t;
}

QString xyz_OffsetText(const SharedRecords& r)
{
    const MessKopf_O& k = r.PosKopf;
    if (k.AnzeigeSchalter_O.OffsetAn == 0)
        return QStringLiteral(" X: 0 / Y: 0 / Z: 0 ");
    return QStringLiteral("X:") + Format(r.PosX.Referenz, QStringLiteral("0.000")) + QStringLiteral("  Y:")
           + Format(r.PosY.Referenz, QStringLiteral("0.000")) + QStringLiteral("  Z:")
           + Format(k.MPBlock.ZOffset, QStringLiteral("0"));
}

void xyz_SetOffset(SharedRecords& r, bool an)
{
    MessKopf_O& kopf = r.PosKopf;
    kopf.AnzeigeSchalter_O.OffsetAn = an ? -1 : 0;
    const int k = kopf.MessAblauf_O.AktPunkt;
    if (an && k >= 1 && k <= MaxPosPunkte) {
        r.PosX.Referenz = r.PosPunkteX[k];
        r.PosY.Referenz = r.PosPunkteY[k];
        const double z = r.PosPunkteZ[k];
        kopf.MPBlock.ZOffset = (z == LeerWert || !std::isfinite(z)) ? 0.0 : z;
        kopf.AnzeigeSchalter_O.OffsetPunkt = Integer(k);
    } else {
        // Before the first reading there is nothing to take: zero offsets.
        r.PosX.Referenz = 0.0;
        r.PosY.Referenz = 0.0;
        kopf.MPBlock.ZOffset = 0.0;
        kopf.AnzeigeSchalter_O.OffsetPunkt = 0;
    }
    o_StatistikXY(r);
}

XyzEinheiten xyz_Einheiten(int massArt)
{
    if (massArt != 0)
        return {QStringLiteral("[mil]"), QStringLiteral("[in]")};
    return {QStringLiteral("[mm]"), QStringLiteral("[mm]")};
}

bool xyz_DistanzFaellig(int& zaehler, int intervall)
{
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

PunktErgebnis xyz_MesswertSetzen(SharedRecords& r, const OMesswert& w)
{
    r.PosX.Wert = w.x;
    r.PosY.Wert = w.y;
    r.PosZ.Wert = w.z;
    return o_ErsterMesspunkt(r, r.PosKopf.MessAblauf_O);
}

} // namespace lunqar
