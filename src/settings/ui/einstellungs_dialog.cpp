/*
 * Builds the shared frame of the settings dialogs. A subclass lays out pages, boxes, lists and
 * switches in design twips through the creating helpers, which record each control in a map by
 * index or name and wire its signals. The subclass then fills the controls with werteSetzen and
 * calls befehleNachLaden, which takes the loaded state as the baseline; from then on every edit,
 * toggle or list change reaches knoepfeNachStand, which compares the controls with the snapshot of
 * the last load or apply to enable apply and OK. Leaving a box runs eventFilter, verlassenPruefen
 * and the subclass's feldPruefen, while apply and OK run geaenderteFelderPruefen, speichernPruefen
 * and speichern, which writes through schreiben. The flags pruefungLaeuft_, schliesst_ and
 * abgelehnt_ keep focus changes caused by a check, by closing or by a rejection just shown from
 * starting another check.
 */
#include "settings/ui/einstellungs_dialog.h"

#include "core/app_state.h"
#include "core/bereich.h"
#include "core/dictionary.h"
#include "core/profile.h"
#include "core/ui/icons.h"
#include "core/ui/twips.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>

namespace lunqar::ui {

EinstellungsDialog::EinstellungsDialog(double basisBreite, double basisHoehe, QWidget* parent)
    : QDialog(parent), basisBreite_(basisBreite), basisHoehe_(basisHoehe)
{
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The design font (8 points) times the vertical screen factor.
    QFont schrift = font();
    // With FaktorY 1.25 the dialog font becomes 10 points; every control created later inherits
    // it.
    schrift.setPointSizeF(8.0 * FaktorY());
    setFont(schrift);
    // Twips become pixels at 15 twips per pixel, scaled by the screen factors: a 7200-twip width
    // gives 480 pixels at FaktorX 1 and 720 at 1.5.
    setFixedSize(qRound(basisBreite_ * FaktorX() / 15.0), qRound(basisHoehe_ * FaktorY() / 15.0));
}

EinstellungsDialog::~EinstellungsDialog() = default;

void EinstellungsDialog::platzieren(QWidget* w, double l, double t, double b, double h, bool festeHoehe)
{
    // A fixed height is converted at 15 twips per pixel without the screen factor, then raised to
    // the font's line height plus 6 so a scaled font is not clipped: 285 twips give 19 pixels, but
    // a 16-pixel font line needs 22.
    int hoehe = festeHoehe ? qRound(h / 15.0) : PixelY(h);
    if (festeHoehe)
        hoehe = qMax(hoehe, w->fontMetrics().height() + 6);
    // Left, top and width always go through PixelX and PixelY; only the height can stay fixed.
    w->setGeometry(PixelX(l), PixelY(t), PixelX(b), hoehe);
}

void EinstellungsDialog::allgemeineTexteAnlegen(QWidget* seite, const std::vector<std::pair<int, const char*>>& felder,
                                                double oben, double schritt)
{
    // Each row is one step below the last, with the label 30 twips lower than its box: oben 300
    // and schritt 400 with three entries put the boxes at 300, 700 and 1100 and the text-export
    // row at 1500 + 60.
    double t = oben;
    for (auto [index, name] : felder) {
        beschriftung(seite, QString::fromLatin1(name), 240, t + 30, 2050, 255);
        feldAnlegen(index, seite, 2350, t, 4950);
        t += schritt;
    }
    // felder must hold at least one entry, and its first entry must be the box that is only shown.
    feld(felder.front().first)->setEnabled(false);   // the company name is shown only
    beschriftung(seite, QStringLiteral("LblCheckAscii"), 240, t + 60, 1900, 255);
    pruefkastenAnlegen(QStringLiteral("CheckAsciiDatei"), seite, 2300, t + 60, 300);
}

QGroupBox* EinstellungsDialog::instrumentSeiteAnlegen(QWidget* geraet, const InstrumentFelder& f)
{
    // Instrument: port, baud rate, mounting with its picture; measuring time
    // and the adaptive-measuring switch; the adaptive-measuring settings.
    QGroupBox* ger = rahmen(geraet, QStringLiteral("FrmGeraet"), 240, 60, 7210, 900);
    beschriftung(ger, QStringLiteral("lblPortNr"), 150, 390, 900, 255);
    feldAnlegen(f.portNr, ger, 1050, 360, 500);
    // Only the baud entries with codes 0 to 2 are offered on this page.
    listeAnlegen(QStringLiteral("cmbBpS"), ger, 1860, 360, 1400, baudEintraege({0, 1, 2}));
    beschriftung(ger, QStringLiteral("lblMontage"), 3400, 390, 1100, 255);
    listeAnlegen(QStringLiteral("cmbKameraBefestigung"), ger, 4500, 360, 1800, montageEintraege());
    // Created after the mounting list because montageBildAnlegen finds that list by name to
    // connect to it; without the list the picture would not follow the selection.
    montageBildAnlegen(ger, 6450, 210, 600, 600);
    // The three frames stack down the page: the device frame ends at 960 twips, this one runs from
    // 1020 to 1770, the adaptive-measuring frame from 1830 to 3480.
    QGroupBox* just = rahmen(geraet, QStringLiteral("FrmJustage"), 240, 1020, 7210, 750);
    beschriftung(just, QStringLiteral("lblFilter"), 150, 360, 1700, 255);
    listeAnlegen(QStringLiteral("cmbFilter"), just, 1950, 330, 2040, filterEintraege());
    beschriftung(just, QStringLiteral("lblAdaptiv"), 4100, 360, 2400, 255);
    pruefkastenAnlegen(QStringLiteral("CheckAdaptOn"), just, 6600, 360, 300);
    QGroupBox* messen = rahmen(geraet, QStringLiteral("FrmMessen"), 240, 1830, 7210, 1650);
    beschriftung(messen, QStringLiteral("LblMessGenau(0)"), 150, 330, 2300, 255);
    // The axis labels get their captions here rather than in instrumentSeiteBeschriften, since
    // achsLabel already reads the dictionary.
    beschriftung(messen, QStringLiteral("LblMessGenau(1)"), 150, 690, 300, 255, achsLabel(QStringLiteral("X")));
    feldAnlegen(f.xGenau, messen, 500, 660, 1000);
    // Named by the dialog's own unit label name so each dialog can address that label later;
    // "[mm]" is only the text shown until then.
    beschriftung(messen, QString::fromLatin1(f.einheitX), 1550, 690, 600, 255, QStringLiteral("[mm]"));
    beschriftung(messen, QStringLiteral("LblMessGenau(2)"), 150, 1080, 300, 255, achsLabel(QStringLiteral("Y")));
    feldAnlegen(f.yGenau, messen, 500, 1050, 1000);
    beschriftung(messen, QString::fromLatin1(f.einheitY), 1550, 1080, 600, 255, QStringLiteral("[mm]"));
    beschriftung(messen, QStringLiteral("LblMessGenau(3)"), 2500, 330, 2200, 255);
    feldAnlegen(f.zeitMax, messen, 4750, 300, 600);
    beschriftung(messen, QStringLiteral("LblMessGenau(4)"), 5400, 330, 300, 255, QStringLiteral("s"));
    beschriftung(messen, QStringLiteral("LblMessGenau(5)"), 2500, 690, 2200, 255);
    feldAnlegen(f.zeitMin, messen, 4750, 660, 600);
    beschriftung(messen, QStringLiteral("LblMessGenau(6)"), 5400, 690, 300, 255, QStringLiteral("s"));
    beschriftung(messen, QStringLiteral("LblPrio"), 2500, 1080, 2200, 255);
    // Both confidence buttons have the frame messen as parent, so the auto-exclusion of radio
    // buttons lets only one of them be on.
    optionAnlegen(QStringLiteral("OptPrio0"), messen, 4750, 1080, 900, 255, QStringLiteral("95%"));
    optionAnlegen(QStringLiteral("OptPrio1"), messen, 5750, 1080, 900, 255, QStringLiteral("99%"));
    // Returned so the calling dialog can add its own controls to the adaptive-measuring frame.
    return messen;
}

void EinstellungsDialog::instrumentSeiteBeschriften(const InstrumentFelder& f)
{
    // Needs the controls made by instrumentSeiteAnlegen with the same f: the boxes are reached
    // through feld() by index, and feld() returns null for an index never created.
    beschriften("FrmGeraet", DicText(2203));
    beschriften("lblPortNr", DicLabel(3045), DicText(3039));
    feld(f.portNr)->setToolTip(DicText(3039));
    beschriften("lblMontage", DicLabel(3014));
    beschriften("ImgMontage", {}, DicText(3041));
    beschriften("FrmJustage", DicText(2207));
    beschriften("lblFilter", DicLabel(3013));
    beschriften("lblAdaptiv", DicLabel(2210));
    beschriften("CheckAdaptOn", {}, DicText(2211));
    beschriften("FrmMessen", DicText(2201));
    beschriften("LblMessGenau(0)", DicText(2212));
    feld(f.xGenau)->setToolTip(DicFormat(8001, {QStringLiteral("X"), DicText(2212)}));
    feld(f.yGenau)->setToolTip(DicFormat(8001, {QStringLiteral("Y"), DicText(2212)}));
    beschriften("LblMessGenau(3)", DicText(2213), DicText(2214));
    feld(f.zeitMax)->setToolTip(DicText(2214));
    beschriften("LblMessGenau(5)", DicText(2216), DicText(2215));
    feld(f.zeitMin)->setToolTip(DicText(2215));
    beschriften("LblPrio", DicText(2209), DicText(2208));
    // With an empty caption beschriften keeps the "95%" and "99%" given at creation and only adds
    // the tooltip.
    beschriften("OptPrio0", {}, DicText(2208));
    beschriften("OptPrio1", {}, DicText(2208));
}

void EinstellungsDialog::anzeigeSeiteAnlegen(QWidget* anzeige)
{
    QGroupBox* disp = rahmen(anzeige, QStringLiteral("FrmDisplay"), 240, 400, 3130, 1450);
    beschriftung(disp, QStringLiteral("lblNKStellen"), 150, 420, 1600, 255);
    std::vector<std::pair<QString, int>> stellen = {{QStringLiteral("'0.0'"), 0}, {QStringLiteral("'0.00'"), 1}};
    // With MassArt 1 only one and two decimals are offered, codes 0 and 1; otherwise four, codes 0
    // to 3.
    if (app().MassArt != 1) {
        stellen.push_back({QStringLiteral("'0.000'"), 2});
        stellen.push_back({QStringLiteral("'0.0000'"), 3});
    }
    listeAnlegen(QStringLiteral("cmbAnzStellen"), disp, 1770, 390, 1180, stellen);
    beschriftung(disp, QStringLiteral("lblFak"), 150, 900, 1600, 255);
    // The codes equal the factors shown, 1 to 3.
    listeAnlegen(QStringLiteral("cmbSfak"), disp, 1770, 870, 1180,
                 {{QStringLiteral("1"), 1}, {QStringLiteral("2"), 2}, {QStringLiteral("3"), 3}});
    QGroupBox* druck = rahmen(anzeige, QStringLiteral("FrmDruck"), 3720, 400, 3130, 1450);
    beschriftung(druck, QStringLiteral("lblDiagramm"), 150, 420, 1650, 255);
    // The print switches get their axis letters at creation; only the row labels and tooltips come
    // from the dictionary.
    pruefkastenAnlegen(QStringLiteral("CheckDiagramm0"), druck, 1850, 420, 550, 255, QStringLiteral("X"));
    pruefkastenAnlegen(QStringLiteral("CheckDiagramm1"), druck, 2450, 420, 550, 255, QStringLiteral("Y"));
    beschriftung(druck, QStringLiteral("lblTabelle"), 150, 900, 1650, 255);
    pruefkastenAnlegen(QStringLiteral("CheckTabelle0"), druck, 1850, 900, 550, 255, QStringLiteral("X"));
    pruefkastenAnlegen(QStringLiteral("CheckTabelle1"), druck, 2450, 900, 550, 255, QStringLiteral("Y"));
}

void EinstellungsDialog::anzeigeSeiteBeschriften()
{
    beschriften("FrmDisplay", DicText(2205));
    beschriften("lblNKStellen", DicLabel(3015));
    beschriften("lblFak", DicLabel(3016));
    beschriften("FrmDruck", DicText(2204));
    beschriften("lblDiagramm", DicLabel(3017), DicText(8112));
    beschriften("lblTabelle", DicLabel(3018), DicText(8113));
}

std::vector<std::pair<QString, int>> EinstellungsDialog::filterEintraege()
{
    std::vector<std::pair<QString, int>> e;
    // Codes 0 to 4; FilterText is asked with the code as a string, "0" to "4".
    for (int i = 0; i <= 4; ++i)
        e.push_back({FilterText(QString::number(i)), i});
    return e;
}

std::vector<std::pair<QString, int>> EinstellungsDialog::montageEintraege()
{
    std::vector<std::pair<QString, int>> e;
    // Codes 0 to 3, the same codes montageZeigen turns into a picture through MontageIcon.
    for (int i = 0; i <= 3; ++i)
        e.push_back({BefestigungText(i), i});
    return e;
}

std::vector<std::pair<QString, int>> EinstellungsDialog::baudEintraege(const std::vector<int>& indizes)
{
    std::vector<std::pair<QString, int>> e;
    // Each entry's code is the index it was given, so a list built from {0, 1, 2} stores 0, 1 or
    // 2, not a rate.
    for (int i : indizes)
        e.push_back({BaudText(i), i});
    return e;
}

QString EinstellungsDialog::achsLabel(const QString& name)
{
    return DicFormat(DicNr(8000), {name});
}

void EinstellungsDialog::beschriften(const char* name, const QString& text, const QString& tipp)
{
    // findChild searches every descendant by object name, so controls inside any page or frame are
    // reached; a name never created leaves the call without effect.
    QWidget* w = findChild<QWidget*>(QString::fromLatin1(name));
    if (!w)
        return;
    // Labels and frames take the text even when it is empty; buttons, check boxes and option
    // buttons only a non-empty one, so captions given at creation survive a call that only sets a
    // tooltip.
    if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(w); b && !text.isEmpty())
        b->setText(text);
    // An empty tooltip keeps whatever tooltip the control already had.
    if (!tipp.isEmpty())
        w->setToolTip(tipp);
}

void EinstellungsDialog::allgemeineTexteBeschriften()
{
    beschriften("lblFirmaname", DicLabel(3005));
    beschriften("lblBezeichnung", DicLabel(3044));
    beschriften("lblPfad", DicLabel(3007));
    beschriften("lblBediener", DicLabel(3008));
    beschriften("lblKommentar", DicLabel(3009));
    // The text-export label and its switch carry the same tooltip.
    beschriften("LblCheckAscii", DicText(3019), DicText(3036));
    beschriften("CheckAsciiDatei", {}, DicText(3036));
}

void EinstellungsDialog::befehleBeschriften()
{
    // befehleAnlegen must have run first, since befehl() returns null before.
    befehl(Uebernehmen)->setText(DicText(3096));
    befehl(Abbrechen)->setText(DicText(3053));
    befehl(Ok)->setText(DicText(3054));
}

void EinstellungsDialog::befehleNachLaden()
{
    // The tab captions must already be set, because breitFuerTabs measures the tab bar as it is
    // captioned now.
    befehleBeschriften();
    breitFuerTabs();
    // Must run after werteSetzen: this snapshot is what apply and OK later treat as no change.
    geladenStand_ = stand();
    angewandtStand_ = geladenStand_;
    // Nothing applied yet, so OK needs a real change before it is offered.
    angewandt_ = false;
    knoepfeNachStand();
}

void EinstellungsDialog::breitFuerTabs()
{
    // The design's width holds the tabs of the shorter languages; a longer
    // wording (Italian) would scroll them and cut the last. The dialog, the
    // tab widget and the buttons below it move out by what the tabs lack,
    // the pages keep their places.
    if (!tabs_)
        return;
    const QTabBar* leiste = tabs_->tabBar();
    // At least 2 pixels of margin, more where the style lets the tab bar overlap its frame
    // further.
    const int rand = std::max(2, tabs_->style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, tabs_));
    // Example: a tab bar hint of 520 pixels, a margin of 2 and a tab widget 480 wide give mehr 42,
    // so the dialog and the tab widget grow by 42 and the buttons move 42 to the right.
    const int mehr = leiste->sizeHint().width() + rand - tabs_->width();
    if (mehr <= 0)
        return;
    setFixedSize(width() + mehr, height());
    tabs_->resize(tabs_->width() + mehr, tabs_->height());
    // Only buttons placed directly on the dialog move; a compute button placed inside a page keeps
    // its place.
    for (int i : {Uebernehmen, Abbrechen, Ok})
        if (QPushButton* k = befehl(i); k && k->parentWidget() == this)
            k->move(k->x() + mehr, k->y());
}

EinstellungsDialog::Stand EinstellungsDialog::stand() const
{
    const DialogWerte w = werte();
    // Only what the user can change; the loaded texts and sources in werte() are left out, so they
    // never count as a change.
    return {w.text, w.liste, w.schalter};
}

void EinstellungsDialog::knoepfeNachStand()
{
    // Cancel is enabled in every state.
    if (QPushButton* k = befehl(Abbrechen))
        k->setEnabled(true);
    // While the dialog loads, its controls are set one by one: nothing
    // counts as a change before they all are.
    if (!geladenStand_)
        return;
    const bool anbieten = speichernAnbieten();
    // Compared with the state at the last apply, or at loading while nothing was applied.
    const bool neu = stand() != *angewandtStand_;
    // befehl(Uebernehmen) and befehl(Ok) are not checked for null, so befehleAnlegen must have run
    // before befehleNachLaden sets geladenStand_.
    befehl(Uebernehmen)->setEnabled(anbieten && neu);
    // After an apply with nothing new, neu is false and angewandt_ true: apply is disabled while
    // OK stays enabled to close with what was applied.
    befehl(Ok)->setEnabled(anbieten && (neu || angewandt_));
}

void EinstellungsDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Cleared at once, so cancel takes the focus only on the first show, not when the dialog is
    // hidden and shown again.
    if (abbrechenFokus_) {
        abbrechenFokus_ = false;
        befehl(Abbrechen)->setFocus(Qt::OtherFocusReason);
    }
}

bool EinstellungsDialog::feldAllein(int index, bool (*pruefen)(int, QString&))
{
    QLineEdit* e = feld(index);
    // A missing box, a box without a check and a disabled box pass unchanged.
    if (!e || !hatPruefung(index) || !e->isEnabled())
        return true;
    QString text = e->text();
    const bool ok = pruefen(index, text);
    // The text is written back whether accepted or not, so a correction made by pruefen shows even
    // on rejection; setText fires textChanged and so knoepfeNachStand.
    e->setText(text);
    return ok;
}

void EinstellungsDialog::tabLeiste(double l, double t, double b, double h)
{
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("TabOpt"));
    platzieren(tabs_, l, t, b, h);
}

QWidget* EinstellungsDialog::seiteAnlegen(const QString& key)
{
    auto* s = new QWidget;
    s->setObjectName(key);
    // The key is the tab's caption until a dialog sets its own; seiten_ lets bedienbar recognise
    // the page while walking up from a box.
    tabs_->addTab(s, key);
    seiten_.insert(key, s);
    return s;
}

void EinstellungsDialog::befehleAnlegen(double oben, double linksOk, double linksAbbrechen, double linksUebernehmen)
{
    // Created in this order, which is also their order in the focus chain.
    const std::pair<int, double> knoepfe[] = {{Uebernehmen, linksUebernehmen}, {Abbrechen, linksAbbrechen},
                                              {Ok, linksOk}};
    for (auto [i, links] : knoepfe) {
        auto* k = new QPushButton(this);
        // The object names Commands(0) to Commands(2) follow the Befehl values.
        k->setObjectName(QStringLiteral("Commands(%1)").arg(i));
        // Without auto-default, Enter never presses one of these buttons.
        k->setAutoDefault(false);
        platzieren(k, links, oben, 1300, 450);
        connect(k, &QPushButton::clicked, this, [this, i] { befehlGeklickt(i); });
        befehle_.insert(i, k);
    }
    // Apply starts disabled until knoepfeNachStand offers it.
    befehle_[Uebernehmen]->setEnabled(false);
}

QPushButton* EinstellungsDialog::rechnenAnlegen(QWidget* eltern, double l, double t, double b, double h)
{
    auto* k = new QPushButton(eltern);
    // Named Commands(3) after Rechnen; it starts disabled until a dialog enables it.
    k->setObjectName(QStringLiteral("Commands(3)"));
    k->setAutoDefault(false);
    k->setEnabled(false);
    platzieren(k, l, t, b, h);
    // Its click reaches the virtual rechnen through befehlGeklickt.
    connect(k, &QPushButton::clicked, this, [this] { befehlGeklickt(Rechnen); });
    befehle_.insert(Rechnen, k);
    return k;
}

QGroupBox* EinstellungsDialog::rahmen(QWidget* eltern, const QString& name, double l, double t, double b, double h)
{
    auto* g = new QGroupBox(eltern);
    g->setObjectName(name);
    platzieren(g, l, t, b, h);
    return g;
}

QLabel* EinstellungsDialog::beschriftung(QWidget* eltern, const QString& name, double l, double t, double b,
                                         double h, const QString& text)
{
    auto* w = new QLabel(text, eltern);
    w->setObjectName(name);
    platzieren(w, l, t, b, h);
    return w;
}

QLineEdit* EinstellungsDialog::feldAnlegen(int index, QWidget* eltern, double l, double t, double b, double h)
{
    auto* e = new QLineEdit(eltern);
    // Boxes are otherwise reached by index through felder_; the object name only carries that
    // index.
    e->setObjectName(QStringLiteral("TextEinstellung(%1)").arg(index));
    // A fixed height: the box keeps its designed height unless the font needs more.
    platzieren(e, l, t, b, h, true);
    // The filter routes the box's focus-in and focus-out to eventFilter, where leaving a box
    // starts its check.
    e->installEventFilter(this);
    // textEdited fires only for the user's typing, not for setText: once the user edits a rejected
    // box, apply or OK may show its rejection again.
    connect(e, &QLineEdit::textEdited, this, [this, index] {
        if (abgelehnt_ == index)
            abgelehnt_ = -1;
    });
    // textChanged also fires for setText from code; before befehleNachLaden, knoepfeNachStand
    // ignores it.
    connect(e, &QLineEdit::textChanged, this, [this] { knoepfeNachStand(); });
    felder_.insert(index, e);
    return e;
}

QComboBox* EinstellungsDialog::listeAnlegen(const QString& name, QWidget* eltern, double l, double t, double b,
                                            const std::vector<std::pair<QString, int>>& eintraege)
{
    auto* c = new QComboBox(eltern);
    c->setObjectName(name);
    for (const auto& [text, code] : eintraege)
        c->addItem(text, code);
    // Every list is 315 twips high before the font check raises it.
    platzieren(c, l, t, b, 315, true);
    connect(c, &QComboBox::currentIndexChanged, this, [this] { knoepfeNachStand(); });
    listen_.insert(name, c);
    return c;
}

QCheckBox* EinstellungsDialog::pruefkastenAnlegen(const QString& name, QWidget* eltern, double l, double t,
                                                  double b, double h, const QString& text)
{
    auto* c = new QCheckBox(text, eltern);
    c->setObjectName(name);
    platzieren(c, l, t, b, h);
    // toggled fires for code and user alike and only updates the buttons; clicked fires only for
    // the user, so geklickt never runs while werteSetzen fills the dialog.
    connect(c, &QCheckBox::toggled, this, [this] { knoepfeNachStand(); });
    connect(c, &QCheckBox::clicked, this, [this, name](bool an) { geklickt(name, an); });
    schalter_.insert(name, c);
    return c;
}

QRadioButton* EinstellungsDialog::optionAnlegen(const QString& name, QWidget* eltern, double l, double t, double b,
                                                double h, const QString& text)
{
    auto* r = new QRadioButton(text, eltern);
    r->setObjectName(name);
    platzieren(r, l, t, b, h);
    connect(r, &QRadioButton::toggled, this, [this] { knoepfeNachStand(); });
    // As with the check boxes, only a user's click reaches geklickt.
    connect(r, &QRadioButton::clicked, this, [this, name](bool an) { geklickt(name, an); });
    schalter_.insert(name, r);
    return r;
}

QLabel* EinstellungsDialog::montageBildAnlegen(QWidget* eltern, double l, double t, double b, double h)
{
    montageBild_ = beschriftung(eltern, QStringLiteral("ImgMontage"), l, t, b, h);
    montageBild_->setAlignment(Qt::AlignCenter);
    // The mounting list must already exist; without it the picture is never connected to a
    // selection.
    if (QComboBox* c = liste(QStringLiteral("cmbKameraBefestigung")))
        connect(c, &QComboBox::currentIndexChanged, this, [this] { montageZeigen(); });
    return montageBild_;
}

void EinstellungsDialog::montageZeigen()
{
    const QComboBox* c = liste(QStringLiteral("cmbKameraBefestigung"));
    // The picture of code 0 is shown when the list is missing or has nothing selected.
    montageKey_ = MontageIcon(c && c->currentIndex() >= 0 ? c->currentData().toInt() : 0);
    if (montageBild_)
        montageBild_->setPixmap(iconPixmap(montageKey_, qMax(8, qMin(montageBild_->width(), montageBild_->height()) - 2)));
}

void EinstellungsDialog::listeSetzen(const QString& name, int code)
{
    QComboBox* c = liste(name);
    if (!c)
        return;
    const int i = c->findData(code);
    // A code not in the list selects the last entry: on the two-entry decimals list, code 3
    // selects "0.00", code 1. An empty list gets -1, no selection.
    c->setCurrentIndex(i >= 0 ? i : (c->count() > 0 ? c->count() - 1 : -1));
}

int EinstellungsDialog::listenCode(const QString& name) const
{
    const QComboBox* c = liste(name);
    // 0 for a missing list or for a list with nothing selected.
    return c && c->currentIndex() >= 0 ? c->currentData().toInt() : 0;
}

void EinstellungsDialog::werteSetzen(const DialogWerte& w)
{
    // Boxes first, then lists, then switches; the signals each set fires reach only
    // knoepfeNachStand and the mounting picture, never a click action.
    for (auto it = w.text.begin(); it != w.text.end(); ++it)
        if (QLineEdit* e = feld(it.key()))
            e->setText(it.value());
    for (auto it = w.liste.begin(); it != w.liste.end(); ++it)
        listeSetzen(it.key(), it.value());
    for (auto it = w.schalter.begin(); it != w.schalter.end(); ++it)
        if (QAbstractButton* s = schalter(it.key())) {
            // Option buttons of one group exclude each other only when on.
            if (auto* r = qobject_cast<QRadioButton*>(s); r && !it.value()) {
                // setChecked(false) has no effect on a checked auto-exclusive option, so exclusion
                // is lifted for the moment to turn it off.
                r->setAutoExclusive(false);
                r->setChecked(false);
                r->setAutoExclusive(true);
            } else {
                s->setChecked(it.value());
            }
        }
    // Remember what each box shows now as loaded, and what it writes back
    // while untouched; what the dialog would write untouched, against which
    // a save finds the user's changes; and the file it was loaded from.
    for (auto it = w.text.begin(); it != w.text.end(); ++it) {
        // The box's text after setText; a value for a box never created is kept as given.
        geladen_.geladen[it.key()] = feld(it.key()) ? feld(it.key())->text() : it.value();
        // Without a recorded source, the value itself counts as its source.
        geladen_.quelle[it.key()] = w.quelle.value(it.key(), it.value());
        // Loading resets the checked state: every loaded text counts as accepted, so leaving an
        // untouched box checks nothing.
        geprueft_[it.key()] = geladen_.geladen[it.key()];
    }
    // All lists, also those the values did not name; those keep the code they showed before.
    for (auto it = listen_.begin(); it != listen_.end(); ++it)
        geladen_.listeGeladen[it.key()] = listenCode(it.key());
    // The file is read again, so a later schreiben compares against the file as it stood at
    // loading.
    stand_ = SettingsStore::load();
    geladenWerte_ = werte();
    // Called directly because listeSetzen fires no signal when the list already showed the code,
    // and the picture must still appear.
    montageZeigen();
}

DialogWerte EinstellungsDialog::werte() const
{
    // Starts from what was loaded, so the loaded texts and sources come along; only the control
    // values are replaced.
    DialogWerte w = geladen_;
    for (auto it = felder_.begin(); it != felder_.end(); ++it)
        w.text[it.key()] = it.value()->text();
    for (auto it = listen_.begin(); it != listen_.end(); ++it)
        w.liste[it.key()] = listenCode(it.key());
    for (auto it = schalter_.begin(); it != schalter_.end(); ++it)
        w.schalter[it.key()] = it.value()->isChecked();
    return w;
}

bool EinstellungsDialog::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        if (auto* t = qobject_cast<QLineEdit*>(o)) {
            // A reverse lookup by pointer; -1 for a line edit that is not one of the dialog's
            // boxes.
            const int index = felder_.key(t, -1);
            // The caret placement is deferred to the event loop so it runs after the box's own
            // focus handling, which could select the text.
            if (index >= 0) {
                // A dialog may hold apply and OK back while a box is edited.
                knoepfeNachStand();
                // The caret at the end of the text, nothing selected.
                QTimer::singleShot(0, t, [t] { t->end(false); });
            }
        }
    } else if (e->type() == QEvent::FocusOut) {
        if (auto* t = qobject_cast<QLineEdit*>(o)) {
            const int index = felder_.key(t, -1);
            const auto grund = static_cast<QFocusEvent*>(e)->reason();
            const bool nachAbbrechen = QApplication::focusWidget() == befehl(Abbrechen) && befehl(Abbrechen);
            // pruefungLaeuft_ blocks focus-outs caused by a check itself (its message box, the
            // focus handed back); ActiveWindowFocusReason covers other windows, PopupFocusReason
            // an opened list or menu.
            if (index >= 0 && !pruefungLaeuft_ && !schliesst_ && !nachAbbrechen
                && grund != Qt::ActiveWindowFocusReason && grund != Qt::PopupFocusReason && isVisible())
                verlassenPruefen(index);
        }
    }
    // Events are never consumed, so the boxes still get their own focus events.
    return QDialog::eventFilter(o, e);
}

bool EinstellungsDialog::seitPruefungGeaendert(int index) const
{
    const QLineEdit* e = feld(index);
    // Compares with the text of the last accept, else the loaded text. Loaded "99", then "5" typed
    // and accepted, makes geprueft_ "5", so typing "99" back differs and is checked.
    return e && e->text() != geprueft_.value(index, geladen_.geladen.value(index));
}

bool EinstellungsDialog::pruefenUndMerken(int index, bool mitFolgen)
{
    QMap<int, QString> davor;
    // Every box's text before the check, to find the boxes the check rewrote.
    for (auto it = felder_.begin(); it != felder_.end(); ++it)
        davor.insert(it.key(), it.value()->text());
    // Example: accepting "07" rewritten to "7" in this box while the check sets another box from
    // "a" to "b" records "7" and "b" as checked; on rejection nothing is recorded.
    const bool ok = feldPruefen(index, mitFolgen);
    if (!ok)
        return false;
    // The box and every box its entry set count as checked with what they
    // now hold: leaving one of them unchanged moves nothing again.
    for (auto it = felder_.begin(); it != felder_.end(); ++it)
        if (it.key() == index || it.value()->text() != davor.value(it.key()))
            geprueft_[it.key()] = it.value()->text();
    return true;
}

bool EinstellungsDialog::bedienbar(QWidget* w) const
{
    if (!w->isEnabled())
        return false;
    // Hidden within its page (a frame switched off): the user cannot reach
    // it. A page that is merely not the current tab does not count.
    for (QWidget* p = w; p && p != this; p = p->parentWidget()) {
        // Reaching a registered page ends the walk as reachable, because the tab widget hides the
        // pages that are not current.
        if (seiten_.key(p).size() > 0)
            return true;
        // A hidden frame or other parent between the box and its page makes the box unreachable.
        if (p->isHidden())
            return false;
    }
    // A widget with no page above it, up to the dialog, counts as reachable.
    return true;
}

void EinstellungsDialog::verlassenPruefen(int index)
{
    // A box left as it was last accepted (or loaded) is not checked again: a
    // stored value such as the port "99" of a transmitter not found is kept,
    // not refused at every turn, and a value that follows from it is not
    // moved again. Any other text is checked, a text typed back to what was
    // loaded included, so the values that follow from it follow it back.
    const bool unveraendert = !seitPruefungGeaendert(index);
    pruefungLaeuft_ = true;
    // pruefungLaeuft_ is set before the check so that focus-outs caused during it, such as its
    // message box taking the focus, start no check of their own.
    const bool ok = unveraendert || pruefenUndMerken(index, true);
    if (!ok) {
        abgelehnt_ = index;
        // Still marked as checking: the box that loses the focus now is not
        // checked, so two rejected boxes never hand the focus to and fro.
        feld(index)->setFocus(Qt::OtherFocusReason);
    } else if (abgelehnt_ == index) {
        // An accepted box clears the mark of its own earlier rejection.
        abgelehnt_ = -1;
    }
    pruefungLaeuft_ = false;
    // feldVerlassen runs for every box left: accepted, rejected or skipped as unchanged.
    feldVerlassen(index, ok);
    knoepfeNachStand();
}

bool EinstellungsDialog::geaenderteFelderPruefen()
{
    // The rejection of the box that has the focus was shown when the click
    // took the focus away; it is not shown a second time.
    if (abgelehnt_ >= 0 && feld(abgelehnt_) && feld(abgelehnt_)->hasFocus())
        return false;
    const DialogWerte w = werte();
    for (auto it = felder_.begin(); it != felder_.end(); ++it) {
        const int index = it.key();
        if (!hatPruefung(index))
            continue;
        // With allePruefen_ a reachable box is checked even untouched, unless it is untouched and
        // was loaded from an empty source; otherwise only boxes w.unberuehrt does not report are
        // checked. Boxes run in ascending index, the order of felder_.
        if (allePruefen_ ? !bedienbar(it.value()) || (w.unberuehrt(index) && w.quelle.value(index).isEmpty())
                         : w.unberuehrt(index))
            continue;
        // A box still changed since its last check (apply by Enter or a
        // shortcut, the focus never left it) also moves what follows from it.
        pruefungLaeuft_ = true;
        // mitFolgen only while the text differs from its last check, so a box already checked on
        // leaving does not move its dependents again.
        const bool ok = pruefenUndMerken(index, seitPruefungGeaendert(index));
        pruefungLaeuft_ = false;
        if (!ok) {
            // Walks up from the box to the page the tab widget holds and shows that page before
            // the box takes the focus.
            for (QWidget* s = it.value(); s; s = s->parentWidget())
                if (const int t = tabs_ ? tabs_->indexOf(s) : -1; t >= 0) {
                    tabs_->setCurrentIndex(t);
                    break;
                }
            // Marked so that another apply while this box still has the focus does not show the
            // rejection twice.
            abgelehnt_ = index;
            it.value()->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

bool EinstellungsDialog::schreiben(const ZeilenBau& zeilen, const QStringList& zusammen)
{
    // The current values and those at load or last apply go through the same row builder, so
    // dialogZeilen can compare them row by row against the file stand_.
    if (ProfileSchreiben(dialogZeilen(zeilen(werte()), zeilen(geladenWerte_), stand_, zusammen)))
        return true;
    // The user is told of the failure here; the caller only stops.
    EinstellungsFehlerMelden();
    return false;
}

void EinstellungsDialog::druecken(int befehl)
{
    // Takes the same path as a click, also when the button is disabled.
    befehlGeklickt(befehl);
}

void EinstellungsDialog::befehlGeklickt(int i)
{
    switch (i) {
    // Each box's own check comes first, then the checks between boxes, then the write; the first
    // that fails stops the rest.
    case Uebernehmen:
        // A save that failed has said why; the dialog stays as it is, with
        // the user's entries, and apply stays enabled.
        if (!geaenderteFelderPruefen() || !speichernPruefen() || !speichern())
            return;
        // The file is read again so the next apply compares against what this one stored.
        stand_ = SettingsStore::load();
        geladenWerte_ = werte();
        angewandtStand_ = stand();
        // angewandt_ keeps OK enabled with nothing new, so OK can close after an apply.
        angewandt_ = true;
        knoepfeNachStand();
        // Apply has just been disabled by knoepfeNachStand, so the focus moves to OK.
        befehl(Ok)->setFocus(Qt::OtherFocusReason);
        break;
    case Abbrechen:
        // Set before reject so that the focus-out of a box during closing is not checked.
        schliesst_ = true;
        reject();
        break;
    case Ok:
        if (!geaenderteFelderPruefen() || !speichernPruefen() || !speichern())
            return;
        schliesst_ = true;
        accept();
        break;
    case Rechnen:
        rechnen();
        break;
    default:
        break;
    }
}

void EinstellungsDialog::closeEvent(QCloseEvent* e)
{
    // Set before the base class closes, so a focus-out during closing is not checked.
    schliesst_ = true;
    QDialog::closeEvent(e);
}

void EinstellungsDialog::keyPressEvent(QKeyEvent* e)
{
    // Escape is handled here instead of by QDialog, so schliesst_ is set before reject.
    if (e->key() == Qt::Key_Escape) {
        schliesst_ = true;
        reject();
        return;
    }
    // Enter in a box does not press a button: the entry is checked when the
    // box is left.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(e);
}

} // namespace lunqar::ui
