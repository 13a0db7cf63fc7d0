#pragma once
// The one layout helper of the windows. Every window is designed in twips
// (15 a pixel at the design size) and scales by the screen factors the
// start-up computed (app().ScaleX / ScaleY: 1.5 on a 1280 x 1024 screen).
// A window created before the start-up computed them (tests) has factors of
// 0 and is laid out at the design size.
//
// A control placed with platz() and given its type with schriftSetzen()
// remembers its design place and size; a TwipsKlient refits every such
// control below it to the space it is given, so a maximised window fills its
// work area without cutting anything off.
#include <QFont>
#include <QLabel>
#include <QString>
#include <QWidget>

namespace lunqar::ui {

// The screen factors, 1 while they are not known.
double FaktorX();
double FaktorY();

// A design value in twips as pixels on this screen.
int PixelX(double twips);
int PixelY(double twips);

// Arial (or the family given) of a design point size, scaled by ScaleY.
QFont SkalierteSchrift(const QString& familie, double punkte, bool fett = false);
QFont SkalierteSchrift(double punkte, bool fett = false);

// Places a control by its design geometry in twips and remembers it.
void platz(QWidget* w, double links, double oben, double breite, double hoehe);
// The design geometry a control was placed with (empty when none).
QRectF designPlatz(const QWidget* w);
// Sets a control's type by its design size in points and remembers it, so
// the fitted layout scales the type with the control.
void schriftSetzen(QWidget* w, double punkte, bool fett = false);

// Smallest type a caption is shrunk to so that it fits: smaller is no longer
// read at a glance.
inline constexpr double MinPunkte = 7.0;
// Sets the label's type to its full size for its place, then shrinks it (not
// below MinPunkte) until its text fits its width. Cheap when nothing changed.
void schriftEinpassen(QLabel* l);
// A label whose caption changes: fitted whenever the text is set through
// here, and again whenever the layout is refitted.
void textEinpassen(QLabel* l, const QString& text);

// A caption painted centred in a box with a border line of one pixel (the
// cells of the multi-segment grids): where its ink lands, and the type in
// which that ink keeps a pixel clear of the border on every side, the given
// type or a smaller one. Two Chinese or Japanese characters ("测线") fill
// their whole height and width, digits do not.
QRectF KastenTinte(const QFont& schrift, const QString& text, const QRectF& kasten);
QFont KastenSchrift(const QFont& schrift, const QString& text, const QRectF& kasten);

// Colours given as 0xRRGGBB.
QColor Farbe(quint32 rgb);
// The background of a widget and its children; their disabled captions are
// drawn darker than a light one.
void hintergrund(QWidget* w, quint32 rgb);
void vordergrund(QWidget* w, quint32 rgb);

// A sunken panel: a label with centred text at its design place.
QLabel* panel(QWidget* eltern, const QString& name, double links, double oben, double breite, double hoehe,
              const QString& text = {});

// The client area of a window, designed as breite x hoehe twips. Resized, it
// refits every control below it that carries a design place, and the type of
// every control that carries a design size, by the vertical factor as the
// screen factor would; a type never gets smaller than a readable minimum
// where the design asked for more.
class TwipsKlient : public QWidget {
public:
    TwipsKlient(double breite, double hoehe, QWidget* eltern = nullptr);
    // Lays every control out again at its (possibly changed) design place.
    void neuAnordnen();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    double breite_;
    double hoehe_;
};

} // namespace lunqar::ui
