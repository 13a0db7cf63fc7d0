#pragma once
// The measuring cycle of the parallelism and squareness window: the poll's
// key handling, the single measurement with its pause and step, the precision
// and quick adjustments on the 15 ms timer, adaptive points with their
// progress bar and adaptation-error dialog, the intensity check with the
// power loop, the automatic line change, and the line commands that work on
// the readings (delete the current line, a straightness file as the
// reference line). The decisions are pure code in parallelism/p_messzyklus.h
// and core/adapt_messung.h; this unit drives the timers and widgets of
// FormParallel, which forwards its ticks and measuring commands here.
#include "core/adapt_messung.h"
#include "core/ui/messfenster.h"
#include "instruments/kanaele.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QProgressBar;
class QLabel;

namespace lunqar::ui {

class FormParallel;

class PZyklus : public QObject {
    Q_OBJECT
public:
    // Waits in seconds; the tests shorten them.
    struct Pausen {
        double nachMP = 1.5;       // after a stored single reading, before the step
        double keinStrahl = 1.0;   // a multi-point reading without a beam
    };
    static Pausen& pausen();
    // The clock of adaptive points; empty: the monotonic clock. Tests drive it.
    static std::function<double()>& adaptUhr();

    explicit PZyklus(FormParallel& f);
    ~PZyklus() override;

    // After every set-up of the window: filter, direction, power, direction key.
    void eingerichtet();

    // Toolbar keys and menus of the cycle; false when the key is not one of them.
    bool knopf(const QString& key);
    bool menue(const QString& name);

    // Ticks forwarded by the window.
    void pollingTick();
    void justageTick();
    void adaptTick();
    void tasteLeitung();
    void messungBeenden();
    bool untaetig() const;

    // What the tests and the multi-point frame look at.
    quint32 wertFarbe() const { return wertFarbe_; }
    bool autoML() const;
    bool letzterMPGemessen() const { return letzterMPGemessen_; }
    QProgressBar* adaptProgress() const { return adaptProgress_; }
    const AdaptMessung* adapt() const { return adapt_.get(); }
    QString diagnoseZeile2() const;

    // The pieces the multi-point frame shares.
    bool pruefeIntensitaet(EmpfaengerAntwort& r);
    void intensitaetAnzeigen(EmpfaengerAntwort& r);
    void mpUebernehmen(EmpfaengerAntwort& r);
    void setWertFarbe(quint32 rgb);
    // Set while the multi-point frame is open: the poll ignores L, R, J, M and
    // a finished adaptive point feeds the frame instead of stepping.
    std::function<bool()> mehrpunktAktiv;
    std::function<void()> mehrpunktNaechster;     // an adaptive point is stored
    std::function<void()> mehrpunktAdaptFertig;   // the adaptive measurement has ended

    // Line commands.
    void linieLoeschen();
    void geradheitImportieren();
    // The import of a chosen file (the file dialog is the only difference).
    bool geradheitImportieren(const QString& pfad);

private:
    // Start of a tick of tmrJ or tmrMj: its timer and the poll stopped, a J
    // reading taken within the returned transaction. None when the window is
    // closing or the receiver failed (its recovery has run).
    std::optional<MessFenster::Transaktion> jLesung(MessFenster::Uhr eigene);
    void zustandZeigen(const EmpfaengerAntwort& r);
    void einzelMessung();
    void praezisionStarten();
    void schnellStarten();
    void adaptStarten();
    // One adaptive reading: true when the point has ended.
    bool adaptSchritt(EmpfaengerAntwort& r);
    void adaptFehlerZeigen(bool& weiter);
    void justageWert(EmpfaengerAntwort& r);
    void mpSpeichern(EmpfaengerAntwort& r);
    void wertPanelsLeer();
    void montageUndFilterZeigen();
    void messKnoepfeFrei();
    void latchNeu();

    FormParallel& f_;
    quint32 wertFarbe_ = 0xFFFF00;
    bool letzterMPGemessen_ = false;
    std::unique_ptr<AdaptMessung> adapt_;
    QProgressBar* adaptProgress_ = nullptr;
};

} // namespace lunqar::ui
