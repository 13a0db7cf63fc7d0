#pragma once
// The display side of the parallelism and squareness window: both deviation
// diagrams with their 17 panels each (statistics 0..13, range, value, large
// value), the range toolbars and numeric zoom panels, and the keys and menus
// that only change what is shown: ISO, ROH, REF, REF1, REF2, STATISTIK, x, s,
// R, t, w, XNZOOM, YNZOOM, XYAMPL and the grid and numeric zoom menus.
//
// The window builds it beside its own controls, passes it the keys and menus
// it does not handle itself, and calls zeichnen() from its one refresh.
#include "parallelism/p_diagramm.h"
#include "parallelism/ui/parallel_tasten.h"

#include <QObject>
#include <QString>
#include <array>
#include <functional>

class QAction;
class QLabel;
class QWidget;

namespace lunqar::ui {

class BereichLeiste;
class NumZoomPanel;
class PDiagrammFlaeche;

class ParallelAnzeige : public QObject {
public:
    struct Anschluss {
        QWidget* fenster = nullptr;                  // the window (its client lays the controls out)
        QWidget* flaeche = nullptr;                  // PnlXY, the diagram area
        int art = 2;                                 // AktMessArt
        std::function<QAction*(const QString&)> knopf; // main toolbar key by its key
        std::function<QAction*(const QString&)> menue; // menu item by its name
        std::function<void(int)> aktualisieren;      // the window's refresh (-1 marks modified)
    };
    explicit ParallelAnzeige(Anschluss a);

    PDiagrammFlaeche* diagramm(bool istX) const { return istX ? diagX_ : diagY_; }
    QLabel* panel(bool istX, int k) const;
    BereichLeiste* bereichLeiste(bool istX) const { return istX ? leisteX_ : leisteY_; }
    NumZoomPanel* zoomPanel(bool istX) const { return istX ? zoomX_ : zoomY_; }

    // Captions from the dictionary: the tolerance labels and the range toolbars.
    void setCaptions();
    // After a new or loaded measurement, before the window is ready: keys
    // and menus from the header (statistics keys, numeric zoom, evaluation
    // key, tolerance panels).
    void einrichten();
    // MPBeschriftung and both diagrams with their panels.
    void zeichnen();

    // A key of the main toolbar that this unit serves (evaluation, reference
    // points, statistics, numeric zoom, range toolbars); it redraws.
    void taste(PTaste t);
    // The menu items M_Gitter and M_xNumZoom / M_yNumZoom; they redraw.
    void gitterUmschalten();
    void numZoomMenue(bool istX);

    // ZeigeToleranz for both axes with the state of the keys "t" and "BEZUG".
    void zeigeToleranz();
    // The same with the tolerance switch and the mode given (-1 each line by
    // itself, 0 relative to the reference line).
    void toleranzPanels(bool t, int modus);
    // The five statistics keys from the display switches, each with its click.
    void statistikTastenSetzen();

private:
    void baueAchse(bool istX);
    void zeigeToleranz(bool istX, bool toleranz, bool fuerSich);
    void numZoom(bool istX, bool menueSchonUmgeschaltet);
    void zoomLage();
    void statistikTaste(PTaste t);
    bool gedrueckt(PTaste t) const;
    void druecken(PTaste t, bool an);
    void neuAnordnen();

    Anschluss a_;
    PDiagrammFlaeche* diagX_ = nullptr;
    PDiagrammFlaeche* diagY_ = nullptr;
    std::array<QLabel*, PPanel::Anzahl> panelsX_{};
    std::array<QLabel*, PPanel::Anzahl> panelsY_{};
    std::array<QLabel*, 2> wertLbl_{};
    BereichLeiste* leisteX_ = nullptr;
    BereichLeiste* leisteY_ = nullptr;
    NumZoomPanel* zoomX_ = nullptr;
    NumZoomPanel* zoomY_ = nullptr;
    double panel1Breite_ = 975; // design width of panel 1 (twips), the measure of panel 3
};

} // namespace lunqar::ui
