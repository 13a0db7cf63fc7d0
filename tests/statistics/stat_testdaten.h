#pragma once
// The three-file statistics set of the worked example, written byte by byte
// by the independent writer of common/roh_geradheit.h (no program code), and
// the same set built in memory the way the window builds it.
#include "common/roh_geradheit.h"
#include "common/test_support.h"

#include "core/leerwert.h"
#include "statistics/gs_satz.h"

#include <QDir>
#include <array>

namespace stattest {

constexpr double L = lunqar::LeerWert;

// X readings (mm) of the three files at MPs 1..5, 100 mm apart. The residuals
// from each file's own line are, in um: 1 -1 0 -1 1 / 1 1 -2 -3 3 / -1 2 0 -2 1.
inline const std::array<std::array<double, 5>, 3> XWerte{{
    {0.006, 0.005, 0.007, 0.007, 0.010},
    {-0.001, -0.001, -0.004, -0.005, 0.001},
    {0.002, 0.003, -0.001, -0.005, -0.004},
}};

// One file of the example (k = 0, 1, 2) as a record of plain values; change
// it before writing for the bad cases.
inline roh::Satz satz(int k, int anzMPs = 5, double distanz = 400.0)
{
    roh::Satz s;
    s.version = "v6301";
    for (roh::Achse* a : {&s.x, &s.y}) {
        a->werte.assign(252, L);
        a->werte[0] = anzMPs;
    }
    for (int i = 1; i <= anzMPs; ++i) {
        s.x.werte[i] = i <= 5 ? XWerte[static_cast<std::size_t>(k)][static_cast<std::size_t>(i - 1)] : 0.0;
        s.y.werte[i] = (k == 2 && i == 2) ? L : 0.0;
    }
    s.anzeige[0] = -1; // Gitter
    s.anzeige[1] = -1; // x
    s.anzeige[2] = -1; // s
    s.anzeige[3] = -1; // R
    s.anzeige[4] = -1; // t
    s.anzeige[5] = 0;  // SigmaMP
    s.datum = QStringLiteral("1.12 2026 / 10:0%1:00").arg(k);
    s.dateiStatus = 2;
    s.baudRate = "19200,N,8,1";
    s.kameraId = "0";
    s.filter = "1";
    s.firmaName = "Werkzeugbau Nord";
    s.pfad = QStringLiteral("C:\\LunqarFiles\\LAUF%1.G").arg(k + 1);
    s.bezeichnung = "Bett X";
    s.bediener = "Eva";
    s.kommentar = "?";
    s.messartText = "LUNQAR-Geradheit";
    s.nkStellen = 3;
    s.messart = 1;
    s.ref1 = 1;
    s.ref2 = anzMPs;
    s.offsetMP = -1;
    s.sFak = 1;
    s.aktMP = 1;
    s.distanz = distanz;
    s.anzMPs = anzMPs;
    s.mpAbstand = distanz / (anzMPs - 1);
    s.z.assign(252, 0.0);
    for (int i = 1; i <= anzMPs; ++i)
        s.z[i] = (i - 1) * s.mpAbstand;
    s.zOffset = L;
    if (k == 2) {
        s.x.toleranzBezug = 1;
        s.x.gesamt = 0.010;
        s.x.wertPro = 0.005;
        s.x.proEinheit = 200.0;
    }
    return s;
}

inline QByteArray bytes(const roh::Satz& s)
{
    return roh::schreibe(roh::V630, s);
}

// Writes the three files into dir as LAUF1.G .. LAUF3.G; returns their paths.
inline QStringList schreibeDrei(const QDir& dir)
{
    QStringList pfade;
    for (int k = 0; k < 3; ++k) {
        const QString p = dir.filePath(QStringLiteral("LAUF%1.G").arg(k + 1));
        lunqar::test::writeAll(p, bytes(satz(k)));
        pfade << p;
    }
    return pfade;
}

// Adds one record to the set as the window does: the next file number, the
// record taken over, the check, and the deviation columns of the new file.
inline lunqar::StatBefund hinzufuegen(lunqar::StatSatz& set, const QByteArray& b, int massArt = 0)
{
    using namespace lunqar;
    DateiSatz_G d;
    if (!d.lesen(b))
        return StatBefund::AndereGeometrie;
    set.Datei = d;
    set.StatDateiAnz = static_cast<Integer>(set.StatDateiAnz + 1);
    gs_DateiUebernehmen(set, set.StatDateiAnz);
    const StatBefund befund = gs_SatzPruefen(set);
    const int n = set.StatDateiAnz;
    gs_StatSpalteBerechnen(set.StatAchsX[static_cast<std::size_t>(n)], set.StatX, n, set.Kopf, massArt);
    gs_StatSpalteBerechnen(set.StatAchsY[static_cast<std::size_t>(n)], set.StatY, n, set.Kopf, massArt);
    return befund;
}

inline lunqar::StatSatz dreierSatz(int massArt = 0)
{
    lunqar::StatSatz set;
    for (int k = 0; k < 3; ++k)
        hinzufuegen(set, bytes(satz(k)), massArt);
    return set;
}

} // namespace stattest
