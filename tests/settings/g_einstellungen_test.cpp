// Straightness settings without widgets: loading with the dialog's defaults,
// held to their ranges; the stored forms of the 39 rows; the entry checks and
// what follows from them; applying to the open measurement.
#include "einstellungs_fixture.h"
#include "offene_messung.h"
#include "common/test_support.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/einstellungen.h"
#include "core/formate.h"
#include "core/leerwert.h"
#include "settings/g_einstellungen.h"
#include "straightness/mp_positionen.h"

namespace lunqar::test {
namespace {

using namespace GFeld;

class GEinstellungen : public EinstellungsTest {};

// Fresh settings: the dialog shows the defaults the straightness window
// starts a measurement with (the settings table's), adaptive measuring on.
TEST_F(GEinstellungen, LeererSpeicherZeigtDieVorgabenDesFensters)
{
    // The argument of gLaden selects the unit system. Here 0 gives metric texts. Below, 1 gives
    // imperial texts, where lengths are the millimetre values divided by 25.4: 2000.0 / 25.4 =
    // 78.74 shows as "78.7", and 500.0 / 25.4 = 19.69 shows as "19.7".
    const GGeladen g = gLaden(0);
    const DialogWerte& w = g.werte;
    EXPECT_EQ(w.text[AnzMPs], "11");
    EXPECT_EQ(w.text[Distanz], "2000.0");
    EXPECT_EQ(w.text[AeqDistanz], "500.0");
    // An empty total tolerance loads as an empty box in metric, but the imperial load shows it as
    // "0.00".
    EXPECT_EQ(w.text[XGesamt], "");
    EXPECT_EQ(w.text[XGenau], "0.0100");
    EXPECT_EQ(w.text[ZeitMax], "12");
    EXPECT_TRUE(w.schalter[GName::AdaptOn]);
    // The switch's default has to agree with einstellungWahr(E::G::AutoAdapt) on a fresh file, so
    // the dialog and the settings table cannot drift apart.
    EXPECT_EQ(w.schalter[GName::AdaptOn], einstellungWahr(E::G::AutoAdapt));
    EXPECT_EQ(w.text[ZeitMin], "6");
    EXPECT_EQ(w.text[Bezeichnung], "?");
    // List entries hold indices into the dialog's lists, not stored text, so they compare as plain
    // ints.
    EXPECT_EQ(w.liste[GName::RefMeth], 1);
    EXPECT_EQ(w.liste[GName::Sfak], 1);
    EXPECT_EQ(w.liste[GName::TolBezug], 1);
    EXPECT_EQ(w.liste[GName::Filter], 2);
    EXPECT_EQ(w.liste[GName::AnzStellen], 2);
    EXPECT_TRUE(w.schalter[GName::Prio95]);
    // g.arbeit carries the working values loaded alongside the texts, and the entry checks compare
    // against these.
    EXPECT_EQ(g.arbeit.AktAnzMPs, 11);
    EXPECT_DOUBLE_EQ(g.arbeit.AktDistanz, 2000.0);

    const GGeladen z = gLaden(1);
    EXPECT_EQ(z.werte.text[Distanz], "78.7");
    EXPECT_EQ(z.werte.text[AeqDistanz], "19.7");
    EXPECT_EQ(z.werte.text[XGesamt], "0.00");
    EXPECT_EQ(z.werte.text[XProEinheit], "0.0");
    EXPECT_EQ(z.werte.text[XGenau], "0.394");
    // In imperial the decimal-places list stands one index lower than in metric: 1 instead of 2.
    EXPECT_EQ(z.werte.liste[GName::AnzStellen], 1);
}

TEST_F(GEinstellungen, HandEditierteWerteWerdenGehalten)
{
    // A case names a list by name when liste is non-null, and then feld is -1 and unused.
    // Otherwise feld picks the text box to read.
    struct Fall {
        const char* sektion;
        const char* key;
        const char* wert;
        int feld;
        const char* liste;
        const char* erwartet;
    };
    // Out-of-range numbers are clamped to the nearer bound. AnzMPs 99999 becomes 250, MessZeitMax
    // -4 becomes 5, Filter 9 becomes 4 and -1 becomes 0, SFAK 0 becomes 1. Text holding no number
    // falls back to the default.
    const Fall faelle[] = {
        {"MessInfo_G", "AnzMPs", "99999", AnzMPs, nullptr, "250"},
        {"MessInfo_G", "AnzMPs", "abc", AnzMPs, nullptr, "11"},   // no number: the default
        {"MessInfo_G", "Distanz", "1e300", Distanz, nullptr, "60000.0"},
        {"MessInfo_G", "MessZeitMax", "-4", ZeitMax, nullptr, "5"},
        {"LunqarInfo", "PortNr", "77", PortNr, nullptr, "16"},
        {"MessInfo_G", "AnzSegment", "0", AnzSegment, nullptr, "0"},
        {"MessInfo_G", "Filter", "9", -1, GName::Filter, "4"},
        {"MessInfo_G", "Filter", "-1", -1, GName::Filter, "0"},
        {"MessInfo_G", "SFAK", "7", -1, GName::Sfak, "3"},
        {"MessInfo_G", "SFAK", "0", -1, GName::Sfak, "1"},
        {"MessInfo_G", "REF_METH", "2", -1, GName::RefMeth, "1"},
        {"Toleranz_G", "ToleranzBezug", "5", -1, GName::TolBezug, "2"},
        {"Toleranz_G", "XGesamt", "0.05", XGesamt, nullptr, "0.050"},
        {"Toleranz_G", "XProEinheit", "1000", XProEinheit, nullptr, "1000.0"},
    };
    // Each pass first empties the settings file, so only the one key of that case is set and
    // nothing leaks between cases.
    for (const Fall& f : faelle) {
        ASSERT_TRUE(m_umgebung.gueltig());
        ASSERT_TRUE(writeAll(m_umgebung.pfad("lunqar.ini"), ""));
        setzen(f.sektion, f.key, f.wert);
        const GGeladen g = gLaden(0);
        // Turning the list index into text lets one comparison serve both list and text cases.
        const QString ist = f.liste ? QString::number(g.werte.liste[f.liste]) : g.werte.text[f.feld];
        // The key and raw value are streamed only on failure, to name the case that broke.
        EXPECT_EQ(ist.toStdString(), f.erwartet) << f.key << "=" << f.wert;
    }
}

TEST_F(GEinstellungen, GespeicherteFormen)
{
    // The default tree supplies the stored port "4", which the first row has to write back
    // unchanged.
    standardBaum();
    GGeladen g = gLaden(0);
    DialogWerte w = g.werte;
    // The last argument of zeilenBilden is the unit system. Passing true as the third argument
    // drops two of the 39 rows.
    std::vector<ProfilEintrag> z = zeilenBilden(w, gSpeicherTabelle(), false, 0);
    ASSERT_EQ(z.size(), 39u);
    EXPECT_EQ(z[0].schluessel, "PortNr");
    EXPECT_EQ(z[0].wert, "4");       // the default tree's port, as stored
    // Filter, SFAK and REF_METH are stored with a leading blank, while ToleranzBezug and the text
    // rows are stored without one.
    EXPECT_EQ(z[1].wert, " 2");
    EXPECT_EQ(zeilenBilden(w, gSpeicherTabelle(), true, 0).size(), 37u);
    // Later passes overwrite entries of m, so each check sees the rows of the most recent build.
    QMap<QString, QString> m;
    for (const ProfilEintrag& e : z)
        m[e.schluessel] = e.wert;
    EXPECT_EQ(m["AnzMPs"], "11");
    EXPECT_EQ(m["Distanz"], "2000.0");
    EXPECT_EQ(m["Aeq_Distanz"], "500.0");
    EXPECT_EQ(m["Filter"], " 2");
    EXPECT_EQ(m["SFAK"], " 1");
    EXPECT_EQ(m["REF_METH"], " 1");
    EXPECT_EQ(m["XGesamt"], "");
    EXPECT_EQ(m["ToleranzBezug"], "1");

    // A changed list index becomes the stored number directly. For example, SFAK index 3 is
    // written as " 3" and ToleranzBezug 2 as "2".
    w.liste[GName::Sfak] = 3;
    w.liste[GName::TolBezug] = 2;
    w.liste[GName::RefMeth] = 0;
    w.text[Distanz] = "2500,5";   // a decimal comma is stored as a point
    for (const ProfilEintrag& e : zeilenBilden(w, gSpeicherTabelle(), false, 0))
        m[e.schluessel] = e.wert;
    EXPECT_EQ(m["SFAK"], " 3");
    EXPECT_EQ(m["ToleranzBezug"], "2");
    EXPECT_EQ(m["REF_METH"], " 0");
    EXPECT_EQ(m["Distanz"], "2500.5");

    // Imperial: untouched boxes write back what they were loaded from.
    w = gLaden(1).werte;
    // Untouched imperial boxes write back the metric text they came from. Distanz shows "78.7" but
    // stores "2000.0", not 78.7 × 25.4 = 1999.98.
    for (const ProfilEintrag& e : zeilenBilden(w, gSpeicherTabelle(), false, 1))
        m[e.schluessel] = e.wert;
    EXPECT_EQ(m["Distanz"], "2000.0");
    EXPECT_EQ(m["XGesamt"], "");
    EXPECT_EQ(m["X_Genauigkeit"], "0.01");
    // Edited imperial boxes are converted when stored. Distanz 100.0 × 25.4 gives " 2540". XGesamt
    // 2.00 × 0.0254 gives " 0.0508". XProEinheit is multiplied by 25.4.
    w.text[Distanz] = "100.0";
    w.text[XGesamt] = "2.00";
    w.text[XProEinheit] = "39.4";
    for (const ProfilEintrag& e : zeilenBilden(w, gSpeicherTabelle(), false, 1))
        m[e.schluessel] = e.wert;
    EXPECT_EQ(m["Distanz"], " 2540");
    EXPECT_EQ(m["XGesamt"], " 0.0508");
    EXPECT_DOUBLE_EQ(m["XProEinheit"].toDouble(), 39.4 * 25.4);
}

TEST_F(GEinstellungen, SchreibenInEinemZugOhneAndereZeilen)
{
    standardBaum();
    const QStringList vorher = zeilen();
    const DialogWerte w = gLaden(0).werte;
    // All 39 rows go out in one ProfileSchreiben call, which reports success as a bool.
    ASSERT_TRUE(ProfileSchreiben(zeilenBilden(w, gSpeicherTabelle(), false, 0)));
    // ini() keeps the raw text after "=", so a leading blank written by the dialog stays visible
    // here.
    const auto m = ini();
    EXPECT_EQ(m["MessInfo_G"]["AnzMPs"], "11");
    EXPECT_EQ(m["MessInfo_G"]["Distanz"], "2000.0");
    EXPECT_EQ(m["MessInfo_G"]["Filter"], " 2");
    EXPECT_EQ(m["MessInfo_G"]["SFAK"], " 1");
    EXPECT_EQ(m["MessInfo_G"]["REF_METH"], " 1");
    EXPECT_EQ(m["Toleranz_G"]["XGesamt"], "");
    EXPECT_EQ(m["Toleranz_G"]["ToleranzBezug"], "1");
    EXPECT_EQ(m["LunqarInfo"]["PortNr"], "4");
    // The dialog writes " 2"; the tree's row holds that value already and
    // keeps its bytes.
    EXPECT_EQ(m["LunqarInfo"]["BaudRate"], "2");
    // 39 rows written: the old lines stay, the new keys are the rows alone.
    int neu = 0;
    // Counts the lines after the write that were not in the file before, whether changed or added.
    for (const QString& z : zeilen())
        if (!vorher.contains(z))
            ++neu;
    // Counts every key in the file after the write, across all sections.
    int gesamt = 0;
    for (const auto& s : m)
        gesamt += int(s.size());
    // Counts the key lines the file held before the write.
    int alt = 0;
    for (const QString& z : vorher)
        if (z.contains('='))
            ++alt;
    // At most 39 keys can be new, because only the dialog's rows were written.
    EXPECT_LE(gesamt - alt, 39);
    // More than 30 lines must differ from before, so most of the rows really reached the file.
    EXPECT_GT(neu, 30);
}

struct PruefFall {
    int feld;
    const char* eingabe;
    bool angenommen;
    const char* text;
};

TEST_F(GEinstellungen, EingabePruefungenUndFolgen)
{
    // The checks compare against these working values and update them on acceptance, so their
    // order matters. A rejected entry leaves them as they were.
    GArbeitswerte w;
    w.AktAnzMPs = 6;
    w.AktDistanz = 2500.0;
    w.AktAeq_Distanz = 500.0;
    // felder supplies the current texts of other boxes for cross-checks, here the two measuring
    // times.
    QMap<int, QString> felder{{ZeitMax, "12"}, {ZeitMin, "10"}};

    // Rejected: one beep, the message, and nothing moves.
    QString t = "1";
    // A count of 1 lies below the permitted range 2..250, so it is rejected.
    PruefFolge f = gFeldPruefen(AnzMPs, t, w, felder, 0);
    EXPECT_FALSE(f.angenommen);
    EXPECT_TRUE(f.setzen.empty());
    EXPECT_EQ(w.AktAnzMPs, 6);
    // A rejection shows exactly one box through the scripted message service and one beep.
    ASSERT_EQ(m_msgs.script.boxes.size(), 1u);
    EXPECT_EQ(m_msgs.script.boxes[0].titel, "Invalid entry");
    EXPECT_EQ(m_msgs.script.boxes[0].text, "\r\nPermitted range: 2 .. 250");
    EXPECT_EQ(m_msgs.script.beeps, 1);
    t = "99999";
    EXPECT_FALSE(gFeldPruefen(AnzMPs, t, w, felder, 0).angenommen);
    EXPECT_EQ(w.AktAnzMPs, 6);

    t = "20";
    // An accepted count re-derives the spacing from the working distance: 2500.0 / (20 − 1) =
    // 131.58, shown as "131.6". f.setzen lists the other boxes to update.
    f = gFeldPruefen(AnzMPs, t, w, felder, 0);
    ASSERT_TRUE(f.angenommen);
    ASSERT_EQ(f.setzen.size(), 1u);
    EXPECT_EQ(f.setzen[0].first, AeqDistanz);
    EXPECT_EQ(f.setzen[0].second, "131.6");

    t = "11";
    // Accepting 11 updates w.AktAnzMPs, which the next checks divide by.
    gFeldPruefen(AnzMPs, t, w, felder, 0);
    t = "3000";
    // The entry is reformatted in place to "3000.0", and the spacing follows: 3000 / (11 − 1) =
    // 300.0.
    f = gFeldPruefen(Distanz, t, w, felder, 0);
    EXPECT_EQ(t, "3000.0");
    EXPECT_EQ(f.setzen[0].second, "300.0");
    t = "250";
    // Entering the spacing sets the distance instead: 250 × (11 − 1) = 2500.0.
    f = gFeldPruefen(AeqDistanz, t, w, felder, 0);
    EXPECT_EQ(f.setzen[0].first, Distanz);
    EXPECT_EQ(f.setzen[0].second, "2500.0");
    // Each probe works on a copy of w, so an accepted value cannot shift the bound for the next
    // probe.
    for (auto [e, ok] : {std::pair{"2496", false}, {"4", false}, {"2495", true}}) {
        GArbeitswerte probe = w;
        t = e;
        EXPECT_EQ(gFeldPruefen(AeqDistanz, t, probe, felder, 0).angenommen, ok) << e;
    }

    // The two measuring times keep their order.
    felder = {{ZeitMax, "12"}, {ZeitMin, "10"}};
    t = "20";
    // Raising the minimum time to 20 above the maximum of 12 pushes the maximum up to 20. Lowering
    // the maximum to 8, under the minimum of 10, pulls the minimum down to 8.
    f = gFeldPruefen(ZeitMin, t, w, felder, 0);
    ASSERT_EQ(f.setzen.size(), 1u);
    EXPECT_EQ(f.setzen[0], (std::pair<int, QString>{ZeitMax, "20"}));
    t = "8";
    f = gFeldPruefen(ZeitMax, t, w, felder, 0);
    ASSERT_EQ(f.setzen.size(), 1u);
    EXPECT_EQ(f.setzen[0], (std::pair<int, QString>{ZeitMin, "8"}));
    t = "3";
    EXPECT_TRUE(gFeldPruefen(ZeitMax, t, w, felder, 0).setzen.empty());

    // Tolerances.
    t = "0,05";
    // A decimal comma is accepted, and the text is rewritten with a point and three decimals.
    EXPECT_TRUE(gFeldPruefen(XGesamt, t, w, felder, 0).angenommen);
    EXPECT_EQ(t, "0.050");
    t = "12";
    // 12 lies outside the metric range of the total tolerance, yet the same text is accepted in
    // imperial, formatted as "12.00".
    EXPECT_FALSE(gFeldPruefen(XGesamt, t, w, felder, 0).angenommen);
    t = "";
    // An empty per-unit value is accepted, but letters are not.
    EXPECT_TRUE(gFeldPruefen(XWertPro, t, w, felder, 0).angenommen);
    t = "abc";
    EXPECT_FALSE(gFeldPruefen(XWertPro, t, w, felder, 0).angenommen);
    // Imperial accuracy keeps its three decimals.
    app().MassArt = 1;
    t = "0.004";
    EXPECT_TRUE(gFeldPruefen(XGenau, t, w, felder, 1).angenommen);
    EXPECT_EQ(t, "0.004");
    t = "4";
    EXPECT_FALSE(gFeldPruefen(XGenau, t, w, felder, 1).angenommen);
    t = "12";
    EXPECT_TRUE(gFeldPruefen(XGesamt, t, w, felder, 1).angenommen);
    EXPECT_EQ(t, "12.00");
    app().MassArt = 0;

    // The overlap's bound follows the last accepted point count.
    w.AktAnzMPs = 31;
    // The overlap has to stay below the last accepted point count: with 31 points, 30 passes,
    // while 31 and 1 are rejected. qvs follows acceptance in each case.
    for (auto [e, ok] : {std::pair{"30", true}, {"31", false}, {"1", false}}) {
        t = e;
        const PruefFolge g = gFeldPruefen(Ueberlappung, t, w, felder, 0);
        EXPECT_EQ(g.angenommen, ok) << e;
        EXPECT_EQ(g.qvs, ok) << e;
    }
    t = "0";
    // A segment count of 0 does not raise qvs.
    EXPECT_FALSE(gFeldPruefen(AnzSegment, t, w, felder, 0).qvs);
}

// The measuring-object tab and the multi-segment tab name one measuring
// object: fresh settings give both the window's defaults, and with the window
// open both follow its measurement (the multi-segment tab once kept the
// settings' count and length while the other showed the open measurement's).
TEST_F(GEinstellungen, BeideReiterNennenDasselbeMessobjekt)
{
    standardBaum();
    struct Fall {
        bool fensterOffen;
        const char* anzahl;
        const char* distanz;
    };
    // With the window closed, both tabs show the loaded defaults. With it open, they show the
    // header's 21 points over 3000.0 mm, spaced 3000 / (21 − 1) = 150.0.
    for (const Fall& f : {Fall{false, "11", "2000.0"}, Fall{true, "21", "3000.0"}}) {
        SCOPED_TRACE(f.fensterOffen);
        GGeladen g = gLaden(0);
        if (f.fensterOffen) {
            SharedRecords& r = app().records;
            r.GerKopf.MPBlock.AnzMPs = 21;
            r.GerKopf.MPBlock.Distanz = 3000.0;
            r.GerKopf.MPBlock.MPAbstand = 150.0;
            // Positions are filled from the header before gAusKopf copies the header into the
            // texts and working values.
            gs_MPPositionenSetzen(r.GerKopf);
            gAusKopf(g, r.GerKopf, r.GerX, r.GerY, 0);
        }
        EXPECT_EQ(g.werte.text[AnzMPs], f.anzahl);
        EXPECT_EQ(g.werte.text[Distanz], f.distanz);
        EXPECT_EQ(QString::number(g.arbeit.AktAnzMPs), f.anzahl);
        // The working values, formatted with "0.0", must equal the box texts, so both tabs read
        // the same numbers.
        EXPECT_EQ(Format(g.arbeit.AktDistanz, QStringLiteral("0.0")), f.distanz);
        EXPECT_EQ(Format(g.arbeit.AktAeq_Distanz, QStringLiteral("0.0")), g.werte.text[AeqDistanz]);
    }
}

class GMessungOffen : public EinstellungsTest {
protected:
    // Opens a straightness measurement with readings, loads the dialog over its header, then
    // chooses a new geometry (11 points over 2000.0), filter 3, mounting 2 and total tolerance
    // 0.020.
    void SetUp() override
    {
        EinstellungsTest::SetUp();
        standardBaum();
        SharedRecords& r = app().records;
        geradheitMitLesung(r);
        w = gLaden(0).werte;
        gAusKopf(w, r.GerKopf, r.GerX, r.GerY, 0);
        w.text[AnzMPs] = "11";
        w.text[Distanz] = "2000.0";
        w.liste[GName::Filter] = 3;
        w.liste[GName::Montage] = 2;
        w.text[XGesamt] = "0.020";
    }
    DialogWerte w;
};

TEST_F(GMessungOffen, FrageVorDemVerwerfenNeinBehaeltDieMessung)
{
    SharedRecords& r = app().records;
    // A single X reading makes the measurement non-empty, so applying has to ask first.
    r.GerX.Werte[2] = 0.01;
    m_msgs.script.antworten = {MsgAntwort::No};
    // Answering No returns Nein and leaves the readings, the point count, the filter, the mounting
    // and the tolerance as the measurement had them.
    EXPECT_EQ(gMessungAnwenden(w, 0, {}), GAnwendung::Nein);
    ASSERT_EQ(m_msgs.script.boxes.size(), 1u);
    EXPECT_EQ(m_msgs.script.boxes[0].titel, DicText(8020));
    EXPECT_EQ(m_msgs.script.boxes[0].text, DicText(8150));
    EXPECT_EQ(m_msgs.script.boxes[0].stil, 324);
    EXPECT_EQ(m_msgs.script.beeps, 1);
    EXPECT_EQ(r.GerX.Werte[2], 0.01);
    EXPECT_EQ(r.GerKopf.MPBlock.AnzMPs, 5);
    EXPECT_EQ(r.GerKopf.KameraPort.Filter.text(), "1");
    EXPECT_EQ(r.GerKopf.KameraPort.Montage, 1);
    EXPECT_DOUBLE_EQ(r.GerX.StatBlock_G.Gesamt, 0.02);
}

TEST_F(GMessungOffen, JaBeginntNeuMitDerNeuenGeometrie)
{
    SharedRecords& r = app().records;
    r.GerX.Werte[2] = 0.01;
    bool verborgen = false;
    m_msgs.script.antworten = {MsgAntwort::Yes};
    // Answering Yes runs the callback before the new geometry is taken over.
    EXPECT_EQ(gMessungAnwenden(w, 0, [&] { verborgen = true; }), GAnwendung::Ja);
    EXPECT_TRUE(verborgen);
    EXPECT_EQ(r.GerKopf.MPBlock.AnzMPs, 11);
    // The new spacing is 2000.0 / (11 − 1) = 200.0.
    EXPECT_DOUBLE_EQ(r.GerKopf.MPBlock.MPAbstand, 200.0);
    EXPECT_TRUE(gMessungLeer(r.GerKopf, r.GerX, r.GerY));
    EXPECT_EQ(gs_IstAequidistant(r.GerKopf), -1);
    EXPECT_EQ(r.GerKopf.KameraPort.Filter.text(), "3");
    EXPECT_EQ(r.GerKopf.KameraPort.Montage, 2);
}

TEST_F(GMessungOffen, NurYMesswerteWerdenAuchErfragt)
{
    // A reading in Y alone is also enough to make the measurement count as non-empty.
    app().records.GerY.Werte[3] = -0.02;
    EXPECT_FALSE(gMessungLeer(app().records.GerKopf, app().records.GerX, app().records.GerY));
    m_msgs.script.antworten = {MsgAntwort::No};
    EXPECT_EQ(gMessungAnwenden(w, 0, {}), GAnwendung::Nein);
    EXPECT_EQ(app().records.GerY.Werte[3], -0.02);
}

TEST_F(GMessungOffen, LeereMessungOhneFrage)
{
    SharedRecords& r = app().records;
    // Without readings, applying takes the settings over directly and shows no box.
    EXPECT_EQ(gMessungAnwenden(w, 0, {}), GAnwendung::OhneFrage);
    EXPECT_TRUE(m_msgs.script.boxes.empty());
    EXPECT_EQ(r.GerKopf.MPBlock.AnzMPs, 11);
    // Not equidistant: the geometry stays, filter and mounting are taken over.
    r.GerKopf.MPBlock.Z[3] += 1.0;
    w.text[AnzMPs] = "7";
    EXPECT_EQ(gMessungAnwenden(w, 0, {}), GAnwendung::OhneFrage);
    EXPECT_EQ(r.GerKopf.MPBlock.AnzMPs, 11);
    EXPECT_EQ(r.GerKopf.KameraPort.Montage, 2);
}

} // namespace
} // namespace lunqar::test
