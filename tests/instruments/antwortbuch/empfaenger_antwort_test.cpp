// The receiver's replies as the channel record gets them, read from the
// buffer alone (KameraPufferLesen): each form field by field, at its fixed
// positions, and what a damaged, cut or unknown one leaves; the frames and
// check characters of the commands.
#include "instruments/kanaele.h"
#include "instruments/lunqar_com.h"

#include "instruments/antwortbuch/empfaenger_skript.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace lunqar::test {
namespace {

// Every field a reply sets, marked, so that a reply that sets none shows.
EmpfaengerAntwort markiert()
{
    EmpfaengerAntwort r;
    r.Detektor = r.Status2 = r.Taste = r.Zustand = r.AntwortTyp = r.StatusText = QStringLiteral("#");
    r.RohX = r.RohY = r.Wert3 = -7;
    r.Intensitaet = -7;
    r.SenderSerie = r.Status76 = -7;
    r.Temperatur = r.Batterie = -7;
    return r;
}

struct Gelesen {
    QString kopf; // Detektor, Status2, Taste, Zustand, AntwortTyp
    double x, y, w3;
    int intensitaet;
    qint64 serie, status76;
    int temperatur, batterie;
    QString statusText;
};

Gelesen gelesen(const EmpfaengerAntwort& r)
{
    return {r.Detektor + r.Status2 + r.Taste + r.Zustand + r.AntwortTyp, r.RohX, r.RohY, r.Wert3, r.Intensitaet,
            r.SenderSerie, r.Status76, r.Temperatur, r.Batterie, r.StatusText};
}

void vergleichen(const Gelesen& ist, const Gelesen& soll, const QByteArray& text)
{
    SCOPED_TRACE(text.constData());
    EXPECT_EQ(ist.kopf, soll.kopf);
    EXPECT_EQ(ist.x, soll.x);
    EXPECT_EQ(ist.y, soll.y);
    EXPECT_EQ(ist.w3, soll.w3);
    EXPECT_EQ(ist.intensitaet, soll.intensitaet);
    EXPECT_EQ(ist.serie, soll.serie);
    EXPECT_EQ(ist.status76, soll.status76);
    EXPECT_EQ(ist.temperatur, soll.temperatur);
    EXPECT_EQ(ist.batterie, soll.batterie);
    EXPECT_EQ(ist.statusText, soll.statusText);
}

constexpr int U = -7; // untouched

// The fields joined by a separator: a reply as the receiver sends it.
QByteArray zeile(std::initializer_list<const char*> felder, char zwischen = ' ')
{
    QByteArrayList t;
    for (const char* f : felder)
        t.append(f);
    return t.join(zwischen);
}

// A whole reply under a right check character: every field from its own
// positions, nothing else. The characters between the fields are not read:
// a field is the same number whatever stands beside it.
TEST(EmpfaengerAntwort, JedeFormFeldFuerFeld)
{
    struct Fall {
        QByteArray text;
        Gelesen soll;
    };
    const Fall faelle[] = {
        {zeile({"1234m", "255000", "247500", "00123", "77"}), {"1234m", 255000, 247500, 123, 77, U, U, U, U, "#"}},
        {zeile({"0K79j", "123456", "654321", "98765", "42"}, '/'), {"0K79j", 123456, 654321, 98765, 42, U, U, U, U, "#"}},
        {zeile({"10K0m", "+12345", "-12345", "-1234", "-9"}), {"10K0m", 12345, -12345, -1234, -9, U, U, U, U, "#"}},
        // What follows the last field is not read.
        {zeile({"10K0m", "000001", "000002", "00003", "04", "and more"}), {"10K0m", 1, 2, 3, 4, U, U, U, U, "#"}},
        // Decimals where a reading has them; a whole field rounded halves to even.
        {zeile({"10K0m", "2500.5", " 17.25", "001.5", ".5"}), {"10K0m", 2500.5, 17.25, 1.5, 0, U, U, U, U, "#"}},
        {zeile({"10K0m", "2500.5", " 17.25", "001.5", "1."}), {"10K0m", 2500.5, 17.25, 1.5, 1, U, U, U, U, "#"}},
        {zeile({"10K0j", "000000", "000000", "00000", "7."}), {"10K0j", 0, 0, 0, 7, U, U, U, U, "#"}},
        // Status: serial, status, temperature, battery and the status text.
        {zeile({"2L53s", "123454", "654321", "-050", "55", "OK  "}, '/'), {"2L53s", U, U, U, U, 123454, 654321, -50, 55, "OK  "}},
        {zeile({"2L53s", "123454", "099999", "-050", "55", "OK  "}), {"2L53s", U, U, U, U, 123454, 99999, -50, 55, "OK  "}},
        {zeile({"2L53s", "999999", "000000", "9999", "-9", "ABCD", "more"}), {"2L53s", U, U, U, U, 999999, 0, 9999, -9, "ABCD"}},
        {zeile({"2L53s", "-99999", "+99999", "02.5", "8.", "____"}), {"2L53s", U, U, U, U, -99999, 99999, 2, 8, "____"}},
        {zeile({"2L53s", "-99999", "+99999", "03.5", "7.", "____"}), {"2L53s", U, U, U, U, -99999, 99999, 4, 7, "____"}},
        // The key and state replies carry the header only.
        {"20M0T", {"20M0T", U, U, U, U, U, U, U, U, "#"}},
        {"21R0L", {"21R0L", U, U, U, U, U, U, U, U, "#"}},
        {"21L0R and more", {"21L0R", U, U, U, U, U, U, U, U, "#"}},
    };
    for (const Fall& f : faelle) {
        for (const int modul : {223, 95}) {
            instrumente().CheckModus = modul == 223 ? 0 : -1;
            EmpfaengerAntwort r = markiert();
            r.Puffer = empfaengerRahmen(f.text, modul);
            EXPECT_EQ(KameraPufferLesen(r), -1) << f.text.constData();
            vergleichen(gelesen(r), f.soll, f.text);
            EXPECT_EQ(r.RahmenText, QString::fromLatin1(empfaengerRahmen(f.text, modul).chopped(1).mid(1)));
            EXPECT_EQ(r.AnzBCC, 0);
            EXPECT_EQ(r.AnzCOM, 0);
            // The frame is taken out; a blank stands for it.
            EXPECT_EQ(r.Puffer, " ");
        }
    }
    instrumente().CheckModus = 0;
}

// A reading one character short whose check character could be read as its
// last digit: a frame shorter than its form is damaged whatever follows it.
QByteArray kurzMitZifferDahinter(const char* kopf, int laenge)
{
    for (int x = 100000; x < 101000; ++x) {
        const QByteArray t = (QByteArray(kopf) + ' ' + QByteArray::number(x) + " 247500 00123 77 OK  ").left(laenge);
        const char c = empfaengerRahmen(t).at(t.size() + 1);
        if (c >= '0' && c <= '9')
            return t;
    }
    return {};
}

// A frame that cannot be read is dropped and counted, and leaves every field
// as it was but the state, which says a bad frame came: a wrong check
// character, one shorter than its form, a field that is no number.
TEST(EmpfaengerAntwort, BeschaedigteLassenJedesFeld)
{
    struct Fall {
        QByteArray rahmen; // between 0x17 and 0x1B
        const char* warum;
    };
    auto richtig = [](const QByteArray& t) { return empfaengerRahmen(t).chopped(1).mid(1); };
    const QByteArray m = zeile({"10K0m", "255000", "247500", "00123", "77"});
    const QByteArray s = zeile({"10K0s", "123454", "099999", "-050", "55", "OK  "});
    ASSERT_FALSE(kurzMitZifferDahinter("10K0m", 27).isEmpty());
    const Fall faelle[] = {
        {"", "empty"},
        {m + char(empfaengerRahmen(m).at(29) + 1), "wrong check"},
        {m + char(empfaengerRahmen(m, 95).at(29)), "checked modulo 95, asked modulo 223"},
        {richtig("10K0"), "no type"},
        {richtig(m.left(27)), "m one short"},
        {richtig(kurzMitZifferDahinter("10K0m", 27)), "m one short, a digit after it"},
        {richtig(kurzMitZifferDahinter("10K0j", 27)), "j one short, a digit after it"},
        {richtig(s.left(31)), "s one short"},
        {richtig(m.left(20)), "m cut in its third field"},
        {richtig(s.left(25)), "s cut before its battery"},
        {richtig(QByteArray(m).replace(8, 1, "x")), "a letter in X"},
        {richtig(QByteArray(m).replace(15, 1, " ")), "a blank in Y"},
        {richtig(QByteArray(m).replace(20, 5, "     ")), "no third value"},
        {richtig(QByteArray(m).replace(26, 2, "7-")), "a sign after the intensity"},
        {richtig(QByteArray(s).replace(6, 6, "1.2.34")), "two points in the serial"},
        {richtig(QByteArray(s).replace(13, 6, "09999x")), "a letter in the status"},
        {richtig(QByteArray(s).replace(20, 4, "--50")), "two signs in the temperature"},
        {richtig(QByteArray(s).replace(25, 2, "  ")), "no battery"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        SCOPED_TRACE(f.rahmen.constData());
        EmpfaengerAntwort r = markiert();
        r.Puffer = char(0x17) + f.rahmen + char(0x1B);
        EXPECT_EQ(KameraPufferLesen(r), 0);
        EXPECT_EQ(r.AnzBCC, 1);
        EXPECT_EQ(r.AnzCOM, 0);
        EXPECT_EQ(r.RahmenText, QString::fromLatin1(f.rahmen));
        Gelesen soll = gelesen(markiert());
        soll.kopf = QStringLiteral("###9#");
        vergleichen(gelesen(r), soll, f.rahmen);
    }
}

// A type this program does not know: read, but no reading: the header is
// taken, the type shows as "?", and it counts as no bad frame.
TEST(EmpfaengerAntwort, UnbekannterTypIstKeineLesung)
{
    for (const QByteArray& t : {QByteArray("12K4x 255000 247500 00123 77"), QByteArray("12K4M"), QByteArray("12K4t")}) {
        EmpfaengerAntwort r = markiert();
        r.Puffer = empfaengerRahmen(t);
        EXPECT_EQ(KameraPufferLesen(r), 0) << t.constData();
        Gelesen soll = gelesen(markiert());
        soll.kopf = QStringLiteral("12K4?");
        vergleichen(gelesen(r), soll, t);
        EXPECT_EQ(r.AnzBCC, 0);
        EXPECT_EQ(r.AnzCOM, 0);
    }
}

// The check character is the sum of the text's bytes modulo 223 (mode 0)
// or 95 (mode -1), plus 32, while the sum stays within 16 bits: beyond
// that a frame cannot be checked, and is counted as an overflow.
TEST(EmpfaengerAntwort, PruefzeichenUndUeberlauf)
{
    struct Fall {
        QByteArray text;
        qint16 modus;
        bool geht;
        int zeichen;
    };
    const QByteArray grenze = QByteArray(128, char(0xFF)) + char(0x7F); // 32767
    const Fall faelle[] = {
        {"00--M", 0, true, (48 + 48 + 45 + 45 + 77) % 223 + 32},
        {"00--M", -1, true, (48 + 48 + 45 + 45 + 77) % 95 + 32},
        {"", 0, true, 32},
        {QByteArray(1, char(222)), 0, true, 32 + 222},
        {QByteArray(1, char(223)), 0, true, 32},
        {QByteArray(1, char(94)), -1, true, 32 + 94},
        {QByteArray(1, char(95)), -1, true, 32},
        {grenze, 0, true, 32767 % 223 + 32},
        {grenze, -1, true, 32767 % 95 + 32},
        {grenze + char(1), 0, false, 0},
        {QByteArray(129, char(0xFF)), -1, false, 0},
    };
    for (const Fall& f : faelle) {
        char bcc = 0;
        EXPECT_EQ(KameraBCC(f.text, f.modus, bcc), f.geht) << f.text.size();
        if (f.geht) {
            EXPECT_EQ(quint8(bcc), f.zeichen) << f.text.size();
        }
    }
    // A frame too long to check: not taken, counted as an overflow, not as
    // a bad check character.
    for (const qint16 modus : {qint16(0), qint16(-1)}) {
        instrumente().CheckModus = modus;
        EmpfaengerAntwort r = markiert();
        r.Puffer = char(0x17) + grenze + char(1) + char(0x20) + char(0x1B);
        EXPECT_EQ(KameraPufferLesen(r), 0);
        EXPECT_EQ(r.AnzCOM, 1);
        EXPECT_EQ(r.ErsterFehler, Fehler::Ueberlauf);
        EXPECT_EQ(r.AnzBCC, 0);
        EXPECT_EQ(r.AntwortTyp, "#");
        // At the limit it is checked, and read (its type unknown).
        r = markiert();
        r.Puffer = empfaengerRahmen(grenze, modus == 0 ? 223 : 95);
        EXPECT_EQ(KameraPufferLesen(r), 0);
        EXPECT_EQ(r.AnzCOM, 0);
        EXPECT_EQ(r.AnzBCC, 0);
        EXPECT_EQ(r.AntwortTyp, "?");
    }
    instrumente().CheckModus = 0;
}

// The command as it goes on the wire, and the settings by line speed.
TEST(EmpfaengerAntwort, BefehlsrahmenUndLeitung)
{
    EXPECT_EQ(KameraRahmen(QStringLiteral("00--J"), 0), QByteArray::fromHex("1730302d2d4a451b"));
    EXPECT_EQ(KameraRahmen(QStringLiteral("00--J"), -1), QByteArray::fromHex("1730302d2d4a661b"));
    EXPECT_EQ(KameraRahmen(QStringLiteral("03--M"), -1), empfaengerRahmen("03--M", 95));
    EXPECT_EQ(BaudSettings(0), "9600,N,8,1");
    EXPECT_EQ(BaudSettings(1), "19200,N,8,1");
    EXPECT_EQ(BaudSettings(2), "115200,N,8,1");
    EXPECT_EQ(BaudSettings(7), "115200,N,8,1");
    EXPECT_EQ(BaudSettings(-1), "115200,N,8,1");
}

// One pass over the buffer without a port: the last complete frame is
// taken, what follows it dropped; an end without its start is dropped; a
// frame not yet ended stays for the next pass.
TEST(EmpfaengerAntwort, PufferDurchgang)
{
    const QByteArray a = empfaengerRahmen("10K0m 000001 000002 00003 04");
    const QByteArray b = empfaengerRahmen("10K0m 000005 000006 00007 08");
    const QByteArray kaputt = QByteArray(a).replace(3, 1, "X");
    struct Fall {
        QByteArray puffer;
        int erg;
        double x;
        int bcc;
        QByteArray rest;
    };
    const Fall faelle[] = {
        {a + b, -1, 5, 0, " "},
        {b + a, -1, 1, 0, " "},
        {kaputt + a, -1, 1, 0, " "},
        {a + kaputt, 0, U, 1, " "},
        {"noise" + a + "\x17" "10K0", -1, 1, 0, " "},
        {"\x17" "10K0m 0000" + a, -1, 1, 0, " "},
        {"\x1B" + a, -1, 1, 0, " "},
        {"tail\x1B" "\x17" "10K0", 0, U, 0, "\x17" "10K0"},
        {"\x17" "10K0m 00", 0, U, 0, "\x17" "10K0m 00"},
        {"tail\x1B", 0, U, 0, ""},
        {"", 0, U, 0, ""},
    };
    for (const Fall& f : faelle) {
        EmpfaengerAntwort r = markiert();
        r.Puffer = f.puffer;
        EXPECT_EQ(KameraPufferLesen(r), f.erg) << f.puffer.toHex().constData();
        EXPECT_EQ(r.RohX, f.x) << f.puffer.toHex().constData();
        EXPECT_EQ(r.AnzBCC, f.bcc) << f.puffer.toHex().constData();
        EXPECT_EQ(r.Puffer, f.rest) << f.puffer.toHex().constData();
    }
}

} // namespace
} // namespace lunqar::test
