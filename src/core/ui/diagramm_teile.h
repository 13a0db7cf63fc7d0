#pragma once
// Widgets that every deviation diagram carries (straightness, its statistics,
// parallelism and squareness): the range toolbar of an axis (AUTO, HAND, TOL,
// PLUS, MINUS) and the numeric zoom panel, the current deviation in large
// digits over the diagram with the axis caption and the unit. Both act on
// the Bereich block of the axis record (core/bereich.h).
#include "core/records_g.h"

#include <QFrame>
#include <QHash>
#include <QToolBar>
#include <functional>

class QAction;
class QLabel;

namespace lunqar::ui {

// The range toolbar of one axis, hidden until the main toolbar's key XYAMPL
// shows it. The window places it. A click changes the range block
// (BereichTaste) and then calls the refresh given, which marks the
// measurement modified.
class BereichLeiste : public QToolBar {
public:
    BereichLeiste(bool istX, QWidget* eltern);

    QAction* taste(const QString& key) const { return tasten_.value(key); }
    // The range block the keys act on and the refresh after a click.
    void verbinden(Bereich* bereich, std::function<void()> nachKlick);
    // Click of a key (also run in code when XYAMPL is pressed).
    void klick(const QString& key);
    // Presses the key of the axis' mode and replays its click; a mode that is
    // none of the three presses nothing.
    void modusZeigen();
    void setCaptions();
    // Places the bar at the design place (twips) with a width of the given
    // number of its own key widths: the keys keep their size on every screen
    // and all five stay on the bar.
    void platzInKnoepfen(double links, double oben, double knoepfe);
    // The width of one key in pixels.
    int knopfBreite() const;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    bool istX_;
    bool festeKnoepfe_ = false;
    QHash<QString, QAction*> tasten_;
    Bereich* bereich_ = nullptr;
    std::function<void()> nachKlick_;
};

// The numeric zoom of one axis, placed over the whole diagram area.
class NumZoomPanel : public QFrame {
public:
    // Design places (twips) inside the panel of the caption ("X7") and of the unit.
    struct Plaetze {
        double links = 120, oben = 100, breite = 12500, hoehe = 3900; // the panel itself (X; Y takes yOben)
        double yOben = 4020;
        QRectF achse{120, 120, 2175, 1215};
        QRectF einheitX{11640, 3120, 730, 250};
        QRectF einheitY{11760, 3240, 620, 250};
        double einheitPunkte = 9.75;
    };
    // istX: "X" and the X places, else "Y".
    NumZoomPanel(bool istX, QWidget* eltern);
    NumZoomPanel(bool istX, QWidget* eltern, const Plaetze& plaetze);

    QLabel* wert() const { return wert_; }        // the value, written by the painter
    QLabel* achse() const { return achse_; }      // "X7"
    QLabel* einheit() const { return einheit_; }  // "[mm]" or "[mil]"

    // "X" or "Y" followed by the given text (the MP number, or line and MP).
    void setMPNummer(int aktMP);
    void setAchsText(const QString& nachBuchstabe);
    void setEinheit(int massArt);

private:
    bool istX_;
    QLabel* wert_ = nullptr;
    QLabel* achse_ = nullptr;
    QLabel* einheit_ = nullptr;
};

} // namespace lunqar::ui
