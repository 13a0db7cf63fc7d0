/*
 * Plans and runs the measuring of a long straightness line in overlapping segments.
 * g_QVSStartPruefen turns the stored count texts into a QvsGeometrie and checks it with
 * qvsPlanPruefen. For each segment, g_QVSMessungInit resets the QvsDaten record. Once
 * g_QVSSegmentVollstaendig holds, g_QVSSegmentKopieren copies the readings into the matrices, and
 * g_QVSSegmenteVerbinden joins those rows into one line. QvsFortschritt keeps the box model of the
 * progress grid: aufbauen must run before markieren, platz or umriss, and markieren records in
 * geaendert_ which boxes it recoloured.
 */
#include "straightness/g_qvs.h"

#include "core/einstellungen.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/leerwert.h"
#include "core/profile.h"
#include "straightness/g_auswertung.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace lunqar {

std::uint32_t qvsFarbe(int k)
{
    static constexpr std::array<std::uint32_t, 16> palette = {
        0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
        0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    // Index 0 is never returned, so a k of 0 or below gives 0 rather than palette entry 0.
    return k >= 1 && k <= QvsMaxFarben ? palette[static_cast<size_t>(k)] : 0;
}

QvsEinstellungen g_QVSEinstellungenLesen()
{
    QvsEinstellungen e;
    e.an = einstellungText(E::G::QVS_ON);
    e.segmente = einstellungText(E::G::AnzSegment);
    e.punkte = einstellungText(E::G::AnzMP_Segment);
    e.ueberlappung = einstellungText(E::G::AnzMP_Ueberlappung);
    return e;
}

bool g_QVSZahl(const QString& text, int& wert)
{
    double v = 0;
    if (!StrToDblStreng(text, v) || !std::isfinite(v))
        return false;
    // Flooring before the cast drops fractions downwards, so "-0.5" gives -1. The clamp keeps huge
    // values inside int, so the range check later reports them instead of overflowing.
    wert = static_cast<int>(std::clamp(std::floor(v), -1e9, 1e9));
    return true;
}

QvsPlanFehler qvsPlanPruefen(const QvsGeometrie& g)
{
    // The checks run in the enum's order, so only the first failing count is reported. Bounding S,
    // n and o first keeps the sum below within int.
    if (g.S < 1 || g.S > QvsMaxSegmente)
        return QvsPlanFehler::Segmente;
    if (g.n < 1 || g.n > MaxMPs)
        return QvsPlanFehler::Punkte;
    if (g.o < 0 || g.o > g.n)
        return QvsPlanFehler::Ueberlappung;
    if (g.N < 1 || g.N > MaxMPs)
        return QvsPlanFehler::Linie;
    // Within these bounds no product leaves the 16-bit range.
    if (g.n * g.S - (g.S - 1) * g.o != g.N)
        return QvsPlanFehler::Summe;
    return QvsPlanFehler::Keiner;
}

bool PruefeQVSGeometrie(const QvsGeometrie& g)
{
    return qvsPlanPruefen(g) == QvsPlanFehler::Keiner;
}

bool g_QVSStartPruefen(const QvsEinstellungen& e, int N, QvsGeometrie& g, QString* grund)
{
    g.N = N;
    // Each entry ties a count text to the field it fills and the dictionary name used in the
    // message. A bad text stops at the first one, leaving later fields of g as they were.
    const std::tuple<const QString&, int&, int> zaehler[] = {
        {e.segmente, g.S, DicNr(3303)}, {e.punkte, g.n, DicNr(3304)}, {e.ueberlappung, g.o, DicNr(3305)}};
    for (const auto& [text, wert, name] : zaehler) {
        if (!g_QVSZahl(text, wert)) {
            if (grund)
                *grund = DicFormat(8602, {DicText(name), text});
            return false;
        }
    }
    const QvsPlanFehler f = qvsPlanPruefen(g);
    if (f == QvsPlanFehler::Keiner)
        return true;
    if (!grund)
        return false;
    const auto ausserhalb = [](int name, int von, int bis, int wert) {
        return DicFormat(8603, {DicText(name), QString::number(von), QString::number(bis), QString::number(wert)});
    };
    switch (f) {
    case QvsPlanFehler::Segmente: *grund = ausserhalb(DicNr(3303), 1, QvsMaxSegmente, g.S); break;
    case QvsPlanFehler::Punkte: *grund = ausserhalb(DicNr(3304), 1, MaxMPs, g.n); break;
    case QvsPlanFehler::Ueberlappung: *grund = ausserhalb(DicNr(3305), 0, g.n, g.o); break;
    case QvsPlanFehler::Linie: *grund = ausserhalb(DicNr(3010), 1, MaxMPs, g.N); break;
    // Only Summe reaches here; the message shows every term of S·n − (S−1)·o beside N.
    default:
        *grund = DicFormat(8601, {QString::number(g.S), QString::number(g.n), QString::number(g.S - 1),
                                  QString::number(g.o), QString::number(g.S * g.n - (g.S - 1) * g.o),
                                  QString::number(g.N)});
        break;
    }
    return false;
}

void g_QVSMessungInit(QvsDaten& d, int N)
{
    d.SegX.Werte.fill(LeerWert);
    d.SegY.Werte.fill(LeerWert);
    d.SegDisto.fill(LeerWert);
    // Element 0 of every array carries the line's N, not a reading.
    d.SegX.Werte[0] = d.SegY.Werte[0] = d.SegDisto[0] = N;
    MPBlock& mp = d.SegKopf.MPBlock;
    mp.ZOffset = LeerWert;
    // Clamping to at least 1 keeps the division finite for an AnzMPs of 0; then MPAbstand equals
    // the whole Distanz.
    const int n = std::clamp<int>(mp.AnzMPs, 1, MaxMPs);
    mp.MPAbstand = mp.Distanz / n;
    mp.Z.fill(0.0);
    for (int i = 1; i <= n; ++i)
        mp.Z[i] = (i - 1) * mp.MPAbstand;
    mp.AktMP = 1;
}

bool g_QVSSegmentVollstaendig(const QvsDaten& d)
{
    const int n = std::min<int>(d.SegKopf.MPBlock.AnzMPs, MaxMPs);
    if (n < 1)
        return false;
    for (int i = 1; i <= n; ++i)
        if (istLeer(d.SegX.Werte[i]) || istLeer(d.SegY.Werte[i]))
            return false;
    return true;
}

void g_QVSPosAusDistanz(QvsDaten& d)
{
    // The line's rule for positions from distances, on a copy: only the
    // positions are taken, the segment's length and offset stay as set up.
    MessKopf_G k = d.SegKopf;
    // Setting DistoON on the copy leaves the live header's flag untouched.
    k.DistoPort.DistoON = -1;
    g_PosAusDistanz(k, d.SegDisto);
    d.SegKopf.MPBlock.Z = k.MPBlock.Z;
}

bool g_QVSSegmentDarfWachsen(int k, int n, int o, int anzMPs)
{
    // Both the segment's own count and the line column of its next MP must stay within MaxMPs. For
    // example, k=2, n=5, o=2, anzMPs=5 checks column 3+6=9.
    return g_QVSSpalte(k, anzMPs + 1, n, o) <= MaxMPs && anzMPs + 1 <= MaxMPs;
}

void g_QVSSegmentKopieren(const AchsDaten_G& seg, int anzahl, QvsMatrix& m, int k, int n, int o)
{
    if (k < 1 || k > QvsMaxSegmente)
        return;
    anzahl = std::min(anzahl, MaxMPs);
    for (int j = 1; j <= anzahl; ++j) {
        const int c = g_QVSSpalte(k, j, n, o);
        // Columns past MaxMPs are skipped, so an overlong segment never writes past the row.
        if (c >= 1 && c <= MaxMPs)
            m[k][c] = seg.Werte[j];
    }
}

bool g_QVSSegmenteVerbinden(QvsMatrix& m, int S, int o, int n, AchsDaten_G& R)
{
    // N is derived from the other three counts, so only the ranges can fail here; the Summe test
    // always passes.
    const QvsGeometrie g{S, n, o, n * S - (S - 1) * o};
    if (!PruefeQVSGeometrie(g))
        return false;
    // Segment 1 is taken as measured and fills columns 1..n.
    for (int i = 1; i <= n; ++i)
        R.Werte[i] = m[1][i];
    for (int i = 1; i <= S - 1; ++i) {
        // Example: S=2, n=5, o=2 gives N=8 and basis 3. Segment 2 shares columns 4 and 5 and adds
        // columns 6, 7 and 8.
        const int basis = (n - o) * i;   // segment i+1 starts at basis+1
        // Differences line minus segment at the first and the last shared MP.
        const double d1 = o >= 1 ? m[1][basis + 1] - m[i + 1][basis + 1] : 0.0;
        const double dO = o >= 1 ? m[1][basis + o] - m[i + 1][basis + o] : 0.0;
        for (int k = 1; k <= n - o; ++k) {
            // The straight line through both differences at the segment's
            // MP o+k (the spacing cancels); one shared MP gives no tilt.
            const double korrektur = o >= 2 ? d1 + (dO - d1) * double(o - 1 + k) / double(o - 1) : d1;
            const int c = basis + o + k;
            R.Werte[c] = m[i + 1][c] + korrektur;
            // Writing back into row 1 means the next segment's differences compare against the
            // joined line, not row 1's old contents at those columns.
            m[1][c] = R.Werte[c];
        }
    }
    return true;
}

QString g_QVSSegmentDateiName(const QString& basis, int k)
{
    // A base shorter than two characters leaves only the suffix.
    return basis.left(std::max<qsizetype>(0, basis.size() - 2)) + QStringLiteral("_SE") + QString::number(k)
           + QStringLiteral(".G");
}

bool g_QVS_DateiSpeichern(QString& pfad, const QvsDaten& d, const AchsDaten_G& x, const AchsDaten_G& y,
                          const MessKopf_G& kopf, DateiSatz_G& datei, bool textExport, int massArt)
{
    // Working copies keep the caller's x, y and header unchanged, whatever the save routine does
    // with them. Only Werte is replaced by the segment's readings.
    AchsDaten_G sx = x;
    AchsDaten_G sy = y;
    sx.Werte = d.SegX.Werte;
    sy.Werte = d.SegY.Werte;
    MessKopf_G k = kopf;
    const GSegmente seg{d.SegX, d.SegY, d.SegKopf};
    return g_DateiSpeichern(GerArbeit{&k, &sx, &sy, nullptr, &datei, massArt}, pfad, textExport, &seg, "g_QVS_DateiSpeichern");
}

QString g_QVSListenZeile(int mp, double x, double y, double z)
{
    if (istLeer(x) || istLeer(y))
        return QStringLiteral("?.???");
    // For a negative value, one blank fewer lets the minus sign take its place, so the digits line
    // up.
    auto trenner = [](double v) { return v >= 0 ? QStringLiteral("  |   ") : QStringLiteral("  |  "); };
    const QString fmt = QStringLiteral("0.0000");
    return DicFormat(8402, {QString::number(mp)}) + trenner(x) + Format(x, fmt) + trenner(y)
           + Format(y, fmt) + QStringLiteral("  |  ") + Format(z, QStringLiteral("0"));
}

QStringList g_QVSListe(const QvsDaten& d, int aktMP)
{
    QStringList l;
    // Clamping keeps the loop inside the arrays for a negative or oversized MP count.
    aktMP = std::clamp(aktMP, 0, MaxMPs);
    for (int m = 1; m <= aktMP; ++m)
        l << g_QVSListenZeile(m, d.SegX.Werte[m], d.SegY.Werte[m], d.SegKopf.MPBlock.Z[m]);
    return l;
}

// ---------------------------------------------------------------------------
// Progress grid

double QvsFortschritt::faktor(int N)
{
    // Very short and very long lines share 0.95; between those, the boxes shrink as N grows.
    if (N <= 3 || N > 101)
        return 0.95;
    if (N <= 25)
        return 1.25;
    if (N <= 40)
        return 1.15;
    if (N <= 55)
        return 1.04;
    if (N <= 70)
        return 0.95;
    if (N <= 85)
        return 0.85;
    return 0.75;
}

QRectF QvsFortschritt::platz(int nummer) const
{
    if (nummer < 0 || nummer >= anzahl())
        return {};
    const QvsKasten& b = kaesten_[size_t(nummer)];
    const double f = faktor(N_);
    const double w = 200.0 * f;
    // Example: N=10 gives f=1.25 and w=250, so a box in column 2 starts at x = 125 + 1.25·250·2 =
    // 750, and row r at y = 250 + 180·r.
    return QRectF(100.0 * f + f * w * b.spalte, 250.0 + ZeilenHoehe * b.zeile, w, ZeilenHoehe);
}

QRectF QvsFortschritt::umriss() const
{
    QRectF u;
    for (int i = 0; i < anzahl(); ++i)
        u = u.united(platz(i));
    return u;
}

void QvsFortschritt::aufbauen(int S, int n, int o, int N)
{
    S_ = std::clamp(S, 0, QvsMaxSegmente);
    n_ = std::clamp(n, 0, MaxMPs);
    // o is held to n_ so the spacing n_−o_ used for the columns is never negative.
    o_ = std::clamp(o, 0, n_);
    N_ = std::clamp(N, 0, MaxMPs);
    // Example: S=2, n=5, N=8 give 9 line boxes plus 2·6 segment boxes, 21 in all. The heads are at
    // 9 and 15.
    kaesten_.assign(size_t(N_ + 1 + S_ * (n_ + 1)), QvsKasten{});
    using namespace QvsGitterFarbe;
    kaesten_[0] = {0, 0, DicText(8403), Gruen, true};
    for (int j = 1; j <= N_; ++j)
        kaesten_[size_t(j)] = {0, j, QLatin1Char(' ') + QString::number(j), Gruen, true};
    for (int r = 1; r <= S_; ++r) {
        const int h = kopf(r);
        for (int j = 1; j <= n_; ++j) {
            const int c = g_QVSSpalte(r, j, n_, o_);
            kaesten_[size_t(h + j)] = {r, c, QLatin1Char(' ') + QString::number(c), Fenster, true};
        }
    }
    if (S_ >= 1 && n_ >= 1)
        kaesten_[size_t(kopf(1) + 1)].farbe = Rot;
    for (int r = 1; r <= S_; ++r)
        kaesten_[size_t(kopf(r))] = {r, 0, QStringLiteral("S") + QString::number(r), Weiss, true};
}

bool QvsFortschritt::markieren(int s, int m)
{
    // Clearing first means a refused marking reports no boxes to repaint.
    geaendert_ = {-1, -1};
    if (N_ > QvsMaxGitterMPs || s < 1 || s > S_ || m < 1)
        return false;
    const int h = kopf(s);
    int n = 0;
    auto faerben = [this, &n](int nummer, std::uint32_t farbe) {
        if (nummer < 0 || nummer >= anzahl())
            return false;
        kaesten_[size_t(nummer)].farbe = farbe;
        geaendert_[size_t(n++)] = nummer;
        return true;
    };
    // The current box first; the passed one takes the segment's colour.
    if (s > 1 && m == 1) {
        if (!faerben(h + 1, QvsGitterFarbe::Rot))
            return false;
        return s <= QvsMaxFarben && faerben(h - 1, qvsFarbe(s));
    }
    if (!faerben(h + m, QvsGitterFarbe::Rot))
        return false;
    // Within a segment, the previous box takes entry s+1. This fails when s+1 exceeds the palette,
    // after the red box is already set.
    return s + 1 <= QvsMaxFarben && faerben(h + m - 1, qvsFarbe(s + 1));
}

void QvsFortschritt::loeschen()
{
    // An empty grid makes anzahl 0, so platz returns empty rectangles and markieren refuses every
    // segment.
    kaesten_.clear();
    geaendert_ = {-1, -1};
}

} // namespace lunqar
