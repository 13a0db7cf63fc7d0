/*
 * Turns key replies and readings into changes of the shared header, axes and distance series.
 * g_PollTaste maps a key letter to a step, an icon or a request mode. g_MPSpeichern stores a
 * reading at the current MP after the distance-order check and applies the offset point.
 * g_MPSchritt moves the current MP and may grow the line, and g_PositionEingeben bounds a typed
 * position. The functions that index by MP hold the count to MaxMPs.
 */
#include "straightness/g_messzyklus.h"

#include "core/bereich.h"
#include "core/formate.h"
#include "core/messwerte.h"
#include "straightness/g_auswertung.h"

#include <algorithm>
#include <cmath>

namespace lunqar {

namespace {
bool vorhanden(double v)
{
    return v != LeerWert;
}

// Round halves to even, as every conversion to a whole number does.
double rundenGerade(double v)
{
    // Under the default rounding mode, 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint(v);
}
} // namespace

int g_MPAnzahlAusText(const QString& text, bool* ok)
{
    const double v = StrToDbl(text);
    // A non-number becomes 0 and is lifted to 2 with ok false. "300" is held to 251 with ok false,
    // while "7.5" gives 8 with ok true.
    double r = std::isfinite(v) ? rundenGerade(v) : 0.0;
    const double gehalten = std::clamp(r, 2.0, double(MaxMPs));
    if (ok)
        *ok = gehalten == r;
    return int(gehalten);
}

GPollErgebnis g_PollTaste(const QString& taste, const QString& zustand, bool mehrpunktAktiv, Anfrage& tastenstatus)
{
    GPollErgebnis e;
    if (taste == QLatin1String("L") || taste == QLatin1String("R")) {
        if (!mehrpunktAktiv) {
            e.schritt = taste == QLatin1String("L") ? -1 : 1;
            e.pollingWieder = true;
        }
    } else if (taste == QLatin1String("J")) {
        if (!mehrpunktAktiv) {
            // A quick request that is already running stays quick; any other request becomes a
            // precision request.
            if (tastenstatus != Anfrage::Schnell)
                tastenstatus = Anfrage::Praezision;
            e.latchNeu = true;
        }
    } else if (taste == QLatin1String("M")) {
        if (!mehrpunktAktiv) {
            tastenstatus = Anfrage::Einzel;
            e.latchNeu = true;
        }
    } else if (taste == QLatin1String("K")) {
        if (zustand == QLatin1String("B"))
            e.icon = QStringLiteral("ICONBAT");
        else if (zustand == QLatin1String("S"))
            e.icon = QStringLiteral("ICONSIM");
        e.pollingWieder = true;
    } else {
        e.icon = QStringLiteral("ICONFRG");
        tastenstatus = Anfrage::Keine;
        e.pollingWieder = true;
    }
    return e;
}

bool g_JustageEnde(const QString& antwortTaste, Anfrage tastenstatus)
{
    return antwortTaste == QLatin1String("J") || tastenstatus == Anfrage::Schnell
           || tastenstatus == Anfrage::Praezision;
}

bool g_DistanzOrdnungOk(const MPFeld& disto, int a, int n)
{
    n = std::min(n, MaxMPs);
    if (a < 1 || a > n)
        return false;
    if (a == 1)
        return true;
    const double d = disto[a];
    // For the last MP, only a predecessor that has a distance can refuse it. With disto[n-1] =
    // 1000, a d of 1000 is refused and a d of 1001 passes.
    if (a == n)
        return !(vorhanden(disto[n - 1]) && !(d > disto[n - 1]));
    // For a middle MP, every other MP with a distance must lie strictly below d before a and
    // strictly above d after a.
    for (int i = 1; i <= n; ++i) {
        if (i == a || !vorhanden(disto[i]))
            continue;
        if (i < a && disto[i] >= d)
            return false;
        if (i > a && disto[i] <= d)
            return false;
    }
    return true;
}

GSpeicherErgebnis g_MPSpeichern(const GerArbeit& arbeit, double rohX, double rohY, double distanz, Integer& offsetAktiv)
{
    MessKopf_G& kopf = *arbeit.kopf;
    AchsDaten_G& x = *arbeit.x;
    AchsDaten_G& y = *arbeit.y;
    MPFeld& disto = *arbeit.disto;
    GSpeicherErgebnis e;
    const int a = kopf.MPBlock.AktMP;
    const int n = std::min<int>(kopf.MPBlock.AnzMPs, MaxMPs);
    // If the current MP is outside the line, nothing is stored and every flag stays false.
    if (a < 1 || a > n)
        return e;
    if (kopf.DistoPort.DistoON != 0) {
        // The distance is written before the check so that the check sees it. On failure, the MP's
        // X, Y and distance are all emptied.
        disto[a] = distanz;
        if (!g_DistanzOrdnungOk(disto, a, n)) {
            MesswertSetzen(x.Werte, n, a, LeerWert);
            MesswertSetzen(y.Werte, n, a, LeerWert);
            disto[a] = LeerWert;
            e.ordnungsFehler = true;
            return e;
        }
    }
    // The values held before this reading are kept because the offset point needs them.
    const double altX = Messwert(x.Werte, n, a);
    const double altY = Messwert(y.Werte, n, a);
    // A raw value of 260000 gives (260000 - 250000) / 10000 = 1.0 mm.
    double mx = (rohX - 250000.0) / 10000.0;
    double my = (rohY - 250000.0) / 10000.0;
    AchsenDrehen(kopf.KameraPort.Montage, mx, my);
    MesswertSetzen(x.Werte, n, a, mx);
    MesswertSetzen(y.Werte, n, a, my);
    e.gespeichert = true;

    if (kopf.Messart == GMessart::RefOffset) {
        // The offset point measures again an MP that already has a reading. The old reading stays
        // in the MP, and old minus new becomes the offset; for example, 1.2 and 0.7 give an offset
        // of 0.5.
        if (offsetAktiv == -1 && vorhanden(altX) && vorhanden(altY)) {
            x.Offset = altX - x.Werte[a];
            y.Offset = altY - y.Werte[a];
            x.Werte[a] = altX;
            y.Werte[a] = altY;
            e.offsetGemessen = true;
        }
        // Only MPs beyond REF2 get the offset added.
        if (vorhanden(x.Offset) && vorhanden(y.Offset) && a > kopf.REF2) {
            x.Werte[a] += x.Offset;
            y.Werte[a] += y.Offset;
        }
        // This is true only when the flag was 0 on entry, so the offset-point reading itself never
        // sends the user back.
        if (a == kopf.REF2 && offsetAktiv == 0)
            e.zurueckAufRef2 = true;
        offsetAktiv = 0;
    }
    return e;
}

bool g_MPSchritt(const GerArbeit& arbeit, int schritt)
{
    MessKopf_G& kopf = *arbeit.kopf;
    AchsDaten_G& x = *arbeit.x;
    AchsDaten_G& y = *arbeit.y;
    MPFeld& disto = *arbeit.disto;
    MPBlock& mp = kopf.MPBlock;
    bool gewachsen = true;
    // The line grows only with the distance meter on and the current MP at the last MP.
    if (kopf.DistoPort.DistoON != 0 && mp.AktMP == mp.AnzMPs) {
        if (mp.AnzMPs < MaxMPs) {
            mp.AnzMPs = Integer(mp.AnzMPs + 1);
            MesswerteAufLinie(x.Werte, mp.AnzMPs - 1, mp.AnzMPs);
            MesswerteAufLinie(y.Werte, mp.AnzMPs - 1, mp.AnzMPs);
            // Element 0 of the distance series holds its count.
            disto[0] = mp.AnzMPs;
        } else if (schritt >= 0) {
            // At MaxMPs, a step back still returns true.
            gewachsen = false;   // a step back needs no new MP
        }
    }
    int akt = mp.AktMP;
    IndexSchritt(akt, std::min<int>(mp.AnzMPs, MaxMPs), schritt);
    mp.AktMP = Integer(akt);
    return gewachsen;
}

double g_PositionEingeben(MessKopf_G& kopf, double d)
{
    MPBlock& mp = kopf.MPBlock;
    const int a = mp.AktMP;
    const int n = std::min<int>(mp.AnzMPs, MaxMPs);
    if (a < 1 || a > n)
        return LeerWert;
    // A non-finite value keeps the old position.
    if (!std::isfinite(d))
        return mp.Z[a];
    double z;
    // With Z[a-1] = 100 and Z[a+1] = 200, a d of 250 gives 199 and a d of 50 gives 101.
    if (a == 1)
        z = 0.0;
    else if (a == n)
        z = d >= mp.Distanz ? mp.Distanz : (d < mp.Z[a - 1] + 1 ? mp.Z[a - 1] + 1 : d);
    else
        z = d >= mp.Z[a + 1] - 1 ? mp.Z[a + 1] - 1 : (d < mp.Z[a - 1] + 1 ? mp.Z[a - 1] + 1 : d);
    mp.Z[a] = z;
    return z;
}

void g_UebernahmeBereinigen(const GerArbeit& arbeit)
{
    // The offsets are emptied so that g_MPSpeichern applies no correction until a new offset point
    // is measured.
    arbeit.x->Offset = LeerWert;
    arbeit.y->Offset = LeerWert;
    arbeit.disto->fill(LeerWert);
    (*arbeit.disto)[0] = std::clamp<int>(arbeit.kopf->MPBlock.AnzMPs, 0, MaxMPs);
}

} // namespace lunqar
