// Receiver replies as they arrive on the wire, written byte for byte by the test.
#include "instruments/lunqar_com.h"
#include "rohes_terminal.h"
#include "sim_fixture.h"

#include "core/app_state.h"

#include <QList>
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

// A frame under a right check character that is cut short or carries a value
// field that is no number is damaged: dropped and counted as a wrong check
// character is, every field left as it was.
TEST(EmpfaengerRahmen, BeschaedigteAntwortGibtKeinenWert)
{
    QList<QByteArray> faelle;
    for (const QByteArray& voll : {MText, SText, QByteArray("10K0T")})
        for (int n = 0; n < voll.size(); ++n)
            faelle << voll.left(n); // cut at every length
    auto ersetzt = [](QByteArray t, int von, const QByteArray& feld) { return t.replace(von - 1, feld.size(), feld); };
    for (const QByteArray& feld : {QByteArray("      "), QByteArray("25a000"), QByteArray("25 000"), QByteArray("25.0.0"),
                                   QByteArray("+-2500"), QByteArray("   -  "), QByteArray("\t25000")}) {
        faelle << ersetzt(MText, 7, feld) << ersetzt(MText, 14, feld) << ersetzt(SText, 7, feld)
               << ersetzt(SText, 14, feld);
    }
    for (const QByteArray& feld : {QByteArray("     "), QByteArray("0012x"), QByteArray("0 123")})
        faelle << ersetzt(MText, 21, feld);
    for (const QByteArray& feld : {QByteArray("  "), QByteArray("7x"), QByteArray("x7"), QByteArray("..")})
        faelle << ersetzt(MText, 27, feld) << ersetzt(SText, 26, feld);
    for (const QByteArray& feld : {QByteArray("    "), QByteArray("02a1"), QByteArray("2 31")})
        faelle << ersetzt(SText, 21, feld);
    for (const QByteArray& text : faelle) {
        for (const int modus : {0, -1}) {
            instrumente().CheckModus = qint16(modus);
            EmpfaengerAntwort r;
            r.Detektor = "D";
            r.Taste = "Q";
            r.AntwortTyp = "A";
            r.RohX = 1;
            r.RohY = 2;
            r.Wert3 = 3;
            r.Intensitaet = 4;
            r.SenderSerie = 5;
            r.Temperatur = 6;
            r.Puffer = rahmen(text, modus == 0 ? 223 : 95);
            EXPECT_EQ(KameraPufferLesen(r), 0) << text.constData();
            EXPECT_EQ(r.AnzBCC, 1) << text.constData();
            EXPECT_EQ(r.Zustand, "9") << text.constData();
            EXPECT_EQ(r.AnzCOM, 0) << text.constData();
            EXPECT_EQ(r.Puffer, " ");
            EXPECT_EQ(r.Detektor + r.Taste + r.AntwortTyp, "DQA") << text.constData();
            EXPECT_EQ(r.RohX + r.RohY * 10 + r.Wert3 * 100 + r.Intensitaet * 1000, 4321) << text.constData();
            EXPECT_EQ(r.SenderSerie * 10 + r.Temperatur, 56) << text.constData();
        }
    }
    instrumente().CheckModus = 0;
}

// What a receiver may send stays a reading: blanks before or after a value,
// a sign, a decimal point, more after the last field.
TEST(EmpfaengerRahmen, GueltigeFormenBleibenGenau)
{
    struct Fall {
        QByteArray text;
        double x, y, w3;
        int intensitaet;
    };
    const Fall faelle[] = {
        {MText, 255000, 247500, 123, 77},
        {"10K0j  55000 247500   123  7", 55000, 247500, 123, 7},
        {"10K0m 255000 2475   00123 77", 255000, 2475, 123, 77},
        {"10K0m +55000 -47500 001.5 77 mehr", 55000, -47500, 1.5, 77},
    };
    for (const Fall& f : faelle) {
        EmpfaengerAntwort r;
        r.Puffer = rahmen(f.text);
        EXPECT_EQ(KameraPufferLesen(r), -1) << f.text.constData();
        EXPECT_EQ(r.RohX, f.x) << f.text.constData();
        EXPECT_EQ(r.RohY, f.y) << f.text.constData();
        EXPECT_EQ(r.Wert3, f.w3) << f.text.constData();
        EXPECT_EQ(r.Intensitaet, f.intensitaet) << f.text.constData();
        EXPECT_EQ(r.AnzBCC, 0) << f.text.constData();
    }
    EmpfaengerAntwort r;
    r.Puffer = rahmen("10K0s 123454 099999 -050 55 OK  ");
    EXPECT_EQ(KameraPufferLesen(r), -1);
    EXPECT_EQ(r.Temperatur, -50);
    EXPECT_EQ(r.StatusText, "OK  ");
    r.Puffer = rahmen("20M0T");
    EXPECT_EQ(KameraPufferLesen(r), -1);
    EXPECT_EQ(r.Taste, "M");
    EXPECT_EQ(r.AnzBCC, 0);
}

TEST_F(EmpfaengerRoh, BeschaedigteAntwortWirdNochmalGefragt)
{
    // Attempt 1 (modulus 223) gets a reply cut short under a right check
    // character, attempt 2 (asked in the mode the receiver answered in) a
    // whole one.
    term.nachBefehlenSenden("\x1B", {rahmen(MText.left(20)), rahmen(MText)});
    r.RohY = 1;
    EXPECT_EQ(KameraBefehl(port, "00--M", 0.3, r, -1), -1);
    EXPECT_EQ(r.RohX, 255000);
    EXPECT_EQ(r.RohY, 247500);
    EXPECT_EQ(r.AnzBCC, 1);
    EXPECT_EQ(term.empfangen().count('\x1B'), 2);
}

TEST_F(EmpfaengerRoh, DetektorBestimmtDenMessbereich)
{
    struct Fall {
        const char* text;
        double bereich;
    };
    // The range goes into the channel record the exchange is given, not
    // into the shared one.
    for (const Fall& f : {Fall{"10K0T", 2.1}, Fall{"20K0T", 7.1}, Fall{"X0K0T", 7.1}}) {
        const QByteArray antwort = rahmen(f.text);
        term.nachBefehlSenden("\x1B", antwort);
        EXPECT_EQ(KameraBefehl(port, "00--T", 0.5, r, -1), -1);
        EXPECT_DOUBLE_EQ(r.MessBereich, f.bereich) << f.text;
        EXPECT_DOUBLE_EQ(instrumente().KameraKanal.MessBereich, 0) << f.text;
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
