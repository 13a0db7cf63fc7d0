#pragma once
// The printed page as the protocol code sees it: a user scale, a current
// position where the next text starts (its top left corner), a font of one
// face in points, a line width in 1/600 inch, a line style and a colour -
// the drawing state of a printer. DruckSeite keeps that state and turns every
// element into page millimetres ((0, 0) top left, (210, 292) bottom right)
// before it hands it to a back end (DruckGeraet): a recorder for the tests,
// a painter on a printer or a PDF for the program.
//
// DruckSeite is the DruckSpalte the value cells (DruckWert) print through.
#include "core/druckwert.h"

#include <QFont>
#include <QPointF>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>
#include <vector>

namespace lunqar {

// A fault that ends a print run: the number and the description the error
// box shows.
struct DruckFehler {
    int nummer = 0;
    QString beschreibung;
};

namespace DruckFehlerNr {
constexpr int Ueberlauf = 6;             // "Overflow"
constexpr int Index = 9;                 // "Subscript out of range"
constexpr int DivisionDurchNull = 11;    // "Division by zero"
constexpr int Dateizugriff = 75;         // "Path/File access error"
constexpr int PfadFehlt = 76;            // "Path not found"
constexpr int Drucker = 482;             // "Printer error"
} // namespace DruckFehlerNr

// The user declined the output (the file dialog cancelled): the run ends
// without pages and without an error box.
struct DruckAbgebrochen {};

[[noreturn]] void druckFehler(int nummer);
[[noreturn]] void druckFehler(int nummer, const QString& beschreibung);

// Line styles (DrawStyle).
namespace StrichArt {
constexpr int Voll = 0;
constexpr int Gestrichelt = 1;
constexpr int Punktiert = 2;
} // namespace StrichArt

// Width of a page in mm and the height the scale maps.
inline constexpr double SeitenBreite = 210.0;
inline constexpr double SeitenHoehe = 292.0;

struct DruckStift {
    double breiteMm = 0.0;   // DrawWidth n as n/600 inch
    int art = StrichArt::Voll;
    QRgb farbe = 0xff000000;
    // Inside of a circle (FillStyle solid, FillColor); alpha 0: not filled.
    QRgb fuellung = 0;
};

struct DruckSchrift {
    double punkte = 9.0;
    bool fett = false;
    bool operator==(const DruckSchrift&) const = default;
};

// The face every protocol prints in: Arial, or Liberation Sans (the same
// widths) where Arial is not installed.
QString druckSchriftFamilie();
// Faces for Chinese and Japanese wording, in the order of the dialogue
// language (core/schriften.h): IPAGothic first in Japanese, WenQuanYi Micro
// Hei first in every other language, both installed by
// scripts/install-deps.sh. Arial and its stand-in have no CJK glyphs.
QStringList druckCjkSchriften();
// The protocol face at a size and weight, with the faces that stand in for it
// on screen named behind it (core/schriften.h: DejaVu Sans for the signs it
// lacks, such as ℃ and ℉, then the CJK faces): a glyph the face lacks comes
// from the first of them installed, and the PDF embeds that face, so the text
// stays text that pdftotext reads back. The protocol face comes first under a
// name the font database knows (never an alias), so it stays the face of
// every Latin text.
QFont druckFont(const DruckSchrift& schrift);
// A text cut where it must be drawn in another face than druckFont's first
// choice, each piece with its font. The PDF tells a reader which character a
// glyph stands for by the lowest code point its face maps to that glyph, so a
// face that draws two characters with one glyph (IPAGothic: "￥" and "¥",
// "～" and "〜") would make the higher one read back as the lower one. Such a
// character is drawn in the next face of the list that has a glyph of its
// own for it. Empty for a text drawn in druckFont as a whole.
struct DruckStueck {
    QString text;
    QFont schrift;
};
std::vector<DruckStueck> druckStuecke(const QString& text, const DruckSchrift& schrift);
// Text measures in mm, the same for every back end (measured at 1200 dpi).
double druckTextBreiteMm(const QString& text, const DruckSchrift& schrift);
double druckTextHoeheMm(const DruckSchrift& schrift);
double druckOberlaengeMm(const DruckSchrift& schrift);

// A back end: draws in page millimetres. Pages are counted by DruckSeite; the
// back end is told where a new page starts and when the job ends.
class DruckGeraet {
public:
    virtual ~DruckGeraet() = default;
    virtual void neueSeite() = 0;
    virtual void linie(QPointF a, QPointF b, const DruckStift& stift) = 0;
    // A dot of the line width's diameter.
    virtual void punkt(QPointF p, const DruckStift& stift) = 0;
    virtual void kreis(QPointF mitte, double rx, double ry, const DruckStift& stift) = 0;
    // Many circles of one size and pen (a scatter of thousands of points);
    // by default one kreis each.
    virtual void kreise(const std::vector<QPointF>& mitten, double rx, double ry, const DruckStift& stift);
    virtual void text(QPointF obenLinks, const QString& text, const DruckSchrift& schrift, QRgb farbe) = 0;
    // End of the job: the pages go out (EndDoc).
    virtual void ende() = 0;
    // A failed run: nothing of the job goes out.
    virtual void abbrechen() = 0;
};

class DruckSeite : public DruckSpalte {
public:
    explicit DruckSeite(DruckGeraet& geraet);

    // Scale: (x1, y1) at the top left corner of the page, (x2, y2) at the
    // bottom right corner.
    void skala(double x1, double y1, double x2, double y2);
    void seitenSkala() { skala(0, 0, SeitenBreite, SeitenHoehe); }

    // DruckSpalte
    double textBreite(const QString& text) const override;
    double aktuellesX() const override { return x_; }
    void setzeX(double x) override { x_ = x; }
    double schriftGroesse() const override { return schrift_.punkte; }
    void setzeSchriftGroesse(double punkte) override { schrift_.punkte = punkte; }
    void drucke(const QString& text, bool zeilenEnde) override;

    double textHoehe(const QString& text = QString()) const;
    double aktuellesY() const { return y_; }
    void setzeY(double y) { y_ = y; }
    void setzePos(double x, double y) { x_ = x; y_ = y; }
    bool fett() const { return schrift_.fett; }
    void setzeFett(bool fett) { schrift_.fett = fett; }

    void strichBreite(int n) { breite_ = n; }
    int strichBreite() const { return breite_; }
    void strichArt(int art) { art_ = art; }
    void farbe(QRgb farbe) { farbe_ = farbe; }
    // FillStyle (solid or transparent) and FillColor of circles.
    void fuellStil(bool gefuellt) { gefuellt_ = gefuellt; }
    void fuellFarbe(QRgb farbe) { fuellFarbe_ = farbe; }

    // Line from (x1, y1) to (x2, y2); the current position moves to its end.
    void linie(double x1, double y1, double x2, double y2);
    void linie(double x1, double y1, double x2, double y2, QRgb farbe);
    // Line from the current position.
    void linieBis(double x, double y);
    void pset(double x, double y);
    // Circle with the radius in x units of the scale, filled by the fill
    // style and colour.
    void kreis(double x, double y, double radius);
    // The same with an outline colour of its own.
    void kreis(double x, double y, double radius, QRgb farbe);
    // Circles of one radius around every point, in one element; the current
    // position stays.
    void kreise(const std::vector<QPointF>& punkte, double radius, QRgb farbe);

    void neueSeite();
    // The page counter of the job: 1 on the first page.
    int seite() const { return seite_; }
    void ende();
    void abbrechen();

private:
    QPointF seitenPunkt(double x, double y) const;
    double mmProEinheitX() const;
    double mmProEinheitY() const;
    DruckStift stift() const;
    DruckStift stift(QRgb farbe) const;
    void linieMm(QPointF a, QPointF b, const DruckStift& s);

    DruckGeraet& geraet_;
    double sx1_ = 0, sy1_ = 0, sx2_ = SeitenBreite, sy2_ = SeitenHoehe;
    double x_ = 0, y_ = 0;
    DruckSchrift schrift_;
    int breite_ = 1;
    int art_ = StrichArt::Voll;
    QRgb farbe_ = 0xff000000;
    bool gefuellt_ = false;
    QRgb fuellFarbe_ = 0xff000000;
    int seite_ = 1;
};

// The recording back end: keeps every element with its page (tests and
// benchmarks read it back).
class DruckAufzeichnung : public DruckGeraet {
public:
    enum class Art { Linie, Punkt, Kreis, Text };
    struct Element {
        Art art;
        int seite;
        QPointF a;
        QPointF b;            // line end; circle radii (rx, ry)
        DruckStift stift;
        QString text;
        DruckSchrift schrift;
    };
    std::vector<Element> elemente;
    int seiten = 0;           // pages begun (0 while nothing was drawn)
    bool beendet = false;
    bool abgebrochen = false;

    void neueSeite() override;
    void linie(QPointF a, QPointF b, const DruckStift& stift) override;
    void punkt(QPointF p, const DruckStift& stift) override;
    void kreis(QPointF mitte, double rx, double ry, const DruckStift& stift) override;
    void text(QPointF obenLinks, const QString& text, const DruckSchrift& schrift, QRgb farbe) override;
    void ende() override { beendet = true; }
    void abbrechen() override { abgebrochen = true; }

    // Texts of a page (1-based) in drawing order.
    std::vector<const Element*> texte(int seite) const;

private:
    void begonnen();
    int aktuelleSeite_ = 0;
};

} // namespace lunqar
