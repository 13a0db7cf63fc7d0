/*
 * Builds the statistics column of a position series from nested Qt labels and fills it with texts.
 * reihenSpalteAnlegen creates a white area on the parent. It places two value panels, three
 * statistic lines per axis, a point panel and a time panel on that area at twip positions taken
 * partly from SpaltenPlatz. It returns the label pointers in a ReihenSpalte. setzen later writes
 * an OPanelTexte into those same labels, so it needs a column made by reihenSpalteAnlegen.
 */
#include "position/ui/reihen_spalte.h"

#include "core/dictionary.h"
#include "core/ui/twips.h"

#include <QLabel>
#include <QWidget>

namespace lunqar::ui {

namespace {

// Black background and yellow type of the given point size, right-aligned and vertically centred.
// Callers that want a centred letter set the alignment again afterwards.
void schwarz(QLabel* l, double punkte)
{
    hintergrund(l, 0x000000);
    vordergrund(l, 0xFFFF00);
    schriftSetzen(l, punkte);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

QLabel* wertPanel(QWidget* eltern, const QString& name, const QString& buchstabe, double links, double oben,
                  double hoehe)
{
    QLabel* p = panel(eltern, name, links, oben, 1800, hoehe);
    schwarz(p, 18);
    // The letter label is a child at the value panel's own origin, 255 twips wide, so it covers
    // the panel's left part. Its name is the panel's with "Normal" replaced by "Lbl", so
    // "PanelxWertNormal" gives "PanelxWertLbl"; a name without "Normal" is kept unchanged.
    QLabel* l = panel(p, QString(name).replace(QLatin1String("Normal"), QLatin1String("Lbl")), 0, 0, 255, hoehe, buchstabe);
    schwarz(l, 14.25);
    l->setAlignment(Qt::AlignCenter);
    return p;
}

QLabel* zeilenPanel(QWidget* eltern, const QString& name, double links, double oben, double hoehe,
                    Qt::Alignment ausrichtung, const QString& text)
{
    QLabel* p = panel(eltern, name, links, oben, 1800, hoehe, text);
    hintergrund(p, 0xFFFF80);
    vordergrund(p, 0x000000);
    schriftSetzen(p, 9);
    p->setAlignment(ausrichtung);
    return p;
}

ReihenSpalte reihenSpalteAnlegen(QWidget* eltern, const SpaltenPlatz& p)
{
    ReihenSpalte s;
    s.flaeche = new QWidget(eltern);
    s.flaeche->setObjectName(QStringLiteral("PictureStatistik"));
    s.flaeche->setAutoFillBackground(true);
    hintergrund(s.flaeche, 0xFFFFFF);
    platz(s.flaeche, p.flaecheLinks, 120, p.flaecheBreite, 7450);
    s.wertX = wertPanel(s.flaeche, QStringLiteral("PanelxWertNormal"), QStringLiteral("X"), p.links, 120, 495);
    s.wertY = wertPanel(s.flaeche, QStringLiteral("PanelyWertNormal"), QStringLiteral("Y"), p.links, 1920, p.yHoehe);
    // Three lines per axis, 240 twips apart: the X lines sit at 600, 840 and 1080 twips, the Y
    // lines at 2400, 2640 and 2880.
    for (size_t i = 0; i < 3; ++i) {
        s.statX[i] = zeilenPanel(s.flaeche, QStringLiteral("PanelXStatistik(%1)").arg(i), p.links, 600 + 240.0 * i, 255,
                                 Qt::AlignCenter);
        s.statY[i] = zeilenPanel(s.flaeche, QStringLiteral("PanelYStatistik(%1)").arg(i), p.links, 2400 + 240.0 * i, 260,
                                 Qt::AlignCenter);
    }
    s.messPkt = panel(s.flaeche, QStringLiteral("PanelMessPkt"), p.links, p.messPktOben, 1800, 495, QStringLiteral("0 "));
    schwarz(s.messPkt, 18);
    QLabel* mpLbl = panel(s.messPkt, QStringLiteral("PanelLabelMP"), 0, 0, 495, 375, DicText(p.mpText));
    schwarz(mpLbl, 9);
    mpLbl->setAlignment(Qt::AlignCenter);
    // The time panel carries the object name "PanelXStatistik(3)", as if it were a fourth X line,
    // but it is kept in zeit, not in statX.
    s.zeit = zeilenPanel(s.flaeche, QStringLiteral("PanelXStatistik(3)"), p.links, p.zeitOben, 255, Qt::AlignCenter,
                         QStringLiteral("00:00:00"));
    return s;
}

// Writes each text into its label through the stored pointers, which are null in a default
// ReihenSpalte, so the column must come from reihenSpalteAnlegen.
void ReihenSpalte::setzen(const OPanelTexte& t) const
{
    wertX->setText(t.x);
    wertY->setText(t.y);
    messPkt->setText(t.mp);
    zeit->setText(t.zeit);
    for (size_t i = 0; i < 3; ++i) {
        statX[i]->setText(t.statX[i]);
        statY[i]->setText(t.statY[i]);
    }
}

} // namespace lunqar::ui
