// Text export and dynamic data file of the position measurement.
#include "core/formate.h"
#include "core/profile.h"
#include "position/position_reihe.h"
#include "position/position_text.h"
#include "position_test_support.h"
#include "common/export_leser.h"
#include "common/test_support.h"
#include "core/codepage.h"

#include <QDir>
#include <QFileInfo>

using namespace lunqar;
using namespace lunqar::test;

namespace {

// The same trailing-space trim as the reference, done by chopping one space at a time.
QString t(int n)
{
    QString s = DicText(n);
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

// Clears the work, fills every header field the export prints and stores three points by setting
// each axis' Wert before o_AddMesspunkt. The trailing blanks of the company name do not appear in
// the expected header.
void dreiPunkte(SharedRecords& r, const QString& filter = QStringLiteral("3"))
{
    o_MesswerteLoeschen(posArbeit(r));
    MessKopf_O& k = r.PosKopf;
    k.FirmaPfad.FirmaName = QStringLiteral("Müller Maschinenbau   ");
    k.FirmaPfad.Pfad = QStringLiteral("C:\\Messungen\\Spindel.O");
    k.KameraPort_O.Filter = filter;
    k.MessAblauf_O.Bezeichnung = QStringLiteral("Spindelkopf");
    k.MessAblauf_O.Bediener = QStringLiteral("Huber");
    k.MessAblauf_O.Kommentar = QStringLiteral("nach Warmlauf");
    k.MessAblauf_O.Messart = QStringLiteral("LUNQAR-Position");
    k.DateiStand.Datum = QStringLiteral("5.03 2026 / 14:07:09");
    r.PosX.Referenz = 0.001; // the export shows stored values, not reduced
    // Each row is X, Y, Z and the time as a day number; the second point has no Z, and the times
    // lie one second apart, shown as 12:00:00 to 12:00:02.
    const double punkte[3][4] = {{0.0125, -0.0031, 100.4, 46000.5},
                                 {0.0131, -0.0029, LeerWert, 46000.5 + 1.0 / 86400},
                                 {0.0118, -0.004, 101.5, 46000.5 + 2.0 / 86400}};
    for (const auto& p : punkte) {
        r.PosX.Wert = p[0];
        r.PosY.Wert = p[1];
        r.PosZ.Wert = p[2];
        o_AddMesspunkt(posArbeit(r), k.MessAblauf_O, p[3]);
    }
}

// Expected header written out by hand; messzeit and leerzeile follow the filter code, anzahl is
// shown between dashes, and the stamp appears as "05.03.2026 / 14:07:09".
QString kopf(const QString& messzeit, bool leerzeile, int anzahl)
{
    QString s;
    s += QStringLiteral("WIN-LUNQAR, Version 6.30.1 / jq \t") + t(3019) + "\r\n";
    s += t(3005) + ":\tMüller Maschinenbau\r\n";
    s += t(3048) + ":\tLUNQAR-Position\r\n";
    s += t(3044) + ":\tSpindelkopf\r\n";
    s += t(3049) + ":\tC:\\Messungen\\Spindel.O\r\n";
    s += t(3056) + ":\t05.03.2026 / 14:07:09\r\n";
    s += t(3008) + ":\tHuber\r\n";
    s += t(3009) + ":\tnach Warmlauf\r\n";
    s += t(3010) + ":\t-" + QString::number(anzahl) + "-\r\n";
    s += t(3013) + ":\t" + messzeit + "\r\n";
    if (leerzeile)
        s += "\r\n";
    s += t(3018) + ": \r\n";
    s += "MP\tDatum/Zeit\tX[mm]\tY[mm]\tZ[mm]\r\n";
    return s;
}

} // namespace

using PositionText = PositionTest;

TEST_F(PositionText, ExportListsHeaderAndEveryPoint)
{
    dreiPunkte(*r);
    // Z is printed without decimals, so 100.4 gives 100 and 101.5 gives 102; Y -0.004 keeps four
    // decimals as -0.0040, and the missing Z shows "?.?".
    const QString erwartet = kopf("5s", true, 3)
        + "1\t09.12.2025 / 12:00:00\t0.0125\t-0.0031\t100\r\n"
          "2\t09.12.2025 / 12:00:01\t0.0131\t-0.0029\t?.?\r\n"
          "3\t09.12.2025 / 12:00:02\t0.0118\t-0.0040\t102\r\n"
          "\r\n";
    EXPECT_EQ(o_AsciiText(posArbeit(*r)), erwartet);

    // Saving writes the same text to a file and must raise no message box.
    const QString p = pfad(QStringLiteral("Spindel.O$"));
    ScopedMessages m;
    ASSERT_TRUE(o_AsciiDateiSpeichern(p, posArbeit(*r)));
    EXPECT_TRUE(m.script.boxes.empty());
    const QByteArray bytes = readAll(p);
    // The file holds the text in code page 1252, so "ü" is the single byte 0xFC checked below.
    EXPECT_EQ(bytes, lunqar::zuCp1252(erwartet)); // one byte per character
    EXPECT_TRUE(bytes.contains("M\xfcller"));
}

// One reader, knowing no dictionary, reads the export of every language the
// same: the header lines and the table headed "MP", "Datum/Zeit", "X[mm]",
// "Y[mm]", "Z[mm]"; only the words of the labels follow the language.
TEST_F(PositionText, OneReaderForEveryLanguage)
{
    dreiPunkte(*r);
    ExportGelesen deutsch;
    // Each of languages 0 to 7 is switched on in turn, its export converted by zuAnsi and read
    // back with that language's ANSI code page.
    for (int sprache = 0; sprache < 8; ++sprache) {
        DicSprache(sprache);
        const ExportGelesen e = exportLesen(zuAnsi(o_AsciiText(posArbeit(*r))), AnsiCodePageDerSprache(sprache));
        ASSERT_TRUE(e.fehler.isEmpty()) << sprache << ": " << qPrintable(e.fehler);
        // Nine lines have the "label:<tab>value" form, from the company to the measuring time.
        EXPECT_EQ(e.labels, 9) << sprache;
        EXPECT_TRUE(e.toleranzX.isNull()) << sprache;
        ASSERT_EQ(e.tabellen.size(), 1) << sprache;
        EXPECT_EQ(e.tabellen[0].spalten, QStringList({"Datum/Zeit", "X[mm]", "Y[mm]", "Z[mm]"})) << sprache;
        ASSERT_EQ(e.tabellen[0].zeilen.size(), 3) << sprache;
        EXPECT_EQ(e.tabellen[0].zeilen[1], QStringList({"2", "09.12.2025 / 12:00:01", "0.0131", "-0.0029", "?.?"}))
            << sprache;
        // deutsch is taken in the first pass, before the comparison, so language 0 is compared
        // with itself.
        if (sprache == 0)
            deutsch = e;
        EXPECT_EQ(e.werte.mid(1), deutsch.werte.mid(1)) << sprache;   // the company's "ü" is not in 932
    }
    // Language 0 is restored so that later tests see its dictionary.
    DicSprache(0);
}

TEST_F(PositionText, MeasuringTimeTable)
{
    struct Fall {
        const char* filter;
        const char* zeit;
        bool leerzeile;
    };
    // Codes '0' to '4' give a time and the blank line; "5", empty and "?" give neither.
    const Fall faelle[] = {{"0", "0.5s", true}, {"1", "1s", true},  {"2", "2s", true}, {"3", "5s", true},
                           {"4", "10s", true},  {"5", "", false},   {"", "", false},   {"?", "", false}};
    for (const Fall& f : faelle) {
        dreiPunkte(*r, QString::fromLatin1(f.filter));
        // Clearing after dreiPunkte keeps the header but leaves no rows, so the count line reads
        // "-0-".
        o_MesswerteLoeschen(posArbeit(*r)); // no points: the export ends after the column heads
        EXPECT_EQ(o_AsciiText(posArbeit(*r)), kopf(QString::fromLatin1(f.zeit), f.leerzeile, 0) + "\r\n") << f.filter;
    }
}

TEST_F(PositionText, RegionalSettingsGiveSeparators)
{
    // German settings give '.' between date and time and a decimal comma in the values.
    lunqar::RegionaleinstellungenSetzen(QLocale(QLocale::German, QLocale::Germany));
    dreiPunkte(*r);
    const QString text = o_AsciiText(posArbeit(*r));
    EXPECT_TRUE(text.contains("\r\n1\t09.12.2025 . 12:00:00\t0,0125\t-0,0031\t100\r\n")) << text.toStdString();
    // The X reference equals point 3's X, so X shows 0,0000; Y gives -0.004 - 0.5 = -0.504,
    // printed as -0,5040.
    r->PosX.Referenz = r->PosPunkteX[3];
    r->PosY.Referenz = 0.5;
    EXPECT_EQ(o_DynaText(posArbeit(*r)), "X\t0,0000\r\nY\t-0,5040\r\n\r\n");
}

TEST_F(PositionText, LocaleWithoutADateSeparatorKeepsTheSlash)
{
    // The C locale's short date is "d MMM yyyy": no separator between blanks.
    lunqar::RegionaleinstellungenSetzen(QLocale::c());
    // The C locale's date format gives no separator, so the fallback '/' is used.
    dreiPunkte(*r);
    const QString text = o_AsciiText(posArbeit(*r));
    EXPECT_TRUE(text.contains("\r\n1\t09.12.2025 / 12:00:00\t0.0125\t-0.0031\t100\r\n")) << text.toStdString();
}

TEST_F(PositionText, DynamicFileTable)
{
    struct Fall {
        const char* name;
        int aktPunkt;
        double refX, refY;
        const char* erwartet;
    };
    dreiPunkte(*r);
    // The dyna text shows the current point minus the references: point 3 gives 0.0118 - 0.0100 =
    // 0.0018; point 1 with zero references shows raw values; point 0 or a point past the count 3
    // gives "?.?". In the last case the X difference equals LeerWert and also prints "?.?" while Y
    // prints normally.
    const Fall faelle[] = {
        {"zero point at the current point", 3, 0.0118, -0.004, "X\t0.0000\r\nY\t0.0000\r\n\r\n"},
        {"relative to the zero point", 3, 0.0100, 0.0, "X\t0.0018\r\nY\t-0.0040\r\n\r\n"},
        {"earlier point", 1, 0.0, 0.0, "X\t0.0125\r\nY\t-0.0031\r\n\r\n"},
        {"no current point is no reading", 0, 0.5, 0.0, "X\t?.?\r\nY\t?.?\r\n\r\n"},
        {"current point past the count", 4, 0.0, 0.0, "X\t?.?\r\nY\t?.?\r\n\r\n"},
        {"difference of exactly 32767", 2, 0.0131 - LeerWert, 0.0, "X\t?.?\r\nY\t-0.0029\r\n\r\n"},
    };
    for (const Fall& f : faelle) {
        r->PosKopf.MessAblauf_O.AktPunkt = static_cast<Integer>(f.aktPunkt);
        r->PosX.Referenz = f.refX;
        r->PosY.Referenz = f.refY;
        EXPECT_EQ(o_DynaText(posArbeit(*r)), QString::fromLatin1(f.erwartet)) << f.name;
    }
}

TEST_F(PositionText, PathsAreJoinedWithOneSeparator)
{
    // A separator is added only when the folder lacks one and is taken from the folder as given;
    // an empty folder gives the name alone.
    EXPECT_EQ(o_PfadVerbinden("/daten", "dyn.txt"), "/daten/dyn.txt");
    EXPECT_EQ(o_PfadVerbinden("/daten/", "dyn.txt"), "/daten/dyn.txt");
    EXPECT_EQ(o_PfadVerbinden("C:\\Daten\\", "dyn.txt"), "C:\\Daten\\dyn.txt");
    EXPECT_EQ(o_PfadVerbinden("", "dyn.txt"), "dyn.txt");
}

TEST_F(PositionText, DynamicFileIsReplacedWholeAndFailuresReportedOnce)
{
    dreiPunkte(*r);
    r->PosX.Referenz = 0.0118;
    r->PosY.Referenz = -0.004;
    DynaDatei dyna;
    ScopedMessages m;

    // The name is passed in and out: trailing blanks are dropped and it comes back as the full
    // path written.
    QString name = QStringLiteral("dyn.txt  ");
    ASSERT_TRUE(dyna.schreiben(name, ordner.path(), posArbeit(*r))); // folder without a trailing separator
    EXPECT_EQ(name, pfad(QStringLiteral("dyn.txt")));
    EXPECT_EQ(readAll(name), QByteArray("X\t0.0000\r\nY\t0.0000\r\n\r\n"));
    // No other file is left in the folder beside the written one.
    EXPECT_EQ(QDir(ordner.path()).entryList(QDir::Files), QStringList{QStringLiteral("dyn.txt")});

    const QString fehlt = pfad(QStringLiteral("spaeter"));
    // Three failures into a missing folder must give only one box.
    for (int i = 0; i < 3; ++i) {
        QString n = QStringLiteral("dyn.txt");
        EXPECT_FALSE(dyna.schreiben(n, fehlt, posArbeit(*r)));
    }
    ASSERT_EQ(m.script.boxes.size(), 1u);
    // A folder that is not there: path not found, as every save names it.
    EXPECT_EQ(m.script.boxes[0].titel, DicText(1100) + QStringLiteral(" (o_WriteDynaFile): 76"));
    EXPECT_TRUE(m.script.boxes[0].text.startsWith(DicText(1102) + QStringLiteral("\r\n")));

    ASSERT_TRUE(QDir().mkpath(fehlt));
    QString n = QStringLiteral("dyn.txt");
    EXPECT_TRUE(dyna.schreiben(n, fehlt, posArbeit(*r)));
    // A success clears the reported state, so the next failure raises a box again, as the second
    // box below shows.
    EXPECT_FALSE(dyna.fehlerGemeldet());
    QString leer;
    EXPECT_FALSE(dyna.schreiben(leer, fehlt, posArbeit(*r))); // no name: the folder itself
    EXPECT_EQ(m.script.boxes.size(), 2u);
}

TEST_F(PositionText, ProgramFormUsesTheMeasurementFolderSetting)
{
    const QString ziel = pfad(QStringLiteral("messungen"));
    ASSERT_TRUE(QDir().mkpath(ziel));
    // o_WriteDynaFile works on app().records and takes its folder from the PfadMessFile setting
    // under LunqarInfo.
    PutProfile(QStringLiteral("LunqarInfo"), QStringLiteral("PfadMessFile"), ziel);
    dreiPunkte(app().records);
    QString name = QStringLiteral("position.dyn");
    ScopedMessages m;
    ASSERT_TRUE(o_WriteDynaFile(name));
    EXPECT_EQ(name, ziel + QStringLiteral("/position.dyn"));
    // X 0.0118 - 0.001 = 0.0108 with the reference set in dreiPunkte; Y shows -0.0040.
    EXPECT_EQ(readAll(name), QByteArray("X\t0.0108\r\nY\t-0.0040\r\n\r\n"));
}

TEST_F(PositionText, ExportFailureHasItsBox)
{
    dreiPunkte(*r);
    ScopedMessages m;
    // The nested folders do not exist, so the save cannot open the file.
    const QString fehlt = pfad(QStringLiteral("nicht/da/x.O$"));
    EXPECT_FALSE(o_AsciiDateiSpeichern(fehlt, posArbeit(*r)));
    ASSERT_EQ(m.script.boxes.size(), 1u);
    EXPECT_TRUE(m.script.boxes[0].titel.startsWith(DicText(1100) + QStringLiteral(" (o_AsciiDateiSpeichern): ")));
    // It says the measurement itself is saved.
    EXPECT_TRUE(m.script.boxes[0].text.startsWith(DicText(1102) + QStringLiteral("\r\n")
                                                  + DicFormat(8745, {QDir::toNativeSeparators(fehlt)})));
    // The failure also beeps exactly once.
    EXPECT_EQ(m.script.beeps, 1);

    // A dictionary that gives no wording for a label: nothing is written,
    // the old export stays, and the box says why.
    const QString ziel = pfad(QStringLiteral("x.O$"));
    ASSERT_TRUE(writeAll(ziel, "alt"));
    {
        // For this scope label 3019 has no wording; the save is refused and the file keeps "alt".
        const WoerterbuchOhne ohne({3019});
        ASSERT_TRUE(ohne.gueltig());
        EXPECT_FALSE(o_AsciiDateiSpeichern(ziel, posArbeit(*r)));
        ASSERT_EQ(m.script.boxes.size(), 2u);
        EXPECT_TRUE(m.script.boxes[1].text.contains(DicText(8747)));
    }
    EXPECT_EQ(readAll(ziel), QByteArray("alt"));
    // With the dictionary back, the save succeeds and the written text contains no "[#".
    EXPECT_TRUE(o_AsciiDateiSpeichern(ziel, posArbeit(*r)));
    EXPECT_FALSE(readAll(ziel).contains("[#"));
}

TEST_F(PositionText, StampsThatAreNoDateStayAsTheyAre)
{
    // Stamps that match no pattern, empty included, are printed exactly as stored.
    for (const char* stempel : {"--.--- ---- / --:--:--", "irgendwann", ""}) {
        dreiPunkte(*r);
        r->PosKopf.DateiStand.Datum = QString::fromLatin1(stempel);
        EXPECT_TRUE(o_AsciiText(posArbeit(*r)).contains("\r\n" + t(3056) + ":\t" + QString::fromLatin1(stempel) + "\r\n"))
            << stempel;
    }
}
