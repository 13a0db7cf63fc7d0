#include "printing/o_protokoll.h"

#include "core/datum_zeit.h"

#include "core/binary_io.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/leerwert.h"
#include "position/position_reihe.h"
#include "printing/seitenrahmen.h"

#include <algorithm>
#include <cmath>

namespace lunqar {

namespace {

bool an(Integer schalter)
{
    return schalter == -1;
}

void DruckDiagrammSeite(DruckSeite& s)
{
    OPrintSnapshot& p = oPrintSnapshot();
    if (!an(p.kopf.DruckSchalter_O.XYDiagramm))
        return;
    DruckSeitenKopf(s, p.ersteSeite, p.kopf.FirmaPfad.FirmaName.voll());
    o_DruckDateiInfo(s, 25);
    const QString titel = DicFormat(8103, {QStringLiteral("XY")});
    o_DruckResultat(s, QStringLiteral("X"), titel, 71, 13, p.x);
    o_DruckResultat(s, QStringLiteral("Y"), titel, 78, 13, p.y);
    o_DruckStreuDiagramm(s, 80);
    DruckSeitenFuss(s);
}

} // namespace

OPrintSnapshot& oPrintSnapshot()
{
    static OPrintSnapshot p;
    return p;
}

void o_DruckDateiInfo(DruckSeite& s, double y0)
{
    const OPrintSnapshot& p = oPrintSnapshot();
    const MessKopf_O& k = p.kopf;
    const MessAblauf_O& a = k.MessAblauf_O;
    DruckInfoTitel(s, y0);
    DruckInfoZeile(s, y0 + 4, DicLabel(3044), a.Bezeichnung.voll());
    DruckInfoZeile(s, y0 + 8, DicLabel(3048), a.Messart.voll());
    DruckInfoZeile(s, y0 + 12, DicLabel(3050), p.dateiTitel);
    DruckInfoZeile(s, y0 + 16, DicLabel(3008), a.Bediener.voll());
    DruckInfoZeile(s, y0 + 20, DicText(8105), DruckDatum(k.DateiStand.Datum.voll(), QString()),
                   DicText(8106), DruckDatum(ZeitStempel(), QString()));
    QString spanne;
    const int n = a.AnzPunkte;
    if (n > 0 && n <= MaxPosPunkte && p.live) {
        // The times as the table's.
        DatumZeitText druck(DatumZeitText::Form::Druck);
        QString von, bis;
        // A stamp that is no date leaves the cell empty rather than half.
        if (druck.anhaengen(von, p.live->PosZeit[1]) && druck.anhaengen(bis, p.live->PosZeit[static_cast<std::size_t>(n)]))
            spanne = von + QStringLiteral(" - ") + bis;
    }
    const QString label = DicLabel(3084);
    DruckInfoZeile(s, y0 + 24, DicLabel(3010), QString::number(a.AnzPunkte), label, QString());
    // The span starts at 120, or after a label that reaches beyond it. Where
    // a long label (French, Spanish) leaves less room than the span needs
    // before the header rule's end, the span is set a little smaller: both
    // times stay whole on their line.
    const double start = std::max(120.0, 90 + s.textBreite(label) + 2);
    const double platz = InfoBlockRechts - start;
    const double punkte = s.schriftGroesse();
    const double breite = s.textBreite(spanne);
    if (breite > platz && breite > 0)
        s.setzeSchriftGroesse(std::floor(punkte * platz / breite * 4) / 4);
    SetzeDruckPos(s, start, y0 + 24);
    s.drucke(spanne, true);
    s.setzeSchriftGroesse(punkte);
    DruckInfoZeile(s, y0 + 28, DicText(8107), BefestigungText(k.KameraPort_O.Montage),
                   DicLabel(3013), FilterText(k.KameraPort_O.Filter.text()));
    DruckInfoZeile(s, y0 + 32, DicLabel(3009), a.Kommentar.voll());
    SetzeDruckPos(s, 45, y0 + 36);
}

bool o_ProtokollDrucken(DruckGeraet& geraet, SharedRecords& r, int massArt, const QString& dateiTitel)
{
    return DruckLauf(geraet, [&](DruckSeite& s) {
        OPrintSnapshot& p = oPrintSnapshot();
        // The sums first, then the copy: mean and sigma rest on the points
        // the tables print.
        const PosArbeit arbeit = posArbeit(r, massArt);
        o_StatistikXY(arbeit);
        p.kopf = r.PosKopf;
        p.x = r.PosX;
        p.y = r.PosY;
        p.live = &r;
        p.massArt = massArt;
        p.dateiTitel = dateiTitel;
        p.ersteSeite = -1;
        for (AchsDaten_O* achse : {&p.x, &p.y}) {
            bool ok = false;
            achse->Mittel = o_Mittelwert(arbeit, *achse, ok);
            achse->Sigma = o_Sigma(arbeit, *achse, ok);
        }
        DruckDiagrammSeite(s);
        o_DruckTabellenSeiten(s);
    });
}

} // namespace lunqar
