// The pictures of the documentation, taken by `make screenshot` on a virtual
// screen: the straightness window with a measured line in metric and imperial
// units and with a tolerance band, and a sheet of every toolbar and status
// picture at 48, 24 and 16 pixels. Not a test: it is built with the tests so
// it stays in step with them, but ctest never runs it.
//
//   lunqar_screenshots <folder>
#include "straightness/fenster_sim.h"

#include "core/app_state.h"
#include "core/ui/icons.h"
#include "core/ui/main_window.h"
#include "straightness/ui/form_geradheit.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <cmath>

namespace lunqar::test {
namespace {

QString ordner()
{
    return qEnvironmentVariable("LUNQAR_SCREENSHOT_DIR", QStringLiteral("docs"));
}

class Bilder : public FensterTest {};

TEST_F(Bilder, Geradheitsfenster)
{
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
    rec.GerX.Werte[9] = 32767.0;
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
