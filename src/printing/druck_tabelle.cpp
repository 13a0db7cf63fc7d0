/*
 * Draws the parts that protocol tables share on a DruckSeite: the heading line, the legend at the
 * page foot and the value cells of each row. Both DruckTabellenKopf variants build one column list
 * (the MP column, then the z column, then the value columns) and pass it to
 * DruckTabellenKopfZeile. Rows are placed by TabellenZeileY at a 6 mm pitch. DruckWertZellen picks
 * its cells by the same switches that WertSpalten uses for the labels.
 */
#include "printing/druck_tabelle.h"

#include "core/dictionary.h"
#include "core/druckwert.h"
#include "printing/seitenrahmen.h"

#include <cmath>

namespace lunqar {

void DruckTabellenKopfZeile(DruckSeite& s, double y, const QString& titel,
                            const std::vector<TabellenSpalte>& spalten, double ruleEnde)
{
    // The heading always works in page millimetres and bold 9 pt, whatever state the caller left.
    // The line width 3 set below stays on the page for later lines.
    s.seitenSkala();
    s.setzeSchriftGroesse(9);
    s.setzeFett(true);
    s.farbe(0xff000000);
    s.strichArt(StrichArt::Voll);
    // The title shares its line with the column headings; one that would run
    // into the first of them (a long wording) stands one line higher, in the
    // room above the heading.
    double titelY = y;
    // For example, with the first column at x 60, a title starting at 20 collides once it is wider
    // than 39 mm.
    if (!spalten.empty() && 20 + s.textBreite(titel.trimmed()) > spalten.front().x - 1)
        titelY = y - 4.5;
    SetzeDruckPos(s, 20, titelY);
    s.drucke(titel, true);
    s.strichBreite(3);
    for (const TabellenSpalte& sp : spalten) {
        SetzeDruckPos(s, sp.x, y);
        s.drucke(sp.label, true);
        if (sp.balken)
            s.linie(sp.x, y, sp.x + 2, y);
    }
    s.linie(20, y + 6, ruleEnde, y + 6);
}

void DruckTabellenKopf(DruckSeite& s, double y, const QString& titel, const std::vector<TabellenSpalte>& spalten,
                       int massArt, double ruleEnde)
{
    DruckTabellenKopf(s, y, titel, {60, DicText(3066)}, spalten, massArt, ruleEnde);
}

void DruckTabellenKopf(DruckSeite& s, double y, const QString& titel, const TabellenSpalte& mpSpalte,
                       const std::vector<TabellenSpalte>& spalten, int massArt, double ruleEnde)
{
    std::vector<TabellenSpalte> alle{mpSpalte};
    // The column order here is the order the heading prints: MP, z, then the caller's columns.
    alle.push_back(massArt == 0 ? TabellenSpalte{85, QStringLiteral("Z[mm]")} : TabellenSpalte{90, QStringLiteral("Z[in]")});
    alle.insert(alle.end(), spalten.begin(), spalten.end());
    DruckTabellenKopfZeile(s, y, titel, alle, ruleEnde);
}

void DruckLegende(DruckSeite& s, const QString& text)
{
    SetzeDruckPos(s, 20, 268);
    s.setzeSchriftGroesse(7);
    s.setzeFett(true);
    // The space from DicLabelAbstand keeps the regular text from running into the bold label.
    s.drucke(DicLabelAbstand(DicLabel(3064), 1), false);
    s.setzeFett(false);
    s.drucke(text, true);
}

std::vector<TabellenSpalte> WertSpalten(bool beide, bool nurX, double x1, double x2, int massArt)
{
    const QString einheit = massArt == 0 ? QStringLiteral("[mm]") : QStringLiteral("[mil]");
    if (beide)
        return {{x1, QLatin1Char('X') + einheit}, {x2, QLatin1Char('Y') + einheit}};
    return {{x1, (nurX ? QLatin1Char('X') : QLatin1Char('Y')) + einheit}};
}

void DruckWertZellen(DruckSeite& s, double y, bool beide, bool nurX, double x1, double x2, double wx,
                     const QString& markeX, double wy, const QString& markeY, const QString& muster)
{
    if (beide) {
        DruckZelle(s, x1, y, wx, 6, muster, markeX);
        DruckZelle(s, x2, y, wy, 6, muster, markeY);
    } else if (nurX) {
        DruckZelle(s, x1, y, wx, 6, muster, markeX);
    } else {
        DruckZelle(s, x1, y, wy, 6, muster, markeY);
    }
}

QString LegendeToleranz()
{
    return DicFormat(8117, {DicText(3065), DicText(3011), DicText(3027), DicText(3028), DicText(3026)});
}

double TabellenZeileY(const TabellenSeite& seite, int mp)
{
    // For example, with erster 5 and basisY 40, row 5 lies at 46 and row 7 at 58, so the first row
    // sits one pitch below basisY.
    return seite.basisY + (mp - seite.erster + 1) * 6;
}

void DruckZelle(DruckSeite& s, double x, double y, double wert, int breite, const QString& muster,
                const QString& einheit)
{
    SetzeDruckPos(s, x, y);
    // A damaged value prints the placeholder, never a number of 300 digits.
    if (!std::isfinite(wert) || std::fabs(wert) >= 1e9) {
        const QString t = QStringLiteral("?.?    ");
        // This right-aligns the placeholder like a number: it ends where breite widths of "0"
        // after x would end.
        s.setzeX(s.aktuellesX() + s.textBreite(QStringLiteral("0")) * breite - s.textBreite(t));
        s.drucke(t, false);
        return;
    }
    DruckWert(s, wert, breite, muster, einheit);
}

} // namespace lunqar
