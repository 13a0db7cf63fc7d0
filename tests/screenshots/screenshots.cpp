// The pictures of the documentation that `make screenshot` takes with the
// set-ups of the window tests, on a virtual screen: here the straightness
// window with a measured line in metric and imperial units and with a
// tolerance band, the multi-segment mode, the straightness window and its
// settings dialog in each of the eight languages, and a sheet of every toolbar and
// status picture at 48, 24 and 16 pixels; the other windows in the
// *_bilder.cpp beside this file. Not a test: it is built with the tests so it
// stays in step with them, but ctest never runs it. The pictures of the
// program's own main window come from lunqar_programmbilder.
//
//   LUNQAR_SCREENSHOT_DIR=<folder> lunqar_screenshots [--gtest_filter=...]
#include "bildordner.h"
#include "common/fenster_sim.h"

#include "core/app_state.h"
#include "core/ui/icons.h"
#include "core/ui/main_window.h"
#include "settings/ui/form_options_g.h"
#include "straightness/ui/form_geradheit.h"
#include "straightness/ui/qvs_modus.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <utility>

namespace lunqar::test {
namespace {

QString ordner()
{
    return lunqar::test::bildOrdner();
}

class Bilder : public FensterTest {};

TEST_F(Bilder, Geradheitsfenster)
{
    lunqar::test::bildSpracheAnwenden();
    SharedRecords& rec = app().records;
    setzen("LunqarInfo", "PortNr", "9");   // no receiver: simulation
    setzen("LunqarInfo", "NKStellen", "2");
    setzen("MessInfo_G", "AnzMPs", "21");
    setzen("MessInfo_G", "Distanz", "2000");
    ui::FormGeradheit* f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    m_msgs.script.boxes.clear();
    for (int i = 1; i <= 21; ++i) {
        rec.GerX.Werte[size_t(i)] = 0.012 * std::sin(i / 3.5) + 0.0006 * i;
        rec.GerY.Werte[size_t(i)] = 0.006 * std::cos(i / 4.0) - 0.0004 * i;
    }
    rec.GerX.Werte[9] = LeerWert;
    rec.GerKopf.MPBlock.AktMP = 14;
    hauptfenster().showMaximized();
    hauptfenster().resize(1280, 1000);
    f->knopf("ISO")->trigger();
    f->knopf("STATISTIK")->trigger();
    for (const char* k : {"x", "s", "R"})
        f->knopf(k)->trigger();
    ASSERT_TRUE(QDir().mkpath(ordner()));
    auto bild = [&](const QString& name) {
        QTest::qWait(200);   // let the window paint on the real screen
        ASSERT_TRUE(f->window()->grab().save(ordner() + '/' + name));
    };
    bild(QStringLiteral("straightness-metric.png"));
    app().MassArt = 1;
    rec.GerX.Bereich.LetzterBereich = rec.GerY.Bereich.LetzterBereich = 0;
    f->aktualisieren(0);
    bild(QStringLiteral("straightness-imperial.png"));
    app().MassArt = 0;
    for (AchsDaten_G* a : {&rec.GerX, &rec.GerY}) {
        a->StatBlock_G.Gesamt = 0.03;
        a->StatBlock_G.ToleranzBezug = 0;
        a->StatBlock_G.WertPro = 0.01;
        a->StatBlock_G.ProEinheit = 500;
    }
    f->knopf("t")->trigger();
    bild(QStringLiteral("straightness-tolerance.png"));
}

// The multi-segment mode with segment 2 of 3 running: the progress grid
// over the X diagram, the segment's frame with its list over the Y diagram.
TEST_F(Bilder, Mehrsegment)
{
    lunqar::test::bildSpracheAnwenden();
    setzen("LunqarInfo", "PortNr", "9");   // no receiver: simulation
    mehrsegmentEinstellen();
    ui::FormGeradheit* f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    hauptfenster().showMaximized();
    hauptfenster().resize(1280, 1000);
    f->knopf("MULTI_SEGM")->trigger();
    ASSERT_TRUE(warten([f] { return f->qvsAktiv(); }));
    ui::QvsModus& q = f->qvs();
    ui::QvsModus::dateiInfo() = [](const QString&) { return 0; };
    QTemporaryDir dir;
    m_msgs.script.dateiAntworten.push_back(dir.filePath(QStringLiteral("Welle.G")));
    const double s1[] = {0, 0.01, 0.02, 0.01, 0.00};
    for (int j = 1; j <= 5; ++j) {
        q.daten().SegX.Werte[size_t(j)] = s1[j - 1];
        q.daten().SegY.Werte[size_t(j)] = -s1[j - 1] / 2;
        if (j < 5)
            q.knopf(ui::QvsTaste::ZR)->trigger();
    }
    q.knopf(ui::QvsTaste::Speichern)->setEnabled(true);   // filled here, not measured
    q.knopf(ui::QvsTaste::Speichern)->trigger();
    ASSERT_EQ(q.segment(), 2);
    const double s2[] = {0.11, 0.12, 0.14};
    for (int j = 1; j <= 3; ++j) {
        q.daten().SegX.Werte[size_t(j)] = s2[j - 1];
        q.daten().SegY.Werte[size_t(j)] = -0.05 + 0.01 * j;
        q.knopf(ui::QvsTaste::ZR)->trigger();
    }
    ui::QvsModus::dateiInfo() = nullptr;
    ASSERT_TRUE(QDir().mkpath(ordner()));
    QTest::qWait(300);
    ASSERT_TRUE(f->window()->grab().save(ordner() + QStringLiteral("/straightness-multisegment.png")));
}

// The straightness window with a measured line and its settings dialog in
// each of the eight languages, chosen as a user does, from the main window's
// language menu: docs/lang/<code>/. The main window itself is taken from the
// program (make screenshot). In French and Japanese also every tab of the
// dialog, beside the other pictures.
class SprachBilder : public FensterTest, public ::testing::WithParamInterface<int> {};

TEST_P(SprachBilder, GeradheitUndEinstellungen)
{
    const int sprache = GetParam();
    const QString k = sprachKuerzel(sprache);
    const QString lang = ordner() + QStringLiteral("/lang/") + k;
    SharedRecords& rec = app().records;
    setzen("LunqarInfo", "PortNr", "9");   // no receiver: simulation
    setzen("LunqarInfo", "NKStellen", "2");
    setzen("MessInfo_G", "AnzMPs", "21");
    setzen("MessInfo_G", "Distanz", "2000");
    ui::MainWindow& h = hauptfenster();
    h.showMaximized();
    h.resize(1280, 1000);
    h.spracheWaehlen(sprache);
    ASSERT_TRUE(QDir().mkpath(lang));

    ui::FormGeradheit* f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    m_msgs.script.boxes.clear();
    for (int i = 1; i <= 21; ++i) {
        rec.GerX.Werte[size_t(i)] = 0.012 * std::sin(i / 3.5) + 0.0006 * i;
        rec.GerY.Werte[size_t(i)] = 0.006 * std::cos(i / 4.0) - 0.0004 * i;
    }
    rec.GerKopf.MPBlock.AktMP = 14;
    f->knopf("ISO")->trigger();
    f->knopf("STATISTIK")->trigger();
    for (const char* t : {"x", "s", "R"})
        f->knopf(t)->trigger();
    QTest::qWait(200);
    ASSERT_TRUE(f->window()->grab().save(lang + QStringLiteral("/straightness-window.png")));

    ui::FormOptionsG d;
    d.show();
    d.tabs()->setCurrentIndex(0);
    QTest::qWait(200);
    ASSERT_TRUE(d.grab().save(lang + QStringLiteral("/settings-straightness.png")));
    if (k != QLatin1String("fr") && k != QLatin1String("ja"))
        return;
    const std::pair<int, const char*> seiten[] = {{0, "object"}, {1, "instrument"}, {3, "general"}};
    for (const auto& [tab, name] : seiten) {
        d.tabs()->setCurrentIndex(tab);
        QTest::qWait(200);
        ASSERT_TRUE(d.grab().save(ordner() + QStringLiteral("/settings-straightness-%1-%2.png")
                                                 .arg(QLatin1String(name), k)));
    }
}

INSTANTIATE_TEST_SUITE_P(Sprachen, SprachBilder, ::testing::Range(0, 8),
                         [](const ::testing::TestParamInfo<int>& i) { return sprachKuerzel(i.param).toStdString(); });

TEST(Piktogramme, Blatt)
{
    const QStringList keys = ui::iconKeysWithPicture();
    ASSERT_FALSE(keys.isEmpty());
    const int spalten = 8, zelle = 130;
    QImage blatt(spalten * zelle, int((keys.size() + spalten - 1) / spalten) * 90, QImage::Format_RGB32);
    blatt.fill(QColor(0xf0, 0xf0, 0xf0));
    QPainter p(&blatt);
    for (int i = 0; i < keys.size(); ++i) {
        const int x = (i % spalten) * zelle, y = (i / spalten) * 90;
        p.drawPixmap(x + 6, y + 6, ui::iconPixmap(keys[i], 48));
        p.drawPixmap(x + 60, y + 6, ui::iconPixmap(keys[i], 24));
        p.drawPixmap(x + 90, y + 6, ui::icon(keys[i]).pixmap(16, 16));
        p.setPen(Qt::black);
        p.drawText(x + 6, y + 72, keys[i]);
    }
    p.end();
    ASSERT_TRUE(QDir().mkpath(ordner()));
    ASSERT_TRUE(blatt.save(ordner() + QStringLiteral("/icons.png")));
}

} // namespace
} // namespace lunqar::test
