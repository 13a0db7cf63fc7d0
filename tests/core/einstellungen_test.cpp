// The settings table: the default tree key by key as the table and the tree
// writer give it, one row per setting, the accessors of each type on missing,
// garbled and out-of-range values, and the rows kept per measurement kind.
#include "common/einstellungs_datei.h"
#include "common/test_support.h"
#include "core/app_state.h"
#include "core/default_settings.h"
#include "core/einstellungen.h"
#include "core/profile.h"
#include "core/settings_store.h"
#include "core/utilities.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lunqar;
using lunqar::test::writeAll;

namespace {

// The default tree as it is written, in writing order: the general section's
// 20 values, then QVS_ON of the straightness section; the folder value is
// written out by the test below.
const std::pair<const char*, const char*> kStandardBaum[] = {
    {"FirmaName", ""},        {"AsciiDatei", "-1"},  {"NKStellen", "2"},         {"DistoBaudRate", "0"},
    {"BaudRate", "2"},        {"DistoIntervall", "1"}, {"LaserPowerControl", "0"}, {"DistoPortNr", "5"},
    {"Version", "v6301"},     {"DistoON", "0"},      {"WinkelRichtung", "CCW"}, {"PortNr", "4"},
    {"PfadMessFile", nullptr}, {"KameraID", "0"},    {"MessEbene", "X"},        {"Sprache", "1"},
    {"PentaFehler", "0"},     {"LevelPortNr", "99"}, {"NormInt_Laser", "88"},   {"MassArt", "0"},
};

class EinstellungenTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QTemporaryDir dir;
    QString datei = dir.filePath("lunqar.ini");
    test::EinstellungsDatei einstellungen{datei};
};

} // namespace

TEST_F(EinstellungenTest, DerStandardbaumSchluesselFuerSchluessel)
{
    const QString ordner = QDir::cleanPath(ProgrammOrdner()) + "/LunqarFiles/";
    // The writer's list and the table's rows marked for the tree, in order.
    const auto werte = StandardWerteLunqarInfo();
    ASSERT_EQ(werte.size(), std::size(kStandardBaum));
    std::vector<const Einstellung*> baumZeilen;
    for (const Einstellung* e : alleEinstellungen())
        if (e->imBaum && QString::fromLatin1(e->sektion) == QStringLiteral("LunqarInfo"))
            baumZeilen.push_back(e);
    ASSERT_EQ(baumZeilen.size(), std::size(kStandardBaum));
    for (size_t i = 0; i < std::size(kStandardBaum); ++i) {
        const auto& [key, wert] = kStandardBaum[i];
        SCOPED_TRACE(key);
        EXPECT_EQ(werte[i].first, key);
        EXPECT_EQ(werte[i].second, wert ? QString::fromLatin1(wert) : ordner);
        EXPECT_EQ(QString::fromLatin1(baumZeilen[i]->schluessel), key);
        if (wert) {
            EXPECT_EQ(QString::fromLatin1(baumZeilen[i]->vorgabe), wert);
        }
    }
    // The tree on disk: every value as listed, read back through the table
    // as every reader reads it; QVS_ON the only value of the other sections.
    ASSERT_TRUE(RegStandardAnlegen());
    const IniDocument doc = SettingsStore::load();
    EXPECT_EQ(doc.sectionNames().size(), 22);
    EXPECT_EQ(doc.keys("LunqarInfo").size(), 20);
    for (const auto& [key, wert] : kStandardBaum)
        EXPECT_EQ(doc.value("LunqarInfo", key), wert ? QString::fromLatin1(wert) : ordner) << key;
    EXPECT_EQ(doc.keys("MessInfo_G"), QStringList{"QVS_ON"});
    EXPECT_EQ(doc.value("MessInfo_G", "QVS_ON"), "0");
    for (const QString& s : doc.sectionNames())
        if (s != "LunqarInfo" && s != "MessInfo_G") {
            EXPECT_TRUE(doc.keys(s).isEmpty()) << qPrintable(s);
        }
    // With the tree removed, every reader of a tree key gets the tree's value.
    ASSERT_TRUE(SettingsStore::deleteTree());
    for (const Einstellung* e : baumZeilen)
        if (e != &E::PfadMessFile) {
            EXPECT_EQ(einstellungText(*e), QString::fromLatin1(e->vorgabe)) << e->schluessel;
        }
    EXPECT_FALSE(einstellungWahr(E::G::QVS_ON));
}

TEST_F(EinstellungenTest, JedeEinstellungEinmalMitPassenderVorgabe)
{
    QSet<QString> gesehen;
    for (const Einstellung* e : alleEinstellungen()) {
        const QString name = (QString::fromLatin1(e->sektion) + (e->jeArt ? "_*" : "") + "/" + e->schluessel).toCaseFolded();
        SCOPED_TRACE(qPrintable(name));
        EXPECT_FALSE(gesehen.contains(name));
        gesehen.insert(name);
        if (e->typ == EinstellTyp::Wahr) {
            EXPECT_TRUE(QByteArray(e->vorgabe) == "-1" || QByteArray(e->vorgabe) == "0");
        }
        if ((e->typ == EinstellTyp::Ganz || e->typ == EinstellTyp::Zahl) && e->min < e->max) {
            EXPECT_GE(vorgabeZahl(*e), e->min);
            EXPECT_LE(vorgabeZahl(*e), e->max);
        }
    }
    // Both windows and dialogs measure adaptively by the same default.
    EXPECT_TRUE(vorgabeWahr(E::G::AutoAdapt));
}

TEST_F(EinstellungenTest, JederTypLiestFehlendesVerstuemmeltesUndZuGrosses)
{
    struct Fall {
        const char* gespeichert;   // nullptr: the key is missing
        QString text;
        double zahl;
        int ganz;
    };
    // PortNr: whole number 1..16, default 4. A text that holds no number
    // reads as the default, as if nothing were stored; one that begins with
    // a number reads as that number.
    const Fall faelle[] = {
        {nullptr, "4", 4, 4},
        {"7", "7", 7, 7},
        {" 9 ", "9", 9, 9},
        {"2,6", "2,6", 2.6, 3},
        {"7 mm", "7 mm", 7, 7},
        {"&H0A", "&H0A", 10, 10},
        {"77", "77", 77, 16},
        {"-3", "-3", -3, 1},
        {"", "4", 4, 4},
        {"abc", "4", 4, 4},
        {"x7", "4", 4, 4},
        {"-", "4", 4, 4},
        // Too large for a Double: no number, the default; not the end of
        // the range it would be held to.
        {"1e400", "4", 4, 4},
        {"-1e400", "4", 4, 4},
        {"1,5E999", "4", 4, 4},
        {"1e300", "1e300", 1e300, 16},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.gespeichert ? f.gespeichert : "(missing)");
        ASSERT_TRUE(writeAll(datei, f.gespeichert ? QByteArray("[LunqarInfo]\nportnr=") + f.gespeichert + "\n"
                                                  : QByteArray("[LunqarInfo]\n")));
        EXPECT_EQ(einstellungText(E::PortNr), f.text);
        EXPECT_DOUBLE_EQ(einstellungZahl(E::PortNr), f.zahl);
        EXPECT_EQ(einstellungGanz(E::PortNr), f.ganz);
    }
    // A length that overflows reads as the default length, not as the
    // shortest one the range allows.
    ASSERT_TRUE(writeAll(datei, "[MessInfo_G]\nDistanz=1e400\nAeq_Distanz=-1E+999\n"));
    EXPECT_EQ(einstellungText(E::G::Distanz), "2000.0");
    EXPECT_DOUBLE_EQ(einstellungZahl(E::G::Distanz), 2000.0);
    EXPECT_DOUBLE_EQ(einstellungZahl(E::G::Aeq_Distanz), 500.0);
    // A number row with an empty default: garbage reads as empty, as 0.
    ASSERT_TRUE(writeAll(datei, "[Toleranz_G]\nXGesamt=abc\nYGesamt=0,05\n"));
    EXPECT_EQ(einstellungText(E::G::XGesamt), "");
    EXPECT_DOUBLE_EQ(einstellungZahl(E::G::XGesamt), 0.0);
    EXPECT_DOUBLE_EQ(einstellungZahl(E::G::YGesamt), 0.05);
    ASSERT_TRUE(writeAll(datei, "[MessInfo_G]\nAutoAdapt=0\nBeta1= -1 \n"));
    EXPECT_FALSE(einstellungWahr(E::G::AutoAdapt));
    EXPECT_TRUE(einstellungWahr(E::G::Beta1));
    EXPECT_TRUE(einstellungWahr(E::G::Beta5));   // missing: its default
    ASSERT_TRUE(writeAll(datei, "[MessInfo_G]\n"));
    EXPECT_TRUE(einstellungWahr(E::G::AutoAdapt));
    einstellungSchreibenWahr(E::G::AutoAdapt, false);
    EXPECT_EQ(GetProfile("MessInfo_G", "AutoAdapt", "x"), "0");
    einstellungSchreibenGanz(E::Sprache, 3);
    EXPECT_EQ(GetProfile("LunqarInfo", "Sprache", "x"), "3");
    EXPECT_FALSE(einstellungGespeichert(E::Version).has_value());
    EXPECT_EQ(einstellungText(E::Version), "v6301");
}

TEST_F(EinstellungenTest, ZeilenJeMessartLesenUndSchreibenIhrenAbschnitt)
{
    ASSERT_TRUE(writeAll(datei, "[MessInfo_P]\nAutoAdapt=-1\nMessZeitMax=20\n[MessInfo_R]\nMessZeitMax=30\n"));
    EXPECT_TRUE(einstellungWahr(E::P::AutoAdapt, MessArt::Parallelitaet));
    EXPECT_FALSE(einstellungWahr(E::P::AutoAdapt, MessArt::Rechtwinkligkeit));
    EXPECT_EQ(einstellungGanz(E::P::MessZeitMax, MessArt::Parallelitaet), 20);
    EXPECT_EQ(einstellungGanz(E::P::MessZeitMax, MessArt::Rechtwinkligkeit), 30);
    einstellungSchreibenGanz(E::P::MessZeitMax, 40, MessArt::Rechtwinkligkeit);
    EXPECT_EQ(GetProfile("MessInfo_R", "MessZeitMax", ""), "40");
    EXPECT_EQ(GetProfile("MessInfo_P", "MessZeitMax", ""), "20");
    EXPECT_EQ(E::P::Bezeichnung.sektionFuer(MessArt::Rechtwinkligkeit), "MessInfo_R");
    EXPECT_EQ(E::G::Bezeichnung.sektionFuer(MessArt::Rechtwinkligkeit), "MessInfo_G");
}
