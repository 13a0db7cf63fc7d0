// The file commands of the statistics window without a window: a new set
// from the settings (hand-edited ones included), adding files through the
// real straightness loader, the check of the set, save-as and save of the
// export, and that the straightness window's records never change.
#include "stat_testdaten.h"

#include "common/test_support.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "statistics/ui/gs_dokument.h"
#include "straightness/g_ascii.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>

using namespace lunqar;
using namespace lunqar::ui;

namespace {

// What the header's 75-character field keeps of a path.
QString imFeld(const QString& pfad)
{
    // Paths in the header pass through a fixed 75-character field, so tests compare header paths
    // with what that field keeps and never with the full path.
    return FestText<75>(pfad).text();
}

// Each callback of the document writes into a field of the fixture, so tests can check the title,
// the file list, close requests, the open switch and the file-info dialog without a window.
class GsDokumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lunqar::RegionaleinstellungenSetzen(QLocale::c());
        PutProfile(QStringLiteral("LunqarInfo"), QStringLiteral("PfadMessFile"), dir.path() + '/');
        GsAnschluss a;
        a.aktualisieren = [this](int) { ++redraws; };
        a.titelSetzen = [this](const QString& t) { titel = t; };
        a.schliessenAnfordern = [this] { schliessen = true; };
        a.listeHinzufuegen = [this](const QString& e) { liste << e; };
        a.listeLeeren = [this] { liste.clear(); };
        a.oeffnenErlaubt = [this](bool ja) { oeffnenErlaubt = ja; };
        // The file-info dialog records the title it was given, writes a comment into the header
        // (it appears in the export) and returns infoAntwort: 0 goes on with the save, 1 backs out
        // of it.
        a.dateiInfo = [this](const QString& t, MessKopf_G& k) {
            infoTitel = t;
            k.MessTexte.Kommentar = "aus dem Dialog";
            return infoAntwort;
        };
        dok = std::make_unique<GsDokument>(std::move(a));
        // Settings are loaded first, so the new document is built from the profile values written
        // in SetUp.
        dok->laden();
        dok->neuesDokument();
    }
    void TearDown() override
    {
        // Every profile key the tests write is cleared, so a hand-edited value cannot leak into
        // the next test's new set.
        for (const char* k : {"AnzMPs", "Distanz", "SFak"})
            PutProfile(QStringLiteral("MessInfo_G"), QString::fromLatin1(k), QString());
        for (const char* k : {"ToleranzBezug", "XGesamt", "YWertPro"})
            PutProfile(QStringLiteral("Toleranz_G"), QString::fromLatin1(k), QString());
        PutProfile(QStringLiteral("LunqarInfo"), QStringLiteral("NKStellen"), QString());
        lunqar::RegionaleinstellungenSetzen(QLocale::system());
    }

    QString schreibe(const QString& name, const QByteArray& b)
    {
        const QString p = QDir(dir.path()).filePath(name);
        test::writeAll(p, b);
        return p;
    }
    // datei(0) writes example record 0 as LAUF1.G into the temporary folder and returns its full
    // path.
    QString datei(int k) { return schreibe(QStringLiteral("LAUF%1.G").arg(k + 1), stattest::bytes(stattest::satz(k))); }
    // Joins title and text of each box, used only to make a failure message readable.
    QStringList titelDerBoxen() const
    {
        QStringList t;
        for (const auto& b : msg.script.boxes)
            t << b.titel + " / " + b.text;
        return t;
    }

    QTemporaryDir dir;
    // Holds the scripted answers (file dialogs, message boxes) that the tests queue, and records
    // the boxes shown and the file dialogs requested.
    ScopedMessages msg;
    std::unique_ptr<GsDokument> dok;
    int redraws = 0;
    QString titel, infoTitel;
    bool schliessen = false;
    // Starts true, so a test can see the document switch opening off.
    bool oeffnenErlaubt = true;
    int infoAntwort = 0;
    QStringList liste;
};

} // namespace

TEST_F(GsDokumentTest, NeuerSatzAusDenEinstellungen)
{
    // Nothing stored: the straightness defaults, as the window starts with.
    const StatSatz& s = dok->satz();
    EXPECT_EQ(s.Kopf.MPBlock.AnzMPs, 11);
    // With nothing stored: 11 MPs over 2000 mm, X switch on (-1), t switch off (0).
    EXPECT_EQ(s.Kopf.MPBlock.Distanz, 2000.0);
    EXPECT_EQ(s.Kopf.Messart, 1);
    EXPECT_EQ(s.Kopf.AnzeigeSchalter_G.x, -1);
    EXPECT_EQ(s.Kopf.AnzeigeSchalter_G.t, 0);
    EXPECT_EQ(s.Kopf.MessTexte.Messart.text(), "LUNQAR-" + DicText(5504));
    // An unsaved set carries the empty time stamp as its date.
    EXPECT_EQ(s.Kopf.DateiStand.Datum.text(), LeerZeitStempel());
    EXPECT_EQ(s.Kopf.FirmaPfad.Pfad.text(), imFeld(dir.path() + "/*.G"));
    EXPECT_TRUE(dok->bereit());
    EXPECT_EQ(titel, DicText(5504) + " [" + dir.path() + "/*.G]");
}

TEST_F(GsDokumentTest, HandBearbeiteteEinstellungen)
{
    struct Fall {
        const char* anz;
        const char* distanz;
        int anzErwartet;
        double distanzErwartet;
    };
    // Each of these stored values is out of range; every one below comes back as its default (SFak
    // 1, NKStellen 4, reference 1, tolerances 0).
    PutProfile(QStringLiteral("MessInfo_G"), QStringLiteral("SFak"), QStringLiteral("0"));
    PutProfile(QStringLiteral("LunqarInfo"), QStringLiteral("NKStellen"), QStringLiteral("9"));
    PutProfile(QStringLiteral("Toleranz_G"), QStringLiteral("ToleranzBezug"), QStringLiteral("7"));
    PutProfile(QStringLiteral("Toleranz_G"), QStringLiteral("XGesamt"), QStringLiteral("-0.01"));
    PutProfile(QStringLiteral("Toleranz_G"), QStringLiteral("YWertPro"), QStringLiteral("1e300"));
    // A text that holds no number reads as the default (11 MPs, 2000 mm).
    for (const Fall& f : {Fall{"0", "-5", 2, 1000}, Fall{"abc", "0", 11, 1000}, Fall{"300", "1e300", 251, 1000},
                          Fall{"1", "nan", 2, 2000}, Fall{"11", "2000", 11, 2000}}) {
        PutProfile(QStringLiteral("MessInfo_G"), QStringLiteral("AnzMPs"), QString::fromLatin1(f.anz));
        PutProfile(QStringLiteral("MessInfo_G"), QStringLiteral("Distanz"), QString::fromLatin1(f.distanz));
        dok->neu();
        const MessKopf_G& k = dok->satz().Kopf;
        EXPECT_EQ(k.MPBlock.AnzMPs, f.anzErwartet) << f.anz;
        EXPECT_EQ(k.MPBlock.Distanz, f.distanzErwartet) << f.distanz;
        // The last MP sits at the full length: for the first case, 2 MPs over 1000 mm put Z[2] at
        // 1000.
        EXPECT_EQ(k.MPBlock.Z[f.anzErwartet], f.distanzErwartet);
        EXPECT_EQ(k.SFak, 1);
        EXPECT_EQ(k.NKStellen, 4);
        EXPECT_EQ(dok->satz().aktX().StatBlock_G.ToleranzBezug, 1);
        EXPECT_EQ(dok->satz().aktX().StatBlock_G.Gesamt, 0.0);
        EXPECT_EQ(dok->satz().aktY().StatBlock_G.WertPro, 0.0);
    }
    // Every out-of-range setting is repaired without a single message box.
    EXPECT_TRUE(msg.script.boxes.empty());
}

TEST_F(GsDokumentTest, DreiDateienListeUndPfad)
{
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(dok->hinzufuegen(datei(k)));
    const StatSatz& s = dok->satz();
    EXPECT_EQ(s.StatDateiAnz, 3);
    // The list numbers each file in two columns followed by a colon and shows only the file name.
    EXPECT_EQ(liste, (QStringList{" 1: LAUF1.G", " 2: LAUF2.G", " 3: LAUF3.G"}));
    // The header path and the window title follow the file added last, here LAUF3.G.
    EXPECT_EQ(s.Kopf.FirmaPfad.Pfad.text(), imFeld(QDir(dir.path()).filePath("LAUF3.G")));
    EXPECT_EQ(titel, DicText(5504) + " [" + QDir(dir.path()).filePath("LAUF3.G") + "]");
    EXPECT_EQ(s.Kopf.MessTexte.Messart.text(), "LUNQAR-" + DicText(5504));
    EXPECT_TRUE(msg.script.boxes.empty()) << titelDerBoxen().join("\n").toStdString();
    EXPECT_FALSE(schliessen);
}

TEST_F(GsDokumentTest, SpeichernUnterSchreibtNurDieDollarDatei)
{
    for (int k = 0; k < 3; ++k)
        dok->hinzufuegen(datei(k));
    const QString ziel = QDir(dir.path()).filePath("t.S");
    msg.script.dateiAntworten.push_back(ziel);
    // -1 marks the set as changed; the save below must put it back to 0.
    dok->satz().Kopf.DateiStand.Geaendert = -1;
    dok->menueSpeichernUnter();
    EXPECT_EQ(infoTitel, "t.S");
    // Save-as writes only the name followed by '$'; the name the user gave stays unwritten.
    EXPECT_FALSE(QFile::exists(ziel));
    // Lines end in CRLF; because the file ends with one, the last piece of the split is empty.
    const QStringList z = QString::fromLatin1(test::readAll(ziel + "$")).split("\r\n");
    ASSERT_GT(z.size(), 19);
    // The export's file row is the header's field, as the format holds it.
    EXPECT_EQ(z[4].section('\t', 1), imFeld(ziel));
    EXPECT_EQ(z[7].section('\t', 1), "aus dem Dialog");
    EXPECT_EQ(z[8].section('\t', 1), "-5-");
    EXPECT_EQ(z[9].section('\t', 1), "400 mm");
    // Reading rows hold MP, X, Y and Z; MP 1 is at 0 and MP 5 at 400, which fits the 5 MPs and the
    // 400 mm length in the header rows.
    EXPECT_EQ(z[14], "1\t0.0003\t0.0000\t0");
    EXPECT_EQ(z[18], "5\t0.0017\t0.0000\t400");
    EXPECT_EQ(z.last(), "");
    EXPECT_EQ(dok->satz().Kopf.DateiStand.Geaendert, 0);
    // After a successful save the set is unchanged again (0) and its file status is 2.
    EXPECT_EQ(dok->satz().Kopf.DateiStand.DateiStatus, 2);
    EXPECT_EQ(titel, DicText(5504) + " [" + ziel + "]");
    EXPECT_EQ(dok->pfad(), ziel);

    // Save writes under the full name again.
    QFile::remove(ziel + "$");
    // With a name already given, speichern writes at once, asking nothing.
    EXPECT_TRUE(dok->speichern());
    EXPECT_TRUE(QFile::exists(ziel + "$"));

    // A file added since names the set: save asks for a name again.
    QFile::remove(ziel + "$");
    // The added file becomes the header path, so the set no longer names the export.
    ASSERT_TRUE(dok->hinzufuegen(datei(0)));
    const auto anfragen = msg.script.dateiAnfragen.size();
    // The file dialog is asked once more and gives no name, so nothing is written.
    EXPECT_FALSE(dok->speichern()); // the name not given
    EXPECT_EQ(msg.script.dateiAnfragen.size(), anfragen + 1);
    EXPECT_FALSE(QFile::exists(ziel + "$"));
}

// A set whose files lie in an ordinary customer's folder longer than the
// header's field (blanks, characters the field's code page does not hold):
// the title names the file last added, and after save-as the export, whole;
// the header and the export's file row keep the field as the format holds it.
TEST_F(GsDokumentTest, LangerOrdnerImTitelGanz)
{
    const QString ordner = QDir(dir.path()).filePath(
        QStringLiteral("Kunden/Müller Maschinenbau GmbH/2026-12 Maschine 4711 Führungsbahn 直线度 测量"));
    ASSERT_TRUE(QDir().mkpath(ordner));
    ASSERT_GT(ordner.size(), 75);
    for (int k = 0; k < 2; ++k)
        ASSERT_TRUE(dok->hinzufuegen(schreibe(QDir(ordner).filePath(QStringLiteral("LAUF%1.G").arg(k + 1)),
                                              stattest::bytes(stattest::satz(k)))));
    const QString zweite = QDir(ordner).filePath("LAUF2.G");
    EXPECT_EQ(titel, DicText(5504) + " [" + zweite + "]");
    EXPECT_EQ(dok->pfad(), zweite);
    EXPECT_EQ(dok->satz().Kopf.FirmaPfad.Pfad.text(), imFeld(zweite));

    const QString ziel = QDir(ordner).filePath("Statistik Bett X.S");
    msg.script.dateiAntworten.push_back(ziel);
    dok->menueSpeichernUnter();
    EXPECT_EQ(infoTitel, "Statistik Bett X.S");
    EXPECT_EQ(titel, DicText(5504) + " [" + ziel + "]");
    const QStringList z = QString::fromLatin1(test::readAll(ziel + "$")).split("\r\n");
    ASSERT_GT(z.size(), 5);
    // The export's file row is the field's 75 raw bytes read as Latin-1 and trimmed, not the full
    // path.
    EXPECT_EQ(z[4].section('\t', 1), QString::fromLatin1(QByteArray(FestText<75>(ziel).bytes.data(), 75)).trimmed());
    QFile::remove(ziel + "$");
    // Cleared so the check below proves that speichern itself sets the title again.
    titel.clear();
    EXPECT_TRUE(dok->speichern());
    EXPECT_TRUE(QFile::exists(ziel + "$"));
    EXPECT_EQ(titel, DicText(5504) + " [" + ziel + "]");
}

// The English export byte for byte: the kind of measurement "LUNQAR-" and
// the name of the statistics, the layout other programs read; only the date
// is the time of the save.
TEST_F(GsDokumentTest, EnglischerExportBytegenau)
{
    // The English texts apply only while this object lives.
    test::SpracheWaehrend englisch(1);
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(dok->hinzufuegen(datei(k)));
    const QString ziel = QDir(dir.path()).filePath("t.S");
    msg.script.dateiAntworten.push_back(ziel);
    dok->menueSpeichernUnter();
    // Split on '\n' alone, so each piece keeps its '\r' and the join below restores the bytes
    // exactly.
    QList<QByteArray> z = test::readAll(ziel + "$").split('\n');
    ASSERT_GT(z.size(), 5);
    // Row 5 is the save time: it must be a real date, not the placeholder, and is dropped so the
    // rest can be compared byte for byte.
    EXPECT_TRUE(z[5].startsWith("Date:\t") && z[5] != "Date:\t" + LeerZeitStempel().toLatin1() + "\r") << z[5].toStdString();
    z.removeAt(5);
    const QByteArray erwartet = "WIN-LUNQAR, Version 6.30.1 / jq \tASCII text file\r\n"
                                "Company:\tWerkzeugbau Nord\r\n"
                                "Measurement:\tLUNQAR-Straightness statistics\r\n"
                                "Designation:\tBett X\r\n"
                                "File:\t" + imFeld(ziel).toLatin1() + "\r\n"
                                "Operator:\tEva\r\n"
                                "Comment:\taus dem Dialog\r\n"
                                "Number of MPs:\t-5-\r\n"
                                "Length:\t400 mm\r\n"
                                "Measuring time:\t1s\r\n"
                                "\r\n"
                                "Readings: \r\n"
                                "MP\tX/ [mm]\tY/ [mm]\tZ[mm]\r\n"
                                "1\t0.0003\t0.0000\t0\r\n"
                                "2\t0.0007\t0.0000\t100\r\n"
                                "3\t-0.0007\t0.0000\t200\r\n"
                                "4\t-0.0020\t0.0000\t300\r\n"
                                "5\t0.0017\t0.0000\t400\r\n"
                                "\r\n";
    EXPECT_EQ(z.join('\n').toStdString(), erwartet.toStdString());
}

TEST_F(GsDokumentTest, AbgebrochenOderMisslungenBleibtDerAlteName)
{
    dok->hinzufuegen(datei(0));
    const QString vorher = dok->satz().Kopf.FirmaPfad.Pfad.text();
    // The user backs out of the file-info dialog.
    infoAntwort = 1;
    msg.script.dateiAntworten.push_back(QDir(dir.path()).filePath("weg.S"));
    EXPECT_FALSE(dok->speichernUnter());
    EXPECT_EQ(dok->satz().Kopf.FirmaPfad.Pfad.text(), vorher);
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath("weg.S$")));
    // A folder that does not exist: one box, the date back to the placeholder.
    infoAntwort = 0;
    msg.script.dateiAntworten.push_back(QDir(dir.path()).filePath("fehlt/t.S"));
    // The folder is missing, so writing fails: one box, file status 1, the date set back to the
    // placeholder, the files kept.
    EXPECT_FALSE(dok->speichernUnter());
    EXPECT_EQ(msg.script.boxes.size(), 1u);
    const MessKopf_G& k = dok->satz().Kopf;
    EXPECT_EQ(k.FirmaPfad.Pfad.text(), vorher);
    EXPECT_EQ(k.DateiStand.DateiStatus, 1);
    EXPECT_EQ(k.DateiStand.Datum.text(), LeerZeitStempel());
    EXPECT_EQ(dok->satz().StatDateiAnz, 1);
    // A later save asks for a name again instead of writing "<file>.G$".
    msg.script.dateiAntworten.push_back(std::nullopt);
    EXPECT_FALSE(dok->speichern());
    EXPECT_EQ(QDir(dir.path()).entryList({"*$"}, QDir::Files), QStringList());
}

// Save as proposes the folder of the files the set holds, opened from a
// folder other than the settings' measurement folder (the window's open),
// then the export saved before, with its name.
TEST_F(GsDokumentTest, SpeichernUnterSchlaegtDenOrdnerDerDateienVor)
{
    const QString kunde = QDir(dir.path()).filePath(QStringLiteral("Kunde Nord/Maschine 4"));
    ASSERT_TRUE(QDir().mkpath(kunde));
    // Emptied so the first dialog gets the explicit "no name" answer queued next.
    msg.script.dateiAntworten.clear();
    msg.script.dateiAntworten.push_back(std::nullopt);   // a new set: nothing opened yet
    EXPECT_FALSE(dok->speichernUnter());
    ASSERT_EQ(msg.script.dateiAnfragen.size(), 1u);
    // A new set proposes the settings' measurement folder and "*.S".
    EXPECT_EQ(msg.script.dateiAnfragen[0].ordner.toStdString(), dir.path().toStdString());
    EXPECT_EQ(msg.script.dateiAnfragen[0].dateiName, QStringLiteral("*.S"));

    const QString lauf = QDir(kunde).filePath(QStringLiteral("LAUF1.G"));
    ASSERT_TRUE(test::writeAll(lauf, stattest::bytes(stattest::satz(0))));
    msg.script.dateiAntworten.push_back(lauf);
    dok->oeffnen();
    ASSERT_EQ(dok->satz().StatDateiAnz, 1);
    msg.script.dateiAntworten.push_back(std::nullopt);
    EXPECT_FALSE(dok->speichernUnter());
    // Requests 0 and 2 are save-as dialogs and request 1 is the open dialog; the third must
    // propose the folder of the opened file.
    ASSERT_EQ(msg.script.dateiAnfragen.size(), 3u);
    EXPECT_TRUE(msg.script.dateiAnfragen[2].speichern);
    EXPECT_EQ(msg.script.dateiAnfragen[2].ordner.toStdString(), kunde.toStdString());
    EXPECT_EQ(msg.script.dateiAnfragen[2].dateiName, QStringLiteral("*.S"));

    const QString export_ = QDir(kunde).filePath(QStringLiteral("Satz.S"));
    msg.script.dateiAntworten.push_back(export_);
    ASSERT_TRUE(dok->speichernUnter());
    msg.script.dateiAntworten.push_back(std::nullopt);
    EXPECT_FALSE(dok->speichernUnter());
    // After Satz.S was saved (request 3), the next save-as (request 4) proposes that folder and
    // that name.
    ASSERT_EQ(msg.script.dateiAnfragen.size(), 5u);
    EXPECT_EQ(msg.script.dateiAnfragen[4].ordner.toStdString(), kunde.toStdString());
    EXPECT_EQ(msg.script.dateiAnfragen[4].dateiName, QStringLiteral("Satz.S"));
}

TEST_F(GsDokumentTest, PruefungDesSatzes)
{
    // Another MP count as the fourth file: dropped, the window asked to close.
    for (int k = 0; k < 3; ++k)
        dok->hinzufuegen(datei(k));
    // Marked changed, to show that dropping the set also clears the change mark.
    dok->satz().Kopf.DateiStand.Geaendert = -1;
    // A record with 6 MPs over 400 mm is loaded, but its MP count differs from the set's, so the
    // check drops every file and asks the window to close.
    ASSERT_TRUE(dok->hinzufuegen(schreibe("SECHS.G", stattest::bytes(stattest::satz(0, 6, 400.0)))));
    ASSERT_EQ(msg.script.boxes.size(), 1u);
    EXPECT_EQ(msg.script.boxes[0].titel, DicText(3100));
    EXPECT_EQ(msg.script.boxes[0].text, DicText(3102));
    EXPECT_TRUE(schliessen);
    EXPECT_EQ(dok->satz().StatDateiAnz, 0);
    EXPECT_EQ(dok->satz().Kopf.DateiStand.Geaendert, 0);
    // With the change mark cleared, closing asks nothing and is allowed.
    EXPECT_TRUE(dok->schliessenFragen());
}

TEST_F(GsDokumentTest, RohwerteAlsErsteDatei)
{
    roh::Satz r = stattest::satz(0);
    // Messart 0 gives raw values, refused as the first file: a different box, and the window is
    // asked to close.
    r.messart = 0;
    dok->hinzufuegen(schreibe("ROH.G", stattest::bytes(r)));
    ASSERT_EQ(msg.script.boxes.size(), 1u);
    EXPECT_EQ(msg.script.boxes[0].titel, DicText(3101));
    EXPECT_TRUE(schliessen);
}

TEST_F(GsDokumentTest, FehlenderXWertBleibtImSatz)
{
    roh::Satz r = stattest::satz(0);
    // A missing X value at MP 4 keeps the file in the set but shows a box, and it does not ask to
    // close.
    r.x.werte[4] = stattest::L;
    r.geaendert = -1;
    dok->hinzufuegen(schreibe("LUECKE.G", stattest::bytes(r)));
    ASSERT_EQ(msg.script.boxes.size(), 1u);
    EXPECT_EQ(msg.script.boxes[0].titel, DicText(3100));
    EXPECT_EQ(msg.script.boxes[0].text, DicText(3103));
    EXPECT_FALSE(schliessen);
    EXPECT_EQ(dok->satz().StatDateiAnz, 1);
    // The record's own change mark (-1) is not taken over; the set stays unchanged.
    EXPECT_EQ(dok->satz().Kopf.DateiStand.Geaendert, 0);
    dok->hinzufuegen(datei(1));
    EXPECT_EQ(msg.script.boxes.size(), 2u); // again after every addition
    EXPECT_EQ(dok->satz().StatDateiAnz, 2);
}

TEST_F(GsDokumentTest, EinundzwanzigDateienSperrenDasOeffnen)
{
    const QString p = datei(0);
    // The same path may be added 21 times; the 21st addition switches opening off through the
    // callback.
    for (int i = 0; i < 21; ++i)
        ASSERT_TRUE(dok->hinzufuegen(p));
    EXPECT_FALSE(oeffnenErlaubt);
    // A 22nd addition is refused.
    EXPECT_FALSE(dok->hinzufuegen(p));
    dok->oeffnen(); // the guard: no dialog is even shown
    EXPECT_TRUE(msg.script.dateiAnfragen.empty());
    EXPECT_EQ(dok->satz().StatDateiAnz, 21);
    dok->neu();
    EXPECT_TRUE(oeffnenErlaubt);
    EXPECT_EQ(dok->satz().StatDateiAnz, 0);
    EXPECT_TRUE(liste.isEmpty());
    // neu clears the data as well: the columns are zero again.
    EXPECT_EQ(dok->satz().StatX[3][2], 0.0);
}

TEST_F(GsDokumentTest, FrageVorDemSchliessen)
{
    dok->satz().Kopf.DateiStand.Geaendert = -1;
    // A changed set asks before closing: Cancel keeps the window open, No closes without saving.
    msg.script.antworten = {MsgAntwort::Cancel};
    EXPECT_FALSE(dok->schliessenFragen());
    EXPECT_EQ(msg.script.boxes.back().titel, "LUNQAR-" + DicText(5500));
    EXPECT_EQ(msg.script.boxes.back().text, DicText(6009));
    msg.script.antworten = {MsgAntwort::No};
    EXPECT_TRUE(dok->schliessenFragen());
}

TEST_F(GsDokumentTest, DieGeradheitsmessungBleibtWieSieWar)
{
    // An unsaved 11-MP measurement of the straightness window.
    SharedRecords& r = app().records;
    r.GerKopf.MPBlock.AnzMPs = 11;
    r.GerKopf.MPBlock.Distanz = 2000;
    for (int i = 1; i <= 11; ++i) {
        r.GerKopf.MPBlock.Z[i] = (i - 1) * 200.0;
        r.GerX.Werte[i] = 0.001 * i;
        r.GerY.Werte[i] = -0.002 * i;
    }
    // Index 0 of each value column holds the count of values, here 11.
    r.GerX.Werte[0] = r.GerY.Werte[0] = 11;
    r.GerKopf.Messart = 1;
    r.GerKopf.FirmaPfad.Pfad = "C:\\LunqarFiles\\OFFEN.G";
    r.GerKopf.MessTexte.Bezeichnung = "offen";
    r.GerKopf.DateiStand.Geaendert = -1;
    const QByteArray kopf = r.GerKopf.schreiben();
    const QByteArray datei_ = r.GerDatei.schreiben();
    const QByteArray export_ = g_AsciiText(r.GerX, r.GerY, r.GerKopf, 0);
    const AchsDaten_G x = r.GerX, y = r.GerY;

    for (int k = 0; k < 3; ++k)
        dok->hinzufuegen(datei(k));
    msg.script.dateiAntworten.push_back(QDir(dir.path()).filePath("t.S"));
    dok->speichernUnter();
    dok->neu();

    // After add, save-as and new in the statistics document, every snapshot must match byte for
    // byte.
    EXPECT_EQ(r.GerKopf.schreiben(), kopf);
    EXPECT_EQ(r.GerDatei.schreiben(), datei_);
    EXPECT_TRUE(r.GerX == x);
    EXPECT_TRUE(r.GerY == y);
    EXPECT_EQ(g_AsciiText(r.GerX, r.GerY, r.GerKopf, 0), export_);
}

TEST_F(GsDokumentTest, SchlechteDateienNieEinAbsturz)
{
    dok->hinzufuegen(datei(0));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QList<QByteArray> boese;
    const QByteArray gut = stattest::bytes(stattest::satz(1));
    // A file cut to 6000 bytes, a good file with one byte too many, and 6878 bytes of 0xFF.
    boese << gut.left(6000) << gut + "x" << QByteArray(6878, '\xFF');
    // Seed 21 gives the same 20 random files on every run, so a failure can be reproduced.
    QRandomGenerator zufall(21);
    for (int i = 0; i < 20; ++i) {
        QByteArray b(6878, '\0');
        for (char& c : b)
            c = static_cast<char>(zufall.bounded(256));
        boese << b;
    }
    // Five good records, each with one field out of range: 300 MPs, a NaN distance, a huge Z, a
    // huge X and a huge negative Y value.
    for (int fall = 0; fall < 5; ++fall) {
        roh::Satz s = stattest::satz(1);
        switch (fall) {
        case 0: s.anzMPs = 300; break;
        case 1: s.distanz = nan; break;
        case 2: s.z[3] = 1e300; break;
        case 3: s.x.werte[2] = 1e300; break;
        case 4: s.y.werte[5] = -1e300; break;
        }
        boese << stattest::bytes(s);
    }
    int n = 0;
    for (const QByteArray& b : boese) {
        // Every refused or dropping file starts from the good one-file set.
        dok->neu();
        dok->hinzufuegen(datei(0));
        schliessen = false;
        msg.script.boxes.clear();
        const bool geladen = dok->hinzufuegen(schreibe(QStringLiteral("BOESE%1.G").arg(n++), b));
        const int dateien = dok->satz().StatDateiAnz;
        // Refused by the loader (set unchanged) or dropped by the check.
        EXPECT_TRUE((!geladen && dateien == 1) || (geladen && (schliessen || dateien == 2))) << n;
        EXPECT_FALSE(msg.script.boxes.empty()) << n;
        for (const auto& box : msg.script.boxes)
            EXPECT_FALSE(box.text.contains("nan", Qt::CaseInsensitive)) << n;
    }
}

// A file of the set that cannot be taken is named with its path and the
// cause: one longer than any straightness file (a sparse one of 3 GB, not
// read), one of no known version, one that is not there. The set keeps its
// files.
TEST_F(GsDokumentTest, EineNichtLesbareDateiWirdMitIhremPfadBenannt)
{
    const QString gross = QDir(dir.path()).filePath(QStringLiteral("GROSS.G"));
    {
        QFile f(gross);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 3LL << 30 is 3,221,225,472 bytes; resize makes a sparse file without writing data.
        ASSERT_TRUE(f.resize(3LL << 30));
    }
    const QString fremd = schreibe(QStringLiteral("FREMD.G"), QByteArray(5000, '\x01'));
    const QString fehlt = QDir(dir.path()).filePath(QStringLiteral("FEHLT.G"));
    const struct { QString pfad; QString text; } faelle[] = {
        {gross, DicFormat(8001, {gross, DicText(8723)})},
        {fremd, DicFormat(8001, {fremd, DicText(8401)})},
        {fehlt, DicFormat(8288, {fehlt})},
    };
    ASSERT_TRUE(dok->hinzufuegen(datei(0)));
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.pfad.toStdString());
        msg.script.boxes.clear();
        EXPECT_FALSE(dok->hinzufuegen(f.pfad));
        EXPECT_EQ(dok->satz().StatDateiAnz, 1);
        ASSERT_EQ(msg.script.boxes.size(), 1u);
        // Each box is text 1101, a CRLF, then the path and the cause: text 8001 with the cause for
        // a file that is too large or of an unknown version, text 8288 for a missing one.
        EXPECT_EQ(msg.script.boxes[0].text, DicText(1101) + "\r\n" + f.text);
    }
}

TEST_F(GsDokumentTest, AeltereVersionNachDerFrage)
{
    // The window's open command: the user chose the file and is asked.
    roh::Satz s = stattest::satz(0);
    // With the version cleared, the record is written in the V6.13 layout.
    s.version.clear();
    const QString alt = schreibe("ALT.G", roh::schreibe(roh::V613, s));
    // No and Cancel both refuse the older file: nothing is added and the path field keeps the new
    // set's folder.
    for (int antwort : {MsgAntwort::No, MsgAntwort::Cancel}) {
        msg.script.boxes.clear();
        msg.script.dateiAntworten = {alt};
        msg.script.antworten = {antwort};
        dok->oeffnen();
        ASSERT_EQ(msg.script.boxes.size(), 1u);
        EXPECT_EQ(msg.script.boxes[0].titel, "LUNQAR-" + DicText(5500));
        EXPECT_EQ(msg.script.boxes[0].text, DicFormat(8728, {"V6.13"}));
        EXPECT_EQ(msg.script.boxes[0].stil, MsgStil::Question | MsgStil::YesNoCancel);
        EXPECT_EQ(dok->satz().StatDateiAnz, 0);
        EXPECT_EQ(dok->satz().Kopf.FirmaPfad.Pfad.text(), imFeld(dir.path() + "/*.G"));
    }
    msg.script.boxes.clear();
    msg.script.dateiAntworten = {alt};
    msg.script.antworten = {MsgAntwort::Yes};
    dok->oeffnen();
    ASSERT_FALSE(msg.script.boxes.empty());
    EXPECT_EQ(msg.script.boxes[0].text, DicFormat(8728, {"V6.13"}));
    EXPECT_EQ(dok->satz().StatDateiAnz, 1);
    // Yes converts it: MP 5's X value at file 1 reads as 0.001 (1.0 once multiplied by 1000).
    EXPECT_NEAR(dok->satz().StatX[1][5] * 1000, 1.0, 1e-9);
    // A converted file marks the set as changed, so closing will ask.
    EXPECT_EQ(dok->satz().Kopf.DateiStand.Geaendert, -1); // converted: the close asks
}

TEST_F(GsDokumentTest, OhneBenutzerKeineFrage)
{
    // Adding files without a user (a batch): an older version is converted
    // without a question, or refused silently when the caller says so.
    roh::Satz s = stattest::satz(0);
    s.version.clear();
    const QString alt = schreibe("ALT.G", roh::schreibe(roh::V613, s));
    // Both modes refuse the older file, and neither shows a box.
    EXPECT_FALSE(dok->hinzufuegen(alt, AltesFormat::Ablehnen));
    EXPECT_FALSE(dok->hinzufuegen(alt, AltesFormat::Melden));
    EXPECT_EQ(dok->satz().StatDateiAnz, 0);
    EXPECT_TRUE(msg.script.boxes.empty());
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(dok->hinzufuegen(alt)) << k;
    EXPECT_TRUE(msg.script.boxes.empty()) << titelDerBoxen().join('\n').toStdString();
    EXPECT_EQ(dok->satz().StatDateiAnz, 3);
    EXPECT_NEAR(dok->satz().StatX[3][5] * 1000, 1.0, 1e-9);
    EXPECT_EQ(dok->satz().Kopf.DateiStand.Geaendert, -1);
}
