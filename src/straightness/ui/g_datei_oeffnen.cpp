#include "straightness/ui/g_datei_oeffnen.h"

#include "core/dictionary.h"
#include "core/ui/dokument_befehle.h"
#include "straightness/g_datei.h"
#include "straightness/g_global.h"

namespace lunqar::ui {

bool g_DateiOeffnen(const QString& pfad, DateiSatz_G& datei, MessKopf_G& liveKopf, const char* prozedur)
{
    LadeBefund b = g_DateiLaden(pfad, datei, liveKopf, prozedur, AltesFormat::Melden);
    if (b == LadeBefund::Umwandeln) {
        const bool ja = DokumentBefehle::umwandelnFragen(QStringLiteral("LUNQAR-") + DicText(5500),
                                                         g_UmwandelnFrage(pfad));
        b = g_DateiLaden(pfad, datei, liveKopf, prozedur, ja ? AltesFormat::Umwandeln : AltesFormat::Ablehnen);
    }
    return b == LadeBefund::Geladen;
}

bool g_DateiOeffnen(const QString& pfad)
{
    const GerArbeit a = gerArbeit();
    return g_DateiOeffnen(pfad, *a.datei, *a.kopf);
}

} // namespace lunqar::ui
