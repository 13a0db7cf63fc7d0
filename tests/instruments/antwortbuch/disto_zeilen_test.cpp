// The distance meter's lines under the reading pass alone (no port): which
// line is an acknowledgement, a distance, an error reply with its number, a
// damaged reply or no reply at all, field by field, and what is left in the
// buffer for the next pass.
#include "instruments/disto_com.h"
#include "instruments/kanaele.h"

#include <gtest/gtest.h>

namespace lunqar::test {
namespace {

struct Zeilen {
    const char* name;
    QByteArray puffer;
    int erg;
    double wert;      // Wert3 afterwards (7 before)
    const char* text; // RahmenText afterwards ("alt" before)
    int anzBCC;
    int anzCOM;
    int ersterFehler;
    QByteArray rest;  // the buffer afterwards
};

std::ostream& operator<<(std::ostream& os, const Zeilen& z) { return os << z.name; }

class DistoZeilenLesen : public ::testing::TestWithParam<Zeilen> {};

TEST_P(DistoZeilenLesen, FeldFuerFeld)
{
    const Zeilen& z = GetParam();
    DistoAntwort d;
    d.Wert3 = 7;
    d.RahmenText = QStringLiteral("alt");
    d.Puffer = z.puffer;
    EXPECT_EQ(DistoPufferLesen(d), z.erg);
    EXPECT_EQ(d.Wert3, z.wert);
    EXPECT_EQ(d.RahmenText, QString::fromLatin1(z.text));
    EXPECT_EQ(d.AnzBCC, z.anzBCC);
    EXPECT_EQ(d.AnzCOM, z.anzCOM);
    EXPECT_EQ(d.ErsterFehler, z.ersterFehler);
    EXPECT_EQ(d.Puffer, z.rest);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, DistoZeilenLesen,
    ::testing::Values(
        // Distances: characters 8-15 are the digits; what follows them is not
        // read, what stands before the line's last whole "31.." neither.
        Zeilen{"DistanzGenau15", "31..00+00012345\r\n", -1, 12345, "00012345", 0, 0, 0, ""},
        Zeilen{"DistanzGenau15NurLF", "31..00+00012345\n", -1, 12345, "00012345", 0, 0, 0, ""},
        Zeilen{"DistanzMitLeerzeichen", "31..00+   12345 \r\n", -1, 12345, "   12345", 0, 0, 0, ""},
        Zeilen{"ZiffernDahinterZaehlenNicht", "31..00+0001234599 x\r\n", -1, 12345, "00012345", 0, 0, 0, ""},
        Zeilen{"EinZeichenDavor", "x31..00+00012345\r\n", -1, 12345, "00012345", 0, 0, 0, ""},
        Zeilen{"AbgebrocheneDavor", "31..00+0031..00+00012345\r\n", -1, 12345, "00012345", 0, 0, 0, ""},
        Zeilen{"HinterDerDistanzEinUnvollstaendiger", "31..00+00012345 x31..\r\n", -1, 12345, "00012345", 0, 0,
               0, ""},
        // Fourteen characters, or fewer, are a distance cut short: damaged.
        Zeilen{"Distanz14", "31..00+0001234\r\n", 0, 7, "alt", 1, 0, 0, ""},
        Zeilen{"NurDerAnfang", "31..\r\nx00012345\r\n", 0, 7, "alt", 1, 1, 1, ""},
        Zeilen{"RauschenUndKurzeDistanz", "x31..00+0001\r\n", 0, 7, "alt", 1, 0, 0, ""},
        Zeilen{"KeineZahl", "31..00+0001x345\r\n", 0, 7, "alt", 1, 0, 0, ""},
        // The first good line ends the pass; damaged and error lines before
        // it are counted, the lines after it dropped with it.
        Zeilen{"BeschaedigtDannGut", "31..00+0001\r\n31..00+00012345\r\n?\r\n", -1, 12345, "00012345", 1, 0, 0, ""},
        Zeilen{"QuittungDannDistanz", "?\r\n31..00+00054321\r\n", -1, 7, "alt", 0, 0, 0, ""},
        Zeilen{"FehlerDannQuittung", "@Exyz\r\n@E203\r\n?\r\n", -1, 7, "alt", 1, 1, 203, ""},
        Zeilen{"LeereZeileDavor", "\n31..00+00012345\r\n", -1, 12345, "00012345", 0, 0, 0, ""},
        // What has no line end yet stays for the next pass.
        Zeilen{"RestBleibt", "@E203\r\n31..00+000", 0, 7, "alt", 0, 1, 203, "31..00+000"},
        Zeilen{"NurRest", "31..00+000", 0, 7, "alt", 0, 0, 0, "31..00+000"},
        // Acknowledgements: a "?" at the line's end, or three characters with
        // a "?" among them.
        Zeilen{"Quittung", "?\r\n", -1, 7, "alt", 0, 0, 0, ""},
        Zeilen{"QuittungNurLF", "?\n", -1, 7, "alt", 0, 0, 0, ""},
        Zeilen{"QuittungDreiZeichen", "?x\n", -1, 7, "alt", 0, 0, 0, ""},
        Zeilen{"QuittungNachRauschen", "x?\r\n", -1, 7, "alt", 0, 0, 0, ""},
        Zeilen{"FragezeichenMittendrin", "a?bcdef\r\n", 0, 7, "alt", 1, 0, 0, ""},
        // Lines of three characters or fewer are no reply.
        Zeilen{"KurzeZeilen", "abc\r\nab\n\r\n\n", 0, 7, "alt", 0, 0, 0, ""},
        // Error replies: the number in characters 3-5.
        Zeilen{"Fehlerantwort", "@E203\r\n", 0, 7, "alt", 0, 1, 203, ""},
        Zeilen{"FehlerantwortVierZeichen", "@E52\r\n", 0, 7, "alt", 0, 1, 52, ""},
        Zeilen{"FehlerantwortLang", "@E2039\r\n", 0, 7, "alt", 0, 1, 203, ""},
        Zeilen{"FehlerantwortOhneZahl", "@Exyz\r\n", 0, 7, "alt", 1, 0, 0, ""},
        // A line without an end, longer than any reply, is one error and goes.
        Zeilen{"Laengste", QByteArray(256, 'x'), 0, 7, "alt", 0, 0, 0, QByteArray(256, 'x')},
        Zeilen{"ZuLang", QByteArray(257, 'x'), 0, 7, "alt", 0, 1, Fehler::Typ, ""},
        Zeilen{"ZuLangNachEinerZeile", "ab\r\n" + QByteArray(300, 'x'), 0, 7, "alt", 0, 1, Fehler::Typ, ""},
        // The start of a distance at its end stays: its end may still come.
        Zeilen{"ZuLangMitDistanzanfangAmEnde", QByteArray(300, 'x') + "31..00+000", 0, 7, "alt", 0, 1, Fehler::Typ,
               "31..00+000"},
        Zeilen{"ZuLangAbDemDistanzanfang", "31..00+000" + QByteArray(300, 'x'), 0, 7, "alt", 0, 1, Fehler::Typ, ""},
        Zeilen{"ZuLangDistanzanfangEineLaengsteVomEnde", QByteArray(44, 'x') + "31.." + QByteArray(252, 'y'), 0, 7,
               "alt", 0, 1, Fehler::Typ, "31.." + QByteArray(252, 'y')}),
    [](const ::testing::TestParamInfo<Zeilen>& i) { return std::string(i.param.name); });

} // namespace
} // namespace lunqar::test
