// The start-up port search against the simulator on pseudo-terminals.
#include "instruments/kanaele.h"
#include "instruments/level_com.h"
#include "instruments/lunqar_com.h"
#include "instruments/port_suche.h"
#include "sim_fixture.h"

#include "common/einstellungs_hindernis.h"
#include "common/test_support.h"

#include "core/dictionary.h"
#include "core/settings_store.h"

namespace lunqar::test {
namespace {

class PortSucheTest : public InstrumentTest {
protected:
    void SetUp() override
    {
        InstrumentTest::SetUp();
        suche.bereich = [this](int lo, int hi) { bereiche << qMakePair(lo, hi); };
        suche.fortschritt = [this](int w) { werte << w; };
    }
    int boxenMitText(int nr) const
    {
        int n = 0;
        for (const auto& b : m_msgs.script.boxes)
            n += b.text == DicText(nr);
        return n;
    }
    PortSuche suche;
    QList<QPair<int, int>> bereiche;
    QList<int> werte;
};

TEST_F(PortSucheTest, EmpfaengerAmGespeichertenPortOhneSchreiben)
{
    ASSERT_TRUE(simStarten({"--devices", "receiver"}, 5));
    setzen("PortNr", "5");
    setzen("BaudRate", "2");
    EXPECT_EQ(suche.ScanKameraRS(), -1);
    EXPECT_EQ(werte, QList<int>{1});
    EXPECT_EQ(bereiche.value(0), qMakePair(0, 32));
    EXPECT_EQ(lesen("PortNr"), "5");
    EXPECT_EQ(lesen("BaudRate"), "2");
    EXPECT_FALSE(suche.MSCommKamera.istOffen());
}

TEST_F(PortSucheTest, EmpfaengerAufCom5Mit115200WirdGefundenUndGespeichert)
{
    // The receiver answers the second round: a late reply there must not
    // pass for silence (the first round's silence costs twice as long).
    instrumente().antwortFaktor = 8 * zeitFaktor();
    ASSERT_TRUE(simStarten({"--devices", "receiver"}, 5));
    setzen("PortNr", "3");
    setzen("BaudRate", "0");
    EXPECT_EQ(suche.ScanKameraRS(), -1);
    QList<int> erwartet{1};
    for (int i = 1; i <= 21; ++i)
        erwartet << i;
    EXPECT_EQ(werte, erwartet);
    EXPECT_EQ(lesen("BaudRate"), "2");
    EXPECT_EQ(lesen("PortNr"), "5");
    EXPECT_TRUE(m_msgs.script.boxes.empty());
}

// What the search stores keeps the rows' layout: a row whose value it finds
// again (the baud rate a dialog stored as " 1", the power control's) keeps
// every byte, a changed one its blanks.
TEST_F(PortSucheTest, GefundeneWerteLassenDieZeilenWieSieSind)
{
    ASSERT_TRUE(simStarten({"--serial", "123454", "--power", "176", "--receiver-baud", "19200"}, 5, 7));
    setzen("PortNr", "3");
    setzen("BaudRate", "1");
    setzen("LevelPortNr", "6");
    setzen("LevelBaudRate", "2");
    const QString datei = m_umgebung.einstellungsDatei();
    QByteArray vorher = readAll(datei);
    const std::pair<QByteArray, QByteArray> zeilen[] = {
        {"PortNr=3", "PortNr = 3"},
        {"BaudRate=1", "BaudRate= 1"},
        {"LevelPortNr=6", "\tLevelPortNr =\t6 "},
        {"LevelBaudRate=2", "LevelBaudRate =  2\t"},
    };
    for (const auto& [alt, neu] : zeilen) {
        ASSERT_EQ(vorher.count('\n' + alt + '\n'), 1) << alt.constData();
        vorher.replace('\n' + alt + '\n', '\n' + neu + '\n');
    }
    ASSERT_TRUE(writeAll(datei, vorher));
    ASSERT_EQ(suche.ScanKameraRS(), -1);
    ASSERT_EQ(suche.ScanLevelRS(), -1);
    QByteArray erwartet = vorher;
    erwartet.replace("\nPortNr = 3\n", "\nPortNr = 5\n");
    erwartet.replace("\n\tLevelPortNr =\t6 \n", "\n\tLevelPortNr =\t7 \n");
    EXPECT_EQ(readAll(datei).toStdString(), erwartet.toStdString());
}

// The baud rate and port the search found are stored by the program itself:
// while another program holds the settings lock (stopped, hung, a backup
// tool), the store asks for it once and leaves it, and the search ends at
// once with the receiver found.
TEST_F(PortSucheTest, EineFremdeSperreHaeltDieSucheNichtAuf)
{
    ASSERT_TRUE(simStarten({"--devices", "receiver"}, 5));
    setzen("PortNr", "5");
    setzen("BaudRate", "0");
    const QString datei = m_umgebung.einstellungsDatei();
    const QByteArray vorher = readAll(datei);
    const FremdeSperre fremd(datei + ".lock");
    ASSERT_TRUE(fremd.gehalten());
    const int versuche = SettingsStore::sperrVersuche();
    EXPECT_EQ(suche.ScanKameraRS(), -1);
    EXPECT_EQ(SettingsStore::sperrVersuche() - versuche, 1);
    EXPECT_EQ(readAll(datei), vorher);
    EXPECT_TRUE(m_msgs.script.boxes.empty());
}

TEST_F(PortSucheTest, Empfaenger9600NurUeberDieGespeichertenEinstellungen)
{
    ASSERT_TRUE(simStarten({"--devices", "receiver", "--receiver-baud", "9600"}, 5));
    setzen("PortNr", "5");
    setzen("BaudRate", "0");
    EXPECT_EQ(suche.ScanKameraRS(), -1);
    setzen("PortNr", "2");
    EXPECT_EQ(suche.ScanKameraRS(), 0);
    EXPECT_EQ(lesen("PortNr"), "2");
}

TEST_F(PortSucheTest, SeriennummerDesSenders)
{
    struct Fall {
        const char* simSerie;
        const char* gespeichertePort;
        int meldungen615;
    };
    const Fall faelle[] = {
        {"123454", "5", 0}, // matches at the stored port
        {"999", "5", 1},    // mismatch at the stored port: found, one message
        {"999", "1", 1},    // mismatch found by the walk: found as well, one message
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.simSerie) + " port " + f.gespeichertePort);
        Simulator sim;
        ASSERT_TRUE(sim.starten({"--devices", "receiver", "--serial", f.simSerie}));
        portZuordnen(5, sim.pfad("receiver"));
        setzen("PortNr", f.gespeichertePort);
        setzen("BaudRate", "2");
        setzen("LaserPowerControl", "-1");
        setzen("LUNQAR_Serial", "123454");
        m_msgs.script.boxes.clear();
        EXPECT_EQ(suche.ScanKameraRS(), -1);
        EXPECT_EQ(boxenMitText(615), f.meldungen615);
        EXPECT_EQ(int(m_msgs.script.boxes.size()), f.meldungen615);
        EXPECT_EQ(instrumente().KameraKanal.SenderSerie, QByteArray(f.simSerie).toInt());
    }
}

TEST_F(PortSucheTest, LeistungssucheLaesstDenEmpfaengerportAus)
{
    ASSERT_TRUE(simStarten({"--serial", "123454", "--power", "176"}, 2, 7));
    setzen("PortNr", "2");
    setzen("BaudRate", "2");
    setzen("LevelPortNr", "99");
    setzen("NormInt_Laser", "88,4");
    ASSERT_EQ(suche.ScanKameraRS(), -1);
    SerialPortControl::oeffnungsProtokoll().clear();
    werte.clear();
    EXPECT_EQ(suche.ScanLevelRS(), -1);
    EXPECT_FALSE(SerialPortControl::oeffnungsProtokoll().contains(2));
    EXPECT_TRUE(SerialPortControl::oeffnungsProtokoll().contains(7));
    EXPECT_EQ(werte.mid(1), (QList<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(lesen("LevelPortNr"), "7");
    EXPECT_EQ(lesen("LevelBaudRate"), "2");
    EXPECT_EQ(instrumente().LevelKanal.Param0, 123454);
    EXPECT_EQ(instrumente().LevelKanal.Param2, 176);
    EXPECT_FALSE(suche.MSCommLevel.istOffen());
    // The nominal intensity went out as a rounded number.
    LevelStatus l;
    SerialPortControl p;
    ASSERT_EQ(LevelOeffnen(p, 7, "115200,N,8,1", "1", l), -1);
    EXPECT_EQ(LevelBefehl(p, "GP4", 1.0, l, -1, 4), -1);
    EXPECT_EQ(l.Param4, 88);
}

// A stored nominal intensity that holds no number reads as the default, as
// every number setting does: the transmitter gets 88.
TEST_F(PortSucheTest, NennintensitaetOhneZahlGiltAlsVorgabe)
{
    ASSERT_TRUE(simStarten({"--devices", "level"}, 0, 7));
    setzen("LevelPortNr", "7");
    setzen("NormInt_Laser", "MP_UNDEF");
    EXPECT_EQ(suche.ScanLevelRS(), -1);
    EXPECT_TRUE(m_msgs.script.boxes.empty());
    LevelStatus l;
    SerialPortControl p;
    ASSERT_EQ(LevelOeffnen(p, 7, "115200,N,8,1", "1", l), -1);
    EXPECT_EQ(LevelBefehl(p, "GP4", 1.0, l, -1, 4), -1);
    EXPECT_EQ(l.Param4, 88);
}

TEST_F(PortSucheTest, KanalAufCom16OhneGP0GibtMeldung613)
{
    ASSERT_TRUE(simStarten({"--devices", "level", "--silent", "level"}, 0, 16));
    setzen("LevelPortNr", "99");
    EXPECT_EQ(suche.ScanLevelRS(), 0);
    EXPECT_EQ(boxenMitText(613), 1);
    EXPECT_FALSE(suche.MSCommLevel.istOffen());
}

TEST_F(PortSucheTest, EntfernungsmesserGespeichertUndGewandert)
{
    ASSERT_TRUE(simStarten({"--devices", "disto", "--disto-baud", "19200"}, 0, 0, 6));
    setzen("DistoPortNr", "6");
    setzen("DistoBaudRate", "1");
    EXPECT_EQ(suche.ScanDistoRS(), -1);
    EXPECT_EQ(werte, QList<int>{1});
    // Stored elsewhere: the walk uses the stored baud rate on every port.
    setzen("DistoPortNr", "3");
    werte.clear();
    EXPECT_EQ(suche.ScanDistoRS(), -1);
    EXPECT_EQ(lesen("DistoPortNr"), "6");
    EXPECT_EQ(werte.last(), 6);
    // At another baud rate it is not found.
    setzen("DistoPortNr", "3");
    setzen("DistoBaudRate", "0");
    EXPECT_EQ(suche.ScanDistoRS(), 0);
    EXPECT_FALSE(suche.MSCommDisto.istOffen());
}

TEST_F(PortSucheTest, EntfernungsmesserNachDerLeistungssucheGefunden)
{
    // The power-control walk leaves its frames on the meter's line (the meter
    // on a port of its own, moved away from the stored one); the meter's
    // probe must still be understood.
    ASSERT_TRUE(simStarten({"--devices", "receiver,disto"}, 2, 0, 1));
    setzen("PortNr", "2");
    setzen("BaudRate", "2");
    setzen("LevelPortNr", "99");
    setzen("DistoPortNr", "3");
    setzen("DistoBaudRate", "0");
    ASSERT_EQ(suche.ScanKameraRS(), -1);
    // No power control answers anywhere: its walk only has to reach the
    // meter's port; short time-outs keep it quick.
    const double faktor = instrumente().antwortFaktor;
    instrumente().antwortFaktor = 0.1;
    SerialPortControl::oeffnungsProtokoll().clear();
    EXPECT_EQ(suche.ScanLevelRS(), 0);
    instrumente().antwortFaktor = faktor;
    ASSERT_TRUE(SerialPortControl::oeffnungsProtokoll().contains(1));
    EXPECT_EQ(suche.ScanDistoRS(), -1);
    EXPECT_EQ(lesen("DistoPortNr"), "1");
    EXPECT_FALSE(suche.MSCommDisto.istOffen());
}

} // namespace
} // namespace lunqar::test
