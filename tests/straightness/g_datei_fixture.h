/*
 * Helpers shared by the straightness file tests. They build the loader's context around a test's
 * own buffer and header, and wrap the loader as a plain yes/no result. They compare the program's
 * header and axis records field by field with the independent raw record, and build a sample live
 * measurement. The fixture opens the dictionary, gives each test its own temporary directory, and
 * holds a message capture whose script the tests fill with answers and read back for the boxes
 * shown.
 */
#pragma once
// The straightness file's tests share the comparison of the program's
// record with the independent one of common/roh_geradheit.h, a measurement
// with distinctive values and a fixture with the dictionary open.
#include "common/roh_geradheit.h"
#include "common/keine_datei.h"
#include "common/test_support.h"

#include "core/leerwert.h"
#include "core/dictionary.h"
#include "core/message_service.h"
#include "straightness/g_auswertung.h"
#include "straightness/g_datei.h"
#include "straightness/ui/g_datei_oeffnen.h"
#include "core/sicher_schreiben.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cctype>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace lunqar::test {

// Short alias for the empty-reading marker, used to fill and test the value arrays.
constexpr double L = LeerWert;

// The loader's context around a buffer and a header of the test's own, as
// the statistics set and the parallelism import build it: no axes, no
// distance readings.
inline GerArbeit puffer(DateiSatz_G& datei, MessKopf_G& live)
{
    // The returned context holds only pointers to datei and live, so both must outlive every call
    // made with it.
    return GerArbeit{.kopf = &live, .datei = &datei};
}

// The loader as a caller without a user calls it: no question, an older
// version reported.
inline bool geladen(const QString& p, DateiSatz_G& datei, MessKopf_G& live)
{
    // Only LadeBefund::Geladen counts as success; every other finding, the reported older version
    // included, yields false.
    return g_DateiLaden(puffer(datei, live), p) == LadeBefund::Geladen;
}

// ---- comparing the program's record with the independent one --------------

inline void vergleicheAchse(const roh::Achse& r, const AchsDatei_G& a, int n, const char* name)
{
    SCOPED_TRACE(name);
    // Index 0 holds the count, so n+1 values are compared. The 8-byte memcmp compares bit
    // patterns: a NaN matches an identical NaN, and 0.0 does not match -0.0, which EXPECT_EQ on
    // doubles would get the other way round.
    for (int i = 0; i <= n; ++i)
        EXPECT_EQ(std::memcmp(&r.werte[i], &a.Werte[i], 8), 0) << "Werte(" << i << ")";
    EXPECT_EQ(r.handBereich, a.Bereich.HandBereich);
    EXPECT_EQ(r.letzterBereich, a.Bereich.LetzterBereich);
    EXPECT_EQ(r.bereichModus, a.Bereich.BereichModus);
    EXPECT_EQ(r.numZoomX, a.Bereich.NumZoomX);
    EXPECT_EQ(r.numZoomY, a.Bereich.NumZoomY);
    const StatBlock_G& s = a.StatBlock_G;
    EXPECT_EQ(r.mittel, s.Mittel);
    EXPECT_EQ(r.sigma, s.Sigma);
    EXPECT_EQ(r.max, s.Max);
    EXPECT_EQ(r.min, s.Min);
    EXPECT_EQ(r.toleranzBezug, s.ToleranzBezug);
    EXPECT_EQ(r.gesamt, s.Gesamt);
    EXPECT_EQ(r.wertPro, s.WertPro);
    EXPECT_EQ(r.proEinheit, s.ProEinheit);
    EXPECT_EQ(r.reserviert, s.Reserve);
    EXPECT_EQ(r.lokalMax, s.LokalMax);
    EXPECT_EQ(r.lokalLaenge, s.LokalLaenge);
    EXPECT_EQ(r.lokalStartMP, s.LokalStartMP);
}

inline QString P(const QString& s, int n)
{
    // Pads with spaces to exactly n characters and, with truncation on, cuts longer text. For
    // example, "Ana" at n = 75 becomes "Ana" followed by 72 spaces, and an 80-character
    // Bezeichnung keeps its first 75 characters. This matches the fixed-width form that voll() is
    // compared against.
    return s.leftJustified(n, QLatin1Char(' '), true);
}

// Every header field the layout holds. n: the MPs compared (Werte and Z).
inline void vergleicheKopf(const roh::Layout& l, const roh::Satz& r, const MessKopf_G& k, int n)
{
    const auto& a = k.AnzeigeSchalter_G;
    // The order here must follow the raw record's anzeige array, since the two are compared index
    // by index.
    const int anzeige[6] = {a.Gitter, a.x, a.s, a.R, a.t, a.SigmaMP};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(r.anzeige[i], anzeige[i]) << "AnzeigeSchalter " << i;
    EXPECT_EQ(P(r.datum, 40), k.DateiStand.Datum.voll());
    EXPECT_EQ(r.dateiInfoIndex, k.DateiStand.DateiInfoIndex);
    EXPECT_EQ(r.dateiStatus, k.DateiStand.DateiStatus);
    const auto& d = k.DruckSchalter_G;
    const int druck[4] = {d.XDiagramm, d.YDiagramm, d.XTabelle, d.YTabelle};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(r.druck[i], druck[i]) << "DruckSchalter " << i;
    const auto& p = k.KameraPort;
    EXPECT_EQ(r.portNr, p.PortNr);
    // A negative layout entry marks a field that layout lacks, so its check is skipped; the same
    // holds for disto, offsetMP and zOffset below.
    if (l.baudRate >= 0) {
        EXPECT_EQ(P(r.baudRate, 12), p.BaudRate.voll());
    }
    EXPECT_EQ(P(r.kameraId, 1), p.KameraID.voll());
    EXPECT_EQ(r.montage, p.Montage);
    EXPECT_EQ(P(r.filter, 1), p.Filter.voll());
    EXPECT_EQ(r.montage1, p.Montage1);
    EXPECT_EQ(r.montageN, p.MontageN);
    EXPECT_EQ(P(r.filter1, 1), p.Filter1.voll());
    EXPECT_EQ(P(r.filterN, 1), p.FilterN.voll());
    if (l.disto >= 0) {
        EXPECT_EQ(r.distoPortNr, k.DistoPort.DistoPortNr);
        EXPECT_EQ(P(r.distoBaudRate, 12), k.DistoPort.DistoBaudRate.voll());
        EXPECT_EQ(r.distoOn, k.DistoPort.DistoON);
        EXPECT_EQ(P(r.distoReserve, 1), k.DistoPort.Reserve.voll());
    }
    EXPECT_EQ(P(r.firmaName, 75), k.FirmaPfad.FirmaName.voll());
    EXPECT_EQ(P(r.firmaReserve, 20), k.FirmaPfad.Reserve.voll());
    EXPECT_EQ(P(r.pfad, 75), k.FirmaPfad.Pfad.voll());
    EXPECT_EQ(r.asciiDatei, k.FirmaPfad.AsciiDatei);
    EXPECT_EQ(P(r.bezeichnung, 75), k.MessTexte.Bezeichnung.voll());
    EXPECT_EQ(P(r.bediener, 75), k.MessTexte.Bediener.voll());
    EXPECT_EQ(P(r.kommentar, 75), k.MessTexte.Kommentar.voll());
    EXPECT_EQ(P(r.messartText, 40), k.MessTexte.Messart.voll());
    EXPECT_EQ(r.nkStellen, k.NKStellen);
    EXPECT_EQ(r.messart, k.Messart);
    EXPECT_EQ(r.ref1, k.REF1);
    EXPECT_EQ(r.ref2, k.REF2);
    if (l.offsetMP >= 0) {
        EXPECT_EQ(r.offsetMP, k.OffsetMP);
    }
    EXPECT_EQ(r.sFak, k.SFak);
    EXPECT_EQ(r.aktMP, k.MPBlock.AktMP);
    EXPECT_EQ(r.distanz, k.MPBlock.Distanz);
    EXPECT_EQ(r.anzMPs, k.MPBlock.AnzMPs);
    // As with the readings, Z is compared from index 0 through n inclusive.
    for (int i = 0; i <= n; ++i)
        EXPECT_EQ(r.z[i], k.MPBlock.Z[i]) << "Z(" << i << ")";
    EXPECT_EQ(r.mpAbstand, k.MPBlock.MPAbstand);
    if (l.zOffset >= 0) {
        EXPECT_EQ(r.zOffset, k.MPBlock.ZOffset);
    }
    const auto& ad = k.AdaptParameter;
    EXPECT_EQ(r.beta5, ad.Beta5);
    EXPECT_EQ(r.beta1, ad.Beta1);
    EXPECT_EQ(r.xGen, ad.X_Genauigkeit);
    EXPECT_EQ(r.yGen, ad.Y_Genauigkeit);
    EXPECT_EQ(r.messZeitMin, ad.MessZeitMin);
    EXPECT_EQ(r.messZeitMax, ad.MessZeitMax);
    EXPECT_EQ(r.autoAdapt, ad.AutoAdapt);
}

// A live measurement built through the program's own records.
struct Messung {
    AchsDaten_G x, y;
    MessKopf_G kopf;
};

inline Messung musterMessung(int n)
{
    // Everything past the n readings stays at the empty marker, and index 0 of each axis holds the
    // count n.
    Messung m;
    m.x.Werte.fill(L);
    m.y.Werte.fill(L);
    m.x.Werte[0] = m.y.Werte[0] = n;
    for (int i = 1; i <= n; ++i) {
        // Distinct values per MP, for example MP 1 gives -0.0127 in X. Y leaves MP 2 empty, so an
        // empty reading inside the line is part of the data. The positions are 0, 125, 250 and so
        // on, which makes Distanz 125·(n-1).
        m.x.Werte[i] = 0.001 * i - 0.0137;
        m.y.Werte[i] = i == 2 ? L : -0.002 * i;
        m.kopf.MPBlock.Z[i] = 125.0 * (i - 1);
    }
    m.x.Offset = 0.5; // not stored
    m.x.Bereich = {0.02, 0.01, 1, -1, 0};
    m.y.Bereich = {0.05, 0.0, 2, 0, -1};
    m.x.StatBlock_G.Gesamt = 0.02;
    m.x.StatBlock_G.WertPro = 0.005;
    m.x.StatBlock_G.ProEinheit = 250.0;
    m.x.StatBlock_G.LokalStartMP = 32767;
    m.y.StatBlock_G.ToleranzBezug = 2;
    m.y.StatBlock_G.Reserve = 1.25;
    auto& k = m.kopf;
    k.AnzeigeSchalter_G.Gitter = -1;
    k.DateiStand.Datum = "12.03 2024 / 08:15:00";
    k.DateiStand.DateiStatus = 2;
    k.DateiStand.Geaendert = -1;
    k.DruckSchalter_G.YTabelle = -1;
    k.KameraPort.PortNr = 4;
    k.KameraPort.BaudRate = "115200,N,8,1";
    k.KameraPort.KameraID = "0";
    k.KameraPort.Montage = 1;
    k.KameraPort.Filter = "2";
    k.DistoPort.DistoPortNr = 6;
    k.DistoPort.DistoON = -1;
    // Non-ASCII characters, so the text fields are checked with more than plain ASCII.
    k.FirmaPfad.FirmaName = QStringLiteral("Fräserei Süd");
    k.FirmaPfad.Pfad = "C:\\LunqarFiles\\*.G";
    k.FirmaPfad.AsciiDatei = -1;
    k.MessTexte.Bezeichnung = QString(80, QLatin1Char('B')); // cut to 75
    k.MessTexte.Bediener = "Ana";
    k.MessTexte.Kommentar = "?";
    k.MessTexte.Messart = "LUNQAR-Geradheit";
    k.NKStellen = 3;
    k.Messart = 1;
    k.REF1 = 1;
    // The second reference is the last MP of the line.
    k.REF2 = static_cast<Integer>(n);
    k.OffsetMP = -1;
    k.SFak = 1;
    k.MPBlock.AktMP = 2;
    k.MPBlock.Distanz = 125.0 * (n - 1);
    k.MPBlock.AnzMPs = static_cast<Integer>(n);
    k.MPBlock.MPAbstand = 125.0;
    k.MPBlock.ZOffset = L;
    k.AdaptParameter.Beta5 = -1;
    k.AdaptParameter.X_Genauigkeit = 0.01;
    k.AdaptParameter.Y_Genauigkeit = 0.01;
    k.AdaptParameter.MessZeitMin = 2;
    k.AdaptParameter.MessZeitMax = 10;
    return m;
}

class GDatei : public ::testing::Test {
protected:
    // Messages and titles are read from the dictionary, in German.
    void SetUp() override
    {
        // The assertion stops the test if the dictionary cannot be opened, because every expected
        // box text and title is read from it. Language 0 is the German one.
        ASSERT_TRUE(DicOeffnen(test::binPath(QStringLiteral("lunqar.db"))));
        DicSprache(0);
    }
    // Removed together with the fixture, so the files one test writes never reach another; pfad
    // places every test file inside it.
    QTemporaryDir dir;
    ScopedMessages msg;
    QString pfad(const QString& name) const { return dir.filePath(name); }
};

} // namespace lunqar::test
