// The measuring-time code: which texts are a code, and what each gives the
// export, the time-outs and the quick adjustment.
#include "core/messcode.h"

#include "common/einstellungs_datei.h"
#include "common/test_support.h"
#include "core/einstellungen.h"
#include "core/profile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace lunqar;

TEST(Messcode, WasEinCodeIstUndWasErGibt)
{
    struct Fall {
        const char* code;
        bool istCode;
        const char* zeit;  // the export's measuring time
        int m, j;          // reply time-outs in seconds
        const char* schnell;
    };
    const Fall faelle[] = {
        {"0", true, "0.5s", 2, 2, "5"}, {"1", true, "1s", 3, 2, "6"},  {"2", true, "2s", 5, 3, "7"},
        {"3", true, "5s", 10, 4, "7"},  {"4", true, "10s", 20, 5, "7"}, {"5", false, "", 5, 3, "7"},
        {"7", false, "", 5, 3, "7"},    {"", false, "", 5, 3, "7"},     {" ", false, "", 5, 3, "7"},
        {" 1", false, "", 5, 3, "7"},   {"1 ", false, "", 5, 3, "7"},  {"\t0", false, "", 5, 3, "7"},
        {"01", false, "", 5, 3, "7"},   {"x", false, "", 5, 3, "7"},   {"-1", false, "", 5, 3, "7"},
    };
    for (const Fall& f : faelle) {
        const QString code = QString::fromLatin1(f.code);
        SCOPED_TRACE(::testing::Message() << "'" << f.code << "'");
        EXPECT_EQ(IstMesscode(code), f.istCode);
        EXPECT_EQ(MesszeitText(code), QLatin1String(f.zeit));
        EXPECT_EQ(AntwortzeitenFuer(code).m, f.m);
        EXPECT_EQ(AntwortzeitenFuer(code).j, f.j);
        EXPECT_EQ(SchnellCode(code), QLatin1String(f.schnell));
        EXPECT_EQ(MesscodeStufe(code), f.istCode ? code.toInt() : -1);
    }
    // A header's one-byte field: a blank is no code.
    FestText<1> feld;
    EXPECT_FALSE(IstMesscode(feld));
    feld = QStringLiteral("3");
    EXPECT_TRUE(IstMesscode(feld));
}

// The code a window takes up with a measurement: the header's where it holds
// one, else the settings' (read as a number as the settings dialog shows it,
// held to its range, its default where it holds no number), which the header
// then holds too; a new measurement takes the settings' the same way.
TEST(Messcode, DerDerMessungOderDerDerEinstellungen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    test::EinstellungsDatei datei{dir.filePath(QStringLiteral("lunqar.ini"))};
    // A change goes into a settings file that exists: only the first start makes one.
    ASSERT_TRUE(test::writeAll(dir.filePath(QStringLiteral("lunqar.ini")), "[MessInfo_G]\n"));
    struct Fall {
        const char* kopf;
        const char* einstellung; // nullptr: empty, read as the default
        const char* erwartet;
    };
    const Fall faelle[] = {
        {"1", "3", "1"}, {"0", "3", "0"}, {"4", nullptr, "4"}, {" ", "3", "3"}, {"", "0", "0"},
        {"9", "3", "3"}, {"6", "1", "1"}, {" ", nullptr, "2"}, {" ", "Q", "2"}, {" ", "7", "4"},
        {" ", " 1", "1"}, {" ", "12", "4"}, {" ", "3.6", "4"}, {"x", "&H3", "3"}, {" ", "1 s", "1"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(::testing::Message() << "'" << f.kopf << "' / " << (f.einstellung ? f.einstellung : "-"));
        ASSERT_TRUE(PutProfile(QStringLiteral("MessInfo_G"), QStringLiteral("Filter"),
                               f.einstellung ? QString::fromLatin1(f.einstellung) : QString()));
        FestText<1> filter;
        filter = QString::fromLatin1(f.kopf);
        MesscodeUebernehmen(filter, E::G::Filter);
        EXPECT_EQ(filter.text(), QLatin1String(f.erwartet));
        if (!IstMesscode(QString::fromLatin1(f.kopf))) {
            EXPECT_EQ(EinstellungsMesscode(E::G::Filter), QLatin1String(f.erwartet));
        }
    }
}
