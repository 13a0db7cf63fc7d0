#pragma once
// The frame of every deviation diagram (straightness, its statistics,
// parallelism and squareness): white ground, the horizontal grid, the MP lines
// and numbers with " [MP]", the zero line and the deviation scale, over the MP
// positions of the measurement. The last MP is always numbered; a regular
// number that would come within a blank of its neighbour is left out. The diagram's painter copies the frame and
// draws its own lines and curve over it (with core/ui/diagramm_stift.h).
//
// The part that does not depend on the range (grid, MP lines and numbers, zero
// line) is kept as a layer of its own and drawn again only when one of its
// pixels would move, so a new range redraws just the scale texts.
#include "core/diagramm_abbildung.h"
#include "core/records_g.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QStringList>

#include <vector>

namespace lunqar::ui {

class DiagrammRahmen {
public:
    // Draws the frame for the half-range r with scale step d (in the unit of
    // the scale) and n MPs on a surface of the given size (at least 1 x 1);
    // gitter draws the horizontal grid lines. abbildung() follows it.
    const QImage& zeichne(const QSize& groesse, const QFont& schrift, const MPBlock& mp, bool gitter, double r,
                          double d, int n);

    // The frame as the background of one refresh of a diagram: drawn again
    // only when neu (its range changed), when the surface has another size,
    // the font or the language changed; its pixels are then copied into
    // bild, which keeps its buffer from refresh to refresh.
    void hintergrundKopieren(QImage& bild, bool neu, const QSize& groesse, const QFont& schrift, const MPBlock& mp,
                             bool gitter, double r, double d, int n);

    // The frame of the last call.
    const QImage& bild() const { return bild_; }
    // Data coordinates of the last call: mouse pixels to mm.
    const DiagrammAbbildung& abbildung() const { return abb_; }
    // How often the frame has been drawn (tests and benchmark).
    int zeichnungen() const { return zaehler_; }
    // How the scale values are written (general form unless set).
    void setSkalenForm(SkalenForm form) { form_ = form; }
    // The scale texts of the last drawing, top to bottom.
    const QStringList& skalenTexte() const { return skalenTexte_; }
    // The MP numbers of the last drawing, left to right, with the room each
    // takes in pixels.
    struct MPNummer {
        QString text;
        QRectF flaeche;
    };
    const std::vector<MPNummer>& mpNummern() const { return mpNummern_; }

    // Colours of every deviation diagram.
    static QColor gitterFarbe() { return QColor(0xC0, 0xC0, 0xC0); }
    static QColor grau() { return QColor(0x80, 0x80, 0x80); }
    static QColor rot() { return QColor(0xFF, 0x00, 0x00); }
    static QColor gelb() { return QColor(0xFF, 0xFF, 0x00); }

private:
    QImage bild_;
    QFont schrift_;
    QString einheit_;   // the axis unit drawn, " [MP]" in the dialogue language
    DiagrammAbbildung abb_;
    int zaehler_ = 0;
    SkalenForm form_ = SkalenForm::Allgemein;
    QStringList skalenTexte_;
    std::vector<MPNummer> mpNummern_;

    // What the range-independent part of the frame was last drawn from, in
    // pixels; compared exactly, so a reused layer is the very picture a
    // fresh drawing would give.
    struct GitterSchicht {
        QSize groesse;
        QFont schrift;
        std::vector<double> linien;     // x1 y1 x2 y2 each
        std::vector<double> textPunkte; // baseline x y each
        QStringList texte;
        bool operator==(const GitterSchicht& o) const
        {
            return groesse == o.groesse && schrift == o.schrift && linien == o.linien
                && textPunkte == o.textPunkte && texte == o.texte;
        }
    };
    GitterSchicht gitterSchicht_;
    QImage gitter_;
};

} // namespace lunqar::ui
