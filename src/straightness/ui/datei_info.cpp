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

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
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

QHash<QChar, std::function<void(MainWindow&, const QString&)>>& dateiArten()
{
    static QHash<QChar, std::function<void(MainWindow&, const QString&)>> arten;
    return arten;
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

// The straightness window for a loaded file: DateiStatus stays 1, so its
// set-up takes the file buffer over.
void geladeneGeradheitZeigen(MainWindow& fenster)
{
    app().AktMessArt = MessArt::Geradheit;
    MessFenster::imHauptfensterZeigen(fenster, new FormGeradheit);
}

} // namespace

bool GeradheitDateiOeffnen(MainWindow& fenster, const QString& pfad)
{
    // A straightness window already open shows the file itself, after asking
    // about its own unsaved changes.
    if (FormGeradheit* offen = FormGeradheit::offen()) {
        if (GDateiBefehle* b = fensterBefehle()) {
            offen->nachVorn();
            const QString vorher = g_DokumentPfad();
            const Integer status = kopf().DateiStand.DateiStatus;
            b->oeffnen(pfad);
            return g_DokumentPfad() != vorher || kopf().DateiStand.DateiStatus != status;
        }
    }
    const QString alt = g_DokumentPfad();
    g_DokumentPfadSetzen(pfad);
    if (!g_DateiLaden(pfad)) {
        g_DokumentPfadSetzen(alt);
        return false;
    }
    kopf().DateiStand.DateiStatus = 1;
    geladeneGeradheitZeigen(fenster);
    return true;
}

void registriereDateiArt(QChar buchstabe, std::function<void(MainWindow&, const QString&)> laden)
{
    dateiArten().insert(buchstabe.toUpper(), std::move(laden));
}

void MessDateiOeffnen(MainWindow& fenster, const QString& filter)
{
    QString pfad = DateiAuswahl(messOrdner(), filter, DicText(2044), true);
    if (pfad.isEmpty())
        return;
    while (pfad.endsWith(QLatin1Char(' ')))
        pfad.chop(1);
    const QChar letzter = pfad.isEmpty() ? QChar() : pfad.back().toUpper();
    if (letzter == QLatin1Char('G')) {
        GeradheitDateiOeffnen(fenster, pfad);
        return;
    }
    const auto art = dateiArten().constFind(letzter);
    if (art != dateiArten().constEnd()) {
        art.value()(fenster, pfad);
        return;
    }
    meldungen().beep();
    app().MsgTitel = DicText(6000) + ':';
    app().MsgText = DicText(6001) + '!' + QStringLiteral("\r\n") + DicText(6002)
                    + QStringLiteral(": *.G, *.P, *.R, *.O ");
    meldungen().msgBox(app().MsgText, MsgStil::Question | MsgStil::OkOnly, app().MsgTitel);
}

void wireStraightnessFiles(MainWindow& fenster)
{
    // The dictionary is read when the commands run, in the language then chosen.
    fenster.setzeBefehl({QStringLiteral("M_DateiOeffnen(0)")}, [&fenster] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        MessDateiOeffnen(fenster, DicText(501) + QStringLiteral("(*.G)|*.G|") + DicText(502)
                                      + QStringLiteral("(*.P)|*.P|") + DicText(503) + QStringLiteral("(*.R)|*.R|")
                                      + DicText(505) + QStringLiteral("(*.O)|*.O"));
        QApplication::restoreOverrideCursor();
    });
    fenster.setzeBefehl({QStringLiteral("DateiOeffnen")}, [&fenster] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        MessDateiOeffnen(fenster, DicText(500) + QStringLiteral("(*.?)|*.?|") + DicText(501)
                                      + QStringLiteral("(*.G)|*.G|") + DicText(502) + QStringLiteral("(*.P)|*.P|")
                                      + DicText(503) + QStringLiteral("(*.R)|*.R|") + DicText(505)
                                      + QStringLiteral("(*.O)|*.O"));
        QApplication::restoreOverrideCursor();
    });
}

} // namespace lunqar::ui
