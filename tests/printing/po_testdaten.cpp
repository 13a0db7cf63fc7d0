/*
 * Fills a parallelism or squareness measurement and a position series for the protocol tests.
 * winkelMessung writes the header according to the measurement's type, sizes the lines with neu,
 * and fills two sets of readings with p_SetML between them. positionsReihe writes n timed points
 * into the shared records.
 */
#include "po_testdaten.h"

#include "core/binary_io.h"

#include <QDateTime>

namespace lunqar::test {

void winkelMessung(ParMessung& m, const QString& richtung, int mps)
{
    const int art = m.a.aktMessArt;
    MessKopf_P& k = m.kopf;
    k.AnzeigeSchalter_P = {-1, 0, 0, -1, -1, -1, -1, -1};
    k.DruckSchalter_P = {-1, -1, -1, -1, 0};
    // Only type 3 gets the 90° target and the prism error; 3.6/3600 turns 3.6 seconds of arc into
    // 0.001 degrees.
    k.WinkelDaten_P.Sollwinkel = art == 3 ? 90.0 : 0.0;
    k.WinkelDaten_P.PentaFehler = art == 3 ? 3.6 / 3600.0 : 0.0;
    k.WinkelDaten_P.MessEbene = QStringLiteral("X");
    k.WinkelDaten_P.WinkelRichtung = richtung;
    k.NKStellen = 2;
    k.SFak = 2;
    k.Auswertung = 1;
    k.FirmaPfad.FirmaName = QStringLiteral("Werkzeugbau Muster");
    k.MessTexte.Bezeichnung = QStringLiteral("Saeule");
    k.MessTexte.Bediener = QStringLiteral("Keller");
    k.DateiStand.Datum = QStringLiteral("3.07 2026 / 9:05:07");
    for (TolWerte_P* t : {&m.datei.X.TolML, &m.datei.Y.TolML})
        t->ParallelGesamt = 0.050;
    // For mps = 3 this is 2000 mm over Z 0, 1000 and 2000.
    m.neu(mps, 1000.0 * (mps - 1));
    for (int i = 1; i <= mps; ++i) {
        m.x.Werte[std::size_t(i)] = 0.010 * (i - 1);
        m.y.Werte[std::size_t(i)] = 0.0;
    }
    // The first readings must be written before this call, because the loop after it overwrites
    // the same arrays.
    p_SetML(m.a, 2);
    for (int i = 1; i <= mps; ++i) {
        m.x.Werte[std::size_t(i)] = 0.020 * (i - 1);
        m.y.Werte[std::size_t(i)] = 0.015 * (i - 1);
    }
}

void positionsReihe(SharedRecords& s, int n)
{
    MessKopf_O& k = s.PosKopf;
    k.MessAblauf_O.AnzPunkte = Integer(n);
    k.MessAblauf_O.Bezeichnung = QStringLiteral("Spindel");
    k.MessAblauf_O.Bediener = QStringLiteral("Keller");
    k.MessAblauf_O.Messart = QStringLiteral("LUNQAR-Position");
    k.NKStellen = 2;
    k.SFak = 1;
    k.AnzeigeSchalter_O.Gitter = -1;
    k.DruckSchalter_O.XYDiagramm = -1;
    k.DruckSchalter_O.XTabelle = -1;
    k.DruckSchalter_O.YTabelle = -1;
    k.FirmaPfad.FirmaName = QStringLiteral("Werkzeugbau Muster");
    k.DateiStand.Datum = QStringLiteral("3.07 2026 / 9:05:07");
    // OLE dates count days, so the next line's i/86400 adds i seconds: point 1 is at 9:05:08.
    const double t0 = datumZuOle(QDateTime(QDate(2026, 7, 3), QTime(9, 5, 7)));
    // Element 0 of each array holds the point count.
    for (auto* v : {&s.PosPunkteX, &s.PosPunkteY, &s.PosPunkteZ, &s.PosZeit})
        (*v)[0] = n;
    for (int i = 1; i <= n; ++i) {
        s.PosPunkteX[std::size_t(i)] = 0.001 * i;
        s.PosPunkteY[std::size_t(i)] = -0.0005 * i;
        s.PosPunkteZ[std::size_t(i)] = 1000 + i;
        s.PosZeit[std::size_t(i)] = t0 + i / 86400.0;
    }
}

} // namespace lunqar::test
