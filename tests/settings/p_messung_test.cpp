// Applying the parallelism and squareness settings to an open measurement of
// its own (records and line store in a temporary folder): the two questions,
// which lines get the new geometry, mounting and filter of each line kind,
// the tolerance sets, and a line store that does not grow from asking.
#include "../parallelism/p_testdaten.h"

#include "core/app_state.h"
#include "parallelism/p_auswertung.h"
#include "settings/p_einstellungen.h"

#include <QFileInfo>
#include <algorithm>
#include <gtest/gtest.h>

namespace lunqar::test {
namespace {

// The dialog's values: base line 8 points over 1200 mm, measuring lines 4
// over 900 mm, mounting 2, filter 3, parallel tolerance X 0.02 mm.
DialogWerte werte()
{
    DialogWerte w;
    w.laden(PFeld::BasisAnz, "8", "8");
    w.laden(PFeld::BasisDistanz, "1200.0", "1200.0");
    w.laden(PFeld::MessAnz, "4", "4");
    w.laden(PFeld::MessDistanz, "900.0", "900.0");
    w.text[PFeld::ParallelX] = "0.020";
    w.text[PFeld::TolMess] = "0.010";
    w.laden(PFeld::XGenau, "0.0010", "0.001");
    w.laden(PFeld::ZeitMin, "7", "7");
    w.laden(PFeld::ZeitMax, "12", "12");
    w.liste[PName::Montage] = 2;
    w.liste[PName::Filter] = 3;
    w.liste[PName::AnzStellen] = 2;
    w.schalter[PName::Prio99] = true;
    return w;
}

struct Messung : ParMessung {
    ScopedMessages msgs;
    Messung()
    {
        neu(5, 400.0);
        kopf.KameraPort.Montage1 = 1;
        kopf.KameraPort.MontageN = 1;
        kopf.KameraPort.Filter1 = "1";
        kopf.KameraPort.FilterN = "1";
    }
    // Lines 1..k stored, line k current; readings where asked.
    void linien(int k, std::initializer_list<int> mitWert, bool nurY = false)
    {
        for (int n = 1; n <= k; ++n) {
            if (std::find(mitWert.begin(), mitWert.end(), n) != mitWert.end())
                (nurY ? y : x).Werte[2] = 0.005;
            if (n < k) {
                ASSERT_TRUE(p_SetML(a, n + 1));
            }
        }
    }
    qint64 linienImSpeicher() const { return QFileInfo(a.speicherPfad).size() / MLSatzGroesse; }
};

TEST(PMessung, OhneMesswertNeueGeometrieFuerBeideOhneFrage)
{
    Messung m;
    m.linien(3, {});
    const PAnwendung r = pMessungAnwenden(m.a, werte(), 0);
    EXPECT_TRUE(m.msgs.script.boxes.empty());
    EXPECT_TRUE(r.basisNeu);
    EXPECT_TRUE(r.messlinienNeu);
    EXPECT_EQ(m.datei.MPBasis.AnzMPs, 8);
    EXPECT_EQ(m.datei.MPMess.Distanz, 900.0);
    EXPECT_EQ(m.kopf.LinienKopf_P.LinienNr, 3);
    EXPECT_EQ(m.kopf.MPBlock.AnzMPs, 4);
    EXPECT_EQ(m.kopf.KameraPort.Montage1, 2);
    EXPECT_EQ(m.kopf.KameraPort.MontageN, 2);
    EXPECT_EQ(m.kopf.KameraPort.Filter.text(), "3");
    // Parallel tolerance in both sets of its axis, in mm.
    EXPECT_DOUBLE_EQ(m.datei.X.TolBasis.ParallelGesamt, 0.02);
    EXPECT_DOUBLE_EQ(m.datei.X.TolML.ParallelGesamt, 0.02);
    EXPECT_DOUBLE_EQ(m.datei.X.TolML.Gesamt, 0.01);
    EXPECT_EQ(m.datei.Y.TolML.ParallelGesamt, 0.0);
    EXPECT_DOUBLE_EQ(m.kopf.AdaptParameter.X_Genauigkeit, 0.001);
    EXPECT_EQ(m.kopf.AdaptParameter.MessZeitMin, 7);
    EXPECT_EQ(m.kopf.AdaptParameter.Beta1, -1);
    EXPECT_EQ(m.kopf.AdaptParameter.Beta5, 0);
    EXPECT_EQ(m.kopf.NKStellen, 2);
}

TEST(PMessung, JaZurBasisNeinZuDenMesslinien)
{
    Messung m;
    m.linien(7, {1, 7});
    m.msgs.script.antworten = {MsgAntwort::Yes, MsgAntwort::No};
    const PAnwendung r = pMessungAnwenden(m.a, werte(), 0);
    ASSERT_EQ(m.msgs.script.boxes.size(), 2u);
    EXPECT_EQ(m.msgs.script.beeps, 2);
    EXPECT_EQ(m.msgs.script.boxes[0].stil, MsgStil::YesNo | MsgStil::Information | 256);
    EXPECT_EQ(r.basis, PFrage::Ja);
    EXPECT_EQ(r.messlinien, PFrage::Nein);
    EXPECT_EQ(m.kopf.KameraPort.Montage1, 2);
    EXPECT_EQ(m.kopf.KameraPort.Filter1.text(), "3");
    EXPECT_EQ(m.kopf.KameraPort.MontageN, 1);
    EXPECT_EQ(m.kopf.KameraPort.FilterN.text(), "1");
    // Line 7 current: it keeps its reading, geometry and the mounting of its kind.
    EXPECT_EQ(m.kopf.LinienKopf_P.LinienNr, 7);
    EXPECT_EQ(m.x.Werte[2], 0.005);
    EXPECT_EQ(m.kopf.MPBlock.AnzMPs, 5);
    EXPECT_EQ(m.kopf.KameraPort.Montage, 1);
    EXPECT_EQ(m.datei.MPMess.AnzMPs, 5);
    // The lines that exist, the current one stored on the way, not 26.
    EXPECT_EQ(m.linienImSpeicher(), 7);
    // The base line is empty with the new geometry.
    ASSERT_EQ(p_LinieLesen(m.a, 1, m.ml), true);
    EXPECT_EQ(m.ml.MPBlock.AnzMPs, 8);
    EXPECT_EQ(m.ml.X[2], LeerWert);
}

TEST(PMessung, MesswerteNurInYZaehlenAuch)
{
    Messung m;
    m.linien(4, {3}, true);
    m.msgs.script.antworten = {MsgAntwort::No};
    const PAnwendung r = pMessungAnwenden(m.a, werte(), 0);
    EXPECT_EQ(r.basis, PFrage::Keine);
    EXPECT_EQ(r.messlinien, PFrage::Nein);
    EXPECT_TRUE(r.basisNeu);
    EXPECT_FALSE(r.messlinienNeu);
    ASSERT_EQ(m.msgs.script.boxes.size(), 1u);
}

TEST(PMessung, BasisMitEigenenPositionenBleibt)
{
    // The base line's positions were moved by hand: without readings it keeps
    // them, while the current measuring line is equidistant.
    Messung m;
    m.kopf.MPBlock.Z[3] += 1.0;
    m.linien(2, {});
    EXPECT_FALSE(pBasisAequidistant(m.a));
    EXPECT_TRUE(pMesslinienAequidistant(m.a));
    const PAnwendung r = pMessungAnwenden(m.a, werte(), 0);
    EXPECT_FALSE(r.basisNeu);
    EXPECT_TRUE(r.messlinienNeu);
    EXPECT_EQ(m.datei.MPBasis.AnzMPs, 5);
}

TEST(PMessung, ZollWerteInMillimeter)
{
    Messung m;
    m.linien(1, {});
    DialogWerte w = werte();
    w.text[PFeld::BasisDistanz] = "98.4";
    w.text[PFeld::ParallelX] = "2.00";
    pMessungAnwenden(m.a, w, 1);
    EXPECT_DOUBLE_EQ(m.datei.MPBasis.Distanz, 98.4 * 25.4);
    EXPECT_DOUBLE_EQ(m.datei.X.TolBasis.ParallelGesamt, 2.0 * 0.0254);
    EXPECT_DOUBLE_EQ(m.datei.X.TolML.ParallelGesamt, 2.0 * 0.0254);
}

TEST(PMessung, ZweiterDurchgangZeigtDieMessung)
{
    Messung m;
    m.linien(2, {});
    m.datei.X.TolML.ParallelGesamt = 0.015;
    m.kopf.SFak = 9;            // outside its list
    m.kopf.KameraPort.Filter = QStringLiteral("x");
    m.kopf.KameraPort.Montage = -4;
    m.kopf.MessTexte.Bediener = QStringLiteral("Huber");
    DialogWerte w;
    w.liste[PName::Filter] = 2;
    pAusKopf(w, m.a, 0);
    EXPECT_EQ(w.text.value(PFeld::ParallelX), "0.015");
    EXPECT_EQ(w.text.value(PFeld::ParallelY), "");
    EXPECT_EQ(w.text.value(PFeld::BasisDistanz), "400.0");
    EXPECT_EQ(w.liste.value(PName::Sfak), 3);
    EXPECT_EQ(w.liste.value(PName::Filter), 2);
    EXPECT_EQ(w.liste.value(PName::Montage), 0);
    EXPECT_EQ(w.text.value(PFeld::Bediener), "Huber");
}

} // namespace
} // namespace lunqar::test
