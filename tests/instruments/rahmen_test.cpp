// Framing, check characters and reply parsing, from the worked examples.
#include "instruments/disto_com.h"
#include "instruments/level_com.h"
#include "instruments/lunqar_com.h"
#include "instruments/port_suche.h"
#include "instruments/werte.h"
#include "sim_fixture.h"

#include "core/app_state.h"
#include "core/profile.h"

#include <QElapsedTimer>

namespace lunqar::test {
namespace {

// Gives the expected frames as raw bytes written in hex, so each case shows exactly what goes on
// the line.
QByteArray hex(const char* h)
{
    return QByteArray::fromHex(h);
}

TEST(Rahmen, EmpfaengerBefehlAufDerLeitung)
{
    struct Fall {
        const char* befehl;
        qint16 modus;
        QByteArray bytes;
    };
    // A frame is 0x17, the command, one check character and 0x1B; mode 0 takes the byte sum mod
    // 223 plus 32, mode -1 mod 95 plus 32. For "00--J" the sum 48+48+45+45+74=260 gives
    // 260%223+32=69 (0x45) and 260%95+32=102 ("f").
    const Fall faelle[] = {
        {"00--J", 0, hex("1730302d2d4a451b")},
        {"00--J", -1, hex("1730302d2d4a661b")},   // check "f"
        {"00--T", 0, hex("1730302d2d54")+ QByteArray(1, char((48 + 48 + 45 + 45 + 84) % 223 + 32)) + hex("1b")},
        {"03--M", -1, hex("1730332d2d4d") + QByteArray(1, char((48 + 51 + 45 + 45 + 77) % 95 + 32)) + hex("1b")},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(KameraRahmen(QString::fromLatin1(f.befehl), f.modus).toHex(), f.bytes.toHex()) << f.befehl;
}

TEST(Rahmen, EmpfaengerPruefsummeUeberlauf)
{
    char bcc = 0;
    // 128 bytes of 0xFF sum to 32640 and 129 to 32895; the check refuses the larger sum instead of
    // letting it wrap, so the limit lies between the two (32767, the largest signed 16-bit value,
    // does).
    EXPECT_TRUE(KameraBCC(QByteArray(128, char(0xFF)), 0, bcc));   // 32640 fits
    EXPECT_FALSE(KameraBCC(QByteArray(129, char(0xFF)), 0, bcc));  // 32895 does not
}

TEST(Rahmen, LeistungBefehlAufDerLeitung)
{
    // Framed as 0xC1, the text, two check digits and 0x03: 0xC1+'G'+'P'+'0' = 193+71+80+48 = 392,
    // 392%256 = 136, 255-136 = 119 = "77".
    EXPECT_EQ(LevelRahmen("GP0").toHex(), hex("c1475030373703").toHex());
    QByteArray ck;
    ASSERT_TRUE(LevelCK(QByteArray("\xC1" "SE"), ck));
    const int s = 0xC1 + 'S' + 'E';
    // The check runs over the start byte as well: 193+83+69 = 345, 345%256 = 89, 255-89 = 166, so
    // the expected digits are "A6", upper-case and padded to two.
    EXPECT_EQ(ck, QByteArray::number(255 - s % 256, 16).toUpper().rightJustified(2, '0'));
}

// Wraps a reply text as the instrument sends it: STX, text, the check digits over STX and text,
// then ETX.
QByteArray levelAntwort(const QByteArray& inhalt)
{
    QByteArray t = QByteArray(1, char(0x02)) + inhalt;
    QByteArray ck;
    LevelCK(t, ck);
    return t + ck + char(0x03);
}

TEST(Rahmen, LeistungAntwortenNachCode)
{
    struct Fall {
        QByteArray text;
        int paramNr;
        int erg;
        qint32 param0;
        qint16 param2;
        qint32 anzCOM;
        qint32 anzCK;
    };
    // A return of -1 means the reply was taken; paramNr picks where a GP value goes (0 to Param0,
    // 2 to Param2). A damaged reply counts in AnzCK, a value out of range in AnzCOM, and an
    // unknown code such as ZZ counts in neither.
    const Fall faelle[] = {
        {"GP123456\t", 0, -1, 123456, 0, 0, 0},
        {"GP123456\t", 5, -1, 0, 0, 0, 0},          // any other number stores nothing
        {"GP88\t", 2, -1, 0, 88, 0, 0},
        {"GP 88 \t", 2, -1, 0, 88, 0, 0},
        {"GP88", 2, 0, 0, 0, 0, 1},                  // no TAB: the field is missing, a damaged reply
        {"GP123456", 0, 0, 0, 0, 0, 1},
        {"GP\t", 2, 0, 0, 0, 0, 1},                  // an empty field is no number
        {"GPabc\t", 1, 0, 0, 0, 0, 1},
        {"GP8 8\t", 2, 0, 0, 0, 0, 1},
        {"GP99999\t", 2, 0, 0, 0, 1, 0},             // a number that does not fit: a run-time error
        {"AK", 4, -1, 0, 0, 0, 0},
        {"ZZ\t", 2, 0, 0, 0, 0, 0},
        {"PNa\tb\t4711\tx\t", 0, -1, 4711, 0, 0, 0},
        {"PNa\tb\t4711\tx", 0, 0, 0, 0, 0, 1},
        {"PNa\tb\t47x1\tx\t", 0, 0, 0, 0, 0, 1},
    };
    for (const Fall& f : faelle) {
        LevelStatus r;
        EXPECT_EQ(LevelAntwort(levelAntwort(f.text), r, f.paramNr), f.erg) << f.text.constData();
        EXPECT_EQ(r.Param0, f.param0) << f.text.constData();
        EXPECT_EQ(r.Param2, f.param2) << f.text.constData();
        EXPECT_EQ(r.AnzCOM, f.anzCOM) << f.text.constData();
        EXPECT_EQ(r.AnzCK, f.anzCK) << f.text.constData();
    }
}

// An XA reply under right check digits that lacks a field, or carries a
// value field that is no number, is damaged: nothing of it is taken.
TEST(Rahmen, BeschaedigteLeistungsantwortGibtKeinenWert)
{
    const QList<QByteArray> felder{"1", "1.5", "3", "4", "2048", "4096", "7"};
    QList<QByteArray> faelle;
    // For each field position n: the reply cut before field n, the reply ending at field n without
    // its TAB, and field n replaced by each bad value.
    for (int n = 0; n < felder.size(); ++n) {
        faelle << "XA" + felder.mid(0, n).join('\t') + (n > 0 ? "\t" : "");          // fields missing
        faelle << "XA" + felder.mid(0, n + 1).join('\t');                            // the last one without its TAB
        for (const QByteArray& schlecht : {QByteArray(""), QByteArray(" "), QByteArray("x"), QByteArray("1 5"),
                                           QByteArray("1x"), QByteArray("-")}) {
            QList<QByteArray> f = felder;
            f[n] = schlecht;
            faelle << "XA" + f.join('\t') + "\t";
        }
    }
    const QByteArray gut = levelAntwort("XA" + felder.join('\t') + "\t");
    // A valid frame cut at every length loses its ETX or check digits and must be refused as well.
    for (int n = 0; n < gut.size(); ++n)
        faelle << gut.left(n); // cut at every length, checked as they stand
    for (const QByteArray& text : faelle) {
        LevelStatus r;
        // These preset values sum to 67; the check below proves a damaged reply leaves every one
        // of them untouched.
        r.XAStatus = 11;
        r.XAWert = 12;
        r.XA3 = 13;
        r.XA7 = 17;
        r.XAAnalog1 = 14;
        const QByteArray antwort = text.startsWith("XA") ? levelAntwort(text) : text;
        EXPECT_EQ(LevelPruefen(antwort, r, 0), 0) << text.toHex().constData();
        EXPECT_EQ(r.AnzCK, 1) << text.toHex().constData();
        EXPECT_EQ(r.AnzCOM, 0) << text.toHex().constData();
        // Every refused reply leaves the state at "9".
        EXPECT_EQ(r.Zustand, "9");
        EXPECT_EQ(r.XAStatus + r.XAWert + r.XA3 + r.XA7 + r.XAAnalog1, 67) << text.toHex().constData();
    }
    LevelStatus r;
    // The intact reply is taken: it returns -1, fills XA7 and counts no damage.
    EXPECT_EQ(LevelPruefen(gut, r, 0), -1);
    EXPECT_EQ(r.XA7, 7);
    EXPECT_EQ(r.AnzCK, 0);
}

TEST(Rahmen, XAMitNegativemStatusWirdGelesenAberNichtAngenommen)
{
    LevelStatus r;
    // All seven fields are parsed and stored, yet the negative status makes the reply return 0.
    EXPECT_EQ(LevelAntwort(levelAntwort("XA-1\t1.5\t3\t4\t2048\t4096\t7\t"), r, 0), 0);
    EXPECT_EQ(r.XAStatus, -1);
    EXPECT_DOUBLE_EQ(r.XAWert, 1.5);
    EXPECT_EQ(r.XA3, 3);
    EXPECT_EQ(r.XA4, 4);
    EXPECT_DOUBLE_EQ(r.XAAnalog1, 2.8571);
    EXPECT_DOUBLE_EQ(r.XAAnalog2, 4.364);
    EXPECT_EQ(r.XA7, 7);
}

TEST(Werte, ZahlenLesen)
{
    struct Fall {
        const char* text;
        double wert;
    };
    // val reads the leading number and stops at the first character that cannot continue it:
    // leading blanks are skipped, "12-34" gives 12, an exponent is read, and empty or non-numeric
    // text gives 0.
    const Fall faelle[] = {{"  250000", 250000}, {"0012.5x", 12.5}, {"", 0}, {"abc", 0},
                           {"-3", -3}, {"1E3", 1000}, {"12-34", 12}, {" .5", 0.5}};
    for (const Fall& f : faelle)
        EXPECT_DOUBLE_EQ(instr::val(QByteArray(f.text)), f.wert) << f.text;
    EXPECT_DOUBLE_EQ(instr::strToDbl("1,5"), 1.5);
    EXPECT_FALSE(instr::alsZahl("MP_UNDEF").has_value());
    EXPECT_FALSE(instr::alsZahl("").has_value());
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    EXPECT_EQ(*instr::runden(2.5, 0, 10), 2);
    EXPECT_EQ(*instr::runden(3.5, 0, 10), 4);
    EXPECT_FALSE(instr::rundenInt16(40000).has_value());
    // letztePos searches backwards from the given 1-based position: in "a;b;c" the separators sit
    // at 2 and 4, so from 5 it finds 4, from 3 it finds 2, and from 0 nothing, giving 0.
    EXPECT_EQ(instr::letztePos("a;b;c", ';', 5), 4);
    EXPECT_EQ(instr::letztePos("a;b;c", ';', 3), 2);
    EXPECT_EQ(instr::letztePos("a;b;c", ';', 0), 0);
}

TEST(Werte, LaserFaktorOhneDivisionDurchNull)
{
    // 176 over the nominal 88 gives 2.0; a zero, a non-number or "0,4" gives the empty value
    // instead of a quotient.
    EXPECT_DOUBLE_EQ(laserFaktorBerechnen(176, "88"), 2.0);
    EXPECT_DOUBLE_EQ(laserFaktorBerechnen(176, "0"), InstrLeerWert);
    EXPECT_DOUBLE_EQ(laserFaktorBerechnen(176, "MP_UNDEF"), InstrLeerWert);
    EXPECT_DOUBLE_EQ(laserFaktorBerechnen(176, "0,4"), InstrLeerWert);
}

class Simuliert : public InstrumentTest {};

// The port is never opened, so each command is answered by the module itself after the full wait,
// with state "S" and values partly taken from the settings.
TEST_F(Simuliert, OhneVerbindungAntwortetDasModulSelbst)
{
    setzen("NormInt_Laser", "88");
    SerialPortControl port;
    EmpfaengerAntwort r;
    QElapsedTimer uhr;
    uhr.start();
    EXPECT_EQ(KameraBefehl(port, "00--M", 0.5, r, 0), -1);
    // A 0.5 s time-out is waited out before the module answers; 480 ms leaves room for timer
    // slack.
    EXPECT_GE(uhr.elapsed(), 480);
    EXPECT_EQ(r.Zustand, "S");
    EXPECT_EQ(r.AntwortTyp, "m");
    EXPECT_EQ(r.Intensitaet, 88);
    EXPECT_GE(r.RohX, 249000);
    EXPECT_LE(r.RohX, 251000);
    EXPECT_GE(instrumente().DistoKanal.Wert3, 0);
    EXPECT_LE(instrumente().DistoKanal.Wert3, 2000);
    EXPECT_DOUBLE_EQ(r.MessBereich, 2.1);
    EXPECT_EQ(m_msgs.script.beeps, 0);
    EXPECT_EQ(KameraBefehl(port, "00--S", 0.5, r, 0), -1);
    // Only the "00--S" command beeps; "00--M" before it does not.
    EXPECT_EQ(m_msgs.script.beeps, 1);
    EXPECT_EQ(KameraBefehl(port, "00--T", 0.5, r, 0), -1);
    EXPECT_EQ(r.Taste, "K");

    LevelStatus l;
    EXPECT_EQ(LevelBefehl(port, "GP2", 1.0, l, 0, 2), -1);
    EXPECT_EQ(l.Zustand, "S");
    EXPECT_TRUE(l.XAWert == 0 || l.XAWert == 1 || l.XAWert == 2);

    DistoAntwort d;
    d.Wert3 = 42;
    EXPECT_EQ(DistoBefehl(port, "g\r\n", 1.0, d, 0), -1);
    EXPECT_EQ(d.Zustand, "S");
    // The meter command leaves the distance value as it was.
    EXPECT_EQ(d.Wert3, 42);
    EXPECT_EQ(m_msgs.script.beeps, 2);
    EXPECT_FALSE(port.istOffen());
}

} // namespace
} // namespace lunqar::test
