// What the files and text exports of every measuring window carry in English,
// byte for byte as the programs that read them expect: the kind of
// measurement each window puts into its header ("LUNQAR-" and the kind's
// name), the fixed layout of the exports ("X-t", the colon after each
// label, "MP" and the column heads, "Datum/Zeit"). Each window is opened from
// the main window against the simulator and sets its header up itself; the
// test then fills in the measurement and saves it.
#include "fenster_zeilen.h"

#include "common/fremde_bytes.h"
#include "common/roh_geradheit.h"
#include "core/codepage.h"
#include "core/formate.h"
#include "core/leerwert.h"
#include "parallelism/p_datei.h"
#include "position/position_datei.h"
#include "position/position_reihe.h"
#include "position/position_zyklus.h"
#include "straightness/g_global.h"
#include "straightness/ui/form_geradheit.h"

#include <QAction>
#include <QDir>
#include <QLocale>
#include <QPointer>
#include <QTimer>

namespace lunqar::test {
namespace {

// The 40 bytes of the kind field as the file holds them.
QByteArray messart(const char* text)
{
    // The saved kind field is compared as a 40-byte slice of the file, so the expected text is run
    // through the same 40-byte field conversion rather than compared as plain text.
    return feldBytes(QByteArray(text), 40);
}

// Closes a modal measuring window without saving, and waits until it is gone.
template <typename Fenster>
bool schliessen(ScopedMessages& msgs, ui::MainWindow& h, Fenster* f)
{
    // A QPointer turns null once the window is destroyed; a plain pointer could not show that the
    // window has really gone.
    QPointer<Fenster> p(f);
    // The scripted No answers the question that closing may raise, so the window goes without
    // writing its measurement.
    msgs.script.antworten = {MsgAntwort::No};
    // Posted with f as context: the close runs from the event loop after this returns, so warten
    // can keep polling while any question box is open; if f is destroyed first, Qt drops the call.
    QTimer::singleShot(0, f, [f] { f->close(); });
    // Both must hold: the window object is deleted and the main window's table no longer reports a
    // modal window. Returns false if warten gives up.
    return warten([&] { return p.isNull() && h.tabelle().modalesFenster() == nullptr; });
}

class DateiTexte : public FensterZeilen {
protected:
    void SetUp() override
    {
        FensterZeilen::SetUp();
        // The '$' text exports are read after each save below with this setting in force.
        setzen("LunqarInfo", "AsciiDatei", "-1");
        // With the C locale, numbers are written with '.', as in "0.0125". TearDown restores the
        // system locale after the base teardown.
        lunqar::RegionaleinstellungenSetzen(QLocale::c());
    }
    void TearDown() override
    {
        FensterZeilen::TearDown();
        lunqar::RegionaleinstellungenSetzen(QLocale::system());
    }
    // Every saved file and its exports stay inside the test environment's own folder.
    QString datei(const QString& name) const { return QDir(m_umgebung.ordner()).filePath(name); }
};

// The header texts every kind is given before it is saved.
template <typename Kopf, typename Texte>
void kopfTexte(Kopf& k, Texte& t, const QString& pfad)
{
    k.FirmaPfad.FirmaName = QStringLiteral("Acme");
    k.FirmaPfad.Pfad = pfad;
    // The position export shows this date as "04.07.2024 / 09:30:12", while the straightness and
    // parallelism exports repeat it unchanged.
    k.DateiStand.Datum = QStringLiteral("4.07 2024 / 09:30:12");
    t.Bezeichnung = QStringLiteral("Bed X");
    t.Bediener = QStringLiteral("Ana");
    t.Kommentar = QStringLiteral("-");
}

// The export's file row is the header's path field as the format holds it:
// its 75 characters, trailing blanks removed.
QByteArray imFeld(const QString& pfad)
{
    // A long environment path is cut to the field's 75 characters, so the expected File row is
    // built the same way rather than from the raw path.
    const FestText<75> feld(pfad);
    return QByteArray(feld.bytes.data(), 75).trimmed();
}

TEST_F(DateiTexte, EnglishFilesAndExportsOfEveryKind)
{
    // Held by scope for the whole test; every label expected below is the English one.
    SpracheWaehrend englisch(1);
    ASSERT_TRUE(simStarten({}));
    ui::MainWindow& h = verdrahtet();
    SharedRecords& r = app().records;

    // Straightness: the window's header, three MPs, the X tolerance set.
    ASSERT_NE(geradheitOeffnen(), nullptr);
    {
        MessKopf_G& k = r.GerKopf;
        const QString pfad = datei(QStringLiteral("LINE.G"));
        kopfTexte(k, k.MessTexte, pfad);
        // AnzMPs 3 shows as "-3-" and Distanz 1000 as "Length:\t1000 mm". Z[1..3] fill the Z
        // column with 0, 500 and 1000.
        k.MPBlock.AnzMPs = 3;
        k.MPBlock.Distanz = 1000;
        k.MPBlock.Z[1] = 0;
        k.MPBlock.Z[2] = 500;
        k.MPBlock.Z[3] = 1000;
        k.Messart = 0;
        k.KameraPort.Filter = "1";
        // Every reading starts empty; an empty slot is written as "?.?", as GerY.Werte[2] shows in
        // row 2.
        r.GerX.Werte.fill(LeerWert);
        r.GerY.Werte.fill(LeerWert);
        // Index 0 holds the point count, 3, and the readings sit at 1..3.
        r.GerX.Werte[0] = r.GerY.Werte[0] = 3;
        r.GerX.Werte[1] = 0.0125;
        r.GerX.Werte[2] = -0.0033;
        r.GerX.Werte[3] = 0.02;
        r.GerY.Werte[1] = 0.001;
        r.GerY.Werte[3] = -0.004;
        // These print as "0.020  0.005/250.0". The zeroed Y block gives "?.?  ?.? / ?".
        r.GerX.StatBlock_G.Gesamt = 0.02;
        r.GerX.StatBlock_G.WertPro = 0.005;
        r.GerX.StatBlock_G.ProEinheit = 250.0;
        r.GerY.StatBlock_G = StatBlock_G{};
        // The save takes its path by non-const reference, so it gets a copy and pfad stays the one
        // to read back.
        QString p = pfad;
        ASSERT_TRUE(g_DateiSpeichern(p));
        const QByteArray g = readAll(pfad);
        // 6878 bytes is the full straightness layout; a different size would make the fixed
        // offsets below meaningless.
        ASSERT_EQ(g.size(), 6878);
        // The kind field sits 225 bytes into the measurement texts block.
        EXPECT_EQ(g.mid(roh::V630.messTexte + 225, 40), messart("LUNQAR-Straightness measurement"));
        const QByteArray erwartet = "WIN-LUNQAR, Version 6.30.1 / jq \tASCII text file\r\n"
                                    "Company:\tAcme\r\n"
                                    "Measurement:\tLUNQAR-Straightness measurement\r\n"
                                    "Designation:\tBed X\r\n"
                                    "File:\t" + imFeld(pfad) + "\r\n"
                                    "Date:\t4.07 2024 / 09:30:12\r\n"
                                    "Operator:\tAna\r\n"
                                    "Comment:\t-\r\n"
                                    "Number of MPs:\t-3-\r\n"
                                    "Length:\t1000 mm\r\n"
                                    "X-tTolerance:\t0.020  0.005/250.0\r\n"
                                    "Y-tTolerance:\t?.?  ?.? / ?\r\n"
                                    "Measuring time:\t1s\r\n"
                                    "\r\n"
                                    "Readings: \r\n"
                                    "MP\tX[mm]\tY[mm]\tZ[mm]\r\n"
                                    "1\t0.0125\t0.0010\t0\r\n"
                                    "2\t-0.0033\t?.?\t500\r\n"
                                    "3\t0.0200\t-0.0040\t1000\r\n"
                                    "\r\n";
        // Compared as std::string, so a mismatch prints both texts in full.
        EXPECT_EQ(readAll(pfad + "$").toStdString(), erwartet.toStdString());
    }

    // Parallelism and squareness: the window of each kind, one line.
    const struct {
        const char* befehl;
        const char* name;
        const char* art;
    } parallel[] = {{"M_Parallelität", "LINE.P", "LUNQAR-Parallelism measurement"},
                    {"M_Rechtwinkligkeit", "LINE.R", "LUNQAR-Squareness measurement"}};
    for (const auto& f : parallel) {
        SCOPED_TRACE(f.befehl);
        // The command names contain umlauts, hence fromUtf8.
        h.befehl(QString::fromUtf8(f.befehl))->trigger();
        QPointer<ui::FormParallel> fenster = ui::FormParallel::offen();
        ASSERT_NE(fenster, nullptr);
        // The window sets up its own header first; writing the test's values before that finishes
        // could see them overwritten.
        ASSERT_TRUE(warten([&] { return fenster && fenster->eingerichtet(); }));
        MessKopf_P& k = r.ParKopf;
        const QString pfad = datei(QString::fromLatin1(f.name));
        kopfTexte(k, k.MessTexte, pfad);
        k.KameraPort.Filter = "1";
        k.LinienKopf_P.LinienName = QStringLiteral("Base");
        QString p = pfad;
        ASSERT_TRUE(p_DateiSpeichern(p));
        const QByteArray datei = readAll(pfad);
        ASSERT_EQ(datei.size(), 7216);
        // For this layout the texts block starts at byte 313, so the kind field sits at 313 + 225.
        EXPECT_EQ(datei.mid(313 + 225, 40), messart(f.art));
        // Splitting on '\n' leaves '\r' at the end of each line. That is why z[13] ends in "\r"
        // and joining the first eight lines with '\n' plus a final '\n' rebuilds kopf.
        const QList<QByteArray> z = readAll(pfad + "$").split('\n');
        ASSERT_GT(z.size(), 17);
        const QByteArray kopf = "WIN-LUNQAR, Version 6.30.1 / jq \tASCII text file\r\n"
                                "Company:\tAcme\r\n"
                                "Measurement:\t" + QByteArray(f.art) + "\r\n"
                                "Designation:\tBed X\r\n"
                                "File:\t" + imFeld(pfad) + "\r\n"
                                "Date:\t4.07 2024 / 09:30:12\r\n"
                                "Operator:\tAna\r\n"
                                "Comment:\t-\r\n";
        EXPECT_EQ(z.mid(0, 8).join('\n') + '\n', kopf);
        // Only prefixes are checked here, because these values come from the window's own setup,
        // not from the test.
        EXPECT_TRUE(z[8].startsWith("Number of MPs:\t-")) << z[8].toStdString();
        EXPECT_TRUE(z[9].startsWith("Pentaprism error:\t")) << z[9].toStdString();
        EXPECT_TRUE(z[10].startsWith("Length:\t")) << z[10].toStdString();
        EXPECT_TRUE(z[11].startsWith("X-tTolerance:\t")) << z[11].toStdString();
        EXPECT_TRUE(z[12].startsWith("Y-tTolerance:\t")) << z[12].toStdString();
        EXPECT_EQ(z[13], "Measuring time:\t1s\r");
        EXPECT_EQ(z[14], "\r");
        // The line name fills a fixed field: "Base" is 4 characters, plus 36 blanks makes 40.
        EXPECT_EQ(z[15], "Readings: Base" + QByteArray(36, ' ') + "\r");
        EXPECT_EQ(z[16], "MP\tX[mm]\tY[mm]\tZ[mm]\r");
        // Each window is closed before the next command opens another.
        ASSERT_TRUE(schliessen(m_msgs, h, fenster.data()));
    }

    // Position: the window's header, two points.
    h.befehl(QStringLiteral("M_Position"))->trigger();
    QPointer<ui::FormPosition> position = ui::FormPosition::offen();
    ASSERT_NE(position, nullptr);
    ASSERT_TRUE(warten([&] { return position && polltSelbst(position); }));
    {
        MessKopf_O& k = r.PosKopf;
        const QString pfad = datei(QStringLiteral("SPINDLE.O"));
        // Clears the readings the window may hold, so the export has exactly the two appended
        // points.
        o_MesswerteLoeschen(posArbeit(r));
        kopfTexte(k, k.MessAblauf_O, pfad);
        k.KameraPort_O.Filter = "3";
        // The second time stamp is 1/86400 day later, so the export shows 12:00:00 and then
        // 12:00:01. Z 100.4 prints as "100", and the empty Z of the second point prints as "?.?".
        o_MesswertAnhaengen(posArbeit(r), {0.0125, -0.0031, 100.4}, 46000.5);
        o_MesswertAnhaengen(posArbeit(r), {0.0131, -0.0029, LeerWert}, 46000.5 + 1.0 / 86400);
        QString p = pfad;
        ASSERT_TRUE(o_DateiSpeichern(p));
        const QByteArray datei = readAll(pfad);
        ASSERT_EQ(datei.size(), 2858);
        EXPECT_EQ(datei.mid(648, 40), messart("LUNQAR-Position measurement"));
        // The companion file, the name with "1", is written by the same save; its size is checked
        // as 3 × 24 = 72 bytes.
        EXPECT_EQ(readAll(pfad + "1").size(), 3 * 24);
        const QByteArray erwartet = "WIN-LUNQAR, Version 6.30.1 / jq \tASCII text file\r\n"
                                    "Company:\tAcme\r\n"
                                    "Measurement:\tLUNQAR-Position measurement\r\n"
                                    "Designation:\tBed X\r\n"
                                    "File:\t" + imFeld(pfad) + "\r\n"
                                    "Date:\t04.07.2024 / 09:30:12\r\n"
                                    "Operator:\tAna\r\n"
                                    "Comment:\t-\r\n"
                                    "Number of MPs:\t-2-\r\n"
                                    "Measuring time:\t5s\r\n"
                                    "\r\n"
                                    "Readings: \r\n"
                                    "MP\tDatum/Zeit\tX[mm]\tY[mm]\tZ[mm]\r\n"
                                    "1\t09.12.2025 / 12:00:00\t0.0125\t-0.0031\t100\r\n"
                                    "2\t09.12.2025 / 12:00:01\t0.0131\t-0.0029\t?.?\r\n"
                                    "\r\n";
        EXPECT_EQ(readAll(pfad + "$").toStdString(), erwartet.toStdString());
    }
    // The position window is closed after the checks, so its close cannot touch the files already
    // read.
    ASSERT_TRUE(schliessen(m_msgs, h, position.data()));
}

} // namespace
} // namespace lunqar::test
