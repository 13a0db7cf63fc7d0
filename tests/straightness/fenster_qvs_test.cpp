// The multi-segment mode of the straightness window against the simulator:
// the start and its failure, a shaft measured in three segments with the
// beam placed per MP, the segment files and the joined line, the distance
// meter in segment mode (plain and adaptive), loading a segment file,
// ending without joining, and the grid's captions clear of their borders.
#include "common/fenster_sim.h"
#include "common/beschriftung.h"
#include "common/fremde_bytes.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/profile.h"
#include "core/ui/main_window.h"
#include "core/ui/twips.h"
#include "straightness/g_datei.h"
#include "straightness/g_qvs.h"
#include "straightness/ui/datei_info.h"
#include "straightness/ui/form_geradheit.h"
#include "straightness/ui/qvs_gitter.h"
#include "straightness/ui/qvs_liste.h"
#include "straightness/ui/qvs_modus.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QToolBar>

#include <cmath>
#include <cstring>
#include <vector>

namespace lunqar::test {
namespace {

using ui::FormGeradheit;
using ui::QvsTaste;

constexpr double L = LeerWert;

class QvsFenster : public FensterTest {
protected:
    void SetUp() override
    {
        FensterTest::SetUp();
        mehrsegmentEinstellen();
        ui::QvsModus::dateiInfo() = [this](const QString& titel) {
            infoTitel << titel;
            return infoAntwort;
        };
    }
    void TearDown() override
    {
        ui::QvsModus::dateiInfo() = nullptr;
        FensterTest::TearDown();
    }

    // MULTI_SEGM pressed; true once the mode runs (or the start gave up).
    bool modusStarten(FormGeradheit* f)
    {
        QAction* k = f->knopf("MULTI_SEGM");
        if (!k || !k->isVisible() || !k->isEnabled())
            return false;
        const size_t vorher = m_msgs.script.boxes.size();
        k->trigger();
        return warten([&] { return m_msgs.script.boxes.size() > vorher; });
    }
    // The beam placed, then the receiver's key: the reading goes into the
    // current segment MP, which then steps on.
    bool messen(FormGeradheit* f, double x, double y = 0.0)
    {
        auto& d = f->qvs().daten();
        const int mp = d.SegKopf.MPBlock.AktMP;
        d.SegX.Werte[mp] = L;
        if (!wiederBereit(f))
            return false;
        m_sim.senden(QStringLiteral("beam %1 %2").arg(x).arg(y));
        m_sim.senden(QStringLiteral("key M"));
        return warten([&] {
            return d.SegX.Werte[mp] != L && f->tastenstatus() == "K" && f->timer("tmrPolling")->isActive()
                   && f->qvs().leiste()->isEnabled();
        });
    }
    void knopf(FormGeradheit* f, QvsTaste t) { f->qvs().knopf(t)->trigger(); }
    // The simulator, the window, and the mode started in it; nullptr when
    // any of them failed.
    FormGeradheit* imModus(const QStringList& simOptionen)
    {
        if (!simStarten(simOptionen))
            return nullptr;
        FormGeradheit* f = geradheitOeffnen();
        if (!f || !modusStarten(f) || !f->qvsAktiv())
            return nullptr;
        // The key starts a new measurement, which goes online again.
        if (!warten([f] { return f->istOnline() && f->timer("tmrPolling")->isActive(); }))
            return nullptr;
        return f;
    }

    QStringList infoTitel;
    int infoAntwort = 0;
};

// Every caption of the progress grid keeps clear of its box's border, in
// the type it is drawn in: "ML" as two Chinese or Japanese characters
// (测线, 測線) takes a smaller type rather than touch the border. The caption
// check sees the painted boxes, and finds a caption that cannot keep its
// room once the grid is squeezed.
TEST(QvsGitterRahmen, BeschriftungHaeltAbstandZumRand)
{
    TestUmgebung umgebung(0);
    const auto zurueck = qScopeGuard([] { DicSprache(0); });
    app().ScaleX = app().ScaleY = 1.5;   // the design screen of 1280 x 1024
    for (const int sprache : {0, 6, 7}) {
        DicSprache(sprache);
        QvsFortschritt fortschritt;
        fortschritt.aufbauen(3, 5, 2, 11);
        QWidget eltern;
        ui::QvsGitterRahmen rahmen(&eltern);
        const QRectF umriss = fortschritt.umriss();
        ui::platz(&rahmen, 0, 0, umriss.right() + umriss.left(), umriss.bottom() + QvsFortschritt::ZeilenHoehe / 2);
        rahmen.setFortschritt(&fortschritt);
        EXPECT_EQ(rahmen.beschriftungen().size(), 1 + 11 + 3 * 6);
        EXPECT_EQ(rahmen.beschriftungen().front().toMap().value(QStringLiteral("text")).toString(), DicText(8403));
        const QStringList befunde = abgeschnitteneTexte(&eltern, QStringLiteral("grid"));
        EXPECT_TRUE(befunde.isEmpty()) << sprache << "\n" << qPrintable(befunde.join(QLatin1Char('\n')));
        rahmen.resize(rahmen.width() / 4, rahmen.height());
        const QStringList eng = abgeschnitteneTexte(&eltern, QStringLiteral("grid"));
        ASSERT_FALSE(eng.isEmpty()) << sprache;
        EXPECT_TRUE(eng.front().contains(QStringLiteral("box width"))) << qPrintable(eng.front());
    }
}

TEST_F(QvsFenster, StartZeigtRahmenGitterUndKaesten)
{
    QPointer<FormGeradheit> f = imModus({"--noise", "0"});
    ASSERT_NE(f, nullptr) << texte().join('|').toStdString();
    ASSERT_TRUE(f->qvsAktiv()) << texte().join('|').toStdString();
    EXPECT_EQ(texte().last(), DicFormat(8421, {"1"}));
    EXPECT_EQ(m_msgs.script.boxes.back().titel, DicText(8025));
    ui::QvsModus& q = f->qvs();
    EXPECT_TRUE(q.rahmen()->isVisible());
    EXPECT_TRUE(q.gitter()->isVisible());
    EXPECT_FALSE(f->findChild<QToolBar*>("tbrGeradheit")->isVisible());
    EXPECT_FALSE(f->menue("M_Datei")->isEnabled());
    EXPECT_FALSE(f->menue("M_Extras")->isEnabled());
    EXPECT_FALSE(f->menue("M_Panel")->isEnabled());
    EXPECT_FALSE(q.knopf(QvsTaste::Speichern)->isEnabled());
    EXPECT_FALSE(q.knopf(QvsTaste::Kalk)->isEnabled());
    EXPECT_TRUE(q.knopf(QvsTaste::Laden)->isEnabled());
    EXPECT_EQ(q.anzSegmente()->text(), " 1 / 3");
    EXPECT_EQ(q.aktAnzMPs()->text(), "1 / 5");
    EXPECT_EQ(q.ueberlappung()->text(), "2");

    const QvsFortschritt& g = q.fortschritt();
    ASSERT_EQ(g.anzahl(), 30);
    for (int i = 0; i <= 11; ++i)
        EXPECT_EQ(g.kaesten()[i].zeile, 0) << i;
    EXPECT_EQ(g.kaesten()[12].text, "S1");
    EXPECT_EQ(g.kaesten()[13].farbe, QvsGitterFarbe::Rot);
    EXPECT_EQ(q.gitter()->kastenFarbe(13), QColor(255, 0, 0));
    EXPECT_EQ(g.kaesten()[18].text, "S2");
    EXPECT_EQ(g.kaesten()[24].text, "S3");
    for (int j = 1; j <= 5; ++j) {
        EXPECT_EQ(g.kaesten()[18 + j].text.trimmed(), QString::number(3 + j));
        EXPECT_EQ(g.kaesten()[24 + j].text.trimmed(), QString::number(6 + j));
    }
    // The frame is sized to the grid at its first build.
    EXPECT_NEAR(ui::designPlatz(q.gitter()).width(), (11 / 101.0 + 0.1) * 25000, 1e-6);

    // ZR moves the segment's MP and marks it; the list holds MPs up to it.
    knopf(f, QvsTaste::ZR);
    EXPECT_EQ(q.daten().SegKopf.MPBlock.AktMP, 2);
    EXPECT_EQ(g.kaesten()[14].farbe, QvsGitterFarbe::Rot);
    EXPECT_EQ(g.kaesten()[13].farbe, qvsFarbe(2));
    EXPECT_EQ(q.liste()->count(), 2);
    EXPECT_EQ(q.liste()->item(1)->text(), "?.???");
    EXPECT_EQ(q.aktAnzMPs()->text(), " 2 / 5");
    EXPECT_EQ(f->findChild<QLabel*>("lblDistanzAct")->text(), "50");

    // QVS_End answered Cancel: nothing happens.
    m_msgs.script.antworten.push_back(MsgAntwort::Cancel);
    knopf(f, QvsTaste::End);
    EXPECT_TRUE(f->qvsAktiv());
    EXPECT_TRUE(q.rahmen()->isVisible());
    // Its question joins two sentences as each language does: a blank after
    // a Latin full stop, none after "。".
    {
        const auto zurueck = qScopeGuard([] { DicSprache(0); });
        const struct { int sprache; const char* frage; } fragen[] = {
            {0, "Ende der Mehrsegment-Messung. Die Messung wurde geändert und ist nicht gespeichert. Jetzt speichern?"},
            {6, "多段测量结束。测量已更改但尚未保存。是否立即保存？"},
            {7, "マルチセグメント測定が終了しました。測定が変更されましたが、保存されていません。今すぐ保存しますか？"}};
        for (const auto& fr : fragen) {
            DicSprache(fr.sprache);
            m_msgs.script.antworten.push_back(MsgAntwort::Cancel);
            knopf(f, QvsTaste::End);
            EXPECT_EQ(texte().last(), QString::fromUtf8(fr.frage)) << fr.sprache << " " << qPrintable(texte().last());
        }
    }
    EXPECT_TRUE(f->qvsAktiv());

    // QVS_End answered No: the window as before, nothing joined or saved.
    const AchsDaten_G vorher = rec().GerX;
    m_msgs.script.antworten.push_back(MsgAntwort::No);
    knopf(f, QvsTaste::End);
    EXPECT_FALSE(f->qvsAktiv());
    EXPECT_FALSE(q.rahmen()->isVisible());
    EXPECT_FALSE(q.gitter()->isVisible());
    EXPECT_TRUE(f->findChild<QToolBar*>("tbrGeradheit")->isVisible());
    EXPECT_TRUE(f->menue("M_Datei")->isEnabled());
    EXPECT_EQ(rec().GerX.Werte, vorher.Werte);
    EXPECT_TRUE(QDir(m_umgebung.ordner()).entryList({"*.G"}).isEmpty());
}

TEST_F(QvsFenster, StartMitUnpassenderLinieAendertNichts)
{
    setzen("MessInfo_G", "AnzMPs", "10");
    ASSERT_TRUE(simStarten({"--noise", "0"}));
    QPointer<FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    for (const char* s : {"10", "abc", "", "-1", "0", "99999"}) {
        setzen("MessInfo_G", "AnzSegment", s);
        m_msgs.script.boxes.clear();
        ASSERT_TRUE(modusStarten(f)) << s;
        // The heading, and on the next line what does not fit.
        ASSERT_EQ(texte().size(), 1) << s;
        EXPECT_TRUE(texte()[0].startsWith(DicText(8420) + "\r\n")) << s;
        EXPECT_GT(texte()[0].size(), DicText(8420).size() + 10) << s;
        EXPECT_FALSE(f->qvsAktiv());
        EXPECT_FALSE(f->qvs().rahmen()->isVisible());
        EXPECT_TRUE(f->findChild<QToolBar*>("tbrGeradheit")->isVisible());
        EXPECT_TRUE(f->menue("M_Datei")->isEnabled());
    }
}

TEST_F(QvsFenster, WelleInDreiSegmentenVerbundenUndGespeichert)
{
    QPointer<FormGeradheit> f = imModus({"--noise", "0"});
    ASSERT_NE(f, nullptr) << texte().join('|').toStdString();
    ui::QvsModus& q = f->qvs();
    const std::vector<std::vector<double>> strahl = {{0, 0.01, 0.02, 0.01, 0.00},
                                                     {0.11, 0.12, 0.14, 0.17, 0.21},
                                                     {-0.30, -0.29, -0.27, -0.26, -0.20}};
    const QString basis = QDir(m_umgebung.ordner()).filePath("Welle.G");
    m_msgs.script.dateiAntworten.push_back(basis);
    for (int s = 1; s <= 3; ++s) {
        ASSERT_EQ(q.segment(), s);
        for (int j = 1; j <= 5; ++j) {
            ASSERT_TRUE(messen(f, strahl[s - 1][j - 1], -strahl[s - 1][j - 1]))
                << s << "/" << j << " " << texte().join('|').toStdString();
            EXPECT_NEAR(q.daten().SegX.Werte[j], strahl[s - 1][j - 1], 1e-12);
            EXPECT_NEAR(q.daten().SegY.Werte[j], -strahl[s - 1][j - 1], 1e-12);
        }
        EXPECT_TRUE(q.knopf(QvsTaste::Speichern)->isEnabled());
        EXPECT_TRUE(q.bildSegment()->isVisible());
        EXPECT_EQ(q.liste()->count(), 5);
        if (s == 1) {
            EXPECT_EQ(q.liste()->item(1)->text(), "MP:   2  |   0.0100  |  -0.0100  |  50");
        }
        const size_t boxen = m_msgs.script.boxes.size();
        knopf(f, QvsTaste::Speichern);
        ASSERT_GT(m_msgs.script.boxes.size(), boxen);
        if (s < 3) {
            EXPECT_EQ(texte().last(), DicFormat(8421, {QString::number(s + 1)}));
            EXPECT_FALSE(q.gespeichert());
            EXPECT_EQ(q.anzSegmente()->text(), QString(" %1 /  3").arg(s + 1));
        } else {
            EXPECT_EQ(texte().last(), DicText(3309) + DicText(3310));
            EXPECT_TRUE(q.gespeichert());
            EXPECT_TRUE(q.bildAlle()->isVisible());
            EXPECT_TRUE(q.knopf(QvsTaste::Kalk)->isEnabled());
            // Its Yes joins nothing yet, it makes the join key usable: the
            // question does not promise a join "now" ("jetzt").
            EXPECT_TRUE(f->qvsAktiv());
            EXPECT_FALSE(DicText(3310).contains(QStringLiteral("jetzt"))) << DicText(3310).toStdString();
        }
        EXPECT_EQ(f->windowTitle(), DicText(5500) + " [" + QDir(m_umgebung.ordner()).filePath(QString("Welle_SE%1.G").arg(s)) + "]");
    }
    EXPECT_EQ(m_msgs.script.dateiAnfragen.size(), 1u);   // the base name is asked once
    EXPECT_EQ(infoTitel, (QStringList{"Welle_SE1.G", "Welle_SE2.G", "Welle_SE3.G"}));

    // Segment 2's file, read by a reader of its own.
    const QByteArray b = readAll(QDir(m_umgebung.ordner()).filePath("Welle_SE2.G"));
    ASSERT_EQ(b.size(), 6878);
    EXPECT_EQ(b.left(8), QByteArray("v6301   "));
    auto f64 = [&b](int o) {
        double v;
        std::memcpy(&v, b.constData() + o, 8);
        return v;
    };
    EXPECT_EQ(f64(8), 11.0);
    for (int j = 1; j <= 5; ++j) {
        EXPECT_NEAR(f64(8 + 8 * j), strahl[1][j - 1], 1e-12);
        EXPECT_NEAR(f64(2130 + 8 * j), -strahl[1][j - 1], 1e-12);
    }
    for (int j = 6; j <= 251; ++j)
        ASSERT_EQ(f64(8 + 8 * j), L) << j;
    qint16 anz;
    std::memcpy(&anz, b.constData() + 4252 + 566, 2);
    EXPECT_EQ(anz, 11);

    knopf(f, QvsTaste::Kalk);
    EXPECT_FALSE(f->qvsAktiv());
    const double linie[] = {0, 0.01, 0.02, 0.01, 0.00, 0.00, 0.01, 0.03, 0.06, 0.08, 0.15};
    for (int i = 1; i <= 11; ++i) {
        EXPECT_NEAR(rec().GerX.Werte[i], linie[i - 1], 1e-9) << i;
        EXPECT_NEAR(rec().GerY.Werte[i], -linie[i - 1], 1e-9) << i;
    }
    const QByteArray w = readAll(basis);
    ASSERT_EQ(w.size(), 6878);
    DateiSatz_G satz;
    ASSERT_TRUE(satz.lesen(w));
    EXPECT_EQ(satz.MessKopf_G.FirmaPfad.Pfad.text(), feldText(basis, 75));
    EXPECT_NEAR(satz.X.Werte[11], 0.15, 1e-9);
    EXPECT_EQ(f->windowTitle(), DicText(5500) + " [" + basis + "]");
    EXPECT_EQ(rec().GerKopf.DateiStand.Geaendert, 0);
    EXPECT_TRUE(f->findChild<QToolBar*>("tbrGeradheit")->isVisible());
    // The status bar shows the joined line at MP 1, no longer the last
    // segment's point (200 of 250 mm).
    EXPECT_EQ(rec().GerKopf.MPBlock.AktMP, 1);
    EXPECT_EQ(f->findChild<QLabel*>("lblDistanzAct")->text(), "0");
    EXPECT_EQ(f->findChild<QLineEdit*>("txtDistanz")->text(), "0");
    EXPECT_EQ(f->findChild<QLabel*>("lblDistanzMax")->text(), "500 mm");
}

TEST_F(QvsFenster, OhneBasisnameWirdBeimVerbindenGefragt)
{
    setzen("MessInfo_G", "AnzSegment", "2");
    setzen("MessInfo_G", "AnzMP_Segment", "7");   // 2 x 7 - 3 = 11
    setzen("MessInfo_G", "AnzMP_Ueberlappung", "3");
    QPointer<FormGeradheit> f = imModus({"--noise", "0"});
    ASSERT_NE(f, nullptr) << texte().join('|').toStdString();
    ui::QvsModus& q = f->qvs();
    // Incomplete: its key stays disabled, and ending with Yes saves
    // nothing and stays.
    EXPECT_FALSE(q.knopf(QvsTaste::Speichern)->isEnabled());
    m_msgs.script.antworten.push_back(MsgAntwort::Yes);
    knopf(f, QvsTaste::End);
    EXPECT_EQ(texte().last(), DicText(3311));
    EXPECT_TRUE(f->qvsAktiv());
    EXPECT_EQ(q.segment(), 1);
    for (int j = 1; j <= 7; ++j)
        ASSERT_TRUE(messen(f, 0.01 * j));
    // The base-name dialog cancelled: nothing written, the next segment all the same.
    m_msgs.script.dateiAntworten.push_back(std::nullopt);
    knopf(f, QvsTaste::Speichern);
    EXPECT_EQ(q.segment(), 2);
    EXPECT_TRUE(q.basisDatei().isEmpty());
    for (int j = 1; j <= 7; ++j)
        ASSERT_TRUE(messen(f, 0.5 + 0.01 * j));
    // The last segment asks for the name again; cancelled, it says so in a
    // box with OK, a statement that asks nothing.
    m_msgs.script.dateiAntworten.push_back(std::nullopt);
    knopf(f, QvsTaste::Speichern);
    EXPECT_EQ(texte().last(), DicText(3311));
    EXPECT_EQ(m_msgs.script.boxes.back().stil, MsgStil::Exclamation);
    EXPECT_FALSE(q.gespeichert());
    EXPECT_TRUE(QDir(m_umgebung.ordner()).entryList({"*.G"}).isEmpty());
    // QVS_End Yes: the segment file under a name now, then the line.
    m_msgs.script.antworten.push_back(MsgAntwort::Yes);
    const QString basis = QDir(m_umgebung.ordner()).filePath("Lang.G");
    m_msgs.script.dateiAntworten.push_back(basis);
    knopf(f, QvsTaste::End);
    EXPECT_FALSE(f->qvsAktiv()) << texte().join('|').toStdString();
    EXPECT_TRUE(QFile::exists(QDir(m_umgebung.ordner()).filePath("Lang_SE2.G")));
    EXPECT_TRUE(QFile::exists(basis));
    for (int i = 1; i <= 11; ++i)
        EXPECT_NEAR(rec().GerX.Werte[i], 0.01 * i, 1e-9) << i;
}

TEST_F(QvsFenster, GescheitertesSpeichernBehaeltMarkeUndPfad)
{
    setzen("MessInfo_G", "AnzSegment", "1");
    setzen("MessInfo_G", "AnzMP_Segment", "11");
    QPointer<FormGeradheit> f = imModus({"--noise", "0"});
    ASSERT_NE(f, nullptr) << texte().join('|').toStdString();
    ui::QvsModus& q = f->qvs();
    for (int j = 1; j <= 11; ++j)
        ASSERT_TRUE(messen(f, 0.001 * j)) << j << " " << texte().join('|').toStdString() << " / "
                                          << m_sim.zeilen().mid(m_sim.zeilen().size() - 12).join('|').toStdString();
    // A folder that is not there: the segment file fails, and a box with OK
    // says so.
    EXPECT_FALSE(q.knopf(QvsTaste::Kalk)->isEnabled());
    m_msgs.script.dateiAntworten.push_back(QDir(m_umgebung.ordner()).filePath("fehlt/Kurz.G"));
    m_msgs.script.antworten.push_back(MsgAntwort::Yes);
    const QString titelVorher = f->windowTitle();
    knopf(f, QvsTaste::End);
    EXPECT_TRUE(f->qvsAktiv());
    EXPECT_EQ(f->windowTitle(), titelVorher);
    ASSERT_GE(m_msgs.script.boxes.size(), 2u);
    EXPECT_TRUE(m_msgs.script.boxes[m_msgs.script.boxes.size() - 2].titel.contains("(g_QVS_DateiSpeichern)"));
    EXPECT_EQ(texte().last(), DicText(3311));
    EXPECT_EQ(m_msgs.script.boxes.back().stil, MsgStil::Exclamation);
    EXPECT_TRUE(q.basisDatei().isEmpty());

    // The joined line cannot be written where a folder stands in its way:
    // the mode has ended, the line keeps its mark and the name, and the
    // menu's save writes it once the way is free.
    QDir(m_umgebung.ordner()).mkpath("Kurz.G");
    // A base whose file could not be written is asked for again.
    const QString basis = QDir(m_umgebung.ordner()).filePath("Kurz.G");
    m_msgs.script.dateiAntworten.push_back(basis);
    m_msgs.script.antworten.push_back(MsgAntwort::Yes);   // End: join and save
    m_msgs.script.antworten.push_back(MsgAntwort::Yes);   // the last segment's question
    knopf(f, QvsTaste::End);
    ASSERT_FALSE(f->qvsAktiv()) << texte().join('|').toStdString();
    EXPECT_TRUE(QFile::exists(QDir(m_umgebung.ordner()).filePath("Kurz_SE1.G")));
    EXPECT_EQ(rec().GerKopf.DateiStand.Geaendert, -1);
    EXPECT_EQ(ui::g_DokumentPfad(), basis);
    EXPECT_NE(f->windowTitle(), DicText(5500) + " [" + basis + "]");
    QDir(m_umgebung.ordner()).rmdir("Kurz.G");
    f->menue("M_Speichern")->trigger();
    ASSERT_TRUE(warten([&] { return QFileInfo(basis).isFile(); }));
    EXPECT_EQ(readAll(basis).size(), 6878);
    EXPECT_EQ(f->windowTitle(), DicText(5500) + " [" + basis + "]");
}

TEST_F(QvsFenster, DistanzmesserGibtDemSegmentSeinePositionen)
{
    setzen("LunqarInfo", "DistoON", "-1");
    setzen("LunqarInfo", "DistoPortNr", "3");
    setzen("LunqarInfo", "DistoBaudRate", "0");
    ASSERT_TRUE(simStarten({"--devices", "receiver,disto", "--distance", "1000", "--noise", "0"}));
    QPointer<FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->distoPort().istOffen());
    ASSERT_TRUE(modusStarten(f));
    ui::QvsModus& q = f->qvs();
    for (int j = 1; j <= 5; ++j) {
        m_sim.senden(QStringLiteral("distance %1").arg(500 + 10 * j));
        ASSERT_TRUE(messen(f, 0.0));
    }
    m_msgs.script.dateiAntworten.push_back(QDir(m_umgebung.ordner()).filePath("D.G"));
    // At the last MP the meter made the segment one MP longer; the empty
    // MP is no part of the saved segment.
    EXPECT_EQ(q.daten().SegKopf.MPBlock.AnzMPs, 6);
    EXPECT_EQ(q.daten().SegKopf.MPBlock.AktMP, 6);
    EXPECT_TRUE(q.knopf(QvsTaste::Speichern)->isEnabled());
    knopf(f, QvsTaste::Speichern);
    ASSERT_EQ(q.segment(), 2);
    const QString distanz = GetProfile("MessInfo_G", "Distanz", "");
    const MPBlock linie = rec().GerKopf.MPBlock;
    const double z[] = {1000, 1100, 1200};
    for (int j = 1; j <= 3; ++j) {
        m_sim.senden(QStringLiteral("distance %1").arg(z[j - 1]));
        ASSERT_TRUE(messen(f, 0.1));
        EXPECT_EQ(q.daten().SegDisto[j], z[j - 1]);
        EXPECT_EQ(q.daten().SegKopf.MPBlock.Z[j], z[j - 1] - 1000);
    }
    EXPECT_EQ(q.liste()->item(2)->text(), "MP:   3  |   0.1000  |   0.0000  |  200");
    EXPECT_EQ(GetProfile("MessInfo_G", "Distanz", ""), distanz);
    EXPECT_EQ(rec().GerKopf.MPBlock.Distanz, linie.Distanz);
    EXPECT_EQ(rec().GerKopf.MPBlock.Z, linie.Z);
    EXPECT_EQ(rec().GerDisto[1], L);
    // 1050 at MP 4 is not beyond MP 3: the box, MP 4 empty, the MP stays.
    m_msgs.script.boxes.clear();
    ASSERT_TRUE(wiederBereit(f));
    m_sim.senden(QStringLiteral("distance 1050"));
    m_sim.senden(QStringLiteral("beam 0.1 0"));
    m_sim.senden(QStringLiteral("key M"));
    ASSERT_TRUE(warten([&] { return !texte().isEmpty() && f->timer("tmrPolling")->isActive(); }));
    EXPECT_EQ(texte().at(0), DicFormat(8417, {"99", "4", "3"}));
    EXPECT_EQ(q.daten().SegX.Werte[4], L);
    EXPECT_EQ(q.daten().SegDisto[4], L);
    EXPECT_EQ(q.daten().SegKopf.MPBlock.AktMP, 4);
}

TEST_F(QvsFenster, AdaptivMitDistanzmesserLandetImSegment)
{
    setzen("LunqarInfo", "DistoON", "-1");
    setzen("LunqarInfo", "DistoPortNr", "3");
    setzen("LunqarInfo", "DistoBaudRate", "0");
    setzen("MessInfo_G", "AnzSegment", "1");
    setzen("MessInfo_G", "AnzMP_Segment", "3");
    setzen("MessInfo_G", "AnzMPs", "3");
    setzen("MessInfo_G", "AutoAdapt", "-1");
    setzen("MessInfo_G", "MessZeitMin", "0");
    setzen("MessInfo_G", "MessZeitMax", "60");
    setzen("MessInfo_G", "X_Genauigkeit", "0.01");
    setzen("MessInfo_G", "Y_Genauigkeit", "0.01");
    QPointer<FormGeradheit> f = imModus({"--devices", "receiver,disto", "--distance", "100", "--noise", "0.0001"});
    ASSERT_NE(f, nullptr) << texte().join('|').toStdString();
    ui::QvsModus& q = f->qvs();
    const MPFeld linieX = rec().GerX.Werte;
    for (int j = 1; j <= 3; ++j) {
        m_sim.senden(QStringLiteral("distance %1").arg(100 * j));
        ASSERT_TRUE(messen(f, 0.2)) << j << " " << texte().join('|').toStdString();
        EXPECT_NEAR(q.daten().SegX.Werte[j], 0.2, 0.001);
        EXPECT_EQ(q.daten().SegDisto[j], 100.0 * j);
    }
    EXPECT_TRUE(q.knopf(QvsTaste::Speichern)->isEnabled());
    EXPECT_TRUE(q.bildAlle()->isVisible());
    EXPECT_EQ(rec().GerX.Werte, linieX);
    EXPECT_EQ(rec().GerDisto[1], L);
}

TEST_F(QvsFenster, SegmentDateiLadenStartetNeu)
{
    QPointer<FormGeradheit> f = imModus({"--noise", "0"});
    ASSERT_NE(f, nullptr) << texte().join('|').toStdString();
    ui::QvsModus& q = f->qvs();
    for (int j = 1; j <= 5; ++j)
        ASSERT_TRUE(messen(f, 0.02 * j));
    // A dotted folder and a path far beyond the header's 75 characters:
    // the segment file takes the whole path.
    const QString ordner = "a.b" + QString(80, 'x');
    QDir(m_umgebung.ordner()).mkpath(ordner);
    const QString basis = QDir(m_umgebung.ordner()).filePath(ordner + "/Welle.G");
    m_msgs.script.dateiAntworten.push_back(basis);
    knopf(f, QvsTaste::Speichern);
    ASSERT_EQ(q.segment(), 2);
    const QString se1 = QDir(m_umgebung.ordner()).filePath(ordner + "/Welle_SE1.G");
    ASSERT_GT(se1.size(), 75);
    ASSERT_TRUE(QFile::exists(se1));
    ASSERT_TRUE(messen(f, 0.3));

    // Files the loader refuses: its message, the mode and segment as they were.
    struct Fall {
        const char* name;
        QByteArray bytes;
    };
    QByteArray gut = readAll(se1);
    QByteArray fremd = gut;
    const qint16 zehn = 10;
    std::memcpy(fremd.data() + 4252 + 566, &zehn, 2);   // a line of 10 MPs
    const Fall faelle[] = {{"kurz.G", gut.left(100)}, {"lang.G", gut + "x"}, {"zufall.G", QByteArray(6878, '\x7f')},
                           {"fremd.G", fremd}, {"alt.G", QByteArray(5678, '\0')}};
    for (const Fall& fall : faelle) {
        const QString p = QDir(m_umgebung.ordner()).filePath(fall.name);
        ASSERT_TRUE(writeAll(p, fall.bytes));
        m_msgs.script.boxes.clear();
        m_msgs.script.antworten.clear();
        m_msgs.script.antworten.push_back(MsgAntwort::No);   // an older version: not converted
        m_msgs.script.dateiAntworten.push_back(p);
        knopf(f, QvsTaste::Laden);
        EXPECT_FALSE(texte().isEmpty()) << fall.name;
        EXPECT_TRUE(f->qvsAktiv()) << fall.name;
        EXPECT_EQ(q.segment(), 2) << fall.name;
        EXPECT_NEAR(q.daten().SegX.Werte[1], 0.3, 1e-12) << fall.name;
    }

    m_msgs.script.antworten.clear();
    m_msgs.script.dateiAntworten.push_back(se1);
    knopf(f, QvsTaste::Laden);
    EXPECT_EQ(ui::g_DokumentPfad(), se1);
    EXPECT_TRUE(f->qvsAktiv());
    EXPECT_EQ(q.segment(), 1);
    EXPECT_EQ(texte().last(), DicFormat(8421, {"1"}));
    EXPECT_EQ(q.fortschritt().kaesten()[13].farbe, QvsGitterFarbe::Rot);
    EXPECT_EQ(q.fortschritt().kaesten()[14].farbe, QvsGitterFarbe::Fenster);
    EXPECT_EQ(q.daten().SegX.Werte[1], L);
    EXPECT_NEAR(rec().GerX.Werte[2], 0.04, 1e-12);
    EXPECT_TRUE(q.basisDatei().isEmpty());
    // The next save asks for the base name again, beside the file loaded
    // (not in the settings' measurement folder).
    for (int j = 1; j <= 5; ++j)
        ASSERT_TRUE(messen(f, 0.0));
    const size_t anfragen = m_msgs.script.dateiAnfragen.size();
    m_msgs.script.dateiAntworten.push_back(std::nullopt);
    knopf(f, QvsTaste::Speichern);
    ASSERT_EQ(m_msgs.script.dateiAnfragen.size(), anfragen + 1);
    EXPECT_EQ(m_msgs.script.dateiAnfragen.back().ordner.toStdString(),
              QDir(m_umgebung.ordner()).filePath(ordner).toStdString());
    EXPECT_EQ(m_msgs.script.dateiAnfragen.back().dateiName, QStringLiteral("Welle_SE1.G"));
}

// The progress frame holds every row of the grid, for one, two and three
// segments, the first build in the window's life and later ones; the
// reading list draws each field under its head in the frame's own font.
TEST_F(QvsFenster, GitterHaeltJedeZeileUndListeStehtUnterDenKoepfen)
{
    setzen("MessInfo_G", "AnzSegment", "1");
    setzen("MessInfo_G", "AnzMP_Segment", "11");
    QPointer<FormGeradheit> f = imModus({"--noise", "0"});
    ASSERT_NE(f, nullptr) << texte().join('|').toStdString();
    ui::QvsModus& q = f->qvs();
    const struct {
        const char* segmente;
        const char* punkte;
        const char* ueberlappung;
    } faelle[] = {{"1", "11", "2"}, {"2", "6", "1"}, {"3", "5", "2"}};
    bool erster = true;
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.segmente);
        if (!erster) {
            setzen("MessInfo_G", "AnzSegment", fall.segmente);
            setzen("MessInfo_G", "AnzMP_Segment", fall.punkte);
            setzen("MessInfo_G", "AnzMP_Ueberlappung", fall.ueberlappung);
            rec().GerKopf.DateiStand.Geaendert = 0;
            ASSERT_TRUE(modusStarten(f)) << texte().join('|').toStdString();
            ASSERT_TRUE(f->qvsAktiv()) << texte().join('|').toStdString();
        }
        erster = false;
        const QvsFortschritt& g = q.fortschritt();
        ASSERT_EQ(g.S(), QString(fall.segmente).toInt());
        ASSERT_TRUE(q.gitter()->isVisible());
        const QRect innen = q.gitter()->rect();
        int zeilen = 0;
        for (int i = 0; i < g.anzahl(); ++i) {
            if (!g.kaesten()[size_t(i)].sichtbar)
                continue;
            zeilen = std::max(zeilen, g.kaesten()[size_t(i)].zeile);
            EXPECT_TRUE(innen.contains(q.gitter()->kastenRechteck(i)))
                << i << " " << g.kaesten()[size_t(i)].text.toStdString();
        }
        EXPECT_EQ(zeilen, g.S());
        // Nor does it reach past the diagram it stands in.
        EXPECT_LE(q.gitter()->geometry().bottom(), q.gitter()->parentWidget()->height());

        // The list: the frame's proportional font, not bold, and every field
        // under its head.
        const QFont schrift = q.liste()->font();
        EXPECT_EQ(schrift.family(), "Arial");
        EXPECT_FALSE(schrift.bold());
        // 9.75 pt as designed, scaled with the window like the heads.
        EXPECT_EQ(q.liste()->property("designPunkte").toDouble(), 9.75);
        EXPECT_NEAR(schrift.pointSizeF(), q.rahmen()->findChild<QLabel*>("Label2(0)")->font().pointSizeF(), 0.01);
        auto* zeichner = qobject_cast<ui::QvsListenZeichner*>(q.liste()->itemDelegate());
        ASSERT_NE(zeichner, nullptr);
        const QString koepfe[] = {DicText(8282), "Xn", "Yn", "Zn"};
        for (int i = 0; i < 4; ++i) {
            QLabel* kopf = nullptr;
            for (QLabel* l : q.rahmen()->findChildren<QLabel*>())
                if (l->text() == koepfe[i])
                    kopf = l;
            ASSERT_NE(kopf, nullptr) << qPrintable(koepfe[i]);
            const int x = q.liste()->viewport()->mapFrom(q.rahmen(), kopf->geometry().topLeft()).x();
            EXPECT_EQ(zeichner->spalte(i), x) << qPrintable(koepfe[i]);
        }
        if (g.S() == 1) {
            ASSERT_TRUE(messen(f, 0.0123, -0.0456));
        }
        // A measured line fits the list: no scroll bar sideways.
        q.liste()->addItem("MP:  11  |  -0.1234  |  -0.5678  |  2500");
        QApplication::processEvents();
        EXPECT_FALSE(q.liste()->horizontalScrollBar()->isVisible());
        if (g.S() == 1) {
            const auto felder = ui::QvsListenZeichner::felder(q.liste()->item(0)->text());
            EXPECT_EQ(felder[0], "MP:   1");
            EXPECT_EQ(felder[1], "0.0123");
            EXPECT_EQ(felder[2], "-0.0456");
            EXPECT_TRUE(ui::QvsListenZeichner::felder(q.liste()->item(1)->text())[0].isEmpty());
            // From MP 10 on the number is wider: no separator is drawn over
            // a field, whatever the MP.
            const QFontMetrics fm(q.liste()->font());
            for (int mp : {1, 9, 10, 15, 99, 100, 251}) {
                SCOPED_TRACE(mp);
                const auto felder = ui::QvsListenZeichner::felder(g_QVSListenZeile(mp, -0.1234, 0.5678, 2500));
                const auto s = zeichner->spalten(felder, fm);
                for (int i = 1; i < 4; ++i) {
                    EXPECT_GT(s.trenner[size_t(i)], s.text[size_t(i - 1)] + fm.horizontalAdvance(felder[size_t(i - 1)]))
                        << i;
                    EXPECT_GE(s.text[size_t(i)], s.trenner[size_t(i)] + s.trennerBreite) << i;
                    EXPECT_GE(s.text[size_t(i)], zeichner->spalte(i)) << i;
                }
            }
        }

        m_msgs.script.antworten.push_back(MsgAntwort::No);
        knopf(f, QvsTaste::End);
        ASSERT_FALSE(f->qvsAktiv());
    }
}

// The load key takes up the file's measuring-time code, or the settings' where
// it holds none: the receiver gets it in every poll from the load on and in
// every reading, and the header holds it.
TEST_F(QvsFenster, LadenNimmtDenCodeDerDatei)
{
    setzen("MessInfo_G", "Filter", "3");
    QPointer<FormGeradheit> f = imModus({"--noise", "0"});
    ASSERT_NE(f, nullptr) << texte().join('|').toStdString();
    struct Fall {
        const char* datei;
        const char* erwartet;
    };
    const Fall faelle[] = {{"1", "1"}, {" ", "3"}, {"7", "3"}, {"0", "0"}, {"4", "4"}};
    int nr = 0;
    for (const Fall& c : faelle) {
        SCOPED_TRACE(::testing::Message() << "'" << c.datei << "'");
        // A line of the mode's 11 MPs over 500 mm, without readings.
        const QString pfad = geradheitDatei(QStringLiteral("Q%1.G").arg(++nr), 11, 500.0, c.datei);
        ASSERT_FALSE(pfad.isEmpty());

        m_msgs.script.antworten.clear();
        m_msgs.script.dateiAntworten.push_back(pfad);
        knopf(f, QvsTaste::Laden);
        ASSERT_EQ(ui::g_DokumentPfad(), pfad);
        ASSERT_TRUE(f->qvsAktiv());
        EXPECT_EQ(rec().GerKopf.KameraPort.Filter.text(), QLatin1String(c.erwartet));
        const qsizetype ab = m_sim.zeilen().size();
        const int polls = m_sim.befehle('T').size();
        ASSERT_TRUE(warten([&] { return m_sim.befehle('T').size() > polls + 1; }));
        ASSERT_TRUE(messen(f, 0.1));
        const int danach = m_sim.befehle('T').size();
        ASSERT_TRUE(warten([&] { return m_sim.befehle('T').size() > danach + 1; }));
        const QString code = QStringLiteral("0") + QLatin1String(c.erwartet) + QStringLiteral("--");
        int gesehen = 0, lesungen = 0;
        const QStringList zeilen = m_sim.zeilen();
        for (qsizetype i = ab; i < zeilen.size(); ++i) {
            if (!zeilen[i].startsWith(QLatin1String("receiver cmd ")))
                continue;
            EXPECT_EQ(zeilen[i].mid(13, 4), code) << zeilen[i].toStdString();
            ++gesehen;
            lesungen += zeilen[i].mid(13, 5).endsWith('M') ? 1 : 0;
        }
        EXPECT_GT(gesehen, 2);
        EXPECT_EQ(lesungen, 1);
    }
}

} // namespace
} // namespace lunqar::test
