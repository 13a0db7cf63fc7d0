// Line commands of the parallelism and squareness window that work on the
// readings: deleting the current line's readings, and a saved straightness
// file taken over as the reference line.
#include "parallelism/ui/parallel_zyklus.h"

#include "core/einstellungen.h"
#include "core/app_state.h"
#include "core/messcode.h"
#include "core/dateiauswahl.h"
#include "core/dictionary.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "core/utilities.h"
#include "parallelism/p_messzyklus.h"
#include "parallelism/ui/form_parallel.h"
#include "straightness/g_datei.h"
#include "core/ui/dokument_befehle.h"

namespace lunqar::ui {

void PZyklus::linieLoeschen()
{
    meldungen().beep();
    const int antwort = meldungen().msgBox(DicText(8354), MsgStil::Question | MsgStil::YesNo,
                                           DicText(6018));
    if (antwort != MsgAntwort::Yes)
        return;
    ParArbeit a = parArbeit();
    a.aktMessArt = f_.art_;
    p_LinieLoeschen(a);
    letzterMPGemessen_ = false;
    f_.aktualisieren(-1);
}

void PZyklus::geradheitImportieren()
{
    meldungen().beep();
    const QString ordner = MessDateiOrdner(einstellungText(E::PfadMessFile));
    const QString pfad = DateiAuswahl(ordner, DicText(501) + QStringLiteral("(*.G)|*.G"), DicText(2044), true);
    if (pfad.isEmpty())
        return;
    geradheitImportieren(pfad);
}

bool PZyklus::geradheitImportieren(const QString& pfad)
{
    // A buffer of its own: the straightness records (an open straightness
    // measurement, its modified mark) are no business of this window. The
    // loader needs no axes or distance readings.
    DateiSatz_G puffer;
    MessKopf_G kopf;
    if (!g_DateiLadenMitFrage(GerArbeit{.kopf = &kopf, .datei = &puffer}, pfad, &DokumentBefehle::umwandelnFragen))
        return false;
    ParArbeit a = parArbeit();
    a.aktMessArt = f_.art_;
    if (!p_GeradheitUebernehmen(a, puffer))
        return false;
    MessKopf_P& k = *a.kopf;
    // The straightness file's code, or the settings' where it has none: the
    // reference line's from now on, and the one its readings carry.
    MesscodeUebernehmen(k.KameraPort.Filter1, E::P::Filter, f_.art_);
    k.KameraPort.Filter = k.KameraPort.Filter1;
    letzterMPGemessen_ = false;
    p_ResetZoom(a);
    montageUndFilterZeigen();
    f_.setAktuellerMP(0);
    return true;
}

} // namespace lunqar::ui
