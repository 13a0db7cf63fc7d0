#pragma once
// The widgets around one straightness diagram that belong to its painter: the
// numeric zoom panel (the current deviation in large digits over the whole
// diagram, with the axis letter, the MP number and the unit), the range
// toolbar inside the diagram (AUTO, HAND, TOL, PLUS, MINUS) and the set of 13
// panels the painter writes into.
#include "core/records_g.h"
#include "straightness/g_bereich.h"

#include <QFrame>
#include <QHash>
#include <QToolBar>
#include <array>
#include <functional>

class QAction;
class QLabel;

namespace lunqar::ui {

// The 13 panels of one diagram, by their place in the set (GPanel). A panel
// that the window does not have stays null and is skipped.
struct GPanelSatz {
    std::array<QLabel*, GPanel::Anzahl> panel{};
    // Writes the texts the painter set on this refresh.
    void uebernehmen(const GPanelTexte& texte) const;
};

// The numeric zoom of one axis, placed over the whole diagram area.
class GZoomPanel : public QFrame {
public:
    // istX: "X" and the X design places, else "Y".
    GZoomPanel(bool istX, QWidget* eltern);

    QLabel* wert() const { return wert_; }        // the value, written by the painter (panel 11)
    QLabel* achse() const { return achse_; }      // "X7"
    QLabel* einheit() const { return einheit_; }  // "[mm]" or "[mil]"

    void setMPNummer(int aktMP);
    void setEinheit(int massArt);

private:
    bool istX_;
    QLabel* wert_ = nullptr;
    QLabel* achse_ = nullptr;
    QLabel* einheit_ = nullptr;
};

// The range toolbar of one axis, hidden until the main toolbar's key XYAMPL
// shows it. A click changes the axis record (g_BereichTaste) and then calls
// the refresh given, which marks the measurement modified.
class GBereichLeiste : public QToolBar {
public:
    GBereichLeiste(bool istX, QWidget* eltern);

    QAction* taste(const QString& key) const { return tasten_.value(key); }
    // The axis record the keys act on and the refresh after a click.
    void verbinden(AchsDaten_G* achse, std::function<void()> nachKlick);
    // Click of a key (also run in code when XYAMPL is pressed).
    void klick(const QString& key);
    // Presses the key of the axis' mode and replays its click; a mode that is
    // none of the three presses nothing.
    void modusZeigen();
    void setCaptions();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    bool istX_;
    QHash<QString, QAction*> tasten_;
    AchsDaten_G* achse_ = nullptr;
    std::function<void()> nachKlick_;
};

} // namespace lunqar::ui
