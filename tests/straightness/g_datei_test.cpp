// The straightness file: the current record and the five older layouts,
// checked against the reader and writer of common/roh_geradheit.h, which is written
// from the byte layout tables alone.
#include "g_datei_fixture.h"

using namespace lunqar;
using namespace lunqar::test;

TEST_F(GDatei, GeschriebeneDateiPasstZumLayout)
{
    Messung m = musterMessung(11);
    DateiSatz_G datei;
    QString p = pfad("LINIE1.G") + "   ";
    ASSERT_TRUE(g_DateiSpeichern(GerArbeit{&m.kopf, &m.x, &m.y, nullptr, &datei, 0}, p, false));
    EXPECT_EQ(p, pfad("LINIE1.G")); // trailing blanks trimmed in place
    const QByteArray b = readAll(p);
    ASSERT_EQ(b.size(), 6878);
    EXPECT_EQ(b.left(8), QByteArray("v6301   "));
    EXPECT_FALSE(QFileInfo::exists(p + "$"));
    EXPECT_TRUE(msg.script.boxes.empty());

    const roh::Satz r = roh::lese(roh::V630, b);
    vergleicheAchse(r.x, AchsDatei_G::aus(m.x), 251, "X");
    vergleicheAchse(r.y, AchsDatei_G::aus(m.y), 251, "Y");
    vergleicheKopf(roh::V630, r, m.kopf, 251);
    EXPECT_EQ(r.geaendert, -1);
    EXPECT_EQ(r.bezeichnung, QString(75, QLatin1Char('B')));
    EXPECT_EQ(r.firmaName.trimmed(), QStringLiteral("Fräserei Süd"));

    // And back through the program's reader.
    DateiSatz_G gelesen;
    MessKopf_G live;
    ASSERT_TRUE(geladen(p, gelesen, live));
    EXPECT_EQ(gelesen, datei);
    EXPECT_EQ(live.DateiStand.Geaendert, 0);
    EXPECT_TRUE(msg.script.boxes.empty());
}

TEST_F(GDatei, LiestDieDateiDesUnabhaengigenSchreibers)
{
    for (int n : {2, 17, 251}) {
        const roh::Satz s = roh::musterSatz(roh::V630, n, n);
        const QString p = pfad(QStringLiteral("R%1.G").arg(n));
        ASSERT_TRUE(writeAll(p, roh::schreibe(roh::V630, s)));
        DateiSatz_G datei;
        MessKopf_G live;
        ASSERT_TRUE(geladen(p, datei, live)) << n;
        EXPECT_EQ(datei.Version.voll(), QStringLiteral("v6301   "));
        vergleicheAchse(s.x, datei.X, 251, "X");
        vergleicheAchse(s.y, datei.Y, 251, "Y");
        vergleicheKopf(roh::V630, s, datei.MessKopf_G, 251);
        EXPECT_EQ(s.geaendert, datei.MessKopf_G.DateiStand.Geaendert);
        // Written again, the bytes are the same.
        EXPECT_EQ(g_SatzBytes(datei), roh::schreibe(roh::V630, s));
    }
    EXPECT_TRUE(msg.script.boxes.empty());
}

struct AltFall {
    const roh::Layout* layout;
    int n;
};

class GDateiAlt : public GDatei, public ::testing::WithParamInterface<AltFall> {};

TEST_P(GDateiAlt, WirdNachRueckfrageUmgewandelt)
{
    const roh::Layout& l = *GetParam().layout;
    const int n = GetParam().n;
    const roh::Satz s = roh::musterSatz(l, n, 3);
    const QString p = pfad("ALT.G");
    ASSERT_TRUE(writeAll(p, roh::schreibe(l, s)));
    ASSERT_EQ(QFileInfo(p).size(), l.laenge);

    // Whatever the buffer held before must not show through.
    DateiSatz_G datei;
    datei.X.Werte.fill(-5.0);
    datei.MessKopf_G.DistoPort.DistoON = -1;
    datei.MessKopf_G.MPBlock.ZOffset = 4.0;
    datei.MessKopf_G.OffsetMP = 9;
    MessKopf_G live;
    msg.script.antworten = {MsgAntwort::Yes};
    ASSERT_TRUE(ui::g_DateiOeffnen(puffer(datei, live), p));
    ASSERT_EQ(msg.script.boxes.size(), 1u);
    // One text naming the version, as its language punctuates it.
    EXPECT_EQ(msg.script.boxes[0].text, DicFormat(8728, {QString::fromLatin1(l.name)}));
    EXPECT_EQ(msg.script.boxes[0].stil, MsgStil::Question | MsgStil::YesNoCancel);
    EXPECT_TRUE(msg.script.boxes[0].titel.startsWith("LUNQAR-"));

    const MessKopf_G& k = datei.MessKopf_G;
    vergleicheAchse(s.x, datei.X, n, "X");
    vergleicheAchse(s.y, datei.Y, n, "Y");
    vergleicheKopf(l, s, k, n);
    for (int i = n + 1; i <= 251; ++i) {
        EXPECT_EQ(datei.X.Werte[i], L) << i;
        EXPECT_EQ(datei.Y.Werte[i], L) << i;
    }
    if (l.baudRate < 0) {
        EXPECT_EQ(k.KameraPort.BaudRate.voll(), QStringLiteral("115200,N,8,1"));
    }
    if (l.disto < 0) {
        EXPECT_EQ(k.DistoPort.DistoON, 0);
        EXPECT_EQ(k.DistoPort.DistoPortNr, 0);
    }
    if (l.zOffset < 0) {
        EXPECT_EQ(k.MPBlock.ZOffset, L);
    }
    if (l.offsetMP < 0) {
        EXPECT_EQ(k.OffsetMP, -1);
    }
    // Marked modified, in the live header and in what the caller takes over.
    EXPECT_EQ(live.DateiStand.Geaendert, -1);
    EXPECT_EQ(k.DateiStand.Geaendert, -1);
    // The converter alone gives the same record, without a box.
    DateiSatz_G direkt;
    EXPECT_TRUE(g_DateiKonvertieren(p, direkt));
    EXPECT_EQ(direkt, datei);
    EXPECT_EQ(msg.script.boxes.size(), 1u);
}

TEST_P(GDateiAlt, NeinOderAbbrechenLaesstAllesStehen)
{
    const roh::Layout& l = *GetParam().layout;
    const QString p = pfad("ALT.G");
    ASSERT_TRUE(writeAll(p, roh::schreibe(l, roh::musterSatz(l, GetParam().n, 1))));
    for (int antwort : {MsgAntwort::No, MsgAntwort::Cancel}) {
        msg.script.boxes.clear();
        DateiSatz_G datei;
        datei.X.Werte[7] = 1.5;
        const DateiSatz_G vorher = datei;
        MessKopf_G live;
        msg.script.antworten = {antwort};
        EXPECT_FALSE(ui::g_DateiOeffnen(puffer(datei, live), p));
        EXPECT_EQ(msg.script.boxes.size(), 1u);
        EXPECT_EQ(datei, vorher);
        EXPECT_EQ(live.DateiStand.Geaendert, 0);
    }
}

// Without a user the loader never asks: an older version is reported and
// left untouched, then converted or refused as the caller decides, without a
// box either way.
TEST_P(GDateiAlt, OhneBenutzerKeineFrage)
{
    const roh::Layout& l = *GetParam().layout;
    const QString p = pfad("ALT.G");
    ASSERT_TRUE(writeAll(p, roh::schreibe(l, roh::musterSatz(l, GetParam().n, 1))));
    DateiSatz_G datei;
    datei.X.Werte[7] = 1.5;
    const DateiSatz_G vorher = datei;
    MessKopf_G live;
    for (AltesFormat f : {AltesFormat::Melden, AltesFormat::Ablehnen}) {
        EXPECT_EQ(g_DateiLaden(puffer(datei, live), p, "g_DateiLaden", f),
                  f == AltesFormat::Melden ? LadeBefund::Umwandeln : LadeBefund::Abgelehnt);
        EXPECT_EQ(datei, vorher);
        EXPECT_EQ(live.DateiStand.Geaendert, 0);
    }
    EXPECT_EQ(g_DateiLaden(puffer(datei, live), p, "g_DateiLaden", AltesFormat::Umwandeln), LadeBefund::Geladen);
    EXPECT_EQ(live.DateiStand.Geaendert, -1);
    DateiSatz_G direkt;
    ASSERT_TRUE(g_DateiKonvertieren(p, direkt));
    EXPECT_EQ(datei, direkt);
    EXPECT_TRUE(msg.script.boxes.empty());
    // The window's question names the version the read found.
    GDateiVersion gefunden = GDateiVersion::Unbekannt;
    EXPECT_EQ(g_DateiLaden(puffer(datei, live), p, "g_DateiLaden", AltesFormat::Melden, &gefunden),
              LadeBefund::Umwandeln);
    EXPECT_EQ(g_UmwandelnFrage(gefunden), DicFormat(8728, {QString::fromLatin1(l.name)}));
}

// An older file that cannot be converted (a count its layout cannot hold, a
// count no line has): after Yes a box with OK says which version could not
// be converted, the file and why, in every language; never the question
// again. Nothing is taken over.
TEST_P(GDateiAlt, NichtUmwandelbarSagtVersionDateiUndGrund)
{
    const roh::Layout& l = *GetParam().layout;
    const QString version = QString::fromLatin1(l.name);
    const struct {
        const char* name;
        void (*aendern)(roh::Satz&, int n);
        int grund;
    } faelle[] = {
        {"count past the layout", [](roh::Satz& s, int n) { s.x.werte[0] = n + 1; }, GDateiText::MPAnzahlZuGross},
        {"no MP count", [](roh::Satz& s, int) { s.anzMPs = 0; }, GDateiText::MPAnzahlUngueltig},
    };
    for (const auto& f : faelle) {
        roh::Satz s = roh::musterSatz(l, GetParam().n, 1);
        f.aendern(s, l.n);
        const QString p = pfad(QStringLiteral("Bett 1998 %1.G").arg(QString::fromLatin1(f.name)));
        ASSERT_TRUE(writeAll(p, roh::schreibe(l, s)));
        for (int sprache = 0; sprache < 8; ++sprache) {
            SCOPED_TRACE(::testing::Message() << f.name << ", language " << sprache);
            DicSprache(sprache);
            msg.script.boxes.clear();
            msg.script.antworten = {MsgAntwort::Yes};
            DateiSatz_G datei;
            datei.X.Werte[7] = 1.5;
            const DateiSatz_G vorher = datei;
            MessKopf_G live;
            EXPECT_FALSE(ui::g_DateiOeffnen(puffer(datei, live), p));
            ASSERT_EQ(msg.script.boxes.size(), 2u);
            EXPECT_EQ(msg.script.boxes[0].text, DicFormat(8728, {version}));
            const auto& box = msg.script.boxes[1];
            EXPECT_EQ(box.stil, MsgStil::Exclamation);
            EXPECT_TRUE(box.titel.contains(QStringLiteral(" (g_DateiLaden)"))) << box.titel.toStdString();
            EXPECT_EQ(box.text, DicFormat(8729, {version}) + "\r\n" + DicFormat(8001, {p, DicText(f.grund)}));
            EXPECT_FALSE(box.text.contains(msg.script.boxes[0].text));
            EXPECT_EQ(datei, vorher);
            EXPECT_EQ(live.DateiStand.Geaendert, 0);
        }
    }
    DicSprache(0);
}

INSTANTIATE_TEST_SUITE_P(Versionen, GDateiAlt,
                         ::testing::Values(AltFall{&roh::V501, 11}, AltFall{&roh::V502, 101},
                                           AltFall{&roh::V550, 201}, AltFall{&roh::V602, 7},
                                           AltFall{&roh::V613, 150}),
                         [](const ::testing::TestParamInfo<AltFall>& i) {
                             std::string name;   // "V5.01" -> "V501"
                             for (const char* c = i.param.layout->name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name + "Mit" + std::to_string(i.param.n) + "MPs";
                         });

TEST_F(GDatei, V613HaeltOffsetMPZwischenREF2UndSFak)
{
    roh::Satz s = roh::musterSatz(roh::V613, 9, 0);
    s.ref1 = 3;
    s.ref2 = 8;
    s.offsetMP = 5;
    s.sFak = 3;
    DateiSatz_G d;
    ASSERT_TRUE(g_SatzKonvertieren(roh::schreibe(roh::V613, s), d));
    EXPECT_EQ(d.MessKopf_G.REF1, 3);
    EXPECT_EQ(d.MessKopf_G.REF2, 8);
    EXPECT_EQ(d.MessKopf_G.OffsetMP, 5);
    EXPECT_EQ(d.MessKopf_G.SFak, 3);
}

// A length of no known version is refused with the box that names the file;
// one longer than any version (a sparse 3 GB file as well) is too large, and
// nothing of it is read.
TEST_F(GDatei, UnbekannteLaengen)
{
    // A length between the layouts is of no known version; one past the
    // longest is too large, one short of the shortest (3231) too short or
    // empty: neither names a version.
    const struct { qint64 laenge; int ursache; } faelle[] = {
        {6877, 8401}, {3232, 8401}, {5677, 8401}, {0, 8725}, {1, 8724}, {3230, 8724},
        {6879, 8723}, {7000, 8723}, {13756, 8723}, {3LL << 30, 8723}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.laenge);
        msg.script.boxes.clear();
        const QString p = pfad(QStringLiteral("L%1.G").arg(f.laenge));
        QFile datei(p);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        if (f.laenge < 100000) {
            ASSERT_EQ(datei.write(QByteArray(f.laenge, '\x01')), f.laenge);
        } else {
            ASSERT_TRUE(datei.resize(f.laenge)); // sparse: no room taken
        }
        datei.close();
        EXPECT_EQ(g_VersionAusLaenge(f.laenge), GDateiVersion::Unbekannt);
        DateiSatz_G satz;
        satz.MessKopf_G.SFak = 4;
        const DateiSatz_G vorher = satz;
        MessKopf_G live;
        EXPECT_FALSE(geladen(p, satz, live));
        ASSERT_EQ(msg.script.boxes.size(), 1u);
        EXPECT_EQ(msg.script.boxes[0].text, DicText(1101) + "\r\n" + DicFormat(8001, {p, DicText(f.ursache)}));
        EXPECT_TRUE(msg.script.boxes[0].titel.endsWith(" (g_DateiLaden): 0")) << msg.script.boxes[0].titel.toStdString();
        EXPECT_EQ(msg.script.boxes[0].stil, MsgStil::Exclamation);
        EXPECT_EQ(satz, vorher);
        EXPECT_FALSE(g_DateiKonvertieren(p, satz));
        QFile::remove(p);
    }
}

TEST_F(GDatei, FehlendeDateiWirdNichtAngelegt)
{
    const QString p = pfad("GIBTESNICHT.G");
    DateiSatz_G datei;
    MessKopf_G live;
    EXPECT_FALSE(geladen(p, datei, live));
    EXPECT_FALSE(QFileInfo::exists(p));
    ASSERT_EQ(msg.script.boxes.size(), 1u);
    EXPECT_TRUE(msg.script.boxes[0].titel.contains("(g_DateiLaden): "));
    EXPECT_FALSE(g_DateiKonvertieren(p, datei));
    EXPECT_FALSE(QFileInfo::exists(p));
    // A folder is no file either.
    EXPECT_FALSE(geladen(dir.path(), datei, live));
}

// A FIFO, a folder, a link to a device or a link loop picked as a
// straightness file is refused at once with the load message, by the loader
// and by the converter: the program never waits for a FIFO's writer. What is
// there but is no file is named with its path.
TEST_F(GDatei, KeineRegulaereDateiWirdSofortAbgelehnt)
{
    for (test::KeineDatei art : test::KeineDateien) {
        SCOPED_TRACE(test::keineDateiName(art));
        const QString p = pfad(QStringLiteral("%1.G").arg(QString::fromLatin1(test::keineDateiName(art))));
        ASSERT_TRUE(test::keineDateiAnlegen(p, art));
        test::FifoWache wache({p});
        msg.script.boxes.clear();
        DateiSatz_G datei;
        datei.MessKopf_G.MessTexte.Bediener = "unberuehrt";
        const DateiSatz_G vorher = datei;
        MessKopf_G live;
        EXPECT_EQ(g_DateiLaden(puffer(datei, live), p, "g_DateiLaden", AltesFormat::Umwandeln), LadeBefund::Abgelehnt);
        EXPECT_FALSE(g_DateiKonvertieren(p, datei));
        EXPECT_FALSE(wache.hatGeweckt());
        EXPECT_EQ(datei, vorher);
        ASSERT_EQ(msg.script.boxes.size(), 1u);
        EXPECT_EQ(msg.script.boxes[0].stil, MsgStil::Exclamation);
        EXPECT_TRUE(msg.script.boxes[0].titel.contains("(g_DateiLaden): "));
        EXPECT_TRUE(msg.script.boxes[0].text.startsWith(DicText(1101) + "\r\n"));
        if (test::istSonderdatei(art)) {
            EXPECT_EQ(msg.script.boxes[0].text, DicText(1101) + "\r\n" + DicFormat(8052, {p}));
        }
    }
}

TEST_F(GDatei, TextExportNebenDerDatei)
{
    Messung m = musterMessung(3);
    DateiSatz_G datei;
    QString p = pfad("A.G");
    ASSERT_TRUE(g_DateiSpeichern(GerArbeit{&m.kopf, &m.x, &m.y, nullptr, &datei, 0}, p, true));
    const QByteArray erst = readAll(p + "$");
    ASSERT_FALSE(erst.isEmpty());
    EXPECT_TRUE(erst.endsWith("\r\n\r\n"));
    // A second save replaces it.
    m.kopf.MessTexte.Bediener = "Zweiter";
    ASSERT_TRUE(g_DateiSpeichern(GerArbeit{&m.kopf, &m.x, &m.y, nullptr, &datei, 0}, p, true));
    const QByteArray zweit = readAll(p + "$");
    EXPECT_TRUE(zweit.contains("Zweiter"));
    EXPECT_FALSE(zweit.contains("\tAna\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(GDatei, FehlgeschlagenesSpeichernBehaeltDieAlteDatei)
{
    Messung m = musterMessung(5);
    DateiSatz_G datei;
    QString p = pfad("B.G");
    ASSERT_TRUE(g_DateiSpeichern(GerArbeit{&m.kopf, &m.x, &m.y, nullptr, &datei, 0}, p, true));
    const QByteArray alt = readAll(p);
    const QByteArray altText = readAll(p + "$");

    // The disk fills up half-way through the record.
    SetzeSchreibHaken([](qint64 n) { return n / 2; });
    m.x.Werte[1] = 4.0;
    const AchsDaten_G xVorher = m.x;
    EXPECT_FALSE(g_DateiSpeichern(GerArbeit{&m.kopf, &m.x, &m.y, nullptr, &datei, 0}, p, true));
    SetzeSchreibHaken(nullptr);
    EXPECT_EQ(readAll(p), alt);
    EXPECT_EQ(readAll(p + "$"), altText); // no text export after a failed save
    EXPECT_EQ(m.x, xVorher);
    ASSERT_EQ(msg.script.boxes.size(), 1u);
    EXPECT_TRUE(msg.script.boxes[0].titel.endsWith(" (g_DateiSpeichern): 61"));
    EXPECT_EQ(msg.script.boxes[0].stil, MsgStil::Exclamation);
    EXPECT_TRUE(msg.script.boxes[0].text.contains("\r\n"));
    // Nothing is left beside the target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

    // A folder that does not exist.
    msg.script.boxes.clear();
    QString q = pfad("fehlt/C.G");
    EXPECT_FALSE(g_DateiSpeichern(GerArbeit{&m.kopf, &m.x, &m.y, nullptr, &datei, 0}, q, false));
    ASSERT_EQ(msg.script.boxes.size(), 1u);
    EXPECT_TRUE(msg.script.boxes[0].titel.endsWith(" (g_DateiSpeichern): 76"));

    // The text export alone failing: the record is saved, the old export kept.
    msg.script.boxes.clear();
    int aufruf = 0;
    SetzeSchreibHaken([&aufruf](qint64 n) { return ++aufruf == 1 ? n : n - 1; });
    EXPECT_TRUE(g_DateiSpeichern(GerArbeit{&m.kopf, &m.x, &m.y, nullptr, &datei, 0}, p, true));
    SetzeSchreibHaken(nullptr);
    EXPECT_NE(readAll(p), alt);
    EXPECT_EQ(readAll(p).size(), 6878);
    EXPECT_EQ(readAll(p + "$"), altText);
    ASSERT_EQ(msg.script.boxes.size(), 1u);
    EXPECT_TRUE(msg.script.boxes[0].titel.endsWith(" (g_AsciiDateiSpeichern): 61"));
    // The box says the measurement itself is saved.
    EXPECT_TRUE(msg.script.boxes[0].text.startsWith(DicText(1102) + "\r\n"
                                                    + DicFormat(8745, {QDir::toNativeSeparators(p + "$")}) + "\r\n"))
        << msg.script.boxes[0].text.toStdString();

    // A dictionary that gives no wording for a label: the record is saved,
    // the old export kept, and the box says why.
    msg.script.boxes.clear();
    {
        const WoerterbuchOhne ohne({3019});
        ASSERT_TRUE(ohne.gueltig());
        EXPECT_TRUE(g_DateiSpeichern(GerArbeit{&m.kopf, &m.x, &m.y, nullptr, &datei, 0}, p, true));
        ASSERT_EQ(msg.script.boxes.size(), 1u);
        EXPECT_TRUE(msg.script.boxes[0].text.contains(DicFormat(8745, {QDir::toNativeSeparators(p + "$")})));
        EXPECT_TRUE(msg.script.boxes[0].text.contains(DicText(8747)));
    }
    EXPECT_EQ(readAll(p + "$"), altText);
}
