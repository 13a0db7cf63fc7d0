// The measuring cycle of the position window without widgets: key requests,
// the plan of every measuring tick under a clock of the test's own, the end
// of a run, the reading's conversion and the header checks of a loaded file.
#include "position/position_zyklus.h"

#include "position/position_test_support.h"

#include <cmath>
#include <limits>

namespace lunqar {
namespace {

using test::PositionTest;

// Fixture whose helpers reach the header and its course data in r.
class PositionZyklus : public PositionTest {
protected:
    MessKopf_O& kopf() { return r->PosKopf; }
    MessAblauf_O& ablauf() { return r->PosKopf.MessAblauf_O; }
    // Runs ticks of a continuous measurement, appending a reading at every
    // tick that measures, until the run ends; returns the letters sent.
    QString lauf(int mpsProStart, int maxTakte = 100)
    {
        OMessLauf l;
        // Starts a continuous, non-quick run with mpsProStart points, distance interval 10, at
        // second 100.
        o_MessungStarten(kopf(), l, mpsProStart, false, 10, 100.0);
        QString gesendet;
        for (int t = 0; t < maxTakte; ++t) {
            // Each tick is one second later on a fixed day; any plan other than sending ends the
            // loop.
            const OTaktPlan p = o_MessTakt(kopf(), l, 10, 100.0 + t, 46000.0);
            if (p.aktion != OTaktAktion::Senden)
                break;
            gesendet += p.buchstabe;
            // Appends a reading of X 0.1, Y 0.2 and no Z.
            o_MesswertAnhaengen(posArbeit(*r), {0.1, 0.2, LeerWert}, 46000.0);
            // With key K and no request, the run ends only when Countdown reaches 0.
            if (o_MessTaktEnde(QStringLiteral("K"), OAnfrage::Keine, ablauf().Countdown))
                break;
        }
        return gesendet;
    }
};

TEST_F(PositionZyklus, PollKeysTable)
{
    struct Fall {
        const char *taste, *zustand, *vorher;
        int schritt;
        const char *icon, *nachher;
        bool polling, latch;
    };
    // Columns: key, device state and status before; expected step, icon, status after, polling
    // again and latch. L and R step -1 and +1, J and M set the status and latch, K with state B or
    // S gives an icon, and X gives an icon and resets the status to K.
    const Fall faelle[] = {
        {"L", "0", "K", -1, "", "K", true, false},
        {"R", "0", "K", 1, "", "K", true, false},
        {"J", "0", "K", 0, "", "J", false, true},
        {"J", "0", "Q", 0, "", "Q", false, true},   // a quick request is not turned into J
        {"M", "0", "J", 0, "", "M", false, true},
        {"K", "B", "M", 0, "ICONBAT", "M", true, false},
        {"K", "S", "K", 0, "ICONSIM", "K", true, false},
        {"K", "0", "J", 0, "", "J", true, false},
        {"X", "0", "J", 0, "ICONFRG", "K", true, false},
    };
    for (const Fall& f : faelle) {
        QString status = QString::fromLatin1(f.vorher);
        const OPollErgebnis e = o_PollTaste(QString::fromLatin1(f.taste), QString::fromLatin1(f.zustand), status);
        EXPECT_EQ(e.schritt, f.schritt) << f.taste;
        EXPECT_EQ(e.icon, QString::fromLatin1(f.icon)) << f.taste;
        EXPECT_EQ(status, QString::fromLatin1(f.nachher)) << f.taste;
        EXPECT_EQ(e.pollingWieder, f.polling) << f.taste;
        EXPECT_EQ(e.latchNeu, f.latch) << f.taste;
    }
    // The status chooses the start: M and S single, J continuous, Q quick, K none.
    EXPECT_EQ(o_PollStart("M"), OStart::Einzel);
    EXPECT_EQ(o_PollStart("S"), OStart::Einzel);
    EXPECT_EQ(o_PollStart("J"), OStart::Dauer);
    EXPECT_EQ(o_PollStart("Q"), OStart::Schnell);
    EXPECT_EQ(o_PollStart("K"), OStart::Nichts);
}

TEST_F(PositionZyklus, QuickFilterCodes)
{
    OMessLauf l;
    kopf().KameraPort_O.Filter = QStringLiteral("1");
    // A quick start with code "1" gives the run the code "6".
    o_MessungStarten(kopf(), l, -1, true, 10, 5.0);
    // The header keeps its code; the run carries the quick one.
    EXPECT_EQ(kopf().KameraPort_O.Filter.text(), "1");
    EXPECT_EQ(l.schnellCode, "6");
    o_MessungStarten(kopf(), l, -1, false, 10, 5.0);
    EXPECT_TRUE(l.schnellCode.isEmpty());
    // The distance counter starts at the interval value, and the next measuring time at the start
    // second 5.0.
    EXPECT_EQ(l.distoZaehler, 10);   // the first tick reads the distance
    EXPECT_DOUBLE_EQ(l.naechsteMessung, 5.0);
}

TEST_F(PositionZyklus, PointsPerStartAreArmedAgainAtEveryStart)
{
    o_MesswerteLoeschen(posArbeit(*r));
    // Three points per start give three J ticks and use Countdown up to 0; the second run adds
    // three more, making 6.
    EXPECT_EQ(lauf(3), "JJJ");
    EXPECT_EQ(ablauf().AnzPunkte, 3);
    EXPECT_EQ(ablauf().Countdown, 0);
    // The used-up count does not become "no limit": the next start takes 3 again.
    EXPECT_EQ(lauf(3), "JJJ");
    EXPECT_EQ(ablauf().AnzPunkte, 6);
    // No limit: runs until stopped (here: the test's bound).
    EXPECT_EQ(lauf(-1, 20).size(), 20);
    EXPECT_EQ(ablauf().Countdown, -1);
}

TEST_F(PositionZyklus, RunEndsOnKeyOrRequest)
{
    // Arguments are key, request and countdown: key J, request J or Q, or countdown 0 end the run;
    // K with -1, or an M request with 2 left, do not.
    EXPECT_TRUE(o_MessTaktEnde("J", "K", -1));
    EXPECT_TRUE(o_MessTaktEnde("K", "J", -1));
    EXPECT_TRUE(o_MessTaktEnde("K", "Q", 5));
    EXPECT_FALSE(o_MessTaktEnde("K", "K", -1));
    EXPECT_FALSE(o_MessTaktEnde("K", "M", 2));
    EXPECT_TRUE(o_MessTaktEnde("K", "K", 0));
}

TEST_F(PositionZyklus, FullSeriesEndsTheRunBeforeSending)
{
    ablauf().AnzPunkte = MaxPosPunkte;
    OMessLauf l;
    // With MaxPosPunkte points stored the tick plans ReiheVoll instead of sending; one point fewer
    // still sends.
    EXPECT_EQ(o_MessTakt(kopf(), l, 10, 100, 46000).aktion, OTaktAktion::ReiheVoll);
    ablauf().AnzPunkte = MaxPosPunkte - 1;
    EXPECT_EQ(o_MessTakt(kopf(), l, 10, 100, 46000).aktion, OTaktAktion::Senden);
}

TEST_F(PositionZyklus, StopTimeEndsTheRun)
{
    // AutoStop -1 arms the stop time: a tick before it sends, a tick at 46000.5 stops, and with
    // AutoStop 0 even a later tick sends.
    ablauf().AutoStop = -1;
    ablauf().StopZeit = 46000.5;
    OMessLauf l;
    EXPECT_EQ(o_MessTakt(kopf(), l, 10, 100, 46000.4).aktion, OTaktAktion::Senden);
    EXPECT_EQ(o_MessTakt(kopf(), l, 10, 100, 46000.5).aktion, OTaktAktion::Stop);
    ablauf().AutoStop = 0;
    EXPECT_EQ(o_MessTakt(kopf(), l, 10, 100, 46001).aktion, OTaktAktion::Senden);
}

TEST_F(PositionZyklus, ArmedStartPollsThenMeasuresEveryInterval)
{
    // Start one minute ahead, interval 5 s: T until then, then M every 5 s.
    const double tag = 46000.0;
    const double startSek = 36060.0;  // 10:01:00
    ablauf().AutoStart = -1;
    ablauf().StartZeit = tag + startSek / 86400.0;
    ablauf().Intervall = 5.0;
    kopf().KameraPort_O.Filter = QStringLiteral("2");
    OMessLauf l;
    // Started at second 36000, the loop ticks 36000 to 36074; M comes at 36060 and then every 5 s,
    // AutoStart is reset after it fires, and autoMessung is set.
    o_MessungStarten(kopf(), l, -1, false, 10, 36000.0);
    QString folge;
    for (double s = 36000.0; s < 36075.0; s += 1.0) {
        const OTaktPlan p = o_MessTakt(kopf(), l, 10, s, tag + s / 86400.0);
        ASSERT_EQ(p.aktion, OTaktAktion::Senden);
        if (p.buchstabe == QLatin1Char('M'))
            folge += QString::number(int(s)) + ' ';
    }
    EXPECT_EQ(folge, "36060 36065 36070 ");
    EXPECT_EQ(ablauf().AutoStart, 0);
    EXPECT_TRUE(l.autoMessung);
}

TEST_F(PositionZyklus, NoIntervalReadingInTheGuardBeforeMidnight)
{
    // Interval 60, filter 2: the guard begins after second 86334.
    ablauf().Intervall = 60.0;
    kopf().KameraPort_O.Filter = QStringLiteral("2");
    OMessLauf l;
    l.autoMessung = true;
    // The due time 86330 has passed, so the tick at 86333, still before the guard, measures.
    l.naechsteMessung = 86330.0;
    EXPECT_EQ(o_MessTakt(kopf(), l, 10, 86333.0, 46000.99).buchstabe, QLatin1Char('M'));
    l.naechsteMessung = 86334.0;
    // At 86335 the tick is inside the guard: it sends T and sets the next measuring time to 0.
    EXPECT_EQ(o_MessTakt(kopf(), l, 10, 86335.0, 46000.99).buchstabe, QLatin1Char('T'));
    EXPECT_DOUBLE_EQ(l.naechsteMessung, 0.0);
    EXPECT_EQ(o_MessTakt(kopf(), l, 10, 86399.0, 46000.999).buchstabe, QLatin1Char('T'));
    // The first tick after midnight measures at once.
    EXPECT_EQ(o_MessTakt(kopf(), l, 10, 0.5, 46001.0).buchstabe, QLatin1Char('M'));
    // After midnight the next time is 0.5 + 60 = 60.5.
    EXPECT_DOUBLE_EQ(l.naechsteMessung, 60.5);
}

TEST_F(PositionZyklus, DistanceIsReadEveryIntervalReplies)
{
    // DistoON -1 turns distance reading on.
    kopf().DistoPort.DistoON = -1;
    struct Fall {
        int intervall;
        const char* gelesen;  // reading numbers 1..25 that carry a distance
    };
    // Interval 10 reads at replies 1, 11 and 21; interval 1, 0 or a negative one reads at every
    // reply.
    const Fall faelle[] = {
        {10, "1 11 21 "},
        {1, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 "},
        {0, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 "},
        {-3, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 "},
    };
    for (const Fall& f : faelle) {
        OMessLauf l;
        o_MessungStarten(kopf(), l, -1, false, f.intervall, 0.0);
        QString gelesen;
        for (int n = 1; n <= 25; ++n) {
            const OTaktPlan p = o_MessTakt(kopf(), l, f.intervall, n, 46000.0);
            // A reading carries Z exactly when the tick planned a distance reading, given the
            // counter as the tick left it.
            const OMesswert w = o_MesswertRechnen(250000, 250000, 0, 0, true, l.distoZaehler, 1234.5);
            EXPECT_EQ(p.distanzLesen, w.z != LeerWert) << n;
            if (p.distanzLesen)
                gelesen += QString::number(n) + ' ';
            // The counter advances once per reply, as a caller does after each reading.
            ++l.distoZaehler;
        }
        EXPECT_EQ(gelesen, QString::fromLatin1(f.gelesen)) << f.intervall;
    }
    kopf().DistoPort.DistoON = 0;
    OMessLauf l;
    o_MessungStarten(kopf(), l, -1, false, 10, 0.0);
    // With DistoON 0 no tick plans a distance reading.
    EXPECT_FALSE(o_MessTakt(kopf(), l, 10, 1, 46000.0).distanzLesen);
}

TEST_F(PositionZyklus, ReadingConversionTable)
{
    struct Fall {
        int montage, massArt;
        double x, y;
    };
    // Raw 262500 / 240000: X 1.25 mm, Y 1.0 mm (the receiver's Y negated).
    const Fall faelle[] = {
        {0, 0, 1.25, 1.0},
        {1, 0, 1.0, -1.25},
        {2, 0, -1.25, -1.0},
        {3, 0, -1.0, 1.25},
        {0, 1, 1.25 / 0.0254, 1.0 / 0.0254},
    };
    for (const Fall& f : faelle) {
        // Mounting turns the pair by quarter turns: 1 gives (y, -x), 2 gives (-x, -y), 3 gives
        // (-y, x); massArt 1 divides by 0.0254 for inches.
        const OMesswert w = o_MesswertRechnen(262500, 240000, f.montage, f.massArt, false, 0, 1000.0);
        EXPECT_NEAR(w.x, f.x, 1e-12) << f.montage << f.massArt;
        EXPECT_NEAR(w.y, f.y, 1e-12) << f.montage << f.massArt;
        EXPECT_EQ(w.z, LeerWert);
    }
    // 1.25 / 0.0254 ≈ 49.2126; the distance argument does not change X.
    EXPECT_NEAR(o_MesswertRechnen(262500, 240000, 0, 1, false, 0, 0).x, 49.2126, 5e-5);
    // Z only right after a distance reading; in inches in the imperial system.
    EXPECT_DOUBLE_EQ(o_MesswertRechnen(250000, 250000, 1, 0, true, 0, 2540.0).z, 2540.0);
    EXPECT_DOUBLE_EQ(o_MesswertRechnen(250000, 250000, 1, 1, true, 0, 2540.0).z, 100.0);
    // A counter other than 0 or a NaN distance gives no Z.
    EXPECT_EQ(o_MesswertRechnen(250000, 250000, 0, 0, true, 1, 2540.0).z, LeerWert);
    EXPECT_EQ(o_MesswertRechnen(250000, 250000, 0, 0, true, 0, std::nan("")).z, LeerWert);
}

TEST_F(PositionZyklus, AppendedReadingBecomesTheCurrentPoint)
{
    o_MesswerteLoeschen(posArbeit(*r));
    ablauf().Countdown = -1;
    // Each append stores X, Y, Z and time at the next index, makes it AktPunkt and the previous
    // one VorPunkt.
    EXPECT_EQ(o_MesswertAnhaengen(posArbeit(*r), {1.0, -1.25, LeerWert}, 46000.25), PunktErgebnis::Gespeichert);
    EXPECT_EQ(o_MesswertAnhaengen(posArbeit(*r), {1.2, -1.0, 3.0}, 46000.5), PunktErgebnis::Gespeichert);
    EXPECT_EQ(ablauf().AnzPunkte, 2);
    EXPECT_EQ(ablauf().AktPunkt, 2);
    EXPECT_EQ(ablauf().VorPunkt, 1);
    EXPECT_DOUBLE_EQ(r->PosPunkteX[1], 1.0);
    EXPECT_DOUBLE_EQ(r->PosPunkteY[1], -1.25);
    EXPECT_EQ(r->PosPunkteZ[1], LeerWert);
    EXPECT_DOUBLE_EQ(r->PosPunkteZ[2], 3.0);
    EXPECT_DOUBLE_EQ(r->PosZeit[2], 46000.5);
    ablauf().AnzPunkte = MaxPosPunkte;
    // At MaxPosPunkte nothing is stored and ReiheVoll is returned.
    EXPECT_EQ(o_MesswertAnhaengen(posArbeit(*r), {1.0, 1.0, LeerWert}, 46000.5), PunktErgebnis::ReiheVoll);
}

TEST_F(PositionZyklus, LoadedHeaderIsHeldToItsRanges)
{
    MessKopf_O k;
    k.NKStellen = 7;
    k.SFak = 0;
    k.KameraPort_O.Filter = QStringLiteral("9");
    k.KameraPort_O.Montage = -4;
    k.MessAblauf_O.AnzPunkte = 5;
    k.MessAblauf_O.AktPunkt = 9;
    k.MessAblauf_O.VorPunkt = -2;
    k.MessAblauf_O.Countdown = -7;
    k.MessAblauf_O.Intervall = -3.0;
    k.MessAblauf_O.AutoStart = -1;
    k.MessAblauf_O.StartZeit = std::numeric_limits<double>::infinity();
    k.MessAblauf_O.StopZeit = std::nan("");
    // Returns true because it changed fields: NKStellen 7 to 3, SFak 0 to 1, Montage to 0,
    // AktPunkt to AnzPunkte 5, VorPunkt and Intervall to 0, Countdown to -1, and AutoStart with an
    // infinite StartZeit disarmed; a NaN StopZeit becomes 0.
    EXPECT_TRUE(o_KopfBegrenzen(k));
    EXPECT_EQ(k.NKStellen, 3);
    EXPECT_EQ(k.SFak, 1);
    // The code is the window's to take up, with the settings' where the
    // header has none (AppStateTest.AMeasurementsCodeOrTheSettingsWhereItHasNone).
    EXPECT_EQ(k.KameraPort_O.Filter.text(), "9");
    EXPECT_EQ(k.KameraPort_O.Montage, 0);
    EXPECT_EQ(k.MessAblauf_O.AktPunkt, 5);
    EXPECT_EQ(k.MessAblauf_O.VorPunkt, 0);
    EXPECT_EQ(k.MessAblauf_O.Countdown, -1);
    EXPECT_EQ(k.MessAblauf_O.Intervall, 0.0);
    EXPECT_EQ(k.MessAblauf_O.AutoStart, 0);
    EXPECT_EQ(k.MessAblauf_O.StartZeit, 0.0);
    EXPECT_EQ(k.MessAblauf_O.StopZeit, 0.0);
    // A header already in range changes nothing and gives false; a NaN interval is caught again.
    EXPECT_FALSE(o_KopfBegrenzen(k));
    k.MessAblauf_O.Intervall = std::nan("");
    EXPECT_TRUE(o_KopfBegrenzen(k));
    EXPECT_EQ(k.MessAblauf_O.Intervall, 0.0);

    AchsDaten_O a;
    a.Referenz = std::nan("");
    a.HandModus = 1;
    a.Bereich = 0.0;
    // A NaN reference becomes 0 and HandModus 1 becomes 0, and the call reports the change.
    EXPECT_TRUE(o_AchseBegrenzen(a));
    EXPECT_EQ(a.Referenz, 0.0);
    EXPECT_EQ(a.HandModus, 0);
}

} // namespace
} // namespace lunqar
