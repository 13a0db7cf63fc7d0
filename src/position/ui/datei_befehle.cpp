/*
 * Implements the position window's document commands on the live position header. The document
 * path is kept in one function-local DokumentPfad beside the header's FirmaPfad field. The
 * overridden DokumentBefehle hooks send saving, loading and the file-info dialog to the
 * position-file functions. Opening goes through o_DateiOeffnenFuerFenster: a refused file gets the
 * previous path back, and a loaded one has its header and both axis records held to their ranges
 * before the path is recorded. Clearing the series resets its offset and zero point, then calls
 * whichever window hooks are set.
 */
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

// Every function here reads and writes the live header app().records.PosKopf itself, not a copy of
// it.
MessKopf_O& kopf()
{
    return app().records.PosKopf;
}

// One instance for the whole process, built on first use, so reading and setting the document path
// always meet the same stored full path.
DokumentPfad& dokumentPfad()
{
    static DokumentPfad pfad;
    return pfad;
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

// Runs the dialog modally, then returns whatever DateiInfoIndex the header holds after exec has
// returned.
int FormDateiInfoO::zeigen(const QString& dateiTitel, QWidget* parent)
{
    FormDateiInfoO dialog(dateiTitel, parent);
    dialog.exec();
    return kopf().DateiStand.DateiInfoIndex;
}

ODateiBefehle::ODateiBefehle(ODateiAnschluss anschluss)
    : DokumentBefehle(anschluss), offsetLoesen_(std::move(anschluss.offsetLoesen))
{
}

QString ODateiBefehle::titel(const QString& pfad)
{
    return fensterTitelAus(DicText(5502), pfad);
}

DateiStand& ODateiBefehle::stand()
{
    return kopf().DateiStand;
}

QString ODateiBefehle::pfad() const
{
    return o_DokumentPfad();
}

void ODateiBefehle::pfadSetzen(const QString& pfad)
{
    o_DokumentPfadSetzen(pfad);
}

bool ODateiBefehle::schreiben(QString& pfad)
{
    return o_DateiSpeichern(pfad);
}

bool ODateiBefehle::laden(const QString& pfad)
{
    return o_DateiOeffnenFuerFenster(pfad);
}

int ODateiBefehle::dateiInfoZeigen(const QString& dateiTitel)
{
    return FormDateiInfoO::zeigen(dateiTitel, a_.eltern);
}

QString ODateiBefehle::boxTitel() const
{
    return DicText(8022);
}

QString ODateiBefehle::artName() const
{
    return DicText(505);
}

bool o_DateiLadenMitFrage(QString& pfad, const PosArbeit& arbeit)
{
    // This lambda is the question asked only for an over-long record; it leaves its title and text
    // in MsgTitel and MsgText and returns the answer of umwandelnFragen.
    return lunqar::o_DateiLadenMitFrage(pfad, arbeit, [] {
        AppState& a = app();
        a.MsgTitel = DicText(8022);
        a.MsgText = DicText(6010);
        return DokumentBefehle::umwandelnFragen(a.MsgTitel, a.MsgText);
    });
}

bool o_DateiOeffnenFuerFenster(const QString& gewaehlt)
{
    // The path names the chosen file only once it is loaded: a refused file
    // leaves the document and its path as they were.
    const QString alt = o_DokumentPfad();
    QString pfad = gewaehlt;
    if (!o_DateiLadenMitFrage(pfad, posArbeit())) {
        o_DokumentPfadSetzen(alt);
        return false;
    }
    // The header and both axes are held to their ranges only once loading has succeeded, so the
    // window never shows values a file brings outside them.
    SharedRecords& r = app().records;
    o_KopfBegrenzen(r.PosDatei.MessKopf_O);
    o_AchseBegrenzen(r.PosDatei.X);
    o_AchseBegrenzen(r.PosDatei.Y);
    // The header keeps where the file was opened from, not where it was
    // written, so the caption and the next save-as name the file shown.
    dokumentPfad().setzen(r.PosDatei.MessKopf_O.FirmaPfad.Pfad, pfad);
    return true;
}

void o_MessreiheLeeren(const PosArbeit& a)
{
    MessKopf_O& kopf = *a.kopf;
    // The readings go first; then the offset switch, the offset point, both reference values and
    // the Z offset are zeroed, so the next series starts without a zero point.
    o_MesswerteLoeschen(a);
    kopf.AnzeigeSchalter_O.OffsetAn = 0;
    kopf.AnzeigeSchalter_O.OffsetPunkt = 0;
    a.x->Referenz = 0.0;
    a.y->Referenz = 0.0;
    kopf.MPBlock.ZOffset = 0.0;
}

void ODateiBefehle::messreiheLoeschen()
{
    o_MessreiheLeeren(posArbeit());
    // Each hook is optional and an unset one is skipped, so clearing also works when no window is
    // attached.
    if (a_.diagrammNeuZeichnen)
        a_.diagrammNeuZeichnen();
    if (offsetLoesen_)
        offsetLoesen_();
    if (a_.aktualisieren)
        a_.aktualisieren(-1);
}

} // namespace lunqar::ui
