#pragma once
// The multi-point centre determination of the straightness window (key
// XYMPKMP): the receiver is read in 3 or 18 positions turned about the beam
// (one "M" reading or one adaptive point each) in the frame of
// core/ui/mehrpunkt_rahmen.h on core/mehrpunkt.h; the centre of those
// readings is shown and, once accepted, stored as the current MP's reading
// through the cycle's store step (turned by the mounting once, the offset
// point of the reference kind with offsets honoured). The MP cannot change
// while the frame is open; cancelling gives it back what it held when the
// frame opened.
#include "core/mehrpunkt.h"
#include "core/records_g.h"
#include "instruments/kanaele.h"
#include "straightness/ui/geradheit_befehle.h"

class QWidget;

namespace lunqar::ui {

class FormGeradheit;
class MehrpunktRahmen;

class GMehrpunkt {
public:
    // flaeche: the X diagram, which the frame stands on.
    GMehrpunkt(FormGeradheit& f, QWidget* flaeche);

    MehrpunktRahmen* rahmen() const { return mpm_; }
    bool offen() const { return aktiv_; }

    // XYMPKMP.
    void taste();
    // A key that must wait while the frame is open.
    bool sperrt(GTaste t) const;
    // The poll with the frame open: true when it measures nothing now (keys,
    // key line and menus do not measure; the frame's adaptive point does).
    bool pollFiltern();
    // The frame asked for its adaptive point, which the next poll tick starts.
    bool angefordert() const { return aktiv_ && angefordert_; }
    // An adaptive point's mean (unturned raw counts) for the frame.
    void adaptPunkt(const EmpfaengerAntwort& mittel);
    // After an adaptive point has ended.
    void nachAdapt();
    // A new measurement or settings: the frame's point count back to its start.
    void zuruecksetzen();

private:
    void start();
    void klick(int index);
    void punktMessen();
    void naechster(double x, double y);   // a point in receiver axes, mm
    void mitte();
    void uebernehmen();
    void rahmenZu();
    void schliessen();
    void abbrechen();

    FormGeradheit& f_;
    MehrpunktRahmen* mpm_ = nullptr;
    bool aktiv_ = false;
    bool angefordert_ = false;   // the frame asked for an adaptive point
    struct {
        int mp = 1;
        MPFeld x{}, y{};         // whole: a count the store raised goes back too
        double disto = 0;
    } alt_;                      // the MP and the axes as the frame found them
    MehrpunktMitte mitte_;
    EmpfaengerAntwort kanal_;    // the last point's reading
};

} // namespace lunqar::ui
