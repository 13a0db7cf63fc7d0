#pragma once
// The MP positions of the straightness window: the position of the current
// MP and the line length in the status bar (with the z offset of the
// distance meter), a typed position (txtDistanz), and MPs selected, dragged
// and nudged with the mouse and the arrow keys in either diagram while ZMMOD
// is pressed.
//
// The window lays the four fields out in its status bar and hands them
// over; the unit works on the shared records and redraws through the window.
#include <QString>
#include <Qt>

class QLabel;
class QLineEdit;

namespace lunqar::ui {

class FormGeradheit;

class GPositionen {
public:
    struct Felder {
        QLineEdit* txtDistanz = nullptr;     // the position typed while ZMMOD is pressed
        QLabel* lblDistanzAct = nullptr;     // the position shown otherwise
        QLabel* lblDistanzMax = nullptr;     // the line length
        QLabel* lblZOffset = nullptr;        // the z offset of the distance meter
    };
    GPositionen(FormGeradheit& f, Felder felder);

    // The position of the current MP and the line length of the header.
    void anzeigen();
    // The texts of the position and the line length as given (a segment of
    // the multi-segment mode).
    void texteSetzen(const QString& position, const QString& laenge);
    // Enter in txtDistanz.
    void eingegeben();
    // ZMMOD pressed or released: pointers and the position box.
    void modus(bool an);
    // After a stored reading: the fields in their colours; the position
    // fields red after a distance that breaks the order.
    void gespeichert();
    void ordnungsFehler();
    // The tooltip of the typed position in the current language; the
    // fields stay as they are (a language change while ZMMOD is pressed).
    void setCaptions();
    void zOffsetAusblenden();

    // The mouse in a diagram, in mm along the line.
    void druecken(double x);
    void ziehen(int knoepfe, double x);
    void loslassen();
    // Arrow keys while an MP is held (37 left, 39 right).
    void taste(int tastenCode);

    QLineEdit* txtDistanz() const { return f_.txtDistanz; }

private:
    bool editieren() const;
    void zeiger(Qt::CursorShape form);

    FormGeradheit& fenster_;
    Felder f_;
};

} // namespace lunqar::ui
