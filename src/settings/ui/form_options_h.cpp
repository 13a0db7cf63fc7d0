/*
 * Builds the instrument settings dialog, with a general-texts tab and a hardware tab holding the
 * serial port, filter and mounting, a V3 frame and a Disto frame. The constructor lays out the
 * widgets, sets the two instrument switches from the stored settings, then captions and loads, in
 * that order. While a position measurement is open, the port, baud and Disto interval widgets are
 * hidden, the V3 entries are locked, and filter and mounting come from the position header. The
 * Disto switch writes its setting the moment it is clicked; speichern writes the rest and then
 * passes filter and mounting to the open position measurement.
 */
#include "settings/ui/form_options_h.h"

#include "core/einstellungen.h"
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "position/ui/form_position.h"
#include "settings/o_einstellungen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace lunqar::ui {

// Stores the Disto switch at once, before any save. It returns false only when the write fails,
// after reporting the error, so the caller can put the switch back. Switching on shows a notice;
// switching off also clears kopfFlag, which is the caller's own flag passed by reference.
bool distoSchalterGeklickt(bool an, qint16& kopfFlag)
{
    if (!einstellungSchreibenWahr(E::DistoON, an)) {
        EinstellungsFehlerMelden();
        return false;
    }
    if (an)
        meldungen().msgBox(DicText(8169), MsgStil::Exclamation | MsgStil::OkOnly, DicText(8170));
    else
        kopfFlag = 0;
    return true;
}

// True while a position window exists; the constructor reads it once, so the dialog keeps this
// state for its lifetime.
bool positionsMessungOffen()
{
    return FormPosition::offen() != nullptr;
}

// positionOffen_ must be set before setCaptions and laden, which both branch on it. The switches
// are set after aufbauen, which creates them, and before laden, which leaves them untouched.
FormOptionsH::FormOptionsH(QWidget* parent) : EinstellungsDialog(8000, 5750, parent)
{
    setObjectName(QStringLiteral("FormOptionsH"));
    abbrechenBeimErstenZeigen();
    positionOffen_ = positionsMessungOffen();
    aufbauen();
    // The two instrument switches show what is stored; setting them here runs
    // no click action, so a stored "on" neither writes nor shows anything.
    schalter(HName::Disto)->setChecked(einstellungWahr(E::DistoON));
    schalter(HName::V3)->setChecked(einstellungWahr(E::LaserPowerControl));
    setCaptions();
    laden();
}

// The pages are created general first, hardware second; setCaptions addresses the tabs by these
// indices 0 and 1.
void FormOptionsH::aufbauen()
{
    using namespace HFeld;
    tabLeiste(0, 0, 7692, 4700);
    QWidget* allgemein = seiteAnlegen(QStringLiteral("TabAllgemein"));
    QWidget* hardware = seiteAnlegen(QStringLiteral("TabHardware"));
    befehleAnlegen(4920, 3600, 5040, 6480);

    allgemeineTexteAnlegen(allgemein, {{Firma, "lblFirmaname"}, {Bezeichnung, "lblBezeichnung"}, {Pfad, "lblPfad"},
                                       {Bediener, "lblBediener"}, {Kommentar, "lblKommentar"}},
                           360, 540);

    QGroupBox* ger = rahmen(hardware, QStringLiteral("FrmGeraet"), 240, 120, 7210, 1110);
    beschriftung(ger, QStringLiteral("lblPortNr"), 150, 330, 900, 255);
    feldAnlegen(PortNr, ger, 1050, 300, 500);
    listeAnlegen(HName::BpS, ger, 1860, 300, 1400, baudEintraege({0, 1, 2}));
    beschriftung(ger, QStringLiteral("lblFilter"), 150, 750, 1700, 255);
    listeAnlegen(HName::Filter, ger, 1950, 720, 2150, filterEintraege());
    beschriftung(ger, QStringLiteral("lblMontage"), 3400, 330, 1100, 255);
    listeAnlegen(HName::Montage, ger, 4500, 300, 1800, montageEintraege());
    montageBildAnlegen(ger, 6450, 250, 650, 650);

    QGroupBox* v3 = rahmen(hardware, QStringLiteral("FrmLUNQAR_V3"), 240, 1320, 7210, 1335);
    // The switch's caption is the longest of the frame in most languages: it
    // has the room of the serial number's label and box below it.
    beschriftung(v3, QStringLiteral("LbLV3On"), 150, 360, 3100, 255);
    pruefkastenAnlegen(HName::V3, v3, 3300, 360, 300);
    beschriftung(v3, QStringLiteral("LblV3PortNr"), 3650, 360, 1000, 255);
    feldAnlegen(LevelPortNr, v3, 4700, 330, 500);
    listeAnlegen(HName::V3Bps, v3, 5300, 330, 1500, baudEintraege({HLevelBaudIndex}));
    beschriftung(v3, QStringLiteral("LblSerialNr"), 150, 840, 2300, 255);
    feldAnlegen(Seriennummer, v3, 2500, 810, 1200);
    beschriftung(v3, QStringLiteral("LblNomPower"), 3800, 840, 1850, 255);
    feldAnlegen(NormInt, v3, 5700, 810, 600);
    beschriftung(v3, QStringLiteral("LblProz"), 6350, 840, 300, 255, QStringLiteral("%"));

    QGroupBox* disto = rahmen(hardware, QStringLiteral("FrmDisto"), 240, 2760, 7210, 1335);
    beschriftung(disto, QStringLiteral("LblDistoOn"), 150, 360, 1800, 255);
    pruefkastenAnlegen(HName::Disto, disto, 2000, 360, 300);
    beschriftung(disto, QStringLiteral("LblDistoPort"), 2310, 360, 850, 255);
    feldAnlegen(DistoPortNr, disto, 3220, 330, 450);
    listeAnlegen(HName::DistoBps, disto, 3750, 330, 1500, baudEintraege({HDistoBaudIndex}));
    beschriftung(disto, QStringLiteral("lblDistoIntervall"), 150, 840, 2700, 255);
    feldAnlegen(DistoIntervall, disto, 3100, 810, 500);
    beschriftung(disto, QStringLiteral("LblDistoTim"), 3650, 840, 1500, 255);
}

void FormOptionsH::setCaptions()
{
    using namespace HFeld;
    // The instruments and the general texts of every kind: the menu's name.
    setWindowTitle(DicText(1039));
    // Index 0 is TabAllgemein and index 1 is TabHardware, following the creation order in
    // aufbauen.
    tabs()->setTabText(0, DicText(2220));
    tabs()->setTabText(1, DicText(2222));
    tabs()->setTabToolTip(0, DicText(2225));
    tabs()->setTabToolTip(1, DicText(2227));
    beschriften("FrmLUNQAR_V3", DicText(2238));
    beschriften("FrmGeraet", DicText(2203));
    beschriften("FrmDisto", DicText(2239));
    allgemeineTexteBeschriften();
    // The port labels take a label text plus a second text, the same one their boxes get as a
    // tooltip.
    beschriften("lblPortNr", DicLabel(3045), DicText(3039));
    beschriften("LblDistoOn", DicLabel(2233));
    beschriften("LblDistoPort", DicLabel(3045), DicText(3039));
    beschriften("lblFilter", DicLabel(3013));
    beschriften("lblMontage", DicLabel(3014));
    beschriften("lblDistoIntervall", DicLabel(3076));
    beschriften("LblDistoTim", DicText(8186));
    beschriften("LbLV3On", DicLabel(8183));
    beschriften("LblV3PortNr", DicLabel(3045), DicText(3039));
    beschriften("LblSerialNr", DicLabel(8184));
    beschriften("LblNomPower", DicLabel(8185));
    feld(PortNr)->setToolTip(DicText(3039));
    feld(Seriennummer)->setToolTip(DicText(3110));
    feld(LevelPortNr)->setToolTip(DicText(3039));
    feld(NormInt)->setToolTip(DicText(3111));
    feld(DistoPortNr)->setToolTip(DicText(3039));
    feld(DistoIntervall)->setToolTip(DicText(3076));
    liste(HName::Filter)->setToolTip(DicText(3040));
    liste(HName::Montage)->setToolTip(DicText(3041));
    montageBild()->setToolTip(DicText(3041));
    for (const char* n : {HName::BpS, HName::DistoBps, HName::V3Bps})
        liste(QString::fromLatin1(n))->setToolTip(DicText(3024));

    // The V3 port box is locked but stays visible, while its label is hidden; the Disto switch is
    // not locked here.
    if (positionOffen_) {
        for (int i : {PortNr, DistoPortNr, DistoIntervall}) {
            feld(i)->setEnabled(false);
            feld(i)->hide();
        }
        for (const char* n : {HName::BpS, HName::DistoBps, HName::V3Bps}) {
            liste(QString::fromLatin1(n))->setEnabled(false);
            liste(QString::fromLatin1(n))->hide();
        }
        for (const char* n : {"lblPortNr", "lblDistoIntervall", "LblDistoTim", "LblDistoPort", "LblV3PortNr"})
            findChild<QLabel*>(QString::fromLatin1(n))->hide();
        // The transmitter's settings are not written while the position
        // measurement is open, so they cannot be edited either.
        schalter(HName::V3)->setEnabled(false);
        for (int i : {LevelPortNr, Seriennummer, NormInt})
            feld(i)->setEnabled(false);
    }
}

void FormOptionsH::laden()
{
    // The load step may hold switch values, but they are dropped below so werteSetzen cannot
    // overwrite the stored states set in the constructor.
    DialogWerte w = hLaden();
    // With the position window open the lists show the header's filter and
    // mounting, which an apply compares with.
    if (positionOffen_)
        oFilterMontageAusKopf(w, app().records.PosKopf);
    // The switches keep what the load step gave them.
    w.schalter.remove(HName::Disto);
    w.schalter.remove(HName::V3);
    werteSetzen(w);
    // The Disto switch is enabled whether or not a position measurement is open.
    schalter(HName::Disto)->setEnabled(true);
    // Called last, after all values are set, so loading itself counts as no change.
    befehleNachLaden();
}

// The flag passed is the DistoON of the shared instrument header, so switching off clears it there
// directly. As the constructor notes, setChecked runs no click action, so the revert does not call
// this method again.
void FormOptionsH::geklickt(const QString& name, bool an)
{
    // A switch whose state was not stored goes back.
    if (name == QLatin1String(HName::Disto) && !distoSchalterGeklickt(an, app().records.GerKopf.DistoPort.DistoON))
        schalter(HName::Disto)->setChecked(!an);
}

bool FormOptionsH::speichern()
{
    // A failed write returns before anything reaches the open position measurement.
    if (!schreiben([this](const DialogWerte& x) { return zeilenBilden(x, hSpeicherTabelle(), positionOffen_, app().MassArt); }))
        return false;
    const DialogWerte w = werte();
    if (positionOffen_)
        hPositionAnwenden(w.liste.value(HName::Filter), w.liste.value(HName::Montage), {});
    return true;
}

} // namespace lunqar::ui
