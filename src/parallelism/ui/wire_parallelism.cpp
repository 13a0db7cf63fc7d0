#include "parallelism/ui/wire_parallelism.h"

#include "core/app_state.h"
#include "core/message_service.h"
#include "core/ui/main_window.h"
#include "parallelism/ui/form_parallel.h"
#include "parallelism/p_linienspeicher.h"
#include "parallelism/ui/parallel_befehle.h"

#include <utility>

namespace lunqar::ui {

namespace {

FensterZeile zeileDerArt(int art)
{
    return art == MessArt::Rechtwinkligkeit ? FensterZeile::Rechtwinkligkeit : FensterZeile::Parallelitaet;
}

// The loader of the "P" and "R" rows: the file into the shared records with
// the kind of its letter, its path kept whole for later saves. A failed load
// keeps the previous measurement.
bool parallelDateiLaden(QString& pfad, int art)
{
    return p_DateiOeffnen(pfad, art);
}

// The rows are attached once, also when a caller opens before the wiring.
Befehlstabelle& tabelle(MainWindow& fenster)
{
    if (!fenster.tabelle().angehaengt(FensterZeile::Parallelitaet))
        wireParallelism(fenster);
    return fenster.tabelle();
}

} // namespace

bool parallelDateiOeffnen(MainWindow& fenster, const QString& pfad)
{
    return tabelle(fenster).dateiOeffnen(pfad);
}

void wireParallelism(MainWindow& fenster)
{
    // Modal rows of the main window's table: it marks ParKopf new or loaded,
    // sets AktMessArt and lets an open straightness window lend its ports.
    Befehlstabelle& t = fenster.tabelle();
    // This program's line store is set up at the start, which also removes
    // the stores of programs that were killed.
    p_StandardSpeicherPfad();
    for (const int art : {MessArt::Parallelitaet, MessArt::Rechtwinkligkeit})
        t.fensterAnhaengen(zeileDerArt(art), [art] {
            // Where the lines are kept outside the runtime folder, the user
            // hears it once, when the first window that keeps them opens.
            static bool gesagt = false;
            if (!std::exchange(gesagt, true))
                if (const QString hinweis = p_SpeicherHinweis(); !hinweis.isEmpty())
                    Warnung(QStringLiteral("LUNQAR"), hinweis);
            return new FormParallel(art);
        });
    for (const QChar c : {QLatin1Char('P'), QLatin1Char('R')})
        t.laderAnhaengen(c, parallelDateiLaden);
}

} // namespace lunqar::ui
