/*
 * Each redraw runs zeichne first: gs_DiagrammRechnen fills werte_, the shared frame is copied onto
 * the persistent layer, and the statistics lines, hatched band and mean curve are drawn on it.
 * That layer is then copied into bild_, so every new zeichne discards earlier file curves. kurve
 * draws one file's curve onto bild_ only, leaving dauer_ untouched.
 */
#include "statistics/ui/gs_maler.h"

#include "core/formate.h"
#include "core/leerwert.h"
#include "core/ui/diagramm_linien.h"
#include "core/ui/diagramm_stift.h"

namespace lunqar::ui {

namespace {

const QColor Grau(0x80, 0x80, 0x80);
const QColor Hellrot(0xFF, 0x00, 0x00);
const QColor Dunkelrot(0x80, 0x00, 0x00);
const QColor Gelb(0xFF, 0xFF, 0x00);

} // namespace

const GsDiagrammWerte& GsMaler::zeichne(const QSize& groesse, const QFont& schrift, const MessKopf_G& kopf,
                                        AchsDaten_G& akt, std::span<const MPFeld> satz, int dateien,
                                        double& bereichMax, int massArt, bool istX)
{
    // The returned reference is werte_ itself, so it stays valid until the next zeichne.
    gs_DiagrammRechnen(kopf, akt, satz, dateien, bereichMax, massArt, istX, werte_);
    const GsDiagrammWerte& w = werte_;
    // The frame is drawn anew on every redraw of the set.
    rahmen_.hintergrundKopieren(dauer_, true, groesse, schrift, kopf.MPBlock, kopf.AnzeigeSchalter_G.Gitter == -1, w.r,
                                w.g, w.n);

    const DiagrammAbbildung& abb = rahmen_.abbildung();
    DiagrammStift s(dauer_, abb, schrift);
    const double l = abb.laenge;
    const double z1 = MPPosition(kopf.MPBlock, 1);
    const double zn = MPPosition(kopf.MPBlock, w.n);
    // Lines that carry a letter run a hundredth of the diagram length past the last MP; with a
    // length of 1000 they end 10 beyond zn, where the letter is written.
    const double ende = zn + l / 100;
    const auto buchstabe = [&](double x, double y, const QString& t) {
        s.text(x, y, t, Grau, s.textBreite(t), -s.textHoehe() / 2);
    };
    if (w.mittelLinie)
        s.linie(z1, w.mittel, ende, w.mittel, Grau, Qt::DashLine);
    if (w.sigmaLinien) {
        // The upper sigma line and the min line stop at zn; only the lower one and the max line
        // reach ende with their letters.
        s.linie(z1, w.sigmaOben, zn, w.sigmaOben, Grau);
        s.linie(z1, w.sigmaUnten, ende, w.sigmaUnten, Grau);
        buchstabe(ende, w.sigmaUnten, QStringLiteral("s"));
    }
    if (w.spanneLinien) {
        s.linie(z1, w.max, ende, w.max, Grau, Qt::DotLine);
        buchstabe(ende, w.max, QStringLiteral("R"));
        s.linie(z1, w.min, zn, w.min, Grau, Qt::DotLine);
    }
    if (w.band) {
        s.band(z1, w.bandOben, zn, w.bandUnten, Grau);
        s.textAufLinie(zn + l / 50, w.bandUnten, QStringLiteral("t"), Grau);
    }
    if (w.mittelKurve) {
        s.setBreite(3);
        QPointF letzter;
        if (KurveZeichnen(s, kopf.MPBlock, w.mpMittel, w.n, w.r, false, Hellrot, Hellrot, &letzter)) {
            s.setBreite(1);
            const QString t = QStringLiteral("   X/");
            s.text(letzter.x(), letzter.y(), t, w.mittelLetzterFehlt ? Gelb : Dunkelrot, s.textBreite(QStringLiteral("X/")),
                   -s.textHoehe() / 2);
        }
        // The width goes back to 1 whether or not the curve was drawn.
        s.setBreite(1);
    }
    // The file curves are drawn on this copy, so dauer_ stays the bare persistent layer.
    bild_ = dauer_.copy();
    return werte_;
}

void GsMaler::kurve(const QFont& schrift, const MessKopf_G& kopf, AchsDaten_G& achse, int datei,
                    double& bereichMax, int massArt)
{
    // Before the first zeichne there is no image to draw on.
    if (bild_.isNull())
        return;
    GsKurve k;
    gs_KurveRechnen(kopf, achse, datei, bereichMax, massArt, k);
    DiagrammStift s(bild_, rahmen_.abbildung(), schrift);
    AktMPLinieZeichnen(s, MPPosition(kopf.MPBlock, kopf.MPBlock.AktMP), k.r);
    const QColor farbe = QColor::fromRgb(QRgb(k.farbe));
    QPointF letzter;
    // The stored MP count is held to 0..MaxMPs before it bounds the curve.
    if (!KurveZeichnen(s, kopf.MPBlock, k.werte, std::clamp<int>(kopf.MPBlock.AnzMPs, 0, MaxMPs), k.r, k.geklemmt,
                       farbe, farbe, &letzter))
        return;
    s.textAufLinie(letzter.x(), letzter.y(), Str(datei), k.letzterFehlt ? Gelb : farbe);
}

} // namespace lunqar::ui
