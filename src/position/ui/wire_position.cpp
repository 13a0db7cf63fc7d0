// The main window's commands of the position measurement: M_Position (F6,
// the toolbar key "Position") and the "O" row of the main window's open
// command, both rows of its command table.
#include "core/app_state.h"
#include "core/ui/main_window.h"
#include "position/ui/datei_befehle.h"
#include "position/ui/form_position.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

namespace lunqar::ui {

FormPosition* positionOeffnen(MainWindow& fenster)
{
    if (FormPosition* offen = FormPosition::offen()) {
        offen->nachVorn();
        return offen;
    }
    return qobject_cast<FormPosition*>(fenster.tabelle().neueMessung(FensterZeile::Position));
}

void positionDateiOeffnen(MainWindow& fenster, const QString& pfad)
{
    // The open window shows the file itself, after its own question.
    if (FormPosition* offen = FormPosition::offen()) {
        offen->nachVorn();
        offen->dateiBefehle().oeffnen(pfad);
        return;
    }
    fenster.tabelle().dateiOeffnen(pfad);
}

namespace {

// LUNQAR_SCREENSHOT_POSITION=<file.png>: once the main window is ready, open
// the position window with a series of the given file (LUNQAR_POSITION_FILE)
// or a new one, switch the statistics on, save a picture of the window and
// end. LUNQAR_SCREENSHOT_FILEINFO=<file.png>: the same for the file-info dialog.
void bildAufnehmen(MainWindow& fenster, const QString& bild, const QString& infoBild)
{
    const QString datei = qEnvironmentVariable("LUNQAR_POSITION_FILE");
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
            if (!bild.isEmpty()) {
                QDir().mkpath(QFileInfo(bild).absolutePath());
                f->grab().save(bild);
            }
            if (!infoBild.isEmpty()) {
                auto* d = new FormDateiInfoO(QStringLiteral("SPINDEL_X.O"), f);
                d->setAttribute(Qt::WA_DeleteOnClose);
                d->show();
                QTimer::singleShot(500, d, [d, infoBild] {
                    QDir().mkpath(QFileInfo(infoBild).absolutePath());
                    d->grab().save(infoBild);
                    QApplication::exit(0);
                });
                return;
            }
            QApplication::exit(0);
        });
    });
}

} // namespace

void wirePosition(MainWindow& fenster)
{
    // A modal row of the main window's table: it marks PosKopf new or loaded,
    // sets AktMessArt 1, blocks the main window while the window is open and
    // lets an open straightness window lend its ports.
    Befehlstabelle& t = fenster.tabelle();
    t.fensterAnhaengen(FensterZeile::Position, [] { return new FormPosition; });
    t.laderAnhaengen(QLatin1Char('O'), [](QString& pfad, int) { return o_DateiOeffnenFuerFenster(pfad); });
    const QString bild = qEnvironmentVariable("LUNQAR_SCREENSHOT_POSITION");
    const QString infoBild = qEnvironmentVariable("LUNQAR_SCREENSHOT_FILEINFO");
    if (!bild.isEmpty() || !infoBild.isEmpty())
        QObject::connect(&fenster, &MainWindow::bereit, &fenster,
                         [&fenster, bild, infoBild] { bildAufnehmen(fenster, bild, infoBild); });
}

} // namespace lunqar::ui
