// A write changes the bytes of its own rows only: every other line of the
// settings file keeps its bytes, whatever they are (Latin-1, Shift-JIS or
// broken UTF-8 written by another tool, a second header of a section, blank
// lines, comments, CR LF, a byte order mark, no line end at the end).
#include "common/einstellungs_datei.h"
#include "common/test_support.h"
#include "core/app_state.h"
#include "core/default_settings.h"
#include "core/einstellungen.h"
#include "core/profile.h"
#include "core/settings_store.h"
#include "core/startup.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>

using namespace lunqar;
using lunqar::test::readAll;
using lunqar::test::writeAll;

namespace {

// Files another tool left, each with the row the program changes
// ("MassArt=0"), and what the program reads from the rows around it.
struct Datei {
    const char* name;
    QByteArray inhalt;
};

const std::vector<Datei>& dateien()
{
    static const std::vector<Datei> d = {
        {"Latin-1", "[LunqarInfo]\nFirmaName=M\xfcller GmbH\nMassArt=0\nVersion=v6301\n\n[MessInfo_G]\nBediener=J\xf6rg\n"},
        // "Tanaka" and "measuring room" in Shift-JIS.
        {"Shift-JIS",
         "[LunqarInfo]\nVersion=v6301\nMassArt=0\n\n[MessInfo_G]\nBediener=\x93\x63\x92\x86\nKommentar=\x91\xaa\x92\xe8\x8e\xba\n"},
        {"broken UTF-8", "[LunqarInfo]\nFirmaName=abc\xe2\x82 xyz\xc3\x28\xff\nMassArt=0\n\xf0\x9f\x98\n[MessInfo_G]\nSFak=2\n"},
        {"two empty headers",
         "[LunqarInfo]\nMassArt=0\n\n[DruckInfo_G]\n[DruckInfo_G]\n\n[DruckInfo_O]\n\n\n[Toleranz_G]\nXGesamt=0.02\n"},
        {"CR LF, comments, blanks",
         "\xef\xbb\xbf; kept\r\n[LunqarInfo]\r\n  MassArt =0 \r\n; Kommentar=\xe9\r\n\r\n\r\n[MessInfo_G]\r\n  Bediener = A\xe9 \r\n"},
        {"no line end at the end", "[LunqarInfo]\nFirmaName=\xe4\xf6\xfc\nMassArt=0"},
        {"lines before the first section", "\xfc vorweg\n\nPortNr=3\n[LunqarInfo]\nMassArt=0\nPortNr=9\nPortNr=5 \xfc\n"},
    };
    return d;
}

// The file with one line replaced by another.
QByteArray mitZeile(QByteArray inhalt, const QByteArray& alt, const QByteArray& neu)
{
    const qsizetype i = inhalt.indexOf(alt);
    EXPECT_GE(i, 0) << alt.constData();
    return inhalt.replace(i, alt.size(), neu);
}

} // namespace

// Read and written again unchanged: the same bytes.
TEST(IniDokument, GelesenUndGeschriebenDieselbenBytes)
{
    for (const Datei& d : dateien()) {
        SCOPED_TRACE(d.name);
        EXPECT_EQ(IniDocument::parse(d.inhalt).toBytes(), d.inhalt);
    }
}

// A changed value changes its row only, keeping the row's key as it
// stands; a new row goes at the end of its section's first header, a new
// section at the end after a blank line; a row taken out takes only its own
// line. Every other byte stays.
TEST(IniDokument, EineAenderungAendertNurIhreZeile)
{
    for (const Datei& d : dateien()) {
        SCOPED_TRACE(d.name);
        const bool crlf = d.inhalt.contains("\r\n");
        const QByteArray nl = crlf ? "\r\n" : "\n";
        const QByteArray massArt = d.inhalt.contains("  MassArt =0 ") ? "  MassArt =0 " : "MassArt=0";
        const QByteArray massArtNeu = d.inhalt.contains("  MassArt =0 ") ? "  MassArt =1 " : "MassArt=1";

        IniDocument doc = IniDocument::parse(d.inhalt);
        doc.setValue("LunqarInfo", "MASSART", "1");
        EXPECT_EQ(doc.toBytes(), mitZeile(d.inhalt, massArt, massArtNeu));

        doc = IniDocument::parse(d.inhalt);
        ASSERT_TRUE(doc.removeValue("LunqarInfo", "MassArt"));
        EXPECT_EQ(doc.toBytes(), d.inhalt.endsWith(massArt) ? d.inhalt.chopped(massArt.size())
                                                             : mitZeile(d.inhalt, massArt + nl, ""));

        // A new section at the end; the last line gets its end first.
        doc = IniDocument::parse(d.inhalt);
        doc.setValue("Neu", "Wert", "\xc3\xa9");
        const QByteArray ende = d.inhalt.endsWith('\n') ? QByteArray() : nl;
        const QByteArray leer = d.inhalt.endsWith(nl + nl) ? QByteArray() : nl;
        EXPECT_EQ(doc.toBytes(), d.inhalt + ende + leer + "[Neu]" + nl + "Wert=\xc3\xa9" + nl);
    }
}

// A changed row keeps the blanks and tabs around its value as they stand, as
// every other row keeps its bytes, where the new value brings none of its
// own (a number in the stored form " 2"); what is read from it is what a
// parse of the new row gives. A value that leaves the row's bytes as they
// are changes nothing.
TEST(IniDokument, EineGeaenderteZeileBehaeltIhreAbstaende)
{
    struct Fall {
        QByteArray zeile;
        const char* wert;
        QByteArray neu;
    };
    const Fall faelle[] = {
        {"PortNr = 4", "6", "PortNr = 6"},
        {"BaudRate=2 \t", "1", "BaudRate=1 \t"},
        {"\tPortNr\t=\t4\t ", "12", "\tPortNr\t=\t12\t "},
        {"PortNr=4", "6", "PortNr=6"},
        {"PortNr =", "6", "PortNr =6"},
        {"PortNr = \t", "6", "PortNr = \t6"},
        {"FirmaName = M\xfcller  GmbH ", "Meier AG", "FirmaName = Meier AG "},
        {"BaudRate=2", " 2", "BaudRate=2"},
        {"BaudRate= 2", "2", "BaudRate= 2"},
        {"BaudRate=\t2 ", " 2\t", "BaudRate=\t2 "},
        {"BaudRate = 2 ", " 3", "BaudRate = 3 "},
        {"BaudRate=  2", " 3", "BaudRate= 3"},
        {"BaudRate=2 \t", "2", "BaudRate=2 \t"},
        {"BaudRate = 2", " 2", "BaudRate = 2"},
        {"MessZeitMax= 8", "12 s", "MessZeitMax=12 s"},
        {"MessZeitMax=\t8", "12 s", "MessZeitMax=12 s"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.zeile.constData());
        const QString key = QString::fromLatin1(f.zeile.left(f.zeile.indexOf('=')).trimmed());
        IniDocument doc = IniDocument::parse("[LunqarInfo]\n" + f.zeile + "\n[X]\ny=1\n");
        EXPECT_EQ(doc.setValue("LunqarInfo", key, f.wert), f.neu != f.zeile);
        const QByteArray erwartet = "[LunqarInfo]\n" + f.neu + "\n[X]\ny=1\n";
        EXPECT_EQ(doc.toBytes(), erwartet);
        EXPECT_EQ(doc.value("LunqarInfo", key), IniDocument::parse(erwartet).value("LunqarInfo", key));
        EXPECT_EQ(doc.value("LunqarInfo", key)->trimmed(), QString::fromLatin1(f.wert).trimmed());
    }
}

// What the program stores by itself (the port search's port and baud rate)
// goes through the same rows: a changed one keeps its spacing, and one whose
// bytes stay as they are is not written.
TEST(IniDokument, WasDasProgrammSelbstSpeichertBehaeltDieAbstaende)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("lunqar.ini");
    const test::EinstellungsDatei einstellungen(file);
    const QByteArray vorher = "[LunqarInfo]\nPortNr = 4\nBaudRate=2 \t\nVersion=v6301\n";
    const QByteArray nachher = "[LunqarInfo]\nPortNr = 6\nBaudRate=2 \t\nVersion=v6301\n";
    ASSERT_TRUE(writeAll(file, vorher));
    const int schreib = SettingsStore::schreibvorgaenge();
    EXPECT_TRUE(einstellungenVermerken({{&E::PortNr, "6"}, {&E::BaudRate, "2"}}));
    EXPECT_EQ(readAll(file), nachher);
    EXPECT_EQ(SettingsStore::schreibvorgaenge() - schreib, 1);
    EXPECT_EQ(einstellungGanz(E::PortNr), 6);
    // The same values again, and a save of the same value: nothing written.
    EXPECT_TRUE(einstellungenVermerken({{&E::PortNr, "6"}, {&E::BaudRate, "2"}}));
    EXPECT_TRUE(PutProfile("LunqarInfo", "BaudRate", "2"));
    EXPECT_EQ(SettingsStore::schreibvorgaenge() - schreib, 1);
    EXPECT_EQ(readAll(file), nachher);
}

// Files another tool or an older build laid out its own way (blanks and tabs
// before a key, around "=" and after a value, CR LF, comments): every row of
// the table written again with the value it reads, in the form a window
// stores a number (" 2") and in the form the port search does ("2"), leaves
// every byte as it was and costs no write.
TEST(IniDokument, DerselbeWertAendertKeinByte)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("lunqar.ini");
    const test::EinstellungsDatei einstellungen(file);
    const QByteArray vorKey[] = {"", "", " ", "\t"};
    const QByteArray umGleich[] = {"", "", " ", "\t", "  ", " \t"};
    const QByteArray nachWert[] = {"", "", " ", "\t", " \t "};
    const int art = MessArt::Parallelitaet;
    std::mt19937 zufall(20261214);
    auto eins = [&](const auto& auswahl) { return auswahl[zufall() % std::size(auswahl)]; };
    for (int nr = 0; nr < 100; ++nr) {
        SCOPED_TRACE(::testing::Message() << "file " << nr);
        const QByteArray nl = nr % 3 == 2 ? "\r\n" : "\n";
        QByteArray inhalt = "; " + QByteArray::number(nr) + nl;
        QString sektion;
        for (const Einstellung* e : alleEinstellungen()) {
            if (e->sektionFuer(art) != sektion) {
                sektion = e->sektionFuer(art);
                inhalt += nl + '[' + sektion.toUtf8() + ']' + nl;
            }
            const QByteArray wert = *e->vorgabe ? QByteArray(e->vorgabe) : QByteArray("M\xc3\xbcller GmbH");
            inhalt += eins(vorKey) + e->schluessel + eins(umGleich) + '=' + eins(umGleich) + wert + eins(nachWert) + nl;
        }
        ASSERT_TRUE(writeAll(file, inhalt));
        const int schreib = SettingsStore::schreibvorgaenge();
        for (const Einstellung* e : alleEinstellungen()) {
            SCOPED_TRACE(e->schluessel);
            const QString wert = GetProfile(e->sektionFuer(art), QString::fromLatin1(e->schluessel), QString());
            ASSERT_FALSE(wert.isEmpty());
            EXPECT_TRUE(einstellungenVermerken({{e, wert, art}}));
            EXPECT_TRUE(einstellungSchreiben(*e, wert, art));
            EXPECT_TRUE(ProfileSchreiben({{e->sektionFuer(art), QString::fromLatin1(e->schluessel), ' ' + wert}}));
        }
        EXPECT_EQ(SettingsStore::schreibvorgaenge() - schreib, 0);
        EXPECT_EQ(readAll(file), inhalt);
    }
}

// A new row in a section goes after its last line that is not blank, before
// the blank line that parts it from the next section.
TEST(IniDokument, EineNeueZeileGehtAnDasEndeIhresAbschnitts)
{
    IniDocument doc = IniDocument::parse("[A]\nx=\xfc\n\n[B]\n[A]\ny=1\n");
    doc.setValue("a", "Neu", "2");
    EXPECT_EQ(doc.toBytes(), QByteArray("[A]\nx=\xfc\nNeu=2\n\n[B]\n[A]\ny=1\n"));
    // The second header's row is the section's too.
    doc.setValue("A", "Y", "3");
    EXPECT_EQ(doc.toBytes(), QByteArray("[A]\nx=\xfc\nNeu=2\n\n[B]\n[A]\ny=3\n"));
    EXPECT_EQ(doc.keys("A"), (QStringList{"x", "Neu", "y"}));
    EXPECT_EQ(doc.sectionNames(), (QStringList{"A", "B"}));
}

// What the program reads is decoded as before: bytes that are not UTF-8
// read as U+FFFD, the first of two rows of a key is its value.
TEST(IniDokument, WasDasProgrammLiestIstDekodiert)
{
    const IniDocument doc = IniDocument::parse(dateien()[0].inhalt);
    EXPECT_EQ(doc.value("LunqarInfo", "FirmaName"), QString::fromUtf8("M\xef\xbf\xbdller GmbH"));
    const IniDocument vorweg = IniDocument::parse(dateien().back().inhalt);
    EXPECT_EQ(vorweg.value("LunqarInfo", "PortNr"), QString("9"));
    EXPECT_EQ(vorweg.keys("LunqarInfo"), (QStringList{"MassArt", "PortNr"}));
}

// Through the store, as the start's and the menus' writes go: the file is
// the same but for the changed row.
TEST(IniDokument, DerSpeicherSchreibtNurDieGeaenderteZeile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("lunqar.ini");
    const test::EinstellungsDatei einstellungen(file);
    for (const Datei& d : dateien()) {
        SCOPED_TRACE(d.name);
        ASSERT_TRUE(writeAll(file, d.inhalt));
        ASSERT_TRUE(PutProfile("LunqarInfo", "MassArt", "1"));
        const QByteArray massArt = d.inhalt.contains("  MassArt =0 ") ? "  MassArt =0 " : "MassArt=0";
        const QByteArray massArtNeu = d.inhalt.contains("  MassArt =0 ") ? "  MassArt =1 " : "MassArt=1";
        EXPECT_EQ(readAll(file), mitZeile(d.inhalt, massArt, massArtNeu));
        EXPECT_EQ(GetProfile("LunqarInfo", "MassArt", ""), "1");
    }
}

// The default tree written from nothing is the file the program has always
// written: sections parted by one blank line, rows under their header.
TEST(IniDokument, DerStandardbaumHatSeineForm)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("lunqar.ini");
    const test::EinstellungsDatei einstellungen(file);
    ASSERT_TRUE(RegStandardAnlegen());
    QByteArray erwartet = "[LunqarInfo]\n";
    for (const auto& [k, v] : StandardWerteLunqarInfo())
        erwartet += k.toUtf8() + '=' + v.toUtf8() + '\n';
    erwartet += "\n[MessInfo_G]\nQVS_ON=0\n";
    for (size_t i = 2; i < StandardSektionen().size(); ++i)
        erwartet += QByteArray("\n[") + StandardSektionen()[i].name + "]\n";
    EXPECT_EQ(readAll(file), erwartet);
}
