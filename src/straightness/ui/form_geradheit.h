#pragma once
// The straightness measuring window, a measuring window (core/ui/messfenster.h:
// its five timers, the two-step close, one transaction at a time) with its
// instruments (instruments/ui/instrument_verbindung.h). The measuring logic it
// runs on every tick lives in straightness/g_messzyklus.h, the arithmetic in
// straightness/g_auswertung.h, the protocols in instruments/.
//
// The class is spread over form_geradheit.cpp (the widgets), geradheit_zyklus.cpp
// (the ticks and the instruments), geradheit_dokument.cpp (document, display)
// geradheit_befehle.cpp (menu and toolbar commands) and geradheit_adaptiv.cpp
// (the adaptive point).
//
// Life of the window: created (captions, layout, timers stopped), the one-time
// set-up on the first show (a new measurement, or taking over the file buffer
// GerDatei when DateiStatus of GerKopf is not 0), online with the receiver and
// polling every 31 ms. Closing takes two steps: the first request is only
// marked; the next timer tick closes the serial ports and the window.
#include "core/adapt_messung.h"
#include "core/mehrpunkt.h"
#include "core/records_g.h"
#include "core/ui/messfenster.h"
#include "instruments/kanaele.h"
#include "instruments/mess_anfrage.h"
#include "instruments/serial_port.h"
#include "instruments/ui/instrument_verbindung.h"
#include "straightness/ui/datei_info.h"
#include "straightness/ui/geradheit_befehle.h"
#include "straightness/ui/diagramm.h"
#include "straightness/ui/diagramm_panels.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenuBar;
class QProgressBar;
class QTimer;
class QToolBar;

namespace lunqar::ui {
class QvsModus;

class GDiagrammFlaeche;
class MehrpunktRahmen;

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

    const GDiagramm& diagramm(bool istX) const { return istX ? malerX_ : malerY_; }
    QWidget* diagrammFlaeche(bool istX) const;
    BereichLeiste* bereichLeiste(bool istX) const { return istX ? leisteX_ : leisteY_; }
    NumZoomPanel* zoomPanel(bool istX) const { return istX ? zoomX_ : zoomY_; }
    QLabel* statistikPanel(bool istX, int i) const { return (istX ? statX_ : statY_)[size_t(i)]; }
    const GPanelSatz& panelSatz(bool istX) const { return istX ? panelsX_ : panelsY_; }

    // The intensity check of every reading: true when it may be used.
    bool pruefeIntensitaet(EmpfaengerAntwort& r);
    // Clock of adaptive points (seconds, monotonic); empty for the system's.
    static std::function<double()>& adaptUhr();
    // The multi-point frame (geradheit_mehrpunkt.cpp) and whether it is open.
    MehrpunktRahmen* mehrpunktRahmen() const { return mpm_; }
    bool mehrpunktOffen() const { return mehrpunktAktiv_; }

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
    bool schliessenBestaetigt() override;
    void nachSchliessAnfrage() override;

private:
    // The mounting picture of the stored mounting and the measuring time of
    // the header; the bidirectional key as the settings say, forward again.
    void montageUndFilterZeigen();
    void bidiKnopfSetzen();
    void setCaptions();
    void baueDiagrammTeile();
    void bildMalen(QWidget* flaeche, bool istX);
    void achseZeichnen(bool istX);
    void klientNeuAnordnen();
    bool zMausEditieren() const;
    void baueMenues();
    void baueWerkzeugleiste();
    void befehlsTexte();
    void menueAusfuehren(GMenue m);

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
    void multiSegmTaste(GTaste t);
    void baueFlaechen();
    void baueStatusleiste();

    void baueVerbindung();
    void einzelMessung();
    void adaptStarten();
    bool adaptSchritt(EmpfaengerAntwort& r);   // true when the point ended
    void adaptFehlerZeigen();
    void praezisionStarten();
    void schnellStarten();
    void mpUebernehmen(EmpfaengerAntwort& r);
    bool mpSpeichern(EmpfaengerAntwort& r);
    void distanzSichern();
    // The box of a distance that breaks the order at MP a (the MP is emptied by the caller).
    void distanzOrdnungMelden(int a);
    void justageWert(EmpfaengerAntwort& r);
    void messungBeenden();
    void setWertFarbe(quint32 farbe);
    void setInfoIcon(const QString& key) { verbindung_->setInfoIcon(key); }
    void wertPanelsLeer();
    void tasteLeitung();
    void positionsAnzeige();

    // The multi-point frame (geradheit_mehrpunkt.cpp).
    void baueMehrpunkt();
    bool mehrpunktSperrt(GTaste t) const;   // a key that must wait while the frame is open
    void mehrpunktTaste(GTaste t);          // XYMPKMP
    void mehrpunktStart();
    void mehrpunktKlick(int index);
    void mehrpunktPunktMessen();
    void mehrpunktNaechster(double x, double y);        // a point in receiver axes, mm
    void mehrpunktAdaptPunkt(const EmpfaengerAntwort& mittel);  // an adaptive mean, unturned raw
    void mehrpunktNachAdapt();              // after an adaptive point has ended
    void mehrpunktMitte();
    void mehrpunktUebernehmen();
    void mehrpunktRahmenZu();
    void mehrpunktSchliessen();
    void mehrpunktAbbrechen();
    bool mehrpunktPollFiltern();            // true: the poll measures nothing now

    // widgets
    QMenuBar* menuBar_ = nullptr;
    QToolBar* tbr_ = nullptr;
    std::array<QAction*, GMenues> menues_{};
    std::array<QAction*, GTasten> knoepfe_{};
    QWidget* pnlXY_ = nullptr;
    QWidget* diagX_ = nullptr;
    QWidget* diagY_ = nullptr;
    std::array<QLabel*, 11> statX_{};
    std::array<QLabel*, 11> statY_{};
    QLabel* bereichX_ = nullptr;
    QLabel* bereichY_ = nullptr;
    QLabel* wertX_ = nullptr;
    QLabel* wertY_ = nullptr;
    QLabel* mpX_ = nullptr;
    QLabel* mpY_ = nullptr;
    QLabel* zX_ = nullptr;
    QLabel* zY_ = nullptr;
    QLabel* lblLedKomm_ = nullptr;
    QProgressBar* adaptProgress_ = nullptr;
    QLabel* imgInfo_ = nullptr;
    QLabel* imgMontage_ = nullptr;
    QLabel* lblKamera_ = nullptr;
    QLabel* lblStatus_ = nullptr;
    QLabel* lblDistanzLbl_ = nullptr;
    QLineEdit* txtDistanz_ = nullptr;
    QLabel* lblDistanzAct_ = nullptr;
    QLabel* lblDistanzMax_ = nullptr;
    QLabel* lblZOffset_ = nullptr;
    std::array<QLabel*, 2> lblMSCommInput_{};
    QWidget* panelForm_ = nullptr;

    // timers (owned by the base)
    QTimer* tmrPolling_ = nullptr;
    QTimer* tmrJ_ = nullptr;
    QTimer* tmrMj_ = nullptr;
    QTimer* tmrKeyPressed_ = nullptr;
    QTimer* tmrInfoToggle_ = nullptr;

    // the instruments
    InstrumentVerbindung* verbindung_ = nullptr;

    // state
    bool anzeigeBereit_ = false;
    Anfrage tastenstatus_ = Anfrage::Keine;
    int distoZaehler_ = 0;
    int distoIntervall_ = 10;
    Integer offsetAktiv_ = 0;
    bool mehrpunktAktiv_ = false;
    MehrpunktRahmen* mpm_ = nullptr;
    bool mpmAngefordert_ = false;           // the frame asked for an adaptive point
    bool leistungGesperrt_ = false;         // intensity checks without the power loop
    struct {
        int mp = 1;
        double x = 0, y = 0, disto = 0;
    } mpmAlt_;                              // the MP as the frame found it
    MehrpunktMitte mpmMitte_;
    EmpfaengerAntwort mpmKanal_;            // the last point's reading
    quint32 wertFarbe_ = 0xFFFF00;

    // diagrams
    GDiagramm malerX_{true};
    GDiagramm malerY_{false};
    GPanelSatz panelsX_;
    GPanelSatz panelsY_;
    NumZoomPanel* zoomX_ = nullptr;
    NumZoomPanel* zoomY_ = nullptr;
    BereichLeiste* leisteX_ = nullptr;
    BereichLeiste* leisteY_ = nullptr;
    std::unique_ptr<GDateiBefehle> datei_;
    std::unique_ptr<AdaptMessung> adapt_;
    std::unique_ptr<QvsModus> qvs_;
    double adaptRohX_ = 0;   // sums of the unturned raw readings of the point
    double adaptRohY_ = 0;

    friend class GDiagrammFlaeche;
    friend class QvsModus;
};

} // namespace lunqar::ui
