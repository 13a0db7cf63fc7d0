#pragma once
// The environment analysis window: records the stability of a set-up in a
// 31-second run of receiver readings, shows them as an XY scatter with their
// statistics, and turns their spread into the parameters of adaptive
// measuring, saved with one click into the straightness, parallelism and
// squareness settings. A top-level window the main window shows maximised
// and modal over itself (F7).
//
// Life of the window: created (captions, layout, timers stopped), the
// one-time set-up when first shown (a new document from the settings, or the
// position file buffer taken over), online with the receiver on its own
// channel record and polling every 31 ms. Closing takes two steps and asks
// nothing: the window has no files.
//
// The run's clock, the curves, the slider and the save are pure code
// (position/umgebung_analyse.h); the series and its display are those of the
// position window (position_reihe.h, position_anzeige.h, the scatter).
#include "instruments/kanaele.h"
#include "position/position_zyklus.h"
#include "position/umgebung_analyse.h"
#include "position/ui/reihen_fenster.h"
#include "position/ui/reihen_spalte.h"

#include <QHash>
#include <QString>
#include <array>

class QAction;
class QFrame;
class QLabel;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QToolBar;

namespace lunqar::ui {

class FormUmgebungsAnalyse : public ReihenFenster {
    Q_OBJECT
public:
    explicit FormUmgebungsAnalyse(QWidget* parent = nullptr);
    ~FormUmgebungsAnalyse() override;

    static FormUmgebungsAnalyse* offen();
    // The clock of the run: `sekunden` a monotonic clock, `jetzt` the date
    // and time stamped on each reading. Tests set their own before the
    // window is made.
    static OUhr& uhr();

    // --- commands ---------------------------------------------------------------
    void tasteGedrueckt(const QString& key) override;   // tbrPosition by key
    // M_ZQKOnline: a run in progress ends, evaluated, before its port is reopened.
    void onlineGehen() override;
    void neuesDokument();
    void dateiUebernehmen();
    void einstellungenUebernehmen();
    void aktualisieren(int flag) override;
    void setOffset(bool an);
    void messreiheLoeschen();
    void sliderGeaendert(int p);                  // SliderAdaption
    void werteSpeichern();                        // CmdWerteSave
    void prioGeklickt();                          // OptPrio(0), OptPrio(1)

    // --- state, for the main window and the tests -------------------------------
    bool laeuft() const { return lauf_.laeuft; }
    const EmpfaengerAntwort& analyseKanal() const { return analyseKanal_; }
    QFrame* frmAdaptSet() const { return frmAdaptSet_; }
    QSlider* slider() const { return slider_; }
    QPushButton* cmdWerteSave() const { return cmdWerteSave_; }
    QRadioButton* optPrio(int i) const { return optPrio_[size_t(i)]; }
    QProgressBar* fortschritt() const { return adaptProgress_; }
    const UKurven& kurven() const { return kurven_; }
    const UWerte& werte() const { return werte_; }
    const ULauf& lauf() const { return lauf_; }

signals:
    // The run's progress bar got a new value.
    void fortschrittGeaendert(int wert);
    // A run ended: evaluated (curves shown or not) or abandoned.
    void laufBeendet(bool ausgewertet);

protected:
    void ersteEinrichtung() override;
    void starten(OStart s) override;
    void justageTick() override;
    bool untaetig() const override;
    void instrumenteFreigeben() override;

private:
    void baueMenues();
    void baueWerkzeugleiste(QWidget* client);
    void baueDiagramm(QWidget* client);
    void baueAdaptRahmen();
    void baueVerbindung(QWidget* client);
    void setCaptions();

    void einzelMessung();
    void laufStarten();
    void laufAuswerten();
    void laufAbbrechen();
    void laufEndeGemeinsam();
    void neuerMesswert(EmpfaengerAntwort& r);
    void setWertFarbe(quint32 farbe);
    void anzeigeAktualisieren();
    void statistikStandard();
    void rahmenVerstecken();

    // widgets
    QWidget* statistik_ = nullptr;
    ReihenSpalte spalte_;
    QLabel* zoomX_ = nullptr;
    QLabel* zoomY_ = nullptr;
    QLabel* mpTotal_ = nullptr;
    QLabel* maxFx_ = nullptr;
    QLabel* maxFy_ = nullptr;
    QProgressBar* adaptProgress_ = nullptr;
    QFrame* frmAdaptSet_ = nullptr;
    QLabel* lblPrio_ = nullptr;
    std::array<QRadioButton*, 2> optPrio_{};
    std::array<QLabel*, 3> panelFx_{};
    QSlider* slider_ = nullptr;
    QLabel* lblAA_ = nullptr;
    QPushButton* cmdWerteSave_ = nullptr;

    EmpfaengerAntwort analyseKanal_;

    // state
    bool abbruchAngefordert_ = false;
    ULauf lauf_;
    UKurven kurven_;
    UWerte werte_;
};

} // namespace lunqar::ui
