/*
 * Opens a straightness file: one overload hands the loader the document commands' conversion
 * question, the other applies it to the program's working file and header.
 */
#include "straightness/ui/g_datei_oeffnen.h"

#include "core/ui/dokument_befehle.h"
#include "straightness/g_datei.h"
#include "straightness/g_global.h"

namespace lunqar::ui {

bool g_DateiOeffnen(const QString& pfad, DateiSatz_G& datei, MessKopf_G& liveKopf, const char* prozedur)
{
    return g_DateiLadenMitFrage(pfad, datei, liveKopf, &DokumentBefehle::umwandelnFragen, prozedur);
}

bool g_DateiOeffnen(const QString& pfad)
{
    const GerArbeit a = gerArbeit();
    // Both pointers of the working records are dereferenced, so gerArbeit() must supply them.
    return g_DateiOeffnen(pfad, *a.datei, *a.kopf);
}

} // namespace lunqar::ui
