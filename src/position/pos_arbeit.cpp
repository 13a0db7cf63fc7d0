#include "position/pos_arbeit.h"

#include "core/app_state.h"

namespace lunqar {

PosArbeit posArbeit(SharedRecords& r, int massArt)
{
    return PosArbeit{&r.PosKopf,     &r.PosX,     &r.PosY,     &r.PosPunkteX, &r.PosPunkteY,
                     &r.PosPunkteZ, &r.PosZeit, &r.PosDatei, massArt};
}

PosArbeit posArbeit()
{
    return posArbeit(app().records, app().MassArt);
}

} // namespace lunqar
