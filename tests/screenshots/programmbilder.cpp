// The pictures of the documentation that show the program itself: it starts
// the program's main window with every layer attached, as the program does
// (app/programm.h), and once the window is ready takes the picture the
// command names, then ends. Not a test: `make screenshot` runs it on a virtual
// screen, the straightness picture through scripts/run.sh against the
// simulator.
//
//   lunqar_programmbilder main-window <file.png>
//   lunqar_programmbilder straightness <file.png>       measures a line first
//   lunqar_programmbilder position <window.png> <file-info.png> [<series.O>]
//   lunqar_programmbilder settings <folder>
//   lunqar_programmbilder position-series <series.O>    writes the demo series
#include "app/programm.h"

#include "core/app_state.h"
#include "core/ui/main_window.h"
#include "position/position_datei.h"
#include "position/position_reihe.h"
#include "position/position_zyklus.h"
#include "position/ui/datei_befehle.h"
#include "position/ui/form_position.h"
#include "settings/ui/form_options_g.h"
#include "settings/ui/form_options_h.h"
#include "settings/ui/form_options_o.h"
#include "settings/ui/form_options_p.h"
#include "straightness/g_messzyklus.h"
#include "straightness/ui/form_geradheit.h"
#include "straightness/ui/wire_straightness.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

namespace lunqar::ui {
namespace {

void speichern(QWidget* w, const QString& bild)
{
    QDir().mkpath(QFileInfo(bild).absolutePath());
    if (!w->grab().save(bild))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(bild));
}

// The ready main window, after the toolbar has laid itself out and painted.
void hauptfenster(MainWindow& fenster, const QString& bild)
{
    QTimer::singleShot(300, &fenster, [&fenster, bild] {
        speichern(&fenster, bild);
        fenster.close();
    });
}

// The straightness window measuring a line of points against whatever
// instruments are connected (the simulator of scripts/run.sh), with a short
// pause after each point, the current MP in the middle.
void geradheit(MainWindow& fenster, const QString& bild)
{
    FormGeradheit::pausen().nachMP = 0.2;
    FormGeradheit* form = geradheitOeffnen(fenster);
    auto schritt = std::make_shared<std::function<void()>>();
    auto ende = [&fenster, bild] {
        QTimer::singleShot(500, &fenster, [&fenster, bild] {
            speichern(&fenster, bild);
            QApplication::exit(0);
        });
    };
    QPointer<FormGeradheit> f(form);
    *schritt = [&fenster, f, schritt, ende] {
        if (!f)
            return;
        // An adaptive point runs on after the request letter is back to
        // "K" (its readings on their own tick): the next press would stop it.
        if (!f->eingerichtet() || f->tastenstatus() != QLatin1String("K")
            || !f->timer(QStringLiteral("tmrPolling"))->isActive()) {
            QTimer::singleShot(100, &fenster, *schritt);
            return;
        }
        const MessKopf_G& k = app().records.GerKopf;
        if (app().records.GerX.Werte[k.MPBlock.AnzMPs] != LeerWert) {
            for (int i = k.MPBlock.AktMP; i > (k.MPBlock.AnzMPs + 1) / 2; --i)
                f->setAktuellerMP(-1);
            ende();
            return;
        }
        f->knopf(QStringLiteral("XYMP1"))->trigger();
        QTimer::singleShot(300, &fenster, *schritt);
    };
    QTimer::singleShot(500, &fenster, *schritt);
}

// The position window with the given series (or a new one) and its
// statistics on, then the file-info dialog over it.
void position(MainWindow& fenster, const QString& bild, const QString& infoBild, const QString& datei)
{
    if (!datei.isEmpty())
        positionDateiOeffnen(fenster, datei);
    else
        positionOeffnen(fenster);
    QPointer<FormPosition> f = FormPosition::offen();
    QTimer::singleShot(2500, &fenster, [f, bild, infoBild] {
        if (!f) {
            QApplication::exit(1);
            return;
        }
        for (const char* k : {"STATISTIK", "x", "s", "R"}) {
            f->knopf(QString::fromLatin1(k))->setChecked(true);
            f->tasteGedrueckt(QString::fromLatin1(k));
        }
        QTimer::singleShot(800, f, [f, bild, infoBild] {
            speichern(f, bild);
            auto* d = new FormDateiInfoO(QStringLiteral("SPINDEL_X.O"), f);
            d->setAttribute(Qt::WA_DeleteOnClose);
            d->show();
            QTimer::singleShot(500, d, [d, infoBild] {
                speichern(d, infoBild);
                QApplication::exit(0);
            });
        });
    });
}

// The settings dialogs as they show the settings in use: straightness
// (measuring-object and multi-segment tabs), devices (hardware tab),
// squareness (pentaprism and measuring-object tabs), position (instrument
// and distance-meter tabs).
void einstellungen(MainWindow& fenster, const QString& ordner)
{
    auto* g = new FormOptionsG(&fenster);
    g->show();
    QTimer::singleShot(400, g, [g, &fenster, ordner] {
        g->tabs()->setCurrentIndex(0);
        speichern(g, ordner + QStringLiteral("/settings-straightness.png"));
        g->tabs()->setCurrentIndex(4);
        QTimer::singleShot(200, g, [g, &fenster, ordner] {
            speichern(g, ordner + QStringLiteral("/settings-multisegment.png"));
            g->deleteLater();
            auto* h = new FormOptionsH(&fenster);
            h->show();
            h->tabs()->setCurrentIndex(1);
            QTimer::singleShot(400, h, [h, &fenster, ordner] {
                speichern(h, ordner + QStringLiteral("/settings-devices.png"));
                h->deleteLater();
                app().AktMessArt = MessArt::Rechtwinkligkeit;
                auto* p = new FormOptionsP(&fenster);
                p->show();
                p->tabs()->setCurrentIndex(p->tabs()->indexOf(p->seite(QStringLiteral("TabPenta"))));
                QTimer::singleShot(400, p, [p, ordner] {
                    speichern(p, ordner + QStringLiteral("/settings-squareness.png"));
                    p->tabs()->setCurrentIndex(p->tabs()->indexOf(p->seite(QStringLiteral("TabMessobjekt"))));
                    QTimer::singleShot(200, p, [p, ordner] {
                        speichern(p, ordner + QStringLiteral("/settings-squareness-lines.png"));
                        auto* o = new FormOptionsO(p->parentWidget());
                        p->deleteLater();
                        o->show();
                        QTimer::singleShot(1400, o, [o, ordner] {
                            speichern(o, ordner + QStringLiteral("/settings-position.png"));
                            o->tabs()->setCurrentIndex(o->tabs()->indexOf(o->seite(QStringLiteral("TabDisto"))));
                            QTimer::singleShot(200, o, [o, ordner] {
                                speichern(o, ordner + QStringLiteral("/settings-position-disto.png"));
                                QApplication::exit(0);
                            });
                        });
                    });
                });
            });
        });
    });
}

// The series the position picture shows: a spindle drifting slowly while it
// warms up, with the receiver's noise (always the same noise).
bool positionsReihe(const QString& ziel)
{
    auto r = std::make_unique<SharedRecords>();
    o_MesswerteLoeschen(*r);
    MessKopf_O& k = r->PosKopf;
    k.MessAblauf_O.Countdown = -1;
    QRandomGenerator zufall(4711);
    for (int i = 1; i <= 6000; ++i) {
        const double t = i / 6000.0;
        const double x = 0.012 * t + 0.0035 * std::sin(t * 9.0) + (zufall.generateDouble() - 0.5) * 0.004;
        const double y = -0.008 * t * t + 0.002 * std::cos(t * 7.0) + (zufall.generateDouble() - 0.5) * 0.004;
        o_MesswertAnhaengen(*r, {x, y, LeerWert}, 46000.375 + i * 2.0 / 86400.0);
    }
    k.MessAblauf_O.Bezeichnung = QStringLiteral("Spindel X, Warmlauf");
    k.MessAblauf_O.Bediener = QStringLiteral("M. Keller");
    k.MessAblauf_O.Kommentar = QStringLiteral("Halle 2, BAZ 14");
    k.MessAblauf_O.Messart = QStringLiteral("LUNQAR-Positionsmessung");
    k.MessAblauf_O.Countdown = -1;
    k.MessAblauf_O.Intervall = 2.0;
    k.KameraPort_O.Filter = QStringLiteral("2");
    k.NKStellen = 3;
    k.SFak = 2;
    k.AnzeigeSchalter_O.Gitter = -1;
    k.AnzeigeSchalter_O.x = k.AnzeigeSchalter_O.s = k.AnzeigeSchalter_O.R = -1;
    k.MessAblauf_O.AktPunkt = 4200;
    QString pfad = ziel;
    return o_DateiSpeichern(pfad, posArbeit(*r), false);
}

int gebrauch()
{
    std::fputs("usage: lunqar_programmbilder main-window <png> | straightness <png> | "
               "position <png> <file-info png> [<series.O>] | settings <folder> | "
               "position-series <series.O>\n",
               stderr);
    return 2;
}

} // namespace
} // namespace lunqar::ui

int main(int argc, char** argv)
{
    using namespace lunqar::ui;
    QApplication anwendung(argc, argv);
    const QStringList a = QApplication::arguments().mid(1);
    const QString was = a.value(0);
    if (was == QLatin1String("position-series") && a.size() == 2)
        return positionsReihe(a[1]) ? 0 : 1;

    std::function<void(MainWindow&)> bild;
    if (was == QLatin1String("main-window") && a.size() == 2)
        bild = [z = a[1]](MainWindow& f) { hauptfenster(f, z); };
    else if (was == QLatin1String("straightness") && a.size() == 2)
        bild = [z = a[1]](MainWindow& f) { geradheit(f, z); };
    else if (was == QLatin1String("position") && (a.size() == 3 || a.size() == 4))
        bild = [z = a[1], i = a[2], d = a.value(3)](MainWindow& f) { position(f, z, i, d); };
    else if (was == QLatin1String("settings") && a.size() == 2)
        bild = [z = a[1]](MainWindow& f) {
            QDir().mkpath(z);
            einstellungen(f, z);
        };
    else
        return gebrauch();
    return programmLaufen(anwendung, [&bild](MainWindow& f) {
        QObject::connect(&f, &MainWindow::bereit, &f, [&f, &bild] { bild(f); });
    });
}
