#include "straightness/ui/datei_info.h"

#include "core/app_state.h"
#include "core/dateiauswahl.h"
#include "core/dictionary.h"
#include "core/dokument_pfad.h"
#include "core/formate.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "core/ui/main_window.h"
#include "core/utilities.h"
#include "straightness/g_global.h"
#include "straightness/ui/form_geradheit.h"
#include "straightness/ui/g_datei_oeffnen.h"
#include "straightness/ui/wire_straightness.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace lunqar::ui {

namespace {

MessKopf_G& kopf()
{
    return app().records.GerKopf;
}

DokumentPfad& dokumentPfad()
{
    static DokumentPfad pfad;
    return pfad;
}

GDateiBefehle*& fensterBefehle()
{
    static GDateiBefehle* b = nullptr;
    return b;
}

} // namespace

// ---------------------------------------------------------------------------
// Document path

QString g_DokumentPfad()
{
    return dokumentPfad().lesen(kopf().FirmaPfad.Pfad);
}

void g_DokumentPfadSetzen(const QString& pfad)
{
    dokumentPfad().setzen(kopf().FirmaPfad.Pfad, pfad);
}

// ---------------------------------------------------------------------------
// File-info dialog

namespace {
DateiInfoFelder felderVon(MessKopf_G& k)
{
    return {&k.MessTexte.Bezeichnung, &k.MessTexte.Bediener, &k.MessTexte.Kommentar, &k.MessTexte.Messart,
            &k.DateiStand.DateiInfoIndex};
}
} // namespace

FormDateiInfoG::FormDateiInfoG(const QString& dateiTitel, QWidget* parent, MessKopf_G* kopfSatz)
    : DateiInfoDialog(QStringLiteral("FormDateiInfoG"), DicText(501), felderVon(kopfSatz ? *kopfSatz : kopf()),
                      dateiTitel, parent)
{
}

int FormDateiInfoG::zeigen(const QString& dateiTitel, QWidget* parent, MessKopf_G* kopfSatz)
{
    FormDateiInfoG dialog(dateiTitel, parent, kopfSatz);
    dialog.exec();
    return (kopfSatz ? *kopfSatz : kopf()).DateiStand.DateiInfoIndex;
}

// ---------------------------------------------------------------------------
// Document commands

GDateiBefehle::GDateiBefehle(GDateiAnschluss anschluss)
    : DokumentBefehle(anschluss)
{
    if (anschluss.fuerFenster)
        fensterBefehle() = this;
}

GDateiBefehle::~GDateiBefehle()
{
    if (fensterBefehle() == this)
        fensterBefehle() = nullptr;
}

QString GDateiBefehle::titel(const QString& pfad)
{
    return fensterTitelAus(DicText(5500), pfad);
}

DateiStand& GDateiBefehle::stand()
{
    return kopf().DateiStand;
}

QString GDateiBefehle::pfad() const
{
    return g_DokumentPfad();
}

void GDateiBefehle::pfadSetzen(const QString& pfad)
{
    g_DokumentPfadSetzen(pfad);
}

bool GDateiBefehle::schreiben(QString& pfad)
{
    return g_DateiSpeichern(pfad);
}

int GDateiBefehle::dateiInfoZeigen(const QString& dateiTitel)
{
    return FormDateiInfoG::zeigen(dateiTitel, a_.eltern);
}

QString GDateiBefehle::boxTitel() const
{
    return DicText(8020);
}

QString GDateiBefehle::artName() const
{
    return DicText(501);
}

QString g_DateiFilter()
{
    return DicText(501) + QStringLiteral("(*.G)|*.G");
}

namespace {

// The path names the chosen file only once it is loaded: a file that is
// refused (or not converted) leaves the document and its path as they were.
// The window's open command and the main window's "*.G" loader alike.
bool geradheitLaden(const QString& pfad)
{
    const QString alt = g_DokumentPfad();
    g_DokumentPfadSetzen(pfad);
    if (!g_DateiOeffnen(pfad)) {
        g_DokumentPfadSetzen(alt);
        return false;
    }
    // The record holds the path it was written to, which a renamed or copied
    // file no longer is: the measurement names the file it was opened from,
    // in the caption, the print dialog, the protocol and the next save.
    DateiSatz_G& datei = app().records.GerDatei;
    datei.MessKopf_G.FirmaPfad.Pfad = pfad;
    g_DokumentPfadSetzen(pfad);
    return true;
}

} // namespace

bool GDateiBefehle::laden(const QString& pfad)
{
    return geradheitLaden(pfad);
}

// ---------------------------------------------------------------------------
// Main window

namespace {

void dateiLaderAnhaengen(MainWindow& fenster)
{
    fenster.tabelle().laderAnhaengen(
        QLatin1Char('G'), [](QString& pfad, int) { return geradheitLaden(pfad); },
        [](const QString& pfad) {
            if (GDateiBefehle* b = fensterBefehle())
                b->oeffnen(pfad);
        });
}

} // namespace

bool GeradheitDateiOeffnen(MainWindow& fenster, const QString& pfad)
{
    if (!fenster.tabelle().angehaengt(FensterZeile::Geradheit))
        wireStraightness(fenster);
    dateiLaderAnhaengen(fenster);
    if (!FormGeradheit::offen())
        return fenster.tabelle().dateiOeffnen(pfad);
    // The open window shows the file itself, after asking about its changes.
    const QString vorher = g_DokumentPfad();
    const Integer status = kopf().DateiStand.DateiStatus;
    fenster.tabelle().dateiOeffnen(pfad);
    return g_DokumentPfad() != vorher || kopf().DateiStand.DateiStatus != status;
}

void wireStraightnessFiles(MainWindow& fenster)
{
    dateiLaderAnhaengen(fenster);
    // Closing the program loses nothing unasked: the window's own question.
    fenster.tabelle().beendenFrageAnhaengen([] {
        FormGeradheit* f = FormGeradheit::offen();
        if (!f || !f->dateiBefehle().weiterNachFrage())
            return !f;
        // Answered: the window's own close does not ask again.
        kopf().DateiStand.Geaendert = 0;
        return true;
    });
}

} // namespace lunqar::ui
