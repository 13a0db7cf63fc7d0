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

QString boxTitel()
{
    return QStringLiteral("LUNQAR-") + DicText(5500);
}

QString filterG()
{
    return DicText(501) + QStringLiteral("(*.G)|*.G");
}

QString messOrdner()
{
    return MessDateiOrdner(GetProfile(QStringLiteral("LunqarInfo"), QStringLiteral("PfadMessFile"), QString()));
}

QString dateiTitelVon(const QString& pfad)
{
    QString laufwerk, ordner, datei;
    PfadZerlegen(pfad, laufwerk, ordner, datei);
    return datei;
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
    : a_(std::move(anschluss))
{
    if (a_.fuerFenster)
        fensterBefehle() = this;
}

GDateiBefehle::~GDateiBefehle()
{
    if (fensterBefehle() == this)
        fensterBefehle() = nullptr;
}

QString GDateiBefehle::titel(const QString& pfad)
{
    QString p = pfad;
    while (p.endsWith(QLatin1Char(' ')))
        p.chop(1);
    return DicText(5500) + QStringLiteral(" [") + p + QLatin1Char(']');
}

int GDateiBefehle::dateiInfo(const QString& dateiTitel)
{
    if (a_.dateiInfo)
        return a_.dateiInfo(dateiTitel);
    return FormDateiInfoG::zeigen(dateiTitel, a_.eltern);
}

bool GDateiBefehle::weiterNachFrage()
{
    if (kopf().DateiStand.Geaendert != -1)
        return true;
    const int antwort = Frage(boxTitel(), DicText(6009), MsgStil::YesNoCancel | MsgStil::Question);
    if (antwort == MsgAntwort::Cancel)
        return false;
    if (antwort == MsgAntwort::Yes)
        return Speichern_G();
    return true;
}

void GDateiBefehle::neu()
{
    meldungen().beep();
    if (weiterNachFrage() && a_.neuesDokument)
        a_.neuesDokument();
    if (a_.aktualisieren)
        a_.aktualisieren(0);
}

void GDateiBefehle::oeffnen()
{
    meldungen().beep();
    if (weiterNachFrage()) {
        const QString pfad = DateiAuswahl(messOrdner(), filterG(), DicText(2044), true);
        if (!pfad.isEmpty())
            laden(pfad);
    }
    if (a_.aktualisieren)
        a_.aktualisieren(0);
}

void GDateiBefehle::oeffnen(const QString& pfad)
{
    if (weiterNachFrage())
        laden(pfad);
    if (a_.aktualisieren)
        a_.aktualisieren(0);
}

bool GDateiBefehle::laden(const QString& pfad)
{
    // The path names the chosen file only once it is shown: a file that is
    // refused (or not converted) leaves the document and its path as they were.
    const QString alt = g_DokumentPfad();
    g_DokumentPfadSetzen(pfad);
    if (!g_DateiLaden(pfad)) {
        g_DokumentPfadSetzen(alt);
        return false;
    }
    if (a_.dateiUebernehmen)
        a_.dateiUebernehmen();
    return true;
}

void GDateiBefehle::speichern()
{
    if (Speichern_G())
        kopf().DateiStand.Geaendert = 0;
    if (a_.aktualisieren)
        a_.aktualisieren(0);
}

void GDateiBefehle::speichernUnter()
{
    if (SpeichernUnter_G())
        kopf().DateiStand.Geaendert = 0;
    if (a_.aktualisieren)
        a_.aktualisieren(0);
}

bool GDateiBefehle::Speichern_G()
{
    MessKopf_G& k = kopf();
    if (k.DateiStand.DateiStatus != 2)
        return SpeichernUnter_G();
    k.DateiStand.Datum = ZeitStempel();
    QString pfad = g_DokumentPfad();
    const bool ok = g_DateiSpeichern(pfad);
    g_DokumentPfadSetzen(pfad);
    if (ok) {
        if (a_.titelSetzen)
            a_.titelSetzen(titel(pfad));
    } else {
        k.DateiStand.Datum = LeerZeitStempel();
    }
    return ok;
}

bool GDateiBefehle::SpeichernUnter_G()
{
    MessKopf_G& k = kopf();
    const QString alt = g_DokumentPfad();
    QString name = dateiTitelVon(alt);
    if (name.isEmpty())
        name = QStringLiteral("*.G");
    QString pfad = DateiAuswahl(messOrdner() + name, filterG(), DicText(2045), false);
    if (pfad.isEmpty())
        return false;
    g_DokumentPfadSetzen(pfad);
    if (dateiInfo(dateiTitelVon(pfad)) != 0) {
        // Nothing was written: the document keeps the name it had.
        g_DokumentPfadSetzen(alt);
        return false;
    }
    k.DateiStand.DateiStatus = 2;
    k.DateiStand.Datum = ZeitStempel();
    const bool ok = g_DateiSpeichern(pfad);
    g_DokumentPfadSetzen(pfad);
    if (ok) {
        if (a_.titelSetzen)
            a_.titelSetzen(titel(pfad));
    } else {
        k.DateiStand.Datum = LeerZeitStempel();
    }
    return ok;
}

// ---------------------------------------------------------------------------
// Main window

namespace {

// The "*.G" loader of the main window's open command: the header names the
// chosen file only once it is loaded.
bool geradheitLaden(QString& pfad)
{
    const QString alt = g_DokumentPfad();
    g_DokumentPfadSetzen(pfad);
    if (!g_DateiLaden(pfad)) {
        g_DokumentPfadSetzen(alt);
        return false;
    }
    return true;
}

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
