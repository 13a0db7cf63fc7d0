// The receiver protocol through the real serial layer against the simulator.
#include "instruments/lunqar_com.h"
#include "core/utilities.h"
#include "sim_fixture.h"

#include "core/app_state.h"
#include "core/profile.h"
#include "common/test_support.h"

#include <iostream>


namespace lunqar::test {
namespace {

class EmpfaengerSim : public InstrumentTest {
protected:
    SerialPortControl port;
    EmpfaengerAntwort r;
};

TEST_F(EmpfaengerSim, MessungWirdFeldFuerFeldGelesen)
{
    ASSERT_TRUE(simStarten({"--x", "0.5", "--y", "-0.25", "--noise", "0", "--intensity", "77", "--detector", "2"}, 5));
    ASSERT_EQ(KameraOeffnen(port, 5, "115200,N,8,1", "0", r), -1);
    EXPECT_EQ(KameraBefehl(port, "00--M", 0.5, r, -1), -1);
    EXPECT_EQ(r.AntwortTyp, "m");
    EXPECT_EQ(r.RohX, 255000);
    EXPECT_EQ(r.RohY, 247500);
    EXPECT_EQ(r.Intensitaet, 77);
    EXPECT_EQ(r.Detektor, "2");
    EXPECT_DOUBLE_EQ(r.MessBereich, 7.1);
    EXPECT_EQ(r.AnzBCC, 0);
    EXPECT_EQ(r.AnzCOM, 0);
    KameraSchliessen(port);
}

} // namespace
} // namespace lunqar::test

namespace lunqar::test {
namespace {

TEST_F(EmpfaengerSim, Modulus95GelingtBeimZweitenVersuchUndDannSofort)
{
    ASSERT_TRUE(simStarten({"--check", "95"}, 4));
    ASSERT_EQ(KameraOeffnen(port, 4, "115200,N,8,1", "0", r), -1);
    EXPECT_EQ(instrumente().CheckModus, 0);
    EXPECT_EQ(KameraBefehl(port, "00--J", 0.2, r, -1), -1);
    EXPECT_EQ(instrumente().CheckModus, -1);
    EXPECT_EQ(r.AntwortTyp, "j");
    const qint32 fehlerNachErstem = r.AnzCOM;
    EXPECT_EQ(KameraBefehl(port, "00--J", 0.2, r, -1), -1);
    EXPECT_EQ(r.AnzCOM, fehlerNachErstem); // no time-out: the first attempt answered
    EXPECT_EQ(instrumente().CheckModus, -1);
}

TEST_F(EmpfaengerSim, StatusUndTasten)
{
    ASSERT_TRUE(simStarten({"--serial", "654321", "--status76", "70000", "--temperature", "-12", "--battery", "9",
                            "--keys", "L@0"},
                           1));
    ASSERT_EQ(KameraOeffnen(port, 1, "115200,N,8,1", "0", r), -1);
    EXPECT_EQ(KameraBefehl(port, "00--T", 0.5, r, -1), -1);
    EXPECT_EQ(r.AntwortTyp, "T");
    EXPECT_EQ(r.Taste, "L");
    EXPECT_EQ(KameraBefehl(port, "00--S", 0.5, r, -1), -1);
    EXPECT_EQ(r.Taste, "K");
    EXPECT_EQ(r.Zustand, "B"); // battery low
    EXPECT_EQ(r.SenderSerie, 654321);
    EXPECT_EQ(r.Status76, 70000);
    EXPECT_EQ(r.Temperatur, -12);
    EXPECT_EQ(r.Batterie, 9);
}

TEST_F(EmpfaengerSim, FalscheBaudrateBleibtStumm)
{
    ASSERT_TRUE(simStarten({}, 2));
    ASSERT_EQ(KameraOeffnen(port, 2, "19200,N,8,1", "0", r), -1);
    EXPECT_EQ(KameraBefehl(port, "00--J", 0.05, r, -1), 0);
}

// Every fault ends the transaction with 0 after at most three tries and is counted.
TEST_F(EmpfaengerSim, StoerungenEndenMitNullUndWerdenGezaehlt)
{
    struct Fall {
        QStringList optionen;
        bool bccErwartet;
    };
    // A damaged reply is only counted as one when it comes within the time
    // allowed: those get longer, and an answer to every try.
    const Fall faelle[] = {
        {{"--corrupt", "1", "--check", "both"}, true},
        {{"--bad-check", "1", "--check", "both"}, true},
        {{"--truncate", "1"}, false},
        {{"--silent", "receiver"}, false},
        {{"--vanish-after", "0"}, false},
    };
    for (const Fall& f : faelle) {
        const double zeit = f.bccErwartet ? 0.5 : 0.15;
        SCOPED_TRACE(f.optionen.join(' ').toStdString());
        Simulator sim;
        ASSERT_TRUE(sim.starten(QStringList{"--trace"} + f.optionen));
        portZuordnen(6, sim.pfad("receiver"));
        // A control of its own for each instrument: what one left owed is
        // nothing of the next one's, even where its terminal comes back
        // under the same name.
        SerialPortControl port;
        EmpfaengerAntwort rec;
        ASSERT_EQ(KameraOeffnen(port, 6, "115200,N,8,1", "0", rec), -1);
        EXPECT_EQ(KameraBefehl(port, "00--M", zeit, rec, -1), 0);
        // What the instrument saw: the command, tried again at most twice.
        EXPECT_TRUE(warten([&] { return sim.anzahl("receiver cmd") >= 1; }));
        EXPECT_LE(sim.anzahl("receiver cmd"), 3);
        if (f.bccErwartet) {
            EXPECT_GT(rec.AnzBCC, 0);
        } else {
            EXPECT_GT(rec.AnzCOM, 0);
        }
        EXPECT_NE(rec.Zustand, "m");
        KameraSchliessen(port);
        // What the instrument saw, for a failure on a loaded machine.
        if (HasFailure())
            std::cerr << sim.zeilen().join(QLatin1Char('|')).toStdString() << '\n';
    }
}

TEST_F(EmpfaengerSim, FehlenderGeraetepfad)
{
    portZuordnen(3, m_umgebung.pfad("gibt-es-nicht"));
    EXPECT_EQ(KameraOeffnen(port, 3, "115200,N,8,1", "0", r), 0);
    EXPECT_EQ(r.ErsterFehler, Fehler::KeinGeraet);
    EXPECT_EQ(r.AnzCOM, 1);
    // A port that is not named at all, a number out of range, a bad id.
    EXPECT_EQ(KameraOeffnen(port, 9, "115200,N,8,1", "0", r), 0);
    EXPECT_EQ(r.ErsterFehler, Fehler::KeinGeraet);
    EXPECT_EQ(KameraOeffnen(port, 17, "115200,N,8,1", "0", r), 0);
    EXPECT_EQ(r.ErsterFehler, Fehler::PortNummer);
    EXPECT_EQ(KameraOeffnen(port, 3, "115200,N,8,1", "A", r), 0);
    EXPECT_EQ(r.ErsterFehler, Fehler::Typ);
    EXPECT_EQ(KameraOeffnen(port, 3, "fast,N,8,1", "0", r), 0);
    EXPECT_EQ(r.ErsterFehler, Fehler::Einstellungen);
    // A transaction on the port that never opened returns 0, counted.
    EXPECT_EQ(KameraBefehl(port, "00--J", 0.5, r, -1), 0);
    EXPECT_GT(r.AnzCOM, 1);
}

TEST_F(EmpfaengerSim, TastenleitungUeberDieSeitendatei)
{
    const QString leitung = m_umgebung.pfad("taste5");
    ASSERT_TRUE(simStarten({"--key-line", leitung}, 5));
    PutProfile("SerialPorts", "COM5KeyLine", leitung);
    ASSERT_EQ(KameraOeffnen(port, 5, "115200,N,8,1", "0", r), -1);
    EXPECT_FALSE(port.dsr());
    QList<bool> wechsel;
    QObject::connect(&port, &SerialPortControl::dsrGeaendert, [&](bool an) { wechsel << an; });
    port.setDsrUeberwachung(true);
    writeAll(leitung, "1\n");
    Warten(0.2, true);
    EXPECT_TRUE(port.dsr());
    writeAll(leitung, "0\n");
    Warten(0.2, true);
    EXPECT_EQ(wechsel, (QList<bool>{true, false}));
    port.setRts(false); // no modem lines here: harmless
}

} // namespace
} // namespace lunqar::test

namespace lunqar::test {
namespace {

TEST_F(EmpfaengerSim, StrahlUeberSteuerzeileUndRohwerteImProtokoll)
{
    ASSERT_TRUE(simStarten({"--noise", "0", "--trace", "--control"}, 5));
    ASSERT_EQ(KameraOeffnen(port, 5, "115200,N,8,1", "0", r), -1);
    m_sim.senden(QStringLiteral("beam 1.5 -0.2"));
    m_sim.senden(QStringLiteral("beam x 1"));  // not a number: ignored
    EXPECT_TRUE(warten([&] { return KameraBefehl(port, "00--J", 0.5, r, -1) == -1 && r.RohX == 265000; }, 10000));
    EXPECT_EQ(r.AntwortTyp, "j");
    EXPECT_EQ(r.RohY, 248000);
    EXPECT_TRUE(warten([&] { return m_sim.anzahl(QStringLiteral("receiver reply j 265000 248000 ")) >= 1; }, 10000));
    EXPECT_EQ(KameraBefehl(port, "00--M", 0.5, r, -1), -1);
    EXPECT_TRUE(warten([&] { return m_sim.anzahl(QStringLiteral("receiver reply m 265000 248000 ")) >= 1; }, 10000));
    m_sim.senden(QStringLiteral("noise 0.5"));
    EXPECT_TRUE(warten([&] { return KameraBefehl(port, "00--J", 0.5, r, -1) == -1 && r.RohX != 265000; }, 10000));
    KameraSchliessen(port);
}

// A receiver that takes its time over a reading once the program is online:
// the control line delays the m and j replies from then on.
TEST_F(EmpfaengerSim, MessVerzoegerungUeberSteuerzeile)
{
    ASSERT_TRUE(simStarten({"--noise", "0", "--trace", "--trace-replies", "--control"}, 5));
    ASSERT_EQ(KameraOeffnen(port, 5, "115200,N,8,1", "0", r), -1);
    m_sim.senden(QStringLiteral("measure-delay 700"));
    ASSERT_EQ(KameraBefehl(port, "00--M", 5.0, r, -1), -1);
    EXPECT_EQ(r.AntwortTyp, "m");
    // The simulator's own times: the command's and its reply's being out.
    const auto verzug = [&](const char* befehl) -> qint64 {
        const QStringList z = m_sim.zeilen();
        qint64 gesendet = -1;
        for (const QString& l : z) {
            if (!l.startsWith(QStringLiteral("receiver cmd %1 ").arg(QLatin1String(befehl))))
                continue;
            const QString zeit = l.section(QLatin1Char(' '), -1);
            for (const QString& a : z)
                if (a.startsWith(QStringLiteral("receiver sent ")) && a.endsWith(QStringLiteral(" for ") + zeit))
                    gesendet = a.section(QLatin1Char(' '), 2, 2).toLongLong() - zeit.toLongLong();
        }
        return gesendet;
    };
    EXPECT_TRUE(warten([&] { return verzug("00--M") >= 0; }, 10000));
    EXPECT_GE(verzug("00--M"), 700);
    KameraSchliessen(port);
}

} // namespace
} // namespace lunqar::test
