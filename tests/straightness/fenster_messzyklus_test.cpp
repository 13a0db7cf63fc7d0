// The measuring cycle of the straightness window without widgets: requests,
// storing a reading into an MP, stepping, typed positions, the intensity
// check and the bounded laser power loop.
#include "core/leerwert.h"
#include "straightness/g_messzyklus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace lunqar;

namespace {

// Short alias for the empty-value marker that every unmeasured reading, distance and offset in
// these tests holds.
constexpr double L = LeerWert;

// Fixture holding a header, both axes and the distance array, which the g_ functions change in
// place through the GerArbeit built by arbeit().
struct Messung {
    MessKopf_G kopf;
    AchsDaten_G x;
    AchsDaten_G y;
    MPFeld disto{};
    // Passed by reference to g_MPSpeichern. A value of -1 marks the next reading as the offset
    // reading, and the call is expected to reset it to 0.
    Integer offsetAktiv = 0;

    explicit Messung(int n = 5, double distanz = 2000.0)
    {
        kopf.MPBlock.AnzMPs = Integer(n);
        kopf.MPBlock.Distanz = distanz;
        kopf.MPBlock.AktMP = 1;
        kopf.Messart = 1;
        // The loop runs from 0 to MaxMPs inclusive. Slot 0 is overwritten just below with the MP
        // count.
        for (int i = 0; i <= MaxMPs; ++i) {
            x.Werte[i] = L;
            y.Werte[i] = L;
            disto[i] = L;
        }
        // Slot 0 of each array carries the MP count, which the step tests expect to grow together
        // with AnzMPs.
        x.Werte[0] = y.Werte[0] = disto[0] = n;
        // Positions are spaced evenly from 0 to distanz. With the defaults n=5 and distanz 2000,
        // Z[1..5] becomes 0, 500, 1000, 1500, 2000.
        for (int i = 1; i <= n; ++i)
            kopf.MPBlock.Z[i] = (i - 1) * distanz / (n - 1);
        x.Offset = y.Offset = L;
    }
    // Holds pointers to this fixture's own members, so the returned GerArbeit is only valid while
    // the Messung lives.
    GerArbeit arbeit() { return GerArbeit{&kopf, &x, &y, &disto, nullptr, 0}; }
    // Raw counts of a reading in mm.
    GSpeicherErgebnis speichern(double mmX, double mmY, double distanz = 0)
    {
        // 250000 counts stand for zero and each mm adds 10000 counts. A reading of 0.5 mm is
        // therefore passed as 255000.
        return g_MPSpeichern(arbeit(), 250000.0 + mmX * 10000.0, 250000.0 + mmY * 10000.0, distanz,
                             offsetAktiv);
    }
};

// Each case is text, the expected count and the expected ok flag. The count is held in 2..251,
// with ok false for out-of-range or unreadable text. "7,6" is read with a decimal comma and
// rounded to 8 with ok true.
TEST(FensterMPAnzahl, GehaltenAufZweiBis251)
{
    struct Fall {
        const char* text;
        int n;
        bool ok;
    };
    const Fall faelle[] = {{"11", 11, true},  {"2", 2, true},      {"251", 251, true}, {"1", 2, false},
                           {"0", 2, false},   {"-5", 2, false},    {"252", 251, false}, {"99999", 251, false},
                           {"abc", 2, false}, {"", 2, false},      {"7,6", 8, true},   {"1e308", 251, false}};
    for (const Fall& f : faelle) {
        // ok starts true, so each false case proves that the function clears it itself.
        bool ok = true;
        EXPECT_EQ(g_MPAnzahlAusText(QString::fromLatin1(f.text), &ok), f.n) << f.text;
        EXPECT_EQ(ok, f.ok) << f.text;
    }
}

TEST(FensterAnfrage, TastenDesEmpfaengers)
{
    struct Fall {
        const char* taste;
        const char* zustand;
        bool mehrpunkt;
        const char* vorher;
        const char* nachher;
        int schritt;
        const char* icon;
        bool polling;
        bool latch;
    };
    // Each row gives the key, the receiver state, whether the multi-point determination runs, the
    // request letter before and after, the expected step, the icon, the polling restart and the
    // new latch.
    const Fall faelle[] = {
        {"L", "0", false, "K", "K", -1, "", true, false},
        {"R", "0", false, "K", "K", 1, "", true, false},
        {"J", "0", false, "K", "J", 0, "", false, true},
        {"J", "0", false, "Q", "Q", 0, "", false, true},   // J keeps a pending quick adjustment
        {"M", "0", false, "K", "M", 0, "", false, true},
        {"K", "B", false, "M", "M", 0, "ICONBAT", true, false},
        {"K", "S", false, "K", "K", 0, "ICONSIM", true, false},
        {"K", "0", false, "J", "J", 0, "", true, false},
        {"X", "0", false, "M", "K", 0, "ICONFRG", true, false},
        // While the multi-point determination runs the keys change nothing.
        {"M", "0", true, "K", "K", 0, "", false, false},
        {"L", "0", true, "K", "K", 0, "", false, false},
    };
    for (const Fall& f : faelle) {
        Anfrage status = *anfrageAusBuchstabe(QLatin1Char(*f.vorher));
        const GPollErgebnis e = g_PollTaste(f.taste, f.zustand, f.mehrpunkt, status);
        EXPECT_EQ(anfrageBuchstabe(status), QLatin1Char(*f.nachher)) << f.taste << f.vorher;
        EXPECT_EQ(e.schritt, f.schritt) << f.taste;
        EXPECT_EQ(e.icon, QString::fromLatin1(f.icon)) << f.taste;
        EXPECT_EQ(e.pollingWieder, f.polling) << f.taste;
        EXPECT_EQ(e.latchNeu, f.latch) << f.taste;
    }
}

// J ends the adjustment only when no request is pending. K ends it only while a quick or precision
// request is pending.
TEST(FensterAnfrage, EndeDerJustage)
{
    EXPECT_TRUE(g_JustageEnde("J", Anfrage::Keine));
    EXPECT_TRUE(g_JustageEnde("K", Anfrage::Schnell));
    EXPECT_TRUE(g_JustageEnde("K", Anfrage::Praezision));
    EXPECT_FALSE(g_JustageEnde("K", Anfrage::Keine));
    EXPECT_FALSE(g_JustageEnde("M", Anfrage::Einzel));
}

TEST(FensterAnfrage, BuchstabeNurFuerDieLeitungUndDieSpur)
{
    // Letter and request convert into each other without loss for all five values. An unknown
    // letter yields no value.
    for (const Anfrage a : {Anfrage::Keine, Anfrage::Einzel, Anfrage::Praezision, Anfrage::Schnell, Anfrage::Leitung})
        EXPECT_EQ(anfrageAusBuchstabe(anfrageBuchstabe(a)), a);
    EXPECT_EQ(anfrageBuchstabe(Anfrage::Keine), QLatin1Char('K'));
    EXPECT_EQ(anfrageBuchstabe(Anfrage::Leitung), QLatin1Char('S'));
    EXPECT_FALSE(anfrageAusBuchstabe(QLatin1Char('X')).has_value());
}

TEST(FensterMPSpeichern, MontageDrehtDieLesung)
{
    struct Fall {
        int montage;
        double x, y;
    };
    // A reading of X 0.5 mm, Y -0.25 mm.
    const Fall faelle[] = {{0, 0.5, -0.25}, {1, -0.25, -0.5}, {2, -0.5, 0.25}, {3, 0.25, 0.5}, {7, 0.5, -0.25}};
    for (const Fall& f : faelle) {
        Messung m;
        m.kopf.KameraPort.Montage = Integer(f.montage);
        m.kopf.MPBlock.AktMP = 2;
        const GSpeicherErgebnis e = m.speichern(0.5, -0.25);
        EXPECT_TRUE(e.gespeichert);
        EXPECT_DOUBLE_EQ(m.x.Werte[2], f.x) << f.montage;
        EXPECT_DOUBLE_EQ(m.y.Werte[2], f.y) << f.montage;
        // Only the current MP 2 receives the reading.
        EXPECT_EQ(m.x.Werte[1], L);
    }
}

TEST(FensterMPSpeichern, DistanzOrdnung)
{
    // A distance must lie strictly above those of earlier filled MPs and strictly below those of
    // later ones. Empty slots, such as MP 2 here, are ignored, and an MP outside 1..n is rejected.
    MPFeld d{};
    d.fill(L);
    d[4] = 900;
    d[3] = 1000;
    EXPECT_FALSE(g_DistanzOrdnungOk(d, 3, 5));   // MP 3 at 1000 while MP 4 holds 900
    d[3] = 800;
    EXPECT_TRUE(g_DistanzOrdnungOk(d, 3, 5));
    d[1] = 800;
    EXPECT_FALSE(g_DistanzOrdnungOk(d, 3, 5));   // equal to an earlier MP
    EXPECT_TRUE(g_DistanzOrdnungOk(d, 1, 5));    // MP 1 is never checked
    d[4] = 1200;
    d[5] = 1200;
    EXPECT_FALSE(g_DistanzOrdnungOk(d, 5, 5));   // last MP equal to the one before
    d[5] = 1201;
    EXPECT_TRUE(g_DistanzOrdnungOk(d, 5, 5));
    EXPECT_FALSE(g_DistanzOrdnungOk(d, 0, 5));
    EXPECT_FALSE(g_DistanzOrdnungOk(d, 6, 5));
}

TEST(FensterMPSpeichern, OrdnungsfehlerLeertDenPunkt)
{
    Messung m;
    // DistoON -1 switches the distance meter on, so the distance argument is stored and checked
    // for order.
    m.kopf.DistoPort.DistoON = -1;
    m.disto[4] = 900;
    m.kopf.MPBlock.AktMP = 3;
    m.x.Werte[3] = 0.1;
    m.y.Werte[3] = 0.2;
    // 1000 lies beyond MP 4's 900, so MP 3's reading and distance are emptied and MP 4 keeps its
    // value.
    const GSpeicherErgebnis e = m.speichern(0.5, 0.5, 1000);
    EXPECT_TRUE(e.ordnungsFehler);
    EXPECT_FALSE(e.gespeichert);
    EXPECT_EQ(m.x.Werte[3], L);
    EXPECT_EQ(m.y.Werte[3], L);
    EXPECT_EQ(m.disto[3], L);
    EXPECT_EQ(m.disto[4], 900);
    // In order: stored with its distance.
    const GSpeicherErgebnis gut = m.speichern(0.5, 0.5, 800);
    EXPECT_TRUE(gut.gespeichert);
    EXPECT_EQ(m.disto[3], 800);
}

TEST(FensterMPSpeichern, AusserhalbDerLinieNichts)
{
    // Any current MP outside 1..AnzMPs (5 here) stores nothing.
    for (int a : {0, 6, -3, 300}) {
        Messung m;
        m.kopf.MPBlock.AktMP = Integer(a);
        const GSpeicherErgebnis e = m.speichern(0.5, 0.5);
        EXPECT_FALSE(e.gespeichert) << a;
        for (int i = 1; i <= MaxMPs; ++i)
            ASSERT_EQ(m.x.Werte[i], L) << a;
    }
}

TEST(FensterMPSpeichern, OffsetpunktDerArtVier)
{
    Messung m(11);
    // Measuring type 4 with REF2 at MP 6 brings in the offset point measured at REF2.
    m.kopf.Messart = 4;
    m.kopf.REF1 = 1;
    m.kopf.REF2 = 6;
    m.kopf.MPBlock.AktMP = 6;
    // First reading at REF2: stay there and offer the offset point.
    GSpeicherErgebnis e = m.speichern(0.10, 0.20);
    EXPECT_TRUE(e.zurueckAufRef2);
    EXPECT_FALSE(e.offsetGemessen);
    // The offset reading: old minus new, the first values stay.
    m.offsetAktiv = -1;
    e = m.speichern(0.40, -0.10);
    EXPECT_TRUE(e.offsetGemessen);
    EXPECT_FALSE(e.zurueckAufRef2);
    EXPECT_EQ(m.offsetAktiv, 0);
    // Offsets are the first reading minus the offset reading: 0.10 - 0.40 = -0.30 and 0.20 -
    // (-0.10) = 0.30.
    EXPECT_NEAR(m.x.Offset, -0.30, 1e-12);
    EXPECT_NEAR(m.y.Offset, 0.30, 1e-12);
    EXPECT_DOUBLE_EQ(m.x.Werte[6], 0.10);
    EXPECT_DOUBLE_EQ(m.y.Werte[6], 0.20);
    // After REF2 every reading is corrected by the offsets.
    m.kopf.MPBlock.AktMP = 7;
    e = m.speichern(0.50, 0.00);
    // MP 7 holds the raw reading plus the offsets: 0.50 + (-0.30) = 0.20 and 0.00 + 0.30 = 0.30.
    EXPECT_NEAR(m.x.Werte[7], 0.20, 1e-12);
    EXPECT_NEAR(m.y.Werte[7], 0.30, 1e-12);
    // Before REF2 nothing is corrected.
    m.kopf.MPBlock.AktMP = 3;
    m.speichern(0.50, 0.00);
    EXPECT_DOUBLE_EQ(m.x.Werte[3], 0.50);
}

TEST(FensterMPSchritt, GehaltenUndWachsendMitDistanzmesser)
{
    Messung m(11);
    // Without the meter a step stays within 1..AnzMPs and still returns true at either end.
    EXPECT_TRUE(g_MPSchritt(m.arbeit(), -1));
    EXPECT_EQ(m.kopf.MPBlock.AktMP, 1);
    m.kopf.MPBlock.AktMP = 11;
    EXPECT_TRUE(g_MPSchritt(m.arbeit(), 1));
    EXPECT_EQ(m.kopf.MPBlock.AktMP, 11);
    EXPECT_EQ(m.kopf.MPBlock.AnzMPs, 11);

    m.kopf.DistoPort.DistoON = -1;
    // With the meter, a step past the last MP adds one MP. The count in slot 0 of all three arrays
    // follows.
    EXPECT_TRUE(g_MPSchritt(m.arbeit(), 1));
    EXPECT_EQ(m.kopf.MPBlock.AnzMPs, 12);
    EXPECT_EQ(m.kopf.MPBlock.AktMP, 12);
    EXPECT_EQ(m.x.Werte[0], 12);
    EXPECT_EQ(m.y.Werte[0], 12);
    EXPECT_EQ(m.disto[0], 12);
}

TEST(FensterMPSchritt, LinieWaechstNichtUeber251)
{
    Messung m(MaxMPs, 25000);
    m.kopf.DistoPort.DistoON = -1;
    m.kopf.MPBlock.AktMP = MaxMPs;
    // At MaxMPs the line cannot grow. A forward step and a zero step both return false here, and
    // only a step back moves.
    EXPECT_FALSE(g_MPSchritt(m.arbeit(), 1));
    EXPECT_EQ(m.kopf.MPBlock.AnzMPs, MaxMPs);
    EXPECT_EQ(m.kopf.MPBlock.AktMP, MaxMPs);
    EXPECT_FALSE(g_MPSchritt(m.arbeit(), 0));
    EXPECT_TRUE(g_MPSchritt(m.arbeit(), -1));
    EXPECT_EQ(m.kopf.MPBlock.AktMP, MaxMPs - 1);
}

TEST(FensterPosition, GetippteWerteBegrenzt)
{
    Messung m(5, 2000);
    m.kopf.MPBlock.AktMP = 1;
    // Typed positions are held in range. MP 1 is held at 0 and the last MP at Distanz.
    EXPECT_EQ(g_PositionEingeben(m.kopf, 700), 0.0);
    m.kopf.MPBlock.AktMP = 5;
    EXPECT_EQ(g_PositionEingeben(m.kopf, 5000), 2000.0);
    m.kopf.MPBlock.Z[2] = 1000;
    m.kopf.MPBlock.Z[4] = 1400;
    m.kopf.MPBlock.AktMP = 3;
    // A middle MP is held 1 mm inside its neighbours: 1500 becomes 1399 below 1400, and 200
    // becomes 1001 above 1000.
    EXPECT_EQ(g_PositionEingeben(m.kopf, 1500), 1399.0);
    EXPECT_EQ(g_PositionEingeben(m.kopf, 200), 1001.0);
    EXPECT_EQ(g_PositionEingeben(m.kopf, 1200), 1200.0);
    EXPECT_EQ(m.kopf.MPBlock.Z[3], 1200.0);
    // Not a number: the position stays.
    EXPECT_EQ(g_PositionEingeben(m.kopf, std::numeric_limits<double>::quiet_NaN()), 1200.0);
    EXPECT_EQ(g_PositionEingeben(m.kopf, std::numeric_limits<double>::infinity()), 1200.0);
    m.kopf.MPBlock.AktMP = 5;
    // At the last MP, 1300 is raised to 1401, just above MP 4's 1400, while Distanz stays 2000.
    EXPECT_EQ(g_PositionEingeben(m.kopf, 1300), 1401.0);
    EXPECT_EQ(m.kopf.MPBlock.Distanz, 2000.0);
}

TEST(FensterUebernahme, OffsetsUndDistanzenGeleert)
{
    Messung m;
    m.x.Offset = 0.3;
    m.y.Offset = -0.2;
    m.disto[2] = 1234;
    m.kopf.MPBlock.AnzMPs = 7;
    // Empties both offsets and every distance, and sets the distance count slot to AnzMPs (7).
    g_UebernahmeBereinigen(m.arbeit());
    EXPECT_EQ(m.x.Offset, L);
    EXPECT_EQ(m.y.Offset, L);
    EXPECT_EQ(m.disto[0], 7);
    for (int i = 1; i <= MaxMPs; ++i)
        ASSERT_EQ(m.disto[i], L);
}

} // namespace
