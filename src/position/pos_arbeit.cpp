/*
 * Points a PosArbeit at the Pos* members of a set of records. The pointers stay valid only while
 * that SharedRecords lives, and the unit system is copied in as it is at the call.
 */
#include "position/pos_arbeit.h"

#include "core/app_state.h"

namespace lunqar {

PosArbeit posArbeit(SharedRecords& r, int massArt)
{
    return PosArbeit{.kopf = &r.PosKopf,
                     .x = &r.PosX,
                     .y = &r.PosY,
                     .z = &r.PosZ,
                     .punkteX = &r.PosPunkteX,
                     .punkteY = &r.PosPunkteY,
                     .punkteZ = &r.PosPunkteZ,
                     .zeit = &r.PosZeit,
                     .datei = &r.PosDatei,
                     .massArt = massArt};
}

PosArbeit posArbeit()
{
    return posArbeit(app().records, app().MassArt);
}

} // namespace lunqar
