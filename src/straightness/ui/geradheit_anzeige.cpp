// The straightness window's display: the diagram areas and their panels,
// the redraw, the numeric zoom and the panels the display keys show.
#include "straightness/ui/geradheit_anzeige.h"

#include "core/app_state.h"
#include "core/bereich.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/ui/diagramm_teile.h"
#include "core/ui/twips.h"
#include "straightness/g_auswertung.h"
#include "straightness/g_messzyklus.h"
#include "straightness/ui/form_geradheit.h"

#include <QAction>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace lunqar::ui {

// One diagram area: the picture the diagram painter made, and the mouse and
// arrow keys that move MPs.
class GDiagrammFlaeche : public QWidget {
public:
    GDiagrammFlaeche(FormGeradheit& form, GAnzeige& anzeige, bool istX, QWidget* eltern)
        : QWidget(eltern), form_(form), anzeige_(anzeige), istX_(istX)
    {
        setAutoFillBackground(true);
        hintergrund(this, 0xFFFFFF);
        schriftSetzen(this, 6.75);
        setCursor(Qt::UpArrowCursor);
        setFocusPolicy(Qt::ClickFocus);
    }

protected:
    // Mouse and arrow keys edit the MP positions (ZMMOD); x along the line in
    // mm by the mapping of the last full redraw.
    double xMm(const QMouseEvent* e) const
    {
        return anzeige_.diagramm(istX_).abbildung().xAusPixel(e->position().x());
    }
    void mousePressEvent(QMouseEvent* e) override { form_.zMausDruecken(xMm(e)); }
    void mouseMoveEvent(QMouseEvent* e) override { form_.zMausZiehen(int(e->buttons()), xMm(e)); }
    void mouseReleaseEvent(QMouseEvent*) override { form_.zMausLoslassen(); }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Left)
            form_.zMausTaste(37);
        else if (e->key() == Qt::Key_Right)
            form_.zMausTaste(39);
        else
            QWidget::keyPressEvent(e);
    }

    void paintEvent(QPaintEvent*) override { anzeige_.bildMalen(this, istX_); }

private:
    FormGeradheit& form_;
    GAnzeige& anzeige_;
    bool istX_;
};

GAnzeige::GAnzeige(FormGeradheit& f, QWidget* flaeche)
    : QObject(&f), f_(f)
{
    baueFlaechen(flaeche);
    baueTeile(flaeche);
}

void GAnzeige::baueFlaechen(QWidget* flaeche)
{
    diagX_ = new GDiagrammFlaeche(f_, *this, true, flaeche);
    diagX_->setObjectName(QStringLiteral("PictureXDiagramm"));
    platz(diagX_, 120, 100, 12500, 3900);
    diagY_ = new GDiagrammFlaeche(f_, *this, false, flaeche);
    diagY_->setObjectName(QStringLiteral("PictureYDiagramm"));
    platz(diagY_, 120, 4020, 12500, 3900);

    // The two narrow captions ("-- Tolerance", "-- Actual") take the free
    // space before them and are wide enough for their full type in every
    // language; the panels after them move right into the room the row
    // leaves before the value panel.
    const double statGeo[11][4] = {{840, 100, 860, 260},   {1680, 100, 980, 260}, {2640, 100, 980, 260},
                                   {3625, 100, 940, 260},  {4545, 100, 740, 260}, {5265, 100, 1330, 260},
                                   {6600, 100, 650, 260},  {7230, 100, 1810, 260}, {7230, 360, 1815, 255},
                                   {10920, 460, 1570, 260}, {7000, 3600, 1400, 255}};
    for (int achse = 0; achse < 2; ++achse) {
        QWidget* d = achse == 0 ? diagX_ : diagY_;
        const QString A = achse == 0 ? QStringLiteral("X") : QStringLiteral("Y");
        const QString a = achse == 0 ? QStringLiteral("x") : QStringLiteral("y");
        auto& stat = achse == 0 ? statX_ : statY_;
        for (int i = 0; i < 11; ++i) {
            stat[i] = panel(d, QStringLiteral("Panel%1Statistik(%2)").arg(A).arg(i), statGeo[i][0], statGeo[i][1],
                            statGeo[i][2], statGeo[i][3]);
            stat[i]->setVisible(false);
        }
        // High enough for its type: the brackets of "[±10um]" are not cut.
        QLabel* bereich = panel(d, QStringLiteral("Panel%1Bereich").arg(A), 0, 40, 780, 230);
        schriftSetzen(bereich, 6.75);
        (achse == 0 ? bereichX_ : bereichY_) = bereich;
        auto* wert = new QFrame(d);
        wert->setObjectName(QStringLiteral("Panel%1WertNormal").arg(a));
        wert->setFrameStyle(QFrame::Panel | QFrame::Raised);
        platz(wert, 9100, 100, 2100, 375);
        hintergrund(wert, 0x000000);
        auto* lbl = panel(wert, QStringLiteral("Panel%1WertLbl").arg(a), 0, 0, 380, 375, A);
        auto* mp = panel(wert, QStringLiteral("Panel%1MP").arg(A), 390, 0, 495, 375);
        auto* zahl = panel(wert, QStringLiteral("Panel%1Wert").arg(a), 900, 0, 1200, 375);
        for (QLabel* l : {lbl, mp, zahl}) {
            schriftSetzen(l, 9.75, true);
            hintergrund(l, 0x000000);
            vordergrund(l, 0xFFFF00);
        }
        auto* z = new QFrame(d);
        z->setObjectName(QStringLiteral("%1_PanelzWertNormal").arg(A));
        z->setFrameStyle(QFrame::Panel | QFrame::Raised);
        platz(z, 11150, 100, 1300, 375);
        hintergrund(z, 0x000000);
        auto* zl = panel(z, QStringLiteral("%1_PanelzWertLbl").arg(A), 0, 0, 380, 375, QStringLiteral("Z"));
        auto* zw = panel(z, QStringLiteral("%1_PanelzWert").arg(A), 390, 0, 910, 375);
        for (QLabel* l : {zl, zw}) {
            schriftSetzen(l, 9.75, true);
            hintergrund(l, 0x000000);
            vordergrund(l, 0xFFFF00);
        }
        if (achse == 0) {
            wertX_ = zahl;
            mpX_ = mp;
            zX_ = zw;
        } else {
            wertY_ = zahl;
            mpY_ = mp;
            zY_ = zw;
        }
    }
}

void GAnzeige::baueTeile(QWidget* flaeche)
{
    // Statistics on light yellow, tolerance on light cyan.
    for (int i = 0; i <= 8; ++i) {
        hintergrund(statX_[size_t(i)], i <= 2 ? 0xFFFF80 : 0x80FFFF);
        hintergrund(statY_[size_t(i)], i <= 2 ? 0xFFFF80 : 0x80FFFF);
    }
    // Design type of the narrow tolerance labels.
    schriftSetzen(statX_[3], 7.5);
    schriftSetzen(statY_[3], 8.25);
    schriftSetzen(statX_[6], 8.25);
    schriftSetzen(statY_[6], 8.25);
    zoomX_ = new NumZoomPanel(true, flaeche);
    zoomY_ = new NumZoomPanel(false, flaeche);
    leisteX_ = new BereichLeiste(true, diagX_);
    leisteY_ = new BereichLeiste(false, diagY_);
    // Wide enough for all five keys: none behind an overflow arrow.
    platz(leisteX_, 850, 2800, 2700, 450);
    platz(leisteY_, 850, 2800, 2700, 450);
    leisteX_->verbinden(&app().records.GerX.Bereich, [this] { f_.aktualisieren(-1); });
    leisteY_->verbinden(&app().records.GerY.Bereich, [this] { f_.aktualisieren(-1); });
    for (const bool x : {true, false}) {
        GPanelSatz& satz = x ? panelsX_ : panelsY_;
        const auto& stat = x ? statX_ : statY_;
        for (int i = 0; i <= 8; ++i)
            satz.panel[size_t(i)] = stat[size_t(i)];
        satz.panel[GPanel::Bereich] = x ? bereichX_ : bereichY_;
        satz.panel[GPanel::Wert] = x ? wertX_ : wertY_;
        satz.panel[GPanel::WertZoom] = (x ? zoomX_ : zoomY_)->wert();
        satz.panel[GPanel::Position] = x ? zX_ : zY_;
    }
}

void GAnzeige::setCaptions()
{
    statX_[3]->setText(QStringLiteral("-- ") + DicText(5000));
    statY_[3]->setText(QStringLiteral("-- ") + DicText(5000));
    statX_[6]->setText(QStringLiteral("-- ") + DicText(5001));
    statY_[6]->setText(QStringLiteral("-- ") + DicText(5001));
    offsetBeschriften();
}

void GAnzeige::zeichnen()
{
    const int a = app().records.GerKopf.MPBlock.AktMP;
    mpX_->setText(QLatin1Char('(') + g_MPNummerText(a) + QLatin1Char(')'));
    mpY_->setText(QLatin1Char('(') + g_MPNummerText(a) + QLatin1Char(')'));
    zoomX_->setMPNummer(a);
    zoomY_->setMPNummer(a);
    achseZeichnen(true);
    achseZeichnen(false);
}

void GAnzeige::achseZeichnen(bool istX)
{
    SharedRecords& rec = app().records;
    QWidget* f = istX ? diagX_ : diagY_;
    GDiagramm& maler = istX ? malerX_ : malerY_;
    AchsDaten_G& achse = istX ? rec.GerX : rec.GerY;
    const GDiagrammWerte& w = maler.zeichne(f->size(), f->font(), rec.GerKopf, achse, app().MassArt);
    (istX ? panelsX_ : panelsY_).uebernehmen(w.panels);
    // The two tolerance labels and the range label are narrow: their type
    // shrinks until the caption fits, so it is read whole. The range label
    // needs it in windows narrower than the layout was drawn for, where the
    // type follows the height and the panel the width.
    const auto& stat = istX ? statX_ : statY_;
    for (QLabel* l : {stat[3], stat[6], istX ? bereichX_ : bereichY_})
        if (l && l->isVisibleTo(&f_))
            schriftEinpassen(l);
    f->update();
}

void GAnzeige::bildMalen(QWidget* flaeche, bool istX)
{
    const GDiagramm& maler = istX ? malerX_ : malerY_;
    // A surface that changed its size since the last refresh is drawn anew
    // at its size (a full redraw: the cache has the old size).
    if (f_.anzeigeBereit() && maler.bild().size() != flaeche->size())
        achseZeichnen(istX);
    QPainter p(flaeche);
    p.fillRect(flaeche->rect(), Qt::white);
    if (!maler.bild().isNull())
        p.drawImage(0, 0, maler.bild());
}

void GAnzeige::numZoomUmschalten(bool istX)
{
    QAction* m = f_.menue(istX ? GMenue::XNumZoom : GMenue::YNumZoom);
    m->setChecked(!m->isChecked());
    const bool an = m->isChecked();
    AchsDaten_G& achse = istX ? app().records.GerX : app().records.GerY;
    (istX ? achse.Bereich.NumZoomX : achse.Bereich.NumZoomY) = an ? -1 : 0;
    achse.Bereich.LetzterBereich = 0;
    NumZoomPanel* zoom = istX ? zoomX_ : zoomY_;
    QWidget* eigene = istX ? diagX_ : diagY_;
    QWidget* andere = istX ? diagY_ : diagX_;
    zoom->setVisible(an);
    f_.knopf(istX ? GTaste::XNZoom : GTaste::YNZoom)->setChecked(an);
    // The large value takes its own half, the diagram the other; the other
    // axis' diagram is hidden meanwhile.
    double oben = 0;
    if (an) {
        oben = istX ? 4000 : 120;
        zoom->setEinheit(app().MassArt);
        zoom->raise();
    } else {
        oben = istX ? 120 : 4000;
    }
    QRectF d = designPlatz(eigene);
    d.moveTop(oben);
    platz(eigene, d.left(), d.top(), d.width(), d.height());
    andere->setVisible(!an);
    f_.klientNeuAnordnen();
    f_.aktualisieren(-1);
}

void GAnzeige::zeigeToleranz()
{
    for (const bool x : {true, false}) {
        QString gesamt, proLaenge;
        g_ToleranzTexte((x ? app().records.GerX : app().records.GerY).StatBlock_G, app().MassArt, gesamt, proLaenge);
        (x ? statX_ : statY_)[4]->setText(gesamt);
        (x ? statX_ : statY_)[5]->setText(proLaenge);
    }
}

void GAnzeige::statistikPanels(int schalter, bool an)
{
    // x, s and R have a panel each; t the six tolerance panels.
    if (schalter == 3) {
        zeigeToleranz();
        for (int i = 3; i <= 8; ++i) {
            statX_[size_t(i)]->setVisible(an);
            statY_[size_t(i)]->setVisible(an);
        }
    } else {
        statX_[size_t(schalter)]->setVisible(an);
        statY_[size_t(schalter)]->setVisible(an);
    }
}

void GAnzeige::bereichsLeisten(bool an)
{
    leisteX_->setVisible(an);
    leisteY_->setVisible(an);
    if (an) {
        leisteX_->modusZeigen();
        leisteY_->modusZeigen();
    }
}

void GAnzeige::offsetPanels(bool sichtbar)
{
    statX_[10]->setVisible(sichtbar);
    statY_[10]->setVisible(sichtbar);
}

void GAnzeige::offsetTexte(const QString& x, const QString& y)
{
    offsetX_ = x;
    offsetY_ = y;
    offsetBeschriften();
}

void GAnzeige::offsetBeschriften()
{
    if (offsetX_.isNull())
        return;
    statX_[10]->setText(DicFormat(8415, {offsetX_}));
    statY_[10]->setText(DicFormat(8416, {offsetY_}));
}

void GAnzeige::setWertFarbe(quint32 farbe)
{
    for (QLabel* l : {wertX_, wertY_, zX_, zY_, mpX_, mpY_})
        vordergrund(l, farbe);
}

void GAnzeige::wertPanelsLeer()
{
    const QString leer = LeerFormat(app().records.GerKopf.NKStellen) + QStringLiteral(" ");
    wertX_->setText(leer);
    wertY_->setText(leer);
}

} // namespace lunqar::ui
