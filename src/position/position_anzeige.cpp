#include "position/position_anzeige.h"

#include "core/bereich.h"
#include "core/binary_io.h"
#include "core/formate.h"
#include "position/position_reihe.h"

#include <algorithm>
#include <cmath>

namespace lunqar {

namespace {

int anzahl(const SharedRecords& r)
{
    return std::clamp<int>(r.PosKopf.MessAblauf_O.AnzPunkte, 0, MaxPosPunkte);
}

OAchsBereich achsBereich(const AchsDaten_O& achse, const std::vector<double>& reihe, int massArt)
{
    OAchsBereich b;
    o_BereichBerechnen(achse, reihe, b.halb);
    if (!std::isfinite(b.halb) || b.halb <= 0.0)
        b.halb = 0.002;
    DiagrammBereich(b.halb, b.gitter, b.label, massArt);
    return b;
}

QString uhrzeit(OleDatum d)
{
    if (!std::isfinite(d) || d == LeerWert)
        return QStringLiteral("00:00:00");
    return oleZuDatum(d).toString(QStringLiteral("HH:mm:ss"));
}

void statistik(AchsDaten_O& achse, int n, int sFak, const QString& fmt, std::array<QString, 3>& text)
{
    bool ok = false;
    const double m = o_Mittelwert(achse, n, ok);
    achse.Mittel = m;
    text[0] = ok ? QStringLiteral("x ") + Format(m, fmt) : QStringLiteral("x  ?.?");
    const double s = o_Sigma(achse, n, ok);
    achse.Sigma = s;
    const QString faktor = QStringLiteral("±") + Format(sFak, QStringLiteral("0"));
    text[1] = ok ? faktor + QStringLiteral("s ") + Format(sFak * s, fmt) : faktor + QStringLiteral("s ?.?");
    text[2] = n >= 1 && achse.Max != LeerWert && achse.Min != LeerWert
                  ? QStringLiteral("R ") + Format(achse.Max - achse.Min, fmt)
                  : QStringLiteral("R ?.?");
}

} // namespace

OBereiche o_Bereiche(const SharedRecords& r, int massArt)
{
    return {achsBereich(r.PosX, r.PosPunkteX, massArt), achsBereich(r.PosY, r.PosPunkteY, massArt)};
}

OKoordinaten o_Koordinaten(double rx, double ry)
{
    const double dx = rx / 50.0;
    const double dy = ry / 50.0;
    return {-rx - 12.0 * dx, rx + 5.0 * dx, ry + 3.0 * dy, -ry - 7.0 * dy};
}

QString o_ZahlText(double v)
{
    if (v == 0.0)
        return QStringLiteral(" 0");
    QString s = QString::number(std::fabs(v), 'g', 15);
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    return (v < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + s;
}

QString o_SkalenText(int i, double g)
{
    const QString zeichen = i <= 0 ? QStringLiteral("+") : QStringLiteral("-");
    const double betrag = std::abs(i) * g;
    if (g == 0.2)
        return zeichen + QString::number(betrag, 'f', 1) + QLatin1Char(' ');
    return zeichen + o_ZahlText(betrag) + QLatin1Char(' ');
}

OPanelTexte o_PanelTexte(SharedRecords& r)
{
    OPanelTexte t;
    const MessKopf_O& kopf = r.PosKopf;
    const QString fmt = ZahlFormat(kopf.NKStellen);
    const int n = anzahl(r);
    const int k = kopf.MessAblauf_O.AktPunkt;
    if (k < 1 || k > n) {
        t.x = t.y = t.z = QStringLiteral("?.? ");
        t.mp = QStringLiteral("- ");
        t.zeit = QStringLiteral("00:00:00");
    } else {
        t.x = QLatin1Char(' ') + Format(r.PosPunkteX[k] - r.PosX.Referenz, fmt);
        t.y = QLatin1Char(' ') + Format(r.PosPunkteY[k] - r.PosY.Referenz, fmt);
        const double z = r.PosPunkteZ[k];
        t.z = z == LeerWert ? QStringLiteral("?.? ")
                            : QLatin1Char(' ') + Format(z - kopf.MPBlock.ZOffset, QStringLiteral("0.0"));
        t.mp = QLatin1Char(' ') + Format(k, QStringLiteral("0"));
        t.totalSichtbar = k != n;
        t.total = QLatin1Char(' ') + Format(n, QStringLiteral("0"));
        t.zeit = uhrzeit(r.PosZeit[k]);
    }
    statistik(r.PosX, n, kopf.SFak, fmt, t.statX);
    statistik(r.PosY, n, kopf.SFak, fmt, t.statY);
    return t;
}

OAblaufTexte o_AblaufTexte(const MessKopf_O& kopf)
{
    OAblaufTexte t;
    const MessAblauf_O& a = kopf.MessAblauf_O;
    const QString zwei = QStringLiteral("  ");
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

QString o_OffsetText(const SharedRecords& r, bool an)
{
    if (!an)
        return QStringLiteral(" MP / X: 0 / Y: 0 / Z: 0");
    const MessKopf_O& k = r.PosKopf;
    return Format(k.AnzeigeSchalter_O.OffsetPunkt, QStringLiteral("0")) + QStringLiteral(" / ") + QStringLiteral("  X:")
           + Format(r.PosX.Referenz, QStringLiteral("0.000")) + QStringLiteral("  Y:")
           + Format(r.PosY.Referenz, QStringLiteral("0.000")) + QStringLiteral("  Z:")
           + Format(k.MPBlock.ZOffset, QStringLiteral("0"));
}

int o_PunktPicken(const SharedRecords& r, double rx, double ry, double x, double y)
{
    const double tx = rx / 50.0;
    const double ty = ry / 50.0;
    const double mx = x + r.PosX.Referenz;
    const double my = y + r.PosY.Referenz;
    const int n = anzahl(r);
    for (int i = 1; i <= n; ++i) {
        const double px = r.PosPunkteX[i];
        const double py = r.PosPunkteY[i];
        if (px - tx < mx && mx < px + tx && py - ty < my && my < py + ty)
            return i;
    }
    return 0;
}

void o_PunktSchritt(SharedRecords& r, int schritt)
{
    MessAblauf_O& a = r.PosKopf.MessAblauf_O;
    a.VorPunkt = a.AktPunkt;
    int akt = a.AktPunkt;
    IndexSchritt(akt, std::clamp<int>(a.AnzPunkte, 0, MaxPosPunkte), schritt);
    a.AktPunkt = Integer(akt);
}

int o_PunktBeiKlick(const SharedRecords& r, int massArt, double x, double y)
{
    const OBereiche b = o_Bereiche(r, massArt);
    return o_PunktPicken(r, b.x.halb, b.y.halb, x, y);
}

void o_OffsetSetzen(SharedRecords& r, bool an)
{
    MessKopf_O& k = r.PosKopf;
    k.AnzeigeSchalter_O.OffsetAn = an ? -1 : 0;
    const int p = std::clamp<int>(k.MessAblauf_O.AktPunkt, 0, MaxPosPunkte);
    if (an && p >= 1) {
        r.PosX.Referenz = r.PosPunkteX[size_t(p)];
        r.PosY.Referenz = r.PosPunkteY[size_t(p)];
        k.AnzeigeSchalter_O.OffsetPunkt = Integer(p);
        k.MPBlock.ZOffset = r.PosPunkteZ[size_t(p)] == LeerWert ? 0.0 : r.PosPunkteZ[size_t(p)];
    } else {
        // Without a current point there is nothing to take the zero from.
        r.PosX.Referenz = 0.0;
        r.PosY.Referenz = 0.0;
        k.AnzeigeSchalter_O.OffsetPunkt = 0;
        k.MPBlock.ZOffset = 0.0;
    }
    o_StatistikXY(r);
}

} // namespace lunqar
