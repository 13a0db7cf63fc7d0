/*
 * Binds each straightness routine to the running program. gerArbeit gathers pointers into
 * app().records and the current app().MassArt, and each wrapper builds that context again on every
 * call, so the routines read and write the shared records directly.
 */
#include "straightness/g_global.h"

#include "core/einstellungen.h"
#include "core/app_state.h"
#include "core/profile.h"

namespace lunqar {

GerArbeit gerArbeit()
{
    SharedRecords& g = app().records;
    // The context holds addresses, not copies, so whatever a routine writes lands in GerKopf,
    // GerX, GerY, GerDisto or GerDatei itself.
    return GerArbeit{&g.GerKopf, &g.GerX, &g.GerY, &g.GerDisto, &g.GerDatei, app().MassArt};
}

double g_MPPosition(int i)
{
    return g_MPPosition(*gerArbeit().kopf, i);
}

double g_RefWert(int i, const AchsDaten_G& achse)
{
    return g_RefWert(i, achse, *gerArbeit().kopf);
}

void g_AbweichungBerechnen(int messart, const AchsDaten_G& achse, MPFeld& d)
{
    const GerArbeit a = gerArbeit();
    g_AbweichungBerechnen(messart, achse, d, *a.kopf, a.massArt);
}

void g_BereichBerechnen(const MessKopf_G& kopf, const AchsDaten_G& achse, double& bereich)
{
    const GerArbeit a = gerArbeit();
    g_BereichBerechnen(kopf, achse, bereich, *a.kopf, a.massArt);
}

bool g_MessungInit()
{
    const QString refMeth = einstellungText(E::G::REF_METH);
    return g_MessungInit(gerArbeit(), refMeth);
}

void g_PosAusDistanz()
{
    const GerArbeit a = gerArbeit();
    g_PosAusDistanz(*a.kopf, *a.disto);
}

bool g_DateiSpeichern(QString& pfad, const GSegmente* segmente)
{
    // The setting is read at every save, so a change to AsciiDatei takes effect with the next
    // save.
    const bool text = IstWahr(einstellungText(E::AsciiDatei));
    return g_DateiSpeichern(gerArbeit(), pfad, text, segmente);
}

LadeBefund g_DateiLaden(const QString& pfad, AltesFormat altesFormat)
{
    // The procedure name is passed explicitly so that box titles read g_DateiLaden; the found
    // version is not asked for.
    return g_DateiLaden(gerArbeit(), pfad, "g_DateiLaden", altesFormat);
}

bool g_DateiKonvertieren(const QString& pfad)
{
    return g_DateiKonvertieren(pfad, *gerArbeit().datei);
}

bool g_AsciiDateiSpeichern(const QString& pfad, const GSegmente* segmente)
{
    return g_AsciiDateiSpeichern(gerArbeit(), pfad, segmente);
}

} // namespace lunqar
