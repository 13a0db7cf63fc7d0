#include "straightness/g_global.h"

#include "core/app_state.h"
#include "core/profile.h"

namespace lunqar {

namespace {
SharedRecords& r()
{
    return app().records;
}
} // namespace

double g_MPPosition(int i)
{
    return g_MPPosition(r().GerKopf, i);
}

double g_RefWert(int i, const AchsDaten_G& achse)
{
    return g_RefWert(i, achse, r().GerKopf);
}

void g_AbweichungBerechnen(int messart, const AchsDaten_G& achse, MPFeld& d)
{
    g_AbweichungBerechnen(messart, achse, d, r().GerKopf, app().MassArt);
}

void g_BereichBerechnen(const MessKopf_G& kopf, const AchsDaten_G& achse, double& bereich)
{
    g_BereichBerechnen(kopf, achse, bereich, r().GerKopf, app().MassArt);
}

bool g_MessungInit()
{
    const QString refMeth = GetProfile(QStringLiteral("MessInfo_G"), QStringLiteral("REF_METH"), QStringLiteral("1"));
    return g_MessungInit(r().GerKopf, r().GerX, r().GerY, r().GerDisto, refMeth);
}

void g_PosAusDistanz()
{
    g_PosAusDistanz(r().GerKopf, r().GerDisto);
}

bool g_DateiSpeichern(QString& pfad, const GSegmente* segmente)
{
    const bool text = IstWahr(GetProfile(QStringLiteral("LunqarInfo"), QStringLiteral("AsciiDatei"), QStringLiteral("0")));
    return g_DateiSpeichern(pfad, r().GerX, r().GerY, r().GerKopf, r().GerDatei, text, app().MassArt, segmente);
}

LadeBefund g_DateiLaden(const QString& pfad, AltesFormat altesFormat)
{
    return g_DateiLaden(pfad, r().GerDatei, r().GerKopf, "g_DateiLaden", altesFormat);
}

bool g_DateiKonvertieren(const QString& pfad)
{
    return g_DateiKonvertieren(pfad, r().GerDatei);
}

bool g_AsciiDateiSpeichern(const QString& pfad, const GSegmente* segmente)
{
    return g_AsciiDateiSpeichern(pfad, r().GerX, r().GerY, r().GerKopf, app().MassArt, segmente);
}

} // namespace lunqar
