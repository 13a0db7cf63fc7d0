/*
 * Turns clicks, drags, arrow keys and typed text on the two diagrams and the position box into
 * moves of the MPs in the shared MPBlock. The event filter converts a pixel column to mm with mm()
 * and hands it to druecken, ziehen, loslassen or taste. Those pass rec().ZMaus_P and the MPBlock
 * to the ZMaus functions and, when one reports a change, show the held MP and redraw through
 * p_ResetZoom and the aktualisieren callback. Moving needs the editieren callback to return true;
 * modusGeaendert sets the pointers and the box to match that mode.
 */
#include "parallelism/ui/parallel_positionen.h"

#include "core/app_state.h"
#include "core/diagramm_abbildung.h"
#include "core/dictionary.h"
#include "core/message_service.h"
#include "core/ui/twips.h"
#include "core/z_maus.h"
#include "parallelism/p_linienspeicher.h"
#include "parallelism/p_zposition.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>

namespace lunqar::ui {

// Every non-null diagram and the status panel get this object as event filter, so their events
// reach eventFilter before the widgets handle them.
PPositionen::PPositionen(PPositionenAnschluss anschluss, QObject* parent)
    : QObject(parent), a_(std::move(anschluss))
{
    for (QWidget* d : {a_.diagX, a_.diagY}) {
        if (!d)
            continue;
        d->installEventFilter(this);
        // Without a focus policy a diagram could not take keyboard focus, and the arrow keys would
        // never reach the filter; one click gives it focus.
        d->setFocusPolicy(Qt::ClickFocus);
    }
    if (a_.panelForm)
        a_.panelForm->installEventFilter(this);
    if (a_.txtDistanz)
        connect(a_.txtDistanz, &QLineEdit::returnPressed, this, &PPositionen::eingegeben);
}

double PPositionen::xMm(double pixel, double breite)
{
    // A length of zero or less falls back to 1.0, and the width is held to at least one pixel, so
    // the mapping never gets a zero span.
    const double l = rec().ParKopf.MPBlock.Distanz > 0 ? rec().ParKopf.MPBlock.Distanz : 1.0;
    return AbbildungBerechnen(l, 1.0, std::max(breite, 1.0), 1.0).xAusPixel(pixel);
}

double PPositionen::mm(QWidget* diagramm, double pixel) const
{
    // The window's callback is preferred because it knows the scale the diagram was drawn with;
    // without it the current line length and widget width are used.
    return a_.xAusPixel ? a_.xAusPixel(diagramm, pixel) : xMm(pixel, diagramm->width());
}

bool PPositionen::eventFilter(QObject* o, QEvent* e)
{
    // The panel's press still goes on to the panel (false), and only its diagnostic lines are
    // toggled here.
    if (o == a_.panelForm) {
        if (e->type() == QEvent::MouseButtonPress)
            panelKlick();
        return false;
    }
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || (w != a_.diagX && w != a_.diagY))
        return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        druecken(mm(w, m->position().x()));
        return false;
    }
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(e);
        // The buttons mask is passed as an int; ziehen acts only on exactly 1, the left button
        // alone.
        ziehen(int(m->buttons()), mm(w, m->position().x()));
        return false;
    }
    case QEvent::MouseButtonRelease:
        loslassen();
        return false;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Left || k->key() == Qt::Key_Right) {
            // The Qt arrow keys become the codes 37 and 39 that taste expects; returning true
            // consumes them so the diagram does not handle them as well, and any other key passes
            // on.
            taste(k->key() == Qt::Key_Left ? 37 : 39);
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

void PPositionen::zeiger(Qt::CursorShape form)
{
    for (QWidget* d : {a_.diagX, a_.diagY})
        if (d)
            d->setCursor(form);
}

void PPositionen::anzeigen()
{
    QString position, laenge;
    // Both texts are formatted in the unit chosen in app().MassArt.
    ZPositionsTexte(rec().ParKopf.MPBlock, app().MassArt, position, laenge);
    if (a_.txtDistanz)
        a_.txtDistanz->setText(position);
    if (a_.lblDistanzMax)
        a_.lblDistanzMax->setText(laenge);
}

void PPositionen::gehaltenesZeigen()
{
    // The box shows the MP held, which need not be the current one.
    MPBlock& mp = rec().ParKopf.MPBlock;
    const Integer akt = mp.AktMP;
    mp.AktMP = rec().ZMaus_P.MP;
    anzeigen();
    // Restoring AktMP leaves the current MP as it was; only the box showed the held one.
    mp.AktMP = akt;
}

void PPositionen::neuZeichnen()
{
    // The zoom is reset before the window is refreshed with flag -1.
    p_ResetZoom();
    if (a_.aktualisieren)
        a_.aktualisieren(-1);
}

void PPositionen::druecken(double x)
{
    MPBlock& mp = rec().ParKopf.MPBlock;
    const ZMausDruck d = ZMausDruecken(rec().ZMaus_P, mp, editieren(), x);
    // The callback takes a step relative to the current MP: with waehle 5 and AktMP 3 it is asked
    // for a step of 2; a waehle of zero or less selects nothing.
    if (d.waehle > 0 && a_.setAktuellerMP)
        a_.setAktuellerMP(d.waehle - mp.AktMP);
    if (d.gehalten)
        gehaltenesZeigen();
}

void PPositionen::ziehen(int knoepfe, double x)
{
    // Dragging moves only while editing, with the left button alone (left plus right gives 3 and
    // is ignored), and while ZMaus_P.Aktiv is -1.
    if (!editieren() || knoepfe != 1 || rec().ZMaus_P.Aktiv != -1)
        return;
    zeiger(Qt::SizeHorCursor);
    MPBlock& mp = rec().ParKopf.MPBlock;
    // A false result means nothing moved, so the box and the diagrams are left as they are.
    if (!ZMausZiehen(rec().ZMaus_P, mp, true, knoepfe, static_cast<float>(x)))
        return;
    gehaltenesZeigen();
    neuZeichnen();
}

void PPositionen::loslassen()
{
    if (!editieren())
        return;
    // Back to the editing pointer set by modusGeaendert.
    zeiger(Qt::SizeAllCursor);
    if (!ZMausLoslassen(rec().ZMaus_P, true))
        return;
    // After an accepted release the zoom is reset, the window is refreshed with a step of 0 and a
    // beep confirms the move.
    p_ResetZoom();
    if (a_.setAktuellerMP)
        a_.setAktuellerMP(0);
    meldungen().beep();
}

void PPositionen::taste(int tastenCode)
{
    MPBlock& mp = rec().ParKopf.MPBlock;
    if (!ZMausTaste(rec().ZMaus_P, mp, editieren(), tastenCode))
        return;
    gehaltenesZeigen();
    neuZeichnen();
}

void PPositionen::eingegeben()
{
    if (!a_.txtDistanz || !editieren())
        return;
    double v = 0.0;
    // The text is read in the current unit into v; on failure v is not used.
    if (!p_PositionLesen(a_.txtDistanz->text(), app().MassArt, v)) {
        // A text that is no number moves nothing: the position stays and is
        // shown again.
        meldungen().beep();
        anzeigen();
        return;
    }
    p_PositionEingeben(rec().ParKopf.MPBlock, v);
    anzeigen();
    neuZeichnen();
    // Disabling the focused box makes Qt move the focus on, so after Enter the box no longer holds
    // it; it is enabled again at once.
    a_.txtDistanz->setEnabled(false);
    a_.txtDistanz->setEnabled(true);
}

void PPositionen::panelKlick()
{
    // Each label flips on its own: a hidden one is shown, a shown one hidden; null entries are
    // skipped.
    for (QLabel* l : a_.diagnose)
        if (l)
            l->setVisible(l->isHidden());
}

void PPositionen::modusGeaendert(bool an)
{
    zeiger(an ? Qt::SizeAllCursor : Qt::UpArrowCursor);
    if (!a_.txtDistanz)
        return;
    a_.txtDistanz->setEnabled(an);
    // White while editing, grey when not; the tooltip is only set on entering the mode and is left
    // as it was on leaving.
    hintergrund(a_.txtDistanz, an ? 0xFFFFFF : 0xC0C0C0);
    if (an)
        a_.txtDistanz->setToolTip(DicText(3092));
}

} // namespace lunqar::ui
