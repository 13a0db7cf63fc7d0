#include "straightness/ui/g_datei_oeffnen.h"

#include "core/ui/dokument_befehle.h"
#include "straightness/g_datei.h"
#include "straightness/g_global.h"

namespace lunqar::ui {

bool g_DateiOeffnen(const GerArbeit& arbeit, const QString& pfad, const char* prozedur)
{
    return g_DateiLadenMitFrage(arbeit, pfad, &DokumentBefehle::umwandelnFragen, prozedur);
}

bool g_DateiOeffnen(const QString& pfad)
{
    return g_DateiOeffnen(gerArbeit(), pfad);
}

} // namespace lunqar::ui
