// The document commands of the parallelism window without the window: save,
// save as, the file-info dialog, open, the question before losing changes,
// long paths, damaged files and the line-name field. Files are checked with
// raw little-endian reads at the layout's offsets.
#include "befehle_fixture.h"

#include "common/fremde_bytes.h"

#include <QFileInfo>

namespace {

qint16 i16(const QByteArray& b, int off) { return qFromLittleEndian<qint16>(b.constData() + off); }
QByteArray txt(const QByteArray& b, int off, int n) { return b.mid(off, n); }
QByteArray pad(const QByteArray& s, int n) { return s.left(n) + QByteArray(std::max(0, n - int(s.size())), ' '); }

} // namespace

TEST_F(PBefehle, ErstesSpeichernFragtNachNamenUndDateiInfoAbbrechenHaeltPfadUndStand)
{
    PDateiBefehle b(MessArt::Parallelitaet, anschluss());
    const QString vorher = ui::p_DokumentPfad();
    // The file-info dialog cancelled: nothing written, the name as it was.
    msg.script.dateiAntworten.push_back(pfad("A.P"));
    infoAntworten = {1};
    b.speichern();
    ASSERT_EQ(msg.script.dateiAnfragen.size(), 1u);
    EXPECT_TRUE(msg.script.dateiAnfragen[0].speichern);
    EXPECT_EQ(msg.script.dateiAnfragen[0].dateiName, QStringLiteral("*.P"));
    EXPECT_FALSE(QFile::exists(pfad("A.P")));
    EXPECT_EQ(ui::p_DokumentPfad(), vorher);
    EXPECT_EQ(rec().ParKopf.DateiStand.DateiStatus, 0);
    EXPECT_EQ(rec().ParKopf.DateiStand.Geaendert, -1);

    // Saved: both files, the header as stored, the caption.
    msg.script.dateiAntworten.push_back(pfad("A.P"));
    b.speichern();
    ASSERT_EQ(infoTitel.size(), 2u);
    EXPECT_EQ(infoTitel[1], QStringLiteral("A.P"));
    const QByteArray d = readAll(pfad("A.P"));
    ASSERT_EQ(d.size(), 7216);
    EXPECT_EQ(readAll(pfad("A.P1")).size(), 6126);
    EXPECT_EQ(i16(d, OffDateiStatus), 2);
    EXPECT_EQ(i16(d, OffGeaendert), 0);
    EXPECT_EQ(txt(d, OffPfad, 75), test::feldAus(pfad("A.P"), 75));
    EXPECT_EQ(txt(d, OffBezeichnung, 75), pad("Spindel zu Tisch", 75));
    EXPECT_EQ(i16(d, OffLinienNr), 1);
    EXPECT_EQ(rec().ParKopf.DateiStand.Geaendert, 0);
    EXPECT_EQ(rec().ParKopf.DateiStand.DateiStatus, 2);
    EXPECT_EQ(titel, ArtTooltip(MessArt::Parallelitaet) + " [" + pfad("A.P") + "]");

    // Saved again: no dialog, the same file.
    rec().ParKopf.MessTexte.Bezeichnung = QStringLiteral("zweiter Stand");
    b.speichern();
    EXPECT_EQ(msg.script.dateiAnfragen.size(), 2u);
    EXPECT_EQ(txt(readAll(pfad("A.P")), OffBezeichnung, 75), pad("zweiter Stand", 75));
}

TEST_F(PBefehle, LangerPfadWirdNurImSatzGekuerztGespeichertWirdImmerDieGanzeDatei)
{
    const QString ordner = pfad(QString(60, QLatin1Char('o')));
    ASSERT_TRUE(QDir().mkpath(ordner));
    const QString lang = ordner + QStringLiteral("/Rechtwinkligkeit_Portal_links.R");
    ASSERT_GT(lang.size(), 75);
    app().AktMessArt = MessArt::Rechtwinkligkeit;
    PDateiBefehle b(MessArt::Rechtwinkligkeit, anschluss());
    msg.script.dateiAntworten.push_back(lang);
    b.speichernUnter();
    EXPECT_TRUE(msg.script.dateiAnfragen.at(0).filter.endsWith(QStringLiteral("(*.R)|*.R")));
    const QByteArray d = readAll(lang);
    ASSERT_EQ(d.size(), 7216);
    EXPECT_EQ(txt(d, OffPfad, 75), test::feldAus(lang, 75));
    EXPECT_EQ(rec().ParKopf.FirmaPfad.Pfad.text(), test::feldText(lang, 75));
    EXPECT_EQ(ui::p_DokumentPfad(), lang);
    EXPECT_TRUE(titel.contains(lang));

    // The next save goes to the whole path, never to its first 75 characters.
    rec().ParKopf.MessTexte.Bezeichnung = QStringLiteral("neu");
    b.speichern();
    EXPECT_EQ(txt(readAll(lang), OffBezeichnung, 75), pad("neu", 75));
    // No file at the path's first 75 characters (where they end at a folder
    // of the test's own path, that folder is there, and no file).
    EXPECT_FALSE(QFileInfo(lang.left(75)).isFile());
    EXPECT_EQ(msg.script.dateiAnfragen.size(), 1u);
}

TEST_F(PBefehle, FehlgeschlagenesSpeichernUnterGibtDerMessungKeinenNamen)
{
    PDateiBefehle b(MessArt::Parallelitaet, anschluss());
    const QString vorher = ui::p_DokumentPfad();
    msg.script.dateiAntworten.push_back(pfad("gibtsnicht/B.P"));
    b.speichernUnter();
    EXPECT_FALSE(msg.script.boxes.empty());   // the writer's error box
    EXPECT_EQ(ui::p_DokumentPfad(), vorher);
    EXPECT_EQ(rec().ParKopf.DateiStand.DateiStatus, 0);
    EXPECT_EQ(rec().ParKopf.DateiStand.Geaendert, -1);
    EXPECT_EQ(rec().ParKopf.DateiStand.Datum.text(), LeerZeitStempel());
    // So "save" asks for a name again instead of writing where the user never got a file.
    msg.script.dateiAntworten.push_back(std::nullopt);
    b.speichern();
    EXPECT_EQ(msg.script.dateiAnfragen.size(), 2u);
}

TEST_F(PBefehle, OeffnenLaedtDieDateiBeschaedigteDateienHaltenDieOffeneMessung)
{
    PDateiBefehle b(MessArt::Parallelitaet, anschluss());
    msg.script.dateiAntworten.push_back(pfad("gut.P"));
    b.speichernUnter();
    ASSERT_TRUE(QFile::exists(pfad("gut.P")));

    // The open measurement changes afterwards: a refused file keeps it.
    rec().ParX.Werte[2] = 0.5;
    rec().ParKopf.MessTexte.Bezeichnung = QStringLiteral("offen");
    rec().ParKopf.DateiStand.Geaendert = 0;
    const MessKopf_P kopfVorher = rec().ParKopf;
    const AchsDaten_P xVorher = rec().ParX;
    const QByteArray speicherVorher = readAll(parArbeit().speicherPfad);
    const QString pfadVorher = ui::p_DokumentPfad();

    struct Fall {
        const char* name;
        QByteArray datei;
        QByteArray linien;
    };
    const QByteArray gut = readAll(pfad("gut.P"));
    QByteArray kopfKaputt = gut;
    qToLittleEndian<qint16>(27, kopfKaputt.data() + OffLinienNr);
    const std::vector<Fall> faelle = {
        {"kurz.P", gut.left(100), readAll(pfad("gut.P1"))},
        {"lang.P", gut + "x", readAll(pfad("gut.P1"))},
        {"linie27.P", kopfKaputt, readAll(pfad("gut.P1"))},
        {"ohneLinien.P", gut, QByteArray()},
        {"halbeLinie.P", gut, readAll(pfad("gut.P1")).left(3000)},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(writeAll(pfad(f.name), f.datei));
        if (!f.linien.isNull()) {
            ASSERT_TRUE(writeAll(pfad(QString::fromLatin1(f.name) + "1"), f.linien));
        }
        msg.script.boxes.clear();
        msg.script.antworten = {MsgAntwort::No, MsgAntwort::Ok};
        msg.script.dateiAntworten.push_back(pfad(f.name));
        b.oeffnen();
        EXPECT_FALSE(msg.script.boxes.empty());
        EXPECT_EQ(uebernommen, 0);
        EXPECT_EQ(rec().ParKopf.MessTexte.Bezeichnung.text(), kopfVorher.MessTexte.Bezeichnung.text());
        EXPECT_EQ(rec().ParKopf.FirmaPfad.Pfad.text(), kopfVorher.FirmaPfad.Pfad.text());
        EXPECT_EQ(ui::p_DokumentPfad(), pfadVorher);
        EXPECT_EQ(rec().ParX.Werte, xVorher.Werte);
        EXPECT_EQ(readAll(parArbeit().speicherPfad), speicherVorher);
    }

    // The sound file: taken over, named, loaded and unmodified.
    msg.script.dateiAntworten.push_back(pfad("gut.P"));
    b.oeffnen();
    EXPECT_EQ(uebernommen, 1);
    EXPECT_EQ(rec().ParKopf.MessTexte.Bezeichnung.text(), QStringLiteral("Spindel zu Tisch"));
    EXPECT_EQ(ui::p_DokumentPfad(), pfad("gut.P"));
    EXPECT_EQ(rec().ParKopf.DateiStand.DateiStatus, 1);
    EXPECT_EQ(rec().ParKopf.DateiStand.Geaendert, 0);
    EXPECT_DOUBLE_EQ(rec().ParX.Werte[1], 0.004);
}

TEST_F(PBefehle, KopierteDateiHeisstWieDieGeoeffnete)
{
    // The record still names the file it was written as; the measurement
    // names the copy it was opened from.
    PDateiBefehle b(MessArt::Parallelitaet, anschluss());
    msg.script.dateiAntworten.push_back(pfad("Bett_rechts.P"));
    b.speichernUnter();
    ASSERT_TRUE(QFile::copy(pfad("Bett_rechts.P"), pfad("p2.P")));
    ASSERT_TRUE(QFile::copy(pfad("Bett_rechts.P1"), pfad("p2.P1")));
    rec().ParKopf.DateiStand.Geaendert = 0;
    msg.script.dateiAntworten.push_back(pfad("p2.P"));
    b.oeffnen();
    ASSERT_EQ(uebernommen, 1);
    EXPECT_EQ(ui::p_DokumentPfad(), pfad("p2.P"));
    EXPECT_EQ(rec().ParKopf.FirmaPfad.Pfad.text(), FestText<75>(pfad("p2.P")).text());   // the field holds 75
}

TEST_F(PBefehle, DieArtKommtVomLetztenBuchstabenDerDatei)
{
    EXPECT_EQ(ui::p_ArtVonDatei("/m/a.R"), MessArt::Rechtwinkligkeit);
    EXPECT_EQ(ui::p_ArtVonDatei("/m/a.r"), MessArt::Rechtwinkligkeit);
    EXPECT_EQ(ui::p_ArtVonDatei("/m/a.P"), MessArt::Parallelitaet);
    // A refused squareness file is named with its kind's pattern, whatever ran before.
    {
        PDateiBefehle b(MessArt::Rechtwinkligkeit, anschluss());
        msg.script.dateiAntworten.push_back(pfad("x.R"));
        b.speichern();
    }
    ASSERT_TRUE(QFile::exists(pfad("x.R")));
    ASSERT_TRUE(writeAll(pfad("x.R1"), QByteArray())); // no line
    app().AktMessArt = MessArt::Geradheit;
    msg.script.boxes.clear();
    EXPECT_FALSE(ui::p_DateiOeffnen(pfad("x.R"), ui::p_ArtVonDatei(pfad("x.R"))));
    ASSERT_EQ(msg.script.boxes.size(), 1u);
    EXPECT_TRUE(msg.script.boxes[0].text.endsWith(DicFormat(1106, {"*.R"}))) << msg.script.boxes[0].text.toStdString();
}

TEST_F(PBefehle, NeuFragtBeiAenderungenAbbrechenBehaeltAllesJaSpeichertZuerst)
{
    PDateiBefehle b(MessArt::Parallelitaet, anschluss());
    msg.script.antworten = {MsgAntwort::Cancel};
    b.neu();
    EXPECT_EQ(neu, 0);
    ASSERT_EQ(msg.script.boxes.size(), 1u);
    EXPECT_EQ(msg.script.boxes[0].titel, DicText(6018));
    EXPECT_EQ(msg.script.boxes[0].text, DicText(6009));

    // Yes and the file dialog cancelled: nothing new either.
    msg.script.antworten = {MsgAntwort::Yes};
    msg.script.dateiAntworten.push_back(std::nullopt);
    b.neu();
    EXPECT_EQ(neu, 0);

    msg.script.antworten = {MsgAntwort::Yes};
    msg.script.dateiAntworten.push_back(pfad("vorNeu.P"));
    b.neu();
    EXPECT_EQ(neu, 1);
    EXPECT_TRUE(QFile::exists(pfad("vorNeu.P")));
    EXPECT_EQ(rec().ParKopf.DateiStand.Geaendert, 0);
    EXPECT_EQ(rec().ParKopf.DateiStand.DateiStatus, 0);
}

TEST_F(PBefehle, DateiInfoDialogZeigtDieArtUndUebernimmtNurBeimSpeichern)
{
    for (int art : {MessArt::Parallelitaet, MessArt::Rechtwinkligkeit}) {
        rec().ParKopf.MessTexte.Messart = QStringLiteral("LUNQAR-") + ArtTooltip(art);
        FormDateiInfoP d(art, QStringLiteral("A.P"));
        d.show();
        EXPECT_EQ(d.windowTitle(), DicText(3067) + ": " + ArtName(art));
        EXPECT_EQ(d.textFeld(0)->text(), QStringLiteral("Spindel zu Tisch"));
        EXPECT_EQ(d.infoFeld(1)->text(), QStringLiteral("A.P"));
        d.textFeld(0)->setText(QStringLiteral("verworfen"));
        d.knopfGedrueckt(1);
        EXPECT_EQ(rec().ParKopf.DateiStand.DateiInfoIndex, 1);
        EXPECT_EQ(rec().ParKopf.MessTexte.Bezeichnung.text(), QStringLiteral("Spindel zu Tisch"));
    }
    FormDateiInfoP d(MessArt::Parallelitaet, QStringLiteral("A.P"));
    d.show();
    d.textFeld(2)->setText(QString(90, QLatin1Char('k')));
    d.knopfGedrueckt(0);
    EXPECT_EQ(rec().ParKopf.DateiStand.DateiInfoIndex, 0);
    EXPECT_EQ(rec().ParKopf.MessTexte.Kommentar.text(), QString(75, QLatin1Char('k')));
}

TEST_F(PBefehle, EingegebenerLinienNameMarkiertGeaendertUndWirdAufVierzigZeichenGekuerzt)
{
    rec().ParKopf.DateiStand.Geaendert = 0;
    ui::p_LinienNameEingegeben(QString(50, QLatin1Char('n')));
    EXPECT_EQ(rec().ParKopf.LinienKopf_P.LinienName.text(), QString(40, QLatin1Char('n')));
    EXPECT_EQ(rec().ParKopf.DateiStand.Geaendert, -1);

    // The field itself: typing is the user's change, 40 characters at most,
    // blanks around the name go when it gets the focus.
    rec().ParKopf.DateiStand.Geaendert = 0;
    QLineEdit feld;
    ui::p_LinienNameFeldAnschliessen(&feld);
    feld.setText(QStringLiteral("  Bett  "));
    EXPECT_EQ(rec().ParKopf.DateiStand.Geaendert, 0);   // set by the program: no change
    QFocusEvent fokus(QEvent::FocusIn);
    QApplication::sendEvent(&feld, &fokus);
    EXPECT_EQ(feld.text(), QStringLiteral("Bett"));
    feld.clear();
    QTest::keyClicks(&feld, QString(45, QLatin1Char('m')));
    EXPECT_EQ(rec().ParKopf.LinienKopf_P.LinienName.text(), QString(40, QLatin1Char('m')));
    EXPECT_EQ(rec().ParKopf.DateiStand.Geaendert, -1);
}


// A file written under Chinese, opened under Japanese and saved as another
// file: the texts nobody edited keep every byte, line names included, also
// those code page 932 does not define; a text edited in the file-info dialog
// is written in 932.
TEST_F(PBefehle, SpeichernUnterBehaeltDieBytesUnbearbeiteterTexte)
{
    constexpr int OffFirmaName = OffPfad - 95;
    MessKopf_P& k = rec().ParKopf;
    test::bytesSetzen(k.MessTexte.Bezeichnung, test::kGbkNicht932);
    test::bytesSetzen(k.MessTexte.Kommentar, QByteArray("\xB5\xBC\xB9\xEC\xEC\xD6"));
    test::bytesSetzen(k.FirmaPfad.FirmaName, QByteArray("\xEC\xD6 AG"));
    test::bytesSetzen(k.LinienKopf_P.LinienName, QByteArray("\xEC\xD6\xEC\xD6 A"));
    QString quelle = pfad("CN.P");
    ASSERT_TRUE(p_DateiSpeichern(quelle));
    const QByteArray vorher = readAll(quelle);
    const QByteArray linienVorher = readAll(quelle + "1");
    ASSERT_TRUE(linienVorher.contains("\xEC\xD6\xEC\xD6 A"));
    auto texte = [](const QByteArray& d) { return d.mid(OffBezeichnung, 225) + d.mid(OffFirmaName, 75); };

    k.DateiStand.Geaendert = 0;
    test::SpracheWaehrend japanisch(7);
    DokumentAnschluss a = anschluss();
    a.dateiInfo = nullptr;
    PDateiBefehle b(MessArt::Parallelitaet, a);
    msg.script.dateiAntworten.push_back(quelle);
    b.oeffnen();
    ASSERT_EQ(uebernommen, 1);
    test::dateiInfoSpeichern(QStringLiteral("FormDateiInfoP"));
    msg.script.dateiAntworten.push_back(pfad("JA.P"));
    b.speichernUnter();
    EXPECT_EQ(texte(readAll(pfad("JA.P"))).toHex(' '), texte(vorher).toHex(' '));
    EXPECT_EQ(readAll(pfad("JA.P1")).toHex(' '), linienVorher.toHex(' '));

    // The operator typed anew: that field in 932, the others as they were.
    test::dateiInfoSpeichern(QStringLiteral("FormDateiInfoP"), 1, QStringLiteral("山田−"));
    msg.script.dateiAntworten.push_back(pfad("JA2.P"));
    b.speichernUnter();
    const QByteArray neu = readAll(pfad("JA2.P"));
    EXPECT_EQ(txt(neu, OffBezeichnung + 75, 75).toHex(' '), pad("\x8E\x52\x93\x63\x81\x7C", 75).toHex(' '));
    EXPECT_EQ(txt(neu, OffBezeichnung, 75), txt(vorher, OffBezeichnung, 75));
    EXPECT_EQ(txt(neu, OffBezeichnung + 150, 75), txt(vorher, OffBezeichnung + 150, 75));
    EXPECT_EQ(txt(neu, OffFirmaName, 75), txt(vorher, OffFirmaName, 75));
}

// A measurement whose line file counts readings above and below the lines'
// MP counts and holds values past the counts: opened and saved as another
// file, the line file is written back byte for byte, and the measurement
// file differs only in what a save writes from the running program (date
// stamp, path, kind text, document state).
TEST_F(PBefehle, ZaehlerDieNichtPassenBleibenBeimOeffnenUndSpeichern)
{
    // Three lines, the first current at saving.
    ParArbeit a = parArbeit();
    const int m = rec().ParKopf.MPBlock.AnzMPs;
    ASSERT_LE(m, 200);
    for (int n = 1; n <= 3; ++n) {
        ASSERT_TRUE(p_SetML(a, n));
        for (int i = 1; i <= m; ++i) {
            rec().ParX.Werte[size_t(i)] = 0.001 * i * n;
            rec().ParY.Werte[size_t(i)] = -0.002 * i;
        }
    }
    ASSERT_TRUE(p_SetML(a, 1));
    QString quelle = pfad("Q.P");
    ASSERT_TRUE(p_DateiSpeichern(quelle));
    QByteArray l = readAll(quelle + "1");
    ASSERT_EQ(l.size(), 3 * 6126);
    auto f64 = [&l](int off, double v) { qToLittleEndian<double>(v, l.data() + off); };
    f64(6126, 2.0);                      // line 2: X counts 2 of its MPs
    f64(6126 + 24, 5.0);
    const int m3 = i16(l, 2 * 6126 + 4042);   // line 3: Y counts 4 past its line
    f64(2 * 6126 + 2016, m3 + 4);
    for (int i = m3 + 1; i <= m3 + 4; ++i)
        f64(2 * 6126 + 2016 + 8 * i, -5.0);
    f64(8 * 251, 5.0);                   // line 1: past its count
    ASSERT_TRUE(writeAll(quelle + "1", l));
    const QByteArray datei = readAll(quelle);

    rec().ParKopf.DateiStand.Geaendert = 0;
    PDateiBefehle b(MessArt::Parallelitaet, anschluss());
    msg.script.boxes.clear();
    msg.script.dateiAntworten.push_back(quelle);
    b.oeffnen();
    ASSERT_EQ(uebernommen, 1);
    // Line 3 counts readings past its line: the user hears it.
    ASSERT_EQ(msg.script.boxes.size(), 1u);
    EXPECT_TRUE(msg.script.boxes[0].text.endsWith(
        DicFormat(8648, {"3", QString::number(m3), QString::number(m3),
                         QString::number(m3 + 4)})))
        << msg.script.boxes[0].text.toStdString();

    msg.script.dateiAntworten.push_back(pfad("K.P"));
    b.speichernUnter();
    ASSERT_TRUE(QFile::exists(pfad("K.P")));
    EXPECT_EQ(readAll(pfad("K.P1")).toHex(' '), l.toHex(' '));
    const QByteArray neu = readAll(pfad("K.P"));
    ASSERT_EQ(neu.size(), datei.size());
    struct Feld { int von, laenge; };
    const Feld frei[] = {{24, 40}, {64, 6}, {OffPfad, 75}, {538, 40}};   // Datum, DateiStand, Pfad, Messart
    QStringList anders;
    for (int i = 0; i < neu.size(); ++i) {
        bool ok = neu[i] == datei[i];
        for (const Feld& f : frei)
            ok = ok || (i >= f.von && i < f.von + f.laenge);
        if (!ok)
            anders << QString::number(i);
    }
    EXPECT_TRUE(anders.isEmpty()) << anders.join(' ').toStdString();
}
