// The main window's commands of the position measurement: M_Position (F6,
// the toolbar key "Position") and the opening of a "*.O" file chosen in the
// main window's open command.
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

FormPosition* FormPosition::zeigen(MainWindow* haupt)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    app().AktMessArt = MessArt::Position;
    // No parent: the window lives until its own close, which closes its
    // ports; being modal it closes before the main window can.
    Q_UNUSED(haupt);
    auto* form = new FormPosition;
    form->setAttribute(Qt::WA_DeleteOnClose);
    // A window of its own, modal over the main window: nothing else of the
    // program takes input while a position measurement is open.
    form->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    form->setWindowModality(Qt::ApplicationModal);
    QObject::connect(form, &MessFenster::geschlossen, qApp, [] {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    });
    form->showMaximized();
    return form;
}

FormPosition* positionOeffnen(MainWindow& fenster)
{
    if (FormPosition* offen = FormPosition::offen()) {
        offen->nachVorn();
        return offen;
    }
    app().records.PosKopf.DateiStand.DateiStatus = 0;
    return FormPosition::zeigen(&fenster);
}

void positionDateiOeffnen(MainWindow& fenster, const QString& pfad)
{
    // The open window shows the file itself, after its own question.
    if (FormPosition* offen = FormPosition::offen()) {
        offen->nachVorn();
        offen->dateiBefehle().oeffnen(pfad);
        return;
    }
    if (!o_DateiOeffnenFuerFenster(pfad))
        return;
    app().records.PosKopf.DateiStand.DateiStatus = 1;
    FormPosition::zeigen(&fenster);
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
    fenster.setzeBefehl({QStringLiteral("M_Position"), QStringLiteral("Position")},
                        [&fenster] { positionOeffnen(fenster); });
    const QString bild = qEnvironmentVariable("LUNQAR_SCREENSHOT_POSITION");
    const QString infoBild = qEnvironmentVariable("LUNQAR_SCREENSHOT_FILEINFO");
    if (!bild.isEmpty() || !infoBild.isEmpty())
        QObject::connect(&fenster, &MainWindow::bereit, &fenster,
                         [&fenster, bild, infoBild] { bildAufnehmen(fenster, bild, infoBild); });
}

} // namespace lunqar::ui
