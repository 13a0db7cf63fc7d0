// Receiver replies as they arrive on the wire, written byte for byte by the test.
#include "instruments/lunqar_com.h"
#include "rohes_terminal.h"
#include "sim_fixture.h"

#include "core/app_state.h"

#include <QTimer>

namespace lunqar::test {
namespace {

QByteArray rahmen(const QByteArray& text, int modul = 223)
{
    int s = 0;
    for (char c : text)
        s += quint8(c);
    return QByteArray(1, char(0x17)) + text + char(s % modul + 32) + char(0x1B);
}

const QByteArray MText = "10K0m 255000 247500 00123 77";
const QByteArray SText = "10K0s 123454 099999 0231 55 OK  ";

class EmpfaengerRoh : public InstrumentTest {
protected:
    void SetUp() override
    {
        InstrumentTest::SetUp();
        ASSERT_TRUE(term.ok());
        portZuordnen(3, term.pfad());
        ASSERT_EQ(KameraOeffnen(port, 3, "115200,N,8,1", "0", r), -1);
    }
    // Lets the bytes arrive, then runs one reading pass.
    int pass(const QByteArray& bytes)
    {
        term.senden(bytes);
        port.aufDatenWarten(200);
        port.aufDatenWarten(20);
        return KameraLese(port, r);
    }
    RohesTerminal term;
    SerialPortControl port;
    EmpfaengerAntwort r;
};

TEST_F(EmpfaengerRoh, BefehlGehtAlsRahmenHinaus)
{
    KameraBefehl(port, "00--J", 0.05, r, -1);
    const QByteArray gesendet = term.empfangen();
    // Attempt 1 in mode 0, attempt 2 in mode -1, attempt 3 in mode 0 again.
    EXPECT_EQ(gesendet.toHex(), QByteArray::fromHex("1730302d2d4a451b1730302d2d4a661b1730302d2d4a451b").toHex());
    EXPECT_EQ(instrumente().CheckModus, 0);
    EXPECT_EQ(r.Zustand, "9");
}

TEST_F(EmpfaengerRoh, GeteilteAntwortWirdZusammengesetzt)
{
    const QByteArray f = rahmen(MText);
    EXPECT_EQ(pass(f.left(10)), 0);
    EXPECT_EQ(pass(f.mid(10)), -1);
    EXPECT_EQ(r.RohX, 255000);
    EXPECT_EQ(r.RohY, 247500);
    EXPECT_EQ(r.Wert3, 123);
    EXPECT_EQ(r.Intensitaet, 77);
    EXPECT_EQ(r.Puffer, " ");
    EXPECT_EQ(r.RahmenText.left(28), QString::fromLatin1(MText));
}

TEST_F(EmpfaengerRoh, MuellDavorUndZweiRahmenNurDerLetzte)
{
    const QByteArray zweiter = "20K0j 250100 250200 00000 50";
    EXPECT_EQ(pass("xx\x1B" "yy" + rahmen(MText) + rahmen(zweiter)), -1);
    EXPECT_EQ(r.AntwortTyp, "j");
    EXPECT_EQ(r.RohX, 250100);
    EXPECT_EQ(r.Intensitaet, 50);
}

TEST_F(EmpfaengerRoh, EndeOhneAnfangLeertDenPuffer)
{
    EXPECT_EQ(pass("abc\x1B"), 0);
    EXPECT_TRUE(r.Puffer.isEmpty());
}

TEST_F(EmpfaengerRoh, FalschesPruefzeichenWirdGezaehlt)
{
    QByteArray f = rahmen(MText);
    f[f.size() - 2] = char(f[f.size() - 2] + 1);
    r.RohX = 1;
    EXPECT_EQ(pass(f), 0);
    EXPECT_EQ(r.AnzBCC, 1);
    EXPECT_EQ(r.Zustand, "9");
    EXPECT_EQ(r.RohX, 1);
}

TEST_F(EmpfaengerRoh, UnbekannterTypGibtFragezeichen)
{
    EXPECT_EQ(pass(rahmen("10K0x")), 0);
    EXPECT_EQ(r.AntwortTyp, "?");
}

TEST_F(EmpfaengerRoh, StatusMitGrossemStatus76WirdGanzGelesen)
{
    // Six digits above 32767 used to stop the parse before temperature and battery.
    EXPECT_EQ(pass(rahmen(SText)), -1);
    EXPECT_EQ(r.SenderSerie, 123454);
    EXPECT_EQ(r.Status76, 99999);
    EXPECT_EQ(r.Temperatur, 231);
    EXPECT_EQ(r.Batterie, 55);
    EXPECT_EQ(r.StatusText, "OK  ");
    EXPECT_EQ(r.AnzCOM, 0);
}

TEST_F(EmpfaengerRoh, KurzerRahmenLiestLeereFelder)
{
    EXPECT_EQ(pass(rahmen("10K0m 255000")), -1);
    EXPECT_EQ(r.RohX, 255000);
    EXPECT_EQ(r.RohY, 0);
    EXPECT_EQ(r.Intensitaet, 0);
}

TEST_F(EmpfaengerRoh, DetektorBestimmtDenMessbereich)
{
    struct Fall {
        const char* text;
        double bereich;
    };
    for (const Fall& f : {Fall{"10K0T", 2.1}, Fall{"20K0T", 7.1}, Fall{"X0K0T", 7.1}}) {
        const QByteArray antwort = rahmen(f.text);
        term.nachBefehlSenden("\x1B", antwort);
        EXPECT_EQ(KameraBefehl(port, "00--T", 0.5, r, -1), -1);
        EXPECT_DOUBLE_EQ(app().MessBereich, f.bereich) << f.text;
        term.empfangen();
    }
}

TEST_F(EmpfaengerRoh, AbgerissenesGeraetEndetMitFehler)
{
    term.senden(rahmen(MText).left(8));
    QTimer::singleShot(100, [this] { term.auflegen(); });
    EXPECT_EQ(KameraBefehl(port, "00--M", 0.3, r, -1), 0);
    EXPECT_GT(r.AnzCOM, 0);
    EXPECT_NE(r.ErsterFehler, 0);
}

} // namespace
} // namespace lunqar::test
