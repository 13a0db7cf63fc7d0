#pragma once
// The straightness measuring window, a measuring window (core/ui/messfenster.h:
// its five timers, the two-step close, one transaction at a time) with its
// instruments (instruments/ui/instrument_verbindung.h). The window holds the
// menus, the toolbar, the status bar and the document (a new measurement, a
// file taken over, the settings applied); the rest are objects it owns, each
// in a unit of its own:
//
//   GZyklus       geradheit_zyklus.h      ticks, single measurement, adjustments, storing
//   GAdaptiv      geradheit_adaptiv.h     the adaptive point
//   GMehrpunkt    geradheit_mehrpunkt.h   the multi-point centre determination
//   GAnzeige      geradheit_anzeige.h     diagrams, panels, numeric zoom
//   GPositionen   geradheit_positionen.h  MP positions: status bar, typed, mouse
//   GDateiBefehle datei_info.h            new, open, save, save as
//   QvsModus      qvs_modus.h             the multi-segment mode
//
// The command tables and their handlers are in geradheit_befehle.cpp. The
// measuring logic the cycle runs is pure code in straightness/g_messzyklus.h,
// the arithmetic in straightness/g_auswertung.h, the protocols in instruments/.
//
// Life of the window: created (captions, layout, timers stopped), the one-time
// set-up on the first show (a new measurement, or taking over the file buffer
// GerDatei when DateiStatus of GerKopf is not 0), online with the receiver and
// polling every 31 ms. Closing takes two steps: the first request is only
// marked; the next timer tick closes the serial ports and the window.
#include "core/ui/messfenster.h"
#include "instruments/mess_anfrage.h"
#include "instruments/serial_port.h"
#include "instruments/ui/instrument_verbindung.h"
#include "straightness/ui/datei_info.h"
#include "straightness/ui/diagramm.h"
#include "straightness/ui/diagramm_panels.h"
#include "straightness/ui/geradheit_befehle.h"

#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenuBar;
class QProgressBar;
class QTimer;
class QToolBar;

namespace lunqar::ui {

class BereichLeiste;
class GAdaptiv;
class GAnzeige;
class GMehrpunkt;
class GPositionen;
class GZyklus;
class MehrpunktRahmen;
class NumZoomPanel;
class QvsModus;

class FormGeradheit : public MessFenster {
    Q_OBJECT
public:
    explicit FormGeradheit(QWidget* parent = nullptr);
    ~FormGeradheit() override;

    // The straightness window that is open, if any.
    static FormGeradheit* offen();

    // Waits of the measuring cycle in seconds (shared with the instruments).
    using Pausen = InstrumentVerbindung::Pausen;
    static Pausen& pausen() { return InstrumentVerbindung::pausen(); }

    // The settings dialog of the window's settings command and key, shown
    // modally; the settings layer attaches it. While none is attached the
    // command and key stay disabled.
    static std::function<void(QWidget*)>& einstellungsDialog();

    // --- what the rest of the program asks of an open window ------------------
    // Idle: no measurement, adjustment, multi-point frame or transaction running.
    bool untaetig() const override;
    // Hands the instruments over to another window: every timer stopped,
    // every port closed; the measurement stays as it is.
    void instrumenteFreigeben() override;
    // Back online (or in simulation, as it was before).
    void instrumenteWiederOnline() override;

    // --- commands (menus and toolbar keys call these) ---------------------------
    // A toolbar key pressed (also by the menus, the receiver's keys and in code).
    void taste(GTaste t);
    void onlineGehen();                        // M_ZQKOnline
    void simulationGehen();                    // M_ZQKSimulation
    void neuesDokument();
    void dateiUebernehmen();
    void einstellungenUebernehmen();
    // Redraws; flag -1 also marks the measurement modified while the display is ready.
    void aktualisieren(int flag);
    void setAktuellerMP(int schritt);
    void positionEingegeben();                 // Enter in txtDistanz
    // Numeric zoom of one axis (menus m_xNumZoom / m_yNumZoom, keys XNZOOM / YNZOOM).
    void numZoomUmschalten(bool istX);
    // Panels 4 and 5: the tolerances of both axes.
    void zeigeToleranz();
    // The statistics keys x, s, R and t pressed by the stored switches and replayed.
    void statistikSchalterSetzen();
    // AUTO_MESSRICHTUNG: forward and backward measuring.
    void messRichtungUmschalten();
    // Mouse and arrow keys in a diagram; x is the position along the line in
    // mm, knoepfe the buttons held (1 left, 2 right, 4 middle).
    void zMausDruecken(double x);
    void zMausZiehen(int knoepfe, double x);
    void zMausLoslassen();
    void zMausTaste(int tastenCode);
    // The document commands (new, open, save, save as).
    GDateiBefehle& dateiBefehle() { return *datei_; }
    // The multi-segment mode (key MULTI_SEGM).
    QvsModus& qvs() { return *qvs_; }
    bool qvsAktiv() const;

    // New geometry applied by the settings: the z offset shown no longer
    // belongs to the positions.
    void zOffsetAusblenden();

    // --- the window's parts -------------------------------------------------------
    GZyklus& zyklus() { return *zyklus_; }
    GAnzeige& anzeige() { return *anzeige_; }
    GPositionen& positionen() { return *positionen_; }
    // The display is ready: redraws draw (and mark modified when asked to).
    bool anzeigeBereit() const { return anzeigeBereit_; }
    // The client area laid out anew from the design places (a diagram moved).
    void klientNeuAnordnen();

    // --- state, for the main window and the tests -----------------------------
    // The request as its letter (for traces and tests).
    QString tastenstatus() const { return QString(anfrageBuchstabe(tastenstatus_)); }
    Anfrage anfrage() const { return tastenstatus_; }
    bool istOnline() const { return verbindung_->istOnline(); }
    bool eingerichtet() const { return einrichtungBegonnen() && anzeigeBereit_; }
    quint32 ledFarbe() const;
    QAction* menue(GMenue m) const { return menues_[std::size_t(m)]; }
    QAction* knopf(GTaste t) const { return knoepfe_[std::size_t(t)]; }
    // By object name, for the tests; nullptr for an unknown name.
    QAction* menue(const QString& name) const;
    QAction* knopf(const QString& key) const;

    // The command tables (geradheit_befehle.cpp).
    static const std::array<GKnopfZeile, GTasten>& knopfTabelle();
    static const std::array<GMenueZeile, GMenues>& menueTabelle();
    using MessFenster::timer;   // tmrPolling, tmrJ, tmrMj, tmrKeyPressed, tmrInfoToggle
    QString infoIcon() const { return verbindung_->infoIcon(); }
    QString statusText() const;
    QString kameraText() const;
    // The two diagnostic lines below the status bar (0 the link, 1 the status query).
    QLabel* diagnose(int i) const { return lblMSCommInput_[size_t(i)]; }
    // Both lines shown or hidden: a double-click on the status bar.
    void diagnoseUmschalten() { verbindung_->diagnoseUmschalten(); }
    const SerialPortControl& kameraPort() const { return verbindung_->kameraPort(); }
    const SerialPortControl& distoPort() const { return verbindung_->distoPort(); }
    const SerialPortControl& levelPort() const { return verbindung_->levelPort(); }
    InstrumentVerbindung& verbindung() { return *verbindung_; }
    // Number of receiver transactions since the window opened (status, single, adjustment).
    int transaktionen() const { return verbindung_->transaktionen(); }

    const GDiagramm& diagramm(bool istX) const;
    QWidget* diagrammFlaeche(bool istX) const;
    BereichLeiste* bereichLeiste(bool istX) const;
    NumZoomPanel* zoomPanel(bool istX) const;
    QLabel* statistikPanel(bool istX, int i) const;
    const GPanelSatz& panelSatz(bool istX) const;

    // The intensity check of every reading: true when it may be used.
    bool pruefeIntensitaet(EmpfaengerAntwort& r);
    // Clock of adaptive points (seconds, monotonic); empty for the system's.
    static std::function<double()>& adaptUhr();
    // The multi-point frame (geradheit_mehrpunkt.h) and whether it is open.
    MehrpunktRahmen* mehrpunktRahmen() const;
    bool mehrpunktOffen() const;

signals:
    // A reading went into the MP (before the pause and the step).
    void punktGemessen(int mp);
    // A single measurement finished with its point stored and the step done.
    void punktGespeichert(int mp);

protected:
    void ersteEinrichtung() override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void pollingTick() override;
    void justageTick() override;
    void adaptTick() override;
    void tasteLoslassen() override;
    bool misst() const override;
    bool adaptivAngefragt() const override;
    bool schliessenBestaetigt() override;
    void nachSchliessAnfrage() override;

private:
    // The measuring units drive the window's timers, toolbar and request.
    friend class GAdaptiv;
    friend class GMehrpunkt;
    friend class GZyklus;
    friend class QvsModus;

    // The mounting picture of the stored mounting and the measuring time of
    // the header; the bidirectional key as the settings say, forward again.
    void montageUndFilterZeigen();
    // The receiver panel: its name and the measuring time of the header's filter.
    void kameraZeigen();
    void bidiKnopfSetzen();
    // The texts in the current language (at the start and at every change of
    // language); anfangszustand() the keys of a new window.
    void setCaptions() override;
    void anfangszustand();
    void baueMenues();
    void baueWerkzeugleiste();
    void befehlsTexte();
    void menueAusfuehren(GMenue m);
    void baueStatusleiste();
    void baueVerbindung();
    void setInfoIcon(const QString& key) { verbindung_->setInfoIcon(key); }

    // Handlers of the command tables.
    void menueNeu();
    void menueOeffnen();
    void menueSpeichern();
    void menueSpeichernUnter();
    void menueBeenden();
    void menueDrucken();
    void menueEinrichten();
    void menueEinzel();
    void menuePraezision();
    void menueSchnell();
    void menueGitter();
    void menueXNumZoom();
    void menueYNumZoom();
    void dateiTaste(GTaste t);
    void druckTaste(GTaste t);
    void einrichtenTaste(GTaste t);
    void mpSchrittTaste(GTaste t);
    void messartTaste(GTaste t);
    void refTaste(GTaste t);
    void refPunktTaste(GTaste t);
    void offsetTaste(GTaste t);
    void zMausModusTaste(GTaste t);
    void statistikTaste(GTaste t);
    void statistikSchalterTaste(GTaste t);
    void zoomTaste(GTaste t);
    void bereichsLeistenTaste(GTaste t);
    void messRichtungTaste(GTaste t);
    void anfrageTaste(GTaste t);
    void mehrpunktTaste(GTaste t);
    void multiSegmTaste(GTaste t);

    // widgets
    QMenuBar* menuBar_ = nullptr;
    QToolBar* tbr_ = nullptr;
    std::array<QAction*, GMenues> menues_{};
    std::array<QAction*, GTasten> knoepfe_{};
    QWidget* pnlXY_ = nullptr;
    QWidget* panelForm_ = nullptr;
    QLabel* lblLedKomm_ = nullptr;
    QLabel* imgInfo_ = nullptr;
    QLabel* imgMontage_ = nullptr;
    QLabel* lblKamera_ = nullptr;
    QLabel* lblStatus_ = nullptr;
    QLabel* lblDistanzLbl_ = nullptr;
    QWidget* adaptProgress_ = nullptr;
    std::array<QLabel*, 2> lblMSCommInput_{};
    // What the status panels were given in the language of the last
    // captions, so a change of language finds the texts that are its own.
    struct Beschriftet {
        QString simulation, empfaenger, kamera;
        QString filter;   // the code the receiver panel names; null before the settings
    } beschriftet_;

    // timers (owned by the base)
    QTimer* tmrPolling_ = nullptr;
    QTimer* tmrJ_ = nullptr;
    QTimer* tmrMj_ = nullptr;
    QTimer* tmrKeyPressed_ = nullptr;
    QTimer* tmrInfoToggle_ = nullptr;

    InstrumentVerbindung* verbindung_ = nullptr;
    bool anzeigeBereit_ = false;
    Anfrage tastenstatus_ = Anfrage::Keine;

    // the parts
    GAnzeige* anzeige_ = nullptr;
    std::unique_ptr<GPositionen> positionen_;
    std::unique_ptr<GZyklus> zyklus_;
    std::unique_ptr<GAdaptiv> adaptiv_;
    std::unique_ptr<GMehrpunkt> mehrpunkt_;
    std::unique_ptr<GDateiBefehle> datei_;
    std::unique_ptr<QvsModus> qvs_;
};

} // namespace lunqar::ui
