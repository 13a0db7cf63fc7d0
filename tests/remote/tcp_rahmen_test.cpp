// The framer, the command texts, the log form and the offsets line.
#include "remote/tcp_befehle.h"
#include "remote/tcp_rahmen.h"

#include "core/app_state.h"
#include "core/formate.h"

#include <QLocale>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace lunqar;

namespace {

// Feeds the segments in turn; "|" in a case stands for 50 quiet ms.
QList<TcpZeile> zerlegen(const QList<QByteArray>& segmente)
{
    // One framer serves every segment of a case, so bytes left open by one segment join the next,
    // as in "split in two", where "z" and "orvek_start\r\n" give one line.
    TcpZeilenRahmen r;
    QList<TcpZeile> zeilen;
    for (const QByteArray& s : segmente) {
        // A "|" feeds no bytes: ruhe decides whether the quiet time ends a pending line, and z is
        // added only when it returns true, so "|" with nothing pending adds nothing.
        if (s == "|") {
            TcpZeile z;
            if (r.ruhe(z))
                zeilen.append(z);
            continue;
        }
        r.einlesen(s, zeilen);
    }
    return zeilen;
}

// Folds the zuLang flag into the text so one expected string covers both:
// "abcdefghijklmnopqrstu\r" comes out as "abcdefghijklmnopqrst+".
QList<QByteArray> texte(const QList<TcpZeile>& zeilen)
{
    QList<QByteArray> t;
    for (const TcpZeile& z : zeilen)
        t.append(z.text + (z.zuLang ? "+" : ""));
    return t;
}

} // namespace

TEST(TcpRahmen, Lines)
{
    struct Fall {
        const char* name;
        QList<QByteArray> segmente;
        QList<QByteArray> erwartet;   // "+" marks a cut-off line
    };
    // 25 bytes, over the 20 a line keeps; fed as 7, 9 and 9 bytes it still gives one cut line, and
    // the text after its CR starts a fresh one.
    const QByteArray lang25 = "abcdefghijklmnopqrstuvwxy";
    const QList<Fall> faelle = {
        {"CR LF", {"zorvek_start\r\n"}, {"zorvek_start"}},
        {"CR", {"zorvek_start\r"}, {"zorvek_start"}},
        {"bare, after the quiet time", {"zorvek_start", "|"}, {"zorvek_start"}},
        {"bare, no quiet time yet", {"zorvek_start"}, {}},
        {"LF only is part of the text", {"zorvek_start\n", "|"}, {"zorvek_start\n"}},
        {"leading blank kept", {" zorvek_start\r\n"}, {" zorvek_start"}},
        {"two in one segment", {"zorvek_start\r\nzorvek_offsets\r\n"}, {"zorvek_start", "zorvek_offsets"}},
        {"split in two", {"z", "orvek_start\r\n"}, {"zorvek_start"}},
        {"LF after CR in the next segment", {"zorvek_start\r", "\nzorvek_stop\r"}, {"zorvek_start", "zorvek_stop"}},
        {"LF after CR after a quiet time", {"zorvek_start\r", "|", "\nzorvek_stop\r"}, {"zorvek_start", "zorvek_stop"}},
        {"second LF starts a line", {"ab\r\n\ncd\r"}, {"ab", "\ncd"}},
        {"empty lines dropped", {"\r\n\r\n\r\r"}, {}},
        {"single byte dropped", {"x\r", "y", "|"}, {}},
        {"lone LF dropped", {"\n", "|"}, {}},
        {"two bytes answered", {"xy\r"}, {"xy"}},
        {"20 bytes are not cut", {"abcdefghijklmnopqrst\r"}, {"abcdefghijklmnopqrst"}},
        {"21 bytes are cut", {"abcdefghijklmnopqrstu\r"}, {"abcdefghijklmnopqrst+"}},
        {"long line in pieces", {lang25.left(7), lang25.mid(7, 9), lang25.mid(16) + "\rzorvek_stop\r"},
         {"abcdefghijklmnopqrst+", "zorvek_stop"}},
        {"long line without CR", {lang25, "|"}, {"abcdefghijklmnopqrst+"}},
        {"NUL and high bytes kept", {QByteArray("a\0\x80\xff", 4) + "\r"}, {QByteArray("a\0\x80\xff", 4)}},
    };
    // Each case gets a new framer through zerlegen, so no state passes from one case to the next.
    for (const Fall& f : faelle)
        EXPECT_EQ(texte(zerlegen(f.segmente)), f.erwartet) << f.name;
}

TEST(TcpRahmen, EveryCutOfAStreamGivesTheSameLines)
{
    // Four lines come out: zorvek_start, zorvek_offsets, the letters cut to 20 with the cut flag
    // set, and zorvek_stop; the empty line and the single "q" are dropped.
    const QByteArray strom = "zorvek_start\r\nzorvek_offsets\r\nABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n\r\nq\rzorvek_stop\r\n";
    const QList<QByteArray> ganz = texte(zerlegen({strom}));
    ASSERT_EQ(ganz.size(), 4);
    // Every first cut a, with a second cut b stepping by 3 from it, splits the stream into three
    // segments, some of them empty; each split must give the same lines as the whole stream,
    // including cuts between a CR and its LF.
    for (int a = 0; a <= strom.size(); ++a)
        for (int b = a; b <= strom.size(); b += 3)
            ASSERT_EQ(texte(zerlegen({strom.left(a), strom.mid(a, b - a), strom.mid(b)})), ganz) << a << " " << b;
}

TEST(TcpRahmen, HugeLineWithoutCrStaysBounded)
{
    TcpZeilenRahmen r;
    QList<TcpZeile> zeilen;
    // 20 MiB without CR yield no line, yet the CR afterwards gives just the first 20 bytes,
    // flagged as cut, and offen turns false once the line is closed.
    const QByteArray block(1 << 20, 'x');
    for (int i = 0; i < 20; ++i)
        r.einlesen(block, zeilen);
    EXPECT_TRUE(zeilen.isEmpty());
    EXPECT_TRUE(r.offen());
    r.einlesen(QByteArray("\r\n"), zeilen);
    ASSERT_EQ(zeilen.size(), 1);
    EXPECT_EQ(zeilen[0].text, QByteArray(20, 'x'));
    EXPECT_TRUE(zeilen[0].zuLang);
    EXPECT_FALSE(r.offen());
}

TEST(TcpBefehle, ExactComparison)
{
    struct Fall {
        QByteArray text;
        bool zuLang;
        TcpBefehl befehl;
    };
    const QList<Fall> faelle = {
        {"zorvek_start", false, TcpBefehl::Start},
        {"zorvek_offsets", false, TcpBefehl::Offsets},
        {"zorvek_stop", false, TcpBefehl::Stop},
        {"ZORVEK_START", false, TcpBefehl::Unbekannt},
        {" zorvek_start", false, TcpBefehl::Unbekannt},
        {"zorvek_start\n", false, TcpBefehl::Unbekannt},
        {"zorvek_start ", false, TcpBefehl::Unbekannt},
        {"zorvek_sta", false, TcpBefehl::Unbekannt},
        {"zorvek_stop", true, TcpBefehl::Unbekannt},
        {QByteArray("zorvek_stop\0", 12), false, TcpBefehl::Unbekannt},
    };
    // Matching is exact, byte for byte: case, blanks, a trailing LF or NUL, and a prefix all give
    // Unbekannt, and a zuLang line is Unbekannt even when its text equals a command.
    for (const Fall& f : faelle)
        EXPECT_EQ(befehlErkennen({f.text, f.zuLang}), f.befehl) << f.text.toStdString();
}

TEST(TcpBefehle, LogShowsEveryByte)
{
    // As the expected strings show, LF, NUL and high bytes appear as <hex>, while "~" and the
    // blank stay as they are, and a cut line gets "..." appended.
    EXPECT_EQ(logText({"zorvek_start\n", false}), QStringLiteral("zorvek_start<0A>"));
    EXPECT_EQ(logText({QByteArray("a\0\x80\xff~ ", 6), false}), QStringLiteral("a<00><80><FF>~ "));
    EXPECT_EQ(logText({"abcdefghijklmnopqrst", true}), QStringLiteral("abcdefghijklmnopqrst..."));
}

TEST(TcpBefehle, OffsetsLine)
{
    struct Fall {
        double rohX, rohY;
        int massArt, montage;
        QByteArray zeile;
    };
    // With massArt 0 and montage 0, x is (rohX-250000)/10000 and y is (250000-rohY)/10000, so
    // 262345 and 237655 both give 1.2345. Montage 1 to 3 change the signs, 7 behaves like 0, and
    // massArt 1 turns 0.5 into 19.6850.
    const QList<Fall> faelle = {
        {255000, 255000, 0, 0, "0.5000 -0.5000"},
        {255000, 255000, 0, 1, "-0.5000 -0.5000"},
        {255000, 255000, 0, 2, "-0.5000 0.5000"},
        {255000, 255000, 0, 3, "0.5000 0.5000"},
        {255000, 255000, 0, 7, "0.5000 -0.5000"},
        {255000, 255000, 1, 0, "19.6850 -19.6850"},
        {262345, 237655, 0, 0, "1.2345 1.2345"},
        {250000, 250000, 0, 0, "0.0000 0.0000"},
        {249999.9, 250000.1, 0, 0, "0.0000 0.0000"},   // no "-0.0000"
        {149000, 351000, 0, 0, "-10.1000 -10.1000"},
        {250000.5, 250000, 0, 0, "0.0001 0.0000"},      // half away from zero
        {249999.5, 250000, 0, 0, "-0.0001 0.0000"},
    };
    // The line must read the same under locales whose decimal separator is a comma; the previous
    // locale is set back after each one, so later cases and tests see it unchanged.
    for (const char* sprache : {"C", "de_DE", "fr_FR"}) {
        const QLocale vorher = lunqar::Regionaleinstellungen();
        lunqar::RegionaleinstellungenSetzen(QLocale(QString::fromLatin1(sprache)));
        for (const Fall& f : faelle) {
            double x = 0, y = 0;
            offsetsBerechnen(f.rohX, f.rohY, f.massArt, f.montage, x, y);
            EXPECT_EQ(offsetsZeile(x, y), f.zeile) << sprache << " " << f.rohX << " " << f.montage;
        }
        lunqar::RegionaleinstellungenSetzen(vorher);
    }
}
