// Line navigation and the evaluation mode of the parallelism window without
// the window: plain checkable actions stand for the toolbar keys.
#include "common/test_support.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "parallelism/p_dokument.h"
#include "parallelism/p_linienspeicher.h"
#include "parallelism/ui/parallel_linien.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QHash>
#include <memory>

using namespace lunqar;
using lunqar::ui::PLinien;
using lunqar::ui::PLinienAnschluss;

namespace {

class PLinienTest : public ::testing::Test {
protected:
    ScopedMessages msg;
    // The fixture owns these raw QAction pointers; TearDown deletes them with qDeleteAll.
    QHash<QString, QAction*> knoepfe;
    std::unique_ptr<QAction> import;
    QStringList klicks;
    int aktuellerMP = 0;
    std::unique_ptr<PLinien> l;

    void SetUp() override
    {
        resetAppState();
        app().AktMessArt = MessArt::Parallelitaet;
        ParArbeit a = parArbeit();
        p_NeuesDokument(a);
        for (const char* k : {"BEZUG", "x", "s", "R", "t", "ISO", "ROH", "REF"}) {
            auto* q = new QAction(QString::fromLatin1(k));
            q->setCheckable(true);
            knoepfe.insert(QString::fromLatin1(k), q);
        }
        import = std::make_unique<QAction>();
        PLinienAnschluss an;
        an.knopf = [this](const QString& k) { return knoepfe.value(k); };
        // As the window's toolbar handler: BEZUG switches the evaluation mode.
        an.klick = [this](const QString& k) {
            klicks << k;
            if (k == QLatin1String("BEZUG"))
                l->setGerOrPar(knoepfe.value(k)->isChecked() ? 0 : -1);
        };
        // Only M_Import resolves to an action; any other menu name gives nullptr.
        an.menue = [this](const QString& n) { return n == QLatin1String("M_Import") ? import.get() : nullptr; };
        an.online = [] { return false; };
        an.setAktuellerMP = [this](int) { ++aktuellerMP; };
        l = std::make_unique<PLinien>(std::move(an));
    }
    void TearDown() override
    {
        qDeleteAll(knoepfe);
        ParArbeit a = parArbeit();
        p_SpeicherLoeschen(a);
        resetAppState();
    }
    // an reads a key's checked state and frei its enabled state, looked up by the same names as in
    // SetUp.
    bool an(const char* k) { return knoepfe.value(QString::fromLatin1(k))->isChecked(); }
    bool frei(const char* k) { return knoepfe.value(QString::fromLatin1(k))->isEnabled(); }
    int linie() const { return rec().ParKopf.LinienKopf_P.LinienNr; }
};

} // namespace

// A refused step returns false, beeps once and keeps the current line. The first refusal also
// leaves setAktuellerMP uncalled, and the second adds no click.
TEST_F(PLinienTest, MllAufDerBezugslinieUndMlrAufLinie26PiepenNur)
{
    EXPECT_FALSE(l->updateML(-1));
    EXPECT_EQ(msg.script.beeps, 1);
    EXPECT_EQ(linie(), 1);
    EXPECT_EQ(aktuellerMP, 0);
    // Steps forward one line at a time from 2 to MaxLinien, and each step must succeed.
    for (int n = 2; n <= MaxLinien; ++n) {
        ASSERT_TRUE(l->updateML(+1));
        ASSERT_EQ(linie(), n);
    }
    const int klicksVorher = int(klicks.size());
    EXPECT_FALSE(l->updateML(+1));
    EXPECT_EQ(msg.script.beeps, 2);
    EXPECT_EQ(linie(), MaxLinien);
    EXPECT_EQ(klicks.size(), klicksVorher);
    // Back along every line.
    for (int n = MaxLinien - 1; n >= 1; --n)
        ASSERT_TRUE(l->updateML(-1));
    EXPECT_EQ(linie(), 1);
}

TEST_F(PLinienTest, BezugslinieGibtBezugFreiMesslinieFolgtDerGueltigenBezugsgeraden)
{
    // Line 1: BEZUG released and disabled, each line by itself, import allowed.
    knoepfe["BEZUG"]->setChecked(true);
    ASSERT_TRUE(l->updateML(0));
    EXPECT_FALSE(an("BEZUG"));
    EXPECT_FALSE(frei("BEZUG"));
    EXPECT_TRUE(import->isEnabled());
    EXPECT_EQ(rec().ParKopf.AnzeigeSchalter_P.GerOderPar, -1);
    EXPECT_TRUE(klicks.contains("BEZUG"));

    // Line 2 while the reference line has no fit: BEZUG keeps its state.
    ASSERT_TRUE(l->updateML(+1));
    EXPECT_FALSE(import->isEnabled());
    EXPECT_FALSE(an("BEZUG"));
    EXPECT_FALSE(frei("BEZUG"));
    EXPECT_EQ(rec().ParKopf.AnzeigeSchalter_P.GerOderPar, -1);

    // The reference line measured and stored: line 2 is evaluated against it.
    ASSERT_TRUE(l->updateML(-1));
    for (int i = 1; i <= rec().ParKopf.MPBlock.AnzMPs; ++i) {
        rec().ParX.Werte[size_t(i)] = 0.001 * i;
        rec().ParY.Werte[size_t(i)] = -0.002 * i;
    }
    knoepfe["x"]->setChecked(true);
    rec().ParKopf.AnzeigeSchalter_P.x = -1;
    rec().ParKopf.Auswertung = 0;
    klicks.clear();
    ASSERT_TRUE(l->updateML(+1));
    ASSERT_EQ(rec().ParDatei.X.Regression_P.Gueltig, -1);
    EXPECT_TRUE(an("BEZUG"));
    EXPECT_TRUE(frei("BEZUG"));
    EXPECT_EQ(rec().ParKopf.AnzeigeSchalter_P.GerOderPar, 0);
    EXPECT_FALSE(an("x"));
    EXPECT_EQ(rec().ParKopf.AnzeigeSchalter_P.x, 0);
    for (const char* k : {"x", "s", "R", "ROH", "REF"})
        EXPECT_FALSE(frei(k)) << k;
    EXPECT_TRUE(frei("t"));
    EXPECT_TRUE(frei("ISO"));
    EXPECT_TRUE(an("ISO"));
    EXPECT_EQ(rec().ParKopf.Auswertung, 1);
    EXPECT_TRUE(klicks.contains("ISO"));
    EXPECT_TRUE(klicks.contains("x"));

    // BEZUG released on the measuring line: keys usable again, none pressed again.
    knoepfe["BEZUG"]->setChecked(false);
    // Called as the toolbar handler would be; the x key stays released after being enabled.
    l->setGerOrPar(-1);
    EXPECT_EQ(rec().ParKopf.AnzeigeSchalter_P.GerOderPar, -1);
    for (const char* k : {"x", "s", "R", "ROH", "REF"})
        EXPECT_TRUE(frei(k)) << k;
    EXPECT_FALSE(an("x"));
}

// The t switch copies the key's checked state (-1 or 0) whenever the line is entered or the mode
// is set.
TEST_F(PLinienTest, ToleranzSchalterFolgtDerTasteT)
{
    knoepfe["t"]->setChecked(true);
    ASSERT_TRUE(l->updateML(0));
    EXPECT_EQ(rec().ParKopf.AnzeigeSchalter_P.t, -1);
    knoepfe["t"]->setChecked(false);
    l->setGerOrPar(-1);
    EXPECT_EQ(rec().ParKopf.AnzeigeSchalter_P.t, 0);
}

TEST_F(PLinienTest, LinienwechselBeendetEinZiehen)
{
    // Aktiv -1 with MP 251 stands for a drag in progress; any line change resets both to 0.
    ZMausStatus& z = rec().ZMaus_P;
    z.Aktiv = -1;
    z.MP = 251;
    ASSERT_TRUE(l->updateML(+1));
    EXPECT_EQ(z.Aktiv, 0);
    EXPECT_EQ(z.MP, 0);
}

// Leaving a line stores its name and readings, and entering a line loads the stored ones, so each
// line gets back exactly what it had when it was left.
TEST_F(PLinienTest, LinienKommenMitIhrenWertenUndNamenZurueck)
{
    rec().ParKopf.LinienKopf_P.LinienName = QStringLiteral("Bett");
    rec().ParX.Werte[1] = 0.011;
    ASSERT_TRUE(l->updateML(+1));
    EXPECT_NE(rec().ParKopf.LinienKopf_P.LinienName.text(), QStringLiteral("Bett"));
    rec().ParKopf.LinienKopf_P.LinienName = QStringLiteral("Ständer");
    rec().ParX.Werte[1] = 0.022;
    ASSERT_TRUE(l->updateML(-1));
    EXPECT_EQ(rec().ParKopf.LinienKopf_P.LinienName.text(), QStringLiteral("Bett"));
    EXPECT_DOUBLE_EQ(rec().ParX.Werte[1], 0.011);
    ASSERT_TRUE(l->updateML(+1));
    EXPECT_EQ(rec().ParKopf.LinienKopf_P.LinienName.text(), QStringLiteral("Ständer"));
    EXPECT_DOUBLE_EQ(rec().ParX.Werte[1], 0.022);
}

// A damaged stored line starts as a new line: after the box the window is on
// it as on any other line, so an import or a zoom never acts on the line left.
TEST_F(PLinienTest, EineBeschaedigteLinieWirdAlsNeueLinieAktuell)
{
    ASSERT_TRUE(l->updateML(+1));
    ASSERT_TRUE(l->updateML(+1)); // line 2 stored
    rec().ParX.Werte[1] = 0.033;
    ASSERT_TRUE(l->updateML(-1));
    ASSERT_TRUE(l->updateML(-1));
    ASSERT_EQ(linie(), 1);
    EXPECT_TRUE(import->isEnabled());
    {
        QFile f(parArbeit().speicherPfad);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_GE(f.size(), 2 * 6126);
        ASSERT_TRUE(f.seek(6126));
        f.write(QByteArray(6126, '\0'));
    }
    // This is set to 0.5 so the check below shows that the damaged line starts fresh, with the
    // range reset to 0.0.
    rec().ParX.Bereich.LetzterBereich = 0.5;
    const int mpVorher = aktuellerMP;
    ASSERT_TRUE(l->updateML(+1));
    EXPECT_EQ(linie(), 2);
    ASSERT_EQ(msg.script.boxes.size(), 1u);
    EXPECT_TRUE(msg.script.boxes[0].text.endsWith(DicFormat(8643, {"2"})));
    EXPECT_FALSE(import->isEnabled());
    EXPECT_EQ(aktuellerMP, mpVorher + 1);
    EXPECT_EQ(rec().ParX.Bereich.LetzterBereich, 0.0);
    EXPECT_EQ(rec().ParX.Werte[1], LeerWert);
    EXPECT_EQ(rec().ParKopf.MPBlock.AnzMPs, rec().ParDatei.MPMess.AnzMPs);
}
