// The line-store and file routines on the shared records of the running
// program: the working parallelism or squareness measurement of the app state.
#include "core/app_state.h"
#include "parallelism/p_auswertung.h"
#include "parallelism/p_datei.h"
#include "parallelism/p_linienspeicher.h"

namespace lunqar {

// Points every record of the working measurement at the app state, so each wrapper below reads and
// changes the live records. The measurement kind and unit are taken at the time of the call.
ParArbeit parArbeit()
{
    AppState& s = app();
    ParArbeit a;
    a.kopf = &s.records.ParKopf;
    a.x = &s.records.ParX;
    a.y = &s.records.ParY;
    a.datei = &s.records.ParDatei;
    a.ml = &s.records.ParML;
    // The store path is worked out once, on the first call, and kept for the rest of the run.
    static const QString pfad = p_StandardSpeicherPfad();
    a.speicherPfad = pfad;
    a.aktMessArt = s.AktMessArt;
    a.massArt = s.MassArt;
    return a;
}

// Each wrapper builds a fresh ParArbeit, so a kind or unit changed since the last call is picked
// up.
bool p_GetML(int n) { ParArbeit a = parArbeit(); return p_GetML(a, n); }
bool p_PutML() { ParArbeit a = parArbeit(); return p_PutML(a); }
bool p_SetML(int n) { ParArbeit a = parArbeit(); return p_SetML(a, n); }
bool MLDateiPosOK(int n) { ParArbeit a = parArbeit(); return MLDateiPosOK(a, n); }
int p_LastMLNr() { ParArbeit a = parArbeit(); return p_LastMLNr(a); }
void p_ResetML() { ParArbeit a = parArbeit(); p_ResetML(a); }
void p_ResetZoom() { ParArbeit a = parArbeit(); p_ResetZoom(a); }
void p_MesslinienGeometrieSetzen(int anzMPs, double laenge)
{
    ParArbeit a = parArbeit();
    p_MesslinienGeometrieSetzen(a, anzMPs, laenge);
}
void p_BezugslinieGeometrieSetzen(int anzMPs, double laenge)
{
    ParArbeit a = parArbeit();
    p_BezugslinieGeometrieSetzen(a, anzMPs, laenge);
}
bool p_DateiSpeichern(QString& pfad) { ParArbeit a = parArbeit(); return p_DateiSpeichern(a, pfad); }
LadeBefund p_DateiLaden(const QString& pfad)
{
    ParArbeit a = parArbeit();
    return p_DateiLaden(a, pfad);
}

void p_AbweichungBerechnen(const MessKopf_P& kopf, const AchsDaten_P& achse, AbwFeld& abw,
                           double& steigung, double& achsabschnitt, Integer& gueltig,
                           const QString& achsBuchstabe)
{
    // The current measurement kind and unit of the app state decide the evaluation.
    p_AbweichungBerechnen(kopf, achse, abw, steigung, achsabschnitt, gueltig, achsBuchstabe,
                          app().AktMessArt, app().MassArt);
}

void p_BereichBerechnen(const MessKopf_P& kopf, const AchsDaten_P& achse, double& bereich,
                        const QString& achsBuchstabe)
{
    p_BereichBerechnen(kopf, achse, bereich, achsBuchstabe, app().AktMessArt, app().MassArt);
}

} // namespace lunqar
