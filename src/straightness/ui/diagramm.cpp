/*
 * Paints one straightness diagram per refresh. zeichne first computes the values with
 * g_DiagrammRechnen. The frame then copies or redraws the background into bild_, and the
 * foreground is drawn over it using the frame's current mapping.
 */
#include "straightness/ui/diagramm.h"

#include "core/ui/diagramm_linien.h"
#include "core/ui/diagramm_stift.h"

namespace lunqar::ui {

GDiagramm::GDiagramm(bool istX)
    : fuellung_(istX)
{
}

const GDiagrammWerte& GDiagramm::zeichne(const QSize& groesse, const QFont& schrift, const MessKopf_G& kopf,
                                         AchsDaten_G& achse, int massArt)
{
    // The values come first because the background copy reads neuerHintergrund, r, d and n from
    // them.
    g_DiagrammRechnen(kopf, achse, massArt, werte_);
    rahmen_.hintergrundKopieren(bild_, werte_.neuerHintergrund, groesse, schrift, kopf.MPBlock,
                                kopf.AnzeigeSchalter_G.Gitter == -1, werte_.r, werte_.d, werte_.n);
    vordergrundZeichnen(schrift, kopf);
    return werte_;
}

void GDiagramm::vordergrundZeichnen(const QFont& schrift, const MessKopf_G& kopf)
{
    const GDiagrammWerte& w = werte_;
    // The mapping is taken after hintergrundKopieren, so it matches the background just copied.
    const DiagrammAbbildung& abb = rahmen_.abbildung();
    const double r = abb.r;
    const int n = w.n;
    // zn is the position of the last MP n. The lines run from MP 1 to it, and Ref2 is drawn with
    // offset -zn/45 where Ref1 has 0.
    const double zn = MPPosition(kopf.MPBlock, n);
    DiagrammStift s(bild_, abb, schrift);

    if (w.marken != GRefMarken::Keine) {
        // Red when the reference readings are present.
        const QColor f = w.markenRot ? DiagrammRahmen::rot() : DiagrammRahmen::grau();
        ReferenzMarkeZeichnen(s, MPPosition(kopf.MPBlock, kopf.REF1), 0, zn, r, QStringLiteral("Ref1"), f, fuellung());
        if (w.marken == GRefMarken::Ref1Ref2)
            ReferenzMarkeZeichnen(s, MPPosition(kopf.MPBlock, kopf.REF2), -zn / 45, zn, r, QStringLiteral("Ref2"), f, fuellung());
    }
    DiagrammLinienZeichnen(s, w, MPPosition(kopf.MPBlock, 1), zn, zn + abb.laenge / 100, fuellung_);
    if (w.aktMPLinie)
        AktMPLinieZeichnen(s, MPPosition(kopf.MPBlock, w.aktMP), r);
    if (w.kurve)
        KurveZeichnen(s, kopf.MPBlock, w.abw, n, r, w.geklemmt, DiagrammRahmen::rot(), DiagrammRahmen::gelb());
}

} // namespace lunqar::ui
