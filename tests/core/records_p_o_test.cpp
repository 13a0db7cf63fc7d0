// Parallelism/squareness and position records: disk sizes, round trips and
// refusal of wrong lengths.
#include "core/records_o.h"
#include "core/records_p.h"

#include <gtest/gtest.h>

using namespace lunqar;

// Each record, default-constructed, must serialise to exactly its fixed disk size. lesen refuses
// any other length, as the tests below check, so a changed count here also changes which byte
// streams are accepted.
TEST(RecordsP, DiskSizes)
{
    EXPECT_EQ(AnzeigeSchalter_P().schreiben().size(), 16);
    EXPECT_EQ(DruckSchalter_P().schreiben().size(), 10);
    EXPECT_EQ(WinkelDaten_P().schreiben().size(), 20);
    EXPECT_EQ(LinienKopf_P().schreiben().size(), 50);
    EXPECT_EQ(MessKopf_P().schreiben().size(), 2696);
    EXPECT_EQ(TolWerte_P().schreiben().size(), 32);
    EXPECT_EQ(StatBlock_P().schreiben().size(), 108);
    EXPECT_EQ(Regression_P().schreiben().size(), 18);
    EXPECT_EQ(AchsDatei_P().schreiben().size(), 212);
    EXPECT_EQ(DateiSatz_P().schreiben().size(), 7216);
    EXPECT_EQ(MLSatz_P().schreiben().size(), 6126);
}

TEST(RecordsO, DiskSizes)
{
    // The O records have their own sizes, separate from the P ones above. For example, MessKopf_O
    // is 2682 bytes against 2696 for MessKopf_P.
    EXPECT_EQ(AchsDaten_O().schreiben().size(), 84);
    EXPECT_EQ(AnzeigeSchalter_O().schreiben().size(), 18);
    EXPECT_EQ(KameraPort_O().schreiben().size(), 18);
    EXPECT_EQ(MessAblauf_O().schreiben().size(), 325);
    EXPECT_EQ(DruckSchalter_O().schreiben().size(), 12);
    EXPECT_EQ(MessKopf_O().schreiben().size(), 2682);
    EXPECT_EQ(DateiSatz_O().schreiben().size(), 2858);
}

// Values are set in fields nested several records deep, including a late array element and a
// negative number. This shows the round trip places every field at the same offset when writing
// and reading.
TEST(RecordsP, RoundTripAndWrongLength)
{
    DateiSatz_P a;
    a.MessKopf_P.WinkelDaten_P.WinkelRichtung = QStringLiteral("CCW");
    a.MessKopf_P.LinienKopf_P.LinienName = QStringLiteral("Bezugslinie");
    a.MPMess.Z[251] = 1234.5;
    a.Y.TolML.ProEinheit = 1000.0;
    a.X.StatBlock_P.Reserve2 = -7.25;
    DateiSatz_P b;
    ASSERT_TRUE(b.lesen(a.schreiben()));
    EXPECT_EQ(a, b);

    MLSatz_P m;
    m.X[1] = 0.012;
    m.LinienKopf_P.LinienNr = 3;
    MLSatz_P n;
    ASSERT_TRUE(n.lesen(m.schreiben()));
    EXPECT_EQ(m, n);

    // One byte short, 6125 instead of 6126, must be refused. The target starts as a copy of m, and
    // comparing it with m afterwards proves a failed lesen changes nothing.
    QByteArray kurz = m.schreiben();
    kurz.chop(1);
    MLSatz_P ziel = m;
    EXPECT_FALSE(ziel.lesen(kurz));
    EXPECT_EQ(ziel, m);
}

TEST(RecordsO, RoundTripAndWrongLength)
{
    DateiSatz_O a;
    a.Y.Wert = 0.5;
    a.MessKopf_O.MessAblauf_O.StartZeit = 46000.25;
    a.MessKopf_O.MessAblauf_O.StopZeit = 46000.75;
    a.MessKopf_O.MessAblauf_O.Countdown = -1;
    a.MessKopf_O.MessAblauf_O.Reserve1 = QStringLiteral("frei");
    DateiSatz_O b;
    ASSERT_TRUE(b.lesen(a.schreiben()));
    EXPECT_EQ(a, b);
    // The opposite case: one byte too many, 2859 instead of 2858, is refused just as a short
    // stream is, with the target left as it was.
    QByteArray lang = a.schreiben();
    lang.append('x');
    DateiSatz_O ziel = a;
    EXPECT_FALSE(ziel.lesen(lang));
    EXPECT_EQ(ziel, a);
}
