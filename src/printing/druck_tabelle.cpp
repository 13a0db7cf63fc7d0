#include "printing/druck_tabelle.h"

#include "core/dictionary.h"
#include "core/druckwert.h"
#include "printing/seitenrahmen.h"

#include <cmath>

namespace lunqar {

void DruckTabellenKopf(DruckSeite& s, double y, const QString& titel, const std::vector<TabellenSpalte>& spalten,
                       int massArt, double ruleEnde)
{
    s.seitenSkala();
    s.setzeSchriftGroesse(9);
    s.setzeFett(true);
    s.farbe(0xff000000);
    s.strichArt(StrichArt::Voll);
    SetzeDruckPos(s, 20, y);
    s.drucke(titel, true);
    s.strichBreite(3);
    SetzeDruckPos(s, 60, y);
    s.drucke(DicText(3066), true);
    if (massArt == 0) {
        SetzeDruckPos(s, 85, y);
        s.drucke(QStringLiteral("Z[mm]"), true);
    } else {
        SetzeDruckPos(s, 90, y);
        s.drucke(QStringLiteral("Z[in]"), true);
    }
    for (const TabellenSpalte& sp : spalten) {
        SetzeDruckPos(s, sp.x, y);
        s.drucke(sp.label, true);
        if (sp.balken)
            s.linie(sp.x, y, sp.x + 2, y);
    }
    s.linie(20, y + 6, ruleEnde, y + 6);
}

double TabellenZeileY(const TabellenSeite& seite, int mp)
{
    return seite.basisY + (mp - seite.erster + 1) * 6;
}

void DruckZelle(DruckSeite& s, double x, double y, double wert, int breite, const QString& muster,
                const QString& einheit)
{
    SetzeDruckPos(s, x, y);
    // A damaged value prints the placeholder, never a number of 300 digits.
    if (!std::isfinite(wert) || std::fabs(wert) >= 1e9) {
        const QString t = QStringLiteral("?.?    ");
        s.setzeX(s.aktuellesX() + s.textBreite(QStringLiteral("0")) * breite - s.textBreite(t));
        s.drucke(t, false);
        return;
    }
    DruckWert(s, wert, breite, muster, einheit);
}

} // namespace lunqar
