/*
 * Picks the base-line or measuring-line tolerance set by line number and copies it into both axes'
 * statistics blocks.
 */
#include "parallelism/p_toleranzen.h"

namespace lunqar {

void p_ToleranzenUebernehmen(ParArbeit& a)
{
    const bool basis = a.kopf->LinienKopf_P.LinienNr == 1;
    a.x->StatBlock_P.TolWerte_P = basis ? a.datei->X.TolBasis : a.datei->X.TolML;
    a.y->StatBlock_P.TolWerte_P = basis ? a.datei->Y.TolBasis : a.datei->Y.TolML;
}

} // namespace lunqar
