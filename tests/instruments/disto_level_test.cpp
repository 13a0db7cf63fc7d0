// Distance meter and power-control channel through the serial layer.
#include "instruments/disto_com.h"
#include "instruments/level_com.h"
#include "instruments/lunqar_com.h"
#include "rohes_terminal.h"
#include "sim_fixture.h"

#include <QTimer>

namespace lunqar::test {
namespace {

class DistoSim : public InstrumentTest {
protected:
    SerialPortControl port;
    DistoAntwort d;
};

TEST_F(DistoSim, QuittungUndEntfernung)
{
    ASSERT_TRUE(simStarten({"--devices", "disto", "--distance", "12345"}, 0, 0, 8));
    ASSERT_EQ(DistoOeffnen(port, 8, "9600,N,8,1", "99", d), -1);
    EXPECT_EQ(d.KanalID, 99);
    EXPECT_EQ(DistoBefehl(port, "o\r\n", 1.0, d, -1), -1);
    EXPECT_TRUE(d.Puffer.isEmpty());
    EXPECT_EQ(DistoBefehl(port, "g\r\n", 1.0, d, -1), -1);
    EXPECT_EQ(d.Wert3, 12345);
    EXPECT_EQ(d.RahmenText, "00012345");
    EXPECT_EQ(d.AnzCOM, 0);
}

TEST_F(DistoSim, FehlerantwortWirdMitNummerGezaehlt)
{
    ASSERT_TRUE(simStarten({"--devices", "disto", "--disto-error", "203"}, 0, 0, 8));
    ASSERT_EQ(DistoOeffnen(port, 8, "9600,N,8,1", "99", d), -1);
    d.Wert3 = 7;
    EXPECT_EQ(DistoBefehl(port, "g\r\n", 0.3, d, -1), 0);
    EXPECT_EQ(d.ErsterFehler, 203);
    EXPECT_GE(d.AnzCOM, 1);
    EXPECT_EQ(d.Wert3, 7);
}

TEST_F(DistoSim, OhneGeraetKeinErfolg)
{
    // A port that cannot be reopened used to report success with the old distance.
    portZuordnen(8, m_umgebung.pfad("weg"));
    port.setPortNummer(8);
    port.setSettings("9600,N,8,1");
    d.Wert3 = 7;
    EXPECT_EQ(DistoBefehl(port, "g\r\n", 1.0, d, -1), 0);
    EXPECT_EQ(d.ErsterFehler, Fehler::KeinGeraet);
    EXPECT_EQ(d.Wert3, 7);
    EXPECT_EQ(m_msgs.script.beeps, 0);
}

TEST_F(DistoSim, Stoerungen)
{
    for (const QStringList& opt : {QStringList{"--silent", "disto"}, QStringList{"--truncate", "1"},
                                   QStringList{"--disto-baud", "19200"}}) {
        SCOPED_TRACE(opt.join(' ').toStdString());
        Simulator sim;
        ASSERT_TRUE(sim.starten(QStringList{"--devices", "disto"} + opt));
        portZuordnen(8, sim.pfad("disto"));
        DistoAntwort rec;
        ASSERT_EQ(DistoOeffnen(port, 8, "9600,N,8,1", "99", rec), -1);
        EXPECT_EQ(DistoBefehl(port, "g\r\n", 0.3, rec, -1), 0);
        EXPECT_GT(rec.AnzCOM, 0);
        DistoSchliessen(port);
    }
}

class DistoRoh : public InstrumentTest {
protected:
    RohesTerminal term;
    SerialPortControl port;
    DistoAntwort d;
};

TEST_F(DistoRoh, EntfernungErstMitVollstaendigerZeile)
{
    ASSERT_TRUE(term.ok());
    portZuordnen(8, term.pfad());
    port.setPortNummer(8);
    port.setSettings("9600,N,8,1");
    const QByteArray zeile = "31..00+00012345 51....+0000+00 \r\n";
    // The first ten characters come once the command is there (earlier ones
    // would be discarded with the stale input), the rest later.
    QByteArray befehl;
    QTimer warten;
    warten.setInterval(2);
    QObject::connect(&warten, &QTimer::timeout, [&] {
        befehl += term.empfangen();
        if (befehl.endsWith("\r\n")) {
            warten.stop();
            term.senden(zeile.left(10));
            QTimer::singleShot(130, [&] { term.senden(zeile.mid(10)); });
        }
    });
    warten.start();
    EXPECT_EQ(DistoBefehl(port, "g\r\n", 1.0, d, -1), -1);
    EXPECT_EQ(d.Wert3, 12345);
    befehl += term.empfangen();
    EXPECT_EQ(befehl, "g\r\n");
}

class LevelSim : public InstrumentTest {
protected:
    SerialPortControl port;
    LevelStatus l;
};

TEST_F(LevelSim, SeriennummerLeistungUndSetzen)
{
    ASSERT_TRUE(simStarten({"--devices", "level", "--serial", "123454", "--power", "176"}, 0, 7));
    ASSERT_EQ(LevelOeffnen(port, 7, "115200,N,8,1", "1", l), -1);
    EXPECT_EQ(LevelBefehl(port, "GP0", 1.0, l, -1, 0), -1);
    EXPECT_EQ(l.Param0, 123454);
    EXPECT_EQ(LevelBefehl(port, "GP2", 1.0, l, -1, 2), -1);
    EXPECT_EQ(l.Param2, 176);
    EXPECT_EQ(LevelBefehl(port, "SP4\t88", 1.0, l, -1, 4), -1);
    EXPECT_EQ(LevelBefehl(port, "GP4", 1.0, l, -1, 4), -1);
    EXPECT_EQ(l.Param4, 88);
    EXPECT_EQ(l.AnzCK, 0);
}

TEST_F(LevelSim, Stoerungen)
{
    for (const QStringList& opt : {QStringList{"--silent", "level"}, QStringList{"--corrupt", "1"},
                                   QStringList{"--truncate", "1"}}) {
        SCOPED_TRACE(opt.join(' ').toStdString());
        Simulator sim;
        ASSERT_TRUE(sim.starten(QStringList{"--devices", "level"} + opt));
        portZuordnen(7, sim.pfad("level"));
        LevelStatus rec;
        ASSERT_EQ(LevelOeffnen(port, 7, "115200,N,8,1", "1", rec), -1);
        EXPECT_EQ(LevelBefehl(port, "GP2", 0.15, rec, -1, 2), 0);
        EXPECT_GT(rec.AnzCOM + rec.AnzCK, 0);
        LevelSchliessen(port);
    }
}

TEST_F(LevelSim, KleinePruefziffernWerdenAngenommen)
{
    RohesTerminal term;
    ASSERT_TRUE(term.ok());
    portZuordnen(7, term.pfad());
    ASSERT_EQ(LevelOeffnen(port, 7, "115200,N,8,1", "1", l), -1);
    QByteArray t = QByteArray(1, char(0x02)) + "GP88\t";
    QByteArray ck;
    LevelCK(t, ck);
    const QByteArray antwort = t + ck.toLower() + char(0x03);
    term.nachBefehlSenden(QByteArray(1, char(0x03)), antwort);
    EXPECT_EQ(LevelBefehl(port, "GP2", 1.0, l, -1, 2), -1);
    EXPECT_EQ(l.Param2, 88);
    EXPECT_EQ(term.empfangen().toHex(), LevelRahmen("GP2").toHex());
}

} // namespace
} // namespace lunqar::test
