/*
 * Builds, fills and saves the remote-control settings dialog on two tabs, one for the instrument
 * and TCP link and one for the general texts. The constructor first records whether the
 * remote-control window is open, because setCaptions, laden and speichern all branch on that flag.
 * It then builds the widgets, names them from the dictionary and loads the stored values, strictly
 * in that order. Saving writes the table rows and, only when the window is open, pushes the chosen
 * measuring time and mounting into that window's live header.
 */
#include "settings/ui/form_options_t.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/offene_fenster.h"
#include "settings/h_einstellungen.h"
#include "settings/o_einstellungen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace lunqar::ui {

FormOptionsT::FormOptionsT(QWidget* parent) : EinstellungsDialog(8000, 5750, parent)
{
    setObjectName(QStringLiteral("FormOptionsTCP"));
    abbrechenBeimErstenZeigen();
    // Must be set before the three calls below, since each of them reads fensterOffen_ to lock
    // fields or to load values from the open window.
    fensterOffen_ = offenesFenster(MessArt::Tcp) != nullptr;
    aufbauen();
    setCaptions();
    laden();
}

void FormOptionsT::aufbauen()
{
    using namespace TFeld;
    tabLeiste(120, 120, 7692, 4700);
    QWidget* geraet = seiteAnlegen(QStringLiteral("TabMessinstrument"));
    QWidget* allgemein = seiteAnlegen(QStringLiteral("TabAllgemein"));
    befehleAnlegen(4920, 3600, 5040, 6480);

    QGroupBox* ger = rahmen(geraet, QStringLiteral("FrmGeraet"), 240, 300, 7210, 1230);
    beschriftung(ger, QStringLiteral("lblPortNr"), 120, 330, 1100, 255);
    feldAnlegen(PortNr, ger, 1250, 300, 420);
    // The port number is centred in its narrow field, and the TCP port below gets the same
    // treatment.
    feld(PortNr)->setAlignment(Qt::AlignCenter);
    // The baud list is built from entries 0, 1 and 2 of baudEintraege, and the list's name is what
    // later finds it through liste(TName::BpS).
    listeAnlegen(TName::BpS, ger, 1750, 300, 1650, baudEintraege({0, 1, 2}));
    beschriftung(ger, QStringLiteral("lblMontage"), 3550, 330, 1100, 255);
    listeAnlegen(TName::Montage, ger, 4650, 300, 1950, montageEintraege());
    montageBildAnlegen(ger, 6750, 250, 400, 400);
    beschriftung(ger, QStringLiteral("lblFilter"), 120, 750, 2350, 255);
    listeAnlegen(TName::Filter, ger, 2520, 720, 2150, filterEintraege());

    QGroupBox* tcp = rahmen(geraet, QStringLiteral("FrmJustage"), 240, 1680, 7210, 1335);
    beschriftung(tcp, QStringLiteral("lblTCP_Port"), 120, 390, 1750, 255, DicLabel(3045));
    feldAnlegen(TcpPort, tcp, 1920, 360, 1035);
    feld(TcpPort)->setAlignment(Qt::AlignCenter);
    beschriftung(tcp, QStringLiteral("lblTCP_Adresse"), 120, 810, 1750, 255);
    feldAnlegen(TcpAdresse, tcp, 1920, 780, 2400);

    // Adds the general texts page, pairing each text field with the label it gets captioned
    // through.
    allgemeineTexteAnlegen(allgemein, {{Firma, "lblFirmaname"}, {Bezeichnung, "lblBezeichnung"}, {Pfad, "lblPfad"},
                                       {Bediener, "lblBediener"}, {Kommentar, "lblKommentar"}},
                           720, 380);
    // Remote control keeps no text export of its own.
    for (const char* n : {"LblCheckAscii", "CheckAsciiDatei"})
        if (QWidget* w = findChild<QWidget*>(QString::fromLatin1(n)))
            w->hide();
}

void FormOptionsT::setCaptions()
{
    using namespace TFeld;
    // Widget captions are found by object name, so each name passed to beschriften here must match
    // a name given in aufbauen.
    setWindowTitle(DicLabelWert(2037, DicText(507)));
    tabs()->setTabText(0, DicText(2222));
    tabs()->setTabText(1, DicText(2220));
    beschriften("FrmGeraet", DicText(2203));
    beschriften("FrmJustage", DicText(8187));
    allgemeineTexteBeschriften();
    beschriften("lblPortNr", DicLabel(3045), DicText(3039));
    beschriften("lblFilter", DicLabel(3013));
    beschriften("lblMontage", DicLabel(3014));
    beschriften("lblTCP_Adresse", DicLabel(7806), DicText(7807));
    feld(PortNr)->setToolTip(DicText(3039));
    feld(TcpAdresse)->setToolTip(DicText(7807));
    liste(TName::Filter)->setToolTip(DicText(3040));
    liste(TName::Montage)->setToolTip(DicText(3041));
    liste(TName::BpS)->setToolTip(DicText(3024));
    montageBild()->setToolTip(DicText(3041));
    if (fensterOffen_) {
        // The open window's receiver: its port and line stay as they are.
        feld(PortNr)->setEnabled(false);
        liste(TName::BpS)->setEnabled(false);
    }
}

void FormOptionsT::laden()
{
    // The stored remote-control values are read first; an open window may then overwrite the
    // measuring time and mounting before the widgets get them.
    DialogWerte w = tLaden();
    // With the window open the lists show its header's measuring time and
    // mounting, which an apply compares with.
    if (fensterOffen_)
        oFilterMontageAusKopf(w, app().records.PosKopf);
    werteSetzen(w);
    befehleNachLaden();
}

bool FormOptionsT::speichern()
{
    // schreiben hands the current values to zeilenBilden, which also gets the open-window flag and
    // the unit setting; a false return stops the save before the live header is touched.
    if (!schreiben([this](const DialogWerte& x) { return zeilenBilden(x, tSpeicherTabelle(), fensterOffen_, app().MassArt); }))
        return false;
    // Read after a successful write, so the live header gets exactly the values that were just
    // stored.
    const DialogWerte w = werte();
    // With the window open its live header takes the measuring time and the
    // mounting (after a question when it holds points; none is deleted).
    if (fensterOffen_)
        hPositionAnwenden(w.liste.value(TName::Filter), w.liste.value(TName::Montage), {}, false);
    return true;
}

} // namespace lunqar::ui
