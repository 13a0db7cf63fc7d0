/*
 * Builds and runs the statistics window: a menu, a toolbar, two diagram surfaces for X and Y with
 * value panels, per-MP frames and range bars, and a bottom strip with the file list, MP number and
 * distance. A GsDokument owns the set and talks back through the callbacks handed over in
 * GsAnschluss. aktualisieren is the single redraw path: it recomputes the current deviation column
 * of each axis, lets GsMaler paint it and copies the panel texts that come back. Toolbar keys all
 * go through tasteGedrueckt, display switches are stored in the set's header as -1 or 0, and a
 * one-second timer closes the window once the document requests it.
 */
#include "statistics/ui/form_gerad_statistik.h"

#include "core/app_state.h"
#include "core/bereich.h"
#include "core/dictionary.h"
#include "core/message_service.h"
#include "core/ui/beschleuniger.h"
#include "core/ui/diagramm_teile.h"
#include "core/ui/icons.h"
#include "core/ui/twips.h"
#include "straightness/g_bereich.h"
#include "straightness/ui/datei_info.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace lunqar::ui {

namespace {

// Function-local static, so one print command serves every window; it stays empty until setDrucken
// installs one, and setCaptions greys printing while it is empty.
FormGeradStatistik::Drucken& druckBefehl()
{
    static FormGeradStatistik::Drucken d;
    return d;
}

// Design size of the client area below the toolbar, in twips.
constexpr double KlientBreite = 12780.0;
constexpr double KlientHoehe = 9220.0;

// The drawing surface of one diagram: shows the painter's picture and
// redraws the window when its size changes.
class GsFlaeche : public QWidget {
public:
    // The painter is held by reference and must outlive the surface; neuGroesse runs after every
    // resize so the picture is redrawn at the new size.
    GsFlaeche(const GsMaler& maler, std::function<void()> neuGroesse, QWidget* eltern)
        : QWidget(eltern), maler_(maler), neuGroesse_(std::move(neuGroesse))
    {
        setAutoFillBackground(false);
        setCursor(Qt::UpArrowCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The painter's image is drawn only when it matches the widget size; between a resize and
        // the redraw the surface shows plain white rather than a picture of the wrong size.
        if (maler_.bild().size() == size())
            p.drawImage(0, 0, maler_.bild());
        else
            p.fillRect(rect(), Qt::white);
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        // Runs after Qt's own handling, so size() already holds the new size when the callback
        // redraws.
        if (neuGroesse_)
            neuGroesse_();
    }

private:
    const GsMaler& maler_;
    std::function<void()> neuGroesse_;
};

// One toolbar key: action name, icon name, whether it toggles, and whether a separator goes before
// it.
struct KnopfDef {
    const char* key;
    const char* bild;
    bool check;
    bool trennerDavor;
};

// The visible keys of the main toolbar, left to right; the keys of the
// straightness toolbar that the statistics never shows are left out.
const KnopfDef kKnoepfe[] = {
    {"NEU", "ICON1", false, false},       {"LADEN", "ICON3", false, false},
    {"DRUCKEN", "ICON4", false, false},   {"STATISTIK", "ICON5", true, true},
    {"x", "ICON24", true, false},         {"s", "ICON25", true, false},
    {"R", "ICON26", true, false},         {"t", "ICON27", true, false},
    {"SigmaMP", "ICON37", true, false},   {"XYAMPL", "ICON6", true, true},
    {"ZL", "ICON10", false, true},        {"ZR", "ICON9", false, false},
};

// Creates a value label at twip geometry with its design text, colour and type size, hidden until
// its switch shows it.
QLabel* statPanel(QWidget* eltern, const QString& name, double l, double t, double b, double h, quint32 farbe,
                  double punkte)
{
    QLabel* p = panel(eltern, name, l, t, b, h, QStringLiteral("0.0000"));
    hintergrund(p, farbe);
    schriftSetzen(p, punkte);
    p->hide();
    return p;
}

} // namespace

void FormGeradStatistik::setDrucken(Drucken drucken)
{
    // Replaces the command for every window; the print key and menu entry follow it the next time
    // setCaptions runs.
    druckBefehl() = std::move(drucken);
}

FormGeradStatistik::FormGeradStatistik(QWidget* eltern)
    : QDialog(eltern, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FormGeradStatistik"));
    // The window is not deleted on close, so the same object can be shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFont(SkalierteSchrift(9));
    GsAnschluss a;
    // These callbacks use widgets built further down, so the document must not call them before
    // the build finishes; dok_->laden() runs only after it.
    a.aktualisieren = [this](int flag) { aktualisieren(flag); };
    a.anzeigeUebernehmen = [this] {
        knoepfe_.value(QStringLiteral("STATISTIK"))->setChecked(true);
        anzeigeSchalterUebernehmen();
    };
    a.aktuellenMPZeigen = [this] { setAktuellerMP(0); };
    a.titelSetzen = [this](const QString& t) { setWindowTitle(t); };
    // Only sets the flag; pollingTick closes the window within a second, outside the document's
    // own call.
    a.schliessenAnfordern = [this] { schliessenAngefordert_ = true; };
    a.listeHinzufuegen = [this](const QString& e) { listeHinzufuegen(e); };
    a.listeLeeren = [this] {
        liste_->clear();
        liste_->hide();
        listenBreite_ = 0;
    };
    a.mpRahmenVerbergen = [this] {
        rahmenX_->hide();
        rahmenY_->hide();
    };
    // Opening is switched on the menu entry and the load key together.
    a.oeffnenErlaubt = [this](bool ja) {
        menues_.value(QStringLiteral("M_Oeffnen"))->setEnabled(ja);
        knoepfe_.value(QStringLiteral("LADEN"))->setEnabled(ja);
    };
    a.dateiInfo = [this](const QString& titel, MessKopf_G& kopf) { return FormDateiInfoG::zeigen(titel, this, &kopf); };
    dok_ = std::make_unique<GsDokument>(std::move(a));

    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->setSpacing(0);
    auto* menue = new QMenuBar(this);
    aussen->setMenuBar(menue);
    baueMenues(menue);
    tbr_ = new QToolBar(this);
    tbr_->setObjectName(QStringLiteral("tbrGeradStat"));
    aussen->addWidget(tbr_);
    klient_ = new TwipsKlient(KlientBreite, KlientHoehe, this);
    klient_->setObjectName(QStringLiteral("client"));
    aussen->addWidget(klient_, 1);
    baueWerkzeugleiste();

    auto* pnlXY = new QFrame(klient_);
    pnlXY->setObjectName(QStringLiteral("PnlXY"));
    pnlXY->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // Twip layout of the client: the diagrams take 0..8000 and the bottom strip 8010..9220, which
    // ends at the design height of 9220.
    platz(pnlXY, 0, 0, 12780, 8000);
    baueDiagramme(pnlXY);
    panelForm_ = new QFrame(klient_);
    panelForm_->setObjectName(QStringLiteral("PanelForm"));
    static_cast<QFrame*>(panelForm_)->setFrameStyle(QFrame::Panel | QFrame::Raised);
    platz(panelForm_, 0, 8010, 12780, 1210);
    // The bottom strip stays hidden until ersteEinrichtung shows it.
    panelForm_->hide();
    baueUntereLeiste(panelForm_);

    tmrPolling_ = new QTimer(this);
    tmrPolling_->setObjectName(QStringLiteral("tmrPolling"));
    // At 1000 ms this is the longest a requested close waits.
    tmrPolling_->setInterval(1000);
    connect(tmrPolling_, &QTimer::timeout, this, &FormGeradStatistik::pollingTick);

    // Load: the set empty, then captions; the layout scales itself.
    dok_->laden();
    tmrPolling_->start();
    setCaptions();
    resize(PixelX(12735), PixelY(9600));
    schliessenAngefordert_ = false;
    // Set after loading, so the first showEvent runs the one-time setup.
    erstAufruf_ = true;
}

FormGeradStatistik::~FormGeradStatistik() = default;

void FormGeradStatistik::baueMenues(QMenuBar* leiste)
{
    QMenu* datei = leiste->addMenu(QStringLiteral("&Datei"));
    datei->setObjectName(QStringLiteral("M_Datei"));
    menues_.insert(QStringLiteral("M_Datei"), datei->menuAction());
    // Each entry is kept in menues_ under its object name, which setCaptions and the
    // oeffnenErlaubt callback use to find it.
    auto eintrag = [&](const char* name, std::function<void()> f) {
        QAction* a = datei->addAction(QString::fromLatin1(name));
        a->setObjectName(QString::fromLatin1(name));
        menues_.insert(QString::fromLatin1(name), a);
        connect(a, &QAction::triggered, this, std::move(f));
        return a;
    };
    eintrag("M_Neu", [this] { dok_->neu(); });
    eintrag("M_Oeffnen", [this] { dok_->oeffnen(); });
    eintrag("M_SpeichernUnter", [this] { dok_->menueSpeichernUnter(); });
    datei->addSeparator();
    eintrag("M_ProtokollDrucken", [this] { druckenAusfuehren(); });
    datei->addSeparator();
    // Quitting goes through close, so closeEvent can still ask the document.
    eintrag("M_Beenden", [this] { close(); });
}

void FormGeradStatistik::baueWerkzeugleiste()
{
    tbr_->setMovable(false);
    tbr_->setFloatable(false);
    // 300 twips converted to pixels; both sides use PixelY so the icons stay square.
    tbr_->setIconSize(QSize(PixelY(300), PixelY(300)));
    for (const KnopfDef& k : kKnoepfe) {
        if (k.trennerDavor)
            tbr_->addSeparator();
        const QString key = QString::fromLatin1(k.key);
        QAction* a = tbr_->addAction(icon(QString::fromLatin1(k.bild)), key);
        a->setObjectName(key);
        a->setCheckable(k.check);
        knoepfe_.insert(key, a);
        // The key string is captured by value, so every key reaches tasteGedrueckt with its own
        // name.
        connect(a, &QAction::triggered, this, [this, key] { tasteGedrueckt(key); });
    }
    tbr_->addSeparator();
}

void FormGeradStatistik::baueDiagramme(QWidget* pnlXY)
{
    for (const bool x : {true, false}) {
        const QString a = x ? QStringLiteral("X") : QStringLiteral("Y");
        // The X surface gets the upper slot and the Y surface the one below; a resize of either
        // redraws both diagrams.
        auto* flaeche = new GsFlaeche(x ? malerX_ : malerY_, [this] { aktualisieren(0); }, pnlXY);
        flaeche->setObjectName(QStringLiteral("Picture%1Diagramm").arg(a));
        platz(flaeche, 120, x ? 100 : 4000, 12500, 3900);
        schriftSetzen(flaeche, 6.75);
        (x ? diagX_ : diagY_) = flaeche;
        auto& stat = x ? statX_ : statY_;
        const QString n = QStringLiteral("Panel%1Statistik(%2)");
        // The two legend labels (3, 6) take the gap before them, as in the
        // straightness window: at their design width of 500 "-- Toleranz"
        // is cut even in the smallest type. The tolerance label is wider
        // still, so that its text stands in its full type in every language;
        // the panels after it move right into the room before the value.
        const double geo[12][3] = {{840, 100, 860},  {1680, 100, 980},  {2640, 100, x ? 980.0 : 975.0},
                                   {3625, 100, 900},  {4525, 100, 740},  {5245, 100, 1330},
                                   {6580, 100, 585},  {7165, 100, 1810}, {8965, 100, 1810},
                                   {840, 3250, 860},  {1680, 3250, 980}, {2640, 3250, 980}};
        for (int i = 0; i < 12; ++i) {
            // Three colour groups by index: panels 0 to 2, 3 to 8, and 9 to 11, the last group
            // placed lower on the surface at 3250.
            const quint32 farbe = i <= 2 ? 0xFFFF80 : (i <= 8 ? 0x80FFFF : 0xFF8080);
            // The two legend labels, 3 and 6, take a smaller type than the value panels.
            const double punkte = (i == 3 || i == 6) ? 8.25 : 9.0;
            stat[std::size_t(i)] = statPanel(flaeche, n.arg(a).arg(i), geo[i][0], geo[i][1], geo[i][2], 255, farbe, punkte);
        }
        // The range label sits at the left edge of the surface, without a frame.
        QLabel* bereich = panel(flaeche, QStringLiteral("Panel%1Bereich").arg(a), 0, 100, 615, 150, QStringLiteral("0"));
        bereich->setFrameStyle(QFrame::NoFrame);
        hintergrund(bereich, 0xFFFFFF);
        vordergrund(bereich, 0x808080);
        schriftSetzen(bereich, 7.5);
        stat[GsPanel::Bereich] = bereich;
        QLabel* wert = panel(flaeche, QStringLiteral("Panel%1WertNormal").arg(x ? "x" : "y"), x ? 10920 : 10900, 100,
                             1580, 380, QStringLiteral("-22.1234 "));
        hintergrund(wert, 0x000000);
        vordergrund(wert, 0xFFFF00);
        schriftSetzen(wert, 13.5);
        wert->setAlignment(Qt::AlignRight | Qt::AlignBottom);
        // The axis letter is a child of the value label, placed at its left edge beside the
        // right-aligned number.
        auto* buchstabe = new QLabel(a, wert);
        buchstabe->setObjectName(QStringLiteral("Panel%1WertLbl").arg(x ? "x" : "y"));
        vordergrund(buchstabe, 0xFFFF00);
        schriftSetzen(buchstabe, 13.5);
        platz(buchstabe, 0, 0, 255, 375);
        stat[GsPanel::Wert] = wert;

        // Each axis has a frame for per-MP statistics, hidden until SigmaMP is on; mpRahmenSetzen
        // positions it.
        auto* rahmen = new QGroupBox(gs_MPRahmenTitel(x, 1), flaeche);
        rahmen->setObjectName(QStringLiteral("%1MP_Statistik").arg(a));
        schriftSetzen(rahmen, 9, true);
        platz(rahmen, 3720, 720, 1660, 2350);
        rahmen->hide();
        (x ? rahmenX_ : rahmenY_) = rahmen;
        auto& mp = x ? mpX_ : mpY_;
        const char* design[6] = {"n:  0.000", "x:  0.000", "max:  0.000", "min:  0.000", "R:  0.000", "s:  0.000"};
        for (int i = 0; i < GsPanel::MPAnzahl; ++i) {
            // Six rows, 310 twips apart starting at 360; row 1 has a colour of its own.
            QLabel* p = panel(rahmen, QStringLiteral("Panel%1MPStatistik(%2)").arg(a).arg(i), 230,
                              360 + 310 * i, 1200, 300, QString::fromLatin1(design[i]));
            hintergrund(p, i == 1 ? 0xFF8080 : 0xFFFF80);
            schriftSetzen(p, 9);
            p->hide();
            mp[std::size_t(i)] = p;
        }
        // The range bar stays hidden until the XYAMPL key is on.
        auto* leiste = new BereichLeiste(x, flaeche);
        platz(leiste, 840, 2400, 1908, 450);
        leiste->hide();
        (x ? leisteX_ : leisteY_) = leiste;
    }
}

void FormGeradStatistik::baueUntereLeiste(QWidget* p)
{
    liste_ = new QListWidget(p);
    liste_->setObjectName(QStringLiteral("List_Dateien"));
    hintergrund(liste_, 0xFFFF80);
    // The list starts at a design width of 1570; listeHinzufuegen widens it to the longest entry.
    platz(liste_, 240, 120, 1570, 510);
    schriftSetzen(liste_, 9);
    messPkt_ = panel(p, QStringLiteral("PanelMessPkt"), 11020, 240, 1570, 370, QStringLiteral("0"));
    hintergrund(messPkt_, 0x000000);
    vordergrund(messPkt_, 0xFFFF00);
    schriftSetzen(messPkt_, 13.5);
    messPkt_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The MP caption is a child covering the left part of the number panel, whose own text is
    // right-aligned.
    QLabel* mp = panel(messPkt_, QStringLiteral("PanelLabelMP"), 0, 0, 495, 375, DicText(8282));
    hintergrund(mp, 0x000000);
    vordergrund(mp, 0xFFFF00);
    schriftSetzen(mp, 12);
    QLabel* lbl = panel(p, QStringLiteral("lblDistanzLbl"), 8700, 760, 1520, 280, QStringLiteral("Distanz"));
    lbl->setFrameStyle(QFrame::Box | QFrame::Plain);
    schriftSetzen(lbl, 9);
    txtDistanz_ = panel(p, QStringLiteral("txtDistanz"), 10220, 760, 1100, 280);
    txtDistanz_->setFrameStyle(QFrame::Box | QFrame::Plain);
    schriftSetzen(txtDistanz_, 9);
    distanzMax_ = panel(p, QStringLiteral("lblDistanzMax"), 11320, 760, 1250, 280);
    distanzMax_->setFrameStyle(QFrame::Box | QFrame::Plain);
    schriftSetzen(distanzMax_, 9);
}

void FormGeradStatistik::setCaptions()
{
    setWindowTitle(DicText(5504));
    MenueText(menues_.value(QStringLiteral("M_Datei")), DicNr(1000));
    MenueText(menues_.value(QStringLiteral("M_Neu")), DicNr(1001));
    MenueText(menues_.value(QStringLiteral("M_Oeffnen")), DicNr(1002));
    MenueText(menues_.value(QStringLiteral("M_SpeichernUnter")), DicNr(1004));
    MenueText(menues_.value(QStringLiteral("M_ProtokollDrucken")), DicNr(1005));
    MenueText(menues_.value(QStringLiteral("M_Beenden")), DicNr(1006));
    // This caption label is not kept in a member and is found by name.
    findChild<QLabel*>(QStringLiteral("lblDistanzLbl"))->setText(DicText(3000));
    findChild<QLabel*>(QStringLiteral("lblDistanzLbl"))->setToolTip(DicText(3085));
    txtDistanz_->setToolTip(QString());
    for (auto* stat : {&statX_, &statY_}) {
        // The narrow labels shrink their type to fit, also whenever the
        // window is laid out anew; the tooltip holds the text as well.
        for (const auto& [i, text] :
             {std::pair{int(GsPanel::SollLabel), DicNr(5000)}, {int(GsPanel::IstLabel), DicNr(5001)}}) {
            textEinpassen((*stat)[std::size_t(i)], QStringLiteral("-- ") + DicText(text));
            (*stat)[std::size_t(i)]->setToolTip((*stat)[std::size_t(i)]->text());
        }
    }
    const struct {
        const char* key;
        int text;
    } tips[] = {{"NEU", DicNr(2000)},  {"LADEN", DicNr(2002)}, {"DRUCKEN", DicNr(2003)}, {"STATISTIK", DicNr(2009)},
                {"x", DicNr(2010)},    {"s", DicNr(2011)},     {"R", DicNr(2012)},       {"t", DicNr(2013)},
                {"SigmaMP", DicNr(2008)}, {"ZR", DicNr(2020)},  {"ZL", DicNr(2019)}};
    for (const auto& t : tips)
        knoepfe_.value(QString::fromLatin1(t.key))->setToolTip(DicText(t.text).trimmed());
    knoepfe_.value(QStringLiteral("XYAMPL"))->setToolTip(DicText(8017));
    // The MP step keys stay greyed until sigmaMP enables them.
    knoepfe_.value(QStringLiteral("ZR"))->setEnabled(false);
    knoepfe_.value(QStringLiteral("ZL"))->setEnabled(false);
    // Printing belongs to the protocol; until it is there the command shows
    // greyed.
    const bool drucken = static_cast<bool>(druckBefehl());
    knoepfe_.value(QStringLiteral("DRUCKEN"))->setEnabled(drucken);
    menues_.value(QStringLiteral("M_ProtokollDrucken"))->setEnabled(drucken);
    leisteX_->setCaptions();
    leisteY_->setCaptions();
    // Refreshing the captions also empties and hides the file list.
    liste_->clear();
    liste_->hide();
    liste_->setToolTip(DicText(3095));
}

void FormGeradStatistik::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Shown in the main window's work area: its bar leaves the main bar's keys.
    BeschleunigerVergeben(this);
    // The setup is queued with a zero timer so it runs after the window is actually shown;
    // erstAufruf_ is tested again inside, so two shows before the queued call runs still set up
    // only once.
    if (erstAufruf_)
        QTimer::singleShot(0, this, [this] {
            if (erstAufruf_)
                ersteEinrichtung();
        });
}

void FormGeradStatistik::ersteEinrichtung()
{
    // Cleared first, so a second queued call finds it false and does nothing.
    erstAufruf_ = false;
    meldungen().beep();
    dok_->neuesDokument();
    // Restores an override cursor only when one is active.
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    panelForm_->show();
    aktualisieren(0);
}

void FormGeradStatistik::pollingTick()
{
    // Nothing happens until the document has asked to close.
    if (!schliessenAngefordert_)
        return;
    meldungen().beep();
    // close leads to closeEvent, which accepts without asking because the flag is set.
    close();
}

void FormGeradStatistik::closeEvent(QCloseEvent* e)
{
    // Once the flag is set or the document agrees, the flag is set for good, the timer stops and
    // done ends the dialog with Rejected.
    if (schliessenAngefordert_ || dok_->schliessenFragen()) {
        schliessenAngefordert_ = true;
        tmrPolling_->stop();
        e->accept();
        done(QDialog::Rejected);
        return;
    }
    // Stay; the timer keeps running, so a set dropped later still closes.
    e->ignore();
    // A refused close leaves the window open and redraws it.
    aktualisieren(0);
}

void FormGeradStatistik::reject()
{
    // Escape and other rejects go through close, so the document is asked the same way as for the
    // close button.
    close();
}

void FormGeradStatistik::druckenAusfuehren()
{
    if (druckBefehl()) {
        // The print command receives a copy of the whole set, so it works on a fixed snapshot even
        // if the set changes afterwards.
        const StatSatz schnappschuss = dok_->satz();
        druckBefehl()(this, schnappschuss);
    }
    aktualisieren(0);
}

void FormGeradStatistik::listeHinzufuegen(const QString& eintrag)
{
    liste_->hide();
    liste_->addItem(eintrag);
    // The entry's pixel width is scaled by 15 / FaktorX() into the twip units platz takes; the
    // list only ever widens.
    const double breite = QFontMetricsF(liste_->font()).horizontalAdvance(eintrag) * 15.0 / FaktorX();
    listenBreite_ = std::max(listenBreite_, breite);
    // 320 twips are added to the widest entry, and the client is laid out anew before the list is
    // shown again.
    platz(liste_, 240, 120, listenBreite_ + 320, 510);
    klient_->neuAnordnen();
    liste_->show();
}

// --- redraw and commands --------------------------------------------------------

void FormGeradStatistik::zeigeMPNummer()
{
    const MessKopf_G& k = dok_->satz().Kopf;
    messPkt_->setText(gs_MPNummerText(k.MPBlock.AktMP, k.MPBlock.AnzMPs));
}

void FormGeradStatistik::setAktuellerMP(int schritt)
{
    MessKopf_G& k = dok_->satz().Kopf;
    int mp = k.MPBlock.AktMP;
    // IndexSchritt moves AktMP by schritt within the MP count held to 0..MaxMPs; a step of 0 only
    // refreshes the texts.
    IndexSchritt(mp, std::clamp<int>(k.MPBlock.AnzMPs, 0, MaxMPs), schritt);
    k.MPBlock.AktMP = static_cast<Integer>(mp);
    QString position, laenge;
    ZPositionsTexte(k.MPBlock, app().MassArt, position, laenge);
    txtDistanz_->setText(position);
    distanzMax_->setText(laenge);
    // -1 makes aktualisieren clear the set's changed mark before redrawing.
    aktualisieren(-1);
}

void FormGeradStatistik::aktualisieren(int flag)
{
    // Calls before the document holds a set, such as resize events while the window is built, do
    // nothing.
    if (!dok_->bereit())
        return;
    StatSatz& s = dok_->satz();
    if (flag == -1)
        s.Kopf.DateiStand.Geaendert = 0;
    zeigeMPNummer();
    // The current record's index equals the file count, so column n of StatX and StatY is rebuilt
    // from the current records on every redraw.
    const int n = s.dateiAnz();
    const int massArt = app().MassArt;
    gs_StatSpalteBerechnen(s.aktX(), s.StatX, n, s.Kopf, massArt);
    gs_StatSpalteBerechnen(s.aktY(), s.StatY, n, s.Kopf, massArt);
    // Rebound on every redraw because the current record moves with the file count.
    leisteX_->verbinden(&s.aktX().Bereich, [this] { aktualisieren(0); });
    leisteY_->verbinden(&s.aktY().Bereich, [this] { aktualisieren(0); });
    for (const bool x : {true, false}) {
        GsMaler& maler = x ? malerX_ : malerY_;
        QWidget* f = x ? diagX_ : diagY_;
        const GsDiagrammWerte& w = maler.zeichne(f->size(), f->font(), s.Kopf, x ? s.aktX() : s.aktY(),
                                                 x ? s.StatX : s.StatY, n, x ? dok_->xBereichMax() : dok_->yBereichMax(),
                                                 massArt, x);
        auto& stat = x ? statX_ : statY_;
        // Only panels the painter marked as set get new text; the others keep what they show.
        for (int i = 0; i < GsPanel::Anzahl; ++i)
            if (w.panels.gesetzt[std::size_t(i)])
                stat[std::size_t(i)]->setText(w.panels.text[std::size_t(i)]);
        for (int i = 0; i < GsPanel::MPAnzahl; ++i)
            if (w.mpPanels.gesetzt[std::size_t(i)])
                (x ? mpX_ : mpY_)[std::size_t(i)]->setText(w.mpPanels.text[std::size_t(i)]);
        // The MP frames are moved only when the painter reports they need it.
        if (w.mpRahmenNeu)
            mpRahmenSetzen(w);
    }
    // Each file's curve is drawn after the diagram itself, in file order 1..n.
    for (int i = 1; i <= n; ++i) {
        malerX_.kurve(diagX_->font(), s.Kopf, s.StatAchsX[std::size_t(i)], i, dok_->xBereichMax(), massArt);
        malerY_.kurve(diagY_->font(), s.Kopf, s.StatAchsY[std::size_t(i)], i, dok_->yBereichMax(), massArt);
    }
    diagX_->update();
    diagY_->update();
}

void FormGeradStatistik::mpRahmenSetzen(const GsDiagrammWerte& w)
{
    const MessKopf_G& k = dok_->satz().Kopf;
    // Both indexes are held to 0..MaxMPs before Z is read; w.n picks the position the frame is
    // checked against.
    const double zm = k.MPBlock.Z[std::size_t(std::clamp<int>(k.MPBlock.AktMP, 0, MaxMPs))];
    const double zn = k.MPBlock.Z[std::size_t(std::clamp<int>(w.n, 0, MaxMPs))];
    for (const bool x : {true, false}) {
        QGroupBox* r = x ? rahmenX_ : rahmenY_;
        const DiagrammAbbildung& abb = (x ? malerX_ : malerY_).abbildung();
        r->hide();
        r->setTitle(gs_MPRahmenTitel(x, k.MPBlock.AktMP));
        // The frame's width in mm along the line.
        const double breite = r->width() / abb.breite * (abb.rechts() - abb.links());
        // The frame goes right of the MP, a tenth of its width away, when it fits before position
        // zn, otherwise 1.1 widths to the left. Example: zm 100, width 200, zn 1000 gives 120; zn
        // 250 gives -120.
        const double links = zn > zm + breite ? zm + breite / 10 : zm - 1.1 * breite;
        // Vertically the frame is centred on the diagram's zero line.
        r->move(qRound(abb.px(links)), qRound(abb.py(0) - r->height() / 2.0));
        // The frame stays hidden unless the painter reports it visible.
        if (w.mpRahmenSichtbar)
            r->show();
    }
}

void FormGeradStatistik::panelsZeigen(int von, int bis, bool sichtbar)
{
    // Inclusive range, applied to the same panels of both axes.
    for (int i = von; i <= bis; ++i) {
        statX_[std::size_t(i)]->setVisible(sichtbar);
        statY_[std::size_t(i)]->setVisible(sichtbar);
    }
}

void FormGeradStatistik::tasteGedrueckt(const QString& key)
{
    QAction* a = knoepfe_.value(key);
    if (key == QLatin1String("NEU")) {
        dok_->neu();
    } else if (key == QLatin1String("LADEN")) {
        dok_->oeffnen();
    } else if (key == QLatin1String("DRUCKEN")) {
        druckenAusfuehren();
    } else if (key == QLatin1String("STATISTIK")) {
        // The STATISTIK key cannot be switched off; pressing it again keeps it on and shows the
        // five statistic keys.
        a->setChecked(true);
        for (const char* k : {"x", "s", "R", "t", "SigmaMP"})
            knoepfe_.value(QString::fromLatin1(k))->setVisible(true);
        aktualisieren(0);
    } else if (key == QLatin1String("x") || key == QLatin1String("s") || key == QLatin1String("R") ||
               key == QLatin1String("t")) {
        statistikKnopf(key);
    } else if (key == QLatin1String("SigmaMP")) {
        sigmaMP();
    } else if (key == QLatin1String("XYAMPL")) {
        xyAmpl();
    } else if (key == QLatin1String("ZR")) {
        setAktuellerMP(1);
    } else if (key == QLatin1String("ZL")) {
        setAktuellerMP(-1);
    } else {
        // Any other key only redraws.
        aktualisieren(0);
    }
}

void FormGeradStatistik::statistikKnopf(const QString& key)
{
    AnzeigeSchalter_G& sw = dok_->satz().Kopf.AnzeigeSchalter_G;
    const bool an = knoepfe_.value(key)->isChecked();
    // Switch values are -1 for on and 0 for off, the convention anzeigeSchalterUebernehmen reads
    // back.
    const Integer wert = an ? -1 : 0;
    if (key == QLatin1String("x")) {
        sw.x = wert;
        panelsZeigen(GsPanel::Mittel, GsPanel::Mittel, an);
    } else if (key == QLatin1String("s")) {
        sw.s = wert;
        panelsZeigen(GsPanel::Sigma, GsPanel::Sigma, an);
    } else if (key == QLatin1String("R")) {
        sw.R = wert;
        panelsZeigen(GsPanel::Spanne, GsPanel::Spanne, an);
    } else {
        sw.t = wert;
        // Switching the tolerance refreshes its texts and zeroes LetzterBereich of both current
        // records before the tolerance panels are shown or hidden.
        zeigeToleranz();
        dok_->satz().aktX().Bereich.LetzterBereich = 0;
        dok_->satz().aktY().Bereich.LetzterBereich = 0;
        panelsZeigen(GsPanel::SollLabel, GsPanel::Lokal, an);
    }
    aktualisieren(0);
}

void FormGeradStatistik::sigmaMP()
{
    QAction* a = knoepfe_.value(QStringLiteral("SigmaMP"));
    StatSatz& s = dok_->satz();
    // With fewer than two files there are no per-MP statistics; the key is unchecked and the
    // switch in the header stays as it was.
    if (s.StatDateiAnz < 2) {
        a->setChecked(false);
        aktualisieren(0);
        return;
    }
    const bool an = a->isChecked();
    // The current MP restarts at 1 and the frames are hidden at the origin; the redraw below
    // places them when the painter asks for it.
    s.Kopf.MPBlock.AktMP = 1;
    for (const bool x : {true, false}) {
        QGroupBox* r = x ? rahmenX_ : rahmenY_;
        r->hide();
        r->setTitle(gs_MPRahmenTitel(x, s.Kopf.MPBlock.AktMP));
        r->move(0, 0);
        for (QLabel* p : x ? mpX_ : mpY_)
            p->setVisible(an);
    }
    panelsZeigen(GsPanel::MPMittel, GsPanel::MPSigma, an);
    s.Kopf.AnzeigeSchalter_G.SigmaMP = an ? -1 : 0;
    // The MP step keys work only while per-MP statistics are on.
    knoepfe_.value(QStringLiteral("ZR"))->setEnabled(an);
    knoepfe_.value(QStringLiteral("ZL"))->setEnabled(an);
    aktualisieren(0);
}

void FormGeradStatistik::xyAmpl()
{
    const bool an = knoepfe_.value(QStringLiteral("XYAMPL"))->isChecked();
    StatSatz& s = dok_->satz();
    // The bars are bound to the current records before they show, since the file count may have
    // changed since the last redraw.
    leisteX_->verbinden(&s.aktX().Bereich, [this] { aktualisieren(0); });
    leisteY_->verbinden(&s.aktY().Bereich, [this] { aktualisieren(0); });
    leisteX_->setVisible(an);
    leisteY_->setVisible(an);
    if (an) {
        // Raised so the bars lie above the panels on the surface.
        leisteX_->raise();
        leisteY_->raise();
        leisteX_->modusZeigen();
        leisteY_->modusZeigen();
    }
    aktualisieren(0);
}

void FormGeradStatistik::zeigeToleranz()
{
    const StatSatz& s = dok_->satz();
    QString gesamtX, proX, gesamtY, proY;
    // The texts are built per axis from the current record's statistics block in the current unit.
    g_ToleranzTexte(s.aktX().StatBlock_G, app().MassArt, gesamtX, proX);
    g_ToleranzTexte(s.aktY().StatBlock_G, app().MassArt, gesamtY, proY);
    statX_[GsPanel::ToleranzGesamt]->setText(gesamtX);
    statY_[GsPanel::ToleranzGesamt]->setText(gesamtY);
    statX_[GsPanel::ToleranzProLaenge]->setText(proX);
    statY_[GsPanel::ToleranzProLaenge]->setText(proY);
}

void FormGeradStatistik::anzeigeSchalterUebernehmen()
{
    // Read once as loaded; the keys dispatched below write the switches back into the header.
    const AnzeigeSchalter_G sw = dok_->satz().Kopf.AnzeigeSchalter_G;
    const struct {
        const char* key;
        bool an;
    } schalter[] = {{"x", true}, {"s", sw.s == -1}, {"R", sw.R == -1}, {"t", sw.t == -1}, {"SigmaMP", sw.SigmaMP == -1}};
    for (const auto& k : schalter) {
        const QString key = QString::fromLatin1(k.key);
        knoepfe_.value(key)->setChecked(k.an);
        tasteGedrueckt(key);
    }
}

} // namespace lunqar::ui
