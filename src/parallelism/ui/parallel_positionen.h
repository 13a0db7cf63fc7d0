#pragma once
// The MP positions of the current line in the parallelism window: a click in
// either diagram selects the MP under the pointer; while ZMMOD is pressed an
// MP can be dragged, nudged with the arrow keys, or its position typed into
// txtDistanz. A click on the status panel shows or hides the two diagnostic
// lines.
//
// The unit listens to the widgets it is given and works on the shared
// records; the window's keys and refresh come through PPositionenAnschluss.
#include <QObject>
#include <QString>
#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QWidget;

namespace lunqar::ui {

struct PPositionenAnschluss {
    QWidget* diagX = nullptr;
    QWidget* diagY = nullptr;
    QLineEdit* txtDistanz = nullptr;
    QLabel* lblDistanzMax = nullptr;
    QWidget* panelForm = nullptr;
    std::array<QLabel*, 2> diagnose{};
    std::function<bool()> editieren;               // ZMMOD pressed
    std::function<void(int schritt)> setAktuellerMP;
    std::function<void(int flag)> aktualisieren;
    // A diagram's pixel column in mm along the line, by the scale it was
    // drawn with; none: the scale of the current line length (xMm).
    std::function<double(QWidget* diagramm, double pixel)> xAusPixel;
};

class PPositionen : public QObject {
    Q_OBJECT
public:
    PPositionen(PPositionenAnschluss anschluss, QObject* parent);

    // The mouse, in mm along the line.
    void druecken(double x);
    void ziehen(int knoepfe, double x);
    void loslassen();
    // Arrow keys while an MP is held (37 left, 39 right).
    void taste(int tastenCode);
    // Enter in txtDistanz.
    void eingegeben();
    // The status panel clicked: the diagnostic lines shown or hidden.
    void panelKlick();
    // ZMMOD pressed or released: pointers and the position box.
    void modusGeaendert(bool an);
    // The position of the current MP and the line length.
    void anzeigen();

    // Pixel column of a diagram of the given width to mm along the line.
    static double xMm(double pixel, double breite);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool editieren() const { return a_.editieren && a_.editieren(); }
    void zeiger(Qt::CursorShape form);
    void neuZeichnen();
    void gehaltenesZeigen();
    double mm(QWidget* diagramm, double pixel) const;

    PPositionenAnschluss a_;
};

} // namespace lunqar::ui
