#pragma once
// The position file "*.O" (one record of 2858 bytes: the X and Y axis records
// and the header) and its point file, the same name with "1" appended (X, Y
// and time of every point, 24 bytes each, entry 0 holding the count).
#include "core/app_state.h"
#include "core/lade_befund.h"
#include "position/pos_arbeit.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace lunqar {

inline constexpr qsizetype PosSatzLaenge = DateiSatz_O::DiskGroesse; // 2858
inline constexpr qsizetype PosEintragLaenge = 24;

// The point file beside a position file.
QString o_PunktDateiName(const QString& pfad);

// Disk form of the point file for the first `anzahl` points (entries 0..anzahl).
QByteArray o_PunktDateiBytes(const PosArbeit& arbeit, int anzahl);

// Saves the axes and the header (through the file record) and the series.
// Both files are written beside their targets and renamed over them only when
// both are complete, so a failed save leaves the old files as they were. The
// file carries the modified mark cleared. With `mitTextExport` the text export
// (path & "$") follows; its failure is reported by itself and does not fail
// the save. The path comes back trimmed of trailing blanks.
// True when saved; false after the error box.
bool o_DateiSpeichern(QString& pfad, const PosArbeit& arbeit, bool mitTextExport);
// The program's form: posArbeit(), text export by the setting AsciiDatei.
bool o_DateiSpeichern(QString& pfad);

// Loads a position file into the buffer PosDatei and its points into the live
// series. Every check (record length, point count 0..29999 against
// the point file's length) runs before anything live is touched: on failure
// the buffer, the series and the header stay as they were. On success X, Y and
// time of entries 0..n are those of the file (entry 0 as it is there, even
// where it does not hold n), Z is "no value" for every point, and every
// element past n is LeerWert. The caller copies X, Y and the header
// of PosDatei into PosX, PosY and PosKopf.
// It never asks: a record longer than 2858 bytes (saved over a longer file)
// is reported (Umwandeln, nothing touched, no box), read as its first 2858
// bytes (Umwandeln) or refused without a box, as after a declined question
// (Ablehnen), as altesFormat says; the position window asks its user (text 6010) and calls
// again. A shorter record (an empty file among them) is refused as such,
// naming itself, without the question and before the point file is read.
// Geladen, or Abgelehnt after the box explaining why.
LadeBefund o_DateiLaden(QString& pfad, const PosArbeit& arbeit, AltesFormat altesFormat = AltesFormat::Melden);
LadeBefund o_DateiLaden(QString& pfad, AltesFormat altesFormat = AltesFormat::Melden);
// Loads for a caller with a user: a record of a foreign length is read only
// when frage() answers Yes. Both files are read once: what is loaded are the
// bytes the question was asked about, whatever happened to either file while
// it was open. True when the file was loaded.
bool o_DateiLadenMitFrage(const QString& pfad, const PosArbeit& arbeit, const std::function<bool()>& frage);

// The loader's work on bytes in memory, without messages: the record's bytes
// and the point file's (null when there is none). A record shorter than 2858
// bytes is ZuKurz; a longer one is FremdeLaenge (the caller asks whether to
// convert it) unless `fremdeLaengeAnnehmen`; then it is read as its first
// 2858 bytes and the measurement is marked modified. Anything but Geladen
// leaves the records as they were.
enum class OBefund { Geladen, ZuKurz, FremdeLaenge, PunkteFalsch, Unlesbar };
OBefund o_DatenLaden(const QByteArray& satz, const QByteArray* punkte, const PosArbeit& arbeit,
                     bool fremdeLaengeAnnehmen);

// Takes a loaded file over into the live measurement: X, Y and the header of
// PosDatei become PosX, PosY and PosKopf, and the document counts as loaded
// (DateiStatus 1). The position window and the environment analysis call it
// after a successful o_DateiLaden.
void o_DateiUebernehmen(const PosArbeit& arbeit);

} // namespace lunqar
