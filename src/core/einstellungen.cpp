/*
 * Builds the settings table from one X-macro list and reads and writes each row through the
 * profile layer. Expanding LUNQAR_EINSTELLUNGEN with LUNQAR_DEFINIEREN defines every row as an
 * Einstellung constant, and alleEinstellungen expands the same list into a pointer vector, so the
 * two cannot drift apart. A read first resolves the row's section with sektionFuer, which adds the
 * measurement kind's suffix for per-kind rows. It then fetches the text through GetProfile with
 * the row's default and falls back to that default when a number row holds no number; the typed
 * accessors convert this text. Single writes go through PutProfile, and several rows at once go
 * through eintraege into ProfileSchreiben or ProfileVermerken.
 */
#include "core/einstellungen.h"

#include "core/default_settings.h"
#include "core/formate.h"
#include "core/profile.h"
#include "core/settings_store.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace lunqar {

namespace {

using T = EinstellTyp;

// A row kept per measurement kind.
constexpr Einstellung jeArt(const char* stamm, const char* schluessel, T typ, const char* vorgabe,
                            double min = 0, double max = 0)
{
    // Per-kind row: jeArt is set, so sektionFuer appends the kind's suffix to the stem, and imBaum
    // stays false. A min and max of 0 leave the row unbounded.
    return {stamm, schluessel, typ, vorgabe, min, max, true, false};
}

// A row the default tree writes.
constexpr Einstellung baum(const char* schluessel, T typ, const char* vorgabe, double min = 0, double max = 0)
{
    // Default-tree row: always in section LunqarInfo, never per kind, and flagged imBaum so the
    // tree writes its default.
    return {"LunqarInfo", schluessel, typ, vorgabe, min, max, false, true};
}

} // namespace

namespace sektion {
// Names for the two sections used by symbol; they are the same strings as the first two entries of
// StandardSektionen.
const char* const LunqarInfo = "LunqarInfo";
const char* const MessInfoG = "MessInfo_G";
} // namespace sektion

// Built once on the first call and returned by reference: 22 pairs of a section name and its group
// name. The per-kind rows of the table reach the _P and _R sections as stem plus suffix; for
// example, stem "ToleranzBezugslinie" with kind 3 gives "ToleranzBezugslinie_R".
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

// Every row of the table, in table order: its namespace, its name and its
// definition. The definitions and alleEinstellungen() are both made from
// this one list, so no row can be left out of the list, of the uniqueness
// check or of the default tree. The rows the default tree writes come first,
// in the order it writes them.
#define LUNQAR_EINSTELLUNGEN(ZEILE) \
    /* PfadMessFile is read with an empty default (the measurement folder */ \
    /* beside the program, MessDateiOrdner); the tree writes that folder. */ \
    ZEILE(E, FirmaName, baum("FirmaName", T::Text, "")) \
    ZEILE(E, AsciiDatei, baum("AsciiDatei", T::Wahr, "-1")) \
    ZEILE(E, NKStellen, baum("NKStellen", T::Ganz, "2", 0, 3)) \
    ZEILE(E, DistoBaudRate, baum("DistoBaudRate", T::Ganz, "0", 0, 2)) \
    ZEILE(E, BaudRate, baum("BaudRate", T::Ganz, "2", 0, 2)) \
    ZEILE(E, DistoIntervall, baum("DistoIntervall", T::Ganz, "1", 1, 32767)) \
    ZEILE(E, LaserPowerControl, baum("LaserPowerControl", T::Wahr, "0")) \
    ZEILE(E, DistoPortNr, baum("DistoPortNr", T::Ganz, "5", -32768, 32767)) \
    ZEILE(E, Version, baum("Version", T::Text, kSettingsVersion)) \
    ZEILE(E, DistoON, baum("DistoON", T::Wahr, "0")) \
    ZEILE(E, WinkelRichtung, baum("WinkelRichtung", T::Text, "CCW")) \
    ZEILE(E, PortNr, baum("PortNr", T::Ganz, "4", 1, 16)) \
    ZEILE(E, PfadMessFile, baum("PfadMessFile", T::Text, "")) \
    ZEILE(E, KameraID, baum("KameraID", T::Text, "0")) \
    ZEILE(E, MessEbene, baum("MessEbene", T::Text, "X")) \
    ZEILE(E, Sprache, baum("Sprache", T::Ganz, "1", 0, 7)) \
    ZEILE(E, PentaFehler, baum("PentaFehler", T::Zahl, "0")) \
    ZEILE(E, LevelPortNr, baum("LevelPortNr", T::Ganz, "99", -32768, 32767)) \
    ZEILE(E, NormInt_Laser, baum("NormInt_Laser", T::Ganz, "88", 0, 100)) \
    ZEILE(E, MassArt, baum("MassArt", T::Ganz, "0", 0, 1)) \
    /* Not in the default tree. */ \
    ZEILE(E, LevelBaudRate, Einstellung{"LunqarInfo", "LevelBaudRate", T::Ganz, "2", 0, 2}) \
    ZEILE(E, LUNQAR_Serial, Einstellung{"LunqarInfo", "LUNQAR_Serial", T::Text, ""}) \
    ZEILE(E, TCP_Port, Einstellung{"LunqarInfo", "TCP_Port", T::Ganz, "9522", 1, 9999}) \
    ZEILE(E, TCP_Adresse, Einstellung{"LunqarInfo", "TCP_Adresse", T::Text, "127.0.0.1"}) \
    ZEILE(E::G, Bezeichnung, Einstellung{"MessInfo_G", "Bezeichnung", T::Text, "?"}) \
    ZEILE(E::G, Bediener, Einstellung{"MessInfo_G", "Bediener", T::Text, "?"}) \
    ZEILE(E::G, Kommentar, Einstellung{"MessInfo_G", "Kommentar", T::Text, "?"}) \
    ZEILE(E::G, AnzMPs, Einstellung{"MessInfo_G", "AnzMPs", T::Ganz, "11", 2, 250}) \
    ZEILE(E::G, Distanz, Einstellung{"MessInfo_G", "Distanz", T::Zahl, "2000.0", 100, 60000}) \
    ZEILE(E::G, Aeq_Distanz, Einstellung{"MessInfo_G", "Aeq_Distanz", T::Zahl, "500.0", 5, 60000}) \
    ZEILE(E::G, AnzSegment, Einstellung{"MessInfo_G", "AnzSegment", T::Ganz, "1", -32768, 32767}) \
    ZEILE(E::G, AnzMP_Segment, Einstellung{"MessInfo_G", "AnzMP_Segment", T::Ganz, "1", -32768, 32767}) \
    /* The overlap the dialog accepts (2 .. points - 1), which the window */ \
    /* reads by default too: a fresh plan of one segment can be saved. */ \
    ZEILE(E::G, AnzMP_Ueberlappung, Einstellung{"MessInfo_G", "AnzMP_Ueberlappung", T::Ganz, "2", -32768, 32767}) \
    ZEILE(E::G, QVS_ON, Einstellung{"MessInfo_G", "QVS_ON", T::Wahr, "0", 0, 0, false, true}) \
    ZEILE(E::G, AutoAdapt, Einstellung{"MessInfo_G", "AutoAdapt", T::Wahr, "-1"}) \
    ZEILE(E::G, Beta5, Einstellung{"MessInfo_G", "Beta5", T::Wahr, "-1"}) \
    ZEILE(E::G, Beta1, Einstellung{"MessInfo_G", "Beta1", T::Wahr, "0"}) \
    ZEILE(E::G, BiDi_Messen, Einstellung{"MessInfo_G", "BiDi_Messen", T::Wahr, "0"}) \
    ZEILE(E::G, Filter, Einstellung{"MessInfo_G", "Filter", T::Ganz, "2", 0, 4}) \
    ZEILE(E::G, MessZeitMax, Einstellung{"MessInfo_G", "MessZeitMax", T::Ganz, "12", 5, 99}) \
    ZEILE(E::G, MessZeitMin, Einstellung{"MessInfo_G", "MessZeitMin", T::Ganz, "6", 5, 99}) \
    ZEILE(E::G, Montage, Einstellung{"MessInfo_G", "Montage", T::Ganz, "0", 0, 3}) \
    ZEILE(E::G, REF_METH, Einstellung{"MessInfo_G", "REF_METH", T::Ganz, "1", 0, 2}) \
    /* Written as "SFAK", as the settings dialogs always wrote it; names compare */ \
    /* without case, so the windows read the same value. */ \
    ZEILE(E::G, SFak, Einstellung{"MessInfo_G", "SFAK", T::Ganz, "1", 1, 3}) \
    ZEILE(E::G, X_Genauigkeit, Einstellung{"MessInfo_G", "X_Genauigkeit", T::Zahl, "0.01"}) \
    ZEILE(E::G, Y_Genauigkeit, Einstellung{"MessInfo_G", "Y_Genauigkeit", T::Zahl, "0.01"}) \
    ZEILE(E::G, XGesamt, Einstellung{"Toleranz_G", "XGesamt", T::Zahl, ""}) \
    ZEILE(E::G, YGesamt, Einstellung{"Toleranz_G", "YGesamt", T::Zahl, ""}) \
    ZEILE(E::G, XWertPro, Einstellung{"Toleranz_G", "XWertPro", T::Zahl, ""}) \
    ZEILE(E::G, YWertPro, Einstellung{"Toleranz_G", "YWertPro", T::Zahl, ""}) \
    ZEILE(E::G, XProEinheit, Einstellung{"Toleranz_G", "XProEinheit", T::Zahl, ""}) \
    ZEILE(E::G, YProEinheit, Einstellung{"Toleranz_G", "YProEinheit", T::Zahl, ""}) \
    ZEILE(E::G, ToleranzBezug, Einstellung{"Toleranz_G", "ToleranzBezug", T::Ganz, "1", -1, 3}) \
    ZEILE(E::G, CheckXDiagramm, Einstellung{"DruckInfo_G", "CheckXDiagramm", T::Wahr, "0"}) \
    ZEILE(E::G, CheckYDiagramm, Einstellung{"DruckInfo_G", "CheckYDiagramm", T::Wahr, "0"}) \
    ZEILE(E::G, CheckXTabelle, Einstellung{"DruckInfo_G", "CheckXTabelle", T::Wahr, "0"}) \
    ZEILE(E::G, CheckYTabelle, Einstellung{"DruckInfo_G", "CheckYTabelle", T::Wahr, "0"}) \
    ZEILE(E::O, Bezeichnung, Einstellung{"MessInfo_O", "Bezeichnung", T::Text, "?"}) \
    ZEILE(E::O, Bediener, Einstellung{"MessInfo_O", "Bediener", T::Text, "?"}) \
    ZEILE(E::O, Kommentar, Einstellung{"MessInfo_O", "Kommentar", T::Text, "?"}) \
    ZEILE(E::O, Filter, Einstellung{"MessInfo_O", "Filter", T::Ganz, "2", 0, 4}) \
    ZEILE(E::O, Montage, Einstellung{"MessInfo_O", "Montage", T::Ganz, "0", 0, 3}) \
    ZEILE(E::O, SFak, Einstellung{"MessInfo_O", "SFAK", T::Ganz, "1", 1, 3}) \
    ZEILE(E::O, DynamicDatei, Einstellung{"MessInfo_O", "DynamicDatei", T::Wahr, "0"}) \
    ZEILE(E::O, DynamicFileName, Einstellung{"MessInfo_O", "DynamicFileName", T::Text, ""}) \
    ZEILE(E::O, CheckXYDiagramm, Einstellung{"DruckInfo_O", "CheckXYDiagramm", T::Wahr, "0"}) \
    ZEILE(E::O, CheckXTabelle, Einstellung{"DruckInfo_O", "CheckXTabelle", T::Wahr, "0"}) \
    ZEILE(E::O, CheckYTabelle, Einstellung{"DruckInfo_O", "CheckYTabelle", T::Wahr, "0"}) \
    ZEILE(E::P, Bezeichnung, jeArt("MessInfo", "Bezeichnung", T::Text, "?")) \
    ZEILE(E::P, Bediener, jeArt("MessInfo", "Bediener", T::Text, "?")) \
    ZEILE(E::P, Kommentar, jeArt("MessInfo", "Kommentar", T::Text, "?")) \
    ZEILE(E::P, Filter, jeArt("MessInfo", "Filter", T::Ganz, "2", 0, 4)) \
    ZEILE(E::P, Montage, jeArt("MessInfo", "Montage", T::Ganz, "0", 0, 3)) \
    ZEILE(E::P, AutoAdapt, jeArt("MessInfo", "AutoAdapt", T::Wahr, "0")) \
    ZEILE(E::P, Beta5, jeArt("MessInfo", "Beta5", T::Wahr, "-1")) \
    ZEILE(E::P, Beta1, jeArt("MessInfo", "Beta1", T::Wahr, "0")) \
    ZEILE(E::P, BiDi_Messen, jeArt("MessInfo", "BiDi_Messen", T::Wahr, "0")) \
    ZEILE(E::P, MessZeitMax, jeArt("MessInfo", "MessZeitMax", T::Ganz, "10", 5, 99)) \
    ZEILE(E::P, MessZeitMin, jeArt("MessInfo", "MessZeitMin", T::Ganz, "5", 5, 99)) \
    ZEILE(E::P, SFak, jeArt("MessInfo", "SFAK", T::Ganz, "1", 1, 3)) \
    ZEILE(E::P, X_Genauigkeit, jeArt("MessInfo", "X_Genauigkeit", T::Zahl, "0.01")) \
    ZEILE(E::P, Y_Genauigkeit, jeArt("MessInfo", "Y_Genauigkeit", T::Zahl, "0.01")) \
    ZEILE(E::P, BasisAnzMPs, jeArt("Bezugslinie", "AnzMPs", T::Ganz, "6", 2, 250)) \
    ZEILE(E::P, BasisDistanz, jeArt("Bezugslinie", "Distanz", T::Zahl, "2500.0", 100, 60000)) \
    ZEILE(E::P, LinieAnzMPs, jeArt("Messlinie", "AnzMPs", T::Ganz, "5", 2, 250)) \
    ZEILE(E::P, LinieDistanz, jeArt("Messlinie", "Distanz", T::Zahl, "2000.0", 100, 60000)) \
    ZEILE(E::P, BasisXGesamt, jeArt("ToleranzBezugslinie", "XGesamt", T::Zahl, "")) \
    ZEILE(E::P, BasisXWertPro, jeArt("ToleranzBezugslinie", "XWertPro", T::Zahl, "")) \
    ZEILE(E::P, BasisXProEinheit, jeArt("ToleranzBezugslinie", "XProEinheit", T::Zahl, "")) \
    ZEILE(E::P, BasisYGesamt, jeArt("ToleranzBezugslinie", "YGesamt", T::Zahl, "")) \
    ZEILE(E::P, BasisYWertPro, jeArt("ToleranzBezugslinie", "YWertPro", T::Zahl, "")) \
    ZEILE(E::P, BasisYProEinheit, jeArt("ToleranzBezugslinie", "YProEinheit", T::Zahl, "")) \
    ZEILE(E::P, LinieXGesamt, jeArt("ToleranzMesslinie", "XGesamt", T::Zahl, "")) \
    ZEILE(E::P, LinieXWertPro, jeArt("ToleranzMesslinie", "XWertPro", T::Zahl, "")) \
    ZEILE(E::P, LinieXProEinheit, jeArt("ToleranzMesslinie", "XProEinheit", T::Zahl, "")) \
    ZEILE(E::P, LinieYGesamt, jeArt("ToleranzMesslinie", "YGesamt", T::Zahl, "")) \
    ZEILE(E::P, LinieYWertPro, jeArt("ToleranzMesslinie", "YWertPro", T::Zahl, "")) \
    ZEILE(E::P, LinieYProEinheit, jeArt("ToleranzMesslinie", "YProEinheit", T::Zahl, "")) \
    ZEILE(E::P, ParallelXGesamt, jeArt("ToleranzParallel", "XGesamt", T::Zahl, "")) \
    ZEILE(E::P, ParallelYGesamt, jeArt("ToleranzParallel", "YGesamt", T::Zahl, "")) \
    ZEILE(E::P, ToleranzBezug, jeArt("Toleranz", "ToleranzBezug", T::Ganz, "1", -1, 3)) \
    ZEILE(E::P, CheckXDiagramm, jeArt("DruckInfo", "CheckXDiagramm", T::Wahr, "0")) \
    ZEILE(E::P, CheckYDiagramm, jeArt("DruckInfo", "CheckYDiagramm", T::Wahr, "0")) \
    ZEILE(E::P, CheckXTabelle, jeArt("DruckInfo", "CheckXTabelle", T::Wahr, "0")) \
    ZEILE(E::P, CheckYTabelle, jeArt("DruckInfo", "CheckYTabelle", T::Wahr, "0"))

// Each row becomes a constant in its namespace, and an argument such as E::G opens a nested
// namespace (C++17 syntax). The extern declarations in the included header give these const
// objects external linkage, which a namespace-scope const would otherwise lack.
#define LUNQAR_DEFINIEREN(ns, name, ...) \
    namespace ns {                       \
    const Einstellung name = __VA_ARGS__; \
    }
// One expansion defines every row of the list, in table order.
LUNQAR_EINSTELLUNGEN(LUNQAR_DEFINIEREN)
#undef LUNQAR_DEFINIEREN

const std::vector<const Einstellung*>& alleEinstellungen()
{
// Each row expands to its address followed by a comma; a braced list accepts the trailing comma
// after the last element.
#define LUNQAR_ZEIGER(ns, name, ...) &ns::name,
    // Built once on the first call. It takes only addresses, so the default-tree rows come first
    // here too.
    static const std::vector<const Einstellung*> alle = {LUNQAR_EINSTELLUNGEN(LUNQAR_ZEIGER)};
#undef LUNQAR_ZEIGER
    return alle;
}

// Per-kind rows get stem plus ArtSuffix(art): P::Filter with art 2 gives "MessInfo_P", and with
// art 3 "MessInfo_R". An art outside 0..4, such as the default -1, gives an empty suffix and the
// bare stem "MessInfo". Rows that are not per kind ignore art.
QString Einstellung::sektionFuer(int art) const
{
    const QString s = QString::fromLatin1(sektion);
    return jeArt ? s + ArtSuffix(art) : s;
}

namespace {

// A stored text that a reader finds a number in: StrToDbl reads at least
// one digit and the number fits a Double. "12", " 2,6", "7 mm" and "&H1F"
// hold one; "", "abc", "-", "." and "1e400" do not.
bool haeltZahl(const QString& text)
{
    // Spaces and tabs anywhere are dropped first, so "- 5" is checked as "-5".
    QString t = text;
    t.remove(QLatin1Char(' '));
    t.remove(QLatin1Char('\t'));
    // Only the start is checked: an optional sign, an optional point or comma, then a digit; or &H
    // with a hex digit; or &O with an octal digit. "+.5" and ",5" match, while "-." and a bare
    // "&H" do not. Trailing text is left to the reader.
    static const QRegularExpression anfang(QStringLiteral("^([+-]?[.,]?\\d|&[Hh][0-9A-Fa-f]|&[Oo][0-7])"));
    // The overflow test runs on the untouched text, so a start that matches but reads past the
    // Double range still counts as no number.
    return anfang.match(t).hasMatch() && !StrToDblUeberlauf(text);
}

} // namespace

QString einstellungText(const Einstellung& e, int art)
{
    // The default also goes to GetProfile, so a missing key already yields it.
    const QString vorgabe = QString::fromLatin1(e.vorgabe);
    // Text and truth rows come back as read; only number rows are checked. A number row with an
    // empty default, such as the tolerance rows, then gives an empty text.
    const QString t = GetProfile(e.sektionFuer(art), QString::fromLatin1(e.schluessel), vorgabe);
    // A number row whose stored text holds no number (typed over by hand,
    // emptied) reads as its default, for every reader alike: the window uses
    // the port the dialog shows.
    if ((e.typ == EinstellTyp::Zahl || e.typ == EinstellTyp::Ganz) && !haeltZahl(t))
        return vorgabe;
    return t;
}

std::optional<QString> einstellungGespeichert(const Einstellung& e, int art)
{
    // Reads SettingsStore directly, bypassing GetProfile and the row's default. The caller can
    // therefore tell a missing key (nullopt) from any stored text, which is only trimmed.
    const std::optional<QString> v =
        SettingsStore::readValue(e.sektionFuer(art), QString::fromLatin1(e.schluessel));
    return v ? std::optional<QString>(v->trimmed()) : std::nullopt;
}

double vorgabeZahl(const Einstellung& e)
{
    // Converts the default text itself with ProfileVal and never looks at the file.
    return ProfileVal(QString::fromLatin1(e.vorgabe));
}

bool vorgabeWahr(const Einstellung& e)
{
    // Applies IstWahr to the default text, so no file read is involved.
    return IstWahr(QString::fromLatin1(e.vorgabe));
}

double einstellungZahl(const Einstellung& e, int art)
{
    // What is stored reads as the windows always read it (StrToDbl); nothing
    // stored, or a text that holds no number, reads as the default (an empty
    // default as 0).
    const double v = StrToDbl(einstellungText(e, art));
    // A non-finite result falls back to 0.
    return std::isfinite(v) ? v : 0.0;
}

int einstellungGanz(const Einstellung& e, int art)
{
    // nearbyint rounds half to even under the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
    // A row with a range is held to it, so Sprache stored as "9" reads 7 and PortNr stored as "0"
    // reads 1. A row whose min is not below its max is held to the int range instead.
    double v = std::nearbyint(einstellungZahl(e, art));
    if (e.min < e.max)
        v = std::clamp(v, e.min, e.max);
    else
        v = std::clamp(v, -2147483648.0, 2147483647.0);
    // Clamping before the cast keeps the double-to-int conversion defined, even for huge stored
    // values.
    return int(v);
}

bool einstellungWahr(const Einstellung& e, int art)
{
    // IstWahr runs on the stored text, or on the default when nothing is stored. Unlike a number
    // row, a truth text that cannot be read is passed on as it is.
    return IstWahr(einstellungText(e, art));
}

QString portKarte(int port, bool tastenLeitung)
{
    // The key is "COM" plus the number, with "KeyLine" appended for the key line: port 3 with
    // tastenLeitung gives "COM3KeyLine". The default is empty, so an unmapped port yields an empty
    // string.
    const QString k = QStringLiteral("COM%1").arg(port) + (tastenLeitung ? QStringLiteral("KeyLine") : QString());
    return GetProfile(QStringLiteral("SerialPorts"), k, QString());
}

bool einstellungSchreiben(const Einstellung& e, const QString& wert, int art)
{
    // The text is written unchecked, with no type or range test against the row.
    return PutProfile(e.sektionFuer(art), QString::fromLatin1(e.schluessel), wert);
}

bool einstellungSchreibenWahr(const Einstellung& e, bool wert, int art)
{
    // Stored in the text form that WahrText gives.
    return einstellungSchreiben(e, WahrText(wert), art);
}

bool einstellungSchreibenGanz(const Einstellung& e, int wert, int art)
{
    // Written in plain decimal form; the range is not enforced here, only on reading through
    // einstellungGanz.
    return einstellungSchreiben(e, QString::number(wert), art);
}

namespace {

// Resolves each value's section (with its kind) and key into a ProfilEintrag, keeping the caller's
// order.
std::vector<ProfilEintrag> eintraege(std::initializer_list<EinstellungsWert> werte)
{
    std::vector<ProfilEintrag> e;
    e.reserve(werte.size());
    for (const EinstellungsWert& w : werte)
        e.push_back({w.e->sektionFuer(w.art), QString::fromLatin1(w.e->schluessel), w.wert});
    return e;
}

} // namespace

bool einstellungenSchreiben(std::initializer_list<EinstellungsWert> werte)
{
    // All entries go to ProfileSchreiben together, so the whole list lands in one write.
    return ProfileSchreiben(eintraege(werte));
}

bool einstellungenVermerken(std::initializer_list<EinstellungsWert> werte)
{
    // Same conversion as einstellungenSchreiben, but the entries go through ProfileVermerken.
    return ProfileVermerken(eintraege(werte));
}

bool einstellungVermerken(const Einstellung& e, const QString& wert, int art)
{
    // Wraps the value in a one-element list, so a single value takes the same compare-and-write
    // path as several.
    return einstellungenVermerken({{&e, wert, art}});
}

} // namespace lunqar
