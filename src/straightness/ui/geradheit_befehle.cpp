// The straightness window's commands: the tables of the toolbar keys and the
// menus, building them, and the handlers they run.
#include "straightness/ui/form_geradheit.h"

#include "core/app_state.h"
#include "core/dokument_pfad.h"
#include "core/dictionary.h"
#include "core/einstellungen.h"
#include "core/message_service.h"
#include "core/ui/beschleuniger.h"
#include "core/ui/icons.h"
#include "core/ui/twips.h"
#include "straightness/g_auswertung.h"
#include "straightness/g_messzyklus.h"
#include "straightness/ui/datei_info.h"
#include "straightness/ui/geradheit_anzeige.h"
#include "straightness/ui/geradheit_mehrpunkt.h"
#include "straightness/ui/geradheit_positionen.h"
#include "straightness/ui/geradheit_zyklus.h"
#include "straightness/ui/qvs_modus.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

namespace lunqar::ui {

// ---------------------------------------------------------------------------
// The tables

const std::array<GKnopfZeile, GTasten>& FormGeradheit::knopfTabelle()
{
    using F = FormGeradheit;
    using T = GTaste;
    // The three run kinds are shortened so each row fits on one line. Each row must sit at the
    // index of its GTaste value, because knopfZeile and knoepfe_ index by the enum. The toolbar is
    // built in row order, so the rows are also its left-to-right order. Columns: key, pictogram,
    // tooltip text number, checkable, visible at start, separator before, handler, run kind.
    constexpr auto S = GAblauf::Sofort;
    constexpr auto O = GAblauf::OhneNachlauf;
    constexpr auto N = GAblauf::NachTransaktion;
    // clang-format off
    static const std::array<GKnopfZeile, GTasten> t = {{
        {T::Neu, "NEU", "ICON1", DicNr(2000), false, true, false, &F::dateiTaste, N},
        // The settings key is usable once the settings dialog is attached.
        {T::Einrichten, "EINRICHTEN", "ICON46", DicNr(2037), false, true, false, &F::einrichtenTaste, N},
        {T::Speichern, "SPEICHERN", "ICON2", DicNr(2001), false, true, true, &F::dateiTaste, S},
        {T::Laden, "LADEN", "ICON3", DicNr(2002), false, true, false, &F::dateiTaste, N},
        {T::Drucken, "DRUCKEN", "ICON4", DicNr(2003), false, true, false, &F::druckTaste, S},
        {T::Iso, "ISO", "ICON15", DicNr(2004), true, true, true, &F::messartTaste, S},
        {T::Roh, "ROH", "ICON16", DicNr(2005), true, true, false, &F::messartTaste, S},
        {T::Ref, "REF", "ICON17", DicNr(2006), true, true, false, &F::refTaste, S},
        {T::Ref1, "REF1", "ICON19", DicNr(8412), false, false, false, &F::refPunktTaste, S},
        {T::Ref2, "REF2", "ICON18", DicNr(8413), false, false, false, &F::refPunktTaste, S},
        {T::Offset, "OFFSET", "ICON47", DicNr(2041), true, false, false, &F::offsetTaste, S},
        {T::Statistik, "STATISTIK", "ICON5", DicNr(2009), true, true, true, &F::statistikTaste, S},
        {T::StatX, "x", "ICON24", DicNr(2010), true, false, false, &F::statistikSchalterTaste, S},
        {T::StatS, "s", "ICON25", DicNr(2011), true, false, false, &F::statistikSchalterTaste, S},
        {T::StatR, "R", "ICON26", DicNr(2012), true, false, false, &F::statistikSchalterTaste, S},
        {T::StatT, "t", "ICON27", DicNr(2013), true, false, false, &F::statistikSchalterTaste, S},
        // The zoom keys show their state pressed.
        {T::XNZoom, "XNZOOM", "ICON21", DicNr(1016), true, true, true, &F::zoomTaste, S},
        {T::YNZoom, "YNZOOM", "ICON22", DicNr(1015), true, true, false, &F::zoomTaste, S},
        {T::XYAmpl, "XYAMPL", "ICON6", DicNr(8410), true, true, true, &F::bereichsLeistenTaste, S},
        {T::ZMMod, "ZMMOD", "ICON8", DicNr(2017), true, true, true, &F::zMausModusTaste, S},
        {T::ZL, "ZL", "ICON10", DicNr(2019), false, true, true, &F::mpSchrittTaste, O},
        {T::ZR, "ZR", "ICON9", DicNr(2020), false, true, false, &F::mpSchrittTaste, O},
        {T::AutoMessrichtung, "AUTO_MESSRICHTUNG", "ICON91", DicNr(2047), true, false, true, &F::messRichtungTaste, S},
        {T::XYMP1, "XYMP1", "ICON81", DicNr(2021), true, true, false, &F::anfrageTaste, S},
        {T::XYMPN, "XYMPN", "ICON82", DicNr(2022), true, true, false, &F::anfrageTaste, S},
        {T::XYMPNN, "XYMPNN", "ICON83", DicNr(2027), true, true, false, &F::anfrageTaste, S},
        {T::XYMPKMP, "XYMPKMP", "ICON68", DicNr(2100), false, true, true, &F::mehrpunktTaste, N},
        {T::MultiSegm, "MULTI_SEGM", "ICON96", DicNr(8411), false, false, true, &F::multiSegmTaste, N},
    }};
    // clang-format on
    return t;
}

// Each row must sit at the index of its GMenue value, as in the key table. A menu of the menu bar
// must come before its items, because baueMenues looks up the parent's QMenu that it built earlier
// in the same pass.
const std::array<GMenueZeile, GMenues>& FormGeradheit::menueTabelle()
{
    using F = FormGeradheit;
    using M = GMenue;
    constexpr auto S = GAblauf::Sofort;
    constexpr auto N = GAblauf::NachTransaktion;
    // An empty optional: rows given this as parent are menus of the menu bar, not items.
    const std::optional<M> leiste;
    // clang-format off
    static const std::array<GMenueZeile, GMenues> t = {{
        {M::Datei, "M_Datei", leiste, "", false, false, DicNr(1000), nullptr, S, false},
        {M::Neu, "M_Neu", M::Datei, "", false, false, DicNr(1001), &F::menueNeu, N, false},
        {M::Oeffnen, "M_Oeffnen", M::Datei, "", false, false, DicNr(1002), &F::menueOeffnen, N, false},
        {M::Speichern, "M_Speichern", M::Datei, "F3", false, false, DicNr(1003), &F::menueSpeichern, S, false},
        {M::SpeichernUnter, "M_SpeichernUnter", M::Datei, "", false, false, DicNr(1004), &F::menueSpeichernUnter, S, false},
        {M::ProtokollDrucken, "M_ProtokollDrucken", M::Datei, "", false, true, DicNr(1005), &F::menueDrucken, S, false},
        {M::Beenden, "M_Beenden", M::Datei, "", false, true, DicNr(1006), &F::menueBeenden, N, false},
        {M::Extras, "M_Extras", leiste, "", false, false, DicNr(1007), nullptr, S, false},
        {M::EinrichtInfo, "M_EinrichtInfo", M::Extras, "", false, false, DicNr(1024), &F::menueEinrichten, N, false},
        {M::ZQKSimulation, "M_ZQKSimulation", M::Extras, "", true, true, DicNr(1011), &F::simulationGehen, N, true},
        {M::ZQKOnline, "M_ZQKOnline", M::Extras, "", true, false, DicNr(1012), &F::onlineGehen, N, true},
        {M::Panel, "M_Panel", leiste, "", false, false, DicNr(1013), nullptr, S, false},
        {M::SingleMeas, "M_SingleMeas", M::Panel, "Ctrl+M", false, false, DicNr(2021), &F::menueEinzel, S, false},
        {M::PJustage, "M_PJustage", M::Panel, "Ctrl+J", false, false, DicNr(2022), &F::menuePraezision, S, false},
        {M::QJustage, "M_QJustage", M::Panel, "Ctrl+Q", false, false, DicNr(2027), &F::menueSchnell, S, false},
        {M::Gitter, "M_Gitter", M::Panel, "", true, true, DicNr(1014), &F::menueGitter, S, false},
        // The zoom routines invert the check mark themselves, as the toolbar keys need.
        {M::XNumZoom, "m_xNumZoom", M::Panel, "", true, true, DicNr(1016), &F::menueXNumZoom, S, true},
        {M::YNumZoom, "m_yNumZoom", M::Panel, "", true, false, DicNr(1015), &F::menueYNumZoom, S, true},
    }};
    // clang-format on
    return t;
}

// The row is read by direct index, so t must be below GTaste::Anzahl; Anzahl itself has no row.
const GKnopfZeile& knopfZeile(GTaste t)
{
    return FormGeradheit::knopfTabelle()[std::size_t(t)];
}

// The row is read by direct index, so m must be below GMenue::Anzahl.
const GMenueZeile& menueZeile(GMenue m)
{
    return FormGeradheit::menueTabelle()[std::size_t(m)];
}

// Linear search over the key column, comparing case-sensitively: "x" finds StatX, "X" finds
// nothing.
std::optional<GTaste> tasteNamens(const QString& key)
{
    for (const GKnopfZeile& z : FormGeradheit::knopfTabelle())
        if (key == QLatin1String(z.key))
            return z.taste;
    return std::nullopt;
}

// Matches the object name exactly, so the two zoom items are found only as "m_xNumZoom" and
// "m_yNumZoom", with a lower-case m.
std::optional<GMenue> menueNamens(const QString& name)
{
    for (const GMenueZeile& z : FormGeradheit::menueTabelle())
        if (name == QLatin1String(z.name))
            return z.menue;
    return std::nullopt;
}

// An unknown name yields nullptr, so callers that look items up by name must check the result.
QAction* FormGeradheit::menue(const QString& name) const
{
    const auto m = menueNamens(name);
    return m ? menue(*m) : nullptr;
}

// An unknown key yields nullptr, as for menu items.
QAction* FormGeradheit::knopf(const QString& key) const
{
    const auto t = tasteNamens(key);
    return t ? knopf(*t) : nullptr;
}

// ---------------------------------------------------------------------------
// Building and running

void FormGeradheit::baueMenues()
{
    // Holds the QMenu of each menu-bar row at its enum index; item rows read their parent from it,
    // and their own slots stay null.
    std::array<QMenu*, GMenues> menus{};
    for (const GMenueZeile& z : menueTabelle()) {
        const QString n = QString::fromLatin1(z.name);
        if (!z.eltern) {
            // The title is the object name until befehlsTexte sets the dictionary caption.
            QMenu* menu = menuBar_->addMenu(n);
            menu->setObjectName(n);
            menus[std::size_t(z.menue)] = menu;
            // A menu-bar row stores its menu's own action, so menue() and befehlsTexte treat it
            // like any item.
            menues_[std::size_t(z.menue)] = menu->menuAction();
            continue;
        }
        QMenu* eltern = menus[std::size_t(*z.eltern)];
        if (z.trennerDavor)
            eltern->addSeparator();
        QAction* a = eltern->addAction(n);
        a->setObjectName(n);
        a->setCheckable(z.check);
        // An empty shortcut text means no shortcut; only its first character is tested.
        if (*z.kurz)
            kurzbefehl(a, QKeySequence(QString::fromLatin1(z.kurz)));
        // An item is usable only with a handler. The settings item also needs a settings dialog
        // attached at the moment the menus are built.
        a->setEnabled(z.handler != nullptr && (z.menue != GMenue::EinrichtInfo || einstellungsDialog()));
        menues_[std::size_t(z.menue)] = a;
        const GMenue m = z.menue;
        // Every click goes through menueAusfuehren, which decides the check mark and when the
        // handler runs.
        connect(a, &QAction::triggered, this, [this, m] { menueAusfuehren(m); });
    }
    // Online mode and the grid start checked; einstellungenUebernehmen later sets the grid mark
    // from the measurement.
    menue(GMenue::ZQKOnline)->setChecked(true);
    menue(GMenue::Gitter)->setChecked(true);
}

void FormGeradheit::baueWerkzeugleiste()
{
    tbr_->setMovable(false);
    tbr_->setFloatable(false);
    auto* gruppe = new QActionGroup(this);
    // At most one of the three measuring-kind keys is checked, but a checked one can be clicked
    // off; messartTaste and refTaste then check their key again.
    gruppe->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const GKnopfZeile& z : knopfTabelle()) {
        if (z.trennerDavor)
            tbr_->addSeparator();
        const QString key = QString::fromLatin1(z.key);
        // The text is the key name until befehlsTexte replaces it with the tooltip.
        QAction* a = tbr_->addAction(icon(QString::fromLatin1(z.bild)), key);
        a->setObjectName(key);
        a->setCheckable(z.check);
        // Keys hidden here (Ref1, Ref2, Offset, the four statistics switches and more) are shown
        // later by handlers such as refTaste and statistikTaste.
        a->setVisible(z.sichtbar);
        // As with the menu item, the settings key is enabled only if a dialog is attached when the
        // toolbar is built.
        a->setEnabled(z.handler != nullptr && (z.taste != GTaste::Einrichten || einstellungsDialog()));
        if (z.taste == GTaste::Iso || z.taste == GTaste::Roh || z.taste == GTaste::Ref)
            gruppe->addAction(a);
        knoepfe_[std::size_t(z.taste)] = a;
        const GTaste t = z.taste;
        connect(a, &QAction::triggered, this, [this, t] { taste(t); });
    }
}

// Runs after both builders, since it reads every action through menue() and knopf(). A key's text
// is set equal to its tooltip, so both read the same in any toolbar style.
void FormGeradheit::befehlsTexte()
{
    for (const GMenueZeile& z : menueTabelle())
        MenueText(menue(z.menue), z.text);
    for (const GKnopfZeile& z : knopfTabelle()) {
        QAction* a = knopf(z.taste);
        a->setToolTip(DicText(z.tooltip));
        a->setText(a->toolTip());
    }
}

// Menu-bar rows have no handler and do nothing here.
void FormGeradheit::menueAusfuehren(GMenue m)
{
    const GMenueZeile& z = menueZeile(m);
    if (!z.handler)
        return;
    // Qt has already flipped the mark of a checkable item before triggered arrives. Flipping it
    // back restores the state from before the click, so a handler that flips it itself ends with
    // exactly one change. Example: X zoom off, click, Qt checks it, here it is unchecked, and
    // numZoomUmschalten checks it again.
    if (z.markeAusBefehl) {
        QAction* a = menue(m);
        a->setChecked(!a->isChecked());
    }
    // A deferred handler is copied into the lambda and runs after any transaction in progress.
    if (z.ablauf == GAblauf::NachTransaktion)
        zurueckgestellt([this, h = z.handler] { (this->*h)(); });
    else
        (this->*z.handler)();
}

void FormGeradheit::taste(GTaste t)
{
    const GKnopfZeile& z = knopfZeile(t);
    // A key blocked by the multi-point frame only beeps: no handler, and no refresh.
    if (mehrpunkt_->sperrt(t)) {
        meldungen().beep();   // the multi-point frame's own keys measure now
        return;
    }
    // Every key press makes the display ready. einstellungenUebernehmen relies on this through
    // statistikSchalterSetzen, and clears the flag again afterwards.
    anzeigeBereit_ = true;
    if (z.handler) {
        // The deferred handler runs later; the refresh below still runs at once, before it.
        if (z.ablauf == GAblauf::NachTransaktion)
            zurueckgestellt([this, h = z.handler, t] { (this->*h)(t); });
        else
            (this->*z.handler)(t);
    }
    // ZL and ZR end here, because setAktuellerMP has already refreshed, with the modified mark.
    if (z.ablauf == GAblauf::OhneNachlauf)
        return;
    // Both axes' LetzterBereich is zeroed before each full refresh, as every redraw path in this
    // window does.
    app().records.GerX.Bereich.LetzterBereich = 0;
    app().records.GerY.Bereich.LetzterBereich = 0;
    // Flag 0 redraws without marking the measurement modified.
    aktualisieren(0);
}

// ---------------------------------------------------------------------------
// Menu handlers

void FormGeradheit::menueNeu()
{
    datei_->neu();
}

void FormGeradheit::menueOeffnen()
{
    datei_->oeffnen();
}

void FormGeradheit::menueSpeichern()
{
    datei_->speichern();
}

void FormGeradheit::menueSpeichernUnter()
{
    datei_->speichernUnter();
}

void FormGeradheit::menueBeenden()
{
    close();
}

void FormGeradheit::menueDrucken()
{
    taste(GTaste::Drucken);
}

void FormGeradheit::menueEinzel()
{
    taste(GTaste::XYMP1);
}

void FormGeradheit::menuePraezision()
{
    taste(GTaste::XYMPN);
}

void FormGeradheit::menueSchnell()
{
    taste(GTaste::XYMPNN);
}

void FormGeradheit::menueGitter()
{
    // The grid item's mark was already flipped by Qt, so isChecked is the new state. It is stored
    // as -1 for on, 0 for off, and the refresh with -1 marks the measurement modified.
    app().records.GerX.Bereich.LetzterBereich = 0;
    app().records.GerY.Bereich.LetzterBereich = 0;
    app().records.GerKopf.AnzeigeSchalter_G.Gitter = menue(GMenue::Gitter)->isChecked() ? -1 : 0;
    aktualisieren(-1);
}

void FormGeradheit::menueXNumZoom()
{
    numZoomUmschalten(true);
}

void FormGeradheit::menueYNumZoom()
{
    numZoomUmschalten(false);
}

// ---------------------------------------------------------------------------
// Toolbar handlers

void FormGeradheit::dateiTaste(GTaste t)
{
    // Only these three keys are routed here; any other key does nothing.
    if (t == GTaste::Neu)
        datei_->neu();
    else if (t == GTaste::Laden)
        datei_->oeffnen();
    else if (t == GTaste::Speichern)
        datei_->speichern();
}

void FormGeradheit::druckTaste(GTaste)
{
    // The print dialog with the measurement's own file name (none for a
    // measurement never loaded or saved); the redraw after it does not mark
    // the measurement modified.
    if (const DruckDialog d = druckDialog(MessArt::Geradheit))
        d(this, app().records.GerKopf.DateiStand.DateiStatus == 0 ? QString() : DateiNameVon(g_DokumentPfad()));
}

std::function<void(QWidget*)>& FormGeradheit::einstellungsDialog()
{
    // One function-local slot shared by every window; it stays empty until something assigns
    // through the returned reference. While it is empty, the settings key and item are built
    // disabled.
    static std::function<void(QWidget*)> dialog;
    return dialog;
}

void FormGeradheit::menueEinrichten()
{
    // Without an attached dialog, the command does nothing.
    if (!einstellungsDialog())
        return;
    einstellungsDialog()(this);
    // Take over what the dialog changed: the bidirectional key, the mounting
    // picture and the measuring time; then the position of the current MP (a
    // new geometry restarts at MP 1 with new positions), and redraw. Only
    // shown: no step, so a line measured with the distance meter does not
    // grow, and nothing marks the measurement modified.
    bidiKnopfSetzen();
    montageUndFilterZeigen();
    positionen_->anzeigen();
    app().records.GerX.Bereich.LetzterBereich = 0;
    app().records.GerY.Bereich.LetzterBereich = 0;
    aktualisieren(0);
}

void FormGeradheit::einrichtenTaste(GTaste)
{
    menueEinrichten();
}

void FormGeradheit::mpSchrittTaste(GTaste t)
{
    // ZL steps one MP back and ZR one forward; g_MPSchritt inside setAktuellerMP may refuse the
    // step.
    setAktuellerMP(t == GTaste::ZL ? -1 : 1);
}

void FormGeradheit::messartTaste(GTaste t)
{
    // Every key other than Roh sets Iso; either choice hides the reference-point and offset keys.
    app().records.GerKopf.Messart = t == GTaste::Roh ? GMessart::Roh : GMessart::Iso;
    knopf(t)->setChecked(true);
    for (const GTaste n : {GTaste::Ref1, GTaste::Ref2, GTaste::Offset})
        knopf(n)->setVisible(false);
}

void FormGeradheit::refTaste(GTaste)
{
    MessKopf_G& k = app().records.GerKopf;
    knopf(GTaste::Ref)->setChecked(true);
    // The setting text "0", "1" or "2" chooses the reference kind and which point keys appear. Any
    // other text leaves the measuring kind and the keys as they were, with only the Ref key
    // checked.
    const QString m = einstellungText(E::G::REF_METH);
    if (m == QLatin1String("0")) {
        k.Messart = GMessart::Ref1;
        knopf(GTaste::Ref1)->setVisible(true);
        knopf(GTaste::Ref2)->setVisible(false);
    } else if (m == QLatin1String("1")) {
        k.Messart = GMessart::Ref2;
        knopf(GTaste::Ref1)->setVisible(true);
        knopf(GTaste::Ref2)->setVisible(true);
    } else if (m == QLatin1String("2")) {
        k.Messart = GMessart::RefOffset;
        knopf(GTaste::Ref1)->setVisible(true);
        knopf(GTaste::Ref2)->setVisible(true);
        // With method "2", the Offset key is hidden here as well.
        knopf(GTaste::Offset)->setVisible(false);
    }
}

void FormGeradheit::refPunktTaste(GTaste t)
{
    MessKopf_G& k = app().records.GerKopf;
    if (t == GTaste::Ref1) {
        // This keeps REF1 below REF2: Ref1 takes the current MP only if it is below REF2, and Ref2
        // only if it is above REF1. Example: REF1 1, REF2 11, current MP 11: Ref1 beeps; current
        // MP 5: REF1 becomes 5.
        if (k.MPBlock.AktMP < k.REF2)
            k.REF1 = k.MPBlock.AktMP;
        else
            meldungen().beep();
    } else {
        if (k.MPBlock.AktMP > k.REF1)
            k.REF2 = k.MPBlock.AktMP;
        else
            meldungen().beep();
    }
}

void FormGeradheit::offsetTaste(GTaste t)
{
    // The key stays checked only if offsetStarten reports that the offset measurement began.
    knopf(t)->setChecked(zyklus_->offsetStarten());
}

void FormGeradheit::zMausModusTaste(GTaste t)
{
    // The checked state of ZMMod switches the positions' edit mode; zMausEditieren reads the same
    // key.
    positionen_->modus(knopf(t)->isChecked());
}

void FormGeradheit::statistikTaste(GTaste t)
{
    // Only the keys appear and go; the switches and panels stay as they are.
    const bool an = knopf(t)->isChecked();
    for (const GTaste n : {GTaste::StatX, GTaste::StatS, GTaste::StatR, GTaste::StatT})
        knopf(n)->setVisible(an);
}

void FormGeradheit::statistikSchalterTaste(GTaste t)
{
    // Qt has already flipped the key, so isChecked is the new state. It is written as -1 or 0 to
    // the matching switch, and the panels are switched by index 0 to 3 for x, s, R, t.
    // statistikSchalterSetzen calls this with a check state it set itself.
    const bool an = knopf(t)->isChecked();
    AnzeigeSchalter_G& sch = app().records.GerKopf.AnzeigeSchalter_G;
    Integer& schalter = t == GTaste::StatX ? sch.x : t == GTaste::StatS ? sch.s : t == GTaste::StatR ? sch.R : sch.t;
    schalter = an ? -1 : 0;
    anzeige_->statistikPanels(t == GTaste::StatX ? 0 : t == GTaste::StatS ? 1 : t == GTaste::StatR ? 2 : 3, an);
}

void FormGeradheit::zoomTaste(GTaste t)
{
    // XNZoom switches X; every other key routed here switches Y. numZoomUmschalten then sets the
    // key's mark from the menu item.
    numZoomUmschalten(t == GTaste::XNZoom);
}

void FormGeradheit::bereichsLeistenTaste(GTaste t)
{
    // The range toolbars of both axes follow the XYAMPL key's new check state.
    anzeige_->bereichsLeisten(knopf(t)->isChecked());
}

void FormGeradheit::messRichtungTaste(GTaste)
{
    messRichtungUmschalten();
}

void FormGeradheit::anfrageTaste(GTaste t)
{
    zyklus_->anfrageTaste(t);
}

void FormGeradheit::mehrpunktTaste(GTaste)
{
    mehrpunkt_->taste();
}

void FormGeradheit::multiSegmTaste(GTaste)
{
    // A new measurement for the segments; a modified one is not lost unasked.
    if (qvs_->aktiv() || !datei_->weiterNachFrage())
        return;
    // This is reached only if no segment run is active and the user let the current measurement
    // go. A fresh measurement from the settings is then built before the segment run starts.
    neuesDokument();
    qvs_->starten();
}

} // namespace lunqar::ui
