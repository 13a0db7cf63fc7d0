/*
 * Steps the current line and sets the evaluation mode for the parallelism window. It acts on the
 * shared records through p_SetML and p_ResetZoom and reaches the toolbar only via the
 * PLinienAnschluss hooks, each checked before use, so a missing hook is skipped. updateML moves
 * the line, then sets the import menu, the BEZUG key, the tolerance panels, the zoom and the
 * current MP in that order. setGerOrPar switches the statistics and evaluation keys for the chosen
 * mode.
 */
#include "parallelism/ui/parallel_linien.h"

#include "core/app_state.h"
#include "core/message_service.h"
#include "parallelism/p_linienspeicher.h"

#include <QAction>

namespace lunqar::ui {

namespace {

ParArbeit arbeit()
{
    ParArbeit a = parArbeit();
    // Any kind other than squareness counts as parallelism.
    a.aktMessArt = app().AktMessArt == MessArt::Rechtwinkligkeit ? MessArt::Rechtwinkligkeit : MessArt::Parallelitaet;
    return a;
}

} // namespace

PLinien::PLinien(PLinienAnschluss anschluss)
    : a_(std::move(anschluss))
{
}

bool PLinien::gedrueckt(const char* key) const
{
    // A missing hook or an unknown key reads as not pressed.
    QAction* k = a_.knopf ? a_.knopf(QString::fromLatin1(key)) : nullptr;
    return k && k->isChecked();
}

void PLinien::setzen(const char* key, bool an, bool klicken)
{
    if (QAction* k = a_.knopf ? a_.knopf(QString::fromLatin1(key)) : nullptr)
        k->setChecked(an);
    // The handler runs even when no action exists for the key.
    if (klicken && a_.klick)
        a_.klick(QString::fromLatin1(key));
}

void PLinien::freigeben(const char* key, bool an)
{
    if (QAction* k = a_.knopf ? a_.knopf(QString::fromLatin1(key)) : nullptr)
        k->setEnabled(an);
}

void PLinien::toleranzPanels(int modus)
{
    const bool t = gedrueckt("t");
    AnzeigeSchalter_P& s = rec().ParKopf.AnzeigeSchalter_P;
    // Record switches hold -1 for on and 0 for off.
    s.t = t ? -1 : 0;
    s.GerOderPar = modus != 0 ? -1 : 0;
    if (a_.toleranzPanels)
        a_.toleranzPanels(t, modus);
}

bool PLinien::updateML(int schritt)
{
    MessKopf_P& k = rec().ParKopf;
    ParArbeit a = arbeit();
    if (!p_SetML(a, k.LinienKopf_P.LinienNr + schritt)) {
        meldungen().beep();
        return false;
    }
    // A drag begun on the line left behind ends with it.
    rec().ZMaus_P = {};
    const int nr = k.LinienKopf_P.LinienNr;
    if (QAction* m = a_.menue ? a_.menue(QStringLiteral("M_Import")) : nullptr)
        m->setEnabled(nr == 1);
    if (a_.online && a_.online() && a_.montageAnzeigen)
        a_.montageAnzeigen();
    if (nr == 1) {
        setzen("BEZUG", false, true);
        freigeben("BEZUG", false);
    } else if (rec().ParDatei.X.Regression_P.Gueltig == -1) {
        freigeben("BEZUG", true);
        setzen("BEZUG", true, true);
    }
    // A pressed BEZUG gives mode 0 (relative); otherwise the mode is -1.
    toleranzPanels(gedrueckt("BEZUG") ? 0 : -1);
    p_ResetZoom(a);
    if (a_.setAktuellerMP)
        a_.setAktuellerMP(0);
    return true;
}

void PLinien::setGerOrPar(int modus)
{
    toleranzPanels(modus);
    MessKopf_P& k = rec().ParKopf;
    k.AnzeigeSchalter_P.GerOderPar = static_cast<Integer>(modus);
    if (modus == -1) {
        for (const char* key : {"x", "s", "R", "ROH", "REF"})
            freigeben(key, true);
        return;
    }
    // Relative to the reference line: always against the line's own fit,
    // without the mean, deviation and spread of the line by itself.
    for (const char* key : {"x", "s", "R"})
        setzen(key, false, true);
    k.AnzeigeSchalter_P.x = 0;
    k.AnzeigeSchalter_P.s = 0;
    k.AnzeigeSchalter_P.R = 0;
    for (const char* key : {"x", "s", "R"})
        freigeben(key, false);
    setzen("ISO", true, true);
    k.Auswertung = 1;
    freigeben("ROH", false);
    freigeben("REF", false);
}

} // namespace lunqar::ui
