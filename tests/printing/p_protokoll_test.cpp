// The parallelism and squareness protocol printed to real PDFs and read back
// (texts with pdftotext), its geometry checked on the recording back end.
#include "common/test_support.h"
#include "pdf_lesen.h"
#include "po_testdaten.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/leerwert.h"
#include "core/message_service.h"
#include "parallelism/p_datei.h"
#include "parallelism/p_dokument.h"
#include "parallelism/p_linienspeicher.h"
#include "printing/p_protokoll.h"
#include "printing/ui/druck_ausgabe.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <cmath>

using namespace lunqar;
using namespace lunqar::test;

namespace {

// Each test builds a ParMessung with messung() and prints it through p_ProtokollDrucken, either to
// a real PDF through ui::DruckAusgabe or to a DruckAufzeichnung recording. Words are then looked
// up by page and by y position in mm; table rows lie 6 mm apart.
class PProtokoll : public ::testing::Test {
protected:
    // The fixture owns this measurement, and each call to messung() replaces it. pdf() and
    // drucke() dereference it, so messung() must run before either of them.
    std::unique_ptr<ParMessung> m;
    // The tests read msg.script.boxes to see whether a print raised a message box.
    ScopedMessages msg;

    void SetUp() override
    {
        resetAppState();
        // A fatal failure in SetUp skips the test body, so no test runs without the dictionary.
        ASSERT_TRUE(DicOeffnen(binPath(QStringLiteral("lunqar.db"))));
        // Language 1 gives the expected words such as "Actual", "XB-Diagram:" and
        // "LUNQAR-Squareness".
        DicSprache(1);
    }

    // art 3 prints as squareness and art 2 as parallelism, as the kind rows checked below show.
    // mps is the number of measuring points per line.
    void messung(int art, const QString& richtung, int mps = 3)
    {
        // A second call in the same test starts again from a fresh measurement and drops every
        // change made to the previous one.
        m = std::make_unique<ParMessung>(art);
        winkelMessung(*m, richtung, mps);
    }

    // The PDF is written into the measurement's own directory, so it goes away with m.
    QString pdf(const QString& name = QStringLiteral("p.pdf")) const { return m->pfad(name); }

    // The default title is the file name that the info block is expected to show at x 45.
    bool drucke(const QString& ziel, const QString& titel = QStringLiteral("WINKEL.R"))
    {
        // With no parent widget the output goes only to the file ziel.
        ui::DruckAusgabe ausgabe(nullptr, ziel);
        return p_ProtokollDrucken(ausgabe, m->a, titel);
    }

    // The angle line "w": the solid line from the zero line at Z(1).
    static const DruckAufzeichnung::Element* winkelLinie(const DruckAufzeichnung& a, double yNull)
    {
        for (const auto& e : a.elemente) {
            // A line is taken only if it is on page 1, starts at x 32.44 on the zero line yNull
            // and ends at x 188.87 more than 1 mm above or below yNull. The flat zero line itself
            // is never taken.
            if (e.art == DruckAufzeichnung::Art::Linie && e.seite == 1 && std::fabs(e.a.x() - 32.44) < 0.1
                && std::fabs(e.a.y() - yNull) < 0.1 && std::fabs(e.b.x() - 188.87) < 0.1
                && std::fabs(e.b.y() - yNull) > 1)
                return &e;
        }
        // nullptr stands for "no angle line drawn", which the tests assert on.
        return nullptr;
    }
};

TEST_F(PProtokoll, RechtwinkligkeitLinieBWieDasFenster)
{
    messung(3, QStringLiteral("CCW"));
    ASSERT_TRUE(drucke(pdf()));
    // The copy is only a side output and plays no part in the assertions.
    if (qEnvironmentVariableIsSet("LUNQAR_DOCS_DIR"))
        QFile::copy(pdf(), qEnvironmentVariable("LUNQAR_DOCS_DIR") + QStringLiteral("/protokoll-rechtwinklig.pdf"));
    ASSERT_EQ(pdfSeiten(pdf()), 2);
    const auto w = pdfWoerter(pdf());
    // 74.9 is the row of the X box and 176.9 that of the Y box.
    const QString xBox = zeile(w, 1, 74.9);
    EXPECT_TRUE(xBox.contains(QStringLiteral("c 90° 0' 5.663\""))) << qPrintable(xBox);
    EXPECT_TRUE(xBox.contains(QStringLiteral("Actual 0.055"))) << qPrintable(xBox);
    EXPECT_TRUE(xBox.contains(QStringLiteral("0.050"))) << qPrintable(xBox);
    EXPECT_TRUE(zeile(w, 1, 69.9).contains(QStringLiteral("XB-Diagram:"))) << qPrintable(zeile(w, 1, 69.9));
    const QString yBox = zeile(w, 1, 176.9);
    EXPECT_TRUE(yBox.contains(QStringLiteral("c 90° 0' 3.094\""))) << qPrintable(yBox);
    // Info block: the measurement's own prism error, its file, its kind.
    const QString info = zeile(w, 1, 53.3);
    EXPECT_TRUE(info.contains(QStringLiteral("3.6 ''"))) << qPrintable(info);
    EXPECT_TRUE(findeWortBei(w, 1, QStringLiteral("WINKEL.R"), 45, 37.3));
    // The kind row as the protocol gives it: "LUNQAR-" and the kind's name.
    EXPECT_TRUE(zeile(w, 1, 33.3).contains(QStringLiteral("LUNQAR-Squareness"))) << qPrintable(zeile(w, 1, 33.3));
    // Table page: letter column, z with one decimal, the deviations.
    for (const auto& [mp, z, x] : {std::tuple{1, "0.0", "0.000"}, {2, "1000.0", "0.027"}, {3, "2000.0", "0.055"}}) {
        // Row mp lies at 97 + mp * 6 mm; for example MP 2 gives 109.1.
        const QString r = zeile(w, 2, 97 + mp * 6 + 0.1);
        EXPECT_TRUE(r.startsWith(QStringLiteral("B %1 %2 %3").arg(mp).arg(QString::fromLatin1(z), QString::fromLatin1(x))))
            << qPrintable(r);
    }
    EXPECT_TRUE(zeile(w, 2, 95.1).contains(QStringLiteral("ML MP"))) << qPrintable(zeile(w, 2, 95.1));

    // The angle lines: X with the prism term, Y without.
    DruckAufzeichnung a;
    // The same data printed a second time to the recording back end, so the drawn geometry can be
    // measured.
    ASSERT_TRUE(p_ProtokollDrucken(a, m->a, QStringLiteral("WINKEL.R")));
    const auto* lx = winkelLinie(a, 115.37);
    ASSERT_TRUE(lx);
    // From its zero line, the X line climbs about 20.1 mm (115.37 to 95.25) and the Y line about
    // 22.0 mm (217.37 to 195.39).
    EXPECT_NEAR(lx->b.y(), 95.25, 0.1);
    const auto* ly = winkelLinie(a, 217.37);
    ASSERT_TRUE(ly);
    EXPECT_NEAR(ly->b.y(), 195.39, 0.1);
}

TEST_F(PProtokoll, GespeicherteUndGeladeneDateiDrucktDasselbe)
{
    messung(3, QStringLiteral("CCW"));
    QString datei = m->pfad(QStringLiteral("WINKEL.R"));
    ASSERT_TRUE(p_DateiSpeichern(m->a, datei));
    ParMessung geladen(3);
    ASSERT_EQ(p_DateiLaden(geladen.a, datei), LadeBefund::Geladen);
    p_DateiUebernehmen(geladen.a);
    ASSERT_EQ(geladen.kopf.LinienKopf_P.LinienNr, 2);
    // pdf() still points into the first measurement's directory; only the printed data comes from
    // the loaded file.
    ui::DruckAusgabe ausgabe(nullptr, pdf());
    ASSERT_TRUE(p_ProtokollDrucken(ausgabe, geladen.a, QStringLiteral("WINKEL.R")));
    const auto w = pdfWoerter(pdf());
    EXPECT_TRUE(zeile(w, 1, 74.9).contains(QStringLiteral("c 90° 0' 5.663\""))) << qPrintable(zeile(w, 1, 74.9));
    EXPECT_TRUE(zeile(w, 1, 176.9).contains(QStringLiteral("c 90° 0' 3.094\""))) << qPrintable(zeile(w, 1, 176.9));
    EXPECT_TRUE(zeile(w, 1, 53.3).contains(QStringLiteral("3.6 ''")));
}

TEST_F(PProtokoll, ParallelitaetImUhrzeigersinnOhneVorzeichenwechsel)
{
    messung(2, QStringLiteral("CW"));
    ASSERT_TRUE(drucke(pdf()));
    const auto w = pdfWoerter(pdf());
    const QString xBox = zeile(w, 1, 74.9);
    // A parallelism box prints the angle without the "90°" of squareness.
    EXPECT_TRUE(xBox.contains(QStringLiteral("c 2.063\""))) << qPrintable(xBox);
    // MP 2 and MP 3 keep their positive sign: 0.010 and 0.020 on rows 109.1 and 115.1.
    EXPECT_TRUE(zeile(w, 2, 97 + 12.1).contains(QStringLiteral("0.010"))) << qPrintable(zeile(w, 2, 109.1));
    EXPECT_TRUE(zeile(w, 2, 97 + 18.1).contains(QStringLiteral("0.020"))) << qPrintable(zeile(w, 2, 115.1));
    EXPECT_TRUE(zeile(w, 1, 33.3).contains(QStringLiteral("LUNQAR-Parallelism"))) << qPrintable(zeile(w, 1, 33.3));
}

TEST_F(PProtokoll, ZollSystemInMilUndInch)
{
    messung(3, QStringLiteral("CCW"));
    // massArt 1 switches the lengths to inch and the deviations to mil.
    m->a.massArt = 1;
    ASSERT_TRUE(drucke(pdf()));
    const auto w = pdfWoerter(pdf());
    const QString xBox = zeile(w, 1, 74.9);
    // 0.050 mm as 1.97 mil, the measured 0.0549 mm as 2.162 mil, the angle as it is.
    EXPECT_TRUE(xBox.contains(QStringLiteral("t 1.97 Actual 2.162 c 90° 0' 5.663\""))) << qPrintable(xBox);
    // 2000 mm / 25.4 = 78.74, printed as 78.7 in.
    EXPECT_TRUE(zeile(w, 1, 49.3).contains(QStringLiteral("78.7 in"))) << qPrintable(zeile(w, 1, 49.3));
    EXPECT_TRUE(zeile(w, 2, 95.1).contains(QStringLiteral("Z[in] X[mil] Y[mil]"))) << qPrintable(zeile(w, 2, 95.1));
    // MP 2: 1000 mm is 39.4 in, and 1.081 mil is about 0.0275 mm.
    EXPECT_TRUE(zeile(w, 2, 97 + 12.1).startsWith(QStringLiteral("B 2 39.4 1.081"))) << qPrintable(zeile(w, 2, 109.1));
    // The angle line ends where it does in mm: both scales are in mil.
    DruckAufzeichnung a;
    ASSERT_TRUE(p_ProtokollDrucken(a, m->a, QString()));
    ASSERT_TRUE(winkelLinie(a, 115.37));
}

TEST_F(PProtokoll, AlleLinienAuchNurInYGemessen)
{
    messung(3, QStringLiteral("CCW"));
    // B holds only Y readings; C is a full line and current at the start.
    for (int i = 1; i <= 3; ++i)
        m->x.Werte[std::size_t(i)] = LeerWert;
    ASSERT_TRUE(p_SetML(m->a, 3));
    m->werte(m->x, {0.0, 0.001, 0.002});
    m->werte(m->y, {0.0, 0.001, 0.002});
    m->kopf.LinienKopf_P.LinienName = QStringLiteral("Linie C mit einem recht langen Namen");
    m->kopf.DruckSchalter_P.Messlinien = -1;
    ASSERT_TRUE(drucke(pdf()));
    EXPECT_EQ(m->kopf.LinienKopf_P.LinienNr, 3);
    EXPECT_EQ(m->x.Werte[2], 0.001);
    // Two pages per line, diagram then table, for A, B and C.
    ASSERT_EQ(pdfSeiten(pdf()), 6);
    const auto w = pdfWoerter(pdf());
    for (int s = 1; s <= 6; ++s)
        EXPECT_TRUE(findeWortBei(w, s, QString::number(s).rightJustified(2, '0'), 188, 275.3, 8)) << s;
    EXPECT_TRUE(zeile(w, 1, 69.9).startsWith(QStringLiteral("XA-Diagram:")));
    EXPECT_TRUE(zeile(w, 3, 69.9).startsWith(QStringLiteral("XB-Diagram:")));
    // B has no X readings, so both its angle and its table cells print "?.?".
    EXPECT_TRUE(zeile(w, 3, 74.9).contains(QStringLiteral("c ?.?°"))) << qPrintable(zeile(w, 3, 74.9));
    EXPECT_TRUE(zeile(w, 4, 97 + 6.1).startsWith(QStringLiteral("B 1 0.0 ?.?"))) << qPrintable(zeile(w, 4, 103.1));
    // The line name after the title, its first 20 characters.
    EXPECT_TRUE(zeile(w, 5, 69.9).contains(QStringLiteral("/ Linie C mit einem r"))) << qPrintable(zeile(w, 5, 69.9));
    // The rest of the name is absent, so the name is cut rather than wrapped.
    EXPECT_FALSE(zeile(w, 5, 69.9).contains(QStringLiteral("recht")));
}

TEST_F(PProtokoll, OhneBezugsgeradeKeinWinkel)
{
    // A reference line without two readings in Y has no fit: line B shows
    // no Y angle and no Y angle line, as in the window.
    messung(3, QStringLiteral("CCW"));
    // Clearing the fit of the Y reference is enough to remove the Y angle.
    m->y.Regression_P.Gueltig = 0;
    DruckAufzeichnung a;
    ASSERT_TRUE(p_ProtokollDrucken(a, m->a, QString()));
    EXPECT_TRUE(winkelLinie(a, 115.37));
    EXPECT_FALSE(winkelLinie(a, 217.37));
    // The print leaves its values in pPrintSnapshot, which can be read after it returns.
    EXPECT_EQ(pPrintSnapshot().y.StatBlock_P.Winkel, LeerWert);
    EXPECT_NE(pPrintSnapshot().x.StatBlock_P.Winkel, LeerWert);
}

TEST_F(PProtokoll, LinieMit120MPsHatSeiteVier)
{
    messung(2, QStringLiteral("CCW"), 120);
    // Only the third print switch is set; the resulting four pages are exactly
    // p_TabellenSeiten(120).
    m->kopf.DruckSchalter_P = {0, 0, -1, 0, 0};
    ASSERT_TRUE(drucke(pdf()));
    ASSERT_EQ(pdfSeiten(pdf()), 4);
    const auto w = pdfWoerter(pdf());
    // Pages 1 to 3 hold 27 + 37 + 36 = 100 rows. Row 36 of page 3 is at 32 + 216 = 248.1, and page
    // 4 starts with MP 101 at 38.1.
    EXPECT_TRUE(zeile(w, 3, 32 + 36 * 6 + 0.1).startsWith(QStringLiteral("B 100 "))) << qPrintable(zeile(w, 3, 248.1));
    EXPECT_TRUE(zeile(w, 4, 38.1).startsWith(QStringLiteral("B 101 "))) << qPrintable(zeile(w, 4, 38.1));
    EXPECT_TRUE(zeile(w, 4, 32 + 20 * 6 + 0.1).startsWith(QStringLiteral("B 120 "))) << qPrintable(zeile(w, 4, 152.1));
    // 251 MPs: 27 + 37 + 36 on pages 1 to 3, then 37, 37, 37, 37 and 3.
    EXPECT_EQ(p_TabellenSeiten(251), 8);
    // 137 = 100 + 37 fills page 4 exactly, and one more MP opens page 5.
    EXPECT_EQ(p_TabellenSeiten(137), 4);
    EXPECT_EQ(p_TabellenSeiten(138), 5);
}

TEST_F(PProtokoll, ToleranzMarkenEigeneUndParallele)
{
    messung(2, QStringLiteral("CCW"));
    PPrintSnapshot& p = pPrintSnapshot();
    p.massArt = 0;
    AchsDaten_P a;
    a.StatBlock_P.Min = -0.01;
    a.StatBlock_P.Max = 0.02;
    a.StatBlock_P.TolWerte_P.Gesamt = 0.02;
    a.StatBlock_P.TolWerte_P.ParallelGesamt = 0.025;
    struct Fall {
        int gerOderPar, linie, bezug;
        double wert;
        const char* marke;
    };
    const Fall faelle[] = {
        {-1, 2, 0, 0.0101, " *0"}, {-1, 2, 1, 0.0101, " *1"}, {-1, 2, 2, -0.0001, " *2"},
        {0, 1, 1, -0.0101, " *1"}, {0, 2, 1, 0.0151, " *0"},  {0, 2, 1, 0.0149, ""},
        {0, 2, 2, -0.0051, " *2"}, {0, 2, 0, 0.0151, " *0"},
    };
    for (const Fall& f : faelle) {
        p.kopf.AnzeigeSchalter_P.GerOderPar = Integer(f.gerOderPar);
        p.kopf.LinienKopf_P.LinienNr = Integer(f.linie);
        a.StatBlock_P.ToleranzBezug = Integer(f.bezug);
        EXPECT_EQ(p_ToleranzMarke(f.wert, a), QString::fromLatin1(f.marke)) << f.gerOderPar << f.linie << f.bezug;
    }
    // With a parallel tolerance of 0, even 0.5 gets no marker under the last case's settings.
    a.StatBlock_P.TolWerte_P.ParallelGesamt = 0;
    EXPECT_EQ(p_ToleranzMarke(0.5, a), QString());
}

TEST_F(PProtokoll, NichtLesbarerSpeicherUndLeereLinienGebenKeinePdf)
{
    messung(2, QStringLiteral("CCW"));
    m->kopf.DruckSchalter_P.Messlinien = -1;
    // The store path lies in a directory that does not exist. The print still returns true, but it
    // writes no file and raises a message box.
    m->a.speicherPfad = m->pfad(QStringLiteral("fehlt/LUNQAR.TMP"));
    EXPECT_TRUE(drucke(pdf()));
    EXPECT_FALSE(QFileInfo::exists(pdf()));
    EXPECT_FALSE(msg.script.boxes.empty());

    // Every line without a reading: nothing to print, no file.
    messung(2, QStringLiteral("CCW"));
    for (int i = 1; i <= 3; ++i)
        m->x.Werte[std::size_t(i)] = m->y.Werte[std::size_t(i)] = LeerWert;
    ASSERT_TRUE(p_SetML(m->a, 1));
    for (int i = 1; i <= 3; ++i)
        m->x.Werte[std::size_t(i)] = m->y.Werte[std::size_t(i)] = LeerWert;
    m->kopf.DruckSchalter_P.Messlinien = -1;
    EXPECT_TRUE(drucke(pdf()));
    EXPECT_FALSE(QFileInfo::exists(pdf()));

    // The current line alone prints its placeholders.
    m->kopf.DruckSchalter_P.Messlinien = 0;
    ASSERT_TRUE(drucke(pdf()));
    const auto w = pdfWoerter(pdf());
    const QString box = zeile(w, 1, 69.9);
    EXPECT_TRUE(box.contains(QStringLiteral("x ?.?"))) << qPrintable(box);
    EXPECT_TRUE(box.contains(QStringLiteral("R ?.?"))) << qPrintable(box);
}

// Where no line can be kept (no store), "all lines" prints the current line,
// the only one there is, without a box.
TEST_F(PProtokoll, OhneSpeicherDruecktAlleLinienDieAktuelle)
{
    messung(2, QStringLiteral("CCW"));
    m->a.speicherPfad.clear();
    m->kopf.DruckSchalter_P.Messlinien = 0;
    // Earlier boxes are cleared so that the check at the end sees only those raised by these two
    // prints.
    msg.script.boxes.clear();
    DruckAufzeichnung eine;
    ASSERT_TRUE(p_ProtokollDrucken(eine, m->a, QString()));
    m->kopf.DruckSchalter_P.Messlinien = -1;
    DruckAufzeichnung alle;
    ASSERT_TRUE(p_ProtokollDrucken(alle, m->a, QString()));
    EXPECT_GT(alle.seiten, 0);
    EXPECT_EQ(alle.seiten, eine.seiten);
    EXPECT_TRUE(msg.script.boxes.empty());
}

TEST_F(PProtokoll, SechsundzwanzigLinienMit251MPs)
{
    messung(3, QStringLiteral("CW"), 251);
    for (int n = 3; n <= 26; ++n) {
        ASSERT_TRUE(p_SetML(m->a, n));
        for (int i = 1; i <= 251; ++i) {
            m->x.Werte[std::size_t(i)] = 0.0001 * i * n;
            m->y.Werte[std::size_t(i)] = -0.0001 * i;
        }
    }
    m->kopf.DruckSchalter_P.Messlinien = -1;
    DruckAufzeichnung a;
    ASSERT_TRUE(p_ProtokollDrucken(a, m->a, QString()));
    // Nine pages per line: one diagram page plus p_TabellenSeiten(251) = 8 table pages.
    EXPECT_EQ(a.seiten, 26 * 9);
    EXPECT_TRUE(a.beendet);
    // After printing every line, the line set last, 26, is still current.
    EXPECT_EQ(m->kopf.LinienKopf_P.LinienNr, 26);
}

} // namespace
