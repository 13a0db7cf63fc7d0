#include "parallelism/ui/wire_parallelism.h"

#include "core/app_state.h"
#include "core/ui/main_window.h"
#include "parallelism/p_datei.h"
#include "parallelism/p_linienspeicher.h"
#include "parallelism/ui/form_parallel.h"

namespace lunqar::ui {

namespace {

FensterZeile zeileDerArt(int art)
{
    return art == MessArt::Rechtwinkligkeit ? FensterZeile::Rechtwinkligkeit : FensterZeile::Parallelitaet;
}

// The loader of the "P" and "R" rows: the file into the shared records with
// the kind of its letter. A failed load keeps the previous measurement.
bool parallelDateiLaden(QString& pfad, int art)
{
    ParArbeit a = parArbeit();
    a.aktMessArt = art;
    if (!p_DateiLaden(a, pfad))
        return false;
    // The path of the file opened: later saves go there, not to a cut copy.
    app().records.ParDatei.MessKopf_P.FirmaPfad.Pfad = pfad;
    app().records.ParDatei.MessKopf_P.DateiStand.DateiStatus = 1;
    return true;
}

} // namespace

FormParallel* parallelOeffnen(MainWindow& fenster, int art)
{
    if (FormParallel* offen = FormParallel::offen()) {
        offen->nachVorn();
        return offen;
    }
    return qobject_cast<FormParallel*>(fenster.tabelle().neueMessung(zeileDerArt(art)));
}

bool parallelDateiOeffnen(MainWindow& fenster, const QString& pfad)
{
    return fenster.tabelle().dateiOeffnen(pfad);
}

void wireParallelism(MainWindow& fenster)
{
    // Modal rows of the main window's table: it marks ParKopf new or loaded,
    // sets AktMessArt and lets an open straightness window lend its ports.
    Befehlstabelle& t = fenster.tabelle();
    for (const int art : {MessArt::Parallelitaet, MessArt::Rechtwinkligkeit})
        t.fensterAnhaengen(zeileDerArt(art), [art] { return new FormParallel(art); });
    for (const QChar c : {QLatin1Char('P'), QLatin1Char('R')})
        t.laderAnhaengen(c, parallelDateiLaden);
}

} // namespace lunqar::ui
