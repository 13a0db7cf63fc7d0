#pragma once
// The measuring cycle of the straightness window: the poll's key handling,
// the single measurement with its pause and step, the precision and quick
// adjustments on the 15 ms timer, storing a reading in the current MP (the
// distance order, the offset point of the reference kind with offsets), the
// intensity check, going online and the receiver's key line. Its decisions
// are pure code in straightness/g_messzyklus.h; this unit drives the timers
// and controls of FormGeradheit, which forwards its ticks and measuring keys
// here. The adaptive point (GAdaptiv) and the multi-point frame (GMehrpunkt)
// store through it.
//
// Measuring keys: a key pressed while the window measures or a request
// waits is not taken (MessFenster::messTaste: a beep); a single or adaptive
// measurement disables them meanwhile. Only the adjustment keys act during
// an adjustment, and end it, as the receiver's key J does. The key of a
// single measurement (XYMP1, Ctrl+M, the receiver's M, the key line) stays
// open during an adaptive point: a new press ends it without storing, the
// next starts it again (GAdaptiv).
#include "core/records_g.h"
#include "instruments/kanaele.h"
#include "instruments/mess_anfrage.h"
#include "straightness/ui/geradheit_befehle.h"


namespace lunqar::ui {

class FormGeradheit;

class GZyklus {
public:
    explicit GZyklus(FormGeradheit& f);

    // Ticks forwarded by the window.
    void pollingTick();
    void justageTick();
    void tasteLoslassen();
    // The receiver's key line went to held.
    void tasteLeitung();
    // M_ZQKOnline: the window online (its key line, its polling).
    void onlineGehen();

    // XYMP1, XYMPN, XYMPNN (and their menus and shortcuts).
    void anfrageTaste(GTaste t);
    // OFFSET at REF2: the offset point of the reference kind with offsets is
    // measured by the next poll. False (with a beep) anywhere else.
    bool offsetStarten();
    // A new or loaded measurement: no offset point pending.
    void offsetZuruecksetzen() { offsetAktiv_ = 0; }
    void setDistoIntervall(int n) { distoIntervall_ = n; }

    // A measurement runs (an adjustment, an adaptive point) or a request waits.
    bool misst() const;
    // A single or adaptive measurement begins (true): its keys take nothing
    // and its menu commands are disabled until it has ended, but the single
    // measurement's of an adaptive point that its key ends (durchTaste);
    // false gives the menu commands back (messungBeenden() does both).
    void messTastenSperren(bool an, bool durchTaste = false);
    // The settings (M_EinrichtInfo) wait for the end of an adaptive point or
    // an adjustment: they may change the filter, the mounting and the line.
    void einrichtenSperren(bool an);
    // A new adaptive point asked for by the press that ended the last one.
    void neuerPunkt() { anfrageSetzen(Anfrage::Einzel); }
    // An adjustment or adaptive point runs.
    enum class Lauf { Keiner, Justage, Adaptiv };
    Lauf lauf() const { return lauf_; }
    void adaptivBegonnen() { lauf_ = Lauf::Adaptiv; }

    // A reading of a request stored in the current MP with its pause, beeps
    // and step; the intensity judged without the power loop when
    // ohneLeistung (a centre that a fresh reading would replace).
    void mpUebernehmen(EmpfaengerAntwort& r, bool ohneLeistung = false);
    // The store step every reading of the MP goes through; false when
    // nothing was stored (order refused, outside the line).
    bool mpSpeichern(EmpfaengerAntwort& r);
    // The distance reading of the MP into its position (distance meter on).
    void distanzSichern();
    // The box of a distance that breaks the order at MP a (the MP is emptied by the caller).
    void distanzOrdnungMelden(int a);
    // The end of every measurement: keys, cursor, timers, polling again.
    void messungBeenden();
    // The intensity check of every reading: true when it may be used.
    bool pruefeIntensitaet(EmpfaengerAntwort& r);

private:
    void einzelMessung();
    void praezisionStarten();
    void schnellStarten();
    void justageWert(EmpfaengerAntwort& r);
    void anfrageSetzen(Anfrage a);

    FormGeradheit& f_;
    int distoZaehler_ = 0;
    int distoIntervall_ = 10;
    Integer offsetAktiv_ = 0;
    bool leistungGesperrt_ = false;   // intensity checks without the power loop
    Lauf lauf_ = Lauf::Keiner;
    // The quick adjustment's parameter character while it runs, else empty:
    // its readings carry it in place of the header's code.
    QString schnellCode_;
};

} // namespace lunqar::ui
