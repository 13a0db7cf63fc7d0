// The straightness file: the current record and the five older layouts,
// checked against the reader and writer of common/roh_geradheit.h, which is written
// from the byte layout tables alone.
#include "common/roh_geradheit.h"
#include "common/keine_datei.h"
#include "common/test_support.h"

#include "core/leerwert.h"
#include "core/dictionary.h"
#include "core/message_service.h"
#include "straightness/g_auswertung.h"
#include "straightness/g_datei.h"
#include "straightness/ui/g_datei_oeffnen.h"
#include "core/sicher_schreiben.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cctype>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

using namespace lunqar;
using lunqar::test::readAll;
using lunqar::test::writeAll;

namespace {

constexpr double L = LeerWert;

// The loader's context around a buffer and a header of the test's own, as
// the statistics set and the parallelism import build it: no axes, no
// distance readings.
GerArbeit puffer(DateiSatz_G& datei, MessKopf_G& live)
{
    return GerArbeit{.kopf = &live, .datei = &datei};
}

// The loader as a caller without a user calls it: no question, an older
// version reported.
bool geladen(const QString& p, DateiSatz_G& datei, MessKopf_G& live)
{
    return g_DateiLaden(puffer(datei, live), p) == LadeBefund::Geladen;
}

// ---- comparing the program's record with the independent one --------------

void vergleicheAchse(const roh::Achse& r, const AchsDatei_G& a, int n, const char* name)
{
    SCOPED_TRACE(name);
    for (int i = 0; i <= n; ++i)
        EXPECT_EQ(std::memcmp(&r.werte[i], &a.Werte[i], 8), 0) << "Werte(" << i << ")";
    EXPECT_EQ(r.handBereich, a.Bereich.HandBereich);
    EXPECT_EQ(r.letzterBereich, a.Bereich.LetzterBereich);
    EXPECT_EQ(r.bereichModus, a.Bereich.BereichModus);
    EXPECT_EQ(r.numZoomX, a.Bereich.NumZoomX);
    EXPECT_EQ(r.numZoomY, a.Bereich.NumZoomY);
    const StatBlock_G& s = a.StatBlock_G;
    EXPECT_EQ(r.mittel, s.Mittel);
    EXPECT_EQ(r.sigma, s.Sigma);
    EXPECT_EQ(r.max, s.Max);
    EXPECT_EQ(r.min, s.Min);
    EXPECT_EQ(r.toleranzBezug, s.ToleranzBezug);
    EXPECT_EQ(r.gesamt, s.Gesamt);
    EXPECT_EQ(r.wertPro, s.WertPro);
    EXPECT_EQ(r.proEinheit, s.ProEinheit);
    EXPECT_EQ(r.reserviert, s.Reserve);
    EXPECT_EQ(r.lokalMax, s.LokalMax);
    EXPECT_EQ(r.lokalLaenge, s.LokalLaenge);
    EXPECT_EQ(r.lokalStartMP, s.LokalStartMP);
}

QString P(const QString& s, int n)
{
    return s.leftJustified(n, QLatin1Char(' '), true);
}

// Every header field the layout holds. n: the MPs compared (Werte and Z).
void vergleicheKopf(const roh::Layout& l, const roh::Satz& r, const MessKopf_G& k, int n)
{
    const auto& a = k.AnzeigeSchalter_G;
    const int anzeige[6] = {a.Gitter, a.x, a.s, a.R, a.t, a.SigmaMP};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(r.anzeige[i], anzeige[i]) << "AnzeigeSchalter " << i;
    EXPECT_EQ(P(r.datum, 40), k.DateiStand.Datum.voll());
    EXPECT_EQ(r.dateiInfoIndex, k.DateiStand.DateiInfoIndex);
    EXPECT_EQ(r.dateiStatus, k.DateiStand.DateiStatus);
    const auto& d = k.DruckSchalter_G;
    const int druck[4] = {d.XDiagramm, d.YDiagramm, d.XTabelle, d.YTabelle};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(r.druck[i], druck[i]) << "DruckSchalter " << i;
    const auto& p = k.KameraPort;
    EXPECT_EQ(r.portNr, p.PortNr);
    if (l.baudRate >= 0) {
        EXPECT_EQ(P(r.baudRate, 12), p.BaudRate.voll());
    }
    EXPECT_EQ(P(r.kameraId, 1), p.KameraID.voll());
    EXPECT_EQ(r.montage, p.Montage);
    EXPECT_EQ(P(r.filter, 1), p.Filter.voll());
    EXPECT_EQ(r.montage1, p.Montage1);
    EXPECT_EQ(r.montageN, p.MontageN);
    EXPECT_EQ(P(r.filter1, 1), p.Filter1.voll());
    EXPECT_EQ(P(r.filterN, 1), p.FilterN.voll());
    if (l.disto >= 0) {
        EXPECT_EQ(r.distoPortNr, k.DistoPort.DistoPortNr);
        EXPECT_EQ(P(r.distoBaudRate, 12), k.DistoPort.DistoBaudRate.voll());
        EXPECT_EQ(r.distoOn, k.DistoPort.DistoON);
        EXPECT_EQ(P(r.distoReserve, 1), k.DistoPort.Reserve.voll());
    }
    EXPECT_EQ(P(r.firmaName, 75), k.FirmaPfad.FirmaName.voll());
    EXPECT_EQ(P(r.firmaReserve, 20), k.FirmaPfad.Reserve.voll());
    EXPECT_EQ(P(r.pfad, 75), k.FirmaPfad.Pfad.voll());
    EXPECT_EQ(r.asciiDatei, k.FirmaPfad.AsciiDatei);
    EXPECT_EQ(P(r.bezeichnung, 75), k.MessTexte.Bezeichnung.voll());
    EXPECT_EQ(P(r.bediener, 75), k.MessTexte.Bediener.voll());
    EXPECT_EQ(P(r.kommentar, 75), k.MessTexte.Kommentar.voll());
    EXPECT_EQ(P(r.messartText, 40), k.MessTexte.Messart.voll());
    EXPECT_EQ(r.nkStellen, k.NKStellen);
    EXPECT_EQ(r.messart, k.Messart);
    EXPECT_EQ(r.ref1, k.REF1);
    EXPECT_EQ(r.ref2, k.REF2);
    if (l.offsetMP >= 0) {
        EXPECT_EQ(r.offsetMP, k.OffsetMP);
    }
    EXPECT_EQ(r.sFak, k.SFak);
    EXPECT_EQ(r.aktMP, k.MPBlock.AktMP);
    EXPECT_EQ(r.distanz, k.MPBlock.Distanz);
    EXPECT_EQ(r.anzMPs, k.MPBlock.AnzMPs);
    for (int i = 0; i <= n; ++i)
        EXPECT_EQ(r.z[i], k.MPBlock.Z[i]) << "Z(" << i << ")";
    EXPECT_EQ(r.mpAbstand, k.MPBlock.MPAbstand);
    if (l.zOffset >= 0) {
        EXPECT_EQ(r.zOffset, k.MPBlock.ZOffset);
    }
    const auto& ad = k.AdaptParameter;
    EXPECT_EQ(r.beta5, ad.Beta5);
    EXPECT_EQ(r.beta1, ad.Beta1);
    EXPECT_EQ(r.xGen, ad.X_Genauigkeit);
    EXPECT_EQ(r.yGen, ad.Y_Genauigkeit);
    EXPECT_EQ(r.messZeitMin, ad.MessZeitMin);
    EXPECT_EQ(r.messZeitMax, ad.MessZeitMax);
    EXPECT_EQ(r.autoAdapt, ad.AutoAdapt);
}

// A live measurement built through the program's own records.
struct Messung {
    AchsDaten_G x, y;
    MessKopf_G kopf;
};

Messung musterMessung(int n)
{
    Messung m;
    m.x.Werte.fill(L);
    m.y.Werte.fill(L);
    m.x.Werte[0] = m.y.Werte[0] = n;
    for (int i = 1; i <= n; ++i) {
        m.x.Werte[i] = 0.001 * i - 0.0137;
        m.y.Werte[i] = i == 2 ? L : -0.002 * i;
        m.kopf.MPBlock.Z[i] = 125.0 * (i - 1);
    }
    m.x.Offset = 0.5; // not stored
    m.x.Bereich = {0.02, 0.01, 1, -1, 0};
    m.y.Bereich = {0.05, 0.0, 2, 0, -1};
    m.x.StatBlock_G.Gesamt = 0.02;
    m.x.StatBlock_G.WertPro = 0.005;
    m.x.StatBlock_G.ProEinheit = 250.0;
    m.x.StatBlock_G.LokalStartMP = 32767;
    m.y.StatBlock_G.ToleranzBezug = 2;
    m.y.StatBlock_G.Reserve = 1.25;
    auto& k = m.kopf;
    k.AnzeigeSchalter_G.Gitter = -1;
    k.DateiStand.Datum = "12.03 2024 / 08:15:00";
    k.DateiStand.DateiStatus = 2;
    k.DateiStand.Geaendert = -1;
    k.DruckSchalter_G.YTabelle = -1;
    k.KameraPort.PortNr = 4;
    k.KameraPort.BaudRate = "115200,N,8,1";
    k.KameraPort.KameraID = "0";
    k.KameraPort.Montage = 1;
    k.KameraPort.Filter = "2";
    k.DistoPort.DistoPortNr = 6;
    k.DistoPort.DistoON = -1;
    k.FirmaPfad.FirmaName = QStringLiteral("Fräserei Süd");
    k.FirmaPfad.Pfad = "C:\\LunqarFiles\\*.G";
    k.FirmaPfad.AsciiDatei = -1;
    k.MessTexte.Bezeichnung = QString(80, QLatin1Char('B')); // cut to 75
    k.MessTexte.Bediener = "Ana";
    k.MessTexte.Kommentar = "?";
    k.MessTexte.Messart = "LUNQAR-Geradheit";
    k.NKStellen = 3;
    k.Messart = 1;
    k.REF1 = 1;
    k.REF2 = static_cast<Integer>(n);
    k.OffsetMP = -1;
    k.SFak = 1;
    k.MPBlock.AktMP = 2;
    k.MPBlock.Distanz = 125.0 * (n - 1);
    k.MPBlock.AnzMPs = static_cast<Integer>(n);
    k.MPBlock.MPAbstand = 125.0;
    k.MPBlock.ZOffset = L;
    k.AdaptParameter.Beta5 = -1;
    k.AdaptParameter.X_Genauigkeit = 0.01;
    k.AdaptParameter.Y_Genauigkeit = 0.01;
    k.AdaptParameter.MessZeitMin = 2;
    k.AdaptParameter.MessZeitMax = 10;
    return m;
}

class GDatei : public ::testing::Test {
protected:
    // Messages and titles are read from the dictionary, in German.
    void SetUp() override
    {
        ASSERT_TRUE(DicOeffnen(test::binPath(QStringLiteral("lunqar.db"))));
        DicSprache(0);
    }
    QTemporaryDir dir;
    ScopedMessages msg;
    QString pfad(const QString& name) const { return dir.filePath(name); }
};

} // namespace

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
}

// ---- bad input -------------------------------------------------------------

namespace {

// Geladen: loaded without a word beyond the version question, the record
// whole (counts of the readings that disagree with the MP count included).
// Gemeldet: the same, and the user told of readings counted past the line.
enum class Erwartung { Geladen, Korrigiert, Gemeldet, Abgelehnt };

struct SchlechteDatei {
    const char* name;
    const roh::Layout* layout;
    std::function<void(roh::Satz&)> aendern;
    std::function<void(QByteArray&)> roh = nullptr;
    Erwartung erwartung;
};

const SchlechteDatei SchlechteDateien[] = {
    {"unveraendert", &roh::V630, [](roh::Satz&) {}, nullptr, Erwartung::Geladen},
    {"Werte(0) X 252", &roh::V630, [](roh::Satz& s) { s.x.werte[0] = 252; }, nullptr, Erwartung::Abgelehnt},
    // Counts of the readings that disagree with the MP count (12): kept, and
    // the readings are what they count within the line.
    {"Werte(0) X 251", &roh::V630, [](roh::Satz& s) { s.x.werte[0] = 251; }, nullptr, Erwartung::Geladen},
    {"Werte(0) X 251, ein Wert dahinter", &roh::V630,
     [](roh::Satz& s) {
         s.x.werte[0] = 251;
         s.x.werte[251] = 0.5;
     },
     nullptr, Erwartung::Gemeldet},
    // A value past both counts was no reading of the file.
    {"Werte(0) gleich AnzMPs, Wert dahinter", &roh::V630, [](roh::Satz& s) { s.x.werte[40] = 0.5; }, nullptr,
     Erwartung::Geladen},
    {"Werte(0) X 200, Werte dahinter", &roh::V630,
     [](roh::Satz& s) {
         s.x.werte[0] = 200;
         for (int i = 13; i <= 200; ++i)
             s.x.werte[i] = 5.0;
     },
     nullptr, Erwartung::Gemeldet},
    // Below the MP count (the distance meter lengthened the line): no news.
    {"Werte(0) Y 5", &roh::V630, [](roh::Satz& s) { s.y.werte[0] = 5; }, nullptr, Erwartung::Geladen},
    {"Werte(0) X 11.5", &roh::V630, [](roh::Satz& s) { s.x.werte[0] = 11.5; }, nullptr, Erwartung::Geladen},
    {"V6.13 Werte(0) 200, Werte dahinter", &roh::V613,
     [](roh::Satz& s) {
         s.x.werte[0] = 200;
         for (int i = 13; i <= 200; ++i)
             s.x.werte[i] = s.y.werte[i] = 5.0;
     },
     nullptr, Erwartung::Gemeldet},
    {"V5.01 Werte(0) 101", &roh::V501, [](roh::Satz& s) { s.x.werte[0] = 101; }, nullptr, Erwartung::Geladen},
    {"V5.01 Werte(0) 101, ein Wert dahinter", &roh::V501,
     [](roh::Satz& s) {
         s.x.werte[0] = 101;
         s.x.werte[60] = 0.5;
     },
     nullptr, Erwartung::Gemeldet},
    {"AnzMPs 11, Werte(0) 12", &roh::V630, [](roh::Satz& s) { s.anzMPs = 11; s.aktMP = 11; }, nullptr,
     Erwartung::Gemeldet},
    {"Werte(0) Y 1e300", &roh::V630, [](roh::Satz& s) { s.y.werte[0] = 1e300; }, nullptr, Erwartung::Abgelehnt},
    {"Werte(0) X -1", &roh::V630, [](roh::Satz& s) { s.x.werte[0] = -1; }, nullptr, Erwartung::Abgelehnt},
    {"Werte(0) X NaN", &roh::V630, [](roh::Satz& s) { s.x.werte[0] = std::nan(""); }, nullptr,
     Erwartung::Abgelehnt},
    {"Werte(0) Y unendlich", &roh::V630, [](roh::Satz& s) { s.y.werte[0] = INFINITY; }, nullptr,
     Erwartung::Abgelehnt},
    {"AnzMPs negativ", &roh::V630, [](roh::Satz& s) { s.anzMPs = -5; }, nullptr, Erwartung::Abgelehnt},
    {"AnzMPs 0", &roh::V630, [](roh::Satz& s) { s.anzMPs = 0; }, nullptr, Erwartung::Abgelehnt},
    {"AnzMPs 1", &roh::V630, [](roh::Satz& s) { s.anzMPs = 1; }, nullptr, Erwartung::Abgelehnt},
    {"AnzMPs 252", &roh::V630, [](roh::Satz& s) { s.anzMPs = 252; }, nullptr, Erwartung::Abgelehnt},
    {"AnzMPs 32767", &roh::V630, [](roh::Satz& s) { s.anzMPs = 32767; }, nullptr, Erwartung::Abgelehnt},
    {"REF1 0", &roh::V630, [](roh::Satz& s) { s.ref1 = 0; }, nullptr, Erwartung::Korrigiert},
    {"REF2 hinter der Linie", &roh::V630, [](roh::Satz& s) { s.ref2 = 300; }, nullptr, Erwartung::Korrigiert},
    {"REF2 negativ", &roh::V630, [](roh::Satz& s) { s.ref2 = -32768; }, nullptr, Erwartung::Korrigiert},
    {"AktMP 0", &roh::V630, [](roh::Satz& s) { s.aktMP = 0; }, nullptr, Erwartung::Korrigiert},
    {"OffsetMP 999", &roh::V630, [](roh::Satz& s) { s.offsetMP = 999; }, nullptr, Erwartung::Korrigiert},
    {"V5.01 Werte(0) 102", &roh::V501, [](roh::Satz& s) { s.x.werte[0] = 102; }, nullptr, Erwartung::Abgelehnt},
    {"V5.50 Werte(0) 202", &roh::V550, [](roh::Satz& s) { s.x.werte[0] = 202; }, nullptr, Erwartung::Abgelehnt},
    {"V6.13 Werte(0) NaN", &roh::V613, [](roh::Satz& s) { s.x.werte[0] = std::nan(""); }, nullptr,
     Erwartung::Abgelehnt},
    {"V6.02 AnzMPs -7", &roh::V602, [](roh::Satz& s) { s.anzMPs = -7; }, nullptr, Erwartung::Abgelehnt},
    {"V5.02 REF2 400", &roh::V502, [](roh::Satz& s) { s.ref2 = 400; }, nullptr, Erwartung::Korrigiert},
    {"Zufallsbytes", &roh::V630, [](roh::Satz&) {},
     [](QByteArray& b) {
         quint32 z = 12345;
         for (auto& c : b) {
             z = z * 1103515245u + 12345u;
             c = static_cast<char>(z >> 24);
         }
     },
     Erwartung::Abgelehnt},
    {"alles 0xFF", &roh::V630, [](roh::Satz&) {}, [](QByteArray& b) { b.fill('\xFF'); }, Erwartung::Abgelehnt},
    {"alles 0", &roh::V630, [](roh::Satz&) {}, [](QByteArray& b) { b.fill('\0'); }, Erwartung::Abgelehnt},
    {"V5.01 alles 0xFF", &roh::V501, [](roh::Satz&) {}, [](QByteArray& b) { b.fill('\xFF'); },
     Erwartung::Abgelehnt},
};

} // namespace

TEST_F(GDatei, SchlechteDateienTabelle)
{
    for (const SchlechteDatei& f : SchlechteDateien) {
        SCOPED_TRACE(f.name);
        roh::Satz s = roh::musterSatz(*f.layout, 12, 2);
        f.aendern(s);
        QByteArray b = roh::schreibe(*f.layout, s);
        if (f.roh)
            f.roh(b);
        const QString p = pfad("SCHLECHT.G");
        ASSERT_TRUE(writeAll(p, b));

        msg.script.boxes.clear();
        msg.script.antworten = {MsgAntwort::Yes};
        DateiSatz_G datei;
        datei.MessKopf_G.MessTexte.Bediener = "unberuehrt";
        const DateiSatz_G vorher = datei;
        MessKopf_G live;
        const bool ok = ui::g_DateiOeffnen(puffer(datei, live), p);
        const bool alt = f.layout != &roh::V630;
        const std::size_t fragen = alt ? 1 : 0;
        // The record as the file holds it: the counts and what lies past
        // them kept (a current file byte for byte, an older one converted
        // whole).
        auto ganz = [&] {
            if (alt) {
                EXPECT_EQ(datei.X.Werte[0], s.x.werte[0]);
                EXPECT_EQ(datei.Y.Werte[0], s.y.werte[0]);
                for (int i = 1; i <= f.layout->n; ++i)
                    EXPECT_EQ(datei.X.Werte[static_cast<std::size_t>(i)], s.x.werte[static_cast<std::size_t>(i)]) << i;
            } else {
                EXPECT_EQ(g_SatzBytes(datei).toHex(' '), b.toHex(' '));
            }
        };
        switch (f.erwartung) {
        case Erwartung::Geladen:
            EXPECT_TRUE(ok);
            EXPECT_EQ(msg.script.boxes.size(), fragen);
            ganz();
            break;
        case Erwartung::Korrigiert: {
            EXPECT_TRUE(ok);
            ASSERT_EQ(msg.script.boxes.size(), fragen + 1);
            const MessKopf_G& k = datei.MessKopf_G;
            const int n = k.MPBlock.AnzMPs;
            EXPECT_TRUE(k.REF1 >= 1 && k.REF1 <= n);
            EXPECT_TRUE(k.REF2 >= 1 && k.REF2 <= n);
            EXPECT_TRUE(k.MPBlock.AktMP >= 1 && k.MPBlock.AktMP <= n);
            EXPECT_TRUE(k.OffsetMP == -1 || (k.OffsetMP >= 1 && k.OffsetMP <= n));
            // The readings are all still there.
            vergleicheAchse(s.x, datei.X, 12, "X");
            break;
        }
        case Erwartung::Gemeldet: {
            // Readings counted past the line: loaded, the user told they are
            // not shown.
            EXPECT_TRUE(ok);
            ASSERT_EQ(msg.script.boxes.size(), fragen + 1);
            const int n = datei.MessKopf_G.MPBlock.AnzMPs;
            EXPECT_EQ(msg.script.boxes.back().text,
                      DicFormat(8649, {QString::number(n), QString::number(s.x.werte[0]),
                                       QString::number(s.y.werte[0])}));
            EXPECT_EQ(msg.script.boxes.back().titel, DicText(8020));
            ganz();
            break;
        }
        case Erwartung::Abgelehnt:
            EXPECT_FALSE(ok);
            EXPECT_EQ(datei, vorher);
            EXPECT_EQ(live.DateiStand.Geaendert, 0);
            ASSERT_EQ(msg.script.boxes.size(), fragen + 1);
            EXPECT_EQ(msg.script.boxes.back().stil, MsgStil::Exclamation);
            EXPECT_TRUE(msg.script.boxes.back().titel.contains("(g_DateiLaden): "));
            break;
        }
        // Whatever the file, the byte-level reader never accepts a count
        // that would index past the arrays.
        DateiSatz_G roh2;
        if (g_SatzAusBytes(b, roh2) || g_SatzKonvertieren(b, roh2)) {
            for (const AchsDatei_G* a : {&roh2.X, &roh2.Y})
                EXPECT_TRUE(a->Werte[0] >= 0 && a->Werte[0] <= 251);
            EXPECT_TRUE(roh2.MessKopf_G.MPBlock.AnzMPs >= 2 && roh2.MessKopf_G.MPBlock.AnzMPs <= 251);
        }
    }
}

// A file whose X count (200) exceeds its MP count (11): the readings past the
// line are drawn nowhere and set no range either, in the current version and
// in an older one after the question.
TEST_F(GDatei, WertePastDerLinieSetzenKeinenBereich)
{
    for (const roh::Layout* l : {&roh::V630, &roh::V613}) {
        SCOPED_TRACE(l->name);
        roh::Satz s = roh::musterSatz(*l, 11, 2);
        s.x.werte[0] = 200;
        for (int i = 12; i <= 200; ++i)
            s.x.werte[static_cast<std::size_t>(i)] = 5.0;
        const QString p = pfad("ZAEHLER.G");
        ASSERT_TRUE(writeAll(p, roh::schreibe(*l, s)));
        msg.script.boxes.clear();
        msg.script.antworten = {MsgAntwort::Yes};
        DateiSatz_G datei;
        MessKopf_G live;
        ASSERT_TRUE(ui::g_DateiOeffnen(puffer(datei, live), p));
        ASSERT_FALSE(msg.script.boxes.empty());
        EXPECT_EQ(msg.script.boxes.back().text, DicFormat(8649, {"11", "200", "11"}));

        AchsDaten_G x;
        datei.X.nach(x);
        MessKopf_G kopf = datei.MessKopf_G;
        kopf.Messart = 0;
        x.Bereich.BereichModus = 0;
        double r = 0.0;
        g_BereichBerechnen(kopf, x, r, 0);
        double groesster = 0.0;
        for (int i = 1; i <= 11; ++i)
            if (s.x.werte[static_cast<std::size_t>(i)] != LeerWert)
                groesster = std::max(groesster, std::fabs(s.x.werte[static_cast<std::size_t>(i)]));
        EXPECT_LT(r, 1.0);
        EXPECT_GE(r, groesster);
        // And the evaluation counts eleven points.
        MPFeld d;
        d.fill(LeerWert);
        g_AbweichungBerechnen(0, x, d, kopf, 0);
        EXPECT_EQ(d[0], 11.0);
    }
}

// An old file measured with the distance meter: the line grew past the X
// count, which stayed where it was, and the old record holds points there.
// The conversion takes the record whole, without a word beyond the version
// question: the counts stay, so the readings are the eight they count, and
// what lies past them (with its positions) is carried as it was.
TEST_F(GDatei, AlteDistoDateiBehaeltIhreZaehlerUndWasDahinterLiegt)
{
    for (const roh::Layout* l : {&roh::V501, &roh::V550, &roh::V613}) {
        SCOPED_TRACE(l->name);
        roh::Satz s = roh::musterSatz(*l, 12, 2);
        s.x.werte[0] = 8;
        s.y.werte[0] = 8;
        const QString p = pfad("DISTO.G");
        ASSERT_TRUE(writeAll(p, roh::schreibe(*l, s)));
        msg.script.boxes.clear();
        msg.script.antworten = {MsgAntwort::Yes};
        DateiSatz_G datei;
        MessKopf_G live;
        ASSERT_TRUE(ui::g_DateiOeffnen(puffer(datei, live), p));
        EXPECT_EQ(msg.script.boxes.size(), 1u); // the version question only
        ASSERT_EQ(datei.MessKopf_G.MPBlock.AnzMPs, 12);
        EXPECT_EQ(datei.X.Werte[0], 8.0);
        EXPECT_EQ(datei.Y.Werte[0], 8.0);
        for (int i = 1; i <= 12; ++i) {
            const auto k = static_cast<std::size_t>(i);
            EXPECT_EQ(datei.X.Werte[k], s.x.werte[k]) << i;
            EXPECT_EQ(datei.Y.Werte[k], s.y.werte[k]) << i;
            EXPECT_EQ(datei.MessKopf_G.MPBlock.Z[k], s.z[k]) << i;
        }
        AchsDaten_G x;
        datei.X.nach(x);
        MPFeld d;
        g_AbweichungBerechnen(0, x, d, datei.MessKopf_G, 0);
        EXPECT_EQ(d[0], 8.0);
        for (int i = 9; i <= 12; ++i)
            EXPECT_EQ(d[static_cast<std::size_t>(i)], LeerWert) << i;
    }
}

TEST_F(GDatei, AbgeschnitteneUndUeberlangeBytes)
{
    const QByteArray voll = roh::schreibe(roh::V630, roh::musterSatz(roh::V630, 20, 1));
    DateiSatz_G d;
    for (int laenge : {0, 1, 8, 4252, 6877}) {
        EXPECT_FALSE(g_SatzAusBytes(voll.left(laenge), d)) << laenge;
        EXPECT_FALSE(g_SatzKonvertieren(voll.left(laenge), d)) << laenge;
    }
    EXPECT_FALSE(g_SatzAusBytes(voll + "x", d));
    EXPECT_TRUE(g_SatzAusBytes(voll, d));
}
