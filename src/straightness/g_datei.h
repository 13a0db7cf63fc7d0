#pragma once
// The straightness file (*.G): one record of 6878 bytes, and the five older
// layouts recognised by their length alone, converted into the current record.
//
// The functions fill the transfer record given (the context's file record,
// GerDatei in the program); the caller takes it over into its live records. A file whose counts or indexes
// would drive the evaluation past its arrays is refused with a message, a file
// whose reference MPs lie outside the line is loaded with them reset. The
// counts of the readings are kept as the file holds them, also where they
// disagree with the MP count: they decide what is a reading
// (core/messwerte.h), and a file loaded and saved keeps its bytes.
#include "core/dictionary.h"
#include "core/lade_befund.h"
#include "core/records_g.h"
#include "straightness/g_ascii.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace lunqar {

enum class GDateiVersion { Unbekannt, V501, V502, V550, V602, V613, Aktuell };

GDateiVersion g_VersionAusLaenge(qint64 laenge);
// The version the conversion question names, "V5.01" ... "V6.13" for the
// older versions (the same in every language), empty otherwise.
QString g_VersionsText(GDateiVersion v);

// Dictionary numbers of the reasons a file is refused or corrected.
namespace GDateiText {
constexpr int MPAnzahlUngueltig = DicNr(3271);   // counts out of range: refused
constexpr int IndexKorrigiert = DicNr(3272);     // REF1/REF2/AktMP/OffsetMP reset
constexpr int MPAnzahlZuGross = DicNr(3274);     // count beyond what the old layout holds
constexpr int WerteUeberLinie = DicNr(8649);     // readings counted past the line, not shown
} // namespace GDateiText

enum class SatzBefund { Gut, Korrigiert, Unbrauchbar };

// What g_SatzPruefen set right in a record it did not refuse.
struct SatzKorrektur {
    bool indexe = false;    // REF1/REF2/AktMP/OffsetMP reset
    bool zaehler = false;   // readings the file counted past the MP count, not shown
    double xAnzahl = 0.0;   // the counts as the file held them
    double yAnzahl = 0.0;
    // The message for the user (empty when nothing was set right).
    QString text(int anzMPs) const;
};

// Checks a record read from a file: the MP counts (Werte(0) of both axes within
// 0..251, AnzMPs within 2..251) must fit the arrays, else Unbrauchbar. The
// counts and the values stay as they are: a reading is what its axis' count
// holds within the line's MP count, and nothing else takes part in what is
// shown or computed. Reference MPs, the current MP and the offset point
// outside the line are reset (REF1 1, REF2 AnzMPs, AktMP 1, OffsetMP -1).
// Korrigiert when anything the user is told of was found (what, in
// korrektur): indexes reset, or readings counted past the MP count.
SatzBefund g_SatzPruefen(DateiSatz_G& satz, SatzKorrektur* korrektur = nullptr);

// Byte level, without messages (the fuzz target and the tests use them).
// A record of the current version; ziel is changed only on success.
bool g_SatzAusBytes(const QByteArray& daten, DateiSatz_G& ziel, int* grundText = nullptr,
                    SatzKorrektur* korrektur = nullptr);
// A record of an older version mapped into a fresh current record (fields the
// old layout lacks get their defaults: no distance meter, ZOffset LeerWert,
// OffsetMP -1). ziel is changed only on success.
bool g_SatzKonvertieren(const QByteArray& daten, DateiSatz_G& ziel, int* grundText = nullptr,
                        SatzKorrektur* korrektur = nullptr);

// The record as written: the live axes and header, Version "v6301".
DateiSatz_G g_SatzAusMessung(const AchsDaten_G& x, const AchsDaten_G& y, const MessKopf_G& kopf);
QByteArray g_SatzBytes(const DateiSatz_G& satz);

// Writes the measurement of the context (header and axes) to pfad (trailing
// blanks trimmed off pfad in place), beside the target first and renamed over
// it after a complete write. The context's file record receives the record.
// With textExport the text export (in the context's unit system) goes to
// pfad & "$" (its result is not looked at). False after the error box, whose
// title names prozedur.
bool g_DateiSpeichern(const GerArbeit& arbeit, QString& pfad, bool textExport, const GSegmente* segmente = nullptr,
                      const char* prozedur = "g_DateiSpeichern");

// Fills the context's file record from the file; of the context it reaches
// only the file record and the header (axes and distance readings may be
// null). It never asks: an older version is converted, refused without a
// message, or reported (Umwandeln, nothing touched) as altesFormat says. A
// converted measurement is marked modified in the context's header and in
// the record taken over. Abgelehnt (file record unchanged) after a message,
// or without one for a conversion refused. The titles of its boxes name
// prozedur. A window asks its user with g_UmwandelnFrage's text
// (g_DateiLadenMitFrage below). gefunden, where given, receives the version
// the length of the file read stands for (Unbekannt where none was read).
// A conversion that fails says which version could not be converted, the
// file and why (text 8729).
LadeBefund g_DateiLaden(const GerArbeit& arbeit, const QString& pfad, const char* prozedur = "g_DateiLaden",
                        AltesFormat altesFormat = AltesFormat::Melden, GDateiVersion* gefunden = nullptr);

// The question before an older file is converted, naming the version its
// read found (text 8728: "Older file version: V6.13. Convert the file ...?").
QString g_UmwandelnFrage(GDateiVersion version);

// Loads for a caller with a user: an older version is converted only when
// frage(title, text) answers Yes, any other answer leaves everything as it
// was. The file is read once: what is converted are the bytes the question
// was asked about, whatever happened to the file while it was open. The question itself belongs to the window layer, which passes it in;
// so a window of another kind (the parallelism import) can load a
// straightness file without the straightness window's library. True when
// the file was loaded. The context as for g_DateiLaden.
bool g_DateiLadenMitFrage(const GerArbeit& arbeit, const QString& pfad,
                          const std::function<bool(const QString& titel, const QString& text)>& frage,
                          const char* prozedur = "g_DateiLaden");

// Reads an older file and maps it into datei; false for an unknown length or
// an unusable record, without a message.
bool g_DateiKonvertieren(const QString& pfad, DateiSatz_G& datei);

} // namespace lunqar
