// The sign convention of the relative evaluation: one helper for the
// deviations, the range, the angle and the angle line, checked over every
// combination of kind, plane, turn direction, axis and line.
#include "p_testdaten.h"

#include "parallelism/p_auswertung.h"
#include "parallelism/p_richtung.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lunqar;
using lunqar::test::ParMessung;

namespace {

constexpr double kPi = 3.141592654;

struct Fall {
    int art;
    QString ebene;
    QString richtung;
    QString achse;
    int linie;
};

std::vector<Fall> alleFaelle()
{
    std::vector<Fall> faelle;
    for (int art : {2, 3})
        for (const char* ebene : {"X", "Y"})
            for (const char* richtung : {"CW", "CCW", " CW"})
                for (const char* achse : {"X", "Y"})
                    for (int linie : {1, 2, 26})
                        faelle.push_back({art, ebene, richtung, achse, linie});
    return faelle;
}

QString name(const Fall& f)
{
    return QStringLiteral("art %1 plane %2 dir '%3' axis %4 line %5")
        .arg(f.art).arg(f.ebene, f.richtung, f.achse).arg(f.linie);
}

// Readings lying exactly on the expected direction give zero deviations, a
// zero range above the floor, the nominal angle and a zero angle line.
TEST(Richtung, InvariantOverEveryCombination)
{
    for (const Fall& f : alleFaelle()) {
        for (double bogensekunden : {0.0, 3.6, -5.0}) {
            for (double bezug : {0.0, 1.5e-4, -2e-3}) {
                SCOPED_TRACE(name(f).toStdString() + " prism " + std::to_string(bogensekunden)
                             + " ref slope " + std::to_string(bezug));
                ParMessung m{f.art};
                m.kopf.MPBlock = ParMessung::block(11, 2000.0);
                m.kopf.AnzeigeSchalter_P.GerOderPar = 0;
                m.kopf.LinienKopf_P.LinienNr = static_cast<Integer>(f.linie);
                m.kopf.WinkelDaten_P.Sollwinkel = f.art == 3 ? 90.0 : 0.0;
                m.kopf.WinkelDaten_P.PentaFehler = bogensekunden / 3600.0;
                m.kopf.WinkelDaten_P.MessEbene = f.ebene;
                m.kopf.WinkelDaten_P.WinkelRichtung = f.richtung;
                AchsDaten_P& achse = f.achse == "X" ? m.x : m.y;
                achse.Regression_P = {bezug, 0.0, -1};

                const RelativRichtung r = p_RelativRichtung(f.art, f.linie, f.achse,
                                                            m.kopf.WinkelDaten_P, bezug);
                // Line offset 0.05 mm, direction u.
                achse.Werte.fill(LeerWert);
                achse.Werte[0] = 11;
                for (int i = 1; i <= 11; ++i)
                    achse.Werte[i] = 0.05 + m.kopf.MPBlock.Z[i] * r.u;

                for (int massArt : {0, 1}) {
                    AbwFeld d{};
                    double s = 0, c = 0;
                    Integer ok = 0;
                    p_AbweichungBerechnen(m.kopf, achse, d, s, c, ok, f.achse, f.art, massArt);
                    ASSERT_EQ(ok, -1);
                    for (int i = 1; i <= 11; ++i)
                        EXPECT_NEAR(d[i], 0.0, 1e-9) << "MP " << i;
                    double bereich = 0;
                    achse.Bereich.BereichModus = 0;
                    p_BereichBerechnen(m.kopf, achse, bereich, f.achse, f.art, massArt);
                    EXPECT_EQ(bereich, massArt == 0 ? 0.002 : 0.005 / 0.0254);

                    // The angle as a number: the nominal angle of the kind.
                    const double soll = f.art == 3 ? 90.0 : 0.0;
                    EXPECT_NEAR(p_RelativWinkel(r, s, bezug), soll, 1e-7);
                    // The angle line ((s - m) f + T) L is zero.
                    EXPECT_NEAR(((s - bezug) * r.f + r.winkelLinie) * 2000.0, 0.0, 1e-9);
                }
            }
        }
    }
}

TEST(Richtung, SignAndPrismTermByCase)
{
    const double pe = 3.6 / 3600.0;
    const double g = std::tan(pe * kPi / 180.0);
    WinkelDaten_P w;
    w.Sollwinkel = 90.0;
    w.PentaFehler = pe;
    w.MessEbene = "X";
    w.WinkelRichtung = " CW";

    // Squareness, prism on X, CW: X axis flips and carries the prism term.
    RelativRichtung r = p_RelativRichtung(3, 2, "X", w, 1e-4);
    EXPECT_EQ(r.f, -1.0);
    EXPECT_DOUBLE_EQ(r.g, g);
    EXPECT_DOUBLE_EQ(r.u, 1e-4 + g);
    EXPECT_DOUBLE_EQ(r.sollWinkel, 90.0 + pe);
    // The Y axis: no flip, no prism term.
    r = p_RelativRichtung(3, 2, "Y", w, 1e-4);
    EXPECT_EQ(r.f, 1.0);
    EXPECT_EQ(r.g, 0.0);
    EXPECT_EQ(r.u, 1e-4);
    EXPECT_EQ(r.sollWinkel, 90.0);
    // CCW: prism term subtracted without a flip.
    w.WinkelRichtung = "CCW";
    r = p_RelativRichtung(3, 5, "X", w, 1e-4);
    EXPECT_EQ(r.f, 1.0);
    EXPECT_DOUBLE_EQ(r.u, 1e-4 - g);
    // Plane Y: the Y axis carries the term, nothing ever flips.
    w.MessEbene = "Y";
    w.WinkelRichtung = "CW";
    r = p_RelativRichtung(3, 2, "Y", w, 1e-4);
    EXPECT_EQ(r.f, 1.0);
    EXPECT_DOUBLE_EQ(r.u, 1e-4 - g);
    // Parallelism: no prism, no flip, nominal 0.
    w.MessEbene = "X";
    r = p_RelativRichtung(2, 2, "X", w, 1e-4);
    EXPECT_EQ(r.f, 1.0);
    EXPECT_EQ(r.g, 0.0);
    EXPECT_EQ(r.u, 1e-4);
    EXPECT_EQ(r.sollWinkel, 0.0);
    // The reference line is never compared with itself through the prism.
    r = p_RelativRichtung(3, 1, "X", w, 1e-4);
    EXPECT_EQ(r.f, 1.0);
    EXPECT_EQ(r.g, 0.0);
    EXPECT_EQ(r.sollWinkel, 90.0);
}

// With the default settings (prism error 0, "CCW") the deviations are those
// of the formula u = f * Steigung + g with f = 1 and g = 0, bit for bit.
TEST(Richtung, DefaultSettingsGiveTheUncorrectedFormula)
{
    for (int art : {2, 3})
        for (const char* ebene : {"X", "Y"})
            for (const char* achsBuchstabe : {"X", "Y"}) {
                ParMessung m{art};
                m.kopf.MPBlock = ParMessung::block(6, 1000.0);
                m.kopf.AnzeigeSchalter_P.GerOderPar = 0;
                m.kopf.LinienKopf_P.LinienNr = 3;
                m.kopf.WinkelDaten_P.MessEbene = ebene;
                m.kopf.WinkelDaten_P.WinkelRichtung = "CCW";
                m.kopf.WinkelDaten_P.PentaFehler = 0.0;
                m.x.Werte[0] = 6;
                m.werte(m.x, {0.001, -0.002, 0.004, LeerWert, 0.0031, 0.0007});
                m.x.Regression_P = {3.3e-6, 0.01, -1};
                AbwFeld d{};
                double s = 0, c = 0;
                Integer ok = 0;
                p_AbweichungBerechnen(m.kopf, m.x, d, s, c, ok, achsBuchstabe, art, 0);
                for (int i = 1; i <= 6; ++i) {
                    const double w = m.x.Werte[i];
                    const double erwartet = w == LeerWert ? LeerWert : (w - c) - m.kopf.MPBlock.Z[i] * 3.3e-6;
                    EXPECT_EQ(d[i], erwartet);
                }
                const RelativRichtung r = p_RelativRichtung(art, 3, achsBuchstabe, m.kopf.WinkelDaten_P, 3.3e-6);
                const double delta = std::atan(s) - std::atan(3.3e-6);
                EXPECT_EQ(p_RelativWinkel(r, s, 3.3e-6), 180.0 / kPi * delta + 0.0);
            }
}

} // namespace
