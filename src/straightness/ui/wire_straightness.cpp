#include "straightness/ui/wire_straightness.h"

#include "core/app_state.h"
#include "core/offene_fenster.h"
#include "core/ui/main_window.h"
#include "straightness/g_messzyklus.h"
#include "straightness/ui/form_geradheit.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace lunqar::ui {

namespace {

// What the rest of the program may ask of the open straightness window.
// A child of the window: it leaves the register when the window goes.
class GeradheitAnmeldung : public QObject, public OffenesFenster {
public:
    GeradheitAnmeldung(MainWindow& haupt, FormGeradheit* form)
        : QObject(form), haupt_(haupt), form_(form)
    {
        fensterAnmelden(MessArt::Geradheit, this);
    }
    ~GeradheitAnmeldung() override { fensterAbmelden(MessArt::Geradheit, this); }

    bool untaetig() const override { return !form_ || form_->untaetig(); }
    void instrumenteFreigeben() override
    {
        if (!form_ || freigegeben_)
            return;
        warOnline_ = form_->istOnline();
        freigegeben_ = true;
        form_->instrumenteFreigeben();
    }
    void instrumenteWiederOnline() override
    {
        if (!form_ || !freigegeben_)
            return;
        freigegeben_ = false;
        if (warOnline_)
            form_->onlineGehen();
        else
            form_->simulationGehen();
    }
    void nachVorn() override
    {
        if (!form_)
            return;
        if (auto* rahmen = qobject_cast<QMdiSubWindow*>(form_->parentWidget()))
            haupt_.mdiArea()->setActiveSubWindow(rahmen);
        form_->activateWindow();
    }

private:
    MainWindow& haupt_;
    QPointer<FormGeradheit> form_;
    bool freigegeben_ = false;
    bool warOnline_ = false;
};

} // namespace

void geradheitAnmelden(MainWindow& fenster, FormGeradheit* form)
{
    new GeradheitAnmeldung(fenster, form);
}

FormGeradheit* geradheitOeffnen(MainWindow& fenster)
{
    if (FormGeradheit* offen = FormGeradheit::offen()) {
        if (auto* rahmen = qobject_cast<QMdiSubWindow*>(offen->parentWidget()))
            fenster.mdiArea()->setActiveSubWindow(rahmen);
        offen->activateWindow();
        return offen;
    }
    app().records.GerKopf.DateiStand.DateiStatus = 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    app().AktMessArt = MessArt::Geradheit;
    auto* form = new FormGeradheit;
    geradheitAnmelden(fenster, form);
    QMdiSubWindow* rahmen = fenster.mdiArea()->addSubWindow(form);
    rahmen->setAttribute(Qt::WA_DeleteOnClose);
    rahmen->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    rahmen->showMaximized();
    // The window sets the pointer back at the end of its set-up; a modeless
    // window returns from showing at once.
    QApplication::restoreOverrideCursor();
    return form;
}

namespace {

// LUNQAR_SCREENSHOT_STRAIGHTNESS=<file.png>: once the main window is ready,
// open the straightness window, measure a line of points against whatever
// instruments are connected, save a picture of the main window and end.
void bildAufnehmen(MainWindow& fenster, const QString& bild)
{
    FormGeradheit::pausen().nachMP = 0.2;
    FormGeradheit* form = geradheitOeffnen(fenster);
    auto schritt = std::make_shared<std::function<void()>>();
    auto ende = [&fenster, bild] {
        QTimer::singleShot(500, &fenster, [&fenster, bild] {
            QDir().mkpath(QFileInfo(bild).absolutePath());
            fenster.grab().save(bild);
            QApplication::exit(0);
        });
    };
    QPointer<FormGeradheit> f(form);
    *schritt = [&fenster, f, schritt, ende] {
        if (!f)
            return;
        if (!f->eingerichtet() || f->tastenstatus() != QLatin1String("K")) {
            QTimer::singleShot(100, &fenster, *schritt);
            return;
        }
        const MessKopf_G& k = app().records.GerKopf;
        if (app().records.GerX.Werte[k.MPBlock.AnzMPs] != LeerWert) {
            // The line is measured: show the current MP in the middle.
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

} // namespace

void wireStraightness(MainWindow& fenster)
{
    fenster.setzeBefehl({QStringLiteral("M_Geradheit"), QStringLiteral("Geradheit")},
                        [&fenster] { geradheitOeffnen(fenster); });
    const QString bild = qEnvironmentVariable("LUNQAR_SCREENSHOT_STRAIGHTNESS");
    if (!bild.isEmpty())
        QObject::connect(&fenster, &MainWindow::bereit, &fenster, [&fenster, bild] { bildAufnehmen(fenster, bild); });
}

} // namespace lunqar::ui
