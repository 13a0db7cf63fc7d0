#include "instruments/kanaele.h"

namespace lunqar {

InstrumentZustand& instrumente()
{
    static InstrumentZustand zustand;
    return zustand;
}

} // namespace lunqar
