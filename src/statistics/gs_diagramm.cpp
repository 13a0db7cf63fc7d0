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
    const int c = datei <= 15 ? datei - 1 : datei - 16;
    return palette[std::clamp(c, 0, 14)];
}

void gs_DiagrammRechnen(const MessKopf_G& kopf, AchsDaten_G& achse, std::span<const MPFeld> satz, int dateien,
                        double& bereichMax, int massArt, bool istX, GsDiagrammWerte& w)
{
    w = GsDiagrammWerte{};
    dateien = std::clamp(dateien, 0, static_cast<int>(satz.size()) - 1);
    const AnzeigeSchalter_G& a = kopf.AnzeigeSchalter_G;
    const int sFak = kopf.SFak;
    const QString sText = QStringLiteral("±") + Format(sFak, QStringLiteral("0"));
    StatBlock_G& st = achse.StatBlock_G;
    w.n = std::clamp<int>(kopf.MPBlock.AnzMPs, 0, MaxMPs);
    w.laenge = kopf.MPBlock.Distanz;
    const int m = std::clamp<int>(kopf.MPBlock.AktMP, 1, std::max(1, w.n));
    w.aktMP = m;

    // 1. Range.
    bereich(kopf, achse, bereichMax, massArt, w.r, w.g, w.label);
    const double r = w.r;
    w.panels.setze(GsPanel::Bereich, QStringLiteral("[") + w.label + QStringLiteral("]"));

    // 3. Mean of the set; the sigma lines lie around it even when x is off.
    bool mittelOk = false;
    const double mittel = MittelwertAlle(satz, mittelOk, dateien);
    if (a.x == -1) {
        st.Mittel = mittel;
        w.panels.setze(GsPanel::Mittel, mittelOk ? QStringLiteral("x ") + f4(mittel) : QStringLiteral("x  ?.?"));
        if (mittelOk && std::fabs(mittel) < r) {
            w.mittelLinie = true;
            w.mittel = mittel;
        }
    }
    // 4. ±S·s band.
    if (a.s == -1) {
        bool ok = false;
        const double sigma = SigmaAlle(satz, ok, dateien);
        st.Sigma = sigma;
        w.panels.setze(GsPanel::Sigma, ok ? sText + QStringLiteral("s ") + f4(sFak * sigma)
                                          : sText + QStringLiteral("s ?.?"));
        const double oben = mittel + sFak * sigma;
        const double unten = mittel - sFak * sigma;
        if (ok && mittelOk && std::fabs(oben) < r && std::fabs(unten) < r) {
            w.sigmaLinien = true;
            w.sigmaOben = oben;
            w.sigmaUnten = unten;
        }
    }
    // 5. Range over the set.
    if (a.R == -1) {
        bool ok = false;
        double mn = 0, mx = 0;
        MinMaxAlle(satz, mn, mx, ok, dateien);
        ok = ok && dateien >= 1; // the bracket around 0 is no range of an empty set
        st.Min = mn;
        st.Max = mx;
        w.panels.setze(GsPanel::Spanne, ok ? QStringLiteral("R ") + f4(mx - mn) : QStringLiteral("R ?.?"));
        if (ok && std::fabs(mx) < r && std::fabs(mn) < r) {
            w.spanneLinien = true;
            w.max = mx;
            w.min = mn;
        }
    }
    // 6. Tolerance and local straightness.
    if (a.t == -1) {
        if (gs_IstAequidistant(kopf) != -1) {
            w.panels.setze(GsPanel::Lokal, QStringLiteral("-.---- / -.- z -"));
        } else {
            Integer ok = 0;
            gs_TeilstreckeAuswerten(satz, kopf.MPBlock.MPAbstand, st, ok, dateien);
            const double laenge = massArt == 1 ? st.LokalLaenge / 25.4 : st.LokalLaenge;
            w.panels.setze(GsPanel::Lokal, ok == -1 ? f4(st.LokalMax) + QStringLiteral("/") +
                                                          Format(laenge, QStringLiteral("0.0")) + QStringLiteral(" z") +
                                                          Format(st.LokalStartMP, QStringLiteral("0"))
                                                    : QStringLiteral("?.? / ? z ?"));
        }
        const double t = massArt == 1 ? st.Gesamt / MmProMil : st.Gesamt;
        bool ok = false;
        double mn = 0, mx = 0;
        if (t != 0.0 && dateien >= 1)
            MinMaxAlle(satz, mn, mx, ok, dateien);
        if (!ok || !std::isfinite(t)) {
            w.panels.setze(GsPanel::Extreme, Leer);
        } else {
            st.Min = mn;
            st.Max = mx;
            const int bezug = st.ToleranzBezug;
            w.panels.setze(GsPanel::Extreme, bezug == 1 ? f4(mx) + QStringLiteral(" , ") + f4(mn) : f4(mx - mn));
            double oben = t / 2, unten = -t / 2;
            if (bezug == 0) {
                unten = mn;
                oben = mn + t;
            } else if (bezug == 2) {
                unten = mx - t;
                oben = mx;
            }
            Begrenzen(r, oben, w.bandOben);
            Begrenzen(r, unten, w.bandUnten);
            w.band = true;
        }
    }
    // 7. Per-MP statistics across the files.
    if (dateien >= 2) {
        auto& mp = w.mpPanels;
        mp.setze(0, QStringLiteral("n: ") + Format(dateien, QStringLiteral("0")));
        w.mpRahmenNeu = true;
        w.mpRahmenTitel = (istX ? QStringLiteral("X-MP(") : QStringLiteral("Y-MP(")) + Str(m) + QStringLiteral(")") +
                          DicText(2009);
        w.mpRahmenSichtbar = a.SigmaMP == -1;
        bool ok = false;
        const double pm = MittelwertPunkt(satz, ok, dateien, m);
        mp.setze(1, ok ? QStringLiteral("x/ : ") + f4(pm) : QStringLiteral("x/ :  ?.?"));
        double mn = 0, mx = 0;
        MinMaxPunkt(satz, mn, mx, ok, dateien, m);
        mp.setze(2, ok ? QStringLiteral("max: ") + f4(mx) : QStringLiteral("max: ?.?"));
        mp.setze(3, ok ? QStringLiteral("min: ") + f4(mn) : QStringLiteral("min: ?.?"));
        mp.setze(4, ok ? QStringLiteral("R: ") + f4(mx - mn) : QStringLiteral("R: ?.?"));
        const double ps = SigmaPunkt(satz, ok, dateien, m);
        mp.setze(5, ok ? sText + QStringLiteral("s: ") + f4(sFak * ps) : QStringLiteral("±s: ?.?"));

        if (a.x == -1) {
            w.mpMittel.fill(LeerWert);
            w.mpMittel[0] = w.n;
            for (int i = 1; i <= w.n; ++i) {
                bool da = false;
                const double v = MittelwertPunkt(satz, da, dateien, i);
                if (da) {
                    w.mpMittel[static_cast<std::size_t>(i)] = v;
                    w.mittelKurve = true;
                }
            }
            w.mittelLetzterFehlt = w.n < 1 || w.mpMittel[static_cast<std::size_t>(w.n)] == LeerWert;
            const QString fmt = ZahlFormat(kopf.NKStellen);
            bool da = false;
            const double mm = Mittelwert(w.mpMittel, da);
            w.panels.setze(GsPanel::MPMittel, da ? QStringLiteral("x ") + Format(mm, fmt) : QStringLiteral("x  ?.?"));
            MinMax(w.mpMittel, mn, mx, da);
            w.panels.setze(GsPanel::MPSpanne, da ? QStringLiteral("R ") + Format(mx - mn, fmt) : QStringLiteral("R ?.?"));
            const double sm = Sigma(w.mpMittel, da);
            w.panels.setze(GsPanel::MPSigma, da ? sText + QStringLiteral("s ") + Format(sFak * sm, fmt)
                                                : sText + QStringLiteral("s ?.?"));
        }
    }
    // 8. The newest file's deviation at the current MP; nothing without a file.
    const double v = dateien >= 1 ? satz[static_cast<std::size_t>(dateien)][static_cast<std::size_t>(m)] : LeerWert;
    w.panels.setze(GsPanel::Wert, v == LeerWert ? Leer : Format(v, ZahlFormat(kopf.NKStellen)) + QStringLiteral(" "));
}

void gs_KurveRechnen(const MessKopf_G& kopf, AchsDaten_G& achse, int datei, double& bereichMax, int massArt,
                     GsKurve& k)
{
    double g = 0;
    QString label;
    bereich(kopf, achse, bereichMax, massArt, k.r, g, label);
    const int modus = achse.Bereich.BereichModus;
    k.geklemmt = modus == 1 || modus == 2;
    gs_AbweichungBerechnen(kopf.Messart, achse, k.werte, kopf, massArt);
    k.farbe = gs_DateiFarbe(datei);
    const int n = std::clamp<int>(kopf.MPBlock.AnzMPs, 0, MaxMPs);
    k.letzterFehlt = n < 1 || k.werte[static_cast<std::size_t>(n)] == LeerWert;
}

QString gs_MPNummerText(int aktMP, int anzMPs)
{
    return QString::number(aktMP) + QStringLiteral("  | ") + QString::number(anzMPs);
}

} // namespace lunqar
