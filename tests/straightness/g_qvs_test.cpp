// Multi-segment measuring without widgets: the start's check with the bounds,
// copying and joining segments (the numbers of worked examples), the segment
// file's name and bytes read back by a reader of its own, the list lines and
// the progress grid's numbers, captions and colours.
#include "common/einstellungs_datei.h"
#include "common/test_support.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/leerwert.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "straightness/g_qvs.h"

#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

using namespace lunqar;

namespace {

constexpr double L = LeerWert;

// ---- start check ------------------------------------------------------------

// What the start's box says beside its heading: the count that is no number
// or out of its range (its value the subject: the labels are plural nouns),
// or the numbers that do not add up to the line.
TEST(QvsStart, GrundNenntDieZahlen)
{
    struct Fall {
        const char* S;
        const char* n;
        const char* o;
        int N;
        const char* grund;
    };
    const Fall faelle[] = {
        {"2", "11", "2", 30,
         "The segments do not make up the line: 2 segments × 11 points - 1 × 2 overlapping points = 20 MPs, "
         "but the line has 30 MPs."},
        {"1", "1", "2", 11, "The value of \"Overlapping points\" must lie between 0 and 1, not 2."},
        {"17", "2", "1", 18, "The value of \"Number of segments\" must lie between 1 and 16, not 17."},
        {"99999", "5", "2", 11, "The value of \"Number of segments\" must lie between 1 and 16, not 99999."},
        {"3", "0", "0", 0, "The value of \"Points per segment\" must lie between 1 and 251, not 0."},
        {"16", "16", "0", 256, "The value of \"Number of MPs\" must lie between 1 and 251, not 256."},
        {"3", "5 MP", "2", 11, "The value of \"Points per segment\" is not a number: \"5 MP\"."},
        {"3", "5", "x", 11, "The value of \"Overlapping points\" is not a number: \"x\"."},
        {"3", "5", "2", 11, ""},
    };
    DicSprache(1);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.grund);
        QvsEinstellungen e;
        e.segmente = QString::fromLatin1(f.S);
        e.punkte = QString::fromLatin1(f.n);
        e.ueberlappung = QString::fromLatin1(f.o);
        QvsGeometrie g;
        QString grund;
        EXPECT_EQ(g_QVSStartPruefen(e, f.N, g, &grund), QByteArray(f.grund).isEmpty());
        EXPECT_EQ(grund, QString::fromUtf8(f.grund));
    }
    DicSprache(0);
}

struct StartFall {
    const char* S;
    const char* n;
    const char* o;
    int N;
    bool gut;
};

class QvsStart : public ::testing::TestWithParam<StartFall> {};

TEST_P(QvsStart, ZahlenUndGrenzen)
{
    const StartFall f = GetParam();
    QvsEinstellungen e;
    e.segmente = QString::fromLatin1(f.S);
    e.punkte = QString::fromLatin1(f.n);
    e.ueberlappung = QString::fromLatin1(f.o);
    QvsGeometrie g;
    EXPECT_EQ(g_QVSStartPruefen(e, f.N, g), f.gut) << f.S << " " << f.n << " " << f.o << " N=" << f.N;
    if (f.gut) {
        // Every index the mode forms lies within the matrices.
        EXPECT_LE(g_QVSSpalte(g.S, g.n, g.n, g.o), MaxMPs);
        EXPECT_LE(g.S, QvsMaxSegmente);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, QvsStart,
    ::testing::Values(StartFall{"3", "5", "2", 11, true}, StartFall{"3", "5", "2", 10, false},
                      StartFall{"2.7", "5", "2", 8, true},       // integer part 2
                      StartFall{"2", "4,9", "2", 6, true},       // "," as the decimal point, 4
                      StartFall{"abc", "5", "2", 11, false}, StartFall{"", "5", "2", 11, false},
                      StartFall{"3", "abc", "2", 11, false}, StartFall{"3", "5", "", 11, false},
                      StartFall{"-1", "5", "2", 11, false}, StartFall{"0", "5", "2", 11, false},
                      StartFall{"99999", "5", "2", 11, false}, StartFall{"3", "99999", "2", 11, false},
                      StartFall{"1", "11", "2", 11, true},       // one segment: the line itself
                      StartFall{"1", "1", "2", 11, false},       // the defaults do not fit
                      StartFall{"17", "2", "1", 18, false},      // more segments than the matrices hold
                      StartFall{"16", "16", "0", 256, false},    // a line past 251 MPs
                      StartFall{"16", "251", "251", 251, true},  // the largest grid
                      StartFall{"3", "2", "3", 0, false},        // o > n
                      StartFall{"3", "5", "-1", 17, false},      // o < 0
                      StartFall{"3", "0", "0", 0, false},        // n < 1
                      StartFall{"2", "5", "0", 10, true},        // no shared MP
                      StartFall{"2", "3", "1", 5, true}));

// ---- copy and join --------------------------------------------------------------

// The matrix filled from per-segment readings, as the mode copies them.
QvsMatrix matrix(const std::vector<std::vector<double>>& segmente, int n, int o)
{
    QvsMatrix m{};
    for (int k = 1; k <= int(segmente.size()); ++k) {
        AchsDaten_G a;
        a.Werte.fill(L);
        for (int j = 1; j <= n; ++j)
            a.Werte[j] = segmente[k - 1][j - 1];
        g_QVSSegmentKopieren(a, n, m, k, n, o);
    }
    return m;
}

struct VerbindenFall {
    int n, o;
    std::vector<std::vector<double>> segmente;
    std::vector<double> erwartet;
};

class QvsVerbinden : public ::testing::TestWithParam<VerbindenFall> {};

TEST_P(QvsVerbinden, Beispiele)
{
    const VerbindenFall f = GetParam();
    const int S = int(f.segmente.size());
    QvsMatrix m = matrix(f.segmente, f.n, f.o);
    AchsDaten_G r;
    r.Werte.fill(-1.0);
    ASSERT_TRUE(g_QVSSegmenteVerbinden(m, S, f.o, f.n, r));
    const int N = int(f.erwartet.size());
    for (int i = 1; i <= N; ++i) {
        EXPECT_TRUE(std::isfinite(r.Werte[i])) << "MP " << i;
        EXPECT_NEAR(r.Werte[i], f.erwartet[i - 1], 1e-12) << "MP " << i;
        EXPECT_EQ(m[1][i], r.Werte[i]) << "row 1 is the joined line, MP " << i;
    }
    EXPECT_EQ(r.Werte[0], -1.0);
    EXPECT_EQ(r.Werte[N + 1], -1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, QvsVerbinden,
    ::testing::Values(
        // The shaft: pass 2 corrects segment 3 against the joined 0.01, 0.03 at MPs 7 and 8.
        VerbindenFall{5, 2,
                      {{0, 0.01, 0.02, 0.01, 0.00}, {0.11, 0.12, 0.14, 0.17, 0.21}, {-0.30, -0.29, -0.27, -0.26, -0.20}},
                      {0, 0.01, 0.02, 0.01, 0.00, 0.00, 0.01, 0.03, 0.06, 0.08, 0.15}},
        VerbindenFall{4, 2, {{0, 0.01, 0.02, 0.03}, {0.50, 0.52, 0.55, 0.60}}, {0, 0.01, 0.02, 0.03, 0.05, 0.09}},
        // One shared MP: the offset alone, no 0 / 0.
        VerbindenFall{3, 1, {{0, 0.01, 0.02}, {0.50, 0.53, 0.58}}, {0, 0.01, 0.02, 0.05, 0.10}},
        // No shared MP: appended as measured.
        VerbindenFall{2, 0, {{0.1, 0.2}, {5.0, 6.0}}, {0.1, 0.2, 5.0, 6.0}},
        // o = n: every segment on the same MPs, the line is segment 1.
        VerbindenFall{3, 3, {{1, 2, 3}, {7, 8, 9}}, {1, 2, 3}},
        // One segment.
        VerbindenFall{4, 2, {{0.4, 0.3, 0.2, 0.1}}, {0.4, 0.3, 0.2, 0.1}},
        // A tilted segment onto a flat line comes out flat.
        VerbindenFall{5, 2, {{0, 0, 0, 0, 0}, {1.0, 1.1, 1.2, 1.3, 1.4}}, {0, 0, 0, 0, 0, 0, 0, 0}}));

TEST(QvsVerbinden, UngueltigeGeometrieLaesstDasErgebnisUnberuehrt)
{
    QvsMatrix m{};
    AchsDaten_G r;
    r.Werte.fill(-1.0);
    EXPECT_FALSE(g_QVSSegmenteVerbinden(m, 17, 1, 2, r));
    EXPECT_FALSE(g_QVSSegmenteVerbinden(m, 0, 1, 2, r));
    EXPECT_FALSE(g_QVSSegmenteVerbinden(m, 2, 3, 2, r));
    EXPECT_FALSE(g_QVSSegmenteVerbinden(m, 16, 0, 200, r));
    for (double w : r.Werte)
        EXPECT_EQ(w, -1.0);
}

TEST(QvsKopieren, NurDieSpaltenDesSegmentsUndNieUeberDieMatrix)
{
    QvsMatrix m{};
    m[2][3] = 99;   // a column of segment 1's overlap in row 2 is not segment 2's
    AchsDaten_G a;
    a.Werte.fill(L);
    for (int j = 1; j <= 5; ++j)
        a.Werte[j] = j;
    g_QVSSegmentKopieren(a, 5, m, 2, 5, 2);
    EXPECT_EQ(m[2][3], 99);
    for (int j = 1; j <= 5; ++j)
        EXPECT_EQ(m[2][3 + j], j);
    EXPECT_EQ(m[2][9], 0);
    // A segment the distance meter made longer runs to column 251, not past it.
    MPFeld alt = m[1];
    g_QVSSegmentKopieren(a, 300, m, 17, 5, 2);
    g_QVSSegmentKopieren(a, 300, m, 0, 5, 2);
    EXPECT_EQ(m[1], alt);
    AchsDaten_G lang;
    lang.Werte.fill(7.0);
    g_QVSSegmentKopieren(lang, 251, m, 16, 16, 0);   // columns 241..491: 241..251 only
    EXPECT_EQ(m[16][241], 7.0);
    EXPECT_EQ(m[16][251], 7.0);
    EXPECT_EQ(m[16][240], 0.0);
}

TEST(QvsSegment, InitVollstaendigUndPositionenAusDistanzen)
{
    QvsDaten d;
    d.SegKopf.MPBlock.AnzMPs = 5;
    d.SegKopf.MPBlock.Distanz = 250;
    g_QVSMessungInit(d, 11);
    EXPECT_EQ(d.SegX.Werte[0], 11);
    EXPECT_EQ(d.SegDisto[0], 11);
    EXPECT_EQ(d.SegX.Werte[1], L);
    EXPECT_EQ(d.SegKopf.MPBlock.MPAbstand, 50);
    EXPECT_EQ(d.SegKopf.MPBlock.Z[2], 50);
    EXPECT_EQ(d.SegKopf.MPBlock.Z[5], 200);
    EXPECT_EQ(d.SegKopf.MPBlock.AktMP, 1);
    EXPECT_EQ(d.SegKopf.MPBlock.ZOffset, L);
    EXPECT_FALSE(g_QVSSegmentVollstaendig(d));
    for (int i = 1; i <= 5; ++i)
        d.SegX.Werte[i] = d.SegY.Werte[i] = 0;
    EXPECT_TRUE(g_QVSSegmentVollstaendig(d));
    d.SegY.Werte[4] = L;
    EXPECT_FALSE(g_QVSSegmentVollstaendig(d));

    d.SegDisto[1] = 1000;
    d.SegDisto[2] = 1100;
    d.SegDisto[3] = 1200;
    g_QVSPosAusDistanz(d);
    EXPECT_EQ(d.SegKopf.MPBlock.Z[1], 0);
    EXPECT_EQ(d.SegKopf.MPBlock.Z[2], 100);
    EXPECT_EQ(d.SegKopf.MPBlock.Z[3], 200);
    EXPECT_EQ(d.SegKopf.MPBlock.Z[4], 150);   // not measured yet: as set up
    EXPECT_EQ(d.SegKopf.MPBlock.Distanz, 250);
    EXPECT_EQ(d.SegKopf.MPBlock.ZOffset, L);

    EXPECT_TRUE(g_QVSSegmentDarfWachsen(1, 5, 2, 5));
    EXPECT_TRUE(g_QVSSegmentDarfWachsen(16, 16, 0, 10));    // column 241 + 10 = 251
    EXPECT_FALSE(g_QVSSegmentDarfWachsen(16, 16, 0, 11));
    EXPECT_FALSE(g_QVSSegmentDarfWachsen(1, 251, 0, 251));
}

// ---- names and lines ---------------------------------------------------------------

TEST(QvsNamen, SegmentDatei)
{
    EXPECT_EQ(g_QVSSegmentDateiName("D:\\Messung\\Welle.G", 3), "D:\\Messung\\Welle_SE3.G");
    EXPECT_EQ(g_QVSSegmentDateiName("L.G", 12), "L_SE12.G");
    EXPECT_EQ(g_QVSSegmentDateiName("/tmp/a.b.c/Welle.G", 1), "/tmp/a.b.c/Welle_SE1.G");
    const QString lang = QString("/tmp/") + QString(90, 'x') + "/Linie.G";
    EXPECT_EQ(g_QVSSegmentDateiName(lang, 2), QString("/tmp/") + QString(90, 'x') + "/Linie_SE2.G");
}

TEST(QvsListe, Zeilen)
{
    EXPECT_EQ(g_QVSListenZeile(2, 0.01, 0.0, 50), "MP:   2  |   0.0100  |   0.0000  |  50");
    EXPECT_EQ(g_QVSListenZeile(12, -0.5, 0.5, 1100), "MP:   12  |  -0.5000  |   0.5000  |  1100");
    EXPECT_EQ(g_QVSListenZeile(3, 0.1, -0.0123, 0), "MP:   3  |   0.1000  |  -0.0123  |  0");
    EXPECT_EQ(g_QVSListenZeile(4, L, 0.1, 0), "?.???");
    EXPECT_EQ(g_QVSListenZeile(4, 0.1, L, 0), "?.???");

    QvsDaten d;
    d.SegKopf.MPBlock.AnzMPs = 5;
    d.SegKopf.MPBlock.Distanz = 250;
    g_QVSMessungInit(d, 11);
    d.SegX.Werte[2] = 0.01;
    d.SegY.Werte[2] = 0;
    const QStringList l = g_QVSListe(d, 3);
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0], "?.???");
    EXPECT_EQ(l[1], "MP:   2  |   0.0100  |   0.0000  |  50");
    EXPECT_EQ(l[2], "?.???");
}

// ---- segment file ---------------------------------------------------------------

double f64(const QByteArray& b, int offset)
{
    double v;
    std::memcpy(&v, b.constData() + offset, 8);
    return v;
}

qint16 i16(const QByteArray& b, int offset)
{
    qint16 v;
    std::memcpy(&v, b.constData() + offset, 2);
    return v;
}

TEST(QvsDatei, SegmentDateiByteFuerByte)
{
    ScopedMessages msgs;
    QTemporaryDir dir;
    resetAppState();
    QvsDaten d;
    d.SegKopf.MPBlock.AnzMPs = 5;
    d.SegKopf.MPBlock.Distanz = 250;
    g_QVSMessungInit(d, 11);
    const double werte[] = {0.11, 0.12, 0.14, 0.17, 0.21};
    for (int j = 1; j <= 5; ++j) {
        d.SegX.Werte[j] = werte[j - 1];
        d.SegY.Werte[j] = -werte[j - 1];
    }
    AchsDaten_G x, y;
    x.Werte.fill(L);
    y.Werte.fill(L);
    x.Werte[0] = y.Werte[0] = 11;
    x.Werte[3] = 5.5;   // the line's own readings never reach the segment file
    x.StatBlock_G.Gesamt = 0.05;
    MessKopf_G k;
    k.MPBlock.AnzMPs = 11;
    k.MPBlock.Distanz = 500;
    k.FirmaPfad.Pfad = "/x/*.G";
    DateiSatz_G satz;
    QString pfad = dir.filePath(g_QVSSegmentDateiName("Welle.G", 2)) + "  ";
    ASSERT_TRUE(g_QVS_DateiSpeichern(pfad, d, x, y, k, satz, true, 0));
    EXPECT_TRUE(pfad.endsWith("Welle_SE2.G"));
    const QByteArray b = test::readAll(pfad);
    ASSERT_EQ(b.size(), 6878);
    EXPECT_EQ(b.left(8), QByteArray("v6301   "));
    EXPECT_EQ(f64(b, 8), 11.0);
    EXPECT_EQ(f64(b, 2130), 11.0);
    for (int j = 1; j <= 5; ++j) {
        EXPECT_EQ(f64(b, 8 + 8 * j), werte[j - 1]) << j;
        EXPECT_EQ(f64(b, 2130 + 8 * j), -werte[j - 1]) << j;
    }
    for (int j = 6; j <= 251; ++j) {
        EXPECT_EQ(f64(b, 8 + 8 * j), L) << j;
        EXPECT_EQ(f64(b, 2130 + 8 * j), L) << j;
    }
    // X statistics block after Werte(0..251) and the 22-byte range block.
    EXPECT_EQ(f64(b, 8 + 2016 + 22 + 8 * 4 + 2), 0.05);
    // Header at 4252; AnzMPs after the 556 bytes of switches, state, ports,
    // paths, texts and reference fields and the MP block's AktMP and Distanz.
    EXPECT_EQ(i16(b, 4252 + 556 + 10), 11);
    EXPECT_EQ(f64(b, 4252 + 556 + 2), 500.0);
    // The text export beside it lists the segment's readings.
    const QByteArray t = test::readAll(pfad + "$");
    EXPECT_FALSE(t.isEmpty());
    EXPECT_TRUE(msgs.script.boxes.empty());

    // A folder that is not there: the error box names the segment writer, false.
    QString falsch = dir.filePath("fehlt/Welle_SE1.G");
    EXPECT_FALSE(g_QVS_DateiSpeichern(falsch, d, x, y, k, satz, false, 0));
    ASSERT_EQ(msgs.script.boxes.size(), 1u);
    EXPECT_TRUE(msgs.script.boxes[0].titel.contains(" (g_QVS_DateiSpeichern): ")) << msgs.script.boxes[0].titel.toStdString();
}

// ---- progress grid ------------------------------------------------------------------

TEST(QvsGitter, AufbauNummernBeschriftungFarben)
{
    QvsFortschritt g;
    g.aufbauen(3, 5, 2, 11);
    ASSERT_EQ(g.anzahl(), 30);
    const auto& k = g.kaesten();
    EXPECT_EQ(k[0].text, "ML");
    for (int j = 1; j <= 11; ++j) {
        EXPECT_EQ(k[j].zeile, 0);
        EXPECT_EQ(k[j].text, " " + QString::number(j));
        EXPECT_EQ(k[j].farbe, QvsGitterFarbe::Gruen);
    }
    EXPECT_EQ(g.kopf(1), 12);
    EXPECT_EQ(g.kopf(2), 18);
    EXPECT_EQ(g.kopf(3), 24);
    EXPECT_EQ(k[12].text, "S1");
    EXPECT_EQ(k[12].farbe, QvsGitterFarbe::Weiss);
    EXPECT_EQ(k[13].farbe, QvsGitterFarbe::Rot);
    for (int j = 14; j <= 17; ++j)
        EXPECT_EQ(k[j].farbe, QvsGitterFarbe::Fenster);
    EXPECT_EQ(k[18].text, "S2");
    for (int j = 1; j <= 5; ++j) {
        EXPECT_EQ(k[18 + j].text, " " + QString::number(3 + j));
        EXPECT_EQ(k[18 + j].spalte, 3 + j);
        EXPECT_EQ(k[18 + j].zeile, 2);
        EXPECT_EQ(k[24 + j].text, " " + QString::number(6 + j));
    }
    EXPECT_EQ(k[24].text, "S3");
    for (const QvsKasten& b : k)
        EXPECT_TRUE(b.sichtbar);
    // Geometry: F 1.25 for 11 MPs; column c at 100F + F·W·c, row r at 250 + 180r.
    EXPECT_EQ(QvsFortschritt::faktor(11), 1.25);
    EXPECT_EQ(g.platz(19), QRectF(125 + 1.25 * 250 * 4, 250 + 360, 250, 180));
    EXPECT_EQ(g.platz(0), QRectF(125, 250, 250, 180));
}

TEST(QvsGitter, Faktor)
{
    const std::pair<int, double> f[] = {{2, 0.95},  {3, 0.95},  {4, 1.25},  {25, 1.25}, {26, 1.15},
                                        {40, 1.15}, {41, 1.04}, {55, 1.04}, {56, 0.95}, {70, 0.95},
                                        {71, 0.85}, {85, 0.85}, {86, 0.75}, {101, 0.75}, {102, 0.95}};
    for (const auto& [N, F] : f)
        EXPECT_EQ(QvsFortschritt::faktor(N), F) << N;
}

TEST(QvsGitter, Markieren)
{
    QvsFortschritt g;
    g.aufbauen(2, 5, 2, 8);   // segment 1 boxes 10..14, head 15, segment 2 boxes 16..20
    const auto& k = g.kaesten();
    EXPECT_EQ(k[15].text, "S2");
    EXPECT_EQ(k[16].text, " 4");
    EXPECT_EQ(k[20].text, " 8");
    ASSERT_TRUE(g.markieren(1, 1));
    EXPECT_EQ(k[10].farbe, QvsGitterFarbe::Rot);
    EXPECT_EQ(k[9].farbe, qvsFarbe(2));   // the head "S1"
    ASSERT_TRUE(g.markieren(1, 4));
    EXPECT_EQ(k[13].farbe, QvsGitterFarbe::Rot);
    EXPECT_EQ(k[12].farbe, 0x008000u);
    EXPECT_EQ(g.geaendert(), (std::array<int, 2>{13, 12}));   // only these are painted again
    ASSERT_TRUE(g.markieren(1, 3));    // back: MP 4 stays red
    EXPECT_EQ(k[12].farbe, QvsGitterFarbe::Rot);
    EXPECT_EQ(k[11].farbe, 0x008000u);
    EXPECT_EQ(k[13].farbe, QvsGitterFarbe::Rot);
    ASSERT_TRUE(g.markieren(2, 1));
    EXPECT_EQ(k[16].farbe, QvsGitterFarbe::Rot);
    EXPECT_EQ(k[14].farbe, qvsFarbe(2));
    ASSERT_TRUE(g.markieren(2, 2));
    EXPECT_EQ(k[17].farbe, QvsGitterFarbe::Rot);
    EXPECT_EQ(k[16].farbe, qvsFarbe(3));
    EXPECT_FALSE(g.markieren(3, 1));
    EXPECT_FALSE(g.markieren(0, 1));

    // Segment 15 and on: the red box, then the message.
    QvsFortschritt v;
    v.aufbauen(16, 3, 2, 18);
    EXPECT_TRUE(v.markieren(14, 2));
    EXPECT_FALSE(v.markieren(15, 2));
    EXPECT_EQ(v.kaesten()[v.kopf(15) + 2].farbe, QvsGitterFarbe::Rot);
    EXPECT_TRUE(v.markieren(15, 1));    // the passed box takes entry 15
    EXPECT_FALSE(v.markieren(16, 1));
    EXPECT_EQ(v.kaesten()[v.kopf(16) + 1].farbe, QvsGitterFarbe::Rot);
    // A box outside the grid.
    EXPECT_FALSE(v.markieren(16, 4));

    // A line over 101 MPs: built, never marked.
    QvsFortschritt l;
    l.aufbauen(2, 60, 10, 110);
    EXPECT_EQ(l.anzahl(), 111 + 2 * 61);
    const auto vorher = l.kaesten()[l.kopf(1) + 2].farbe;
    EXPECT_FALSE(l.markieren(1, 2));
    EXPECT_EQ(l.geaendert(), (std::array<int, 2>{-1, -1}));
    EXPECT_EQ(l.kaesten()[l.kopf(1) + 2].farbe, vorher);
}

TEST(QvsEinstellungen, VorgabenUndGelesene)
{
    QTemporaryDir dir;
    const test::EinstellungsDatei einstellungen(dir.filePath("q.ini"));
    ASSERT_TRUE(test::writeAll(dir.filePath("q.ini"), ""));
    QvsEinstellungen e = g_QVSEinstellungenLesen();
    EXPECT_EQ(e.an, "0");
    EXPECT_EQ(e.segmente, "1");
    EXPECT_EQ(e.punkte, "1");
    EXPECT_EQ(e.ueberlappung, "2");   // the settings dialog's default, which its check accepts
    PutProfile("MessInfo_G", "AnzSegment", "3");
    PutProfile("MessInfo_G", "AnzMP_Segment", "5");
    PutProfile("MessInfo_G", "AnzMP_Ueberlappung", "2");
    PutProfile("MessInfo_G", "QVS_ON", "-1");
    e = g_QVSEinstellungenLesen();
    EXPECT_EQ(e.an, "-1");
    EXPECT_EQ(e.segmente, "3");
    EXPECT_EQ(e.punkte, "5");
    EXPECT_EQ(e.ueberlappung, "2");
}

} // namespace
