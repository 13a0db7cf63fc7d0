#pragma once
// The column of panels beside the scatter of a position series, as the
// position window and the environment analysis show it: the values of X and
// Y of the current point (black, yellow type, the axis letter in front), the
// statistics of both axes (mean, ±k·s, range), the point's number and time.
#include "core/dictionary.h"
#include "position/position_anzeige.h"

#include <QString>
#include <array>

class QLabel;
class QWidget;

namespace lunqar::ui {

// Design places of the column (twips): the white area in its container, the
// left edge of the panels in it, the height of the Y value panel, the tops of
// the point and time panels and the caption of the point panel.
struct SpaltenPlatz {
    double flaecheLinks = 9600;
    double flaecheBreite = 2810;
    double links = 300;
    double yHoehe = 495;
    double messPktOben = 4560;
    double zeitOben = 5040;
    int mpText = DicNr(8282);   // the short head of the MP panel
};

struct ReihenSpalte {
    QWidget* flaeche = nullptr;   // PictureStatistik
    QLabel* wertX = nullptr;
    QLabel* wertY = nullptr;
    QLabel* messPkt = nullptr;
    QLabel* zeit = nullptr;
    std::array<QLabel*, 3> statX{};
    std::array<QLabel*, 3> statY{};
    // The texts of the current state into the panels.
    void setzen(const OPanelTexte& t) const;
};
ReihenSpalte reihenSpalteAnlegen(QWidget* eltern, const SpaltenPlatz& p);

// A value panel: black, yellow type of 18 points, right-aligned, with its
// letter panel (name "...Normal" gives "...Lbl") at its left.
QLabel* wertPanel(QWidget* eltern, const QString& name, const QString& buchstabe, double links, double oben,
                  double hoehe);
// A light-yellow line panel of the column, 1800 twips wide.
QLabel* zeilenPanel(QWidget* eltern, const QString& name, double links, double oben, double hoehe,
                    Qt::Alignment ausrichtung, const QString& text = {});

} // namespace lunqar::ui
