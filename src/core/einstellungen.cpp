#include "core/einstellungen.h"

#include "core/default_settings.h"
#include "core/formate.h"
#include "core/profile.h"
#include "core/settings_store.h"

#include <algorithm>
#include <cmath>

namespace lunqar {

namespace {

using T = EinstellTyp;

// A row kept per measurement kind.
constexpr Einstellung jeArt(const char* stamm, const char* schluessel, T typ, const char* vorgabe,
                            double min = 0, double max = 0)
{
    return {stamm, schluessel, typ, vorgabe, min, max, true, false};
}

// A row the default tree writes.
constexpr Einstellung baum(const char* schluessel, T typ, const char* vorgabe, double min = 0, double max = 0)
{
    return {"LunqarInfo", schluessel, typ, vorgabe, min, max, false, true};
}

} // namespace

namespace sektion {
const char* const LunqarInfo = "LunqarInfo";
const char* const MessInfoG = "MessInfo_G";
} // namespace sektion

const std::vector<SektionInfo>& StandardSektionen()
{
    static const std::vector<SektionInfo> s = {
        {sektion::LunqarInfo, "AllgemeineDaten"},
        {sektion::MessInfoG, "GeradheitsmessungsDaten"},
        {"Toleranz_G", "GeradheitsmessungsDaten"},
        {"DruckInfo_G", "GeradheitsmessungsDaten"},
        {"MessInfo_O", "PositionsmessungsDaten"},
        {"DruckInfo_O", "PositionsmessungsDaten"},
        {"MessInfo_P", "ParallelmessungsDaten"},
        {"Bezugslinie_P", "ParallelmessungsDaten"},
        {"Messlinie_P", "ParallelmessungsDaten"},
        {"Toleranz_P", "ParallelmessungsDaten"},
        {"DruckInfo_P", "ParallelmessungsDaten"},
        {"MessInfo_R", "RechtwinkelmessungsDaten"},
        {"Bezugslinie_R", "RechtwinkelmessungsDaten"},
        {"Messlinie_R", "RechtwinkelmessungsDaten"},
        {"Toleranz_R", "RechtwinkelmessungsDaten"},
        {"DruckInfo_R", "RechtwinkelmessungsDaten"},
        {"ToleranzBezugslinie_P", "ParallelmessungsDaten"},
        {"ToleranzMesslinie_P", "ParallelmessungsDaten"},
        {"ToleranzParallel_P", "ParallelmessungsDaten"},
        {"ToleranzBezugslinie_R", "RechtwinkelmessungsDaten"},
        {"ToleranzMesslinie_R", "RechtwinkelmessungsDaten"},
        {"ToleranzParallel_R", "RechtwinkelmessungsDaten"},
    };
    return s;
}

namespace E {

// In the order the default tree writes them. PfadMessFile is read with an
// empty default (the measurement folder beside the program, MessDateiOrdner);
// the tree writes that folder.
const Einstellung FirmaName = baum("FirmaName", T::Text, "");
const Einstellung AsciiDatei = baum("AsciiDatei", T::Wahr, "-1");
const Einstellung NKStellen = baum("NKStellen", T::Ganz, "2", 0, 3);
const Einstellung DistoBaudRate = baum("DistoBaudRate", T::Ganz, "0", 0, 2);
const Einstellung BaudRate = baum("BaudRate", T::Ganz, "2", 0, 2);
const Einstellung DistoIntervall = baum("DistoIntervall", T::Ganz, "1", 1, 32767);
const Einstellung LaserPowerControl = baum("LaserPowerControl", T::Wahr, "0");
const Einstellung DistoPortNr = baum("DistoPortNr", T::Ganz, "5", -32768, 32767);
const Einstellung Version = baum("Version", T::Text, kSettingsVersion);
const Einstellung DistoON = baum("DistoON", T::Wahr, "0");
const Einstellung WinkelRichtung = baum("WinkelRichtung", T::Text, "CCW");
const Einstellung PortNr = baum("PortNr", T::Ganz, "4", 1, 16);
const Einstellung PfadMessFile = baum("PfadMessFile", T::Text, "");
const Einstellung KameraID = baum("KameraID", T::Text, "0");
const Einstellung MessEbene = baum("MessEbene", T::Text, "X");
const Einstellung Sprache = baum("Sprache", T::Ganz, "1", 0, 7);
const Einstellung PentaFehler = baum("PentaFehler", T::Zahl, "0");
const Einstellung LevelPortNr = baum("LevelPortNr", T::Ganz, "99", -32768, 32767);
const Einstellung NormInt_Laser = baum("NormInt_Laser", T::Ganz, "88", 0, 100);
const Einstellung MassArt = baum("MassArt", T::Ganz, "0", 0, 1);
// Not in the default tree.
const Einstellung LevelBaudRate{"LunqarInfo", "LevelBaudRate", T::Ganz, "2", 0, 2};
const Einstellung LUNQAR_Serial{"LunqarInfo", "LUNQAR_Serial", T::Text, ""};
const Einstellung TCP_Port{"LunqarInfo", "TCP_Port", T::Ganz, "9522", 1, 9999};
const Einstellung TCP_Adresse{"LunqarInfo", "TCP_Adresse", T::Text, "127.0.0.1"};

namespace G {
const Einstellung Bezeichnung{"MessInfo_G", "Bezeichnung", T::Text, "?"};
const Einstellung Bediener{"MessInfo_G", "Bediener", T::Text, "?"};
const Einstellung Kommentar{"MessInfo_G", "Kommentar", T::Text, "?"};
const Einstellung AnzMPs{"MessInfo_G", "AnzMPs", T::Ganz, "11", 2, 250};
const Einstellung Distanz{"MessInfo_G", "Distanz", T::Zahl, "2000.0", 100, 60000};
const Einstellung Aeq_Distanz{"MessInfo_G", "Aeq_Distanz", T::Zahl, "500.0", 5, 60000};
const Einstellung AnzSegment{"MessInfo_G", "AnzSegment", T::Ganz, "1", -32768, 32767};
const Einstellung AnzMP_Segment{"MessInfo_G", "AnzMP_Segment", T::Ganz, "1", -32768, 32767};
const Einstellung AnzMP_Ueberlappung{"MessInfo_G", "AnzMP_Ueberlappung", T::Ganz, "1", -32768, 32767};
const Einstellung QVS_ON{"MessInfo_G", "QVS_ON", T::Wahr, "0", 0, 0, false, true};
const Einstellung AutoAdapt{"MessInfo_G", "AutoAdapt", T::Wahr, "-1"};
const Einstellung Beta5{"MessInfo_G", "Beta5", T::Wahr, "-1"};
const Einstellung Beta1{"MessInfo_G", "Beta1", T::Wahr, "0"};
const Einstellung BiDi_Messen{"MessInfo_G", "BiDi_Messen", T::Wahr, "0"};
const Einstellung Filter{"MessInfo_G", "Filter", T::Ganz, "2", 0, 4};
const Einstellung MessZeitMax{"MessInfo_G", "MessZeitMax", T::Ganz, "12", 5, 99};
const Einstellung MessZeitMin{"MessInfo_G", "MessZeitMin", T::Ganz, "6", 5, 99};
const Einstellung Montage{"MessInfo_G", "Montage", T::Ganz, "0", 0, 3};
const Einstellung REF_METH{"MessInfo_G", "REF_METH", T::Ganz, "1", 0, 2};
// Written as "SFAK", as the settings dialogs always wrote it; names compare
// without case, so the windows read the same value.
const Einstellung SFak{"MessInfo_G", "SFAK", T::Ganz, "1", 1, 3};
const Einstellung X_Genauigkeit{"MessInfo_G", "X_Genauigkeit", T::Zahl, "0.01"};
const Einstellung Y_Genauigkeit{"MessInfo_G", "Y_Genauigkeit", T::Zahl, "0.01"};
const Einstellung XGesamt{"Toleranz_G", "XGesamt", T::Zahl, ""};
const Einstellung YGesamt{"Toleranz_G", "YGesamt", T::Zahl, ""};
const Einstellung XWertPro{"Toleranz_G", "XWertPro", T::Zahl, ""};
const Einstellung YWertPro{"Toleranz_G", "YWertPro", T::Zahl, ""};
const Einstellung XProEinheit{"Toleranz_G", "XProEinheit", T::Zahl, ""};
const Einstellung YProEinheit{"Toleranz_G", "YProEinheit", T::Zahl, ""};
const Einstellung ToleranzBezug{"Toleranz_G", "ToleranzBezug", T::Ganz, "1", -1, 3};
const Einstellung CheckXDiagramm{"DruckInfo_G", "CheckXDiagramm", T::Wahr, "0"};
const Einstellung CheckYDiagramm{"DruckInfo_G", "CheckYDiagramm", T::Wahr, "0"};
const Einstellung CheckXTabelle{"DruckInfo_G", "CheckXTabelle", T::Wahr, "0"};
const Einstellung CheckYTabelle{"DruckInfo_G", "CheckYTabelle", T::Wahr, "0"};
} // namespace G

namespace O {
const Einstellung Bezeichnung{"MessInfo_O", "Bezeichnung", T::Text, "?"};
const Einstellung Bediener{"MessInfo_O", "Bediener", T::Text, "?"};
const Einstellung Kommentar{"MessInfo_O", "Kommentar", T::Text, "?"};
const Einstellung Filter{"MessInfo_O", "Filter", T::Ganz, "2", 0, 4};
const Einstellung Montage{"MessInfo_O", "Montage", T::Ganz, "0", 0, 3};
const Einstellung SFak{"MessInfo_O", "SFAK", T::Ganz, "1", 1, 3};
const Einstellung DynamicDatei{"MessInfo_O", "DynamicDatei", T::Wahr, "0"};
const Einstellung DynamicFileName{"MessInfo_O", "DynamicFileName", T::Text, ""};
const Einstellung CheckXYDiagramm{"DruckInfo_O", "CheckXYDiagramm", T::Wahr, "0"};
const Einstellung CheckXTabelle{"DruckInfo_O", "CheckXTabelle", T::Wahr, "0"};
const Einstellung CheckYTabelle{"DruckInfo_O", "CheckYTabelle", T::Wahr, "0"};
} // namespace O

namespace P {
const Einstellung Bezeichnung = jeArt("MessInfo", "Bezeichnung", T::Text, "?");
const Einstellung Bediener = jeArt("MessInfo", "Bediener", T::Text, "?");
const Einstellung Kommentar = jeArt("MessInfo", "Kommentar", T::Text, "?");
const Einstellung Filter = jeArt("MessInfo", "Filter", T::Ganz, "2", 0, 4);
const Einstellung Montage = jeArt("MessInfo", "Montage", T::Ganz, "0", 0, 3);
const Einstellung AutoAdapt = jeArt("MessInfo", "AutoAdapt", T::Wahr, "0");
const Einstellung Beta5 = jeArt("MessInfo", "Beta5", T::Wahr, "-1");
const Einstellung Beta1 = jeArt("MessInfo", "Beta1", T::Wahr, "0");
const Einstellung BiDi_Messen = jeArt("MessInfo", "BiDi_Messen", T::Wahr, "0");
const Einstellung MessZeitMax = jeArt("MessInfo", "MessZeitMax", T::Ganz, "10", 5, 99);
const Einstellung MessZeitMin = jeArt("MessInfo", "MessZeitMin", T::Ganz, "5", 5, 99);
const Einstellung SFak = jeArt("MessInfo", "SFAK", T::Ganz, "1", 1, 3);
const Einstellung X_Genauigkeit = jeArt("MessInfo", "X_Genauigkeit", T::Zahl, "0.01");
const Einstellung Y_Genauigkeit = jeArt("MessInfo", "Y_Genauigkeit", T::Zahl, "0.01");
const Einstellung BasisAnzMPs = jeArt("Bezugslinie", "AnzMPs", T::Ganz, "6", 2, 250);
const Einstellung BasisDistanz = jeArt("Bezugslinie", "Distanz", T::Zahl, "2500.0", 100, 60000);
const Einstellung LinieAnzMPs = jeArt("Messlinie", "AnzMPs", T::Ganz, "5", 2, 250);
const Einstellung LinieDistanz = jeArt("Messlinie", "Distanz", T::Zahl, "2000.0", 100, 60000);
const Einstellung BasisXGesamt = jeArt("ToleranzBezugslinie", "XGesamt", T::Zahl, "");
const Einstellung BasisXWertPro = jeArt("ToleranzBezugslinie", "XWertPro", T::Zahl, "");
const Einstellung BasisXProEinheit = jeArt("ToleranzBezugslinie", "XProEinheit", T::Zahl, "");
const Einstellung BasisYGesamt = jeArt("ToleranzBezugslinie", "YGesamt", T::Zahl, "");
const Einstellung BasisYWertPro = jeArt("ToleranzBezugslinie", "YWertPro", T::Zahl, "");
const Einstellung BasisYProEinheit = jeArt("ToleranzBezugslinie", "YProEinheit", T::Zahl, "");
const Einstellung LinieXGesamt = jeArt("ToleranzMesslinie", "XGesamt", T::Zahl, "");
const Einstellung LinieXWertPro = jeArt("ToleranzMesslinie", "XWertPro", T::Zahl, "");
const Einstellung LinieXProEinheit = jeArt("ToleranzMesslinie", "XProEinheit", T::Zahl, "");
const Einstellung LinieYGesamt = jeArt("ToleranzMesslinie", "YGesamt", T::Zahl, "");
const Einstellung LinieYWertPro = jeArt("ToleranzMesslinie", "YWertPro", T::Zahl, "");
const Einstellung LinieYProEinheit = jeArt("ToleranzMesslinie", "YProEinheit", T::Zahl, "");
const Einstellung ParallelXGesamt = jeArt("ToleranzParallel", "XGesamt", T::Zahl, "");
const Einstellung ParallelYGesamt = jeArt("ToleranzParallel", "YGesamt", T::Zahl, "");
const Einstellung ToleranzBezug = jeArt("Toleranz", "ToleranzBezug", T::Ganz, "1", -1, 3);
const Einstellung CheckXDiagramm = jeArt("DruckInfo", "CheckXDiagramm", T::Wahr, "0");
const Einstellung CheckYDiagramm = jeArt("DruckInfo", "CheckYDiagramm", T::Wahr, "0");
const Einstellung CheckXTabelle = jeArt("DruckInfo", "CheckXTabelle", T::Wahr, "0");
const Einstellung CheckYTabelle = jeArt("DruckInfo", "CheckYTabelle", T::Wahr, "0");
} // namespace P

} // namespace E

const std::vector<const Einstellung*>& alleEinstellungen()
{
    using namespace E;
    static const std::vector<const Einstellung*> alle = {
        &FirmaName, &AsciiDatei, &NKStellen, &DistoBaudRate, &BaudRate, &DistoIntervall, &LaserPowerControl,
        &DistoPortNr, &Version, &DistoON, &WinkelRichtung, &PortNr, &PfadMessFile, &KameraID, &MessEbene,
        &Sprache, &PentaFehler, &LevelPortNr, &NormInt_Laser, &MassArt, &LevelBaudRate, &LUNQAR_Serial,
        &TCP_Port, &TCP_Adresse,
        &G::Bezeichnung, &G::Bediener, &G::Kommentar, &G::AnzMPs, &G::Distanz, &G::Aeq_Distanz, &G::AnzSegment,
        &G::AnzMP_Segment, &G::AnzMP_Ueberlappung, &G::QVS_ON, &G::AutoAdapt, &G::Beta5, &G::Beta1,
        &G::BiDi_Messen, &G::Filter, &G::MessZeitMax, &G::MessZeitMin, &G::Montage, &G::REF_METH, &G::SFak,
        &G::X_Genauigkeit, &G::Y_Genauigkeit, &G::XGesamt, &G::YGesamt, &G::XWertPro, &G::YWertPro,
        &G::XProEinheit, &G::YProEinheit, &G::ToleranzBezug, &G::CheckXDiagramm, &G::CheckYDiagramm,
        &G::CheckXTabelle, &G::CheckYTabelle,
        &O::Bezeichnung, &O::Bediener, &O::Kommentar, &O::Filter, &O::Montage, &O::SFak, &O::DynamicDatei,
        &O::DynamicFileName, &O::CheckXYDiagramm, &O::CheckXTabelle, &O::CheckYTabelle,
        &P::Bezeichnung, &P::Bediener, &P::Kommentar, &P::Filter, &P::Montage, &P::AutoAdapt, &P::Beta5,
        &P::Beta1, &P::BiDi_Messen, &P::MessZeitMax, &P::MessZeitMin, &P::SFak, &P::X_Genauigkeit,
        &P::Y_Genauigkeit, &P::BasisAnzMPs, &P::BasisDistanz, &P::LinieAnzMPs, &P::LinieDistanz,
        &P::BasisXGesamt, &P::BasisXWertPro, &P::BasisXProEinheit, &P::BasisYGesamt, &P::BasisYWertPro,
        &P::BasisYProEinheit, &P::LinieXGesamt, &P::LinieXWertPro, &P::LinieXProEinheit, &P::LinieYGesamt,
        &P::LinieYWertPro, &P::LinieYProEinheit, &P::ParallelXGesamt, &P::ParallelYGesamt, &P::ToleranzBezug,
        &P::CheckXDiagramm, &P::CheckYDiagramm, &P::CheckXTabelle, &P::CheckYTabelle,
    };
    return alle;
}

QString Einstellung::sektionFuer(int art) const
{
    const QString s = QString::fromLatin1(sektion);
    return jeArt ? s + ArtSuffix(art) : s;
}

QString einstellungText(const Einstellung& e, int art)
{
    return GetProfile(e.sektionFuer(art), QString::fromLatin1(e.schluessel), QString::fromLatin1(e.vorgabe));
}

std::optional<QString> einstellungGespeichert(const Einstellung& e, int art)
{
    const std::optional<QString> v =
        SettingsStore::readValue(e.sektionFuer(art), QString::fromLatin1(e.schluessel));
    return v ? std::optional<QString>(v->trimmed()) : std::nullopt;
}

double vorgabeZahl(const Einstellung& e)
{
    return ProfileVal(QString::fromLatin1(e.vorgabe));
}

bool vorgabeWahr(const Einstellung& e)
{
    return IstWahr(QString::fromLatin1(e.vorgabe));
}

double einstellungZahl(const Einstellung& e, int art)
{
    // Nothing stored reads as the default (an empty default as 0); what is
    // stored reads as the windows always read it: StrToDbl, and a text that
    // holds no finite number (garbage, empty) as 0.
    const std::optional<QString> t = einstellungGespeichert(e, art);
    const double v = t ? StrToDbl(*t) : vorgabeZahl(e);
    return std::isfinite(v) ? v : 0.0;
}

int einstellungGanz(const Einstellung& e, int art)
{
    double v = std::nearbyint(einstellungZahl(e, art));
    if (e.min < e.max)
        v = std::clamp(v, e.min, e.max);
    else
        v = std::clamp(v, -2147483648.0, 2147483647.0);
    return int(v);
}

bool einstellungWahr(const Einstellung& e, int art)
{
    return IstWahr(einstellungText(e, art));
}

QString portKarte(int port, bool tastenLeitung)
{
    const QString k = QStringLiteral("COM%1").arg(port) + (tastenLeitung ? QStringLiteral("KeyLine") : QString());
    return GetProfile(QStringLiteral("SerialPorts"), k, QString());
}

void einstellungSchreiben(const Einstellung& e, const QString& wert, int art)
{
    PutProfile(e.sektionFuer(art), QString::fromLatin1(e.schluessel), wert);
}

void einstellungSchreibenWahr(const Einstellung& e, bool wert, int art)
{
    einstellungSchreiben(e, WahrText(wert), art);
}

void einstellungSchreibenGanz(const Einstellung& e, int wert, int art)
{
    einstellungSchreiben(e, QString::number(wert), art);
}

} // namespace lunqar
