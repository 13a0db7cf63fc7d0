/*
 * Computes, without drawing anything, what each statistics diagram shows: its range, the panel
 * texts, the lines for mean, sigma and spread, the tolerance band, the curve of the per-MP means
 * and each file's curve with its colour. gs_DiagrammRechnen first resets the result, then fixes
 * the range, then adds the set statistics, then the tolerance band if its switch is on, and then
 * the per-MP statistics when there are two or more files. Display switches count as on when they
 * hold -1. The caller's bereichMax is carried across calls so that in AUTO mode the diagram and
 * every file curve share one range that only grows. Results are also written back into the axis
 * record.
 */
#include "statistics/gs_diagramm.h"

#include "core/bereich.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/leerwert.h"
#include "core/statistik.h"
#include "straightness/mp_positionen.h"

#include <algorithm>
#include <cmath>

namespace lunqar {

namespace {

// One mil is 0.0254 mm; dividing a tolerance in mm by this gives it in mil, so 0.0508 mm becomes 2
// mil.
constexpr double MmProMil = 0.0254;
const QString Leer = QStringLiteral("?.?");
const QString F4 = QStringLiteral("0.0000");

QString f4(double v) { return Format(v, F4); }

// In AUTO the range follows the running maximum of the diagram and raises it;
// then it is rounded up to the ladder and kept as the record's HandBereich.
void bereich(const MessKopf_G& kopf, AchsDaten_G& achse, double& bereichMax, int massArt, double& r, double& g,
             QString& label)
{
    gs_BereichBerechnen(kopf, achse, r, massArt);
    // In AUTO mode, with bereichMax at 3: a computed r of 2 is raised to 3, while an r of 5 raises
    // bereichMax to 5 and keeps its own value.
    if (achse.Bereich.BereichModus == 0) {
        if (r > bereichMax)
            bereichMax = r;
        else
            r = bereichMax;
    }
    DiagrammBereich(r, g, label, massArt);
    achse.Bereich.HandBereich = r;
}

} // namespace

quint32 gs_DateiFarbe(int datei)
{
    static const quint32 palette[15] = {
        0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
        0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00,
    };
    // Files 1..15 map to entries 0..14. Files 16..21 map to 0..5, which repeats the colours of
    // files 1..6. File 0 would give -1 and is clamped to entry 0, and any index above 30 is
    // clamped to 14.
    const int c = datei <= 15 ? datei - 1 : datei - 16;
    return palette[std::clamp(c, 0, 14)];
}

namespace {

// What one diagram's panels and lines need to know of the set.
struct SatzBlick {
    const MessKopf_G& kopf;
    std::span<const MPFeld> satz;
    int dateien;       // files in the set
    int aktMP;         // the MP the per-MP frame describes
    QString sText;     // "±2": the factor of the sigma band as shown
};

// Mean, sigma band and spread over every reading of every file. The sigma
// lines lie around the mean even when the mean's own switch is off.
void satzStatistik(const SatzBlick& b, StatBlock_G& stat, GsDiagrammWerte& diagramm)
{
    const AnzeigeSchalter_G& schalter = b.kopf.AnzeigeSchalter_G;
    const double halbBereich = diagramm.r;
    const int sFak = b.kopf.SFak;
    bool mittelOk = false;
    // The mean is computed even when its own switch is off, because the sigma band below is
    // centred on it.
    const double mittel = MittelwertAlle(b.satz, mittelOk, b.dateien);
    if (schalter.x == -1) {
        stat.Mittel = mittel;
        diagramm.panels.setze(GsPanel::Mittel, mittelOk ? QStringLiteral("x ") + f4(mittel) : QStringLiteral("x  ?.?"));
        // The mean panel is written whenever the switch is on, but its line is drawn only if the
        // mean lies strictly inside ±r.
        if (mittelOk && std::fabs(mittel) < halbBereich) {
            diagramm.mittelLinie = true;
            diagramm.mittel = mittel;
        }
    }
    if (schalter.s == -1) {
        bool ok = false;
        const double sigma = SigmaAlle(b.satz, ok, b.dateien);
        stat.Sigma = sigma;
        diagramm.panels.setze(GsPanel::Sigma, ok ? b.sText + QStringLiteral("s ") + f4(sFak * sigma)
                                                 : b.sText + QStringLiteral("s ?.?"));
        // With mean 0.001, sigma 0.002 and SFak 2, the band runs from -0.003 to 0.005. It is drawn
        // only if both ends lie inside ±r and both the mean and sigma exist.
        const double oben = mittel + sFak * sigma;
        const double unten = mittel - sFak * sigma;
        if (ok && mittelOk && std::fabs(oben) < halbBereich && std::fabs(unten) < halbBereich) {
            diagramm.sigmaLinien = true;
            diagramm.sigmaOben = oben;
            diagramm.sigmaUnten = unten;
        }
    }
    if (schalter.R == -1) {
        bool ok = false;
        double kleinster = 0, groesster = 0;
        MinMaxAlle(b.satz, kleinster, groesster, ok, b.dateien);
        ok = ok && b.dateien >= 1; // the bracket around 0 is no range of an empty set
        stat.Min = kleinster;
        stat.Max = groesster;
        diagramm.panels.setze(GsPanel::Spanne, ok ? QStringLiteral("R ") + f4(groesster - kleinster)
                                                  : QStringLiteral("R ?.?"));
        // The max and min lines need both extremes inside ±r; the spread panel is still written
        // when they are not.
        if (ok && std::fabs(groesster) < halbBereich && std::fabs(kleinster) < halbBereich) {
            diagramm.spanneLinien = true;
            diagramm.max = groesster;
            diagramm.min = kleinster;
        }
    }
}

// The local straightness (on an equidistant line only) and the tolerance
// band, placed as the tolerance reference says: from the lowest reading up,
// around zero, or from the highest down.
void toleranz(const SatzBlick& b, int massArt, StatBlock_G& stat, GsDiagrammWerte& diagramm)
{
    // Any result other than -1 means the line is not equidistant, so the local panel gets a fixed
    // placeholder and no evaluation is done.
    if (gs_IstAequidistant(b.kopf) != -1) {
        diagramm.panels.setze(GsPanel::Lokal, QStringLiteral("-.---- / -.- z -"));
    } else {
        Integer ok = 0;
        gs_TeilstreckeAuswerten(b.satz, b.kopf.MPBlock.MPAbstand, stat, ok, b.dateien);
        // With massArt 1 the length is given in inches (mm / 25.4), and the tolerance below in
        // mil.
        const double laenge = massArt == 1 ? stat.LokalLaenge / 25.4 : stat.LokalLaenge;
        diagramm.panels.setze(GsPanel::Lokal, ok == -1 ? f4(stat.LokalMax) + QStringLiteral("/")
                                                             + Format(laenge, QStringLiteral("0.0")) + QStringLiteral(" z")
                                                             + Format(stat.LokalStartMP, QStringLiteral("0"))
                                                       : QStringLiteral("?.? / ? z ?"));
    }
    const double gesamt = massArt == 1 ? stat.Gesamt / MmProMil : stat.Gesamt;
    bool ok = false;
    double kleinster = 0, groesster = 0;
    // A zero tolerance or an empty set leaves ok false, so the extremes panel shows "?.?" and no
    // band is set.
    if (gesamt != 0.0 && b.dateien >= 1)
        MinMaxAlle(b.satz, kleinster, groesster, ok, b.dateien);
    if (!ok || !std::isfinite(gesamt)) {
        diagramm.panels.setze(GsPanel::Extreme, Leer);
        return;
    }
    stat.Min = kleinster;
    stat.Max = groesster;
    const int bezug = stat.ToleranzBezug;
    // Reference 1 shows both extremes; references 0 and 2 show the span between them.
    diagramm.panels.setze(GsPanel::Extreme, bezug == 1 ? f4(groesster) + QStringLiteral(" , ") + f4(kleinster)
                                                       : f4(groesster - kleinster));
    // With a tolerance of 0.01, a lowest reading of -0.002 and a highest of 0.004: reference 0
    // gives a band from -0.002 to 0.008, reference 2 gives -0.006 to 0.004, and any other
    // reference gives ±0.005.
    double oben = gesamt / 2, unten = -gesamt / 2;
    if (bezug == 0) {
        unten = kleinster;
        oben = kleinster + gesamt;
    } else if (bezug == 2) {
        unten = groesster - gesamt;
        oben = groesster;
    }
    Begrenzen(diagramm.r, oben, diagramm.bandOben);
    Begrenzen(diagramm.r, unten, diagramm.bandUnten);
    diagramm.band = true;
}

// The frame of the current MP across the files, and the curve of the
// per-MP means with its own mean, spread and sigma; only a set of two or
// more files has them.
void mpStatistik(const SatzBlick& b, bool istX, GsDiagrammWerte& diagramm)
{
    const AnzeigeSchalter_G& schalter = b.kopf.AnzeigeSchalter_G;
    const int sFak = b.kopf.SFak;
    auto& rahmen = diagramm.mpPanels;
    rahmen.setze(0, QStringLiteral("n: ") + Format(b.dateien, QStringLiteral("0")));
    diagramm.mpRahmenNeu = true;
    diagramm.mpRahmenTitel = gs_MPRahmenTitel(istX, b.aktMP);
    // The frame's texts are written even when it is hidden, so switching SigmaMP on later shows
    // current values.
    diagramm.mpRahmenSichtbar = schalter.SigmaMP == -1;
    bool ok = false;
    const double punktMittel = MittelwertPunkt(b.satz, ok, b.dateien, b.aktMP);
    rahmen.setze(1, ok ? QStringLiteral("x/ : ") + f4(punktMittel) : QStringLiteral("x/ :  ?.?"));
    double kleinster = 0, groesster = 0;
    MinMaxPunkt(b.satz, kleinster, groesster, ok, b.dateien, b.aktMP);
    rahmen.setze(2, ok ? QStringLiteral("max: ") + f4(groesster) : QStringLiteral("max: ?.?"));
    rahmen.setze(3, ok ? QStringLiteral("min: ") + f4(kleinster) : QStringLiteral("min: ?.?"));
    rahmen.setze(4, ok ? QStringLiteral("R: ") + f4(groesster - kleinster) : QStringLiteral("R: ?.?"));
    const double punktSigma = SigmaPunkt(b.satz, ok, b.dateien, b.aktMP);
    rahmen.setze(5, ok ? b.sText + QStringLiteral("s: ") + f4(sFak * punktSigma) : QStringLiteral("±s: ?.?"));

    // Without the mean switch there is neither a curve of MP means nor any of its three panels.
    if (schalter.x != -1)
        return;
    // Element 0 of the curve holds the MP count n, and the MPs occupy elements 1..n. An MP that no
    // file has a value for stays LeerWert.
    diagramm.mpMittel.fill(LeerWert);
    diagramm.mpMittel[0] = diagramm.n;
    for (int i = 1; i <= diagramm.n; ++i) {
        bool da = false;
        const double mittel = MittelwertPunkt(b.satz, da, b.dateien, i);
        if (da) {
            diagramm.mpMittel[static_cast<std::size_t>(i)] = mittel;
            diagramm.mittelKurve = true;
        }
    }
    // The n < 1 check keeps the index away from element 0, which holds the count and not a mean.
    diagramm.mittelLetzterFehlt = diagramm.n < 1 || diagramm.mpMittel[static_cast<std::size_t>(diagramm.n)] == LeerWert;
    const QString format = ZahlFormat(b.kopf.NKStellen);
    bool da = false;
    // The curve's statistics use the header's number of decimals (NKStellen) rather than the fixed
    // four digits used by the set panels.
    const double mittelDerMittel = Mittelwert(diagramm.mpMittel, da);
    diagramm.panels.setze(GsPanel::MPMittel, da ? QStringLiteral("x ") + Format(mittelDerMittel, format)
                                                : QStringLiteral("x  ?.?"));
    MinMax(diagramm.mpMittel, kleinster, groesster, da);
    diagramm.panels.setze(GsPanel::MPSpanne, da ? QStringLiteral("R ") + Format(groesster - kleinster, format)
                                                : QStringLiteral("R ?.?"));
    const double sigmaDerMittel = Sigma(diagramm.mpMittel, da);
    diagramm.panels.setze(GsPanel::MPSigma, da ? b.sText + QStringLiteral("s ") + Format(sFak * sigmaDerMittel, format)
                                               : b.sText + QStringLiteral("s ?.?"));
}

} // namespace

QString gs_MPRahmenTitel(bool istX, int aktMP)
{
    return DicFormat(8320, {istX ? QStringLiteral("X") : QStringLiteral("Y"), QString::number(aktMP)});
}

void gs_DiagrammRechnen(const MessKopf_G& kopf, AchsDaten_G& achse, std::span<const MPFeld> satz, int dateien,
                        double& bereichMax, int massArt, bool istX, GsDiagrammWerte& diagramm)
{
    // A fresh result leaves every panel unmarked, so a panel that this redraw does not set keeps
    // the text it showed before.
    diagramm = GsDiagrammWerte{};
    // Files occupy satz[1..dateien], so dateien is capped at the last index. A set of 22 columns
    // allows at most 21 files.
    dateien = std::clamp(dateien, 0, static_cast<int>(satz.size()) - 1);
    StatBlock_G& stat = achse.StatBlock_G;
    diagramm.n = std::clamp<int>(kopf.MPBlock.AnzMPs, 0, MaxMPs);
    diagramm.laenge = kopf.MPBlock.Distanz;
    // The current MP is held to 1..n; with n = 0 it becomes 1.
    const int aktMP = std::clamp<int>(kopf.MPBlock.AktMP, 1, std::max(1, diagramm.n));
    diagramm.aktMP = aktMP;
    // With SFak 2 the sigma prefix reads "±2".
    const SatzBlick blick{kopf, satz, dateien, aktMP, QStringLiteral("±") + Format(kopf.SFak, QStringLiteral("0"))};

    bereich(kopf, achse, bereichMax, massArt, diagramm.r, diagramm.g, diagramm.label);
    diagramm.panels.setze(GsPanel::Bereich, QStringLiteral("[") + diagramm.label + QStringLiteral("]"));
    satzStatistik(blick, stat, diagramm);
    if (kopf.AnzeigeSchalter_G.t == -1)
        toleranz(blick, massArt, stat, diagramm);
    if (dateien >= 2)
        mpStatistik(blick, istX, diagramm);
    // The newest file's deviation at the current MP; nothing without a file.
    const double wert = dateien >= 1 ? satz[static_cast<std::size_t>(dateien)][static_cast<std::size_t>(aktMP)] : LeerWert;
    // A value is shown with the header's decimals and a trailing space; LeerWert shows "?.?".
    diagramm.panels.setze(GsPanel::Wert, wert == LeerWert ? Leer : Format(wert, ZahlFormat(kopf.NKStellen)) + QStringLiteral(" "));
}

void gs_KurveRechnen(const MessKopf_G& kopf, AchsDaten_G& achse, int datei, double& bereichMax, int massArt,
                     GsKurve& k)
{
    double g = 0;
    QString label;
    // Each file curve goes through the same range step as the diagram, so in AUTO mode it can also
    // raise the shared bereichMax.
    bereich(kopf, achse, bereichMax, massArt, k.r, g, label);
    const int modus = achse.Bereich.BereichModus;
    // Modes 1 and 2 clip the curve at ±r; in mode 0 the range itself follows the data instead.
    k.geklemmt = modus == 1 || modus == 2;
    gs_AbweichungBerechnen(kopf.Messart, achse, k.werte, kopf, massArt);
    k.farbe = gs_DateiFarbe(datei);
    const int n = std::clamp<int>(kopf.MPBlock.AnzMPs, 0, MaxMPs);
    // A count of 0 is checked before indexing, so element 0 is never read as a value.
    k.letzterFehlt = n < 1 || k.werte[static_cast<std::size_t>(n)] == LeerWert;
}

QString gs_MPNummerText(int aktMP, int anzMPs)
{
    return QString::number(aktMP) + QStringLiteral("  | ") + QString::number(anzMPs);
}

} // namespace lunqar
