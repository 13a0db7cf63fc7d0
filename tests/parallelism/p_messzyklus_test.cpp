// The parallelism window's measuring cycle without widgets: a reading into
// the current MP, the automatic line change, the step, the diagnostic line,
// deleting a line and a straightness record as the reference line.
#include "core/app_state.h"
#include "parallelism/p_messzyklus.h"
#include "p_testdaten.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace lunqar::test {
namespace {

TEST(PMesszyklus, RohwerteWerdenMillimeterUndGedreht)
{
    struct Fall {
        int montage;
        double x, y;
    };
    // Raw 260000 / 250000: 1.0 mm right of the centre, turned by the mounting.
    const Fall faelle[] = {{0, 1.0, 0.0}, {1, 0.0, -1.0}, {2, -1.0, 0.0}, {3, 0.0, 1.0}};
    for (const Fall& f : faelle) {
        const PLesung l = p_LesungMM(260000, 250000, f.montage);
        // Adding 0.0 turns a negative zero into a positive one, so the check does not depend on
        // the sign of a zero.
        EXPECT_DOUBLE_EQ(l.x + 0.0, f.x) << f.montage;
        EXPECT_DOUBLE_EQ(l.y + 0.0, f.y) << f.montage;
    }
}

// Mounting 2 turns the raw point (1.0 mm right) to -1.0 in X. AktMP 5 of 5 is the last MP. A step
// of -1 gives +1 and 0 gives -1. AktMP 0 is no MP, so the reading is refused.
TEST(PMesszyklus, SpeichernUndSchrittHaltenSichAnDieLinie)
{
    ParMessung m;
    m.neu(5, 2000);
    m.kopf.KameraPort.Montage = 2;
    m.kopf.MPBlock.AktMP = 5;
    ASSERT_TRUE(p_MPSpeichern(m.kopf, m.x, m.y, 260000, 250000));
    EXPECT_DOUBLE_EQ(m.x.Werte[5], -1.0);
    EXPECT_DOUBLE_EQ(m.y.Werte[5] + 0.0, 0.0);
    EXPECT_TRUE(p_AmLetztenMP(m.kopf));
    EXPECT_EQ(p_Schrittweite(-1), 1);
    EXPECT_EQ(p_Schrittweite(0), -1);
    m.kopf.MPBlock.AktMP = 0;
    EXPECT_FALSE(p_MPSpeichern(m.kopf, m.x, m.y, 260000, 250000));
}

// A line change comes only when all three hold: AktMP is the last MP (5 of 5), automatic line
// change is on, and the caller reports the last measured MP. Dropping any one of them gives a
// plain store.
TEST(PMesszyklus, AutoMLNurNachDemLetztenGemessenenMP)
{
    ParMessung m;
    m.neu(5, 2000);
    struct Fall {
        int akt;
        bool autoML, letzter;
        PUebernahme art;
    };
    const Fall faelle[] = {{5, true, true, PUebernahme::LinieWechseln}, {5, false, true, PUebernahme::Speichern},
                           {5, true, false, PUebernahme::Speichern},    {4, true, true, PUebernahme::Speichern}};
    for (const Fall& f : faelle) {
        m.kopf.MPBlock.AktMP = Integer(f.akt);
        EXPECT_EQ(p_UebernahmeArt(m.kopf, f.autoML, f.letzter), f.art) << f.akt << f.autoML << f.letzter;
    }
}

TEST(PMesszyklus, LinieLoeschenMachtDieBezugsgeradenUngueltig)
{
    for (const int linie : {1, 2}) {
        ParMessung m;
        m.neu(5, 2000);
        m.kopf.LinienKopf_P.LinienNr = Integer(linie);
        m.werte(m.x, {0.1, 0.2, 0.3, 0.4, 0.5});
        m.kopf.LinienKopf_P.ErsterMP = 2;
        m.kopf.MPBlock.AktMP = 4;
        m.datei.X.Regression_P.Gueltig = -1;
        m.datei.Y.Regression_P.Gueltig = -1;
        p_LinieLoeschen(m.a);
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(m.x.Werte[size_t(i)], LeerWert);
        EXPECT_EQ(m.kopf.MPBlock.AktMP, 1);
        EXPECT_EQ(m.kopf.LinienKopf_P.ErsterMP, 1);
        EXPECT_EQ(m.kopf.LinienKopf_P.LetzterMP, 5);
        EXPECT_EQ(m.kopf.LinienKopf_P.Gueltig, 1);
        EXPECT_EQ(m.datei.X.Regression_P.Gueltig, linie == 1 ? 0 : -1);
        EXPECT_EQ(m.datei.Y.Regression_P.Gueltig, linie == 1 ? 0 : -1);
    }
}

// A straightness record of 7 MPs over 1200 becomes the reference line. The window's geometry and
// the reference template both take 7 MPs, and the MP range is widened to 1..7. Mounting and filter
// are set both as current and as first-line values.
TEST(PMesszyklus, GeradheitAlsBezugslinie)
{
    ParMessung m;
    m.neu(11, 2500);
    m.kopf.LinienKopf_P.ErsterMP = 9;
    m.kopf.LinienKopf_P.LetzterMP = 11;
    DateiSatz_G g;
    g.MessKopf_G.MPBlock = ParMessung::block(7, 1200);
    // AktMP 12 lies past MP 7, so it ends at 7.
    g.MessKopf_G.MPBlock.AktMP = 12;   // beyond the line: held
    g.MessKopf_G.KameraPort.Montage = 3;
    g.MessKopf_G.KameraPort.Filter = QStringLiteral("4");
    g.X.Werte[0] = g.Y.Werte[0] = 7;
    for (int i = 1; i <= 7; ++i) {
        g.X.Werte[size_t(i)] = 0.01 * i;
        g.Y.Werte[size_t(i)] = -0.02 * i;
    }
    ASSERT_TRUE(p_GeradheitUebernehmen(m.a, g));
    EXPECT_EQ(m.kopf.MPBlock.AnzMPs, 7);
    EXPECT_EQ(m.kopf.MPBlock.AktMP, 7);
    // The last MP lies at the record's distance.
    EXPECT_DOUBLE_EQ(m.kopf.MPBlock.Z[7], 1200);
    EXPECT_EQ(m.datei.MPBasis.AnzMPs, 7);
    EXPECT_EQ(m.kopf.LinienKopf_P.ErsterMP, 1);
    EXPECT_EQ(m.kopf.LinienKopf_P.LetzterMP, 7);
    EXPECT_EQ(m.kopf.KameraPort.Montage, 3);
    EXPECT_EQ(m.kopf.KameraPort.Montage1, 3);
    EXPECT_EQ(m.kopf.KameraPort.Filter.text(), QStringLiteral("4"));
    EXPECT_EQ(m.kopf.KameraPort.Filter1.text(), QStringLiteral("4"));
    EXPECT_DOUBLE_EQ(m.x.Werte[7], 0.07);
    EXPECT_DOUBLE_EQ(m.y.Werte[3], -0.06);
    // Element 0 holds the reading count, carried over as 7.
    EXPECT_DOUBLE_EQ(m.x.Werte[0], 7);

    // A record whose count does not fit a line changes nothing.
    const MessKopf_P vorher = m.kopf;
    // A count of 300 is more MPs than a line's readings hold, and 1 is too few. Both are refused,
    // and the window's MP count stays as before.
    g.MessKopf_G.MPBlock.AnzMPs = 300;
    EXPECT_FALSE(p_GeradheitUebernehmen(m.a, g));
    EXPECT_EQ(m.kopf.MPBlock.AnzMPs, vorher.MPBlock.AnzMPs);
    g.MessKopf_G.MPBlock.AnzMPs = 1;
    EXPECT_FALSE(p_GeradheitUebernehmen(m.a, g));
}

// The import takes the file's readings: what its record holds past its counts
// (far values past a Y count of 4, past the X count at element 251) comes
// into the line as no reading.
TEST(PMesszyklus, GeradheitNurMitIhrenMesswerten)
{
    // The record's counts are taken as they are, X 7 and Y 4, into element 0. Values past a count,
    // including element 251, arrive as LeerWert, not as the far value 5.0. So Y elements 5..7 are
    // empty, while Y element 4 keeps -0.08.
    ParMessung m;
    m.neu(11, 2500);
    DateiSatz_G g;
    g.MessKopf_G.MPBlock = ParMessung::block(7, 1200);
    g.X.Werte.fill(LeerWert);
    g.Y.Werte.fill(LeerWert);
    g.X.Werte[0] = 7;
    g.Y.Werte[0] = 4;
    for (int i = 1; i <= 7; ++i) {
        g.X.Werte[size_t(i)] = 0.01 * i;
        g.Y.Werte[size_t(i)] = i <= 4 ? -0.02 * i : 5.0;
    }
    g.X.Werte[251] = 5.0;
    ASSERT_TRUE(p_GeradheitUebernehmen(m.a, g));
    EXPECT_EQ(m.x.Werte[0], 7.0);
    EXPECT_EQ(m.y.Werte[0], 4.0);
    EXPECT_EQ(m.x.Werte[251], LeerWert);
    for (int i = 5; i <= 7; ++i)
        EXPECT_EQ(m.y.Werte[size_t(i)], LeerWert) << i;
    EXPECT_DOUBLE_EQ(m.y.Werte[4], -0.08);
}

} // namespace
} // namespace lunqar::test
