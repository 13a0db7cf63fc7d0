#pragma once
// The display of the straightness window: both diagram areas with the
// picture the painter made (straightness/ui/diagramm.h), the 11 statistics
// panels, the range label, the value, MP and position panels of each axis,
// the numeric zoom panels and the range toolbars; what the keys that only
// change what is shown do to them (statistics, tolerance, numeric zoom,
// range toolbars), and the colour of the values.
//
// The window builds it in its diagram area PnlXY and calls zeichnen() from
// its one refresh. The mouse and arrow keys in a diagram go to the window's
// MP positions (GPositionen).
#include "straightness/ui/diagramm.h"
#include "straightness/ui/diagramm_panels.h"

#include <QObject>
#include <QString>
#include <array>

class QLabel;
class QWidget;

namespace lunqar::ui {

class BereichLeiste;
class FormGeradheit;
class NumZoomPanel;

class GAnzeige : public QObject {
public:
    // flaeche: PnlXY, the frame the two diagrams stand in.
    GAnzeige(FormGeradheit& f, QWidget* flaeche);

    // Captions from the dictionary (the two narrow tolerance labels).
    void setCaptions();
    // The MP number of the value panels and of the large zoom labels, both
    // diagrams with their panels.
    void zeichnen();
    // A diagram area painted (its picture, drawn anew when its size changed).
    void bildMalen(QWidget* flaeche, bool istX);

    // Numeric zoom of one axis switched (menus m_xNumZoom / m_yNumZoom, keys
    // XNZOOM / YNZOOM): the large value in the axis' half, the other diagram
    // hidden meanwhile.
    void numZoomUmschalten(bool istX);
    // Panels 4 and 5 of both axes: the tolerances.
    void zeigeToleranz();
    // A statistics switch (x, s, R, t) shown or hidden in both diagrams.
    void statistikPanels(int schalter, bool an);
    // The keys of the range toolbars shown or hidden.
    void bereichsLeisten(bool an);
    // The offset panels (statistics 10) of the reference kind with offsets:
    // shown or hidden, and their texts.
    void offsetPanels(bool sichtbar);
    // Their values as shown ("????" while the offset point is measured);
    // the captions follow the language.
    void offsetTexte(const QString& x, const QString& y);
    // Colour of the values (value, MP and position panels of both axes).
    void setWertFarbe(quint32 farbe);
    // Both value panels empty ("-.---").
    void wertPanelsLeer();

    const GDiagramm& diagramm(bool istX) const { return istX ? malerX_ : malerY_; }
    QWidget* flaeche(bool istX) const { return istX ? diagX_ : diagY_; }
    BereichLeiste* bereichLeiste(bool istX) const { return istX ? leisteX_ : leisteY_; }
    NumZoomPanel* zoomPanel(bool istX) const { return istX ? zoomX_ : zoomY_; }
    QLabel* statistikPanel(bool istX, int i) const { return (istX ? statX_ : statY_)[size_t(i)]; }
    const GPanelSatz& panelSatz(bool istX) const { return istX ? panelsX_ : panelsY_; }

private:
    void baueFlaechen(QWidget* flaeche);
    void baueTeile(QWidget* flaeche);
    void achseZeichnen(bool istX);
    void offsetBeschriften();

    FormGeradheit& f_;
    QWidget* diagX_ = nullptr;
    QWidget* diagY_ = nullptr;
    std::array<QLabel*, 11> statX_{};
    std::array<QLabel*, 11> statY_{};
    QLabel* bereichX_ = nullptr;
    QLabel* bereichY_ = nullptr;
    QLabel* wertX_ = nullptr;
    QLabel* wertY_ = nullptr;
    QLabel* mpX_ = nullptr;
    QLabel* mpY_ = nullptr;
    QLabel* zX_ = nullptr;
    QLabel* zY_ = nullptr;
    GDiagramm malerX_{true};
    GDiagramm malerY_{false};
    GPanelSatz panelsX_;
    GPanelSatz panelsY_;
    NumZoomPanel* zoomX_ = nullptr;
    NumZoomPanel* zoomY_ = nullptr;
    BereichLeiste* leisteX_ = nullptr;
    BereichLeiste* leisteY_ = nullptr;
    QString offsetX_;   // null until an offset is shown
    QString offsetY_;
};

} // namespace lunqar::ui
