// The receiver's transactions as a measuring window runs them, against a
// scripted receiver behind the port's seam (empfaenger_skript.h): opening
// and reopening, what a reply sets and returns, the attempts and their
// check modes, what is counted when nothing or a cut reply comes, a
// refused second exchange, and the program without a receiver (offline).
#include "instruments/kanaele.h"
#include "instruments/lunqar_com.h"

#include "core/einstellungen.h"
#include "core/message_service.h"

#include "instruments/antwortbuch/empfaenger_skript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace lunqar::test {
namespace {

using Antwort = EmpfaengerPort::Antwort;

class EmpfaengerBefehl : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_faktor = instrumente().antwortFaktor;
        instrumente().antwortFaktor = 1.0;
        instrumente().CheckModus = 0;
        instrumente().KameraKanal = EmpfaengerAntwort{};
    }
    void TearDown() override
    {
        instrumente().antwortFaktor = m_faktor;
        instrumente().CheckModus = 0;
    }

    // The port opened as a window opens it.
    void oeffnen()
    {
        ASSERT_EQ(KameraOeffnen(s.port, 4, QStringLiteral("115200,N,8,1"), QStringLiteral("0"), r), -1);
    }
    // A receiver that hears the moduli given and answers each command with
    // the reply `antwort` gives for its letter, in the modulus it heard.
    void antwortet(QList<int> moduln, std::function<QByteArray(char)> antwort, double nach = 0.01)
    {
        s.antworten = [=](const QByteArray& text, int modul) -> std::optional<Antwort> {
            if (!moduln.contains(modul) || text.size() != 5)
                return std::nullopt;
            const QByteArray t = antwort(text.at(4));
            if (t.isEmpty())
                return std::nullopt;
            return Antwort{empfaengerRahmen(t, modul), nach};
        };
    }
    int befehl(const char* b, double timeout = 0.5)
    {
        return KameraBefehl(s.port, QString::fromLatin1(b), timeout, r, -1);
    }

    EmpfaengerPort s;
    EmpfaengerAntwort r;
    double m_faktor = 1;
};

// A receiver as it answers each letter: detector 1, key K.
QByteArray gewoehnlich(char b)
{
    switch (b) {
    case 'M': return "10K0m 255000 247500 00123 77";
    case 'J': return "10K0j 250001 250002 00003 44";
    case 'S': return "10K0s 123454 099999 -050 55 OK  ";
    case 'T': return "10K0T";
    default: return {};
    }
}

// Opening resets the channel's counters and the check mode, and closes the
// port first; a window reopening a port that stopped answering starts
// clean. An ID that is no number, or a port that does not open, fails with
// the error counted and the port closed.
TEST_F(EmpfaengerBefehl, OeffnenSetztZurueckUndSchliesstZuerst)
{
    struct Fall {
        const char* id;
        int oeffnenFehler;
        int erg;
        int fehler;
        int oeffnungen;
    };
    const Fall faelle[] = {
        {"7", 0, -1, 0, 2},
        {"x", 0, 0, Fehler::Typ, 1},
        {"99999", 0, 0, Fehler::Ueberlauf, 1},
        {"7", Fehler::Belegt, 0, Fehler::Belegt, 1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.id);
        EmpfaengerPort p;
        EmpfaengerAntwort k;
        ASSERT_EQ(KameraOeffnen(p.port, 4, QStringLiteral("115200,N,8,1"), QStringLiteral("0"), k), -1);
        k.AnzBCC = 5;
        k.AnzCOM = 2;
        k.ErsterFehler = 8040;
        k.Puffer = "\x17" "10K";
        instrumente().CheckModus = -1;
        p.geraet->oeffnenFehler = f.oeffnenFehler;
        EXPECT_EQ(KameraOeffnen(p.port, 3, QStringLiteral("9600,N,8,1"), QString::fromLatin1(f.id), k), f.erg);
        EXPECT_EQ(k.AnzBCC, 0);
        EXPECT_EQ(k.AnzCOM, f.fehler ? 1 : 0);
        EXPECT_EQ(k.ErsterFehler, f.fehler);
        EXPECT_EQ(k.Puffer, "");
        EXPECT_EQ(instrumente().CheckModus, 0);
        EXPECT_EQ(k.KanalPort, 3);
        EXPECT_EQ(k.KanalSettings, "9600,N,8,1");
        EXPECT_EQ(p.geraet->schliessungen(), 1);
        EXPECT_EQ(p.geraet->oeffnungen(), f.oeffnungen);
        EXPECT_EQ(p.port.istOffen(), f.erg == -1);
        if (f.erg == -1) {
            EXPECT_EQ(k.KanalID, 7);
        }
    }
}

TEST_F(EmpfaengerBefehl, SchliessenSchliesstNurEinenOffenen)
{
    oeffnen();
    KameraSchliessen(s.port);
    EXPECT_FALSE(s.port.istOffen());
    KameraSchliessen(s.port);
    EXPECT_EQ(s.geraet->schliessungen(), 1);
    EXPECT_EQ(s.geraet->oeffnungen(), 1);
}

// One command, one frame, one reply: what each letter sets, the half
// measuring range by the detector, and -1 for a good reply.
TEST_F(EmpfaengerBefehl, JederBuchstabeSetztSeineFelder)
{
    struct Fall {
        const char* befehl;
        QByteArray antwort;
        QString kopf;
        double x, w3, bereich;
        qint32 status76;
        QString taste;
    };
    const Fall faelle[] = {
        {"00--M", "10K0m 255000 247500 00123 77", "10K0m", 255000, 123, 2.1, 0, "K"},
        {"03--J", "20K0j 250001 250002 00003 44", "20K0j", 250001, 3, 7.1, 0, "K"},
        {"00--S", "1LK0s 123454 099999 -050 55 OK  ", "1LK0s", 0, 0, 2.1, 99999, "K"},
        {"00--T", "01R0T", "01R0T", 0, 0, 7.1, 0, "R"},
        {"00--T", "11M0L", "11M0L", 0, 0, 2.1, 0, "M"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.befehl);
        EmpfaengerPort p;
        EmpfaengerAntwort k;
        ASSERT_EQ(KameraOeffnen(p.port, 4, QStringLiteral("115200,N,8,1"), QStringLiteral("0"), k), -1);
        p.antworten = [&](const QByteArray&, int modul) -> std::optional<Antwort> {
            return Antwort{empfaengerRahmen(f.antwort, modul)};
        };
        EXPECT_EQ(KameraBefehl(p.port, QString::fromLatin1(f.befehl), 0.5, k, -1), -1);
        EXPECT_EQ(p.texte(), QList<QByteArray>{f.befehl});
        EXPECT_EQ(p.moduln(), QList<int>{223});
        EXPECT_EQ(k.Detektor + k.Status2 + k.Taste + k.Zustand + k.AntwortTyp, f.kopf);
        EXPECT_EQ(k.RohX, f.x);
        EXPECT_EQ(k.Wert3, f.w3);
        EXPECT_EQ(k.Status76, f.status76);
        EXPECT_EQ(k.Taste, f.taste);
        EXPECT_DOUBLE_EQ(k.MessBereich, f.bereich);
        EXPECT_EQ(k.AnzCOM, 0);
        EXPECT_EQ(k.AnzBCC, 0);
    }
}

// A receiver that checks modulo 95 only: the first attempt (223) times out
// and is counted, the second (95) is answered; from then on every attempt
// asks in 95 at once, also after the port was opened again.
TEST_F(EmpfaengerBefehl, EinModusGelerntBleibt)
{
    oeffnen();
    antwortet({95}, gewoehnlich);
    EXPECT_EQ(befehl("00--M"), -1);
    EXPECT_EQ(s.moduln(), (QList<int>{223, 95}));
    EXPECT_EQ(r.RohX, 255000);
    EXPECT_EQ(r.AnzCOM, 1);
    EXPECT_EQ(r.ErsterFehler, Fehler::KeineAntwort);
    EXPECT_EQ(instrumente().CheckModus, -1);
    for (const char* b : {"00--T", "00--S", "00--J"})
        EXPECT_EQ(befehl(b), -1) << b;
    oeffnen();
    EXPECT_EQ(instrumente().CheckModus, 0);
    EXPECT_EQ(befehl("00--T"), -1);
    EXPECT_EQ(s.moduln(), (QList<int>{223, 95, 95, 95, 95, 95}));
    EXPECT_EQ(r.AnzCOM, 0);

    // The same the other way round: 223 learnt while the mode stood at 95.
    EmpfaengerPort p;
    EmpfaengerAntwort k;
    ASSERT_EQ(KameraOeffnen(p.port, 4, QStringLiteral("115200,N,8,1"), QStringLiteral("0"), k), -1);
    p.antworten = [](const QByteArray& t, int modul) -> std::optional<Antwort> {
        if (modul != 223)
            return std::nullopt;
        return Antwort{empfaengerRahmen(gewoehnlich(t.at(4)), modul)};
    };
    instrumente().CheckModus = -1;
    EXPECT_EQ(KameraBefehl(p.port, QStringLiteral("00--T"), 0.5, k, -1), -1);
    instrumente().CheckModus = -1;
    EXPECT_EQ(KameraBefehl(p.port, QStringLiteral("00--T"), 0.5, k, -1), -1);
    EXPECT_EQ(p.moduln(), (QList<int>{95, 95, 223, 223}));
    EXPECT_EQ(instrumente().CheckModus, 0);
}

// A reading asks the beam as it is when answered: the late replies to an
// earlier transaction's M or J are that transaction's, never a later one's
// value; a status reply is a status reply whenever it was asked.
TEST_F(EmpfaengerBefehl, LesungNurAusIhremAustausch)
{
    for (const char* b : {"00--M", "00--J"}) {
        for (const bool pollStumm : {false, true}) {
            SCOPED_TRACE(b);
            SCOPED_TRACE(pollStumm);
            EmpfaengerPort p;
            EmpfaengerAntwort k;
            ASSERT_EQ(KameraOeffnen(p.port, 4, QStringLiteral("115200,N,8,1"), QStringLiteral("0"), k), -1);
            int n = 0;
            p.antworten = [&](const QByteArray& t, int modul) -> std::optional<Antwort> {
                if (modul != 223)
                    return std::nullopt;
                if (t.at(4) == 'T') {
                    if (pollStumm)
                        return std::nullopt;
                    return Antwort{empfaengerRahmen("10K0T", modul)};
                }
                ++n;
                const QByteArray x = QByteArray::number(100000 + n);
                const QByteArray typ = t.at(4) == 'M' ? "m" : "j";
                // The late ones report a key: it is theirs, not the poll's.
                const QByteArray kopf = n <= 2 ? "10R0" : "10K0";
                return Antwort{empfaengerRahmen(kopf + typ + " " + x + " 247500 00123 77", modul), n == 1 ? 1.8 : 0.01};
            };
            EXPECT_EQ(KameraBefehl(p.port, QString::fromLatin1(b), 0.5, k, -1), 0);
            EXPECT_EQ(n, 2);
            EXPECT_EQ(KameraBefehl(p.port, QString::fromLatin1(b), 0.5, k, -1), -1);
            EXPECT_EQ(k.RohX, 100000 + n);
            EXPECT_GT(n, 2);
            EXPECT_EQ(k.Taste, "K");
        }
    }
}

// An S left unanswered at one line speed asks another question than an S at
// another: before that one goes, the settling poll goes, and the late
// status is no value of the later S.
TEST_F(EmpfaengerBefehl, StatusNachUnbeantwortetemStatusAndererGeschwindigkeit)
{
    EmpfaengerPort p;
    EmpfaengerAntwort k;
    ASSERT_EQ(KameraOeffnen(p.port, 4, QStringLiteral("9600,N,8,1"), QStringLiteral("0"), k), -1);
    int n = 0;
    p.antworten = [&](const QByteArray& t, int modul) -> std::optional<Antwort> {
        if (modul != 223)
            return std::nullopt;
        if (t.at(4) == 'T')
            return Antwort{empfaengerRahmen("10K0T", modul)};
        // The first three S are not heard.
        if (++n <= 3)
            return std::nullopt;
        const QByteArray zahl = QByteArray::number(100000 + n);
        return Antwort{empfaengerRahmen("10K0s " + zahl + " 000076 0215 80 OK  ", modul)};
    };
    EXPECT_EQ(KameraBefehl(p.port, QStringLiteral("00--S"), 0.5, k, -1), 0);
    ASSERT_EQ(KameraOeffnen(p.port, 4, QStringLiteral("115200,N,8,1"), QStringLiteral("0"), k), -1);
    EXPECT_EQ(KameraBefehl(p.port, QStringLiteral("00--S"), 0.5, k, -1), -1);
    const QList<QByteArray> t = p.texte();
    ASSERT_GE(t.size(), 5);
    EXPECT_EQ(t[3], "00--T");
    EXPECT_EQ(k.SenderSerie, 100000 + n);
}

// A receiver in 95 only whose reply to the second attempt comes while the
// third (223) waits: it is the transaction's reply, read in its own mode,
// and the receiver is asked in that mode from now on.
TEST_F(EmpfaengerBefehl, SpaeteAntwortImAnderenModusWirdGelesen)
{
    oeffnen();
    antwortet({95}, gewoehnlich, 0.7);
    EXPECT_EQ(befehl("00--M"), -1);
    EXPECT_EQ(s.moduln(), (QList<int>{223, 95, 223}));
    EXPECT_EQ(r.RohX, 255000);
    EXPECT_EQ(r.AnzBCC, 0);
    EXPECT_EQ(instrumente().CheckModus, -1);
}

// A receiver that has answered in both modes is asked in both: the
// attempts alternate as for one not yet heard.
TEST_F(EmpfaengerBefehl, BeideModiBeantwortetBeideGefragt)
{
    oeffnen();
    bool stumm = false;
    s.antworten = [&](const QByteArray& t, int modul) -> std::optional<Antwort> {
        if (stumm)
            return std::nullopt;
        return Antwort{empfaengerRahmen(gewoehnlich(t.at(4)), modul), 0.7};
    };
    EXPECT_EQ(befehl("00--T"), -1);
    s.geraet->vergehen(5.0);
    stumm = true;
    const qsizetype vorher = s.gesehen().size();
    EXPECT_EQ(befehl("00--S"), 0);
    EXPECT_EQ(s.texte().mid(vorher), (QList<QByteArray>{"00--S", "00--S", "00--S"}));
    EXPECT_EQ(s.moduln().mid(vorher), (QList<int>{223, 95, 223}));
}

// Two frames in one read, the first an earlier reading's (it ends the
// attempt in doubt), the second this reading's: the next attempt takes it
// before it sends. A receiver in 223 only: the earlier reading's first
// attempt unheard, its third answered, whose reply may still come; the
// settling poll before this reading goes unanswered.
TEST_F(EmpfaengerBefehl, DerZweiteRahmenImSelbenLesenBleibtFuerDenNaechstenVersuch)
{
    oeffnen();
    int m = 0;
    s.antworten = [&](const QByteArray& t, int modul) -> std::optional<Antwort> {
        if (t != "00--M" || modul != 223)
            return std::nullopt;
        auto lesung = [&](const char* x) { return empfaengerRahmen(QByteArray("10K0m ") + x + " 247500 00123 77", modul); };
        switch (++m) {
        case 1: return std::nullopt;
        case 2: return Antwort{lesung("111111"), 0.1};
        case 3: return Antwort{lesung("222222") + lesung("333333"), 0.1};
        default: return Antwort{lesung("444444"), 0.1};
        }
    };
    EXPECT_EQ(befehl("00--M", 2.0), -1);
    EXPECT_EQ(r.RohX, 111111);
    EXPECT_EQ(befehl("00--M", 2.0), -1);
    EXPECT_EQ(r.RohX, 333333);
    EXPECT_EQ(s.texte(), (QList<QByteArray>{"00--M", "00--M", "00--M", "00--T", "00--M"}));
}

// A retried attempt waits as late as the receiver has shown its replies to
// come (beyond the time-out); the last attempt waits its time-out only.
TEST_F(EmpfaengerBefehl, NurDerLetzteVersuchWartetNurSeineZeitgrenze)
{
    oeffnen();
    bool stumm = false;
    s.antworten = [&](const QByteArray& t, int modul) -> std::optional<Antwort> {
        if (stumm || modul != 223)
            return std::nullopt;
        return Antwort{empfaengerRahmen(gewoehnlich(t.at(4)), modul), 0.8};
    };
    EXPECT_EQ(befehl("00--T"), -1);
    stumm = true;
    s.geraet->vergehen(5.0);
    const qsizetype vorher = s.gesehen().size();
    EXPECT_EQ(befehl("00--T"), 0);
    const QList<EmpfaengerPort::Gesehen> g = s.gesehen().mid(vorher);
    ASSERT_EQ(g.size(), 3);
    EXPECT_GT(g.at(1).um - g.at(0).um, 0.75);
    EXPECT_GT(g.at(2).um - g.at(1).um, 0.75);
    EXPECT_NEAR(s.geraet->jetzt() - g.at(2).um, 0.5, 0.01);
}

// A silent receiver: three attempts, 223, 95, 223, each waited out and
// counted as no reply; a reply that began and never ended is counted as
// cut. The transaction returns 0 and the state says no good frame came.
TEST_F(EmpfaengerBefehl, OhneAntwortDreiVersucheGezaehlt)
{
    struct Fall {
        const char* befehl;
        QByteArray antwort; // sent for every command, as it is
        int fehler;
    };
    const Fall faelle[] = {
        {"00--T", {}, Fehler::KeineAntwort},
        {"00--M", {}, Fehler::KeineAntwort},
        {"00--T", "\x17" "10K0", Fehler::Unvollstaendig},
        {"00--S", "\x17" "10K0s 1234", Fehler::Unvollstaendig},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.befehl);
        EmpfaengerPort p;
        EmpfaengerAntwort k;
        ASSERT_EQ(KameraOeffnen(p.port, 4, QStringLiteral("115200,N,8,1"), QStringLiteral("0"), k), -1);
        p.antworten = [&](const QByteArray&, int) -> std::optional<Antwort> {
            if (f.antwort.isEmpty())
                return std::nullopt;
            return Antwort{f.antwort};
        };
        EXPECT_EQ(KameraBefehl(p.port, QString::fromLatin1(f.befehl), 0.5, k, -1), 0);
        EXPECT_EQ(p.texte(), (QList<QByteArray>{f.befehl, f.befehl, f.befehl}));
        EXPECT_EQ(p.moduln(), (QList<int>{223, 95, 223}));
        EXPECT_EQ(k.AnzCOM, 3);
        EXPECT_EQ(k.ErsterFehler, f.fehler);
        EXPECT_EQ(k.AnzBCC, 0);
        EXPECT_EQ(k.Zustand, "9");
        // No good reply: the wider range.
        EXPECT_DOUBLE_EQ(k.MessBereich, 7.1);
    }
}

// A damaged reply ends its attempt at once and is counted; the next attempt
// asks again, in the other mode, and its reply is taken.
TEST_F(EmpfaengerBefehl, BeschaedigteAntwortFragtSofortNeu)
{
    oeffnen();
    int n = 0;
    s.antworten = [&](const QByteArray& t, int modul) -> std::optional<Antwort> {
        QByteArray rahmen = empfaengerRahmen(gewoehnlich(t.at(4)), modul);
        if (++n == 1)
            rahmen[rahmen.size() - 2] = char(rahmen.at(rahmen.size() - 2) + 1);
        return Antwort{rahmen};
    };
    const double vorher = s.geraet->jetzt();
    EXPECT_EQ(befehl("00--M", 2.0), -1);
    EXPECT_EQ(s.moduln(), (QList<int>{223, 95}));
    EXPECT_LT(s.geraet->jetzt() - vorher, 0.5); // no time-out waited
    EXPECT_EQ(r.AnzBCC, 1);
    EXPECT_EQ(r.AnzCOM, 0);
    EXPECT_EQ(r.RohX, 255000);

    // Every reply damaged: three attempts, each counted; a reply that
    // cannot be read tells no check mode, and the next transaction starts
    // in the mode the last attempt asked in.
    EmpfaengerPort p;
    EmpfaengerAntwort k;
    ASSERT_EQ(KameraOeffnen(p.port, 4, QStringLiteral("115200,N,8,1"), QStringLiteral("0"), k), -1);
    p.antworten = [&](const QByteArray& t, int modul) -> std::optional<Antwort> {
        QByteArray rahmen = empfaengerRahmen(gewoehnlich(t.at(4)), modul);
        rahmen[rahmen.size() - 2] = char(rahmen.at(rahmen.size() - 2) + 1);
        return Antwort{rahmen};
    };
    EXPECT_EQ(KameraBefehl(p.port, QStringLiteral("00--T"), 0.5, k, -1), 0);
    EXPECT_EQ(p.moduln(), (QList<int>{223, 95, 223}));
    EXPECT_EQ(k.AnzBCC, 3);
    EXPECT_EQ(instrumente().CheckModus, 0);

    // The last attempt's reply damaged after two of a type this program does
    // not know (which told the mode, 223): it is read in that mode and
    // leaves it.
    EmpfaengerPort q;
    EmpfaengerAntwort l;
    ASSERT_EQ(KameraOeffnen(q.port, 4, QStringLiteral("115200,N,8,1"), QStringLiteral("0"), l), -1);
    int antworten = 0;
    q.antworten = [&](const QByteArray&, int modul) -> std::optional<Antwort> {
        QByteArray rahmen = empfaengerRahmen("10K0x", modul);
        if (++antworten == 3)
            rahmen[rahmen.size() - 2] = char(rahmen.at(rahmen.size() - 2) + 1);
        return Antwort{rahmen};
    };
    EXPECT_EQ(KameraBefehl(q.port, QStringLiteral("00--T"), 0.5, l, -1), 0);
    EXPECT_EQ(q.moduln(), (QList<int>{223, 223, 223}));
    EXPECT_EQ(l.AnzBCC, 1);
    EXPECT_EQ(instrumente().CheckModus, 0);
}

// A letter this program does not send may be answered by any reply type;
// a poll by a key or state reply only.
TEST_F(EmpfaengerBefehl, WelcherTypWelchenBuchstabenBeantwortet)
{
    struct Fall {
        const char* befehl;
        QByteArray antwort;
        int erg;
        const char* typ;   // the type the record shows after it
        int befehle;       // written
        int bcc;
    };
    const Fall faelle[] = {
        {"00--X", "10K0T", -1, "T", 1, 0},
        {"00--X", "10K0m 255000 247500 00123 77", -1, "m", 1, 0},
        {"00--T", "10R0R", -1, "R", 1, 0},
        {"00--T", "10K0m 255000 247500 00123 77", 0, " ", 3, 0},
        {"00--M", "10K0j 255000 247500 00123 77", 0, " ", 3, 0},
        {"00--J", "10K0m 255000 247500 00123 77", 0, " ", 3, 0},
        {"00--S", "10K0T", 0, " ", 3, 0},
        // A type this program does not know answers any letter: the
        // receiver has answered, no better reply follows, the next attempt
        // asks at once.
        {"00--M", "10K0x", 0, "?", 3, 0},
        {"00--T", "10K0t", 0, "?", 3, 0},
        // So does a frame too short to have a type, whatever its check
        // character is (here a "T"): damaged, counted.
        {"00--M", "10Kg", 0, " ", 3, 3},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.befehl);
        SCOPED_TRACE(f.antwort.constData());
        EmpfaengerPort p;
        EmpfaengerAntwort k;
        ASSERT_EQ(KameraOeffnen(p.port, 4, QStringLiteral("115200,N,8,1"), QStringLiteral("0"), k), -1);
        p.antworten = [&](const QByteArray&, int modul) -> std::optional<Antwort> {
            return Antwort{empfaengerRahmen(f.antwort, modul)};
        };
        const double vorher = p.geraet->jetzt();
        EXPECT_EQ(KameraBefehl(p.port, QString::fromLatin1(f.befehl), 0.5, k, -1), f.erg);
        EXPECT_EQ(k.AntwortTyp, f.typ);
        EXPECT_EQ(p.gesehen().size(), f.befehle);
        EXPECT_EQ(k.AnzBCC, f.bcc);
        if (QByteArrayView(f.typ) != " " || f.bcc) {
            EXPECT_LT(p.geraet->jetzt() - vorher, 0.5); // no time-out waited
        }
    }
}

// A port that reports an error with the reply: the reply is not taken, the
// error is counted, and the next attempt asks again.
TEST_F(EmpfaengerBefehl, PortfehlerBeimLesen)
{
    oeffnen();
    antwortet({223, 95}, gewoehnlich);
    s.geraet->fehler(s.geraet->jetzt() + 0.01, Fehler::Verloren); // as the first reply arrives
    EXPECT_EQ(befehl("00--T"), -1);
    EXPECT_EQ(r.AnzCOM, 1);
    EXPECT_EQ(r.ErsterFehler, Fehler::Verloren);
    EXPECT_EQ(s.texte().size(), 2);
}

// A second exchange asked for while one waits on the port (a handler run
// inside the wait) is refused: counted, nothing written.
TEST_F(EmpfaengerBefehl, ZweiterAustauschAbgewiesen)
{
    oeffnen();
    antwortet({223}, gewoehnlich);
    {
        const SerialPortControl::Austausch laufend(s.port);
        EXPECT_EQ(befehl("00--M"), 0);
        EXPECT_EQ(befehl("00--T", 0.5), 0);
    }
    EXPECT_TRUE(s.gesehen().isEmpty());
    EXPECT_EQ(r.AnzCOM, 2);
    EXPECT_EQ(r.ErsterFehler, Fehler::AustauschLaeuft);
    EXPECT_EQ(befehl("00--M"), -1);
}

// A poll settles for itself: behind polls of another filter the receiver
// never heard, the poll of this one goes, and the reply that tips the count
// is its value. A settling poll (filter 0) in front of it would be one
// exchange more, and its reply, dropped unread, the value lost.
TEST_F(EmpfaengerBefehl, EinePollSetztFuerSichSelbst)
{
    oeffnen();
    int n = 0;
    s.antworten = [&](const QByteArray& t, int modul) -> std::optional<Antwort> {
        if (modul != 223 || ++n <= 3)
            return std::nullopt;
        return Antwort{empfaengerRahmen(t.at(1) == '4' ? "10L0T" : "10R0T", modul)};
    };
    EXPECT_EQ(befehl("00--T"), 0);
    const qsizetype vorher = s.gesehen().size();
    EXPECT_EQ(befehl("04--T"), -1);
    EXPECT_EQ(r.Taste, "L");
    const QList<QByteArray> danach = s.texte().mid(vorher);
    ASSERT_FALSE(danach.isEmpty());
    for (const QByteArray& b : danach)
        EXPECT_EQ(b, "04--T");
}

// The key the settling poll reported stays when the command's own reply
// reports none (K): a press between the two is not lost.
TEST_F(EmpfaengerBefehl, TasteDerProbeBleibt)
{
    struct Fall {
        QByteArray pollAntwort;
        QByteArray mAntwort;
        bool mErstBeschaedigt; // the M's first reply damaged: taken by the next attempt
        QString taste;
    };
    const Fall faelle[] = {
        {"10L0T", "10K0m 255000 247500 00123 77", false, "L"},
        {"10K0T", "10K0m 255000 247500 00123 77", false, "K"},
        {"10L0T", "10R0m 255000 247500 00123 77", false, "R"},
        {"10M0L", "10K0m 255000 247500 00123 77", false, "M"},
        {"10L0T", "10K0m 255000 247500 00123 77", true, "L"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.pollAntwort.constData());
        SCOPED_TRACE(f.mErstBeschaedigt);
        EmpfaengerPort p;
        EmpfaengerAntwort k;
        ASSERT_EQ(KameraOeffnen(p.port, 4, QStringLiteral("115200,N,8,1"), QStringLiteral("0"), k), -1);
        // The first M is never answered: the next M waits behind the
        // settling poll, whose reply reports the key.
        int ms = 0;
        p.antworten = [&](const QByteArray& t, int modul) -> std::optional<Antwort> {
            if (modul != 223)
                return std::nullopt;
            if (t.at(4) == 'T')
                return Antwort{empfaengerRahmen(f.pollAntwort, modul)};
            if (++ms <= 2)
                return std::nullopt;
            QByteArray rahmen = empfaengerRahmen(f.mAntwort, modul);
            if (ms == 3 && f.mErstBeschaedigt)
                rahmen[rahmen.size() - 2] = char(rahmen.at(rahmen.size() - 2) + 1);
            return Antwort{rahmen};
        };
        EXPECT_EQ(KameraBefehl(p.port, QStringLiteral("00--M"), 0.5, k, -1), 0);
        const qsizetype vorher = p.gesehen().size();
        EXPECT_EQ(KameraBefehl(p.port, QStringLiteral("00--M"), 0.5, k, -1), -1);
        const QList<QByteArray> danach = p.texte().mid(vorher);
        ASSERT_GE(danach.size(), 2);
        EXPECT_EQ(danach.at(0), "00--T");
        EXPECT_EQ(danach.at(1), "00--M");
        EXPECT_EQ(danach.size(), f.mErstBeschaedigt ? 3 : 2);
        EXPECT_EQ(k.Taste, f.taste);
        EXPECT_EQ(k.AntwortTyp, "m");
        EXPECT_EQ(k.AnzBCC, f.mErstBeschaedigt ? 1 : 0);
    }
}

// A settling poll the receiver does not answer waits a poll's time-out,
// whatever the command it settles for; then the command goes as it is. A
// damaged reply to it is counted, and another poll goes at once.
TEST_F(EmpfaengerBefehl, UnbeantworteteProbeWartetEineAbfragezeit)
{
    struct Fall {
        int pollAntworten; // the polls answered damaged, before one is not answered at all
        double abstand;    // from the last poll to the M
        int bcc;
    };
    const Fall faelle[] = {{0, 0.5, 0}, {1, 0.5, 1}, {2, 0.5, 2}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.pollAntworten);
        EmpfaengerPort p;
        EmpfaengerAntwort k;
        ASSERT_EQ(KameraOeffnen(p.port, 4, QStringLiteral("115200,N,8,1"), QStringLiteral("0"), k), -1);
        int ms = 0, ts = 0;
        p.antworten = [&](const QByteArray& t, int modul) -> std::optional<Antwort> {
            if (modul != 223)
                return std::nullopt;
            if (t.at(4) == 'T') {
                if (++ts > f.pollAntworten)
                    return std::nullopt;
                // A key in a reply that cannot be read was never reported.
                QByteArray rahmen = empfaengerRahmen("10L0T", modul);
                rahmen[rahmen.size() - 2] = char(rahmen.at(rahmen.size() - 2) + 1);
                return Antwort{rahmen};
            }
            if (++ms <= 2)
                return std::nullopt;
            return Antwort{empfaengerRahmen(gewoehnlich('M'), modul)};
        };
        EXPECT_EQ(KameraBefehl(p.port, QStringLiteral("00--M"), 2.0, k, -1), 0);
        const qsizetype vorher = p.gesehen().size();
        EXPECT_EQ(KameraBefehl(p.port, QStringLiteral("00--M"), 2.0, k, -1), -1);
        const QList<EmpfaengerPort::Gesehen> danach = p.gesehen().mid(vorher);
        // The polls, then the M a poll's time-out after the last of them
        // (what follows is the count settling the Ms still owed).
        ASSERT_GE(danach.size(), f.pollAntworten + 2);
        for (int i = 0; i <= f.pollAntworten; ++i)
            EXPECT_EQ(danach.at(i).text, "00--T");
        EXPECT_EQ(danach.at(f.pollAntworten + 1).text, "00--M");
        EXPECT_NEAR(danach.at(f.pollAntworten + 1).um - danach.at(f.pollAntworten).um, f.abstand, 0.002);
        EXPECT_EQ(k.AnzBCC, f.bcc);
        EXPECT_EQ(k.RohX, 255000);
        EXPECT_EQ(k.Taste, "K");
    }
}

// The reading pass a test makes on a port: what waits there, the last
// complete frame taken.
TEST_F(EmpfaengerBefehl, LesenAmPort)
{
    oeffnen();
    antwortet({223}, gewoehnlich);
    EXPECT_EQ(KameraLese(s.port, r), 0);
    ASSERT_TRUE(s.port.schreiben(KameraRahmen(QStringLiteral("00--M"), 0)));
    s.geraet->vergehen(0.1);
    EXPECT_EQ(KameraLese(s.port, r), -1);
    EXPECT_EQ(r.RohX, 255000);
    ASSERT_TRUE(s.port.schreiben(KameraRahmen(QStringLiteral("00--X"), 0)));
    s.geraet->vergehen(0.1);
    EXPECT_EQ(KameraLese(s.port, r), 0);
}

// Without a receiver (offline) the module answers itself: a simulated
// reading around the centre with the laser's set intensity, a key for the
// poll, a beep for what it cannot simulate; nothing goes to the port. Each
// takes the time the receiver would, on the port's clock.
TEST_F(EmpfaengerBefehl, OhneVerbindungAntwortetDasModul)
{
    ScopedMessages meldungen;
    const Einstellung& normInt = E::NormInt_Laser;
    const QString gespeichert = einstellungText(normInt);
    struct Fall {
        const char* befehl;
        const char* normInt;
        double dauer;
        QString typ, taste;
        int intensitaet;
        int piepser;
    };
    const Fall faelle[] = {
        {"00--M", "77", 0.5, "m", "#", 77, 0},
        {"00--J", "12", 0.2, "j", "#", 12, 0},
        {"00--J", "99999", 0.2, "j", "#", 0, 0},
        {"00--T", "77", 0.2, "#", "K", -7, 0},
        {"00--S", "77", 0.0, "#", "#", -7, 1},
        {"00-M", "77", 0.0, "#", "#", -7, 1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.befehl);
        ASSERT_TRUE(einstellungSchreiben(normInt, QString::fromLatin1(f.normInt)));
        EmpfaengerAntwort k;
        k.AntwortTyp = k.Taste = QStringLiteral("#");
        k.Intensitaet = -7;
        k.RohX = k.RohY = -7;
        instrumente().DistoKanal.Wert3 = -7;
        const int piepser = meldungen.script.beeps;
        const double vorher = s.geraet->jetzt();
        EXPECT_EQ(KameraBefehl(s.port, QString::fromLatin1(f.befehl), 0.5, k, 0), -1);
        EXPECT_NEAR(s.geraet->jetzt() - vorher, f.dauer, 1e-9);
        EXPECT_EQ(k.Zustand, "S");
        EXPECT_EQ(k.AntwortTyp, f.typ);
        EXPECT_EQ(k.Taste, f.taste);
        EXPECT_EQ(k.Intensitaet, f.intensitaet);
        EXPECT_DOUBLE_EQ(k.MessBereich, 2.1);
        EXPECT_EQ(meldungen.script.beeps - piepser, f.piepser);
        if (f.typ == "#") {
            EXPECT_EQ(k.RohX, -7);
            EXPECT_EQ(instrumente().DistoKanal.Wert3, -7);
        } else {
            EXPECT_GE(k.RohX, 249000);
            EXPECT_LE(k.RohX, 251000);
            EXPECT_GE(k.RohY, 249000);
            EXPECT_LE(k.RohY, 251000);
            EXPECT_GE(instrumente().DistoKanal.Wert3, 0);
            EXPECT_LE(instrumente().DistoKanal.Wert3, 2000);
        }
    }
    EXPECT_TRUE(s.gesehen().isEmpty());
    EXPECT_EQ(s.geraet->oeffnungen(), 0);
    ASSERT_TRUE(einstellungSchreiben(normInt, gespeichert));
}

// A simulated raw value: whole counts across 249000..251000, the whole range.
TEST_F(EmpfaengerBefehl, SimulierteWerteUeberDenGanzenBereich)
{
    double tiefster = 1e9, hoechster = -1e9;
    for (int i = 0; i < 4000; ++i) {
        const double w = KameraSimWert();
        ASSERT_EQ(w, std::floor(w));
        tiefster = std::min(tiefster, w);
        hoechster = std::max(hoechster, w);
    }
    EXPECT_GE(tiefster, 249000);
    EXPECT_LT(tiefster, 249100);
    EXPECT_GT(hoechster, 250900);
    EXPECT_LE(hoechster, 251000);
}

} // namespace
} // namespace lunqar::test
