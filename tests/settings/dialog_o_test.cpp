// The position settings: what the dialog shows and writes from the main
// menu, the checks of the automatic-measuring boxes, the header's automatic
// values, and the open position measurement's filter and mounting.
#include "einstellungs_fixture.h"

#include "core/app_state.h"
#include "core/binary_io.h"
#include "core/offene_fenster.h"
#include "core/ui/main_window.h"
#include "position/ui/form_position.h"
#include "settings/o_einstellungen.h"
#include "settings/ui/form_options_h.h"
#include "settings/ui/form_options_o.h"
#include "settings/ui/wire_settings.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace lunqar::test {
namespace {

using ui::EinstellungsDialog;
using ui::FormOptionsO;

// Adds nothing to EinstellungsTest and only groups the position dialog's tests under their own
// fixture name.
class ODialog : public EinstellungsTest {};

// A position-kind window with no measurement: untaetig answers true and the other three overrides
// do nothing. Registering it lets a test see how the dialogs behave when such a window is open.
class OffenePosition : public OffenesFenster {
public:
    bool untaetig() const override { return true; }
    void instrumenteFreigeben() override {}
    void instrumenteWiederOnline() override {}
    void nachVorn() override {}
};

TEST_F(ODialog, VomHauptfensterOkSchreibtDieEinstellungen)
{
    standardBaum();
    // With the position kind current and no position window open, the camera port, its baud list
    // and the automatic switch are locked, while the distance meter's port stays editable. The
    // open-measurement test below shows the reverse.
    app().AktMessArt = MessArt::Position;
    FormOptionsO d;
    EXPECT_EQ(d.feld(OFeld::PortNr)->text(), "4");
    EXPECT_FALSE(d.feld(OFeld::PortNr)->isEnabled());
    EXPECT_FALSE(d.liste(OName::BpS)->isEnabled());
    EXPECT_FALSE(d.schalter(OName::AutoOn)->isEnabled());
    EXPECT_FALSE(d.schalter(OName::AutoOn)->isChecked());
    EXPECT_TRUE(d.feld(OFeld::DistoPortNr)->isEnabled());
    EXPECT_TRUE(d.windowTitle().endsWith(": Position"));
    // An unchanged OK writes the whole set of position rows; the padded " 2", " 0" and " 1" are
    // the dialog's own format.
    d.druecken(EinstellungsDialog::Ok);
    EXPECT_EQ(wert("MessInfo_O", "Filter"), " 2");
    EXPECT_EQ(wert("MessInfo_O", "Montage"), " 0");
    EXPECT_EQ(wert("MessInfo_O", "SFAK"), " 1");
    EXPECT_EQ(wert("DruckInfo_O", "CheckXYDiagramm"), "0");
    EXPECT_EQ(wert("LunqarInfo", "PortNr"), "4");
    EXPECT_EQ(wert("LunqarInfo", "BaudRate"), "2");
    EXPECT_EQ(wert("LunqarInfo", "DistoPortNr"), "5");
    EXPECT_EQ(wert("LunqarInfo", "DistoBaudRate"), "0");
    // Only checks that some measurement-file path was stored, not which one.
    EXPECT_FALSE(wert("LunqarInfo", "PfadMessFile").isEmpty());
    EXPECT_TRUE(m_msgs.script.boxes.empty());
}

TEST_F(ODialog, EintragspruefungenDerAutomatik)
{
    // Each case gives the field id, the typed text, whether oFeldPruefen accepts it, and the text
    // afterwards, because the check may rewrite the text in place.
    struct Fall {
        int feld;
        const char* eingabe;
        bool angenommen;
        const char* danach;
    };
    // "9.30" becomes "09:30:00" and "1.2.24" becomes "01.02.24". "31.02.24" is refused, while
    // "29.02.24" passes because 2024 is a leap year. An empty start time passes but an empty stop
    // date does not. A blank point count is trimmed to "". 40000 or 0 points, an interval of 0 or
    // "abc", and a distance-meter interval of 26 are refused. "2,5" keeps its comma. Refused text
    // stays as typed.
    const Fall faelle[] = {
        {OFeld::StartZeit, "9.30", true, "09:30:00"}, {OFeld::StopZeit, "xyz", false, "xyz"},
        {OFeld::StartZeit, "", true, ""},             {OFeld::StartDatum, "31.02.24", false, "31.02.24"},
        {OFeld::StartDatum, "1.2.24", true, "01.02.24"}, {OFeld::StopDatum, "", false, ""},
        {OFeld::StopDatum, "29.02.24", true, "29.02.24"}, {OFeld::Punkte, "40000", false, "40000"},
        {OFeld::Punkte, " ", true, ""},               {OFeld::Punkte, "12", true, "12"},
        {OFeld::Punkte, "0", false, "0"},             {OFeld::Intervall, "0", false, "0"},
        {OFeld::Intervall, "abc", false, "abc"},      {OFeld::Intervall, "2,5", true, "2,5"},
        {OFeld::DistoIntervall, "26", false, "26"},   {OFeld::DistoPortNr, "3", true, "3"},
    };
    for (const Fall& f : faelle) {
        m_msgs.script.boxes.clear();
        QString text = QString::fromLatin1(f.eingabe);
        EXPECT_EQ(oFeldPruefen(f.feld, text), f.angenommen) << f.feld << " " << f.eingabe;
        EXPECT_EQ(text, f.danach) << f.feld << " " << f.eingabe;
        // Each refusal shows exactly one box and each acceptance none, which is why the boxes are
        // cleared before every case.
        EXPECT_EQ(m_msgs.script.boxes.size(), f.angenommen ? 0u : 1u) << f.feld << " " << f.eingabe;
    }
    m_msgs.script.boxes.clear();
    QString t = "xyz";
    oFeldPruefen(OFeld::StartZeit, t);
    ASSERT_EQ(m_msgs.script.boxes.size(), 1u);
    // A bad time of day has its own title; the loop below checks the interval and date titles the
    // same way.
    EXPECT_EQ(m_msgs.script.boxes[0].titel, "Invalid time of day");
    // A box's title has no colon.
    for (const auto& [feld, titel] : {std::pair{OFeld::Intervall, "Invalid interval"}, {OFeld::StopDatum, "Invalid date"}}) {
        m_msgs.script.boxes.clear();
        QString falsch = QStringLiteral("abc");
        EXPECT_FALSE(oFeldPruefen(feld, falsch));
        ASSERT_EQ(m_msgs.script.boxes.size(), 1u) << titel;
        EXPECT_EQ(m_msgs.script.boxes[0].titel, QString::fromLatin1(titel));
    }
}

TEST_F(ODialog, AutomatikwerteDesKopfs)
{
    // No settings tree is loaded here; the dialog values come from this hand-built header and the
    // date passed in.
    MessKopf_O kopf;
    kopf.MessAblauf_O.Countdown = -1;
    kopf.MessAblauf_O.Intervall = 2.5;
    kopf.MessAblauf_O.AutoStart = 0;
    kopf.MessAblauf_O.AutoStop = -1;
    kopf.MessAblauf_O.StopZeit = datumZuOle(QDateTime(QDate(2026, 3, 4), QTime(17, 5, 9)));
    DialogWerte w;
    // Intervall 2.5 shows as "2.5". AutoStart 0 leaves the start time empty and puts in the passed
    // date as "24.12.26". AutoStop -1 splits StopZeit into "04.03.26" and "17:05:09".
    oAutomatikLaden(w, kopf, QDate(2026, 12, 24));
    EXPECT_EQ(w.text.value(OFeld::Punkte), "");
    EXPECT_EQ(w.text.value(OFeld::Intervall), "2.5");
    EXPECT_EQ(w.text.value(OFeld::StartDatum), "24.12.26");
    EXPECT_EQ(w.text.value(OFeld::StartZeit), "");
    EXPECT_EQ(w.text.value(OFeld::StopDatum), "04.03.26");
    EXPECT_EQ(w.text.value(OFeld::StopZeit), "17:05:09");

    // Edits a copy of the loaded texts: a blank point count, a start date and time, and an emptied
    // stop time.
    QMap<int, QString> f = w.text;
    f[OFeld::Punkte] = "  ";
    f[OFeld::StartDatum] = "01.02.27";
    f[OFeld::StartZeit] = "06:00:00";
    f[OFeld::StopZeit] = "";
    // Writing back keeps Countdown at -1 for the blank count and sets AutoStart to -1 with a start
    // of 1 Feb 2027 06:00. AutoStop is cleared to 0 because the stop time is empty, even though
    // the stop date remains.
    ASSERT_TRUE(oAutomatikSchreiben(kopf, f));
    EXPECT_EQ(kopf.MessAblauf_O.Countdown, -1);
    EXPECT_EQ(kopf.MessAblauf_O.AutoStart, -1);
    EXPECT_EQ(oleZuDatum(kopf.MessAblauf_O.StartZeit), QDateTime(QDate(2027, 2, 1), QTime(6, 0)));
    EXPECT_EQ(kopf.MessAblauf_O.AutoStop, 0);
    f[OFeld::Punkte] = "40000";
    const MessKopf_O vorher = kopf;
    // 40000 points is refused: oAutomatikSchreiben returns false and leaves Countdown as it was in
    // the earlier copy.
    EXPECT_FALSE(oAutomatikSchreiben(kopf, f));
    EXPECT_EQ(kopf.MessAblauf_O.Countdown, vorher.MessAblauf_O.Countdown);
}

TEST_F(ODialog, OffeneMessungFiltertUndMontageAusDemKopf)
{
    standardBaum();
    // The position window, open (its measurement) but not shown.
    ui::FormPosition fenster;
    // With a position measurement open, the dialog takes filter and mounting from this header, so
    // Filter "3" and Montage 1 become list indexes 3 and 1.
    MessKopf_O& kopf = app().records.PosKopf;
    kopf.KameraPort_O.Filter = QStringLiteral("3");
    kopf.KameraPort_O.Montage = 1;
    kopf.MessAblauf_O.AnzPunkte = 5;
    kopf.MessAblauf_O.Countdown = -1;
    kopf.MessAblauf_O.Intervall = 10;
    int geloest = 0;
    // offsetLoesen is a static hook. Here it counts calls, and it is reset to an empty function at
    // the end so no later test calls a lambda holding a reference to geloest.
    FormOptionsO::offsetLoesen() = [&geloest] { ++geloest; };
    {
        // Unchanged OK asks nothing and keeps the series.
        FormOptionsO d;
        EXPECT_EQ(d.liste(OName::Filter)->currentIndex(), 3);
        EXPECT_EQ(d.liste(OName::Montage)->currentIndex(), 1);
        // With the position window open, the automatic switch is usable, the distance-meter port
        // is locked, and the clock runs.
        EXPECT_TRUE(d.schalter(OName::AutoOn)->isEnabled());
        EXPECT_FALSE(d.feld(OFeld::DistoPortNr)->isEnabled());
        EXPECT_TRUE(d.uhr()->isActive());
        // Apply with nothing changed stops the clock and asks nothing. It keeps the five points
        // and stores the header's filter as " 3" along with port "4".
        d.druecken(EinstellungsDialog::Uebernehmen);
        EXPECT_FALSE(d.uhr()->isActive());
        EXPECT_TRUE(m_msgs.script.boxes.empty());
        EXPECT_EQ(kopf.MessAblauf_O.AnzPunkte, 5);
        EXPECT_EQ(wert("MessInfo_O", "Filter"), " 3");
        EXPECT_EQ(wert("LunqarInfo", "PortNr"), "4");
        d.druecken(EinstellungsDialog::Abbrechen);
    }
    {
        // Mounting changed, No: the series stays, the setting is stored.
        FormOptionsO d;
        d.liste(OName::Montage)->setCurrentIndex(2);
        // antworten holds the answers that the next boxes receive, in order.
        m_msgs.script.antworten = {MsgAntwort::No};
        d.druecken(EinstellungsDialog::Ok);
        ASSERT_EQ(m_msgs.script.boxes.size(), 1u);
        // Changing the mounting while a measurement is open asks one question. No keeps the
        // header's mounting at 1 and its points, yet the settings row still gets " 2" and the
        // offset hook is not called.
        EXPECT_EQ(m_msgs.script.boxes[0].titel, "LUNQAR position measurement");
        EXPECT_EQ(kopf.MessAblauf_O.AnzPunkte, 5);
        EXPECT_EQ(kopf.KameraPort_O.Montage, 1);
        EXPECT_EQ(wert("MessInfo_O", "Montage"), " 2");
        EXPECT_EQ(geloest, 0);
    }
    {
        // Yes: the series is cleared and "OFFSET" released.
        FormOptionsO d;
        // The header still holds mounting 1, so index 2 is again a change and the question comes
        // back.
        d.liste(OName::Montage)->setCurrentIndex(2);
        m_msgs.script.antworten = {MsgAntwort::Yes};
        d.druecken(EinstellungsDialog::Ok);
        // Yes clears the points, writes mounting 2 into the header, and calls the offset hook
        // once.
        EXPECT_EQ(kopf.MessAblauf_O.AnzPunkte, 0);
        EXPECT_EQ(kopf.KameraPort_O.Montage, 2);
        EXPECT_EQ(geloest, 1);
    }
    {
        // The device dialog shows the header's values too.
        ui::FormOptionsH h;
        // The device dialog also shows the header's values: mounting 2 from the Yes above, and
        // filter 3.
        EXPECT_EQ(h.liste(HName::Montage)->currentIndex(), 2);
        EXPECT_EQ(h.liste(HName::Filter)->currentIndex(), 3);
    }
    FormOptionsO::offsetLoesen() = {};
}

// Another window of the position kind (the live display, the environment
// analysis) holds no position measurement: the dialogs write the settings
// only, show the ports and the distance meter editable, and leave the live
// header, the series and the measuring time alone.
TEST_F(ODialog, AndererPositionsartigerFensterIstKeineOffeneMessung)
{
    standardBaum();
    OffenePosition fenster;
    // Registers the idle window under the position kind; it is unregistered at the end so later
    // tests do not see it.
    fensterAnmelden(MessArt::Position, &fenster);
    MessKopf_O& kopf = app().records.PosKopf;
    kopf.KameraPort_O.Filter = QStringLiteral("0");
    kopf.KameraPort_O.Montage = 0;
    kopf.NKStellen = 3;
    kopf.MessAblauf_O.AnzPunkte = 1;
    // Snapshot of the header, used to check its filter after both dialogs have saved.
    const MessKopf_O vorher = kopf;
    int geloest = 0;
    FormOptionsO::offsetLoesen() = [&geloest] { ++geloest; };
    {
        FormOptionsO d;
        EXPECT_FALSE(d.schalter(OName::AutoOn)->isEnabled());
        for (int i : {OFeld::DistoPortNr, OFeld::DistoIntervall}) {
            EXPECT_TRUE(d.feld(i)->isEnabled()) << i;
            EXPECT_FALSE(d.feld(i)->isHidden()) << i;
        }
        EXPECT_TRUE(d.liste(OName::DistoBps)->isEnabled());
        EXPECT_FALSE(d.liste(OName::DistoBps)->isHidden());
        // The lists show the settings, not the header.
        EXPECT_EQ(d.liste(OName::Filter)->currentIndex(), 2);
        d.liste(OName::Montage)->setCurrentIndex(2);
        d.liste(OName::AnzStellen)->setCurrentIndex(1);
        d.feld(OFeld::DistoPortNr)->setText("7");
        // OK writes mounting " 2", decimals " 1" and distance port "7" to the settings. It shows
        // no box, does not call the offset hook, and leaves the header's mounting, filter,
        // decimals and points unchanged.
        d.druecken(EinstellungsDialog::Ok);
    }
    EXPECT_TRUE(m_msgs.script.boxes.empty());
    EXPECT_EQ(geloest, 0);
    EXPECT_EQ(kopf.KameraPort_O.Montage, 0);
    EXPECT_EQ(kopf.KameraPort_O.Filter.voll(), vorher.KameraPort_O.Filter.voll());
    EXPECT_EQ(kopf.NKStellen, 3);
    EXPECT_EQ(kopf.MessAblauf_O.AnzPunkte, 1);
    EXPECT_EQ(wert("MessInfo_O", "Montage"), " 2");
    EXPECT_EQ(wert("LunqarInfo", "NKStellen"), " 1");
    EXPECT_EQ(wert("LunqarInfo", "DistoPortNr"), "7");
    {
        // The device dialog likewise: ports editable, the header left alone.
        ui::FormOptionsH h;
        EXPECT_TRUE(h.feld(HFeld::PortNr)->isEnabled());
        EXPECT_FALSE(h.feld(HFeld::DistoPortNr)->isHidden());
        // Changing the mounting in the device dialog also asks nothing and leaves the header's
        // mounting at 0.
        h.liste(HName::Montage)->setCurrentIndex(3);
        h.druecken(EinstellungsDialog::Ok);
    }
    EXPECT_TRUE(m_msgs.script.boxes.empty());
    EXPECT_EQ(kopf.KameraPort_O.Montage, 0);
    FormOptionsO::offsetLoesen() = {};
    fensterAbmelden(MessArt::Position, &fenster);
}

TEST_F(ODialog, UhrLaeuftJedeSekunde)
{
    standardBaum();
    FormOptionsO d;
    auto* datum = d.findChild<QLabel*>("lblDatumAktuell");
    auto* zeit = d.findChild<QLabel*>("lblZeitAktuell");
    // The time label stays empty until the first tick of the 1000 ms timer.
    EXPECT_TRUE(zeit->text().isEmpty());
    EXPECT_EQ(d.uhr()->interval(), 1000);
    // Waits up to 5 s for the first tick and checks the date label against today in dd.MM.yy. It
    // then waits up to 5 s more for the time to change.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !zeit->text().isEmpty(); }, 5000));
    EXPECT_EQ(datum->text(), QDate::currentDate().toString("dd.MM.yy"));
    const QString erste = zeit->text();
    EXPECT_TRUE(QTest::qWaitFor([&] { return zeit->text() != erste; }, 5000));
}

TEST_F(ODialog, MenuebefehlSetztDieArt)
{
    standardBaum();
    ui::MainWindow haupt;
    ui::wireSettings(haupt);
    QAction* a = haupt.befehl("M_File_O");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isEnabled());
    // Starting from kind 0 shows that the command itself sets the position kind.
    app().AktMessArt = 0;
    EXPECT_EQ(befehlAusloesen(a).first, "FormOptionsO");
    EXPECT_EQ(app().AktMessArt, MessArt::Position);
}

} // namespace
} // namespace lunqar::test
