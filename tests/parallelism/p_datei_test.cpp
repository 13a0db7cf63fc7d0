// The measurement file and its line file: sizes and offsets checked by a
// reader written from the layout tables (raw byte offsets, not the record
// code), saving and loading.
#include "p_datei_fixture.h"
#include "common/dateiruf_naht.h"

#include <cerrno>

using namespace lunqar;
using namespace lunqar::test;

namespace {

TEST(ParDatei, SavedFilesMatchTheLayoutTables)
{
    ParMessung m{3};
    fixture(m);
    m.x.Werte[2] = 0.0123; // line 4, current and not yet stored
    QString pfad = m.pfad("messung.R  ");
    ScopedMessages msg;
    ASSERT_TRUE(p_DateiSpeichern(m.a, pfad));
    EXPECT_EQ(pfad, m.pfad("messung.R"));
    EXPECT_TRUE(msg.script.boxes.empty());

    const QByteArray d = readAll(pfad);
    ASSERT_EQ(d.size(), 7216);
    EXPECT_EQ(txt(d, 0, 8), "ABCDEFGH");
    EXPECT_EQ(i16(d, 8), -1);          // Gitter
    EXPECT_EQ(i16(d, 12), 0);          // GerOderPar
    EXPECT_EQ(i16(d, 22), -1);         // t
    EXPECT_EQ(txt(d, 24, 40), pad("4.07 2025 / 10:11:12", 40));
    EXPECT_EQ(i16(d, 66), 2);          // DateiStatus
    EXPECT_EQ(i16(d, 68), 0);          // Geaendert: stored cleared
    EXPECT_EQ(i16(d, 78), -1);         // Messlinien
    EXPECT_EQ(i16(d, 80), 3);          // PortNr
    EXPECT_EQ(txt(d, 82, 12), "115200,N,8,1");
    EXPECT_EQ(txt(d, 94, 1), "0");
    EXPECT_EQ(i16(d, 95), 2);          // Montage of line 4
    EXPECT_EQ(txt(d, 97, 1), "3");     // Filter of line 4
    EXPECT_EQ(i16(d, 98), 1);
    EXPECT_EQ(i16(d, 100), 2);
    EXPECT_EQ(txt(d, 102, 2), "23");
    EXPECT_EQ(f64(d, 121), 90.0);
    EXPECT_EQ(f64(d, 129), 0.001);
    EXPECT_EQ(txt(d, 137, 1), "X");
    EXPECT_EQ(txt(d, 138, 3), "CW ");
    EXPECT_EQ(txt(d, 141, 75), pad("M\xFChlenbau AG", 75)); // one byte per character
    EXPECT_EQ(txt(d, 236, 75), pad("/tmp/m.R", 75));
    EXPECT_EQ(txt(d, 313, 75), pad("Spindel zu Tisch", 75));
    EXPECT_EQ(txt(d, 538, 40), pad("LUNQAR-Rechtwinkligkeit", 40));
    EXPECT_EQ(i16(d, 586), 4);         // LinienNr of the current line
    EXPECT_EQ(txt(d, 588, 40), QByteArray(40, ' '));
    EXPECT_EQ(i16(d, 628), 2);
    EXPECT_EQ(i16(d, 630), 1);
    EXPECT_EQ(i16(d, 632), 2);
    EXPECT_EQ(f64(d, 636), 1000.0);    // Distanz
    EXPECT_EQ(i16(d, 644), 3);         // AnzMPs
    EXPECT_EQ(f64(d, 646 + 8 * 3), 1000.0); // Z(3)
    EXPECT_EQ(f64(d, 2662), 500.0);    // MPAbstand
    EXPECT_EQ(i16(d, 2702), -1);       // AutoAdapt
    EXPECT_EQ(f64(d, 2706), 1000.0);   // MPBasis
    EXPECT_EQ(i16(d, 2714), 3);
    EXPECT_EQ(f64(d, 2716 + 8 * 2), 500.0);
    EXPECT_EQ(i16(d, 4758), 3);        // MPMess
    EXPECT_EQ(f64(d, 4776 + 0), 500.0); // MPMess Z(2) at 4760 + 16
    EXPECT_EQ(f64(d, 6792), 0.05);     // X HandBereich
    EXPECT_EQ(i16(d, 6808), 1);        // X BereichModus
    EXPECT_EQ(i16(d, 6810), -1);       // X NumZoomX
    EXPECT_EQ(i16(d, 6846), 2);        // X ToleranzBezug
    EXPECT_EQ(f64(d, 6848), 0.03);     // X TolWerte_P of line 4 (TolML)
    EXPECT_EQ(f64(d, 6872), 250.0);
    EXPECT_EQ(i16(d, 6912), 32767);    // X LokalStartMP
    EXPECT_EQ(f64(d, 6914), LeerWert);  // X Winkel
    EXPECT_NEAR(f64(d, 6922), 2e-5, 1e-15); // X fit of the reference line (0.001, 0.010, 0.021)
    EXPECT_EQ(i16(d, 6938), -1);
    EXPECT_EQ(f64(d, 6948), 0.02);     // X TolBasis Gesamt
    EXPECT_EQ(f64(d, 6996), 250.0);    // X TolML ProEinheit
    EXPECT_EQ(f64(d, 7004), 0.07);     // Y HandBereich
    EXPECT_EQ(i16(d, 7020), 2);
    EXPECT_EQ(i16(d, 7024), -1);       // Y NumZoomY
    EXPECT_EQ(f64(d, 7026), -0.0015);  // Y Mittel
    EXPECT_EQ(i16(d, 7150), -1);       // Y fit valid
    EXPECT_EQ(f64(d, 7184), 0.05);     // Y TolML
    EXPECT_EQ(f64(d, 7208), 125.0);

    const QByteArray l = readAll(pfad + "1");
    ASSERT_EQ(l.size(), 4 * 6126); // the current line was stored first
    for (int n = 1; n <= 4; ++n) {
        const int o = (n - 1) * 6126;
        EXPECT_EQ(f64(l, o + 0), 3.0);                // X(0)
        EXPECT_EQ(f64(l, o + 2016), 3.0);             // Y(0)
        EXPECT_EQ(i16(l, o + 4042), 3);               // AnzMPs
        EXPECT_EQ(f64(l, o + 4034), 1000.0);          // Distanz
        EXPECT_EQ(f64(l, o + 4044 + 16), 500.0);      // Z(2)
        EXPECT_EQ(f64(l, o + 6060), 500.0);           // MPAbstand
        EXPECT_EQ(i16(l, o + 6076), 1);               // ErsterMP
        EXPECT_EQ(i16(l, o + 6078), 3);               // LetzterMP
        EXPECT_EQ(i16(l, o + 6082), 1);               // Gueltig
        EXPECT_EQ(i16(l, o + 6084), n);               // LinienNr
    }
    EXPECT_EQ(f64(l, 6126 + 8), 0.002);               // line 2 X(1)
    EXPECT_EQ(f64(l, 2 * 6126 + 2016 + 24), -0.003);  // line 3 Y(3)
    EXPECT_EQ(f64(l, 6126 + 2016 + 16), LeerWert);     // line 2 Y(2) unmeasured
    EXPECT_EQ(f64(l, 3 * 6126 + 16), 0.0123);         // line 4 X(2)
    EXPECT_EQ(txt(l, 2 * 6126 + 6086, 40), pad("Linie 3", 40));
}

TEST(ParDatei, RoundTripAndVersionBytes)
{
    ParMessung m{3};
    fixture(m);
    QString pfad = m.pfad("a.R");
    ASSERT_TRUE(p_DateiSpeichern(m.a, pfad));

    ParMessung n{3};
    n.neu(5, 100.0);
    ASSERT_EQ(p_DateiLaden(n.a, pfad), LadeBefund::Geladen);
    DateiSatz_P erwartet = m.datei;
    erwartet.MessKopf_P.DateiStand.Geaendert = 0;
    EXPECT_EQ(n.datei, erwartet);
    EXPECT_EQ(n.x.Bereich, m.x.Bereich);
    EXPECT_EQ(n.y.StatBlock_P, m.y.StatBlock_P);
    EXPECT_EQ(readAll(n.a.speicherPfad), readAll(pfad + "1"));

    // The lines come back through the store.
    n.kopf = n.datei.MessKopf_P;
    ASSERT_TRUE(p_GetML(n.a, 2));
    EXPECT_EQ(n.x.Werte[1], 0.002);
    EXPECT_EQ(n.kopf.LinienKopf_P.LinienName.text(), "Linie 2");

    // Saving again writes the version bytes back unchanged.
    QString pfad2 = n.pfad("b.R");
    ASSERT_TRUE(p_DateiSpeichern(n.a, pfad2));
    EXPECT_EQ(readAll(pfad2).left(8), "ABCDEFGH");
}

TEST(ParDatei, ReadsAFileWrittenFromTheLayoutTables)
{
    QByteArray d(7216, '\0');
    putI16(d, 12, -1);
    putTxt(d, 24, 40, "1.02 2024 / 08:00:00");
    putF64(d, 121, 90.0);
    putTxt(d, 137, 1, "Y");
    putTxt(d, 138, 3, "CCW");
    putTxt(d, 313, 75, "Portal");
    putI16(d, 586, 2);
    putI16(d, 644, 2);
    putF64(d, 636, 250.0);
    putI16(d, 2714, 2);
    putF64(d, 2706, 250.0);
    putF64(d, 2716 + 16, 250.0);
    putI16(d, 4758, 2);
    putF64(d, 6792, 0.25);
    putI16(d, 6808, 1);
    putF64(d, 6922, 3e-6);
    putI16(d, 6938, -1);
    putF64(d, 7060, 0.011);
    putF64(d, 7176, 400.0);
    QByteArray l(2 * 6126, '\0');
    for (int n = 1; n <= 2; ++n) {
        const int o = (n - 1) * 6126;
        putF64(l, o, 2);
        putF64(l, o + 8, 0.1 * n);
        putF64(l, o + 16, LeerWert);
        putF64(l, o + 2016, 2);
        putI16(l, o + 4042, 2);
        putF64(l, o + 4034, 250.0);
        putF64(l, o + 4044 + 16, 250.0);
        putI16(l, o + 6084, static_cast<qint16>(n));
        putTxt(l, o + 6086, 40, n == 1 ? "Basis" : "Zweite");
    }
    ParMessung m;
    ASSERT_TRUE(writeAll(m.pfad("x.P"), d));
    ASSERT_TRUE(writeAll(m.pfad("x.P1"), l));
    ASSERT_EQ(p_DateiLaden(m.a, m.pfad("x.P")), LadeBefund::Geladen);
    const MessKopf_P& k = m.datei.MessKopf_P;
    EXPECT_EQ(k.AnzeigeSchalter_P.GerOderPar, -1);
    EXPECT_EQ(k.DateiStand.Datum.text(), "1.02 2024 / 08:00:00");
    EXPECT_EQ(k.WinkelDaten_P.Sollwinkel, 90.0);
    EXPECT_EQ(k.WinkelDaten_P.MessEbene.text(), "Y");
    EXPECT_EQ(k.WinkelDaten_P.WinkelRichtung.text(), "CCW");
    EXPECT_EQ(k.MessTexte.Bezeichnung.text(), "Portal");
    EXPECT_EQ(k.LinienKopf_P.LinienNr, 2);
    EXPECT_EQ(k.MPBlock.AnzMPs, 2);
    EXPECT_EQ(m.datei.MPBasis.Z[2], 250.0);
    EXPECT_EQ(m.x.Bereich.HandBereich, 0.25);
    EXPECT_EQ(m.x.Bereich.BereichModus, 1);
    EXPECT_EQ(m.datei.X.Regression_P.Steigung, 3e-6);
    EXPECT_EQ(m.y.StatBlock_P.TolWerte_P.ParallelGesamt, 0.011);
    EXPECT_EQ(m.datei.Y.TolBasis.ProEinheit, 400.0);
    m.kopf = m.datei.MessKopf_P;
    ASSERT_TRUE(p_GetML(m.a, 2));
    EXPECT_EQ(m.x.Werte[1], 0.2);
    EXPECT_EQ(m.x.Werte[2], LeerWert);
    EXPECT_EQ(m.kopf.LinienKopf_P.LinienName.text(), "Zweite");
}

TEST(ParDatei, SavingReplacesOldFilesWhole)
{
    ParMessung m;
    fixture(m);
    QString pfad = m.pfad("alt.P");
    ASSERT_TRUE(writeAll(pfad, QByteArray(9000, 'x')));
    ASSERT_TRUE(writeAll(pfad + "1", QByteArray(10 * 6126, 'y'))); // longer than the new one
    ASSERT_TRUE(p_DateiSpeichern(m.a, pfad));
    EXPECT_EQ(QFileInfo(pfad).size(), 7216);
    EXPECT_EQ(QFileInfo(pfad + "1").size(), 4 * 6126);
    // No temporary files are left beside them.
    EXPECT_EQ(QDir(m.ordner.path()).entryList(QDir::Files).filter("alt").size(), 2);
}

TEST(ParDatei, AFailedSaveLeavesTheOldFiles)
{
    ParMessung m;
    fixture(m);
    QString pfad = m.pfad("alt.P");
    const QByteArray alt(7216, 'a');
    ASSERT_TRUE(writeAll(pfad, alt));
    ASSERT_TRUE(QDir().mkpath(pfad + "1")); // the line file cannot be written
    ScopedMessages msg;
    EXPECT_FALSE(p_DateiSpeichern(m.a, pfad));
    EXPECT_EQ(readAll(pfad), alt);
    ASSERT_EQ(msg.script.boxes.size(), 1u);
    EXPECT_TRUE(msg.script.boxes[0].titel.startsWith(DicText(1100) + " (p_DateiSpeichern): "));
    EXPECT_TRUE(msg.script.boxes[0].text.startsWith(DicText(1102) + "\r\n"));
    EXPECT_EQ(msg.script.beeps, 1);
}

// A save whose lines cannot be read from the store, or would not load again,
// fails with its box and leaves the old pair byte for byte, still loading.
TEST(ParDatei, ASaveWithoutItsLinesLeavesTheOldPair)
{
    struct Fall {
        const char* name;
        std::function<void(ParMessung&)> verderben;
    };
    const Fall faelle[] = {
        {"store is a folder",
         [](ParMessung& m) {
             ASSERT_TRUE(QFile::remove(m.a.speicherPfad));
             ASSERT_TRUE(QDir().mkpath(m.a.speicherPfad));
         }},
        {"store of the wrong length",
         [](ParMessung& m) {
             QFile f(m.a.speicherPfad);
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write(QByteArray(6126 + 100, 'z'));
         }},
        {"store emptied", [](ParMessung& m) { ASSERT_TRUE(writeAll(m.a.speicherPfad, QByteArray())); }},
        {"store with a damaged record",
         [](ParMessung& m) {
             QByteArray b = readAll(m.a.speicherPfad);
             putI16(b, 6126 + 6084, 0); // line 2 without its number
             ASSERT_TRUE(writeAll(m.a.speicherPfad, b));
         }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        ParMessung m;
        fixture(m);
        QString pfad = m.pfad("alt.P");
        ASSERT_TRUE(p_DateiSpeichern(m.a, pfad));
        const QByteArray altDatei = readAll(pfad);
        const QByteArray altLinien = readAll(pfad + "1");
        m.x.Werte[1] = 0.25;
        m.kopf.MessTexte.Bezeichnung = "neu";
        f.verderben(m);
        ScopedMessages msg;
        EXPECT_FALSE(p_DateiSpeichern(m.a, pfad));
        ASSERT_EQ(msg.script.boxes.size(), 1u);
        EXPECT_TRUE(msg.script.boxes[0].titel.startsWith(DicText(1100) + " (p_"));
        EXPECT_TRUE(msg.script.boxes[0].text.startsWith(DicText(1102) + "\r\n"));
        EXPECT_EQ(readAll(pfad), altDatei);
        EXPECT_EQ(readAll(pfad + "1"), altLinien);
        EXPECT_EQ(QDir(m.ordner.path()).entryList(QDir::Files | QDir::Hidden).filter("alt").size(), 2);
        ParMessung n;
        EXPECT_EQ(p_DateiLaden(n.a, pfad), LadeBefund::Geladen);
    }
}

// The line file is put in place first. When the measurement file cannot
// follow it (its rename refused, its folder moved away in between), the old
// line file is put back: the old pair loads byte for byte.
TEST(ParDatei, ASaveWhoseSecondStepFailsLeavesTheOldPair)
{
    for (const bool verschieben : {false, true}) {
        SCOPED_TRACE(verschieben ? "folder moved" : "rename refused");
        ParMessung m;
        fixture(m);
        const QString ordner = m.pfad("messungen");
        ASSERT_TRUE(QDir().mkpath(ordner));
        QString pfad = ordner + "/alt.R";
        ASSERT_TRUE(p_DateiSpeichern(m.a, pfad));
        const QByteArray altDatei = readAll(pfad);
        const QByteArray altLinien = readAll(pfad + "1");
        ASSERT_TRUE(p_SetML(m.a, 5)); // one line more: the new line file is longer
        m.x.Werte[1] = 0.25;
        const QString woanders = m.pfad("verschoben");
        SetzeUmbenennHaken([&](int i, const QString&) {
            if (i == 1 && verschieben) {
                EXPECT_TRUE(QDir().rename(ordner, woanders));
            }
            return i != 1 || verschieben;
        });
        ScopedMessages msg;
        EXPECT_FALSE(p_DateiSpeichern(m.a, pfad));
        SetzeUmbenennHaken({});
        ASSERT_EQ(msg.script.boxes.size(), 1u);
        EXPECT_TRUE(msg.script.boxes[0].titel.startsWith(DicText(1100) + " (p_DateiSpeichern): "));
        const QString da = verschieben ? woanders + "/alt.R" : pfad;
        EXPECT_EQ(readAll(da), altDatei);
        EXPECT_EQ(readAll(da + "1"), altLinien);
        EXPECT_EQ(QDir(QFileInfo(da).path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
        ParMessung n(3);
        EXPECT_EQ(p_DateiLaden(n.a, da), LadeBefund::Geladen);
        EXPECT_EQ(readAll(n.a.speicherPfad), altLinien);
    }
}

// A drive that does not do a step of the save: the box names the file the
// user saved (the .P, not its line file) and the step; where the step
// failed at the line file, that one below it. The old pair stays.
TEST(ParDatei, DieBoxNenntDieGespeicherteDateiUndDenSchritt)
{
    const struct { const char* ruf; int ab; int text; bool linien; } faelle[] = {
        {"write", 1, 8741, true},    {"write", 2, 8741, false}, {"fsync", 1, 8742, true},
        {"fsync", 2, 8742, false},   {"renameat", 1, 8743, true}, {"open", 1, 8741, true},
    };
    for (const auto& f : faelle) {
        for (const int e : {EOPNOTSUPP, ENOSYS}) {
            SCOPED_TRACE(::testing::Message() << f.ruf << ", call " << f.ab << ", errno " << e);
            ParMessung m;
            fixture(m);
            const QString ordner = m.pfad("messungen");
            ASSERT_TRUE(QDir().mkpath(ordner));
            QString pfad = ordner + "/alt.P";
            ASSERT_TRUE(p_DateiSpeichern(m.a, pfad));
            const QByteArray altDatei = readAll(pfad);
            const QByteArray altLinien = readAll(pfad + "1");
            m.x.Werte[1] = 0.25;
            ScopedMessages msg;
            {
                const RufNaht naht(f.ruf, e, ordner, f.ab);
                EXPECT_FALSE(p_DateiSpeichern(m.a, pfad));
            }
            ASSERT_EQ(msg.script.boxes.size(), 1u);
            QString erwartet = DicText(1102) + "\r\n" + DicFormat(8001, {pfad, DicText(f.text)});
            if (f.linien)
                erwartet += "\r\n" + DicLabelAbstand(DicText(8744), 1) + pfad + "1";
            EXPECT_EQ(msg.script.boxes[0].text, erwartet);
            EXPECT_EQ(readAll(pfad), altDatei);
            EXPECT_EQ(readAll(pfad + "1"), altLinien);
            EXPECT_EQ(QDir(ordner).entryList(QDir::Files | QDir::Hidden), QStringList({"alt.P", "alt.P1"}));
        }
    }
}

TEST(ParDatei, TextExportFollowsTheSetting)
{
    struct Fall { const char* wert; bool export_; };
    for (Fall f : {Fall{"-1", true}, Fall{" -1 ", true}, Fall{"0", false}, Fall{"abc", false}, Fall{"1", false}}) {
        ParMessung m;
        fixture(m);
        PutProfile("LunqarInfo", "AsciiDatei", f.wert);
        QString pfad = m.pfad("e.P");
        ASSERT_TRUE(p_DateiSpeichern(m.a, pfad));
        EXPECT_EQ(QFile::exists(pfad + "$"), f.export_) << f.wert;
        // The window still shows the line it showed before.
        EXPECT_EQ(m.kopf.LinienKopf_P.LinienNr, 4);
    }
}
} // namespace
