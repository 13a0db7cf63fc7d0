// A new parallelism document from the settings and the device and angle data
// of every set-up: bounded counts and lengths, plane and direction spellings,
// a loaded file's angle data kept when sound.
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/leerwert.h"
#include "core/profile.h"
#include "common/test_support.h"
#include "common/test_umgebung.h"
#include "parallelism/p_dokument.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace lunqar::test {
namespace {

// Tests for creating a new parallelism document and taking over device and angle data from the
// profile settings, run against a temporary test environment. `SetUp` wires the fixture's head,
// axes, file and ML records into one `ParArbeit`, so that `p_NeuesDokument` and
// `p_GeraeteUebernehmen` write into members the tests can inspect. The tests check the defaults
// used when settings are empty, the clamping of MP counts and lengths parsed from settings text,
// and the spelling forms accepted for plane and turn direction. They also check that angle data
// loaded from a file are kept when sound and replaced from the settings otherwise.
class PDokument : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(umgebung.gueltig());
        a.kopf = &kopf;
        a.x = &x;
        a.y = &y;
        a.datei = &datei;
        a.ml = &ml;
        a.speicherPfad = umgebung.pfad(QStringLiteral("LUNQAR.TMP"));
        a.aktMessArt = 2;
    }
    TestUmgebung umgebung;
    MessKopf_P kopf;
    AchsDaten_P x, y;
    DateiSatz_P datei;
    MLSatz_P ml;
    ParArbeit a;
};

TEST_F(PDokument, LeereEinstellungenGebenDieVorgaben)
{
    p_NeuesDokument(a);
    // With empty settings, the base line has 6 MPs over 2500 mm and the measuring line has 5 MPs
    // over 2000 mm. The head takes the base line, which gives a spacing of 2500/5 = 500 mm.
    EXPECT_EQ(datei.MPBasis.AnzMPs, 6);
    EXPECT_DOUBLE_EQ(datei.MPBasis.Distanz, 2500.0);
    EXPECT_EQ(datei.MPMess.AnzMPs, 5);
    EXPECT_DOUBLE_EQ(datei.MPMess.Distanz, 2000.0);
    EXPECT_EQ(kopf.MPBlock.AnzMPs, 6);
    EXPECT_DOUBLE_EQ(kopf.MPBlock.MPAbstand, 500.0);
    EXPECT_DOUBLE_EQ(kopf.MPBlock.Z[6], 2500.0);
    EXPECT_EQ(kopf.MPBlock.AktMP, 1);
    EXPECT_EQ(kopf.LinienKopf_P.LinienNr, 1);
    EXPECT_EQ(kopf.LinienKopf_P.LinienName.text(), DicText(3086));
    EXPECT_EQ(kopf.Auswertung, 1);
    EXPECT_EQ(kopf.AnzeigeSchalter_P.Gitter, -1);
    EXPECT_EQ(kopf.AnzeigeSchalter_P.GerOderPar, -1);
    EXPECT_EQ(kopf.NKStellen, 2);
    EXPECT_EQ(kopf.SFak, 1);
    EXPECT_EQ(kopf.KameraPort.Filter.text(), QStringLiteral("2"));
    EXPECT_EQ(kopf.AdaptParameter.Beta5, -1);
    EXPECT_EQ(kopf.AdaptParameter.MessZeitMax, 10);
    EXPECT_EQ(x.StatBlock_P.ToleranzBezug, 1);
    EXPECT_EQ(kopf.DateiStand.Geaendert, 0);
    // The readings start empty, while index 0 already holds the base line's MP count.
    EXPECT_EQ(x.Werte[1], LeerWert);
    EXPECT_EQ(x.Werte[0], 6.0);
}

TEST_F(PDokument, ZaehlerUndLaengenAusDenEinstellungenBleibenInIhrenGrenzen)
{
    struct Fall {
        const char* text;
        int anzahl;
    };
    // The MP count is limited to 2…251, and unreadable text gives 2. A comma is read as the
    // decimal point, so "7,6" (7.6) gives 8.
    for (const Fall& f : {Fall{"1", 2}, Fall{"0", 2}, Fall{"-5", 2}, Fall{"252", 251}, Fall{"1e9", 251},
                          Fall{"abc", 2}, Fall{"7,6", 8}, Fall{"11", 11}})
        EXPECT_EQ(p_MPAnzahlAusText(QString::fromLatin1(f.text)), f.anzahl) << f.text;
    EXPECT_DOUBLE_EQ(p_LaengeAusText(QStringLiteral("1500,5"), 2000.0), 1500.5);
    // A length that is zero, negative, unreadable or empty falls back to the given default.
    for (const char* t : {"0", "-3", "abc", ""})
        EXPECT_DOUBLE_EQ(p_LaengeAusText(QString::fromLatin1(t), 2000.0), 2000.0) << t;

    PutProfile(QStringLiteral("Bezugslinie_P"), QStringLiteral("AnzMPs"), QStringLiteral("1"));
    PutProfile(QStringLiteral("Messlinie_P"), QStringLiteral("AnzMPs"), QStringLiteral("300"));
    PutProfile(QStringLiteral("Messlinie_P"), QStringLiteral("Distanz"), QStringLiteral("-1"));
    p_NeuesDokument(a);
    EXPECT_EQ(datei.MPBasis.AnzMPs, 2);
    // A base count of 1 is raised to 2, so the 2500 mm length becomes a single spacing of 2500 mm.
    EXPECT_DOUBLE_EQ(kopf.MPBlock.MPAbstand, 2500.0);
    EXPECT_EQ(datei.MPMess.AnzMPs, 251);
    EXPECT_DOUBLE_EQ(datei.MPMess.Distanz, 2000.0);
}

TEST_F(PDokument, EbeneUndDrehrichtungInJederSchreibweise)
{
    struct Fall {
        const char* text;
        const char* ebene;
        const char* richtung;
    };
    // Input is trimmed and case-insensitive. Text that is not a plane gives X, and text that is
    // not a direction gives CCW. The same text feeds both functions, so "x" yields plane X
    // together with the default direction.
    for (const Fall& f : {Fall{"x", "X", "CCW"}, Fall{" y ", "Y", "CCW"}, Fall{"Z", "X", "CCW"}, Fall{"cw", "X", "CW"},
                          Fall{" CW ", "X", "CW"}, Fall{"ccw", "X", "CCW"}, Fall{"", "X", "CCW"}}) {
        EXPECT_EQ(p_EbeneAusText(QString::fromLatin1(f.text)), QString::fromLatin1(f.ebene)) << f.text;
        EXPECT_EQ(p_RichtungAusText(QString::fromLatin1(f.text)), QString::fromLatin1(f.richtung)) << f.text;
    }
}

TEST_F(PDokument, GeladeneWinkeldatenBleibenWennSieGueltigSind)
{
    PutProfile(QStringLiteral("LunqarInfo"), QStringLiteral("PentaFehler"), QStringLiteral("36"));
    PutProfile(QStringLiteral("LunqarInfo"), QStringLiteral("MessEbene"), QStringLiteral("y"));
    PutProfile(QStringLiteral("LunqarInfo"), QStringLiteral("WinkelRichtung"), QStringLiteral("cw"));
    a.aktMessArt = 3;
    // A new document takes the settings.
    p_GeraeteUebernehmen(a, false);
    // The setting of 36 arc seconds is stored in degrees: 36/3600 = 0.01.
    EXPECT_NEAR(kopf.WinkelDaten_P.PentaFehler, 0.01, 1e-12);
    EXPECT_EQ(kopf.WinkelDaten_P.MessEbene.text(), QStringLiteral("Y"));
    EXPECT_EQ(kopf.WinkelDaten_P.WinkelRichtung.text(), QStringLiteral("CW"));
    // Measurement type 3 sets a target angle of 90°.
    EXPECT_DOUBLE_EQ(kopf.WinkelDaten_P.Sollwinkel, 90.0);

    // A file's sound data stay; unsound ones are replaced.
    kopf.WinkelDaten_P.PentaFehler = 0.001;
    kopf.WinkelDaten_P.MessEbene = QStringLiteral("X");
    kopf.WinkelDaten_P.WinkelRichtung = QStringLiteral("CCW");
    p_GeraeteUebernehmen(a, true);
    EXPECT_DOUBLE_EQ(kopf.WinkelDaten_P.PentaFehler, 0.001);
    EXPECT_EQ(kopf.WinkelDaten_P.MessEbene.text(), QStringLiteral("X"));
    // A NaN prism error counts as unsound, so it is replaced by the setting; an unknown plane "Q"
    // is replaced the same way.
    kopf.WinkelDaten_P.PentaFehler = std::numeric_limits<double>::quiet_NaN();
    p_GeraeteUebernehmen(a, true);
    EXPECT_NEAR(kopf.WinkelDaten_P.PentaFehler, 0.01, 1e-12);
    kopf.WinkelDaten_P.MessEbene = QStringLiteral("Q");
    p_GeraeteUebernehmen(a, true);
    EXPECT_EQ(kopf.WinkelDaten_P.MessEbene.text(), QStringLiteral("Y"));
}

} // namespace
} // namespace lunqar::test
