#include "straightness/ui/diagramm.h"

#include "core/ui/diagramm_linien.h"
#include "core/ui/diagramm_stift.h"

#include <algorithm>
#include <cstring>

namespace lunqar::ui {

namespace {

double zPos(const MessKopf_G& kopf, int i)
{
    return kopf.MPBlock.Z[static_cast<std::size_t>(std::clamp(i, 0, MaxMPs))];
}

} // namespace

GDiagramm::GDiagramm(bool istX)
    : fuellung_(istX)
{
}

const GDiagrammWerte& GDiagramm::zeichne(const QSize& groesse, const QFont& schrift, const MessKopf_G& kopf,
                                         AchsDaten_G& achse, int massArt)
{
    g_DiagrammRechnen(kopf, achse, massArt, werte_);
    const QSize g(std::max(1, groesse.width()), std::max(1, groesse.height()));
    // A surface of another size has no usable cache either.
    if (werte_.neuerHintergrund || rahmen_.bild().size() != g)
        rahmen_.zeichne(g, schrift, kopf.MPBlock, kopf.AnzeigeSchalter_G.Gitter == -1, werte_.r, werte_.d, werte_.n);
    // The picture keeps its buffer from refresh to refresh; only the pixels
    // of the background are copied into it.
    const QImage& h = rahmen_.bild();
    if (bild_.size() != h.size() || bild_.format() != h.format())
        bild_ = QImage(h.size(), h.format());
    std::memcpy(bild_.bits(), h.constBits(), static_cast<std::size_t>(h.sizeInBytes()));
    vordergrundZeichnen(schrift, kopf);
    return werte_;
}

void GDiagramm::vordergrundZeichnen(const QFont& schrift, const MessKopf_G& kopf)
{
    const GDiagrammWerte& w = werte_;
    const DiagrammAbbildung& abb = rahmen_.abbildung();
    const double r = abb.r;
    const int n = w.n;
    const double zn = zPos(kopf, n);
    DiagrammStift s(bild_, abb, schrift);

    if (w.marken != GRefMarken::Keine) {
        // Red when the reference readings are present.
        const QColor f = w.markenRot ? DiagrammRahmen::rot() : DiagrammRahmen::grau();
        ReferenzMarkeZeichnen(s, zPos(kopf, kopf.REF1), 0, zn, r, QStringLiteral("Ref1"), f, fuellung());
        if (w.marken == GRefMarken::Ref1Ref2)
            ReferenzMarkeZeichnen(s, zPos(kopf, kopf.REF2), -zn / 45, zn, r, QStringLiteral("Ref2"), f, fuellung());
    }
    DiagrammLinienZeichnen(s, w, zPos(kopf, 1), zn, zn + abb.laenge / 100, fuellung_);
    if (w.aktMPLinie)
        AktMPLinieZeichnen(s, zPos(kopf, w.aktMP), r);
    if (w.kurve)
        KurveZeichnen(s, kopf.MPBlock, w.abw, n, r, w.geklemmt, DiagrammRahmen::rot(), DiagrammRahmen::gelb());
}

} // namespace lunqar::ui
