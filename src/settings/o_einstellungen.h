#pragma once
// The position settings as the position settings dialog shows and stores
// them, and the automatic-measuring values (points per start, interval, start
// and stop) it shows and edits in the open position header.
#include "core/records_o.h"
#include "settings/einstellungs_werte.h"
#include "settings/pruefregeln.h"

#include <QDate>

namespace lunqar {

// Boxes of the position settings dialog.
namespace OFeld {
constexpr int Firma = 0, Bezeichnung = 2, Pfad = 3, Bediener = 4, Kommentar = 5, PortNr = 6;
constexpr int Punkte = 7, Intervall = 8, StartDatum = 9, StartZeit = 10, StopDatum = 11, StopZeit = 12;
constexpr int DistoPortNr = 13, DistoIntervall = 14, DynName = 15;
} // namespace OFeld

namespace OName {
using namespace DialogName;
inline constexpr const char* Diagramm = "CheckDiagramm";
inline constexpr const char* DynDatei = "CheckDynDatei";
inline constexpr const char* AutoOn = "CheckAutoOn";      // stored nowhere
} // namespace OName

// Rows in the order they are written; the four port rows only while no
// position measurement is open.
const std::vector<SpeicherZeile>& oSpeicherTabelle();

// Every stored field with the dialog's defaults; the folder of the
// measurement files as it is used (a blank one becomes the program's
// folder), which is also what an untouched box writes back.
DialogWerte oLaden(int massArt);
// Filter and mounting as the open position header holds them (a filter that
// is not a digit leaves the stored one; codes outside the lists are held to
// them), so an unchanged dialog compares equal with the header.
void oFilterMontageAusKopf(DialogWerte& w, const MessKopf_O& kopf);
// Boxes 7 to 12 from the header: points per start (-1 as empty), interval,
// start and stop as "dd.mm.yy" / "hh:mm:ss" (today and empty when off).
void oAutomatikLaden(DialogWerte& w, const MessKopf_O& kopf, const QDate& heute);
// Writes boxes 7 to 12 into the header. The boxes have been checked; false
// (and nothing written) when one of them is still not valid.
bool oAutomatikSchreiben(MessKopf_O& kopf, const QMap<int, QString>& felder);

bool oHatPruefung(int feld);
// Checks the entry of box feld, shows the message of a rejected one and
// rewrites an accepted one (times as "hh:mm:ss", dates as "dd.mm.yy").
bool oFeldPruefen(int feld, QString& text);
// A date "d.m.yy" (year 20yy) that exists; invalid QDate otherwise.
QDate oDatumLesen(const QString& text);

} // namespace lunqar
