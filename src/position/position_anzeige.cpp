/*
 * Computes the numbers and texts of the position scatter display from the records in PosArbeit.
 * Every routine takes the count from o_PunktAnzahl on the header's run block and reads the series
 * at 1..count, with element 0 left out. The axis ranges set the coordinate system and the click
 * boxes. The panels subtract the Referenz and Z offset that o_OffsetSetzen writes, and
 * o_PanelTexte stores mean and sigma back into the axis records.
 */
#include "position/position_anzeige.h"

#include "core/bereich.h"
#include "core/binary_io.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "position/position_reihe.h"

#include <algorithm>
#include <cmath>

namespace lunqar {

namespace {

int anzahl(const PosArbeit& a)
{
    return o_PunktAnzahl(a.kopf->MessAblauf_O);
}

OAchsBereich achsBereich(const AchsDaten_O& achse, std::span<const double> reihe, int anzahl, int massArt)
{
    OAchsBereich b;
    o_BereichBerechnen(achse, reihe, anzahl, b.halb);
    // A non-finite or non-positive half-range falls back to 0.002, so DiagrammBereich always gets
    // a positive range.
    if (!std::isfinite(b.halb) || b.halb <= 0.0)
        b.halb = 0.002;
    DiagrammBereich(b.halb, b.gitter, b.label, massArt);
    return b;
}

QString uhrzeit(OleDatum d)
{
    // A LeerWert or non-finite time shows as midnight instead of being converted.
    if (!std::isfinite(d) || d == LeerWert)
        return QStringLiteral("00:00:00");
    return oleZuDatum(d).toString(QStringLiteral("HH:mm:ss"));
}

void statistik(AchsDaten_O& achse, int n, int sFak, const QString& fmt, std::array<QString, 3>& text)
{
    bool ok = false;
    const double m = o_Mittelwert(achse, n, ok);
    // Mittel and Sigma are written even when ok is false; only the texts show the placeholder.
    achse.Mittel = m;
    text[0] = ok ? QStringLiteral("x ") + Format(m, fmt) : QStringLiteral("x  ?.?");
    const double s = o_Sigma(achse, n, ok);
    achse.Sigma = s;
    // With SFak 3 the sigma text reads "±3s " followed by three times s.
    const QString faktor = QStringLiteral("±") + Format(sFak, QStringLiteral("0"));
    text[1] = ok ? faktor + QStringLiteral("s ") + Format(sFak * s, fmt) : faktor + QStringLiteral("s ?.?");
    // The range needs at least one point and both Max and Min set.
    text[2] = n >= 1 && achse.Max != LeerWert && achse.Min != LeerWert
                  ? QStringLiteral("R ") + Format(achse.Max - achse.Min, fmt)
                  : QStringLiteral("R ?.?");
}

} // namespace

OBereiche o_Bereiche(const PosArbeit& a)
{
    const int n = anzahl(a);
    return {achsBereich(*a.x, *a.punkteX, n, a.massArt), achsBereich(*a.y, *a.punkteY, n, a.massArt)};
}

OKoordinaten o_Koordinaten(double rx, double ry)
{
    const double dx = rx / 50.0;
    const double dy = ry / 50.0;
    // The margins are 12/50 of the half-range at the left, 5/50 at the right, 3/50 above and 7/50
    // below; rx 0.05 gives links -0.062 and rechts 0.055.
    return {-rx - 12.0 * dx, rx + 5.0 * dx, ry + 3.0 * dy, -ry - 7.0 * dy};
}

QString o_ZahlText(double v)
{
    if (v == 0.0)
        return QStringLiteral(" 0");
    QString s = QString::number(std::fabs(v), 'g', 15);
    // The leading zero is dropped: 0.8 becomes ".8", and with the sign blank " .8".
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    return (v < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + s;
}

QString o_SkalenText(int i, double g)
{
    const QString zeichen = i <= 0 ? QStringLiteral("+") : QStringLiteral("-");
    const double betrag = std::abs(i) * g;
    // The exact comparison chooses fixed notation only for the grid value 0.2: i -4 gives "+0.8 ".
    if (g == 0.2)
        return zeichen + QString::number(betrag, 'f', 1) + QLatin1Char(' ');
    // i 2 with g 0.8 gives "-", " 1.6" and a blank: "- 1.6 ".
    return zeichen + o_ZahlText(betrag) + QLatin1Char(' ');
}

OPanelTexte o_PanelTexte(const PosArbeit& a)
{
    OPanelTexte t;
    const MessKopf_O& kopf = *a.kopf;
    const QString fmt = ZahlFormat(kopf.NKStellen);
    const int n = anzahl(a);
    const int k = kopf.MessAblauf_O.AktPunkt;
    // A current point outside 1..count shows placeholders; the statistics below are still
    // computed.
    if (k < 1 || k > n) {
        t.x = t.y = t.z = QStringLiteral("?.? ");
        t.mp = QStringLiteral("- ");
        t.zeit = QStringLiteral("00:00:00");
    } else {
        t.x = QLatin1Char(' ') + Format((*a.punkteX)[k] - a.x->Referenz, fmt);
        t.y = QLatin1Char(' ') + Format((*a.punkteY)[k] - a.y->Referenz, fmt);
        const double z = (*a.punkteZ)[k];
        // Z is LeerWert after a file load, since files hold no Z, and shows as "?.? ".
        t.z = z == LeerWert ? QStringLiteral("?.? ")
                            : QLatin1Char(' ') + Format(z - kopf.MPBlock.ZOffset, QStringLiteral("0.0"));
        t.mp = QLatin1Char(' ') + Format(k, QStringLiteral("0"));
        // The count is shown only while the current point is not the last one.
        t.totalSichtbar = k != n;
        t.total = QLatin1Char(' ') + Format(n, QStringLiteral("0"));
        t.zeit = uhrzeit((*a.zeit)[k]);
    }
    statistik(*a.x, n, kopf.SFak, fmt, t.statX);
    statistik(*a.y, n, kopf.SFak, fmt, t.statY);
    return t;
}

OAblaufTexte o_AblaufTexte(const MessKopf_O& kopf)
{
    OAblaufTexte t;
    const MessAblauf_O& a = kopf.MessAblauf_O;
    const QString zwei = QStringLiteral("  ");
    // A panel stays empty, and hidden, for an interval of 0 or a non-finite one, a Countdown of
    // -1, or AutoStart or AutoStop at 0.
    if (a.Intervall != 0.0 && std::isfinite(a.Intervall))
        t.intervall = Str(a.Intervall) + zwei;
    if (a.Countdown != -1)
        t.mpsStart = Str(a.Countdown) + zwei;
    if (a.AutoStart != 0)
        t.start = uhrzeit(a.StartZeit) + zwei;
    if (a.AutoStop != 0)
        t.stop = uhrzeit(a.StopZeit) + zwei;
    t.uhr = a.AutoStart != 0 || a.AutoStop != 0;
    return t;
}

QString o_OffsetText(const PosArbeit& a, bool an)
{
    if (!an)
        return DicText(8280);
    const MessKopf_O& k = *a.kopf;
    return DicFormat(8281, {Format(k.AnzeigeSchalter_O.OffsetPunkt, QStringLiteral("0")),
                            Format(a.x->Referenz, QStringLiteral("0.000")), Format(a.y->Referenz, QStringLiteral("0.000")),
                            Format(k.MPBlock.ZOffset, QStringLiteral("0"))});
}

int o_PunktPicken(const PosArbeit& a, double rx, double ry, double x, double y)
{
    const double tx = rx / 50.0;
    const double ty = ry / 50.0;
    // The click is relative to the zero points, so Referenz is added back to compare with the
    // stored values.
    const double mx = x + a.x->Referenz;
    const double my = y + a.y->Referenz;
    const int n = anzahl(a);
    // The first hit wins, so overlapping boxes give the lowest number; with rx 0.05 the box
    // half-width is 0.001, and a point at 0.010 takes clicks strictly between 0.009 and 0.011.
    for (int i = 1; i <= n; ++i) {
        const double px = (*a.punkteX)[i];
        const double py = (*a.punkteY)[i];
        if (px - tx < mx && mx < px + tx && py - ty < my && my < py + ty)
            return i;
    }
    return 0;
}

void o_PunktSchritt(const PosArbeit& a, int schritt)
{
    MessAblauf_O& ablauf = a.kopf->MessAblauf_O;
    // The previous point is kept before the step changes AktPunkt.
    ablauf.VorPunkt = ablauf.AktPunkt;
    int akt = ablauf.AktPunkt;
    // The count passed on is clamped to 0..MaxPosPunkte, so a header count out of range cannot
    // widen the step.
    IndexSchritt(akt, std::clamp<int>(ablauf.AnzPunkte, 0, MaxPosPunkte), schritt);
    ablauf.AktPunkt = Integer(akt);
}

int o_PunktBeiKlick(const PosArbeit& a, double x, double y)
{
    const OBereiche b = o_Bereiche(a);
    return o_PunktPicken(a, b.x.halb, b.y.halb, x, y);
}

void o_OffsetSetzen(const PosArbeit& a, bool an)
{
    MessKopf_O& k = *a.kopf;
    const PosReihe& px = *a.punkteX;
    const PosReihe& py = *a.punkteY;
    const PosReihe& pz = *a.punkteZ;
    k.AnzeigeSchalter_O.OffsetAn = an ? -1 : 0;
    // AktPunkt is clamped first, so 0 or a negative value takes the off branch even when an is
    // true.
    const int p = std::clamp<int>(k.MessAblauf_O.AktPunkt, 0, MaxPosPunkte);
    if (an && p >= 1) {
        a.x->Referenz = px[size_t(p)];
        a.y->Referenz = py[size_t(p)];
        k.AnzeigeSchalter_O.OffsetPunkt = Integer(p);
        k.MPBlock.ZOffset = pz[size_t(p)] == LeerWert ? 0.0 : pz[size_t(p)];
    } else {
        // Without a current point there is nothing to take the zero from.
        a.x->Referenz = 0.0;
        a.y->Referenz = 0.0;
        k.AnzeigeSchalter_O.OffsetPunkt = 0;
        k.MPBlock.ZOffset = 0.0;
    }
    o_StatistikXY(a);
}

} // namespace lunqar
