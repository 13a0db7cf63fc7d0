#include "position/ui/datei_befehle.h"

#include "core/app_state.h"
#include "core/dateiauswahl.h"
#include "core/dictionary.h"
#include "core/dokument_pfad.h"
#include "core/formate.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "core/utilities.h"
#include "position/position_datei.h"
#include "position/position_reihe.h"
#include "position/position_zyklus.h"

namespace lunqar::ui {

namespace {

MessKopf_O& kopf()
{
    return app().records.PosKopf;
}

DokumentPfad& dokumentPfad()
{
    static DokumentPfad pfad;
    return pfad;
}

QString boxTitel()
{
    return QStringLiteral("LUNQAR-") + DicText(5502);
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

} // namespace

QString o_DokumentPfad()
{
    return dokumentPfad().lesen(kopf().FirmaPfad.Pfad);
}

void o_DokumentPfadSetzen(const QString& pfad)
{
    dokumentPfad().setzen(kopf().FirmaPfad.Pfad, pfad);
}

FormDateiInfoO::FormDateiInfoO(const QString& dateiTitel, QWidget* parent)
    : DateiInfoDialog(QStringLiteral("FormDateiInfoO"), DicText(505),
                      {&kopf().MessAblauf_O.Bezeichnung, &kopf().MessAblauf_O.Bediener, &kopf().MessAblauf_O.Kommentar,
                       &kopf().MessAblauf_O.Messart, &kopf().DateiStand.DateiInfoIndex},
                      dateiTitel, parent)
{
}

int FormDateiInfoO::zeigen(const QString& dateiTitel, QWidget* parent)
{
    FormDateiInfoO dialog(dateiTitel, parent);
    dialog.exec();
    return kopf().DateiStand.DateiInfoIndex;
}

ODateiBefehle::ODateiBefehle(ODateiAnschluss anschluss)
    : a_(std::move(anschluss))
{
}

QString ODateiBefehle::titel(const QString& pfad)
{
    QString p = pfad;
    while (p.endsWith(QLatin1Char(' ')))
        p.chop(1);
    return DicText(5502) + QStringLiteral(" [") + p + QLatin1Char(']');
}

int ODateiBefehle::dateiInfo(const QString& dateiTitel)
{
    if (a_.dateiInfo)
        return a_.dateiInfo(dateiTitel);
    return FormDateiInfoO::zeigen(dateiTitel, a_.eltern);
}

void ODateiBefehle::nachBefehl()
{
    if (a_.diagrammNeuZeichnen)
        a_.diagrammNeuZeichnen();
    if (a_.aktualisieren)
        a_.aktualisieren(0);
}

bool ODateiBefehle::weiterNachFrage()
{
    if (kopf().DateiStand.Geaendert != -1)
        return true;
    AppState& s = app();
    s.MsgTitel = boxTitel();
    s.MsgText = DicText(6009);
    const int antwort = Frage(s.MsgTitel, s.MsgText, MsgStil::YesNoCancel | MsgStil::Question);
    if (antwort == MsgAntwort::Cancel)
        return false;
    if (antwort == MsgAntwort::Yes)
        return Speichern_O();
    return true;
}

void ODateiBefehle::neu()
{
    meldungen().beep();
    if (weiterNachFrage() && a_.neuesDokument)
        a_.neuesDokument();
    nachBefehl();
}

void ODateiBefehle::oeffnen()
{
    meldungen().beep();
    if (weiterNachFrage()) {
        const QString pfad =
            DateiAuswahl(messOrdner(), DicText(505) + QStringLiteral("(*.O)|*.O"), DicText(2044), true);
        if (!pfad.isEmpty())
            laden(pfad);
    }
    nachBefehl();
}

void ODateiBefehle::oeffnen(const QString& pfad)
{
    if (weiterNachFrage())
        laden(pfad);
    nachBefehl();
}

bool o_DateiOeffnenFuerFenster(const QString& gewaehlt)
{
    // The path names the chosen file only once it is loaded: a refused file
    // leaves the document and its path as they were.
    const QString alt = o_DokumentPfad();
    QString pfad = gewaehlt;
    if (!o_DateiLaden(pfad)) {
        o_DokumentPfadSetzen(alt);
        return false;
    }
    SharedRecords& r = app().records;
    o_KopfBegrenzen(r.PosDatei.MessKopf_O);
    o_AchseBegrenzen(r.PosDatei.X);
    o_AchseBegrenzen(r.PosDatei.Y);
    // The header keeps where the file was opened from, not where it was
    // written, so the caption and the next save-as name the file shown.
    dokumentPfad().setzen(r.PosDatei.MessKopf_O.FirmaPfad.Pfad, pfad);
    return true;
}

bool ODateiBefehle::laden(const QString& pfad)
{
    if (!o_DateiOeffnenFuerFenster(pfad))
        return false;
    if (a_.dateiUebernehmen)
        a_.dateiUebernehmen();
    return true;
}

void ODateiBefehle::speichern()
{
    if (Speichern_O())
        kopf().DateiStand.Geaendert = 0;
    nachBefehl();
}

void ODateiBefehle::speichernUnter()
{
    if (SpeichernUnter_O())
        kopf().DateiStand.Geaendert = 0;
    nachBefehl();
}

bool ODateiBefehle::Speichern_O()
{
    MessKopf_O& k = kopf();
    if (k.DateiStand.DateiStatus != 2)
        return SpeichernUnter_O();
    k.DateiStand.Datum = ZeitStempel();
    QString pfad = o_DokumentPfad();
    const bool ok = o_DateiSpeichern(pfad);
    o_DokumentPfadSetzen(pfad);
    if (ok) {
        if (a_.titelSetzen)
            a_.titelSetzen(titel(pfad));
    } else {
        k.DateiStand.Datum = LeerZeitStempel();
    }
    return ok;
}

bool ODateiBefehle::SpeichernUnter_O()
{
    MessKopf_O& k = kopf();
    const QString alt = o_DokumentPfad();
    QString name = k.DateiStand.DateiStatus == 0 ? QString() : dateiTitelVon(alt);
    if (name.isEmpty() || name.contains(QLatin1Char('*')))
        name = QStringLiteral("*.O");
    QString pfad = DateiAuswahl(messOrdner() + name, DicText(505) + QStringLiteral("(*.O)|") + name, DicText(2045),
                                false);
    if (pfad.isEmpty())
        return false;
    o_DokumentPfadSetzen(pfad);
    if (dateiInfo(dateiTitelVon(pfad)) != 0) {
        // Nothing was written: the document keeps the name it had.
        o_DokumentPfadSetzen(alt);
        return false;
    }
    k.DateiStand.DateiStatus = 2;
    k.DateiStand.Datum = ZeitStempel();
    const bool ok = o_DateiSpeichern(pfad);
    o_DokumentPfadSetzen(pfad);
    if (ok) {
        if (a_.titelSetzen)
            a_.titelSetzen(titel(pfad));
    } else {
        k.DateiStand.Datum = LeerZeitStempel();
    }
    return ok;
}

void o_MessreiheLeeren(SharedRecords& r)
{
    o_MesswerteLoeschen(r);
    r.PosKopf.AnzeigeSchalter_O.OffsetAn = 0;
    r.PosKopf.AnzeigeSchalter_O.OffsetPunkt = 0;
    r.PosX.Referenz = 0.0;
    r.PosY.Referenz = 0.0;
    r.PosKopf.MPBlock.ZOffset = 0.0;
}

void ODateiBefehle::messreiheLoeschen()
{
    o_MessreiheLeeren(app().records);
    if (a_.diagrammNeuZeichnen)
        a_.diagrammNeuZeichnen();
    if (a_.offsetLoesen)
        a_.offsetLoesen();
    if (a_.aktualisieren)
        a_.aktualisieren(-1);
}

} // namespace lunqar::ui
