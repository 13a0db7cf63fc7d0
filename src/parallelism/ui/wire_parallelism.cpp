#include "parallelism/ui/wire_parallelism.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/ui/main_window.h"
#include "parallelism/p_datei.h"
#include "parallelism/p_linienspeicher.h"
#include "parallelism/ui/form_parallel.h"
#include "parallelism/ui/parallel_befehle.h"
#include "straightness/ui/datei_info.h"

#include <QApplication>

namespace lunqar::ui {

namespace {

FormParallel* zeigen(MainWindow& fenster, int art)
{
    auto* form = new FormParallel(art, &fenster);
    form->setWindowFlags(Qt::Window);
    form->setWindowModality(Qt::ApplicationModal);
    form->anderesFensterFreigeben();
    form->showMaximized();
    return form;
}

} // namespace

FormParallel* parallelOeffnen(MainWindow& fenster, int art)
{
    if (FormParallel* offen = FormParallel::offen()) {
        offen->nachVorn();
        return offen;
    }
    app().records.ParKopf.DateiStand.DateiStatus = 0;
    app().AktMessArt = art;
    return zeigen(fenster, art);
}

bool parallelDateiOeffnen(MainWindow& fenster, const QString& pfad)
{
    if (FormParallel::offen())
        return false;   // the open window is modal: nothing reaches here meanwhile
    const int art = p_ArtVonDatei(pfad);
    // The path of the file opened, whole: later saves go there, not to a cut copy.
    if (!p_DateiOeffnen(pfad, art))
        return false;
    app().records.ParKopf.DateiStand.DateiStatus = 1;
    app().AktMessArt = art;
    zeigen(fenster, art);
    return true;
}

void wireParallelism(MainWindow& fenster)
{
    // The parallelism layer loads and shows a chosen "*.P" or "*.R" itself; the table's open rows choose it.
    // Attached first: attaching to the table sets its commands anew, which would undo the bindings below.
    for (const QChar c : {QLatin1Char('P'), QLatin1Char('R')})
        fenster.tabelle().dateiArtAnhaengen(c, [&fenster](const QString& pfad) { parallelDateiOeffnen(fenster, pfad); });
    fenster.setzeBefehl({QStringLiteral("M_Parallelität"), QStringLiteral("Parallelität")},
                        [&fenster] { parallelOeffnen(fenster, MessArt::Parallelitaet); });
    fenster.setzeBefehl({QStringLiteral("M_Rechtwinkligkeit"), QStringLiteral("Rechtwinkligkeit")},
                        [&fenster] { parallelOeffnen(fenster, MessArt::Rechtwinkligkeit); });
}

} // namespace lunqar::ui
