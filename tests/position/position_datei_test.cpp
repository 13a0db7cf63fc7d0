// Position file and point file: layout checked by a raw reader written from
// the byte offsets of the format, loading of files made by a raw writer,
// round trips, and refusal of damaged or foreign files with the live data
// left untouched.
#include "core/profile.h"
#include "core/sicher_schreiben.h"
#include "position/position_datei.h"
#include "position/position_reihe.h"
#include "position/position_text.h"
#include "position/ui/datei_befehle.h"
#include "position_test_support.h"
#include "common/keine_datei.h"
#include "common/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <random>

using namespace lunqar;
using namespace lunqar::test;

namespace {

// A measurement of three points with every header field that matters set.
void beispiel(SharedRecords& r)
{
    o_MesswerteLoeschen(posArbeit(r));
    MessKopf_O& k = r.PosKopf;
    k.FirmaPfad.FirmaName = QStringLiteral("Müller Maschinenbau");
    k.FirmaPfad.Pfad = QStringLiteral("C:\\Messungen\\Spindel.O");
    k.FirmaPfad.AsciiDatei = -1;
    k.AnzeigeSchalter_O.Gitter = -1;
    k.AnzeigeSchalter_O.OffsetAn = -1;
    k.AnzeigeSchalter_O.OffsetPunkt = 2;
    k.KameraPort_O.PortNr = 3;
    k.KameraPort_O.BaudRate = QStringLiteral("115200,N,8,1");
    k.KameraPort_O.KameraID = QStringLiteral("0");
    k.KameraPort_O.Montage = 2;
    k.KameraPort_O.Filter = QStringLiteral("3");
    k.DistoPort.DistoPortNr = 4;
    k.DistoPort.DistoON = -1;
    k.NKStellen = 3;
    MessAblauf_O& a = k.MessAblauf_O;
    a.Bezeichnung = QStringLiteral("Spindelkopf Z-Achse");
    a.Bediener = QStringLiteral("Huber");
    a.Kommentar = QStringLiteral("nach Warmlauf");
    a.Messart = QStringLiteral("LUNQAR-Position");
    a.Countdown = -1;
    a.AutoStart = -1;
    a.StartZeit = 46000.25;
    a.AutoStop = -1;
    a.StopZeit = 46001.75;
    a.Intervall = 2.5;
    k.DruckSchalter_O.XYDiagramm = -1;
    k.DruckSchalter_O.YTabelle = -1;
    k.DateiStand.Datum = QStringLiteral("5.03 2026 / 14:07:09");
    k.DateiStand.DateiStatus = 2;
    k.DateiStand.Geaendert = -1;
    k.SFak = 3;
    k.MPBlock.ZOffset = 12.5;
    k.AdaptParameter.AutoAdapt = -1;

    r.PosX.Referenz = 0.001;
    const double punkte[3][4] = {{0.0125, -0.0031, 100.0, 46000.5},
                                 {0.0131, -0.0029, LeerWert, 46000.5 + 1.0 / 86400},
                                 {0.0118, -0.0040, 102.0, 46000.5 + 2.0 / 86400}};
    for (const auto& p : punkte) {
        r.PosX.Wert = p[0];
        r.PosY.Wert = p[1];
        r.PosZ.Wert = p[2];
        o_AddMesspunkt(posArbeit(r), a, p[3]);
    }
    r.PosX.HandModus = -1;
    r.PosX.Bereich = 0.05;
    r.PosY.NumZoom = -1;
}

struct Schnappschuss {
    PosReihe x, y, z, zeit;
    MessKopf_O kopf;
    DateiSatz_O datei;
    AchsDaten_O ax, ay;
    explicit Schnappschuss(const SharedRecords& r)
        : x(r.PosPunkteX), y(r.PosPunkteY), z(r.PosPunkteZ), zeit(r.PosZeit), kopf(r.PosKopf),
          datei(r.PosDatei), ax(r.PosX), ay(r.PosY)
    {
    }
    bool operator==(const Schnappschuss&) const = default;
};

// Raw record of a position file, written from the offsets of the format.
QByteArray rohSatz(qint16 anzPunkte, const QByteArray& bezeichnung = "Raw fixture")
{
    QByteArray b(2858, '\0');
    roh::setText(b, 0, 8, "v6301");
    roh::setF64(b, 8 + 0, 0.0123);   // X Wert
    roh::setF64(b, 8 + 8, 1.5);      // X Summe
    roh::setF64(b, 8 + 24, 0.002);   // X Referenz
    roh::setI16(b, 8 + 48, -1);      // X HandModus
    roh::setF64(b, 8 + 76, -0.25);   // X Min
    roh::setF64(b, 92 + 0, -0.0456); // Y Wert
    roh::setF64(b, 92 + 68, 0.75);   // Y Max
    roh::setText(b, 176, 75, "Raw Company");
    roh::setText(b, 271, 75, "/tmp/raw.O");
    roh::setI16(b, 348, -1);         // Gitter
    roh::setI16(b, 362, -1);         // OffsetAn
    roh::setI16(b, 366, 7);          // PortNr
    roh::setText(b, 368, 12, "9600,N,8,1");
    roh::setText(b, 380, 1, "1");
    roh::setI16(b, 381, 3);          // Montage
    roh::setText(b, 383, 1, "4");    // Filter
    roh::setI16(b, 401, 2);          // NKStellen
    roh::setText(b, 423, 75, bezeichnung);
    roh::setText(b, 498, 75, "Operator");
    roh::setText(b, 648, 40, "LUNQAR-Position");
    roh::setI16(b, 688, anzPunkte);  // AktPunkt
    roh::setI16(b, 692, anzPunkte);  // AnzPunkte
    roh::setI16(b, 694, -1);         // Countdown
    roh::setF64(b, 700, 45000.5);    // StartZeit
    roh::setF64(b, 710, 45001.5);    // StopZeit
    roh::setF64(b, 720, 10.0);       // Intervall
    roh::setText(b, 740, 40, "1.02 2025 / 08:00:00");
    roh::setI16(b, 784, 0);          // Geaendert
    roh::setI16(b, 786, 2);          // SFak
    roh::setF64(b, 2824, -3.5);      // ZOffset
    roh::setI16(b, 2856, -1);        // AutoAdapt
    return b;
}

QByteArray rohPunkte(int n, double basis = 0.01)
{
    QByteArray b((n + 1) * 24, '\0');
    roh::setF64(b, 0, n);
    roh::setF64(b, 8, n);
    roh::setF64(b, 16, n);
    for (int i = 1; i <= n; ++i) {
        roh::setF64(b, 24 * i, basis * i);
        roh::setF64(b, 24 * i + 8, -basis * i);
        roh::setF64(b, 24 * i + 16, 45000.5 + i / 86400.0);
    }
    return b;
}

} // namespace

using PositionDatei = PositionTest;

TEST_F(PositionDatei, SavedFilesHaveTheFixedLayout)
{
    beispiel(*r);
    QString p = pfad(QStringLiteral("Spindel.O   "));
    ScopedMessages m;
    ASSERT_TRUE(o_DateiSpeichern(p, posArbeit(*r), false));
    EXPECT_EQ(p, pfad(QStringLiteral("Spindel.O"))); // trailing blanks trimmed
    EXPECT_TRUE(m.script.boxes.empty());

    const QByteArray b = readAll(p);
    ASSERT_EQ(b.size(), 2858);
    EXPECT_EQ(roh::f64(b, 8), 0.0118);               // X Wert (last reading)
    EXPECT_EQ(roh::f64(b, 8 + 24), 0.001);           // X Referenz
    EXPECT_EQ(roh::f64(b, 8 + 32), 0.05);            // X Bereich
    EXPECT_EQ(roh::i16(b, 8 + 48), -1);              // X HandModus
    EXPECT_NEAR(roh::f64(b, 8 + 8), 0.0125 + 0.0131 + 0.0118 - 0.003, 1e-15); // X Summe
    EXPECT_EQ(roh::f64(b, 92), -0.0040);             // Y Wert
    EXPECT_EQ(roh::i16(b, 92 + 50), -1);             // Y NumZoom
    EXPECT_EQ(roh::f64(b, 92 + 76), -0.0040);        // Y Min
    EXPECT_EQ(roh::text(b, 176, 20), QByteArray("M\xfcller Maschinenbau "));
    EXPECT_EQ(roh::text(b, 271, 23), QByteArray("C:\\Messungen\\Spindel.O "));
    EXPECT_EQ(roh::i16(b, 346), -1);                 // AsciiDatei
    EXPECT_EQ(roh::i16(b, 348), -1);                 // Gitter
    EXPECT_EQ(roh::i16(b, 362), -1);                 // OffsetAn
    EXPECT_EQ(roh::i16(b, 364), 2);                  // OffsetPunkt
    EXPECT_EQ(roh::i16(b, 366), 3);                  // PortNr
    EXPECT_EQ(roh::text(b, 368, 12), QByteArray("115200,N,8,1"));
    EXPECT_EQ(roh::i16(b, 381), 2);                  // Montage
    EXPECT_EQ(roh::text(b, 383, 1), QByteArray("3"));
    EXPECT_EQ(roh::i16(b, 384), 4);                  // DistoPortNr
    EXPECT_EQ(roh::i16(b, 398), -1);                 // DistoON
    EXPECT_EQ(roh::i16(b, 401), 3);                  // NKStellen
    EXPECT_EQ(roh::text(b, 423, 20), QByteArray("Spindelkopf Z-Achse "));
    EXPECT_EQ(roh::text(b, 498, 6), QByteArray("Huber "));
    EXPECT_EQ(roh::text(b, 648, 16), QByteArray("LUNQAR-Position "));
    EXPECT_EQ(roh::i16(b, 688), 3);                  // AktPunkt
    EXPECT_EQ(roh::i16(b, 690), 2);                  // VorPunkt
    EXPECT_EQ(roh::i16(b, 692), 3);                  // AnzPunkte
    EXPECT_EQ(roh::i16(b, 694), -1);                 // Countdown
    EXPECT_EQ(roh::i16(b, 698), -1);                 // AutoStart
    EXPECT_EQ(roh::f64(b, 700), 46000.25);           // StartZeit
    EXPECT_EQ(roh::f64(b, 710), 46001.75);           // StopZeit
    EXPECT_EQ(roh::f64(b, 720), 2.5);                // Intervall
    EXPECT_EQ(roh::i16(b, 732), -1);                 // XYDiagramm
    EXPECT_EQ(roh::i16(b, 736), -1);                 // YTabelle
    EXPECT_EQ(roh::text(b, 740, 21), QByteArray("5.03 2026 / 14:07:09 "));
    EXPECT_EQ(roh::i16(b, 782), 2);                  // DateiStatus
    EXPECT_EQ(roh::i16(b, 784), 0);                  // Geaendert: stored cleared
    EXPECT_EQ(roh::i16(b, 786), 3);                  // SFak
    EXPECT_EQ(roh::f64(b, 2824), 12.5);              // ZOffset
    EXPECT_EQ(roh::i16(b, 2856), -1);                // AutoAdapt
    EXPECT_EQ(r->PosKopf.DateiStand.Geaendert, -1);  // the live mark is the window's business

    const QByteArray pb = readAll(p + "1");
    ASSERT_EQ(pb.size(), 4 * 24);
    for (int feld = 0; feld < 3; ++feld)
        EXPECT_EQ(roh::f64(pb, feld * 8), 3.0);
    EXPECT_EQ(roh::f64(pb, 24), 0.0125);
    EXPECT_EQ(roh::f64(pb, 24 + 8), -0.0031);
    EXPECT_EQ(roh::f64(pb, 24 + 16), 46000.5);
    EXPECT_EQ(roh::f64(pb, 72 + 8), -0.0040);

    // Nothing else is left in the folder: no temporary files.
    EXPECT_EQ(QDir(ordner.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(PositionDatei, EmptySeriesGivesA24BytePointFileOfZeros)
{
    o_MesswerteLoeschen(posArbeit(*r));
    QString p = pfad(QStringLiteral("leer.O"));
    ASSERT_TRUE(o_DateiSpeichern(p, posArbeit(*r), false));
    EXPECT_EQ(readAll(p).size(), 2858);
    EXPECT_EQ(readAll(p + "1"), QByteArray(24, '\0'));
}

TEST_F(PositionDatei, LoadsAFileMadeByTheRawWriter)
{
    QString p = pfad(QStringLiteral("roh.O"));
    ASSERT_TRUE(writeAll(p, rohSatz(4)));
    ASSERT_TRUE(writeAll(p + "1", rohPunkte(4)));
    r->PosPunkteZ[2] = 55.0; // a Z of the previous series
    ScopedMessages m;
    ASSERT_EQ(o_DateiLaden(p, posArbeit(*r)), LadeBefund::Geladen);
    EXPECT_TRUE(m.script.boxes.empty());

    const DateiSatz_O& d = r->PosDatei;
    EXPECT_EQ(d.Version.text(), QStringLiteral("v6301"));
    EXPECT_EQ(d.X.Wert, 0.0123);
    EXPECT_EQ(d.X.Summe, 1.5);
    EXPECT_EQ(d.X.Referenz, 0.002);
    EXPECT_EQ(d.X.HandModus, -1);
    EXPECT_EQ(d.X.Min, -0.25);
    EXPECT_EQ(d.Y.Wert, -0.0456);
    EXPECT_EQ(d.Y.Max, 0.75);
    const MessKopf_O& k = d.MessKopf_O;
    EXPECT_EQ(k.FirmaPfad.FirmaName.text(), QStringLiteral("Raw Company"));
    EXPECT_EQ(k.FirmaPfad.Pfad.text(), QStringLiteral("/tmp/raw.O"));
    EXPECT_EQ(k.AnzeigeSchalter_O.Gitter, -1);
    EXPECT_EQ(k.AnzeigeSchalter_O.OffsetAn, -1);
    EXPECT_EQ(k.KameraPort_O.PortNr, 7);
    EXPECT_EQ(k.KameraPort_O.BaudRate.text(), QStringLiteral("9600,N,8,1"));
    EXPECT_EQ(k.KameraPort_O.KameraID.text(), QStringLiteral("1"));
    EXPECT_EQ(k.KameraPort_O.Montage, 3);
    EXPECT_EQ(k.KameraPort_O.Filter.text(), QStringLiteral("4"));
    EXPECT_EQ(k.NKStellen, 2);
    EXPECT_EQ(k.MessAblauf_O.Bezeichnung.text(), QStringLiteral("Raw fixture"));
    EXPECT_EQ(k.MessAblauf_O.Bediener.text(), QStringLiteral("Operator"));
    EXPECT_EQ(k.MessAblauf_O.AnzPunkte, 4);
    EXPECT_EQ(k.MessAblauf_O.Countdown, -1);
    EXPECT_EQ(k.MessAblauf_O.StartZeit, 45000.5);
    EXPECT_EQ(k.MessAblauf_O.StopZeit, 45001.5);
    EXPECT_EQ(k.MessAblauf_O.Intervall, 10.0);
    EXPECT_EQ(k.DateiStand.Datum.text(), QStringLiteral("1.02 2025 / 08:00:00"));
    EXPECT_EQ(k.SFak, 2);
    EXPECT_EQ(k.MPBlock.ZOffset, -3.5);
    EXPECT_EQ(k.AdaptParameter.AutoAdapt, -1);

    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(r->PosPunkteX[i], 0.01 * i);
        EXPECT_EQ(r->PosPunkteY[i], -0.01 * i);
        EXPECT_EQ(r->PosZeit[i], 45000.5 + i / 86400.0);
        EXPECT_EQ(r->PosPunkteZ[i], LeerWert); // not in the file: no value
    }
    for (const auto* reihe : {&r->PosPunkteX, &r->PosPunkteY, &r->PosPunkteZ, &r->PosZeit}) {
        EXPECT_EQ((*reihe)[0], 4.0);
        EXPECT_EQ((*reihe)[5], LeerWert);
    }
}

TEST_F(PositionDatei, RoundTripThroughTheRawReaderAndBack)
{
    beispiel(*r);
    QString p = pfad(QStringLiteral("rund.O"));
    ASSERT_TRUE(o_DateiSpeichern(p, posArbeit(*r), false));
    const Schnappschuss vorher(*r);

    auto r2 = neueRecords();
    ASSERT_EQ(o_DateiLaden(p, posArbeit(*r2)), LadeBefund::Geladen);
    DateiSatz_O erwartet = vorher.datei;
    EXPECT_EQ(r2->PosDatei, erwartet);
    EXPECT_EQ(r2->PosDatei.X, r->PosX);
    EXPECT_EQ(r2->PosDatei.MessKopf_O.DateiStand.Geaendert, 0);
    for (int i = 0; i <= 3; ++i) {
        EXPECT_EQ(r2->PosPunkteX[i], r->PosPunkteX[i]);
        EXPECT_EQ(r2->PosPunkteY[i], r->PosPunkteY[i]);
        EXPECT_EQ(r2->PosZeit[i], r->PosZeit[i]);
    }
    // The record round-trips byte for byte.
    QString p2 = pfad(QStringLiteral("rund2.O"));
    r2->PosX = r2->PosDatei.X;
    r2->PosY = r2->PosDatei.Y;
    r2->PosKopf = r2->PosDatei.MessKopf_O;
    ASSERT_TRUE(o_DateiSpeichern(p2, posArbeit(*r2), false));
    EXPECT_EQ(readAll(p2), readAll(p));
    EXPECT_EQ(readAll(p2 + "1"), readAll(p + "1"));
}

// A point file whose entry 0 does not hold the count (7 / 12 / 3 beside 10
// points): the entry is read and written back as the file has it, while the
// points are counted as the header says: statistics, range, export and the
// save all go over the 10 points.
TEST_F(PositionDatei, EntryZeroIsCarriedAsTheFileHasIt)
{
    QString p = pfad(QStringLiteral("NULL.O"));
    QByteArray punkte = rohPunkte(10);
    roh::setF64(punkte, 0, 7.0);
    roh::setF64(punkte, 8, 12.0);
    roh::setF64(punkte, 16, 3.0);
    const QByteArray satz = rohSatz(10);
    ASSERT_TRUE(writeAll(p, satz));
    ASSERT_TRUE(writeAll(p + "1", punkte));
    ASSERT_EQ(o_DateiLaden(p, posArbeit(*r)), LadeBefund::Geladen);
    o_DateiUebernehmen(posArbeit(*r));
    EXPECT_EQ(o_PunktAnzahl(r->PosKopf.MessAblauf_O), 10);

    // X of point i is 0.01 i, Y -0.01 i; X's zero point 0.002.
    r->PosX.HandModus = 0;
    o_StatistikXY(posArbeit(*r));
    bool ok = false;
    EXPECT_NEAR(o_Mittelwert(posArbeit(*r), r->PosX, ok), 0.055 - 0.002, 1e-12);
    EXPECT_TRUE(ok);
    EXPECT_NEAR(r->PosY.Max - r->PosY.Min, 0.09, 1e-12);
    double bereich = 0;
    o_BereichBerechnen(r->PosX, r->PosPunkteX, o_PunktAnzahl(r->PosKopf.MessAblauf_O), bereich);
    EXPECT_NEAR(bereich, 0.1 - 0.002, 1e-12);
    const QString text = o_AsciiText(posArbeit(*r));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n10\t"))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("\r\n11\t")));

    // Saved unchanged: the point file's bytes, entry 0 among them.
    QString p2 = pfad(QStringLiteral("NULL2.O"));
    ASSERT_TRUE(o_DateiSpeichern(p2, posArbeit(*r), false));
    EXPECT_EQ(readAll(p2 + "1").toHex(' '), punkte.toHex(' '));

    // A point added counts from the header's 10 and writes the count there.
    r->PosX.Wert = 0.5;
    r->PosY.Wert = 0.5;
    ASSERT_EQ(o_AddMesspunkt(posArbeit(*r), r->PosKopf.MessAblauf_O, 45001.0), PunktErgebnis::Gespeichert);
    ASSERT_TRUE(o_DateiSpeichern(p2, posArbeit(*r), false));
    const QByteArray danach = readAll(p2 + "1");
    ASSERT_EQ(danach.size(), 12 * 24);
    for (int feld = 0; feld < 3; ++feld)
        EXPECT_EQ(roh::f64(danach, 8 * feld), 11.0) << feld;
    EXPECT_EQ(danach.mid(24, 10 * 24), punkte.mid(24));
}

TEST_F(PositionDatei, SavingOverALongerFileReplacesIt)
{
    QString p = pfad(QStringLiteral("lang.O"));
    ASSERT_TRUE(writeAll(p, QByteArray(5000, 'x')));
    ASSERT_TRUE(writeAll(p + "1", QByteArray(100000, 'y')));
    beispiel(*r);
    ASSERT_TRUE(o_DateiSpeichern(p, posArbeit(*r), false));
    EXPECT_EQ(QFileInfo(p).size(), 2858);
    EXPECT_EQ(QFileInfo(p + "1").size(), 4 * 24);
    ScopedMessages m;
    EXPECT_EQ(o_DateiLaden(p, posArbeit(*r)), LadeBefund::Geladen);
    EXPECT_TRUE(m.script.boxes.empty()); // no length question
}

TEST_F(PositionDatei, PointFileWithUpTo23SpareBytesLoads)
{
    for (int extra : {1, 23}) {
        QString p = pfad(QStringLiteral("extra%1.O").arg(extra));
        ASSERT_TRUE(writeAll(p, rohSatz(2)));
        ASSERT_TRUE(writeAll(p + "1", rohPunkte(2) + QByteArray(extra, '\x7f')));
        ScopedMessages m;
        EXPECT_EQ(o_DateiLaden(p, posArbeit(*r)), LadeBefund::Geladen) << extra;
        EXPECT_EQ(r->PosPunkteX[0], 2.0);
        EXPECT_EQ(r->PosPunkteX[3], LeerWert);
    }
}

// A record longer than its length (the older program saved one over a
// longer file and left that file's tail) is taken as its first 2858 bytes
// after the question.
TEST_F(PositionDatei, ForeignLengthAnsweredYesLoadsAndMarksModified)
{
    for (int laenge : {2858 + 1, 2858 + 500, 64 * 1024}) {
        auto rr = neueRecords();
        QString p = pfad(QStringLiteral("fremd%1.O").arg(laenge));
        QByteArray satz = rohSatz(2);
        satz.resize(laenge, '\0');
        ASSERT_TRUE(writeAll(p, satz));
        ASSERT_TRUE(writeAll(p + "1", rohPunkte(2)));
        ScopedMessages m;
        m.script.antworten = {MsgAntwort::Yes};
        ASSERT_TRUE(ui::o_DateiLadenMitFrage(p, posArbeit(*rr))) << laenge;
        ASSERT_EQ(m.script.boxes.size(), 1u);
        EXPECT_EQ(m.script.boxes[0].titel, QStringLiteral("LUNQAR-") + DicText(5502));
        EXPECT_EQ(m.script.boxes[0].text, DicText(6010));
        EXPECT_EQ(m.script.boxes[0].stil, MsgStil::Question | MsgStil::YesNoCancel);
        EXPECT_EQ(m.script.beeps, 0);
        EXPECT_EQ(rr->PosKopf.DateiStand.Geaendert, -1);
        EXPECT_EQ(rr->PosDatei.MessKopf_O.DateiStand.Geaendert, -1);
        EXPECT_EQ(rr->PosPunkteY[2], -0.02);
        EXPECT_EQ(rr->PosDatei.MessKopf_O.MPBlock.ZOffset, -3.5);
    }
}

// A conversion declined is no fault of the file or of its point file: after
// the question nothing more is shown, and nothing live changes.
TEST_F(PositionDatei, ALongRecordDeclinedShowsNothingMore)
{
    beispiel(*r);
    const Schnappschuss vorher(*r);
    QString p = pfad(QStringLiteral("lang.O"));
    ASSERT_TRUE(writeAll(p, rohSatz(2) + "tail"));
    ASSERT_TRUE(writeAll(p + "1", rohPunkte(2)));
    for (int antwort : {MsgAntwort::No, MsgAntwort::Cancel}) {
        SCOPED_TRACE(antwort);
        ScopedMessages m;
        m.script.antworten = {antwort};
        EXPECT_FALSE(ui::o_DateiLadenMitFrage(p, posArbeit(*r)));
        ASSERT_EQ(m.script.boxes.size(), 1u);
        EXPECT_EQ(m.script.boxes[0].text, DicText(6010));
        EXPECT_EQ(m.script.boxes[0].stil, MsgStil::Question | MsgStil::YesNoCancel);
        EXPECT_EQ(m.script.beeps, 0);
        EXPECT_TRUE(Schnappschuss(*r) == vorher);
    }
}

// A record shorter than its length, an empty one among them, is no layout
// of a position file but one cut off: it is named itself (not its point
// file, whether that is intact or missing), without the question about an
// older version, and nothing live changes.
TEST_F(PositionDatei, AShortRecordIsNamedItselfWithoutAQuestion)
{
    beispiel(*r);
    const Schnappschuss vorher(*r);
    for (int laenge : {0, 1, 600, 2800, 2857}) {
        for (bool punkteDa : {true, false}) {
            SCOPED_TRACE(::testing::Message() << laenge << " bytes, point file " << (punkteDa ? "intact" : "missing"));
            QString p = pfad(QStringLiteral("kurz%1%2.O").arg(laenge).arg(punkteDa ? "p" : ""));
            ASSERT_TRUE(writeAll(p, rohSatz(2).left(laenge)));
            if (punkteDa) {
                ASSERT_TRUE(writeAll(p + "1", rohPunkte(2)));
            }
            ScopedMessages m;
            m.script.antworten = {MsgAntwort::Yes};
            EXPECT_EQ(o_DateiLaden(p, posArbeit(*r)), LadeBefund::Abgelehnt);
            EXPECT_FALSE(ui::o_DateiLadenMitFrage(p, posArbeit(*r)));
            ASSERT_EQ(m.script.boxes.size(), 2u);
            for (const auto& box : m.script.boxes) {
                EXPECT_EQ(box.stil, MsgStil::Exclamation);
                EXPECT_EQ(box.titel, DicText(1100) + QStringLiteral(" (o_DateiLaden): 0"));
                EXPECT_EQ(box.text, DicText(1101) + QStringLiteral("\r\n")
                                        + DicFormat(8001, {p, DicText(laenge == 0 ? 8725 : 8724)}));
            }
            EXPECT_EQ(m.script.beeps, 2);
            EXPECT_TRUE(Schnappschuss(*r) == vorher);
            EXPECT_EQ(QFileInfo::exists(p + "1"), punkteDa);
        }
    }
}

// The loader itself never asks: a foreign length is reported with nothing
// touched and no box, and refused without one, as after a declined
// question, when the caller says so: neither the file nor its point file is
// at fault.
TEST_F(PositionDatei, ForeignLengthWithoutAUserIsReportedNotAsked)
{
    beispiel(*r);
    const Schnappschuss vorher(*r);
    QString p = pfad(QStringLiteral("fremd.O"));
    ASSERT_TRUE(writeAll(p, rohSatz(2) + "tail"));
    ASSERT_TRUE(writeAll(p + "1", rohPunkte(2)));
    ScopedMessages m;
    EXPECT_EQ(o_DateiLaden(p, posArbeit(*r)), LadeBefund::Umwandeln);
    EXPECT_TRUE(m.script.boxes.empty());
    EXPECT_TRUE(Schnappschuss(*r) == vorher);
    EXPECT_EQ(o_DateiLaden(p, posArbeit(*r), AltesFormat::Ablehnen), LadeBefund::Abgelehnt);
    EXPECT_TRUE(m.script.boxes.empty());
    EXPECT_TRUE(Schnappschuss(*r) == vorher);
    EXPECT_EQ(o_DateiLaden(p, posArbeit(*r), AltesFormat::Umwandeln), LadeBefund::Geladen);
    EXPECT_TRUE(m.script.boxes.empty());
    EXPECT_EQ(r->PosKopf.DateiStand.Geaendert, -1);
}

// Every way a file can be damaged or foreign: the load is refused with its
// box, nothing live changes and no file is created.
TEST_F(PositionDatei, DamagedOrForeignFilesLeaveTheLiveSeriesUntouched)
{
    struct Fall {
        const char* name;
        std::function<void(const QString&)> machen; // writes the files of the case
        std::deque<int> antworten;
        int erwarteteFehlerNr; // number in the title of the last box
        int erwarteteBoxen;
        int punktText = 0;     // the point file named: not found (8288), too large (8723)
        int satzText = 0;      // the record file named: too short (8724), empty (8725)
    };
    std::mt19937 zufall(99);
    auto zufallsBytes = [&zufall](int n) {
        QByteArray b(n, '\0');
        for (char& c : b)
            c = static_cast<char>(zufall() & 0xff);
        return b;
    };
    const Fall faelle[] = {
        {"record file missing", [](const QString&) {}, {}, 53, 1},
        {"point file missing", [](const QString& p) { writeAll(p, rohSatz(2)); }, {}, 53, 1, 8288},
        {"point file missing, record of a foreign length",
         [](const QString& p) { writeAll(p, rohSatz(2) + "tail"); }, {}, 53, 1, 8288},
        {"point file empty",
         [](const QString& p) { writeAll(p, rohSatz(2)); writeAll(p + "1", {}); }, {}, 0, 1},
        {"point file one entry short",
         [](const QString& p) { writeAll(p, rohSatz(3)); writeAll(p + "1", rohPunkte(2)); }, {}, 0, 1},
        {"point file one entry long",
         [](const QString& p) { writeAll(p, rohSatz(3)); writeAll(p + "1", rohPunkte(4)); }, {}, 0, 1},
        {"point file truncated mid-entry",
         [](const QString& p) { writeAll(p, rohSatz(3)); writeAll(p + "1", rohPunkte(3).left(90)); }, {}, 0, 1},
        {"count above 29,999 with a matching point file, too large",
         [](const QString& p) { writeAll(p, rohSatz(30000)); writeAll(p + "1", QByteArray(30001 * 24, '\0')); },
         {}, 0, 1, 8723},
        {"count above 29,999 with a point file of 29,999 points and a remainder",
         [](const QString& p) { writeAll(p, rohSatz(30000)); writeAll(p + "1", QByteArray(30001 * 24 - 1, '\0')); },
         {}, 0, 1},
        {"negative count",
         [](const QString& p) { writeAll(p, rohSatz(-2)); writeAll(p + "1", QByteArray(24, '\0')); }, {}, 0, 1},
        {"short record",
         [](const QString& p) { writeAll(p, rohSatz(2).left(700)); writeAll(p + "1", rohPunkte(2)); },
         {MsgAntwort::No}, 0, 1, 0, 8724},

        {"short record, count no longer in it",
         [](const QString& p) { writeAll(p, rohSatz(2).left(600)); writeAll(p + "1", rohPunkte(2)); },
         {MsgAntwort::Yes}, 0, 1, 0, 8724},
        {"empty record",
         [](const QString& p) { writeAll(p, {}); writeAll(p + "1", rohPunkte(2)); }, {MsgAntwort::Yes}, 0, 1, 0,
         8725},
        {"empty record, point file missing", [](const QString& p) { writeAll(p, {}); }, {MsgAntwort::Yes}, 0, 1, 0,
         8725},
        {"random record",
         [&](const QString& p) { writeAll(p, zufallsBytes(2858)); writeAll(p + "1", rohPunkte(2)); }, {}, 0, 1},
        {"random record of a random length",
         [&](const QString& p) { writeAll(p, zufallsBytes(1234)); writeAll(p + "1", zufallsBytes(777)); },
         {MsgAntwort::Yes}, 0, 1, 0, 8724},
        {"random long record answered Yes",
         [&](const QString& p) { writeAll(p, zufallsBytes(3000)); writeAll(p + "1", zufallsBytes(777)); },
         {MsgAntwort::Yes}, 0, 2},
        {"random point file",
         [&](const QString& p) { writeAll(p, rohSatz(5)); writeAll(p + "1", zufallsBytes(1000)); }, {}, 0, 1},
        {"record file is a folder", [](const QString& p) { QDir().mkpath(p); }, {}, 53, 1},
        // No regular file: refused at once, never waited for (a FIFO's open
        // waits for a writer), and named (PositionDatei.WasKeineDateiIstWirdBenannt).
        {"record file is a FIFO", [](const QString& p) { keineDateiAnlegen(p, KeineDatei::Fifo); }, {}, 53, 1},
        {"record file is a link loop", [](const QString& p) { keineDateiAnlegen(p, KeineDatei::Schleife); }, {}, 75, 1},
        {"point file is a FIFO",
         [](const QString& p) { writeAll(p, rohSatz(2)); keineDateiAnlegen(p + "1", KeineDatei::Fifo); }, {}, 53, 1},
        {"point file is a folder",
         [](const QString& p) { writeAll(p, rohSatz(2)); keineDateiAnlegen(p + "1", KeineDatei::Ordner); }, {}, 53, 1},
        {"point file is a link loop",
         [](const QString& p) { writeAll(p, rohSatz(2)); keineDateiAnlegen(p + "1", KeineDatei::Schleife); }, {}, 75,
         1},
    };

    int nr = 0;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        beispiel(*r);
        r->PosDatei.Version = QStringLiteral("before");
        const Schnappschuss vorher(*r);
        QString p = pfad(QStringLiteral("fall%1.O").arg(++nr));
        f.machen(p);
        const bool hattePunktDatei = QFileInfo::exists(p + "1");
        const bool hatteSatzDatei = QFileInfo::exists(p);

        ScopedMessages m;
        m.script.antworten = f.antworten;
        FifoWache wache({p, p + "1"});
        EXPECT_FALSE(ui::o_DateiLadenMitFrage(p, posArbeit(*r)));
        EXPECT_FALSE(wache.hatGeweckt());
        EXPECT_TRUE(Schnappschuss(*r) == vorher);
        ASSERT_EQ(static_cast<int>(m.script.boxes.size()), f.erwarteteBoxen);
        const auto& box = m.script.boxes.back();
        EXPECT_EQ(box.stil, MsgStil::Exclamation);
        EXPECT_EQ(box.titel, DicText(1100) + QStringLiteral(" (o_DateiLaden): %1").arg(f.erwarteteFehlerNr));
        EXPECT_TRUE(box.text.startsWith(DicText(1101) + QStringLiteral("\r\n")));
        if (f.satzText != 0) {
            EXPECT_EQ(box.text, DicText(1101) + QStringLiteral("\r\n") + DicFormat(8001, {p, DicText(f.satzText)}));
        } else if (f.punktText == 8288) {
            EXPECT_EQ(box.text, DicText(1101) + QStringLiteral("\r\n") + DicFormat(8288, {p + "1"}));
        } else if (f.punktText == 8723) {
            EXPECT_EQ(box.text, DicText(1101) + QStringLiteral("\r\n") + DicFormat(8001, {p + "1", DicText(8723)}));
        } else if (f.erwarteteFehlerNr == 0) {
            EXPECT_EQ(box.text, DicText(1101) + QStringLiteral("\r\n") + DicLabelWert(3050, p + QStringLiteral("1"))
                                    + QStringLiteral("\r\n") + DicText(1107));
        }
        EXPECT_EQ(m.script.beeps, 1);
        // Nothing is created by a failed load.
        EXPECT_EQ(QFileInfo::exists(p + "1"), hattePunktDatei);
        EXPECT_EQ(QFileInfo::exists(p), hatteSatzDatei);
    }
}

// A FIFO, a folder or a link to a device where the position file or its
// point file should be: refused at once, the box names it with its path.
TEST_F(PositionDatei, WasKeineDateiIstWirdBenannt)
{
    int nr = 0;
    for (KeineDatei art : KeineDateien) {
        if (!istSonderdatei(art))
            continue;
        for (const bool punktDatei : {false, true}) {
            SCOPED_TRACE(::testing::Message() << keineDateiName(art) << (punktDatei ? " as point file" : ""));
            QString p = pfad(QStringLiteral("keine%1.O").arg(++nr));
            const QString keine = punktDatei ? p + "1" : p;
            if (punktDatei) {
                ASSERT_TRUE(writeAll(p, rohSatz(2)));
            }
            ASSERT_TRUE(keineDateiAnlegen(keine, art));
            const Schnappschuss vorher(*r);
            ScopedMessages m;
            FifoWache wache({keine});
            EXPECT_EQ(o_DateiLaden(p, posArbeit(*r), AltesFormat::Umwandeln), LadeBefund::Abgelehnt);
            EXPECT_FALSE(wache.hatGeweckt());
            EXPECT_TRUE(Schnappschuss(*r) == vorher);
            ASSERT_EQ(m.script.boxes.size(), 1u);
            EXPECT_EQ(m.script.boxes[0].titel, DicText(1100) + QStringLiteral(" (o_DateiLaden): 53"));
            EXPECT_EQ(m.script.boxes[0].text, DicText(1101) + QStringLiteral("\r\n") + DicFormat(8052, {keine}));
        }
    }
}

// A position record of a foreign length converts as its first 2858 bytes,
// up to 64 KiB; a longer file (a sparse one of 3 GB as well) is too large,
// named with its path, without the question, and nothing of it is read.
TEST_F(PositionDatei, EinZuGrosserSatzWirdBenannt)
{
    const struct { qint64 laenge; bool zuGross; } faelle[] = {
        {64 * 1024, false}, {64 * 1024 + 1, true}, {3LL << 30, true}};
    int nr = 0;
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.laenge);
        QString p = pfad(QStringLiteral("gross%1.O").arg(++nr));
        ASSERT_TRUE(writeAll(p, rohSatz(2)));
        ASSERT_TRUE(writeAll(p + "1", rohPunkte(2)));
        {
            QFile d(p);
            ASSERT_TRUE(d.open(QIODevice::ReadWrite));
            ASSERT_TRUE(d.resize(f.laenge)); // sparse past the record
        }
        beispiel(*r);
        const Schnappschuss vorher(*r);
        ScopedMessages m;
        EXPECT_EQ(o_DateiLaden(p, posArbeit(*r)), f.zuGross ? LadeBefund::Abgelehnt : LadeBefund::Umwandeln);
        EXPECT_TRUE(Schnappschuss(*r) == vorher);
        if (!f.zuGross) {
            EXPECT_TRUE(m.script.boxes.empty());
            continue;
        }
        ASSERT_EQ(m.script.boxes.size(), 1u);
        EXPECT_EQ(m.script.boxes[0].titel, DicText(1100) + QStringLiteral(" (o_DateiLaden): 0"));
        EXPECT_EQ(m.script.boxes[0].text,
                  DicText(1101) + QStringLiteral("\r\n") + DicFormat(8001, {p, DicText(8723)}));
    }
}

TEST_F(PositionDatei, FailedSaveLeavesTheOldFilesAsTheyWere)
{
    QString p = pfad(QStringLiteral("alt.O"));
    ASSERT_TRUE(writeAll(p, QByteArray("old record")));
    ASSERT_TRUE(QDir().mkpath(p + "1")); // the point file cannot be written
    beispiel(*r);
    ScopedMessages m;
    EXPECT_FALSE(o_DateiSpeichern(p, posArbeit(*r), false));
    EXPECT_EQ(readAll(p), QByteArray("old record"));
    ASSERT_EQ(m.script.boxes.size(), 1u);
    EXPECT_TRUE(m.script.boxes[0].titel.startsWith(DicText(1100) + QStringLiteral(" (o_DateiSpeichern): ")));
    EXPECT_TRUE(m.script.boxes[0].text.startsWith(DicText(1102) + QStringLiteral("\r\n")));
    EXPECT_EQ(m.script.beeps, 1);
    EXPECT_EQ(QDir(ordner.path()).entryList(QDir::Files), QStringList{QStringLiteral("alt.O")});

    QString weg = pfad(QStringLiteral("gibt/es/nicht.O"));
    EXPECT_FALSE(o_DateiSpeichern(weg, posArbeit(*r), false));
    EXPECT_EQ(m.script.boxes.size(), 2u);
}

// The point file is put in place first. When the record cannot follow (its
// rename refused, the folder moved away in between), the old point file is
// put back: the old pair loads byte for byte.
TEST_F(PositionDatei, ASaveWhoseSecondStepFailsLeavesTheOldPair)
{
    for (const bool verschieben : {false, true}) {
        SCOPED_TRACE(verschieben ? "folder moved" : "rename refused");
        const QString unter = pfad(verschieben ? QStringLiteral("a") : QStringLiteral("b"));
        ASSERT_TRUE(QDir().mkpath(unter));
        QString p = unter + QStringLiteral("/reihe.O");
        beispiel(*r);
        ASSERT_TRUE(o_DateiSpeichern(p, posArbeit(*r), false));
        const QByteArray altSatz = readAll(p);
        const QByteArray altPunkte = readAll(p + "1");
        r->PosX.Wert = 0.02;
        r->PosY.Wert = 0.01;
        o_AddMesspunkt(posArbeit(*r), r->PosKopf.MessAblauf_O, 46000.5 + 3.0 / 86400); // the new point file is longer
        const QString woanders = unter + QStringLiteral("-verschoben");
        SetzeUmbenennHaken([&](int i, const QString&) {
            if (i == 1 && verschieben) {
                EXPECT_TRUE(QDir().rename(unter, woanders));
            }
            return i != 1 || verschieben;
        });
        ScopedMessages m;
        EXPECT_FALSE(o_DateiSpeichern(p, posArbeit(*r), false));
        SetzeUmbenennHaken({});
        ASSERT_EQ(m.script.boxes.size(), 1u);
        QString da = verschieben ? woanders + QStringLiteral("/reihe.O") : p;
        EXPECT_EQ(readAll(da), altSatz);
        EXPECT_EQ(readAll(da + "1"), altPunkte);
        EXPECT_EQ(QDir(QFileInfo(da).path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
        EXPECT_EQ(o_DateiLaden(da, posArbeit(*r)), LadeBefund::Geladen);
    }
}

TEST_F(PositionDatei, ProgramFormFollowsTheTextExportSetting)
{
    struct Fall {
        const char* wert;
        bool export_;
    };
    for (const Fall f : {Fall{"-1", true}, Fall{"0", false}, Fall{"1", false}}) {
        PutProfile(QStringLiteral("LunqarInfo"), QStringLiteral("AsciiDatei"), QString::fromLatin1(f.wert));
        beispiel(app().records);
        QString p = pfad(QStringLiteral("prog%1.O").arg(f.wert));
        ScopedMessages m;
        ASSERT_TRUE(o_DateiSpeichern(p));
        EXPECT_EQ(QFileInfo::exists(p + "$"), f.export_) << f.wert;
        EXPECT_EQ(o_DateiLaden(p), LadeBefund::Geladen);
        EXPECT_EQ(app().records.PosPunkteX[3], 0.0118);
    }
}

TEST_F(PositionDatei, TakeOverMakesTheLoadedFileTheLiveMeasurement)
{
    beispiel(*r);
    QString p = pfad(QStringLiteral("nimm.O"));
    ASSERT_TRUE(o_DateiSpeichern(p, posArbeit(*r), false));
    auto r2 = neueRecords();
    ASSERT_EQ(o_DateiLaden(p, posArbeit(*r2)), LadeBefund::Geladen);
    o_DateiUebernehmen(posArbeit(*r2));
    EXPECT_EQ(r2->PosX, r->PosX);
    EXPECT_EQ(r2->PosY, r->PosY);
    EXPECT_EQ(r2->PosKopf.DateiStand.DateiStatus, 1);
    EXPECT_EQ(r2->PosKopf.DateiStand.Geaendert, 0);
    EXPECT_EQ(r2->PosKopf.MessAblauf_O.Bezeichnung, r->PosKopf.MessAblauf_O.Bezeichnung);
    // The running sums came with the file and match the points.
    const AchsDaten_O gespeichert = r2->PosX;
    o_StatistikXY(posArbeit(*r2));
    EXPECT_NEAR(r2->PosX.Summe, gespeichert.Summe, 1e-15);
    EXPECT_NEAR(r2->PosX.SummeQ, gespeichert.SummeQ, 1e-15);
}
