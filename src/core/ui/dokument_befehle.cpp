/*
 * Builds the document commands shared by every measuring window on the kind's virtual hooks and
 * the optional window hooks of DokumentAnschluss. New and open first ask about unsaved changes
 * through weiterNachFrage. Every menu command ends in nachBefehl, which asks for a full redraw and
 * then a refresh with 0, whatever the command's outcome. Saving goes through sichern, which turns
 * into sichernUnter unless the document's DateiStatus is 2. sichernUnter puts the old path and
 * state back when the info dialog refuses or the write fails.
 */
#include "core/einstellungen.h"
#include "core/ui/dokument_befehle.h"

#include "core/app_state.h"
#include "core/dateiauswahl.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "core/utilities.h"

namespace lunqar::ui {

DokumentBefehle::DokumentBefehle(DokumentAnschluss anschluss)
    : a_(std::move(anschluss))
{
}

QString DokumentBefehle::fensterTitelAus(const QString& art, const QString& pfad)
{
    // Example: art "G" and path "C:\a.G  " give "G [C:\a.G]".
    return art + QStringLiteral(" [") + OhneEndBlanks(pfad) + QLatin1Char(']');
}

QString DokumentBefehle::titelUmbenannt(const QString& titel, const QString& art)
{
    // Everything from the first " [" on is kept; a title without it becomes only the new kind's
    // name.
    const qsizetype datei = titel.indexOf(QStringLiteral(" ["));
    return art + (datei >= 0 ? titel.mid(datei) : QString());
}

QString DokumentBefehle::dateiTitelVon(const QString& pfad)
{
    QString laufwerk, ordner, datei;
    PfadZerlegen(pfad, laufwerk, ordner, datei);
    return datei;
}

QString DokumentBefehle::messOrdner()
{
    return MessDateiOrdner(einstellungText(E::PfadMessFile));
}

bool DokumentBefehle::umwandelnFragen(const QString& titel, const QString& text)
{
    return Frage(titel, text, MsgStil::Question | MsgStil::YesNoCancel) == MsgAntwort::Yes;
}

QString DokumentBefehle::dateiFilter() const
{
    return artName() + QStringLiteral("(") + maske() + QStringLiteral(")|") + maske();
}

QString DokumentBefehle::speichernVorschlag()
{
    // With DateiStatus 0 the document proposes no path of its own, so the proposal comes from the
    // mask and the measurement folder alone.
    return SpeichernVorschlag(stand().DateiStatus == 0 ? QString() : pfad(), maske(), messOrdner());
}

int DokumentBefehle::dateiInfo(const QString& dateiTitel)
{
    if (a_.dateiInfo)
        return a_.dateiInfo(dateiTitel);
    return dateiInfoZeigen(dateiTitel);
}

void DokumentBefehle::nachBefehl()
{
    if (a_.diagrammNeuZeichnen)
        a_.diagrammNeuZeichnen();
    if (a_.aktualisieren)
        a_.aktualisieren(0);
}

bool DokumentBefehle::weiterNachFrage()
{
    // Only a Geaendert of -1 counts as modified; any other value lets the command go on without a
    // question.
    if (stand().Geaendert != -1)
        return true;
    AppState& s = app();
    s.MsgTitel = boxTitel();
    s.MsgText = DicText(6009);
    const int antwort = Frage(s.MsgTitel, s.MsgText, MsgStil::YesNoCancel | MsgStil::Question);
    // Cancel stops the command, Yes goes on only when the save succeeds, and No goes on and drops
    // the changes.
    if (antwort == MsgAntwort::Cancel)
        return false;
    if (antwort == MsgAntwort::Yes)
        return sichern();
    return true;
}

void DokumentBefehle::neu()
{
    meldungen().beep();
    if (weiterNachFrage() && a_.neuesDokument)
        a_.neuesDokument();
    nachBefehl();
}

void DokumentBefehle::oeffnen()
{
    meldungen().beep();
    if (weiterNachFrage()) {
        const QString gewaehlt = DateiAuswahl(messOrdner(), dateiFilter(), DicText(2044), true);
        if (!gewaehlt.isEmpty())
            ladenUndUebernehmen(gewaehlt);
    }
    nachBefehl();
}

void DokumentBefehle::oeffnen(const QString& gewaehlt)
{
    if (weiterNachFrage())
        ladenUndUebernehmen(gewaehlt);
    nachBefehl();
}

bool DokumentBefehle::ladenUndUebernehmen(const QString& gewaehlt)
{
    if (!laden(gewaehlt))
        return false;
    if (a_.dateiUebernehmen)
        a_.dateiUebernehmen();
    return true;
}

void DokumentBefehle::speichern()
{
    // The modified mark is cleared only after a successful save; a failed or cancelled one leaves
    // it.
    if (sichern())
        stand().Geaendert = 0;
    nachBefehl();
}

void DokumentBefehle::speichernUnter()
{
    if (sichernUnter())
        stand().Geaendert = 0;
    nachBefehl();
}

bool DokumentBefehle::sichern()
{
    DateiStand& s = stand();
    // Only status 2 means the document already has a file name of its own here; any other status
    // asks for one.
    if (s.DateiStatus != 2)
        return sichernUnter();
    s.Datum = ZeitStempel();
    QString ziel = pfad();
    const bool ok = schreiben(ziel);
    // Set even when the write fails, since schreiben takes the path by non-const reference.
    pfadSetzen(ziel);
    if (ok) {
        if (a_.titelSetzen)
            a_.titelSetzen(fensterTitel(ziel));
    } else {
        // A failed write takes back the time stamp set just before it.
        s.Datum = LeerZeitStempel();
    }
    return ok;
}

bool DokumentBefehle::sichernUnter()
{
    const QString altPfad = pfad();
    // Kept so that every refused or failed path below can restore the document as it was.
    const Integer altStatus = stand().DateiStatus;
    const QString vorschlag = speichernVorschlag();
    QString ziel = DateiAuswahl(vorschlag, dateiFilter(), DicText(2045), false);
    if (ziel.isEmpty())
        return false;
    pfadSetzen(ziel);
    // Any answer but 0 (save) from the info dialog ends save-as without writing.
    if (dateiInfo(dateiTitelVon(ziel)) != 0) {
        // Nothing was written: the document keeps the name it had.
        pfadSetzen(altPfad);
        return false;
    }
    DateiStand& s = stand();
    // The status is raised before writing so the writer sees a named document; the else branch
    // lowers it again on failure.
    s.DateiStatus = 2;
    s.Datum = ZeitStempel();
    const bool ok = schreiben(ziel);
    if (ok) {
        pfadSetzen(ziel);
        if (a_.titelSetzen)
            a_.titelSetzen(fensterTitel(ziel));
    } else {
        // A file that was not written gives the document no name: the next
        // save must not go unasked to a file the user never got.
        s.Datum = LeerZeitStempel();
        s.DateiStatus = altStatus;
        pfadSetzen(altPfad);
    }
    return ok;
}

} // namespace lunqar::ui
