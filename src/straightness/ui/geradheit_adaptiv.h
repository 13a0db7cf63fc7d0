#pragma once
// Adaptive measuring in the straightness window: the reading tick collects
// receiver readings of the current MP until their mean is accurate enough in
// both axes (core/adapt_messung.h decides), then stores the mean through the
// cycle's store step as a single reading is stored, so the offset point of
// the reference kind with offsets and the distance order are honoured alike;
// a point of the multi-point frame goes to the frame, one of the
// multi-segment mode into the segment. FormAdaptFehlerG when time runs out.
// A new press of the single measurement's key ends a point of the line or
// of the segment without storing it (MessFenster::adaptEnde); that key
// stays open meanwhile, every other key and the settings wait for the end.
#include "core/adapt_messung.h"
#include "instruments/kanaele.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QProgressBar;
class QToolBar;

namespace lunqar::ui {

class FormGeradheit;

class GAdaptiv {
public:
    // fortschritt: the progress bar of the window's status bar.
    GAdaptiv(FormGeradheit& f, QProgressBar* fortschritt);
    ~GAdaptiv();

    // Clock of adaptive points (seconds, monotonic); empty for the system's.
    static std::function<double()>& uhr();

    // A request of the poll: the point begins (tmrMj on, polling off).
    void starten();
    // Tick of tmrMj.
    void tick();
    // The progress bar hidden: the point has ended (MessungBeenden).
    void ausblenden();
    // A point under way (its progress bar shown).
    bool laeuft() const;

private:
    // One reading: true when the point has ended.
    bool schritt(EmpfaengerAntwort& r);
    void fehlerZeigen();
    // Every key of the bar but the point's own disabled until the point ends.
    void leisteSperren(QToolBar* leiste, QAction* eigene);

    FormGeradheit& f_;
    QProgressBar* fortschritt_;
    std::unique_ptr<AdaptMessung> adapt_;
    double rohX_ = 0;   // sums of the unturned raw readings of the point
    double rohY_ = 0;
    QList<QPointer<QAction>> gesperrt_;   // keys that get back their state with the end
};

} // namespace lunqar::ui
