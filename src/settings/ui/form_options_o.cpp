/*
 * Builds and runs the position settings dialog on top of EinstellungsDialog. The constructor
 * records whether a position measurement is open, then builds the four tabs, captions them, loads
 * the values and starts a one-second clock, in that order, because each later step looks up
 * widgets the build created. Loading starts from the stored values and, with the position window
 * open, takes filter, mounting and automatic measuring from the measurement's header. Saving
 * writes the rows first and only then, with the window open, carries the automatic times, filter,
 * mounting and decimal places into that header.
 */
#include "settings/ui/form_options_o.h"

#include "core/einstellungen.h"
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/profile.h"
#include "settings/h_einstellungen.h"
#include "settings/ui/form_options_h.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace lunqar::ui {

// One callable shared by every dialog, held in a function-local static and empty until something
// assigns it through the returned reference; speichern hands it to hPositionAnwenden as it stands.
std::function<void()>& FormOptionsO::offsetLoesen()
{
    static std::function<void()> f;
    return f;
}

FormOptionsO::FormOptionsO(QWidget* parent) : EinstellungsDialog(8000, 5750, parent)
{
    setObjectName(QStringLiteral("FormOptionsO"));
    // Read once, before the build, so setCaptions, laden and speichern all see the same answer for
    // this dialog's lifetime; a window opened or closed later does not change it.
    positionOffen_ = positionsMessungOffen();
    aufbauen();
    // The distance-meter switch shows what is stored; setting it here runs no
    // click action.
    schalter(OName::Disto)->setChecked(IstWahr(einstellungText(E::DistoON)));
    setCaptions();
    // laden drops the Disto entry from the loaded values, so the state set just above is not
    // overwritten.
    laden();
}

void FormOptionsO::aufbauen()
{
    using namespace OFeld;
    // setCaptions finds each page by its object name, not by position, so reordering the pages
    // below does not mix up tab texts.
    tabLeiste(0, 0, 7692, 4700);
    QWidget* geraet = seiteAnlegen(QStringLiteral("TabMessinstrument"));
    QWidget* anzeige = seiteAnlegen(QStringLiteral("TabDisplay"));
    QWidget* allgemein = seiteAnlegen(QStringLiteral("TabAllgemein"));
    QWidget* disto = seiteAnlegen(QStringLiteral("TabDisto"));
    befehleAnlegen(4920, 3600, 5040, 6480);

    QGroupBox* ger = rahmen(geraet, QStringLiteral("FrmGeraet"), 240, 60, 7210, 900);
    beschriftung(ger, QStringLiteral("lblPortNr"), 150, 390, 900, 255);
    // The receiver port and baud rate are created disabled and nothing here enables them: this
    // dialog only shows them.
    feldAnlegen(PortNr, ger, 1050, 360, 500)->setEnabled(false);
    listeAnlegen(OName::BpS, ger, 1860, 360, 1400, baudEintraege({0, 1, 2}))->setEnabled(false);
    beschriftung(ger, QStringLiteral("lblMontage"), 3400, 390, 1100, 255);
    listeAnlegen(OName::Montage, ger, 4500, 360, 1800, montageEintraege());
    montageBildAnlegen(ger, 6450, 210, 600, 600);
    QGroupBox* just = rahmen(geraet, QStringLiteral("FrmJustage"), 240, 1020, 7210, 750);
    beschriftung(just, QStringLiteral("lblFilter"), 150, 360, 1700, 255);
    listeAnlegen(OName::Filter, just, 1950, 330, 2040, filterEintraege());
    beschriftung(just, QStringLiteral("lblAutoOn"), 4100, 360, 2400, 255);
    pruefkastenAnlegen(OName::AutoOn, just, 6600, 360, 300);

    // Automatic measuring: points per start and interval; start, stop and
    // the running clock in three columns of date and time.
    frmMessen_ = rahmen(geraet, QStringLiteral("FrmMessen"), 240, 1830, 7210, 2100);
    beschriftung(frmMessen_, QStringLiteral("lblMPsStart"), 150, 330, 1900, 255);
    // Fields are created under OFeld indices; feld(index) finds them again in setCaptions, laden
    // and the checks.
    feldAnlegen(Punkte, frmMessen_, 2100, 300, 900);
    beschriftung(frmMessen_, QStringLiteral("lblIntervall"), 3500, 330, 1900, 255);
    feldAnlegen(Intervall, frmMessen_, 5450, 300, 900);
    // The "s" text is fixed here; setCaptions does not touch it, so it is the same in every
    // language.
    beschriftung(frmMessen_, QStringLiteral("LblTim"), 6400, 330, 300, 255, QStringLiteral("s"));
    beschriftung(frmMessen_, QStringLiteral("lblStart"), 1500, 840, 1500, 255);
    beschriftung(frmMessen_, QStringLiteral("lblStop"), 3300, 840, 1500, 255);
    beschriftung(frmMessen_, QStringLiteral("lblAktuell"), 5100, 840, 1500, 255);
    beschriftung(frmMessen_, QStringLiteral("lblDatum"), 150, 1230, 1300, 255);
    beschriftung(frmMessen_, QStringLiteral("lblZeit"), 150, 1650, 1300, 255);
    feldAnlegen(StartDatum, frmMessen_, 1500, 1200, 1300);
    feldAnlegen(StartZeit, frmMessen_, 1500, 1620, 1300);
    feldAnlegen(StopDatum, frmMessen_, 3300, 1200, 1300);
    feldAnlegen(StopZeit, frmMessen_, 3300, 1620, 1300);
    // The two current-time labels stay empty until the clock's first tick, one second after laden
    // starts it.
    beschriftung(frmMessen_, QStringLiteral("lblDatumAktuell"), 5100, 1230, 1500, 255);
    beschriftung(frmMessen_, QStringLiteral("lblZeitAktuell"), 5100, 1650, 1500, 255);

    QGroupBox* disp = rahmen(anzeige, QStringLiteral("FrmDisplay"), 240, 400, 3130, 1450);
    beschriftung(disp, QStringLiteral("lblNKStellen"), 150, 420, 1600, 255);
    // The list value is the number of decimal places minus one. With MassArt 0 there are four
    // entries, values 0 to 3; with any other MassArt only '0.0' and '0.00', values 0 and 1.
    std::vector<std::pair<QString, int>> stellen = {{QStringLiteral("'0.0'"), 0}, {QStringLiteral("'0.00'"), 1}};
    if (app().MassArt == 0) {
        stellen.push_back({QStringLiteral("'0.000'"), 2});
        stellen.push_back({QStringLiteral("'0.0000'"), 3});
    }
    listeAnlegen(OName::AnzStellen, disp, 1770, 390, 1180, stellen);
    beschriftung(disp, QStringLiteral("lblFak"), 150, 900, 1600, 255);
    listeAnlegen(OName::Sfak, disp, 1770, 870, 1180,
                 {{QStringLiteral("1"), 1}, {QStringLiteral("2"), 2}, {QStringLiteral("3"), 3}});
    QGroupBox* druck = rahmen(anzeige, QStringLiteral("FrmDruck"), 3720, 400, 3130, 1450);
    beschriftung(druck, QStringLiteral("lblDiagramm"), 150, 420, 1650, 255);
    pruefkastenAnlegen(OName::Diagramm, druck, 1850, 420, 600, 255, QStringLiteral("XY"));
    beschriftung(druck, QStringLiteral("lblTabelle"), 150, 900, 1650, 255);
    pruefkastenAnlegen(OName::TabelleX, druck, 1850, 900, 550, 255, QStringLiteral("X"));
    pruefkastenAnlegen(OName::TabelleY, druck, 2450, 900, 550, 255, QStringLiteral("Y"));

    allgemeineTexteAnlegen(allgemein, {{Firma, "lblFirmaname"}, {Bezeichnung, "lblBezeichnung"}, {Pfad, "lblPfad"},
                                       {Bediener, "lblBediener"}, {Kommentar, "lblKommentar"}},
                           300, 480);
    beschriftung(allgemein, QStringLiteral("LblDynFile"), 240, 3180, 1900, 255);
    pruefkastenAnlegen(OName::DynDatei, allgemein, 2300, 3180, 300);
    beschriftung(allgemein, QStringLiteral("LblDynFileName"), 2650, 3180, 1900, 255);
    feldAnlegen(DynName, allgemein, 4600, 3150, 2700);

    // With a position measurement open, setCaptions hides the port, baud rate and interval of this
    // box; the switch stays.
    QGroupBox* fd = rahmen(disto, QStringLiteral("FrmDisto"), 240, 120, 7210, 1335);
    beschriftung(fd, QStringLiteral("LblDistoOn"), 150, 360, 1800, 255);
    pruefkastenAnlegen(OName::Disto, fd, 2000, 360, 300);
    beschriftung(fd, QStringLiteral("LblDistoPort"), 2310, 360, 850, 255);
    feldAnlegen(DistoPortNr, fd, 3220, 330, 450);
    listeAnlegen(OName::DistoBps, fd, 3750, 330, 1500, baudEintraege({0}));
    beschriftung(fd, QStringLiteral("lblDistoIntervall"), 150, 840, 2700, 255);
    feldAnlegen(DistoIntervall, fd, 3100, 810, 500);
    beschriftung(fd, QStringLiteral("LblDistoTim"), 3650, 840, 1500, 255);

    // The timer is a child of the dialog, so it is deleted with it; it is created stopped and only
    // laden starts it.
    uhr_ = new QTimer(this);
    uhr_->setInterval(1000);
    connect(uhr_, &QTimer::timeout, this, [this] { uhrTick(); });
}

void FormOptionsO::setCaptions()
{
    using namespace OFeld;
    setWindowTitle(DicLabelWert(2037, DicText(505)));
    // Each tab's text and tooltip are looked up by page name, so the rows need not follow the page
    // order: TabAllgemein is the third page but the first row.
    const std::tuple<const char*, int, int> tabTexte[] = {{"TabAllgemein", DicNr(2220), DicNr(2225)},
                                                          {"TabMessinstrument", DicNr(2222), DicNr(2227)},
                                                          {"TabDisplay", DicNr(2223), DicNr(2228)},
                                                          {"TabDisto", DicNr(2224), DicNr(2229)}};
    for (const auto& [key, text, tipp] : tabTexte) {
        const int i = tabs()->indexOf(seite(QString::fromLatin1(key)));
        tabs()->setTabText(i, DicText(text));
        tabs()->setTabToolTip(i, DicText(tipp));
    }
    beschriften("FrmMessen", DicText(2232));
    beschriften("FrmGeraet", DicText(2203));
    beschriften("FrmDruck", DicText(2204));
    beschriften("FrmDisplay", DicText(2205));
    beschriften("FrmJustage", DicText(2207));
    beschriften("FrmDisto", DicText(2239));
    beschriften("lblPortNr", DicLabel(3045), DicText(3039));
    feld(PortNr)->setToolTip(DicText(3039));
    beschriften("lblMontage", DicLabel(3014));
    beschriften("lblFilter", DicLabel(3013));
    beschriften("lblAutoOn", DicLabel(2230));
    // Empty caption: the switch gets only a tooltip.
    beschriften(OName::AutoOn, {}, DicText(2231));
    beschriften("lblMPsStart", DicLabel(8188));
    feld(Punkte)->setToolTip(DicText(3071));
    beschriften("lblIntervall", DicLabel(3076));
    feld(Intervall)->setToolTip(DicText(3072));
    beschriften("lblStart", DicLabel(3077));
    beschriften("lblStop", DicLabel(3078));
    beschriften("lblAktuell", DicLabel(3079));
    beschriften("lblDatum", DicLabel(3056));
    beschriften("lblZeit", DicLabel(3055));
    feld(StartDatum)->setToolTip(DicText(3073));
    feld(StartZeit)->setToolTip(DicText(3073));
    feld(StopDatum)->setToolTip(DicText(3074));
    feld(StopZeit)->setToolTip(DicText(3074));
    beschriften("lblNKStellen", DicLabel(3015));
    beschriften("lblFak", DicLabel(3016));
    beschriften("lblDiagramm", DicLabel(3017), DicText(8112));
    beschriften("lblTabelle", DicLabel(3018), DicText(8113));
    allgemeineTexteBeschriften();
    beschriften("LblDistoOn", DicLabel(2233));
    beschriften("lblDistoIntervall", DicLabel(3076));
    beschriften("LblDistoTim", DicText(8186));
    beschriften("LblDynFile", DicText(8181));
    beschriften("LblDynFileName", DicLabel(8182));
    beschriften("LblDistoPort", DicLabel(3045), DicText(3039));
    feld(DistoIntervall)->setToolTip(DicText(8178));
    // Tooltips per list, found by object name; both baud rate lists share one text.
    const std::pair<const char*, int> listTipps[] = {{OName::Filter, DicNr(3040)}, {OName::Montage, DicNr(3041)},
                                                     {OName::BpS, DicNr(3024)}, {OName::DistoBps, DicNr(3024)},
                                                     {OName::AnzStellen, DicNr(3042)}, {OName::Sfak, DicNr(3043)}};
    for (auto [name, n] : listTipps)
        liste(QString::fromLatin1(name))->setToolTip(DicText(n));
    montageBild()->setToolTip(DicText(3041));

    // The automatic measuring belongs to an open position measurement.
    schalter(OName::AutoOn)->setEnabled(positionOffen_);
    // Disabling as well as hiding keeps these fields out of input; the findChild calls rely on the
    // labels that aufbauen created.
    if (positionOffen_) {
        for (int i : {DistoPortNr, DistoIntervall}) {
            feld(i)->setEnabled(false);
            feld(i)->hide();
        }
        liste(OName::DistoBps)->setEnabled(false);
        liste(OName::DistoBps)->hide();
        for (const char* n : {"lblDistoIntervall", "LblDistoTim", "LblDistoPort"})
            findChild<QLabel*>(QString::fromLatin1(n))->hide();
    }
}

void FormOptionsO::laden()
{
    const SharedRecords& r = app().records;
    // Stored values for the current unit system; the overlays below replace parts of them.
    DialogWerte w = oLaden(app().MassArt);
    // With the position window open the lists show the header's filter and
    // mounting, which an apply compares with.
    if (positionOffen_)
        oFilterMontageAusKopf(w, r.PosKopf);
    // Automatic measuring values come from the header in every case, with today's date passed in.
    oAutomatikLaden(w, r.PosKopf, QDate::currentDate());
    // The switch keeps the state the constructor read from "DistoON", since werteSetzen gets no
    // value for it.
    w.schalter.remove(OName::Disto);
    werteSetzen(w);
    // Enabled state and visibility follow the switches just set, the same rules geklickt applies
    // on a click, so the dialog opens consistent.
    feld(OFeld::DynName)->setEnabled(schalter(OName::DynDatei)->isChecked());
    frmMessen_->setVisible(schalter(OName::AutoOn)->isChecked());
    befehleNachLaden();
    befehl(Abbrechen)->setFocus(Qt::OtherFocusReason);
    // Started last, after all values are in place; the first timeout comes one second later.
    uhr_->start();
}

void FormOptionsO::uhrTick()
{
    // Two-digit day, month and year, and a 24-hour time with seconds, from the system clock at
    // each tick.
    findChild<QLabel*>(QStringLiteral("lblDatumAktuell"))->setText(QDate::currentDate().toString(QStringLiteral("dd.MM.yy")));
    findChild<QLabel*>(QStringLiteral("lblZeitAktuell"))->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
}

void FormOptionsO::geklickt(const QString& name, bool an)
{
    // Only these three switches act on a click; any other name does nothing here.
    if (name == QLatin1String(OName::Disto)) {
        // A switch whose state was not stored goes back.
        if (!distoSchalterGeklickt(an, app().records.PosKopf.DistoPort.DistoON))
            schalter(OName::Disto)->setChecked(!an);
    } else if (name == QLatin1String(OName::DynDatei))
        feld(OFeld::DynName)->setEnabled(an);
    else if (name == QLatin1String(OName::AutoOn))
        frmMessen_->setVisible(an);
}

bool FormOptionsO::speichern()
{
    // schreiben is given the row builder; if it fails the method returns at once, so the header is
    // untouched and the clock keeps running.
    if (!schreiben([this](const DialogWerte& x) { return zeilenBilden(x, oSpeicherTabelle(), positionOffen_, app().MassArt); }))
        return false;
    // Read after a successful write, so the header gets the values that were stored.
    const DialogWerte w = werte();
    if (positionOffen_) {
        uhr_->stop();
        MessKopf_O& kopf = app().records.PosKopf;
        oAutomatikSchreiben(kopf, w.text);
        // Filter and mounting go over as list values, together with the shared release callable,
        // which may still be empty.
        hPositionAnwenden(w.liste.value(OName::Filter), w.liste.value(OName::Montage), offsetLoesen());
        // The list value 0 to 3 becomes the header's decimal places as it is.
        kopf.NKStellen = static_cast<Integer>(w.liste.value(OName::AnzStellen));
    }
    return true;
}

} // namespace lunqar::ui
