// Multi-segment arithmetic and the preview layout.
#include "settings/qvs_rechnung.h"

#include <gtest/gtest.h>
#include <set>

namespace lunqar::test {
namespace {

struct QvsFall {
    const char* S;
    const char* u;
    const char* n;
    bool gueltig;
    bool ganz;
    const char* text;
};

TEST(QvsRechnung, PunkteJeSegment)
{
    const QvsFall faelle[] = {
        {"2", "2", "20", true, true, "11"},
        {"3", "2", "21", true, false, "8.3"},
        {"1", "1", "6", true, true, "6"},       // the defaults
        {"16", "2", "34", true, true, "4"},     // 16 segments are a set-up
        {"0", "2", "20", false, false, "0.0"},  // no division by zero
        {"-3", "2", "20", false, false, "0.0"},
        {"abc", "2", "20", false, false, "0.0"},
        {"99999", "2", "20", false, false, "0.0"}, // no 16-bit overflow
        {"2", "99999", "20", false, false, "0.0"},
        {"2", "2", "300", false, false, "0.0"},
        {"2", "20", "20", false, false, "0.0"},
        {"2.5", "2", "20", true, true, "11"},   // rounded half to even
    };
    for (const QvsFall& f : faelle) {
        const QvsRechnung r = qvsBerechnen(f.S, f.u, f.n);
        EXPECT_EQ(r.gueltig, f.gueltig) << f.S << " " << f.u << " " << f.n;
        EXPECT_EQ(r.ganz, f.ganz) << f.S << " " << f.u << " " << f.n;
        EXPECT_EQ(r.text.toStdString(), f.text) << f.S << " " << f.u << " " << f.n;
    }
}

// Points of segment k in the preview.
std::set<int> punkte(const QvsVorschau& v, int k)
{
    std::set<int> p;
    for (const QvsZelle& z : v.zellen)
        if (z.zeile == k && z.spalte > 0)
            p.insert(z.spalte);
    return p;
}

TEST(QvsVorschau, ZweiSegmenteUeberlappenSichInZweiPunkten)
{
    const QvsVorschau v = qvsVorschau(20, 2, 11, 2, true);
    EXPECT_FALSE(v.warnung);
    EXPECT_EQ(punkte(v, 0).size(), 20u);
    EXPECT_EQ(*punkte(v, 1).begin(), 1);
    EXPECT_EQ(*punkte(v, 1).rbegin(), 11);
    EXPECT_EQ(*punkte(v, 2).begin(), 10);
    EXPECT_EQ(*punkte(v, 2).rbegin(), 20);
    for (const QvsZelle& z : v.zellen) {
        if (z.zeile == 0) {
            EXPECT_EQ(z.farbe, 0x00FF00u);
        } else if (z.spalte == 0) {
            EXPECT_EQ(z.text, QStringLiteral("S%1").arg(z.zeile));
        } else {
            EXPECT_EQ(z.farbe, z.zeile == 1 ? 0x000080u : 0x008000u);
        }
    }
    EXPECT_DOUBLE_EQ(v.schrumpf, 1.0);
}

TEST(QvsVorschau, GrenzenDerDarstellung)
{
    // More than 101 points: the line row alone, and the warning.
    QvsVorschau v = qvsVorschau(102, 2, 52, 2, true);
    EXPECT_TRUE(v.warnung);
    EXPECT_TRUE(punkte(v, 1).empty());
    EXPECT_EQ(punkte(v, 0).size(), 102u);
    // A 16th segment: fifteen rows, then the warning; no 16th colour is read.
    v = qvsVorschau(32, 16, 4, 2, true);
    EXPECT_TRUE(v.warnung);
    EXPECT_FALSE(punkte(v, 15).empty());
    EXPECT_TRUE(punkte(v, 16).empty());
    EXPECT_NEAR(v.schrumpf, 0.70, 1e-12);
    EXPECT_NEAR(qvsVorschau(30, 11, 4, 2, true).schrumpf, 0.95, 1e-12);
    EXPECT_EQ(qvsFarbe(16), 0u);
    EXPECT_EQ(qvsFarbe(15), 0xFFFFFFu);
    // Segments off: only the line row.
    EXPECT_EQ(qvsVorschau(20, 2, 11, 2, false).zellen.size(), 21u);
    // A segment left over from an earlier m never reaches past the line.
    v = qvsVorschau(21, 3, 11, 2, true);
    EXPECT_EQ(*punkte(v, 2).rbegin(), 20);
    EXPECT_LE(*punkte(v, 3).rbegin(), 21);
}

} // namespace
} // namespace lunqar::test
