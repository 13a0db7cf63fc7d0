#pragma once
// The position measuring window: series of up to 29,999 receiver readings as
// an XY scatter with running statistics. It is a top-level window that the
// main window shows maximised and modal over itself.
//
// Life of the window: created (captions, layout, timers stopped), the one-time
// set-up when first shown (a new measurement, or taking over the file buffer
// PosDatei when DateiStatus of PosKopf is not 0), online with the receiver and
// polling every 31 ms. Closing takes two steps (core/ui/messfenster.h).
//
// What it shares with the environment analysis (the scatter, the receiver's
// connection, the poll, going online, the key latch) is ReihenFenster
// (position/ui/reihen_fenster.h). The cycle's decisions are pure code
// (position/position_zyklus.h), the display's numbers too
// (position/position_anzeige.h); the document commands are
// position/ui/datei_befehle.h.
#include "instruments/kanaele.h"
#include "position/position_text.h"
#include "position/position_zyklus.h"
#include "position/ui/reihen_fenster.h"

#include <QHash>
#include <QString>
#include <array>
#include <memory>

class QAction;
class QLabel;
class QMenuBar;
class QSlider;
class QToolBar;
class QFrame;

namespace lunqar::ui {

class MainWindow;
class ODateiBefehle;

class FormPosition : public ReihenFenster {
    Q_OBJECT
public:
    explicit FormPosition(QWidget* parent = nullptr);
    ~FormPosition() override;

    static FormPosition* offen();

    // The clock of the cycle (tests set their own before the window is made).
    static OUhr& uhr();

    // --- commands ---------------------------------------------------------------
    void tasteGedrueckt(const QString& key) override;   // tbrPosition by key
    void bereichTaste(const QString& key);        // tbrXYBereich by key
    void neuesDokument();
    void dateiUebernehmen();
    void einstellungenUebernehmen();
    void aktualisieren(int flag) override;
    void setOffset(bool an);
    void gitterUmschalten();                      // M_Gitter
    void numZoomUmschalten();                     // M_xyNumZoom, NZOOM
    ODateiBefehle& dateiBefehle() { return *datei_; }

    // --- state, for the main window and the tests -------------------------------
    QAction* bereichKnopf(const QString& key) const { return bereichKnoepfe_.value(key); }
    QToolBar* bereichLeiste() const { return tbrXYBereich_; }

protected:
    void ersteEinrichtung() override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void starten(OStart s) override;
    void justageTick() override;
    bool schliessenBestaetigt() override;
    bool untaetig() const override;
    void instrumenteFreigeben() override;

private:
    void baueMenues();
    void baueWerkzeugleisten();
    void baueDiagramm(QWidget* client);
    void baueVerbindung(QWidget* client);
    void setCaptions();
    void timerIntervalle();

    void einzelMessung();
    void messungStarten(bool schnell);
    void messungBeenden();
    void neuerMesswert(EmpfaengerAntwort& r);
    void setWertFarbe(quint32 farbe);
    void wertPanelsLeer();
    void zeigeAblaufInfo();
    void anzeigeAktualisieren();
    void setStatistikModus();
    void statistikTaste(const QString& key);
    void uhrTick();
    void montageUndFilterZeigen();
    void einstellungenNachDialog();

    // widgets
    QToolBar* tbrXYBereich_ = nullptr;
    QHash<QString, QAction*> bereichKnoepfe_;
    QWidget* statistik_ = nullptr;
    QLabel* wertX_ = nullptr;
    QLabel* wertY_ = nullptr;
    QLabel* wertZ_ = nullptr;
    QLabel* zoomX_ = nullptr;
    QLabel* zoomY_ = nullptr;
    QLabel* labelXmm_ = nullptr;
    QLabel* labelYmm_ = nullptr;
    QLabel* messPkt_ = nullptr;
    QLabel* mpTotal_ = nullptr;
    QLabel* zeit_ = nullptr;
    std::array<QLabel*, 3> statX_{};
    std::array<QLabel*, 3> statY_{};
    QLabel* messRate_ = nullptr;
    QLabel* mpsStart_ = nullptr;
    std::array<QLabel*, 3> panelZeit_{};
    std::array<QSlider*, 3> slider_{};
    std::array<QLabel*, 6> sliderLabel_{};
    QTimer* tmrUhr_ = nullptr;

    std::unique_ptr<ODateiBefehle> datei_;
    DynaDatei dyna_;

    // state
    OMessLauf lauf_;
    int distoIntervall_ = 10;
    int mpsProStart_ = -1;        // points per start, set by the set-up, a file or the settings
    quint32 wertFarbe_ = 0xFFFF00;
};

// The main window's command M_Position (F6, key "Position") through its
// command table: a new measurement in the position window, modal in the work
// area (the open one to the front). nullptr when refused.
FormPosition* positionOeffnen(MainWindow& fenster);
// The "O" row of the main window's open command: the chosen file loaded and
// shown; a refused file shows no window. An open window takes the file itself.
void positionDateiOeffnen(MainWindow& fenster, const QString& pfad);
// Attaches the position window to the table's "Position" row and its loader
// to the "O" row of the open command.
void wirePosition(MainWindow& fenster);

} // namespace lunqar::ui
