// Distance meter and power-control channel through the serial layer.
#include "instruments/disto_com.h"
#include "instruments/level_com.h"
#include "instruments/lunqar_com.h"
#include "rohes_terminal.h"
#include "sim_fixture.h"

#include <QList>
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

// Port 8 is mapped to a path named "weg" with no device behind it, so the exchange must fail with
// KeinGeraet, leave the preset distance of 7 untouched and sound no beep.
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

// Each disturbance (a silent meter, a reply cut short, a meter on another baud rate) runs on a
// fresh simulator, so none carries over to the next; each must make the exchange fail and count at
// least one communication error.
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
        // Closing here lets the next pass open port 8 again, now mapped to the next simulator's
        // path.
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
    // A full meter line whose eight-digit distance field starts at index 7.
    const QByteArray zeile = "31..00+00012345 51....+0000+00 \r\n";
    // The first ten characters come once the command is there (earlier ones
    // would be discarded with the stale input), the rest later.
    QByteArray befehl;
    // Polls the terminal every 2 ms and collects what the program wrote. Once the command ends in
    // CRLF, it sends the first ten bytes, then the rest 130 ms later, so DistoBefehl must join two
    // pieces within its 1.0 s wait.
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
    // Only one command may have gone out: the split reply is joined, not answered with a retry.
    befehl += term.empfangen();
    EXPECT_EQ(befehl, "g\r\n");
}

// Lines of the meter under the parser alone: a distance line cut short or
// with digits that are no number, and a line that is no reply of the meter,
// are damaged: counted, no distance.
TEST(DistoZeilen, BeschaedigteZeileGibtKeineEntfernung)
{
    const QByteArray gut = "31..00+00012345 51....+0000+00 ";
    QList<QByteArray> faelle;
    // Cuts of 4 to 14 characters all end before the last digit of the field at indices 7 to 14, so
    // none carries a complete distance.
    for (int n = 4; n < 15; ++n)
        faelle << gut.left(n);
    // Each entry overwrites the eight-digit field at index 7 with blanks or digits that do not
    // form a number.
    for (const QByteArray& ziffern : {QByteArray("        "), QByteArray("0001234x"), QByteArray("000 2345"),
                                      QByteArray("00012.3."), QByteArray("+-012345")})
        faelle << QByteArray(gut).replace(7, 8, ziffern);
    // Lines that are not meter replies, including an error prefix with a non-numeric number and
    // one with no number at all.
    faelle << QByteArray("\xC1GP077\x03o") << QByteArray("@Exyz") << QByteArray("@E");
    for (const QByteArray& zeile : faelle) {
        DistoAntwort d;
        d.Wert3 = 7;
        d.RahmenText = "alt";
        d.Puffer = zeile + "\r\n";
        EXPECT_EQ(DistoPufferLesen(d), 0) << zeile.toHex().constData();
        EXPECT_EQ(d.Wert3, 7) << zeile.toHex().constData();
        EXPECT_EQ(d.RahmenText, "alt");
        // Only lines longer than three characters count as damaged: the two-character "@E" is
        // dropped without a count, while "@Exyz" counts once.
        EXPECT_EQ(d.AnzBCC, zeile.size() > 3 ? 1 : 0) << zeile.toHex().constData();
        EXPECT_EQ(d.AnzCOM, 0) << zeile.toHex().constData();
    }
    struct Fall {
        QByteArray zeile;
        double wert;
    };
    // Valid forms: blanks in place of leading zeros, a minus sign after the plus giving -12345,
    // and text following the field.
    for (const Fall& f : {Fall{gut, 12345}, Fall{"31..00+   12345", 12345}, Fall{"31..00+-0012345 5", -12345}}) {
        DistoAntwort d;
        d.Puffer = f.zeile + "\r\n";
        EXPECT_EQ(DistoPufferLesen(d), -1) << f.zeile.constData();
        EXPECT_EQ(d.Wert3, f.wert) << f.zeile.constData();
    }
    DistoAntwort d;
    // An error reply with its number is taken as an answer: it sets ErsterFehler to 203, and
    // neither it nor the "?" line after it counts as damage.
    d.Puffer = "@E203\r\n?\r\n";
    EXPECT_EQ(DistoPufferLesen(d), -1);
    EXPECT_EQ(d.ErsterFehler, 203);
    EXPECT_EQ(d.AnzBCC, 0);
}

TEST_F(DistoRoh, BeschaedigteEntfernungWirdNochmalGefragt)
{
    ASSERT_TRUE(term.ok());
    portZuordnen(8, term.pfad());
    port.setPortNummer(8);
    port.setSettings("9600,N,8,1");
    // The terminal answers each command with the next line in turn. Two damaged lines, one cut
    // short and one with a letter in the field, are followed by a whole one, so the third attempt
    // yields 12345 with two damage counts.
    term.nachBefehlenSenden("\n", {"31..00+0001\r\n", "31..00+0001x345 51....+0000+00 \r\n",
                                   "31..00+00012345 51....+0000+00 \r\n"});
    d.Wert3 = 7;
    EXPECT_EQ(DistoBefehl(port, "g\r\n", 1.0, d, -1), -1);
    EXPECT_EQ(d.Wert3, 12345);
    EXPECT_EQ(d.AnzBCC, 2);
    EXPECT_EQ(term.empfangen(), "g\r\ng\r\ng\r\n");
}

TEST_F(DistoRoh, ImmerBeschaedigtGibtKeinenWert)
{
    ASSERT_TRUE(term.ok());
    portZuordnen(8, term.pfad());
    port.setPortNummer(8);
    port.setSettings("9600,N,8,1");
    // Three damaged replies in a row use up every attempt: the exchange ends with Fehler::Typ
    // after exactly three commands, and the old distance stays.
    term.nachBefehlenSenden("\n", {"31..00+0001\r\n", "31..00+0001\r\n", "31..00+0001\r\n"});
    d.Wert3 = 7;
    EXPECT_EQ(DistoBefehl(port, "g\r\n", 1.0, d, -1), 0);
    EXPECT_EQ(d.Wert3, 7);
    EXPECT_EQ(d.AnzBCC, 3);
    EXPECT_EQ(d.ErsterFehler, Fehler::Typ);
    EXPECT_EQ(term.empfangen(), "g\r\ng\r\ng\r\n");
}

class LevelSim : public InstrumentTest {
protected:
    SerialPortControl port;
    LevelStatus l;
};

// The last argument of LevelBefehl selects which Param field the reply fills. The set command SP4
// with 88 is then read back through GP4.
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
    // Corruption may show as a check-digit error rather than a communication error, so the test
    // expects the sum of both counters to be positive.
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
    // The frame is built as STX plus text, then the check digits from LevelCK in lower case, then
    // ETX. This shows that lower-case check digits are still accepted, with one command sent and
    // no retry.
    QByteArray t = QByteArray(1, char(0x02)) + "GP88\t";
    QByteArray ck;
    LevelCK(t, ck);
    const QByteArray antwort = t + ck.toLower() + char(0x03);
    term.nachBefehlSenden(QByteArray(1, char(0x03)), antwort);
    EXPECT_EQ(LevelBefehl(port, "GP2", 1.0, l, -1, 2), -1);
    EXPECT_EQ(l.Param2, 88);
    EXPECT_EQ(term.empfangen().toHex(), LevelRahmen("GP2").toHex());
}

TEST_F(LevelSim, BeschaedigteAntwortWirdNochmalGefragt)
{
    RohesTerminal term;
    ASSERT_TRUE(term.ok());
    portZuordnen(7, term.pfad());
    ASSERT_EQ(LevelOeffnen(port, 7, "115200,N,8,1", "1", l), -1);
    // Builds a frame whose check digits match its content, so only the parsing of the fields can
    // reject it.
    auto antwort = [](const QByteArray& inhalt) {
        QByteArray t = QByteArray(1, char(0x02)) + inhalt;
        QByteArray ck;
        LevelCK(t, ck);
        return t + ck + char(0x03);
    };
    // Right check digits over a field cut off, then over a field that is no number.
    term.nachBefehlenSenden(QByteArray(1, char(0x03)), {antwort("GP88"), antwort("GP8x\t"), antwort("GP88\t")});
    // The preset of 5 would show if a damaged reply had written Param2. Three GP2 frames are
    // expected, two for the damaged replies and one for the good one.
    l.Param2 = 5;
    EXPECT_EQ(LevelBefehl(port, "GP2", 0.6, l, -1, 2), -1);
    EXPECT_EQ(l.Param2, 88);
    EXPECT_EQ(l.AnzCK, 2);
    EXPECT_EQ(term.empfangen(), LevelRahmen("GP2").repeated(3));
}

} // namespace
} // namespace lunqar::test
