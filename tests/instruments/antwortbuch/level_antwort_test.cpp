// The power control's framing and its replies read field by field: what a
// command looks like on the wire, which replies are taken and what of them
// is stored, what is counted as damage (AnzCK) and what as an error
// (AnzCOM, the first error's number), and what the diagnosis line shows
// (RahmenText, Zustand).
#include "instruments/antwortbuch/level_skript.h"

#include "instruments/kanaele.h"
#include "instruments/level_com.h"

#include <gtest/gtest.h>

#include <limits>

namespace lunqar::test {
namespace {

TEST(LevelRahmen, BefehleAufDerLeitung)
{
    // The check digits are the complement of the byte sum's low byte, in
    // upper-case hex: digits and letters on both places.
    struct Fall {
        const char* befehl;
        const char* hex;
    };
    const Fall faelle[] = {
        {"GP0", "c147503037" "37" "03"},
        {"GP2", "c147503237" "35" "03"},
        {"SE", "c15345" "4136" "03"},
        {"SP4\t88", "c153503409" "3838" "4545" "03"},
        {"SP4\t1003", "c153503409" "31303033" "3941" "03"},
        {"SP4\t1049", "c153503409" "31303439" "3930" "03"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(LevelRahmen(QString::fromLatin1(f.befehl)).toHex(), QByteArray(f.hex)) << f.befehl;
}

TEST(LevelRahmen, PruefziffernUndUeberlauf)
{
    struct Fall {
        QByteArray text;
        bool ok;
        const char* ziffern;
    };
    const QByteArray voll(128, char(0xFF)); // 32640
    const Fall faelle[] = {
        {"", true, "FF"},
        {"\x56", true, "A9"},
        {"\x55", true, "AA"},
        {"\x65", true, "9A"},
        {"\x66", true, "99"},
        {"\xFF", true, "00"},
        {voll + char(127), true, "00"},  // 32767: the largest sum that fits
        {voll + char(128), false, "--"}, // 32768 does not
    };
    for (const Fall& f : faelle) {
        QByteArray z = "--";
        EXPECT_EQ(LevelCK(f.text, z), f.ok) << f.text.toHex().constData();
        EXPECT_EQ(z, QByteArray(f.ziffern)) << f.text.toHex().constData();
    }
}

// Every value field a reply stores, before a reply is read: a field that is
// not stored keeps its mark.
void vorbelegen(LevelStatus& r)
{
    r.XAStatus = r.XA3 = r.XA4 = r.XA7 = 11;
    r.XAWert = r.XAAnalog1 = r.XAAnalog2 = 11;
    r.Param0 = 11;
    r.Param1 = r.Param2 = r.Param3 = r.Param4 = r.Param7 = 11;
    r.PNText1 = r.PNText2 = QStringLiteral("vorher");
}

struct Gelesen {
    int erg;
    qint32 anzCK;
    qint32 anzCOM;
    qint32 ersterFehler;
};

Gelesen lesen(const QByteArray& antwort, LevelStatus& r, int paramNr)
{
    const int erg = LevelPruefen(antwort, r, paramNr);
    return {erg, r.AnzCK, r.AnzCOM, r.ErsterFehler};
}

// A GP reply's value goes to the parameter asked for, rounded half to even,
// within the parameter's range; any other parameter number stores nothing.
TEST(LevelAntwort, GPNachParameter)
{
    struct Fall {
        QByteArray text;
        int paramNr;
        int erg;
        qint64 wert; // of the parameter asked for (11: not stored)
        qint32 fehler; // the error counted (0: none)
    };
    const Fall faelle[] = {
        {"GP123456\t", 0, -1, 123456, 0},
        {"GP2147483647\t", 0, -1, 2147483647, 0},
        {"GP-2147483648\t", 0, -1, -2147483648LL, 0},
        {"GP2147483648\t", 0, 0, 11, Fehler::Ueberlauf},
        {"GP-2147483649\t", 0, 0, 11, Fehler::Ueberlauf},
        {"GP7\t", 1, -1, 7, 0},
        {"GP88\t", 2, -1, 88, 0},
        {"GP 88 \t", 2, -1, 88, 0},
        {"GP88.5\t", 2, -1, 88, 0},
        {"GP89.5\t", 2, -1, 90, 0},
        {"GP-3\t", 3, -1, -3, 0},
        {"GP99\t", 4, -1, 99, 0},
        {"GP42\t", 7, -1, 42, 0},
        {"GP88\t17\t", 2, -1, 88, 0}, // a field more is no damage
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text.constData());
        LevelStatus r;
        vorbelegen(r);
        const Gelesen g = lesen(levelAntwort(f.text), r, f.paramNr);
        EXPECT_EQ(g.erg, f.erg);
        EXPECT_EQ(g.anzCK, 0);
        EXPECT_EQ(g.anzCOM, f.fehler ? 1 : 0);
        EXPECT_EQ(g.ersterFehler, f.fehler);
        const qint64 felder[] = {r.Param0, r.Param1, r.Param2, r.Param3, r.Param4, 11, 11, r.Param7};
        for (int p = 0; p < 8; ++p)
            EXPECT_EQ(felder[p], p == f.paramNr ? f.wert : 11) << "parameter " << p;
        EXPECT_EQ(r.XAWert, 11);
        EXPECT_EQ(r.PNText1, "vorher");
    }
}

// The 16-bit parameters take -32768 to 32767; the edges, and a value just
// beyond them, under each parameter number.
TEST(LevelAntwort, GPBereichJeParameter)
{
    for (int p : {1, 2, 3, 4, 7}) {
        struct Fall {
            const char* wert;
            int erg;
            qint16 gespeichert;
        };
        const Fall faelle[] = {
            {"32767", -1, 32767},  {"-32768", -1, -32768},   {"32767.4", -1, 32767},
            {"32768", 0, 11},      {"-32769", 0, 11},        {"32767.5", 0, 11},
        };
        for (const Fall& f : faelle) {
            SCOPED_TRACE(QStringLiteral("GP%1 %2").arg(p).arg(QLatin1String(f.wert)).toStdString());
            LevelStatus r;
            vorbelegen(r);
            const Gelesen g = lesen(levelAntwort(QByteArray("GP") + f.wert + '\t'), r, p);
            EXPECT_EQ(g.erg, f.erg);
            EXPECT_EQ(g.anzCOM, f.erg == -1 ? 0 : 1);
            EXPECT_EQ(g.ersterFehler, f.erg == -1 ? 0 : Fehler::Ueberlauf);
            const qint16 felder[] = {r.Param1, r.Param2, r.Param3, r.Param4, 0, 0, r.Param7};
            EXPECT_EQ(felder[p - 1], f.gespeichert);
        }
    }
    // Parameter numbers that store nothing take any number.
    for (int p : {5, 6, 8, -1}) {
        LevelStatus r;
        vorbelegen(r);
        EXPECT_EQ(lesen(levelAntwort("GP99999999999\t"), r, p).erg, -1) << p;
        EXPECT_EQ(r.AnzCOM, 0);
        EXPECT_EQ(r.Param0, 11);
    }
}

// PN: two texts and the serial number, a fourth field after them.
TEST(LevelAntwort, PN)
{
    LevelStatus r;
    vorbelegen(r);
    EXPECT_EQ(lesen(levelAntwort("PNLevel 3\tV2.1\t4711\tx\t"), r, 3).erg, -1);
    EXPECT_EQ(r.PNText1, "Level 3");
    EXPECT_EQ(r.PNText2, "V2.1");
    EXPECT_EQ(r.Param0, 4711);
    EXPECT_EQ(r.Param3, 11);
    EXPECT_EQ(r.AnzCK + r.AnzCOM, 0);

    // A serial number beyond 32 bits: the texts are read, the number is an error.
    LevelStatus u;
    vorbelegen(u);
    const Gelesen g = lesen(levelAntwort("PNa\tb\t2147483648\tx\t"), u, 0);
    EXPECT_EQ(g.erg, 0);
    EXPECT_EQ(g.anzCOM, 1);
    EXPECT_EQ(g.ersterFehler, Fehler::Ueberlauf);
    EXPECT_EQ(u.PNText1, "a");
    EXPECT_EQ(u.Param0, 11);
    EXPECT_EQ(u.AnzCK, 0);
}

// XA: status, value, two whole numbers, two analogue readings scaled to
// volts, a last whole number. A negative status is read but not taken.
TEST(LevelAntwort, XA)
{
    struct Fall {
        QByteArray text;
        int erg;
        qint16 status;
        double wert;
        qint16 xa3, xa4;
        double analog1, analog2;
        qint16 xa7;
        qint32 fehler; // errors counted
    };
    const Fall faelle[] = {
        {"XA1\t1.5\t3\t4\t2048\t4096\t7\t", -1, 1, 1.5, 3, 4, 2.8571, 4.364, 7, 0},
        {"XA0\t-2\t-3\t-4\t1000\t1000\t-7\t", -1, 0, -2, -3, -4, 1.3951, 1.065, -7, 0},
        {"XA0\t0\t0\t0\t-1000\t3000\t0\t", -1, 0, 0, 0, 0, -1.3951, 3.196, 0, 0},
        {"XA-1\t1.5\t3\t4\t2048\t4096\t7\t", 0, -1, 1.5, 3, 4, 2.8571, 4.364, 7, 0},
        {"XA32767\t9\t32767\t-32768\t0\t0\t32767\t", -1, 32767, 9, 32767, -32768, 0, 0, 32767, 0},
        // A whole number that does not fit: counted, the others still read.
        {"XA32768\t9\t3\t4\t0\t0\t7\t", 0, 11, 9, 3, 4, 0, 0, 7, 1},
        {"XA1\t9\t-32769\t4\t0\t0\t7\t", 0, 1, 9, 11, 4, 0, 0, 7, 1},
        {"XA1\t9\t3\t32768\t0\t0\t7\t", 0, 1, 9, 3, 11, 0, 0, 7, 1},
        {"XA1\t9\t3\t4\t0\t0\t32768\t", 0, 1, 9, 3, 4, 0, 0, 11, 1},
        {"XA1\t9\t40000\t40000\t0\t0\t40000\t", 0, 1, 9, 11, 11, 0, 0, 11, 3},
        {"XA-32768\t9\t-32768\t3\t0\t0\t-32768\t", 0, -32768, 9, -32768, 3, 0, 0, -32768, 0},
        {"XA0\t9\t32768\t32767\t0\t0\t0\t", 0, 0, 9, 11, 32767, 0, 0, 0, 1},
        {"XA-32769\t9\t3\t-32769\t0\t0\t-32769\t", 0, 11, 9, 3, 11, 0, 0, 11, 3},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text.constData());
        LevelStatus r;
        vorbelegen(r);
        const Gelesen g = lesen(levelAntwort(f.text), r, 2);
        EXPECT_EQ(g.erg, f.erg);
        EXPECT_EQ(g.anzCOM, f.fehler);
        EXPECT_EQ(g.ersterFehler, f.fehler ? Fehler::Ueberlauf : 0);
        EXPECT_EQ(g.anzCK, 0);
        EXPECT_EQ(r.XAStatus, f.status);
        EXPECT_DOUBLE_EQ(r.XAWert, f.wert);
        EXPECT_EQ(r.XA3, f.xa3);
        EXPECT_EQ(r.XA4, f.xa4);
        EXPECT_DOUBLE_EQ(r.XAAnalog1, f.analog1);
        EXPECT_DOUBLE_EQ(r.XAAnalog2, f.analog2);
        EXPECT_EQ(r.XA7, f.xa7);
        EXPECT_EQ(r.Param2, 11);
    }
}

// AK acknowledges whatever follows it; a code this program does not know,
// or one in lower case, is no good reply and no damage either.
TEST(LevelAntwort, AKUndUnbekannteCodes)
{
    struct Fall {
        QByteArray text;
        int erg;
    };
    const Fall faelle[] = {
        {"AK", -1}, {"AK17\t", -1}, {"AKx", -1}, {"ak\t", 0}, {"gp88\t", 0},
        {"ZZ\t", 0}, {"A", 0},      {"", 0},     {"G", 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text.constData());
        LevelStatus r;
        vorbelegen(r);
        EXPECT_EQ(lesen(levelAntwort(f.text), r, 2).erg, f.erg);
        EXPECT_EQ(r.AnzCK + r.AnzCOM, 0);
        EXPECT_EQ(r.Param2, 11);
        EXPECT_EQ(r.Zustand, " ");
    }
    // Right check digits over nothing: no code, no damage.
    for (const QByteArray& nichts : {QByteArray("FF\x03"), QByteArray("ff\x03")}) {
        LevelStatus r;
        EXPECT_EQ(LevelPruefen(nichts, r, 2), 0);
        EXPECT_EQ(r.AnzCK + r.AnzCOM, 0);
        EXPECT_EQ(r.Zustand, " ");
    }
    LevelStatus r;
    EXPECT_EQ(LevelAntwort(QByteArray(), r, 2), 0);
    EXPECT_EQ(LevelAntwort(QByteArray(1, char(0x02)), r, 2), 0);
    EXPECT_EQ(LevelAntwort("\x02G", r, 2), 0);
    EXPECT_EQ(r.AnzCK + r.AnzCOM, 0);
}

// Damaged under right check digits: a field missing (no TAB after it), or
// a value field that is no number. Nothing is stored, it counts in AnzCK
// as a wrong check does, and the diagnosis shows "9".
TEST(LevelAntwort, BeschaedigtUnterRichtigenPruefziffern)
{
    const QByteArray faelle[] = {
        "GP88", "GP\t", "GPx\t", "GP8 8\t", "GP-\t", "GP", "PNa\tb\t4711\tx", "PNa\tb\t4711", "PNa\tb\t\tx\t",
        "PNa\tb\t47x1\tx\t", "PN", "XA1\t1.5\t3\t4\t2048\t4096\t7", "XA1\t1.5\t3\t4\t2048\t4096\t",
        "XA1\t1.5\t3\t4\t2048\t4096\tx\t", "XA\t1.5\t3\t4\t2048\t4096\t7\t", "XA1\t1.5\t3\t4\t2048\t40 96\t7\t",
    };
    // The last three bytes are the check digits and the end byte, never a
    // field's: a TAB there ends none.
    LevelStatus r;
    vorbelegen(r);
    EXPECT_EQ(LevelAntwort("\x02GP88\tA\x03", r, 2), 0);
    EXPECT_EQ(r.Param2, 11);
    EXPECT_EQ(r.AnzCK, 1);
    for (const QByteArray& text : faelle) {
        SCOPED_TRACE(text.constData());
        LevelStatus r;
        vorbelegen(r);
        const Gelesen g = lesen(levelAntwort(text), r, 0);
        EXPECT_EQ(g.erg, 0);
        EXPECT_EQ(g.anzCK, 1);
        EXPECT_EQ(g.anzCOM, 0);
        EXPECT_EQ(r.Zustand, "9");
        EXPECT_EQ(r.Param0, 11);
        EXPECT_EQ(r.XAStatus, 11);
        EXPECT_EQ(r.XA7, 11);
        EXPECT_EQ(r.PNText1, "vorher");
        EXPECT_EQ(r.RahmenText, QString::fromLatin1(levelAntwort(text)));
    }
}

// The check digits, in either case; wrong ones, a reply too short to carry
// them, and a reply whose sum does not fit 16 bits.
TEST(LevelAntwort, Pruefziffern)
{
    const QByteArray gut = levelAntwort("GP88\t");
    ASSERT_EQ(gut.right(3), QByteArray("ED\x03"));
    auto mitZiffern = [](QByteArray a, const char* z) {
        a[a.size() - 3] = z[0];
        a[a.size() - 2] = z[1];
        return a;
    };
    QByteArray anderesEnde = gut;
    anderesEnde[anderesEnde.size() - 1] = '\r'; // any end byte: the digits stand before it
    struct Fall {
        QByteArray antwort;
        int erg;
        qint32 anzCK;
        qint32 anzCOM;
    };
    const Fall faelle[] = {
        {gut, -1, 0, 0},
        {mitZiffern(gut, "ed"), -1, 0, 0},
        {mitZiffern(gut, "eD"), -1, 0, 0},
        {mitZiffern(gut, "Ed"), -1, 0, 0},
        {anderesEnde, -1, 0, 0},
        {mitZiffern(gut, "FD"), 0, 1, 0},
        {mitZiffern(gut, "EC"), 0, 1, 0},
        {mitZiffern(gut, "DE"), 0, 1, 0},
        {falschGeprueft(gut), 0, 1, 0},
        {"ED", 0, 1, 0},
        {"", 0, 1, 0},
        {QByteArray(200, char(0xFF)) + "00\x03", 0, 0, 1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.antwort.toHex().constData());
        LevelStatus r;
        vorbelegen(r);
        const Gelesen g = lesen(f.antwort, r, 2);
        EXPECT_EQ(g.erg, f.erg);
        EXPECT_EQ(g.anzCK, f.anzCK);
        EXPECT_EQ(g.anzCOM, f.anzCOM);
        EXPECT_EQ(g.ersterFehler, f.anzCOM ? Fehler::Ueberlauf : 0);
        EXPECT_EQ(r.Param2, f.erg == -1 ? 88 : 11);
        EXPECT_EQ(r.Zustand, f.anzCK ? "9" : " ");
        EXPECT_EQ(r.RahmenText, QString::fromLatin1(f.antwort));
    }
    // Letters that begin the alphabet, in either case on either place; a
    // lower-case letter beyond the hex digits is no check digit.
    const QByteArray aa = levelAntwort("GP99999600\t");
    ASSERT_EQ(aa.right(3), QByteArray("AA\x03"));
    struct Ziffern {
        const char* z;
        int erg;
    };
    for (const Ziffern& z : {Ziffern{"aa", -1}, Ziffern{"Aa", -1}, Ziffern{"aA", -1}, Ziffern{"ga", 0},
                             Ziffern{"ag", 0}, Ziffern{"za", 0}, Ziffern{"`a", 0}, Ziffern{"!a", 0}}) {
        LevelStatus r;
        EXPECT_EQ(LevelPruefen(mitZiffern(aa, z.z), r, 0), z.erg) << z.z;
        EXPECT_EQ(r.AnzCK, z.erg == -1 ? 0 : 1) << z.z;
        EXPECT_EQ(r.Param0, z.erg == -1 ? 99999600 : 0) << z.z;
    }
}

} // namespace
} // namespace lunqar::test
