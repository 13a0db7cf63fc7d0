/*
 * Builds and runs the display half of the parallelism and squareness window. It makes two
 * diagrams, X above and Y below, each with its statistics panels, range label, value panel,
 * numeric-zoom panel and range bar. Keys and menus are reached by name through the Anschluss and
 * skipped when absent. Display state lives in the shared record's ParKopf as switches of -1 for on
 * and 0 for off, so it travels with the measurement. einrichten copies that state into the keys,
 * taste and the menu handlers change it, and most paths end by asking the window to update through
 * a_.aktualisieren(-1).
 */
#include "parallelism/ui/parallel_anzeige.h"

#include "core/app_state.h"
#include "core/bereich.h"
#include "core/dictionary.h"
#include "core/message_service.h"
#include "core/ui/diagramm_teile.h"
#include "core/ui/icons.h"
#include "core/ui/twips.h"
#include "parallelism/p_linienspeicher.h"
#include "parallelism/ui/parallel_diagramm.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>

namespace lunqar::ui {

namespace {

// Returns a reference into the shared record, so writes through it change the measurement's axis
// data, such as its Bereich.
AchsDaten_P& achse(bool istX)
{
    return istX ? rec().ParX : rec().ParY;
}

// Design places (left, top, width, height in twips) of the statistics
// panels 0..13 inside their diagram, X and Y. The caption panels 4 and 10
// ("-- " and "//  " with the tolerance) are wider than the old 620 twips,
// where even "Toleranz" only fitted in a smaller type; the panels after them
// move right into the gaps the row left before the value panel.
struct Platz {
    double l, o, b, h;
};
// Indexed by panel number k in baueAchse. X and Y differ only in a few heights and in panel 13,
// which is at left 6480 and 1700 wide for X but at 6350 and 1695 wide for Y.
constexpr Platz PlaetzeX[14] = {{0, 100, 860, 260},    {840, 100, 975, 255},  {1800, 100, 855, 255},
                                {2640, 100, 1335, 255}, {3960, 100, 950, 260}, {4895, 100, 735, 255},
                                {5615, 100, 1215, 255}, {6815, 100, 640, 255}, {7440, 100, 1580, 260},
                                {9100, 100, 1810, 260}, {3960, 100, 1000, 255}, {4945, 100, 735, 255},
                                {5665, 100, 700, 260},  {6480, 100, 1700, 260}};
constexpr Platz PlaetzeY[14] = {{0, 100, 860, 260},    {840, 100, 975, 255},  {1800, 100, 855, 255},
                                {2640, 100, 1335, 255}, {3960, 100, 950, 255}, {4895, 100, 735, 255},
                                {5615, 100, 1215, 255}, {6815, 100, 640, 255}, {7440, 100, 1580, 260},
                                {9100, 100, 1810, 260}, {3960, 100, 1000, 255}, {4945, 100, 735, 255},
                                {5665, 100, 700, 255},  {6350, 100, 1695, 255}};

// The statistics keys and the switch each stands for.
Integer& schalter(PTaste t)
{
    // Every switch here is -1 when on and 0 when off, which is the convention statistikTaste and
    // statistikTastenSetzen rely on.
    AnzeigeSchalter_P& s = rec().ParKopf.AnzeigeSchalter_P;
    switch (t) {
    case PTaste::StatX:
        return s.x;
    case PTaste::StatS:
        return s.s;
    case PTaste::StatR:
        return s.R;
    case PTaste::StatW:
        return s.w;
    default:
        // StatT and any key not listed above land here, so they all share the tolerance switch
        // s.t.
        return s.t;
    }
}

// The five keys are read and written together by statistikTastenSetzen, and the Statistik key
// shows or hides all of them.
constexpr PTaste StatistikTasten[5] = {PTaste::StatX, PTaste::StatS, PTaste::StatR, PTaste::StatT, PTaste::StatW};

} // namespace

// The object is parented to the window, which ties their lifetimes together. Only a_ is used after
// the move, never a. Both axes are built before any key is enabled.
ParallelAnzeige::ParallelAnzeige(Anschluss a)
    : QObject(a.fenster), a_(std::move(a))
{
    baueAchse(true);
    baueAchse(false);

    // The keys this unit serves. REF1 and REF2 are plain keys: pressing one
    // must not release the evaluation key of its group.
    for (const char* k : {"ISO", "ROH", "REF", "REF1", "REF2", "STATISTIK", "x", "s", "R", "t", "w", "XNZOOM",
                          "YNZOOM", "XYAMPL"})
        if (QAction* t = a_.knopf(QString::fromLatin1(k)))
            t->setEnabled(true);
    // Making the keys non-checkable also keeps them from staying pressed after a click.
    for (const char* k : {"REF1", "REF2"})
        if (QAction* t = a_.knopf(QString::fromLatin1(k))) {
            if (t->actionGroup())
                t->actionGroup()->removeAction(t);
            t->setCheckable(false);
        }
    // The numeric zoom keys stay pressed while their zoom is on.
    for (const char* k : {"XNZOOM", "YNZOOM"})
        if (QAction* t = a_.knopf(QString::fromLatin1(k)))
            t->setCheckable(true);
    for (const char* m : {"M_Gitter", "M_xNumZoom", "M_yNumZoom"})
        if (QAction* t = a_.menue(QString::fromLatin1(m)))
            t->setEnabled(true);
}

void ParallelAnzeige::baueAchse(bool istX)
{
    const QString a = istX ? QStringLiteral("X") : QStringLiteral("Y");
    // The X diagram sits at top 100 and the Y diagram at 4020, which is 100 plus the height of
    // 3900 plus a gap of 20 twips. zoomLage swaps these places.
    auto* d = new PDiagrammFlaeche(istX, a_.flaeche);
    platz(d, 120, istX ? 100 : 4020, 12500, 3900);
    // A redraw request from the diagram itself passes flag 0, while the keys and the range bar
    // pass -1.
    d->neuZeichnen = [this] { a_.aktualisieren(0); };
    (istX ? diagX_ : diagY_) = d;

    auto& panels = istX ? panelsX_ : panelsY_;
    const Platz* pl = istX ? PlaetzeX : PlaetzeY;
    // Panels 0 to 3 get a yellow background and the others cyan. All of them start hidden until
    // the statistics and tolerance switches show them.
    for (int k = 0; k < 14; ++k) {
        QLabel* p = ui::panel(d, QStringLiteral("Panel%1Statistik(%2)").arg(a).arg(k), pl[k].l, pl[k].o, pl[k].b, pl[k].h);
        p->setAutoFillBackground(true);
        hintergrund(p, k <= 3 ? 0xFFFF80 : 0x80FFFF);
        schriftSetzen(p, 8.25);
        p->hide();
        panels[std::size_t(k)] = p;
    }
    // The parallelism sign "//" stands at the left edge, where squareness
    // covers it with its own mark.
    for (int k : {PPanel::ParallelLabel, PPanel::ParallelLabel2})
        panels[std::size_t(k)]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The range label stands under the value panel, where the diagram has room.
    QLabel* bereich = ui::panel(d, QStringLiteral("Panel%1Bereich").arg(a), 10922, 460, 1571, 264);
    schriftSetzen(bereich, 8.25);
    // The panels array reaches past the 14 statistics slots and holds the extra panels under their
    // PPanel indices.
    panels[PPanel::Bereich] = bereich;
    QLabel* wert = ui::panel(d, QStringLiteral("Panel%1WertNormal").arg(istX ? QStringLiteral("x") : QStringLiteral("y")),
                         10920, 100, 1580, 380);
    wert->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    wert->setAutoFillBackground(true);
    hintergrund(wert, 0x000000);
    vordergrund(wert, 0xFFFF00);
    schriftSetzen(wert, 10.5);
    panels[PPanel::Wert] = wert;
    // This label is a child of the value panel at its left edge and shows the axis letter.
    QLabel* lbl = ui::panel(wert, QStringLiteral("Panel%1WertLbl").arg(istX ? QStringLiteral("x") : QStringLiteral("y")), 0,
                        0, 255, 375, a);
    lbl->setAutoFillBackground(true);
    hintergrund(lbl, 0x000000);
    vordergrund(lbl, 0xFFFF00);
    schriftSetzen(lbl, 10.5);
    wertLbl_[istX ? 0 : 1] = lbl;

    NumZoomPanel::Plaetze zp;
    // The zoom axis field is narrower for Y, 2895 twips against 3000 for X.
    zp.achse = QRectF(120, 120, istX ? 3000 : 2895, 1215);
    zp.einheitX = QRectF(11000, 3120, 600, 260);
    zp.einheitY = QRectF(11000, 3120, 600, 250);
    zp.einheitPunkte = 10.5;
    auto* zoom = new NumZoomPanel(istX, a_.flaeche, zp);
    // This is only a starting text; zeichnen replaces it with p_AchsMPText on every draw.
    zoom->achse()->setText(a + QStringLiteral("E99"));
    (istX ? zoomX_ : zoomY_) = zoom;
    // The WertZoom slot points at the zoom panel's value label, so zeichnen's text for that index
    // appears inside the zoom panel.
    panels[PPanel::WertZoom] = zoom->wert();

    auto* leiste = new BereichLeiste(istX, d);
    leiste->platzInKnoepfen(750, 2800, 5.3);
    // The bar edits the axis's Bereich in the shared record directly and asks for an update after
    // each change.
    leiste->verbinden(&achse(istX).Bereich, [this] { a_.aktualisieren(-1); });
    (istX ? leisteX_ : leisteY_) = leiste;
}

QLabel* ParallelAnzeige::panel(bool istX, int k) const
{
    // Any index outside 0 to PPanel::Anzahl-1 yields null. The callers in this code pass PPanel
    // constants and use the result without checking it.
    if (k < 0 || k >= PPanel::Anzahl)
        return nullptr;
    return (istX ? panelsX_ : panelsY_)[std::size_t(k)];
}

void ParallelAnzeige::setCaptions()
{
    // The narrow label panels shrink their type until the caption fits.
    for (const bool x : {true, false}) {
        // Captions come from dictionary texts 5000 and 5001. Line panels take the prefix "-- " and
        // parallelism panels take "//  ".
        textEinpassen(panel(x, PPanel::LinieLabel), QStringLiteral("-- ") + DicText(5000));
        textEinpassen(panel(x, PPanel::LinieLabel2), QStringLiteral("-- ") + DicText(5001));
    }
    for (const bool x : {true, false}) {
        textEinpassen(panel(x, PPanel::ParallelLabel), QStringLiteral("//  ") + DicText(5000));
        textEinpassen(panel(x, PPanel::ParallelLabel2), QStringLiteral("//  ") + DicText(5001));
    }
    leisteX_->setCaptions();
    leisteY_->setCaptions();
}

bool ParallelAnzeige::gedrueckt(PTaste t) const
{
    // A key the toolbar lacks reads as not pressed.
    QAction* k = a_.knopf(pTastenName(t));
    return k && k->isChecked();
}

void ParallelAnzeige::druecken(PTaste t, bool an)
{
    if (QAction* k = a_.knopf(pTastenName(t)))
        k->setChecked(an);
}

void ParallelAnzeige::neuAnordnen()
{
    // If the window has no TwipsKlient named "client", nothing is re-laid out.
    if (auto* k = a_.fenster->findChild<TwipsKlient*>(QStringLiteral("client")))
        k->neuAnordnen();
}

void ParallelAnzeige::einrichten()
{
    MessKopf_P& k = rec().ParKopf;
    // The key "BEZUG" shows the kind of evaluation stored with the
    // measurement before the tolerance key reads it back into the header.
    druecken(PTaste::Bezug, k.AnzeigeSchalter_P.GerOderPar != -1);
    // This order is needed because zeigeToleranz at the end reads the Bezug key set just above,
    // and the statistics keys must be pressed before their panels are shown.
    statistikTastenSetzen();
    // The numeric zoom follows the state stored with the measurement.
    for (const bool x : {true, false}) {
        QAction* m = a_.menue(x ? QStringLiteral("M_xNumZoom") : QStringLiteral("M_yNumZoom"));
        // The toggle only runs when the stored zoom differs from the menu. For example, with
        // NumZoomX stored on and the menu unchecked, numZoom checks the menu, writes -1 back and
        // presses XNZoom.
        if (m && NumZoomAn(achse(x).Bereich, x) != m->isChecked())
            numZoom(x, false);
    }
    zoomLage();
    // Auswertung 0 selects raw and 2 selects the reference evaluation; any other value falls back
    // to Iso. Each taste call also requests an update.
    switch (k.Auswertung) {
    case 0: druecken(PTaste::Roh, true); taste(PTaste::Roh); break;
    case 2: druecken(PTaste::Ref, true); taste(PTaste::Ref); break;
    default: druecken(PTaste::Iso, true); taste(PTaste::Iso); break;
    }
    zeigeToleranz();
}

void ParallelAnzeige::zeichnen()
{
    const MessKopf_P& k = rec().ParKopf;
    // The single-measurement key shows whether a point is measured adaptively.
    if (QAction* t = a_.knopf(QStringLiteral("XYMP1"))) {
        // An AutoAdapt of -1 gives ICON85 and anything else gives ICON81. The "bild" property
        // remembers the current name, so setIcon runs only when the name changes.
        const QString bild = k.AdaptParameter.AutoAdapt == -1 ? QStringLiteral("ICON85") : QStringLiteral("ICON81");
        if (t->property("bild").toString() != bild) {
            t->setIcon(icon(bild));
            t->setProperty("bild", bild);
        }
    }
    zoomX_->achse()->setText(p_AchsMPText(k, true));
    zoomY_->achse()->setText(p_AchsMPText(k, false));
    for (const bool x : {true, false}) {
        PDiagrammFlaeche* d = diagramm(x);
        const PDiagrammWerte& w = d->zeichne(k, achse(x), a_.art, app().MassArt);
        // Panels whose gesetzt flag is false keep the text they already had.
        for (int i = 0; i < PPanel::Anzahl; ++i)
            if (w.panels.gesetzt[std::size_t(i)])
                panel(x, i)->setText(w.panels.text[std::size_t(i)]);
        if (w.winkelBreite > 0) {
            QLabel* p = panel(x, PPanel::Winkel);
            const QRectF ort = designPlatz(p);
            // The angle panel's width is panel1Breite_ scaled by winkelBreite, so a winkelBreite
            // of 2 doubles it. It is moved and re-laid out only when the width actually changes,
            // not on every draw.
            const double breite = panel1Breite_ * w.winkelBreite;
            if (ort.width() != breite) {
                platz(p, ort.left(), ort.top(), breite, ort.height());
                neuAnordnen(); // to the window's fitted scale
            }
        }
    }
}

void ParallelAnzeige::zeigeToleranz()
{
    const bool t = gedrueckt(PTaste::StatT);
    // Relative evaluation is on when Bezug is pressed, so an unpressed Bezug means each line is
    // judged for itself.
    const bool fuerSich = !gedrueckt(PTaste::Bezug);
    zeigeToleranz(true, t, fuerSich);
    zeigeToleranz(false, t, fuerSich);
}

void ParallelAnzeige::toleranzPanels(bool t, int modus)
{
    // A modus of -1 means for-itself; every other value shows the relative tolerance.
    zeigeToleranz(true, t, modus == -1);
    zeigeToleranz(false, t, modus == -1);
}

void ParallelAnzeige::zeigeToleranz(bool istX, bool toleranz, bool fuerSich)
{
    AnzeigeSchalter_P& s = rec().ParKopf.AnzeigeSchalter_P;
    // Both switches are shared by the two axes, so the second call for Y writes the same values
    // again.
    s.t = toleranz ? -1 : 0;
    s.GerOderPar = fuerSich ? -1 : 0;
    const PToleranzTexte t = p_ToleranzTexte(achse(istX).StatBlock_P, app().MassArt);
    panel(istX, PPanel::LinieGesamt)->setText(t.gesamt);
    panel(istX, PPanel::LinieProLaenge)->setText(t.proLaenge);
    panel(istX, PPanel::ParallelGesamt)->setText(t.parallel);
    // This relies on the PPanel indices from LinieLabel to ParallelErgebnis forming one contiguous
    // range.
    for (int k = PPanel::LinieLabel; k <= PPanel::ParallelErgebnis; ++k)
        panel(istX, k)->setVisible(p_ToleranzPanelSichtbar(k, toleranz, fuerSich));
}

void ParallelAnzeige::statistikTastenSetzen()
{
    for (const PTaste t : StatistikTasten) {
        // The key is pressed from the stored switch, and statistikTaste then writes the same value
        // back and sets the panels.
        druecken(t, schalter(t) == -1);
        statistikTaste(t);
    }
}

void ParallelAnzeige::statistikTaste(PTaste t)
{
    const bool an = gedrueckt(t);
    // The StatT key's switch s.t is written by zeigeToleranz, not by the line below.
    if (t == PTaste::StatT) {
        zeigeToleranz();
        return;
    }
    schalter(t) = an ? -1 : 0;
    // StatW falls into the last branch and drives the Winkel panel.
    const int k = t == PTaste::StatX   ? PPanel::Mittel
                  : t == PTaste::StatS ? PPanel::Sigma
                  : t == PTaste::StatR ? PPanel::Spanne
                                       : PPanel::Winkel;
    panel(true, k)->setVisible(an);
    panel(false, k)->setVisible(an);
}

void ParallelAnzeige::numZoom(bool istX, bool menueSchonUmgeschaltet)
{
    QAction* m = a_.menue(istX ? QStringLiteral("M_xNumZoom") : QStringLiteral("M_yNumZoom"));
    // From the menu, Qt has already toggled the check. From a key or from einrichten it has not,
    // so it is toggled here.
    if (!menueSchonUmgeschaltet)
        m->setChecked(!m->isChecked());
    const bool an = m->isChecked();
    Bereich& b = achse(istX).Bereich;
    (istX ? b.NumZoomX : b.NumZoomY) = an ? -1 : 0;
    druecken(istX ? PTaste::XNZoom : PTaste::YNZoom, an);
    NumZoomPanel* zoom = istX ? zoomX_ : zoomY_;
    // The unit text is set to "[mil]" only when the zoom turns on and MassArt is not 0.
    if (an && app().MassArt != 0)
        zoom->einheit()->setText(QStringLiteral("[mil]"));
    zoomLage();
    ParArbeit pa = parArbeit();
    p_ResetZoom(pa);
}

// The zoomed axis' diagram moves to the half that its numeric panel leaves
// free; the other axis' diagram is hidden meanwhile.
void ParallelAnzeige::zoomLage()
{
    // With only X zoomed, the X diagram moves down to 4020 and the Y diagram is hidden. With both
    // zoomed, both diagrams are hidden and only the zoom panels show.
    const bool x = NumZoomAn(rec().ParX.Bereich, true);
    const bool y = NumZoomAn(rec().ParY.Bereich, false);
    zoomX_->setVisible(x);
    zoomY_->setVisible(y);
    platz(diagX_, 120, x ? 4020 : 100, 12500, 3900);
    platz(diagY_, 120, y ? 100 : 4020, 12500, 3900);
    diagX_->setVisible(!y);
    diagY_->setVisible(!x);
    if (x)
        zoomX_->raise();
    if (y)
        zoomY_->raise();
    neuAnordnen();
}

void ParallelAnzeige::taste(PTaste t)
{
    MessKopf_P& k = rec().ParKopf;
    // Shows or hides both reference-MP keys; only the Ref evaluation shows them.
    auto refSichtbar = [this](bool an) {
        for (const PTaste r : {PTaste::Ref1, PTaste::Ref2})
            if (QAction* a = a_.knopf(pTastenName(r)))
                a->setVisible(an);
    };
    // The window hands this unit its own keys only; every key has its case
    // and there is no default, so none is left without its handler.
    switch (t) {
    case PTaste::Ref:
        k.Auswertung = 2;
        refSichtbar(true);
        break;
    case PTaste::Ref1:
        // The first MP is moved only when it would stay strictly before the last one. With
        // LetzterMP 10, an AktMP of 4 becomes ErsterMP, while an AktMP of 10 only beeps.
        if (k.MPBlock.AktMP < k.LinienKopf_P.LetzterMP)
            k.LinienKopf_P.ErsterMP = k.MPBlock.AktMP;
        else
            meldungen().beep();
        break;
    case PTaste::Ref2:
        // Ref2 follows the same rule mirrored, so LetzterMP stays strictly after ErsterMP.
        if (k.LinienKopf_P.ErsterMP < k.MPBlock.AktMP)
            k.LinienKopf_P.LetzterMP = k.MPBlock.AktMP;
        else
            meldungen().beep();
        break;
    case PTaste::Iso:
        k.Auswertung = 1;
        refSichtbar(false);
        break;
    case PTaste::Roh:
        k.Auswertung = 0;
        refSichtbar(false);
        break;
    case PTaste::Statistik: {
        // This shows or hides the five statistics keys themselves; their panels follow their own
        // keys.
        const bool an = gedrueckt(t);
        for (const PTaste s : StatistikTasten)
            if (QAction* a = a_.knopf(pTastenName(s)))
                a->setVisible(an);
        break;
    }
    case PTaste::StatX:
    case PTaste::StatS:
    case PTaste::StatR:
    case PTaste::StatT:
    case PTaste::StatW:
        statistikTaste(t);
        break;
    case PTaste::XNZoom:
    case PTaste::YNZoom:
        numZoom(t == PTaste::XNZoom, false);
        break;
    case PTaste::XYAmpl: {
        // The range bars are visible only while XYAmpl is pressed.
        const bool an = gedrueckt(t);
        leisteX_->setVisible(an);
        leisteY_->setVisible(an);
        if (an) {
            leisteX_->raise();
            leisteY_->raise();
            // The keys' clicks would each redraw; the one redraw follows below.
            leisteX_->modusZeigen();
            leisteY_->modusZeigen();
        }
        break;
    }
    case PTaste::Neu:
    case PTaste::Einrichten:
    case PTaste::Speichern:
    case PTaste::Laden:
    case PTaste::Drucken:
    case PTaste::ZMMod:
    case PTaste::ZL:
    case PTaste::ZR:
    case PTaste::AutoMessrichtung:
    case PTaste::XYMP1:
    case PTaste::XYMPN:
    case PTaste::XYMPNN:
    case PTaste::XYMPKMP:
    case PTaste::MLL:
    case PTaste::MLR:
    case PTaste::Bezug:
    case PTaste::Hilfe:
    // Returning here skips the update request at the end.
    case PTaste::Anzahl:
        // The window's own: it never hands them here.
        return;
    }
    // Every key handled above ends with one update request.
    a_.aktualisieren(-1);
}

void ParallelAnzeige::gitterUmschalten()
{
    // The zoom is reset before the grid switch is written. A missing menu counts as unchecked and
    // writes 0.
    ParArbeit pa = parArbeit();
    p_ResetZoom(pa);
    QAction* m = a_.menue(pMenueName(PMenue::Gitter));
    rec().ParKopf.AnzeigeSchalter_P.Gitter = m && m->isChecked() ? -1 : 0;
    a_.aktualisieren(-1);
}

void ParallelAnzeige::numZoomMenue(bool istX)
{
    // The menu item has already toggled itself, so true stops numZoom from toggling it back.
    numZoom(istX, true);
    a_.aktualisieren(-1);
}

} // namespace lunqar::ui
