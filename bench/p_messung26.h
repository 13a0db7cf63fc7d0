#pragma once
// A parallelism measurement of 26 lines of 251 MPs over 5000 mm in a line
// store of its own, for the benchmarks that save, load or print it.
#include "core/records_p.h"
#include "parallelism/p_linienspeicher.h"

#include <QDir>
#include <QTemporaryDir>

#include <cmath>

namespace lunqar::bench {

inline MPBlock block(int n, double laenge)
{
    MPBlock b;
    b.AnzMPs = static_cast<Integer>(n);
    b.Distanz = laenge;
    b.MPAbstand = laenge / (n - 1);
    b.AktMP = 1;
    for (int i = 1; i <= n; ++i)
        b.Z[static_cast<std::size_t>(i)] = (i - 1) * b.MPAbstand;
    return b;
}

inline void linie(AchsDaten_P& achse, int n, double phase)
{
    achse.Werte[0] = n;
    for (int i = 1; i <= n; ++i)
        achse.Werte[static_cast<std::size_t>(i)] = 0.01 * std::sin(i * 0.1 + phase) + i * 1e-5;
}

struct Messung26 {
    QTemporaryDir ordner;
    MessKopf_P kopf;
    AchsDaten_P x, y;
    DateiSatz_P datei;
    MLSatz_P ml;
    ParArbeit a;
    Messung26()
    {
        a = {&kopf, &x, &y, &datei, &ml, QDir(ordner.path()).filePath("LUNQAR.TMP"), 2, 0};
        qputenv("LUNQAR_SETTINGS", QDir(ordner.path()).filePath("lunqar.ini").toLocal8Bit());
        datei.MPBasis = block(251, 5000.0);
        datei.MPMess = block(251, 5000.0);
        p_GetML(a, 1);
        for (int n = 1; n <= 26; ++n) {
            linie(x, 251, n);
            linie(y, 251, -n);
            p_SetML(a, n == 26 ? 25 : n + 1);
        }
    }
};

} // namespace lunqar::bench
