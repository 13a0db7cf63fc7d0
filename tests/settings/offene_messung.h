#pragma once
// An open measurement for the settings dialogs' questions: a window that is
// idle and does nothing when the dialog frees or brings back its
// instruments, and a straightness measurement of five points with a reading
// at the first, in the shared records.
#include "core/app_state.h"
#include "core/leerwert.h"
#include "core/offene_fenster.h"
#include "straightness/mp_positionen.h"

namespace lunqar::test {

class StillesFenster : public OffenesFenster {
public:
    bool untaetig() const override { return true; }
    void instrumenteFreigeben() override {}
    void instrumenteWiederOnline() override {}
    void nachVorn() override {}
};

// Five points over 1,000 mm, filter 1, mounting 1; X and Y read 5 at the
// first point and nothing elsewhere.
inline void geradheitMitLesung(SharedRecords& r)
{
    r.GerKopf.MPBlock.AnzMPs = 5;
    r.GerKopf.MPBlock.Distanz = 1000.0;
    r.GerKopf.MPBlock.MPAbstand = 250.0;
    r.GerKopf.KameraPort.Filter = "1";
    r.GerKopf.KameraPort.Montage = 1;
    gs_MPPositionenSetzen(r.GerKopf);
    for (auto* a : {&r.GerX, &r.GerY}) {
        a->Werte.fill(LeerWert);
        a->Werte[0] = 5;
    }
}

} // namespace lunqar::test
