// The parallelism and squareness settings: what the dialog shows of a fresh
// settings file, the rows it writes for each kind, the entry checks and what
// a hand-edited file holds outside its lists.
#include "einstellungs_fixture.h"
#include "../parallelism/p_testdaten.h"

#include "core/app_state.h"
#include "core/offene_fenster.h"
#include "core/ui/main_window.h"
#include "settings/p_einstellungen.h"
#include "settings/ui/form_options_p.h"
#include "settings/ui/wire_settings.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QTimer>

namespace lunqar::test {
namespace {

using ui::EinstellungsDialog;
using ui::FormOptionsP;

// Adds nothing to EinstellungsTest and only groups the parallelism and squareness dialog's tests.
class PDialog : public EinstellungsTest {};

// A parallelism window as the settings see it.
class OffenesParallel : public OffenesFenster {
public:
    // Reports the window as idle; the other three overrides do nothing. It is registered under the
    // parallelism kind in the open-measurement test.
    bool untaetig() const override { return true; }
    void instrumenteFreigeben() override {}
    void instrumenteWiederOnline() override {}
    void nachVorn() override {}
};

TEST_F(PDialog, FrischeDateiZeigtDieVorgaben)
{
    standardBaum();
    app().AktMessArt = MessArt::Parallelitaet;
    // With a fresh tree, distances show one decimal, the pentaprism error two, and times whole
    // numbers. X plane, counter-clockwise and Prio95 are preset, and OK stays disabled until an
    // edit.
    FormOptionsP d;
    const std::pair<int, const char*> erwartet[] = {{PFeld::BasisAnz, "6"}, {PFeld::BasisDistanz, "2500.0"},
                                                    {PFeld::MessAnz, "5"},  {PFeld::MessDistanz, "2000.0"},
                                                    {PFeld::Penta, "0.00"}, {PFeld::ZeitMin, "5"},
                                                    {PFeld::ZeitMax, "10"}};
    for (auto [feld, text] : erwartet)
        EXPECT_EQ(d.feld(feld)->text(), text) << feld;
    EXPECT_TRUE(d.schalter(PName::EbeneX)->isChecked());
    EXPECT_FALSE(d.schalter(PName::EbeneY)->isChecked());
    EXPECT_TRUE(d.schalter(PName::Ccw)->isChecked());
    EXPECT_TRUE(d.schalter(PName::Prio95)->isChecked());
    EXPECT_FALSE(d.befehl(EinstellungsDialog::Ok)->isEnabled());
    EXPECT_TRUE(d.windowTitle().endsWith(": Parallelism"));
    EXPECT_EQ(d.findChild<QLabel*>("lblTolParallel")->text(), "Parallelism tolerance:");
    // No parallelism window is open, so the port is editable.
    EXPECT_TRUE(d.feld(PFeld::PortNr)->isEnabled());
}

TEST_F(PDialog, EbeneUndRichtungNurBeiGenauemText)
{
    standardBaum();
    // Lowercase "x" and "ccw" do not count as a match, so pLaden chooses the Y plane and
    // clockwise. The squareness test below shows that the dialog stores "Y" and "CW".
    setzen("LunqarInfo", "MessEbene", "x");
    setzen("LunqarInfo", "WinkelRichtung", "ccw");
    const DialogWerte w = pLaden(MessArt::Parallelitaet, 0);
    EXPECT_FALSE(w.schalter.value(PName::EbeneX));
    EXPECT_TRUE(w.schalter.value(PName::EbeneY));
    EXPECT_FALSE(w.schalter.value(PName::Ccw));
    EXPECT_TRUE(w.schalter.value(PName::Cw));
}

// An emptied pentaprism box is stored empty, shows empty again, and an
// untouched OK keeps it so.
TEST_F(PDialog, LeererPentafehlerBleibtLeer)
{
    standardBaum();
    setzen("LunqarInfo", "PentaFehler", "");
    FormOptionsP d;
    EXPECT_EQ(d.feld(PFeld::Penta)->text(), "");
    // The untouched OK leaves the emptied row empty and does not restore a default such as "0.00".
    d.druecken(EinstellungsDialog::Ok);
    EXPECT_EQ(wert("LunqarInfo", "PentaFehler"), "");
}

TEST_F(PDialog, RechtwinkligkeitSchreibtNurIhreZeilen)
{
    standardBaum();
    // ini() takes a snapshot of every section and key, compared against the file after the save.
    const auto vorher = ini();
    app().AktMessArt = MessArt::Rechtwinkligkeit;
    FormOptionsP d;
    EXPECT_TRUE(d.windowTitle().endsWith(": Squareness"));
    EXPECT_EQ(d.findChild<QLabel*>("lblTolParallel")->text(), "Squareness tolerance:");
    d.schalter(PName::EbeneY)->setChecked(true);
    d.schalter(PName::Cw)->setChecked(true);
    // Typed with a comma; it is stored as "2,35" as typed.
    d.feld(PFeld::Penta)->setText("2,35");
    d.druecken(EinstellungsDialog::Ok);
    ASSERT_TRUE(m_msgs.script.boxes.empty());
    const auto nachher = ini();
    // Squareness rows go to the _R sections.
    EXPECT_EQ(wert("Bezugslinie_R", "AnzMPs"), "6");
    EXPECT_EQ(wert("Bezugslinie_R", "Distanz"), "2500.0");
    EXPECT_EQ(wert("Toleranz_R", "ToleranzBezug"), "1");
    EXPECT_EQ(wert("MessInfo_R", "SFAK"), " 1");
    EXPECT_EQ(wert("LunqarInfo", "MessEbene"), "Y");
    EXPECT_EQ(wert("LunqarInfo", "WinkelRichtung"), "CW");
    EXPECT_EQ(wert("LunqarInfo", "PentaFehler"), "2,35");
    // Every written row is one of the 46 and nothing else changed.
    QSet<QString> zeilenDesDialogs;
    // Called with empty values, pZeilen yields the rows the dialog writes for squareness. Only
    // their section/key names are collected here, and there are 46 of them.
    for (const ProfilEintrag& z : pZeilen(DialogWerte{}, MessArt::Rechtwinkligkeit, false, 0))
        zeilenDesDialogs.insert(z.sektion + "/" + z.schluessel);
    EXPECT_EQ(zeilenDesDialogs.size(), 46);
    for (auto s = nachher.begin(); s != nachher.end(); ++s)
        for (auto k = s.value().begin(); k != s.value().end(); ++k)
            if (vorher.value(s.key()).value(k.key(), "<none>") != k.value()) {
                EXPECT_TRUE(zeilenDesDialogs.contains(s.key() + "/" + k.key())) << s.key().toStdString() << " "
                                                                                 << k.key().toStdString();
            }
    // Each parallelism (_P) section stays exactly as it was.
    for (auto s = vorher.begin(); s != vorher.end(); ++s)
        if (s.key().endsWith("_P")) {
            EXPECT_EQ(nachher.value(s.key()), s.value()) << s.key().toStdString();
        }
}

TEST_F(PDialog, ParallelitaetSchreibtDieP_Sektionen)
{
    standardBaum();
    const auto vorher = ini();
    app().AktMessArt = MessArt::Parallelitaet;
    FormOptionsP d;
    // The base count "12" goes to Bezugslinie_P, and no _R section changes.
    d.feld(PFeld::BasisAnz)->setText("12");
    d.druecken(EinstellungsDialog::Ok);
    EXPECT_EQ(wert("Bezugslinie_P", "AnzMPs"), "12");
    for (auto s = vorher.begin(); s != vorher.end(); ++s)
        if (s.key().endsWith("_R")) {
            EXPECT_EQ(ini().value(s.key()), s.value()) << s.key().toStdString();
        }
}

TEST_F(PDialog, EintragspruefungenDerBoxen)
{
    // Each case gives the field id, the typed text, whether the check accepts it, and the text
    // after the check.
    struct Fall {
        int feld;
        const char* eingabe;
        bool angenommen;
        const char* danach;
    };
    // The pentaprism error takes a point or a comma but refuses -15.5 and 20, and blanks are
    // trimmed to "". 251 measuring points, a base distance of 99, port 17 and XGenau 0.2 are
    // refused. 1500 is rewritten "1500.0" and 0.02 becomes "0.020". TolMess + 2 and TolBasis + 1
    // address fields by their offset from those ids.
    const Fall faelle[] = {
        {PFeld::Penta, "2.35", true, "2.35"},   {PFeld::Penta, "2,35", true, "2,35"},
        {PFeld::Penta, "-15.5", false, "-15.5"}, {PFeld::Penta, "20", false, "20"},
        {PFeld::Penta, "  ", true, ""},          {PFeld::BasisAnz, "12", true, "12"},
        {PFeld::MessAnz, "251", false, "251"},   {PFeld::BasisDistanz, "99", false, "99"},
        {PFeld::MessDistanz, "1500", true, "1500.0"}, {PFeld::ParallelX, "", true, ""},
        {PFeld::TolMess + 2, "0.5", false, "0.5"}, {PFeld::TolBasis + 1, "0.02", true, "0.020"},
        {PFeld::PortNr, "17", false, "17"},      {PFeld::XGenau, "0.2", false, "0.2"},
    };
    for (const Fall& f : faelle) {
        m_msgs.script.boxes.clear();
        QString text = QString::fromLatin1(f.eingabe);
        // The third argument holds the texts of other fields and is empty here. PruefFolge reports
        // whether the text was accepted and, in setzen, any edits to other fields.
        const PruefFolge r = pFeldPruefen(f.feld, text, {}, 0);
        EXPECT_EQ(r.angenommen, f.angenommen) << f.feld << " " << f.eingabe;
        EXPECT_EQ(text, f.danach) << f.feld << " " << f.eingabe;
        EXPECT_EQ(m_msgs.script.boxes.size(), f.angenommen ? 0u : 1u) << f.feld << " " << f.eingabe;
    }
    // The minimum raises the maximum, the maximum lowers the minimum.
    QString t = "20";
    // A minimum of 20 above a maximum of 12 asks for the maximum to be set to "20".
    PruefFolge r = pFeldPruefen(PFeld::ZeitMin, t, {{PFeld::ZeitMax, "12"}}, 0);
    ASSERT_EQ(r.setzen.size(), 1u);
    EXPECT_EQ(r.setzen[0], std::make_pair(PFeld::ZeitMax, QString("20")));
    t = "8";
    // A maximum of 8 below a minimum of 10 asks for the minimum to be set to "8".
    r = pFeldPruefen(PFeld::ZeitMax, t, {{PFeld::ZeitMin, "10"}}, 0);
    ASSERT_EQ(r.setzen.size(), 1u);
    EXPECT_EQ(r.setzen[0], std::make_pair(PFeld::ZeitMin, QString("8")));
    // Bezeichnung has no check at all, unlike Penta.
    EXPECT_FALSE(pHatPruefung(PFeld::Bezeichnung));
    EXPECT_TRUE(pHatPruefung(PFeld::Penta));
}

TEST_F(PDialog, VonHandVerdorbeneWerteWerdenBegrenzt)
{
    standardBaum();
    // These are out-of-range values written by hand; the checks below show what pLaden makes of
    // each one.
    for (auto [sektion, key, wert] : {std::tuple{"MessInfo_P", "SFAK", "7"}, {"LunqarInfo", "NKStellen", "3"},
                                      {"Toleranz_P", "ToleranzBezug", "-5"}, {"LunqarInfo", "BaudRate", "9"},
                                      {"MessInfo_P", "Filter", "abc"}, {"Bezugslinie_P", "AnzMPs", "4000"},
                                      {"Messlinie_P", "Distanz", "-1"}, {"MessInfo_P", "MessZeitMin", "1e9"}})
        setzen(sektion, key, wert);
    // MassArt 1 switches the units: the labels read "[in]" and "[mil]", and the decimals list has
    // only two entries.
    app().MassArt = 1;
    const DialogWerte w = pLaden(MessArt::Parallelitaet, 1);
    // SFAK 7 comes back as 3, decimals 3 as index 1 (the last of two), a tolerance basis of -5 as
    // 0, and baud rate 9 as 2.
    EXPECT_EQ(w.liste.value(PName::Sfak), 3);
    EXPECT_EQ(w.liste.value(PName::AnzStellen), 1);
    EXPECT_EQ(w.liste.value(PName::TolBezug), 0);
    EXPECT_EQ(w.liste.value(PName::BpS), 2);
    EXPECT_EQ(w.liste.value(PName::Filter), 2);   // no number: the default
    // 4000 base points are limited to "250", a distance of -1 to "3.9", and a minimum time of 1e9
    // to "99".
    EXPECT_EQ(w.text.value(PFeld::BasisAnz), "250");
    EXPECT_EQ(w.text.value(PFeld::MessDistanz), "3.9");
    EXPECT_EQ(w.text.value(PFeld::ZeitMin), "99");
    app().AktMessArt = MessArt::Parallelitaet;
    FormOptionsP d;
    EXPECT_EQ(d.liste(PName::AnzStellen)->count(), 2);
    EXPECT_EQ(d.liste(PName::AnzStellen)->currentIndex(), 1);
    EXPECT_EQ(d.findChild<QLabel*>("Label6(10)")->text(), "[in]");
    EXPECT_EQ(d.findChild<QLabel*>("Label6(12)")->text(), "[mil]");
}

TEST_F(PDialog, OffeneMessungSchreibtDenPortNicht)
{
    standardBaum();
    // Reads the fixture's settings path from the environment before the measurement is made.
    const QString einstellungen = qEnvironmentVariable("LUNQAR_SETTINGS");
    ParMessung m(3);
    // The dialog reads the fixture's settings tree, not the measurement's own.
    EinstellungsDatei::setzen(einstellungen);
    // The stored port is 4, while the measurement's header is set to 7.
    setzen("LunqarInfo", "PortNr", "4");
    // neu(7, 800.0) sets up the measurement whose base count the dialog later shows as "7".
    m.neu(7, 800.0);
    m.kopf.KameraPort.PortNr = 7;
    m.x.Werte[1] = 0.01;   // a reading in the base line
    m.datei.X.TolML.ParallelGesamt = 0.004;
    // arbeit is a static hook that supplies the dialog's work data; pointing it at m.a makes this
    // measurement the open one. It is set back to parArbeit at the end.
    FormOptionsP::arbeit() = [&m] { return m.a; };
    OffenesParallel fenster;
    fensterAnmelden(MessArt::Parallelitaet, &fenster);
    // The current kind is squareness while the open window is registered as parallelism, and the
    // dialog still treats the measurement as open.
    app().AktMessArt = MessArt::Rechtwinkligkeit;
    {
        FormOptionsP d;
        // With a measurement open, the port and baud list are locked. The base count and the 0.004
        // tolerance come from the measurement, and the equidistant box is ticked and locked.
        EXPECT_FALSE(d.feld(PFeld::PortNr)->isEnabled());
        EXPECT_FALSE(d.liste(PName::BpS)->isEnabled());
        EXPECT_EQ(d.feld(PFeld::BasisAnz)->text(), "7");
        EXPECT_EQ(d.feld(PFeld::ParallelX)->text(), "0.004");
        EXPECT_TRUE(d.schalter("CheckzAquidistant")->isChecked());
        EXPECT_FALSE(d.schalter("CheckzAquidistant")->isEnabled());
        d.feld(PFeld::BasisAnz)->setText("9");
        m_msgs.script.antworten = {MsgAntwort::No};
        d.druecken(EinstellungsDialog::Uebernehmen);
        // One question (the base line), No keeps it; the settings are stored anyway.
        ASSERT_EQ(m_msgs.script.boxes.size(), 1u);
        EXPECT_EQ(m_msgs.script.boxes[0].titel, "LUNQAR parallelism measurement");
        // The measurement keeps its 7 points and its reading. The stored port stays "4" rather
        // than the header's 7, and the squareness row takes "9".
        EXPECT_EQ(m.kopf.MPBlock.AnzMPs, 7);
        EXPECT_EQ(m.x.Werte[1], 0.01);
        EXPECT_EQ(wert("LunqarInfo", "PortNr"), "4");
        EXPECT_EQ(wert("Bezugslinie_R", "AnzMPs"), "9");
    }
    FormOptionsP::arbeit() = [] { return parArbeit(); };
    fensterAbmelden(MessArt::Parallelitaet, &fenster);
}

TEST_F(PDialog, MenuebefehleSetzenDieArt)
{
    standardBaum();
    ui::MainWindow haupt;
    ui::wireSettings(haupt);
    // M_File_P sets kind 2 and M_File_R kind 3. Both open FormOptionsP, and only the title's
    // ending tells them apart.
    for (auto [befehl, art, ende] : {std::tuple{"M_File_P", 2, ": Parallelism"}, {"M_File_R", 3, ": Squareness"}}) {
        QAction* a = haupt.befehl(befehl);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isEnabled());
        app().AktMessArt = 0;
        const auto [name, titel] = befehlAusloesen(a);
        EXPECT_EQ(name, "FormOptionsP");
        EXPECT_TRUE(titel.endsWith(QString::fromLatin1(ende))) << titel.toStdString();
        EXPECT_EQ(app().AktMessArt, art);
    }
}

} // namespace
} // namespace lunqar::test
