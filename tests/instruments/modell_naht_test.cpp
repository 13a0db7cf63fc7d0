// The model behind the serial port control's seam waits as the program
// does: its waits run the event loop (timers, queued calls, serial data, no
// user input), so what the program's loop serves inside an exchange runs
// inside it on the model too. A handler of the port's signals that asks for
// a second exchange meanwhile is refused with its own error number, and the
// running transaction goes on as without them; a call queued before a
// transaction runs inside it.
#include "instruments/disto_com.h"
#include "instruments/kanaele.h"
#include "instruments/level_com.h"
#include "instruments/lunqar_com.h"
#include "modell/ablauf.h"
#include "modell/ablauf_spielen.h"
#include "modell/geraetemodell.h"
#include "modell/modell_anschluss.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace lunqar::test {
namespace {

using namespace lunqar::modell;

struct Fall {
    const char* name;
    Geraet geraet;
    QByteArray befehl; // the running transaction's command
    std::function<void(SerialPortControl&)> oeffnen;
    // The transaction; the number of the command whose reply it took (-1: none).
    std::function<int(SerialPortControl&, qint64&)> befehlen;
    // A second exchange on the same port: its result and its record's first error.
    std::function<int(SerialPortControl&, int&)> zweites;
    QByteArray zweiterBefehl;
    // What the transaction whose first command is not heard returns: the
    // receiver and the power control ask again; the meter asks a silent
    // meter once, and the next transaction is answered.
    int erstesErgebnis;
};

void PrintTo(const Fall& f, std::ostream* os)
{
    *os << f.name;
}

const Fall Faelle[] = {
    {"receiver", Geraet::Empfaenger, "00--M",
     [](SerialPortControl& p) {
         KameraOeffnen(p, 1, QStringLiteral("115200,N,8,1"), QStringLiteral("0"), instrumente().KameraKanal);
     },
     [](SerialPortControl& p, qint64& wert) {
         EmpfaengerAntwort& r = instrumente().KameraKanal;
         r.Wert3 = -1;
         const int erg = KameraBefehl(p, QStringLiteral("00--M"), 2.0, r, -1);
         wert = qint64(r.Wert3);
         return erg;
     },
     [](SerialPortControl& p, int& fehler) {
         EmpfaengerAntwort r;
         const int erg = KameraBefehl(p, QStringLiteral("00--S"), 0.2, r, -1);
         fehler = r.ErsterFehler;
         return erg;
     },
     "00--S", -1},
    {"power_control", Geraet::Leistung, "GP0",
     [](SerialPortControl& p) {
         LevelOeffnen(p, 1, QStringLiteral("115200,N,8,1"), QStringLiteral("1"), instrumente().LevelKanal);
     },
     [](SerialPortControl& p, qint64& wert) {
         LevelStatus& r = instrumente().LevelKanal;
         r.Param0 = -1;
         const int erg = LevelBefehl(p, QStringLiteral("GP0"), 1.0, r, -1, 0);
         wert = r.Param0;
         return erg;
     },
     [](SerialPortControl& p, int& fehler) {
         LevelStatus r;
         const int erg = LevelBefehl(p, QStringLiteral("GP2"), 1.0, r, -1, 2);
         fehler = r.ErsterFehler;
         return erg;
     },
     "GP2", -1},
    {"meter", Geraet::Entfernung, "g",
     [](SerialPortControl& p) {
         DistoOeffnen(p, 1, QStringLiteral("9600,N,8,1"), QStringLiteral("99"), instrumente().DistoKanal);
     },
     [](SerialPortControl& p, qint64& wert) {
         DistoAntwort& r = instrumente().DistoKanal;
         r.Wert3 = -1;
         const int erg = DistoBefehl(p, QStringLiteral("g\r\n"), 2.0, r, -1);
         wert = qint64(r.Wert3);
         return erg;
     },
     [](SerialPortControl& p, int& fehler) {
         DistoAntwort r;
         const int erg = DistoBefehl(p, QStringLiteral("p\r\n"), 2.0, r, -1);
         fehler = r.ErsterFehler;
         return erg;
     },
     "p", 0},
};

// Two transactions of the case's command on a fresh model that does not
// hear the first command written (its wait runs out, warteZeitAbgelaufen),
// and answers every later one at once.
struct Lauf {
    int ergebnis[2] = {0, 0};
    qint64 wert[2] = {-1, -1};
    double um[3] = {0, 0, 0}; // the calls, and the second's return
    QList<GesehenerBefehl> befehle;
    // With the handlers: what they saw.
    int versucht = 0, abgewiesen = 0, abgelaufen = 0, eingaenge = 0, portAbgewiesen = 0;
    bool gelaufen = false, imAustausch = false;
    double gelaufenUm = -1;
};

Lauf spielen(const Fall& f, bool stoeren)
{
    frischeKanaele();
    Lauf l;
    Ablauf a;
    a.geraet = f.geraet;
    Antwortplan ueberhoert;
    ueberhoert.gehoert = false;
    a.plan = {ueberhoert};
    const auto modell = std::make_shared<Geraetemodell>(a);
    SerialPortControl port(std::make_unique<ModellAnschluss>(modell));
    f.oeffnen(port);
    EXPECT_TRUE(port.istOffen());
    // A second exchange asked for from the port's signals, whenever they
    // come inside an exchange. It lives as long as the port's handlers run,
    // which is past the block that connects them.
    const auto zweitesVersuchen = [&] {
        if (!port.austauschLaeuft())
            return;
        ++l.versucht;
        int fehler = 0;
        if (f.zweites(port, fehler) == 0 && fehler == Fehler::AustauschLaeuft)
            ++l.abgewiesen;
    };
    // Ends the handlers and the queued call with the run.
    QObject kontext;
    if (stoeren) {
        QObject::connect(&port, &SerialPortControl::warteZeitAbgelaufen, &kontext, [&] {
            ++l.abgelaufen;
            zweitesVersuchen();
        });
        QObject::connect(&port, &SerialPortControl::datenEingang, &kontext, [&] {
            ++l.eingaenge;
            zweitesVersuchen();
        });
        // A call queued before the first transaction.
        QMetaObject::invokeMethod(
            &kontext,
            [&] {
                l.gelaufen = true;
                l.imAustausch = port.austauschLaeuft();
                l.gelaufenUm = modell->jetzt();
            },
            Qt::QueuedConnection);
    }
    for (int i = 0; i < 2; ++i) {
        l.um[i] = modell->jetzt();
        l.ergebnis[i] = f.befehlen(port, l.wert[i]);
    }
    l.um[2] = modell->jetzt();
    l.portAbgewiesen = port.abgewiesen();
    EXPECT_FALSE(port.austauschLaeuft());
    l.befehle = modell->befehle();
    return l;
}

class ModellNaht : public ::testing::TestWithParam<Fall> {};

TEST_P(ModellNaht, HandlersAndQueuedCallsRunInsideTheExchangeOneExchangeAtATime)
{
    const Fall& f = GetParam();
    const Lauf ruhig = spielen(f, false);
    const Lauf l = spielen(f, true);

    // The queued call ran inside the first transaction.
    EXPECT_TRUE(l.gelaufen);
    EXPECT_TRUE(l.imAustausch);
    EXPECT_GE(l.gelaufenUm, l.um[0]);
    EXPECT_LE(l.gelaufenUm, l.um[1]);
    // The handlers ran inside the exchanges: at the time-out, and as the
    // replies came; every second exchange they asked for was refused.
    EXPECT_GE(l.abgelaufen, 1);
    EXPECT_GE(l.eingaenge, 1);
    EXPECT_EQ(l.versucht, l.abgelaufen + l.eingaenge);
    EXPECT_EQ(l.abgewiesen, l.versucht);
    EXPECT_EQ(l.portAbgewiesen, l.versucht);

    // The transactions went on as without them: the same commands on the
    // wire at the same times, the same results and values.
    ASSERT_EQ(l.befehle.size(), ruhig.befehle.size());
    for (qsizetype i = 0; i < l.befehle.size(); ++i) {
        EXPECT_EQ(l.befehle[i].text, ruhig.befehle[i].text) << i;
        EXPECT_EQ(l.befehle[i].um, ruhig.befehle[i].um) << i;
        EXPECT_EQ(l.befehle[i].gehoert, ruhig.befehle[i].gehoert) << i;
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(l.ergebnis[i], ruhig.ergebnis[i]) << i;
        EXPECT_EQ(l.wert[i], ruhig.wert[i]) << i;
    }
    // ... and right: the first returns as the instrument allows, the second
    // is answered, each with the reply to an attempt of its own.
    EXPECT_EQ(l.ergebnis[0], f.erstesErgebnis);
    EXPECT_EQ(l.ergebnis[1], -1);
    ASSERT_FALSE(l.befehle.isEmpty());
    EXPECT_FALSE(l.befehle.first().gehoert);
    for (int i = 0; i < 2; ++i) {
        if (l.ergebnis[i] != -1) {
            EXPECT_EQ(l.wert[i], -1) << i;
            continue;
        }
        const qint64 nr = l.wert[i];
        ASSERT_GE(nr, 1) << i;
        ASSERT_LE(nr, l.befehle.size()) << i;
        const GesehenerBefehl& b = l.befehle[nr - 1];
        EXPECT_EQ(b.text, f.befehl) << i;
        EXPECT_TRUE(b.gehoert) << i;
        EXPECT_GE(b.um, l.um[i]) << i;
        EXPECT_LE(b.um, l.um[i + 1]) << i;
    }
    // The refused exchanges sent nothing.
    for (const GesehenerBefehl& b : l.befehle)
        EXPECT_NE(b.text, f.zweiterBefehl) << "#" << b.nr;
}

INSTANTIATE_TEST_SUITE_P(JeGeraet, ModellNaht, ::testing::ValuesIn(Faelle),
                         [](const ::testing::TestParamInfo<Fall>& i) { return std::string(i.param.name); });

} // namespace
} // namespace lunqar::test
